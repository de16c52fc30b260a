// The hooks between the screen machinery and the game: what the managers ask of the turn engine and shell.
#include "app/GameHooks.h"

#include "app/ArmyHooks.h"
#include "app/CivScreenHooks.h"
#include "app/EventLoopCommands.h"
#include "app/GameApp.h"
#include "app/TKelvoApplication.h"
#include "app/KelvoDocument.h"
#include "app/PanelHooks.h"
#include "app/ScreenSetupHooks.h"
#include "app/GameManagers.h"
#include "framework/UIconBar.h"
#include "framework/UMovieView.h"
#include "framework/UToolBar.h"
#include "framework/ViewTemplates.h"
#include "oslayer/Window.h"
#include "platform/IncludeView.h"
#include "platform/MainFrm.h"
#include "platform/ResourceMgr.h"
#include "screens/map/RosterPages.h"
#include "screens/shell/AdviserWarnings.h"
#include "screens/shell/GameScorePicture.h"
#include "screens/shell/NameClassQuestion.h"
#include "screens/shell/ShellScreens.h"
#include "screens/shell/SlotFiles.h"
#include "screens/trade/OfferDesk.h"
#include "world/countries/UCountry.h"
#include "world/countries/UGreatPower.h"
#include "world/hooks/MessageHooks.h"
#include "world/hooks/TechHooks.h"
#include "world/hooks/WorldHooks.h"
#include "world/hooks/WorldPromptHooks.h"
#include "world/industry/UCity.h"
#include "world/industry/UPopulation.h"
#include "world/industry/UProductionOrders.h"
#include "world/managers/TTechMgr.h"
#include "world/map/UMap.h"
#include "world/text/PlaceNames.h"
#include "world/text/TLanguageMgr.h"
#include "world/text/TextFormat.h"
#include "world/turn/TSimMgr.h"
#include "worldgen/GameMapMaker.h"
#include "worldgen/UPlaceNames.h"

#include <algorithm>

namespace {

// Game state's questions as the view manager's message boxes.
class TScreenPromptHooks : public TWorldPromptHooks {
public:
    void ShowMessageBox(const std::string& text, int pictureIndex) override
    {
        if (gViewMgr && !IsAutoPlayRunning())
            gViewMgr->ShowMessageBox(text, MessagePictureSpec{}, pictureIndex, false);
    }
    void ShowMessageOfKind(int kind, const std::string& title, const std::string& text) override
    {
        if (gViewMgr && !IsAutoPlayRunning())
            gViewMgr->ShowMessageOfKind(kind, title, text, MessagePictureSpec{},
                                        gViewMgr->GetMessagePictureIndex(), false);
    }
    // A person's diplomatic action, grant or trade policy, told to the help manager.
    void NoteCountryAction(int code, int country, bool accepted) override
    {
        if (gHelpMgr) gHelpMgr->NoteCountryAction(int16_t(code), int16_t(country), accepted);
    }
    // The diplomacy screen's offer panel puts the question; 1 yes, 0 no. Whether the person's power goes to
    // war only the person can answer: turns run off stop here and the person is asked.
    uint8_t ShowDiplomacyOffer(int power, int kind, int a, int b) override
    {
        if (!gViewMgr) return 0;
        if (IsAutoPlayRunning()) gAutoPlayTurns = 0;
        return gViewMgr->ShowDiplomacyOffer(power, a, kind, b) ? 1 : 0;
    }
    bool ShowDiplomacyFor(int power, int country, int code) override
    {
        return gViewMgr && !IsAutoPlayRunning() && gViewMgr->ShowDiplomacyFor(power, country, code);
    }
    void ShowEventNotice(int power, int kind, int argument) override
    {
        // Only the player at this machine sees the notices of the power at the controls.
        if (gViewMgr && gSimMgr && power == gSimMgr->GetCurrentPower() && !IsAutoPlayRunning())
            gViewMgr->ShowEventNotice(kind, argument);
    }
    // The offer goes on the offer desk, which the round's phase shows; the round waits for the answer.
    // Without a desk to put it on nobody is asked.
    bool PutTradeOffer(int power, int seller, int quantity, int price, int commodity) override
    {
        if (!gViewMgr || !gSimMgr || IsAutoPlayRunning() || power != gSimMgr->GetCurrentPower()) return false;
        if (gViewMgr->fCurrentScreen != kScreenTradeRound) gViewMgr->ShowScreen(kScreenTradeRound, power);
        auto* desk = dynamic_cast<TOfferDeskPicture*>(TViewMgr::FindMainSubview(MakeFourCC("main")));
        if (!desk) return false;
        desk->PresentOffer(int16_t(power), int16_t(seller), int16_t(quantity), price, int16_t(commodity));
        return true;
    }
    void ShowNewspaperFor(int power) override
    {
        if (gViewMgr && gSimMgr && power == gSimMgr->GetCurrentPower() && !IsAutoPlayRunning())
            gViewMgr->ShowScreen(kScreenNewspaper, power);
    }
    // The person's game is over (conquered or ruined). The person is told why, the score is kept as it
    // stands, and the movie screen plays the ending, after which the final score shows. The turn waits on it;
    // shown nothing, the game stood still on the screen of the phase before. Turns run off stop at the game's
    // end.
    void ShowGameOver(int power) override
    {
        if (!gViewMgr || !gSimMgr || power != gSimMgr->GetCurrentPower()) return;
        gAutoPlayTurns = 0;
        TellGameLost(power);
        gViewMgr->ShowScreen(kScreenMovie, 0);
    }
    // Why the person's game is lost (the money lenders have said it already of a ruin; a conquest is told
    // here), and its score as it stands.
    void TellGameLost(int power) override
    {
        if (!TellsThePerson(power)) return;
        ShowGameBehindLoss(power);
        KeepLostGameScore(power);
        ShowConquestMessage(power);
    }
    static bool TellsThePerson(int power)
    {
        return gViewMgr && gSimMgr && power == gSimMgr->GetCurrentPower() && !IsAutoPlayRunning();
    }
};

TScreenPromptHooks gScreenPromptHooks;

} // namespace

void ShowGameBehindLoss(int power)
{
    if (!gViewMgr || !gMapMgr || power < 0 || power >= kNumGreatPowers) return;
    // Whatever screen the turn left up (the lounge of a network game's wait, the trade round or the battle
    // reports the turn passed through), the boxes of the loss stand over the map of the game lost.
    if (gViewMgr->fCurrentScreen != kScreenMainMap) gViewMgr->ShowScreen(kScreenMainMap, power);
}

namespace {

// The person's end of a screen (its end-of-turn control, Return): a press while the step an earlier one asked
// for is still to run asks for nothing more, as a second step would pass the screen after it unseen (two
// presses at once on the Gazette ended the turn).
void PostThePersonsStep()
{
    if (!StepUnderWay()) TSimMgr::PostStep();
}

int32_t RunningPhase()
{
    return gSimMgr ? gSimMgr->fRunningPhase : -1;
}

// The next technology bought by the power at the controls, granted now; -1 when none waits.
int32_t GrantNextLocalTechnology()
{
    return gTechMgr && gSimMgr ? gTechMgr->GrantNextAvailableTech(gSimMgr->GetCurrentPower()) : -1;
}

// ---- What the place-name generator hears of the game ----

// ---- The turn engine's hooks ----

void Autosave()
{
    SaveGameToSlot(kAutosaveSlot, nullptr);
}

void RecordHighScore()
{
    if (gSimMgr) gSimMgr->RecordHighScore();
}

// What the toolbar reads of the game and asks of the turn engine.
ToolbarGameHooks MakeToolbarHooks()
{
    ToolbarGameHooks hooks;
    hooks.fRunningPhase = RunningPhase;
    hooks.fCurrentPower = [] { return gSimMgr ? int32_t(gSimMgr->GetCurrentPower()) : -1; };
    hooks.fIsCountryActive = [](int32_t country) { return gSimMgr && gSimMgr->IsCountryActive(country); };
    hooks.fTreasury = [](int32_t country) {
        return country >= 0 && country < kNumCountries && gCountries[country] ? gCountries[country]->fTreasury
                                                                              : 0;
    };
    hooks.fFormatMoney = [](int32_t amount) {
        std::string text;
        FormatMoney(amount, text);
        return text;
    };
    hooks.fSeasonText = [] {
        std::string text;
        if (gSimMgr)
            GetSeasonText(
                [](int list, int index) {
                    std::string item;
                    gSimMgr->GetListString(list, index, item);
                    return item;
                },
                gSimMgr->GetTurn(), text);
        return text;
    };
    hooks.fTurn = [] { return gSimMgr ? int32_t(gSimMgr->GetTurn()) : 0; };
    hooks.fFormatText = [](const std::string& templ, const std::vector<std::string>& args) {
        // The toolbar's texts take at most three arguments.
        auto arg = [&args](size_t i) {
            return i < args.size() ? std::string_view(args[i]) : std::string_view();
        };
        std::string text;
        FormatText(text, templ, {arg(0), arg(1), arg(2)}, LanguageWordForms());
        return text;
    };
    hooks.fPostStep = PostThePersonsStep;
    hooks.fRequestScreen = [](int32_t phase) {
        if (gSimMgr) gSimMgr->RequestScreen(phase);
    };
    hooks.fStartGame = [](int32_t kind) { StartGame(kind); };
    // The end-of-turn control in the technology phase grants the next technology the power bought and shows
    // its page, as the game window's shortcut does; with none left the phase steps on.
    hooks.fGrantNextTech = [](int32_t power) {
        return gTechMgr && power >= 0 ? gTechMgr->GrantNextAvailableTech(power) : -1;
    };
    hooks.fShowTechPage = [](int32_t tech) {
        if (gViewMgr) gViewMgr->ShowScreen(kScreenTextPage, tech);
    };
    hooks.fShowScreenHelp = [] {
        if (gHelpMgr) gHelpMgr->ShowScreenHelp();
    };
    return hooks;
}

// The panel names what bounds an order's maximum by the order's own codes.
static_assert(kOrderLimitMaterials == kLimitMaterials && kOrderLimitLabour == kLimitLabour &&
              kOrderLimitCapacity == kLimitCapacity && kOrderLimitMoney == kLimitMoney);

// What the industry screen's order panel reads of a great power's production order.
OrderViewHooks MakeOrderViewHooks()
{
    OrderViewHooks hooks;
    hooks.fFacts = [](int32_t power, int32_t order) {
        OrderFacts facts;
        TGreatPower* gp = power >= 0 && power < kNumGreatPowers ? gGreatPowers[power] : nullptr;
        TCity* city = gp ? gp->fCity : nullptr;
        if (!city || order < 0 || order >= kNumOrderSlots) return facts;
        TProductionOrder* o = city->GetOrder(order);
        if (!o) return facts;
        facts.fExists = true;
        facts.fQuantity = o->fQuantity;
        facts.fMaxQuantity = int16_t(std::clamp(o->GetMaxQuantity(), 0, 32767));
        facts.fLimit = o->fLimit; // as the maximum just set it
        if (auto* item = dynamic_cast<TItemOrder*>(o)) {
            facts.fCapacity = city->GetBuildingCapacity(item->fBuilding);
            facts.fInput1 = item->fInput1;
            facts.fInput2 = item->fInput2;
        }
        if (facts.fInput1 >= 0 && facts.fInput1 < kNumCommodities) facts.fStock1 = city->Stock(facts.fInput1);
        if (facts.fInput2 >= 0 && facts.fInput2 < kNumCommodities) facts.fStock2 = city->Stock(facts.fInput2);
        if (city->fPopulation) facts.fLabour = int16_t(city->fPopulation->fAvailable.GetLabourValue());
        RequirementRec need{};
        o->GetRequirements(need, o->fQuantity);
        if (facts.fInput1 >= 0 && facts.fInput1 < kNumCommodities) facts.fNeed1 = need[size_t(facts.fInput1)];
        if (facts.fInput2 >= 0 && facts.fInput2 < kNumCommodities) facts.fNeed2 = need[size_t(facts.fInput2)];
        return facts;
    };
    hooks.fSetQuantity = [](int32_t power, int32_t order, int32_t quantity) {
        TGreatPower* gp = power >= 0 && power < kNumGreatPowers ? gGreatPowers[power] : nullptr;
        TProductionOrder* o =
            gp && gp->fCity && order >= 0 && order < kNumOrderSlots ? gp->fCity->GetOrder(order) : nullptr;
        return o && quantity >= 0 && quantity <= 32767 && o->SetQuantity(int16_t(quantity));
    };
    return hooks;
}

} // namespace

void InstallGameHooks()
{
    // The option words live in the settings between runs; the string lists are the language's.
    OptionSettingsHooks prefs;
    prefs.fGetPref = [](int word, int fallback) {
        return gGameApp ? int(gGameApp->GetPref(word, fallback)) : fallback;
    };
    prefs.fSetPref = [](int word, int value) {
        if (gGameApp) gGameApp->SetPref(word, value);
    };
    InstallOptionSettingsHooks(prefs);

    AssetMgrHooks assets;
    assets.fMakeView = [](int32_t number) -> TObject* {
        return gViewFactory ? gViewFactory->MakeView(number, 0) : nullptr;
    };
    assets.fTableModulePath = [] { return gGameApp ? gGameApp->fTableModuleName : std::string(); };
    assets.fDiscRoot = [] { return gGameApp ? gGameApp->FindDiscDrive() : std::string(); };
    assets.fSetMovieView = [](void* view) {
        if (gViewMgr) gViewMgr->fMovieView = static_cast<TView*>(view);
    };
    assets.fSetMoviePlaying = [](int32_t flag) {
        if (gViewMgr) gViewMgr->SetMoviePlaying(int16_t(flag));
    };
    assets.fGetSetting = [](const std::string& name, const std::string& def) {
        return gGameApp ? gGameApp->GetSettingString(name, def) : def;
    };
    assets.fSetSetting = [](const std::string& name, const std::string& value) {
        if (gGameApp) gGameApp->SetSettingString(name, value);
    };
    assets.fSaveDocument = [](const std::string& path) {
        return gKelvoDocument && gKelvoDocument->OnSaveDocument(path);
    };
    assets.fOpenDocument = [](const std::string& path) {
        return gKelvoDocument && gKelvoDocument->OnOpenDocument(path);
    };
    assets.fBeginWait = [] { BeginWaitCursor(); };
    assets.fEndWait = [] { EndWaitCursor(); };
    assets.fSoundOff = [] {
        if (gSoundPlayer) gSoundPlayer->SoundOff();
    };
    // The movie view opens and plays the movie; one that cannot open ends at once and the view manager moves
    // on to what follows it.
    assets.fOpenMovie = [](const std::string& path) {
        auto* movie = gViewMgr ? dynamic_cast<TMovieView*>(gViewMgr->fMovieView) : nullptr;
        return movie && movie->Open(path);
    };
    assets.fStartMovie = [] {
        if (auto* movie = gViewMgr ? dynamic_cast<TMovieView*>(gViewMgr->fMovieView) : nullptr) movie->Play();
    };
    InstallAssetMgrHooks(std::move(assets));
    // The movie window stopped (at its end, or on a click or a key): the view manager gives the sound back
    // and shows what follows the movie.
    SetMovieStoppedHook([] {
        if (gViewMgr && gViewMgr->fMoviePlaying) gViewMgr->SetMoviePlaying(0);
    });

    ViewMgrGameHooks hooks;
    hooks.fRunningPhase = RunningPhase;
    hooks.fCurrentPower = [] { return gSimMgr ? int32_t(gSimMgr->GetCurrentPower()) : -1; };
    hooks.fIsCountryActive = [](int32_t country) { return gSimMgr && gSimMgr->IsCountryActive(country); };
    hooks.fNetworkRole = [] { return gSimMgr ? int32_t(gSimMgr->fNetworkRole) : 0; };
    hooks.fAutoPlayRunning = [] { return IsAutoPlayRunning(); };
    hooks.fOptionWord = [](int32_t word) {
        return gSimMgr && word >= 0 && word < kNumOptionWords ? int32_t(gSimMgr->fOptions[size_t(word)]) : 0;
    };
    hooks.fStartGame = [](int32_t kind) { StartGame(kind); };
    hooks.fSoundOn = [](int32_t sound, int32_t music) {
        if (gSoundPlayer) {
            gSoundPlayer->SoundOn();
            gSoundPlayer->SetSoundVolume(sound);
        }
        SetMusicVolume(music);
    };
    hooks.fNoticeWord = [](int32_t kind, int32_t argument) {
        std::string word;
        if ((kind == 3 || kind == 4) && gMapMgr) {
            gMapMgr->GetProvinceName(argument, word);
        } else if ((kind == 6 || kind == 10) && argument >= 0 && argument < kNumCountries) {
            const TCountry* country = gCountries[argument];
            if (kind == 10)
                TCountry::GetDisplayName(country, word);
            else if (country)
                country->GetOriginalDisplayName(word);
        }
        return word;
    };
    hooks.fSpecialSeaTile = [] { return gMapMgr ? int32_t(gMapMgr->fSpecialSeaTile) : -1; };
    hooks.fPlaySound = [](int32_t sound) {
        if (gSoundPlayer) gSoundPlayer->PlaySoundDefault(sound, 0, 1);
    };
    // The newest garrison kind of the power at the controls (its row's first entry).
    hooks.fLocalTechEntry = [] {
        return gTechMgr && gSimMgr ? int32_t(gTechMgr->GetNewestUnitKind(gSimMgr->GetCurrentPower(), 0)) : -1;
    };
    hooks.fHelpStep = [](int32_t screen) { HelpOnScreenShown(screen); };
    hooks.fShowTerrainInfo = [](int32_t tile) {
        if (gHelpMgr) gHelpMgr->ShowTileInfo(int16_t(tile));
    };
    InstallViewMgrGameHooks(std::move(hooks));
    InstallToolbarGameHooks(MakeToolbarHooks());
    InstallOrderViewHooks(MakeOrderViewHooks());
    InstallPanelHooks();
    InstallArmyHooks();
    InstallRosterPages();

    GameWindowHooks keys;
    keys.fHasGame = [] { return gSimMgr != nullptr; };
    keys.fRunningPhase = RunningPhase;
    keys.fPostStep = PostThePersonsStep;
    keys.fRequestScreen = [](int32_t phase) {
        if (gSimMgr) gSimMgr->RequestScreen(phase);
    };
    keys.fHasHelp = [] { return gHelpMgr != nullptr; };
    keys.fShowScreenHelp = [] {
        if (gHelpMgr) gHelpMgr->ShowScreenHelp();
    };
    keys.fShowQueryFloater = [] {
        if (gViewMgr) gViewMgr->ShowQueryFloater();
    };
    keys.fGrantNextTech = GrantNextLocalTechnology;
    keys.fShowTechPage = [](int32_t tech) {
        if (gViewMgr) gViewMgr->ShowScreen(kScreenTextPage, tech);
    };
    keys.fStopMovie = [] {
        if (auto* movie = gViewMgr ? dynamic_cast<TMovieView*>(gViewMgr->fMovieView) : nullptr) movie->Stop();
    };
    keys.fPlaySound = [](int32_t sound) {
        if (gSoundPlayer) gSoundPlayer->PlaySoundDefault(sound, 0, 1);
    };
    keys.fEndRunOff = [] {
        if (!IsAutoPlayRunning()) return false;
        gAutoPlayTurns = 0;
        return true;
    };
    InstallGameWindowHooks(std::move(keys));
    // No turn passes under a window the person has posed (the game menu, a box): in a game of one machine
    // its steps wait for the window to go. A network game's machines wait for each other, and this one's
    // messages wait under the window already.
    SetStepHoldHook([] { return gSimMgr && gSimMgr->fNetworkRole == 0; });

    // The turn engine changes screens through the view manager, at once or later from the message loop.
    gTurnEngineHooks.fShowScreen = [](int screen, int country) {
        if (gViewMgr) gViewMgr->ShowScreen(screen, country);
    };
    gTurnEngineHooks.fPostShowScreen = [](int screen) { PostShowScreen(screen); };
    gTurnEngineHooks.fForwardToMainView = [](int a, int b, int c, int d, int e) {
        if (gViewMgr) gViewMgr->ForwardToMainView(a, b, c, d, e);
    };
    gTurnEngineHooks.fRedrawCityScreen = [] {
        if (gViewMgr) gViewMgr->RedrawCityScreen();
    };
    gTurnEngineHooks.fAutosave = &Autosave;
    gTurnEngineHooks.fRecordHighScore = &RecordHighScore;
    gTurnEngineHooks.fShowTurnWarnings = &ShowTurnWarnings;
    gTurnEngineHooks.fResetTurnWarnings = &ResetTurnWarnings;
    gTurnEngineHooks.fNewsEndsRunOff = &NewsEndsRunOff;
    gTurnEngineHooks.fResetHelpTopics = [] {
        if (gHelpMgr) gHelpMgr->ResetTopics();
    };
    // A scenario whose start-state script stops on an error ends the program.
    gTurnEngineHooks.fCloseMainWindow = &PostCloseMainWindow;
    InstallHelpSavedGamePart();
    // The map view manager's pictures, regions and overview follow the game: the technology's country
    // pictures, world creation, a loaded game, the view manager's forwarders.
    InstallMapViewMgrHooks();

    // The trade round, the diplomacy phase and a battle go on through commands posted to the message loop.
    InstallEventLoopCommands();
    // Headless, nobody could answer a box: game state's defaults answer as an absent player does.
    if (!os::IsHeadless()) {
        InstallWorldPromptHooks(&gScreenPromptHooks);
        gShowMessageBox = [](const std::string& text) { gScreenPromptHooks.ShowMessageBox(text, 0); };
        gNameClassPromptHook = &AskNameClassInDialog;
    }
    InstallViewMgrCivScreenHooks();
    InstallGameScreenSetups();
    // The shell screens' reach into the application: the display mode and a new game.
    GetShellScreenHooks().fSetAutoRes = [](bool on) { return gGameApp && gGameApp->SetAutoRes(on ? 1 : 0); };
    GetShellScreenHooks().fPostNewGame = &PostNewGameCommand;
}

TWorldPromptHooks& ScreenPromptHooks()
{
    return gScreenPromptHooks;
}

void RemoveGameHooks()
{
    SetStepHoldHook({});
    GetShellScreenHooks() = {};
    RemoveGameScreenSetups();
    RemoveViewMgrCivScreenHooks();
    if (&WorldPromptHooks() == &gScreenPromptHooks) InstallWorldPromptHooks(nullptr);
    gShowMessageBox = nullptr;
    gNameClassPromptHook = nullptr;
    RemoveEventLoopCommands();
    gTurnEngineHooks.fShowScreen = nullptr;
    gTurnEngineHooks.fPostShowScreen = nullptr;
    gTurnEngineHooks.fForwardToMainView = nullptr;
    gTurnEngineHooks.fRedrawCityScreen = nullptr;
    gTurnEngineHooks.fAutosave = nullptr;
    gTurnEngineHooks.fRecordHighScore = nullptr;
    gTurnEngineHooks.fShowTurnWarnings = nullptr;
    gTurnEngineHooks.fResetTurnWarnings = nullptr;
    gTurnEngineHooks.fNewsEndsRunOff = nullptr;
    gTurnEngineHooks.fResetHelpTopics = nullptr;
    gTurnEngineHooks.fCloseMainWindow = nullptr;
    RemoveHelpSavedGamePart();
    RemoveMapViewMgrHooks();
    InstallOptionSettingsHooks({});
    InstallGameWindowHooks({});
    InstallToolbarGameHooks({});
    RemoveArmyHooks();
    RemovePanelHooks();
    InstallViewMgrGameHooks({});
    InstallRosterHooks({});
    InstallAssetMgrHooks({});
}
