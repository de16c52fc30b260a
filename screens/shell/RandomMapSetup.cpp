// The random-map set-up screen.
#include "screens/shell/RandomMapSetup.h"

#include "screens/shell/LoungeViews.h"

#include "framework/DisplayMgr.h"
#include "framework/ScreenNumbers.h"
#include "framework/TWindow.h"
#include "framework/UTextWidgets.h"
#include "framework/UUtilities.h"
#include "framework/UViewMgr.h"
#include "platform/MainFrm.h"
#include "platform/ResourceMgr.h"
#include "platform/RunTimeRandom.h"
#include "platform/Toolbox.h"
#include "platform/WAssetMgr.h"
#include "screens/map/UMacViewMgr.h"
#include "screens/shell/GameSetupPicture.h"
#include "screens/shell/MapPreview.h"
#include "world/WorldHelpers.h"
#include "world/map/UMap.h"
#include "world/text/TLanguageMgr.h"
#include "world/turn/SeedClock.h"
#include "world/turn/TSimMgr.h"
#include "oslayer/WindowKeys.h"
#include "worldgen/UMapper.h"
#include "worldgen/UPlaceNames.h"
#include "world/text/NameCheck.h"

// Lets the player make a random world, pick a great power on its preview, and choose a name, a
// difficulty and the kind of names. PostCreate fills the controls and posts a TSpaceCommand, which
// calls BuildWorld once the screen is set up. BuildWorld makes the world from fSeedText and fFlat,
// while the map maker calls TurnGlobe to animate the globe through gProgressView. DoEvent leads
// clicks to ShowPower, to a new build, or to Accept and Cancel. Accept stores the choices and goes
// on to the game or, in a network game, to the lounge.
const os::RuntimeClass TGWorldPartView::kRuntimeClass =
    os::DeclareClass<TGWorldPartView, TView>("TGWorldPartView");
const os::RuntimeClass TSetupRandomMapPicture::kRuntimeClass =
    os::DeclareClass<TSetupRandomMapPicture, TNoHilitePicture>("TSetupRandomMapPicture");
const os::RuntimeClass TSpaceCommand::kRuntimeClass = os::DeclareClass<TSpaceCommand, TCommand>("TSpaceCommand");

// Stays -1 until Accept stores a power. PostCreate takes it up again when a world is already made.
int32_t gLastChosenPower = -1;
// Set only while BuildWorld makes the world; ShowProgress reads null as a sign to put the globe
// back to its first frame.
TSetupRandomMapPicture* gProgressView = nullptr;

namespace {
// The set-up screen now shown: a posted build finds its target only while the screen is up.
TSetupRandomMapPicture* sShownSetup = nullptr;
} // namespace

void RegisterRandomMapSetupClasses()
{
    for (const os::RuntimeClass* cls : {&TGWorldPartView::kRuntimeClass, &TSetupRandomMapPicture::kRuntimeClass,
                                        &TSpaceCommand::kRuntimeClass})
        os::detail::RegisterClass(cls);
}

namespace {

constexpr int32_t kListStartMenu = 10039;
constexpr int32_t kListSetup = 10072;
constexpr int32_t kSeedButtonHelp = 49; // the small square beside the globe: type a world's seed text
constexpr int32_t kSeedFieldHelp = 57;  // then the flat and the round world's and the OK's
constexpr int32_t kListHistoricalNames = 10005;
constexpr int32_t kFirstDifficultyName = 14; // items 14-18 of the start menu's list
constexpr int16_t kFlagStripPicture = 8699;  // the nations' flags, 32 x 24 each
constexpr int32_t kNumCountriesNamed = 23;
constexpr int32_t kTextColor = 11115;
constexpr int32_t kShadowColor = 11116;
constexpr int32_t kCaptionColor = 11114;
constexpr int32_t kFrameColor = 11115;
// The bar under a chosen item: a mid brown that stands out on the lists' dark well and under the light
// item text (the common bar's colour, code 73, is too light for it).
constexpr int16_t kChosenBarCode = 85;
// The bar under an item while the mouse presses it: a darker brown, under which the light text still reads
// (the common pressed bar's colour, code 75, is a bright green the light text vanishes on).
constexpr int16_t kPressedBarCode = 86;
// While a world is built the 'stuf' view is not hidden but moved to kStuffAway, and BuildWorld
// brings it back to this place.
constexpr Point kStuffHome{288, 4};
constexpr Point kStuffAway{2000, 2200};

std::string Item(int32_t list, int32_t item)
{
    std::string text;
    if (gResourceMgr) gResourceMgr->GetIndString(text, list, item);
    return text;
}

// Adds n to the last character of the id: "dif0" with 3 gives 'dif3'. It works for a single digit.
FourCC Numbered(const char (&id)[5], int32_t n)
{
    return MakeFourCC(id) + FourCC(n);
}

// Stored names can carry a class letter in front, as Accept writes them; this gives the name as
// the player sees it. DisplayFormOfName stands in when there is no language manager.
std::string DisplayForm(const std::string& stored)
{
    return gLanguageMgr ? gLanguageMgr->GetDisplayForm(stored) : DisplayFormOfName(stored);
}

// A seed is a made-up name. PostCreate reads the seed of an existing world back from
// gMapMgr->fMapName.
std::string NewSeedText()
{
    std::string name;
    MakeNameForLanguage(name);
    return name;
}

void StyleCaption(TView* view, const std::string& text)
{
    if (auto* caption = dynamic_cast<TDropShadowText*>(view)) {
        SetDropShadowTextStyle(caption, 0, 14, kShadowColor, kCaptionColor);
        caption->SetText(text, false);
    }
}

void StyleItem(TView* view, int32_t value, const std::string& text)
{
    // A null view or one of another class is passed over, so callers can hand in what FindSubView
    // returns without testing it.
    auto* item = dynamic_cast<TRadioText*>(view);
    if (!item) return;
    SetDropShadowTextStyle(item, 0, 12, kShadowColor, kTextColor);
    item->SetJustification(1, false);
    item->SetText(text, false);
    // Accept reads the difficulty from this value, not from the item's id.
    item->fUserValue = value;
}

// The map maker's stages turn the globe.
void TurnGlobe()
{
    // gMapMakerProgress holds a plain function pointer without arguments, so the screen to animate
    // has to come from a global.
    if (gProgressView) gProgressView->ShowProgress();
}

} // namespace

std::string CheckCountryName(const std::string& typed, int32_t chosenPower, bool historicalNames)
{
    // With historical names on, a typed name that belongs to another country in the list is
    // replaced by the chosen power's own, so that two countries do not share it. If power 2 is
    // chosen and the name at place 5 is typed, the answer is the name at place 2. The chosen
    // power's own name is skipped and so stays as typed. The comparison is exact, including case.
    if (!historicalNames) return typed;
    for (int32_t c = 0; c < kNumCountriesNamed; ++c) {
        if (c == chosenPower) continue;
        // The list's names carry their class letters; the player typed the name as it shows.
        if (DisplayForm(ListItemText(kListHistoricalNames, c)) == typed)
            return DisplayForm(ListItemText(kListHistoricalNames, chosenPower));
    }
    return typed;
}

int32_t CheckedDifficulty(int32_t value)
{
    // Out-of-range values, such as -1 or kDifficultyLevels itself, become the default.
    return value >= 0 && value < kDifficultyLevels ? value : kDefaultDifficulty;
}

// ---- TGWorldPartView ----

TGWorldPartView::~TGWorldPartView()
{
    TDisplayMgr::DisposeWorld(&fOwnStrip);
}

void TGWorldPartView::Free()
{
    // The destructor makes the same call, so after this one it must find nothing left to dispose.
    // Just the view's own strip is disposed here; the one from gMacViewMgr is shared.
    TDisplayMgr::DisposeWorld(&fOwnStrip);
    TView::Free();
}

void TGWorldPartView::SelectCell(int32_t column, int32_t row)
{
    // A cell is as large as the view itself, so the view's size must match the strip's cells. With
    // a view of 32 x 24, column 3 in row 0 gives the rectangle 96, 0, 128, 24.
    const int32_t w = fSize.h, h = fSize.v;
    fSource = Rect{column * w, row * h, (column + 1) * w, (row + 1) * h};
}

void TGWorldPartView::Draw(const Rect& rect)
{
    (void)rect;
    // The shared strip is preferred. Without it the view loads the flag picture once and keeps it
    // for later draws; if that gives nothing either, nothing is drawn.
    GWorldPtr strip = gMacViewMgr ? gMacViewMgr->fWorldIconStrip : nullptr;
    if (!strip) {
        if (!fOwnStrip) fOwnStrip = MakeGWorldFromPicture(kFlagStripPicture);
        strip = fOwnStrip;
    }
    if (!strip) return;
    CopyWorldToPort(strip, fSource, Rect{0, 0, fSize.h, fSize.v}, false);
}

// ---- TSpaceCommand ----

void TSpaceCommand::DoIt()
{
    // The pointers are compared before fSetup is used, because the command can outlive its screen.
    // Free clears sShownSetup, so a late command then does nothing.
    if (fSetup && fSetup == sShownSetup) fSetup->BuildWorld(fRedraw != 0);
}

// ---- TSetupRandomMapPicture ----

TMapPreviewView* TSetupRandomMapPicture::Preview()
{
    return dynamic_cast<TMapPreviewView*>(FindSubView(MakeFourCC("map ")));
}

void TSetupRandomMapPicture::Free()
{
    // Both globals are cleared before the base class frees the view, and only if they point to
    // this one, so another screen's pointer is left alone.
    if (sShownSetup == this) sShownSetup = nullptr;
    if (gProgressView == this) gProgressView = nullptr;
    TNoHilitePicture::Free();
}

void TSetupRandomMapPicture::PostCreate(int32_t context)
{
    TNoHilitePicture::PostCreate(context);
    // Has to be set by the time the command posted below is carried out, or DoIt finds no match
    // and builds nothing.
    sShownSetup = this;
    TSimMgr* sim = gSimMgr;
    if (sim) sim->Noop();
    // A random world is drawn in the first picture set.
    if (sim) sim->SetWorldPictureSet(0);
    if (sim) {
        sim->fStartBlock.fScenario = 0;
        sim->fScenario = false;
    }
    if (gMapMgr && gMapMgr->fMapMade) {
        // Opened again: the same world, and the power accepted last time.
        fSeedText = gMapMgr->fMapName;
        fFlat = gMapMgr->fFlat;
        fChosenPower = int16_t(gLastChosenPower >= 0 && gLastChosenPower < kNumGreatPowers
                                   ? gLastChosenPower
                                   : RunTimeRand() % kNumGreatPowers);
    } else {
        // With no world made yet, the power, the seed text and so the world are new each time, and
        // the world is a wrapping one.
        fChosenPower = int16_t(RunTimeRand() % kNumGreatPowers);
        fSeedText = NewSeedText();
        fFlat = 0;
    }
    auto* name = dynamic_cast<TEditText*>(FindSubView(MakeFourCC("coun")));
    if (name) {
        name->SetTextStyle(MakeTextStyle(0, 12, kTextColor), false);
        name->SetJustification(1, false);
        name->SetText("", false);
        // Limits what can be typed to the length that Accept cuts the name to.
        name->fMaxChars = kCountryNameChars;
    }
    gLoadingSavedGame = 0;
    // The seed text and shape were read from gMapMgr above. Keep that order, since this call sets
    // up the world managers.
    if (sim) sim->CreateWorldManagers(true);
    if (auto* bar = dynamic_cast<TInfoBarText*>(FindSubView(MakeFourCC("hot!")))) {
        gInfoBar = bar;
        bar->SetTextStyle(MakeTextStyle(0, 14, kTextColor), false);
        bar->SetColors(kTextColor, kShadowColor);
        bar->SetJustification(1, false);
    }

    const bool network = sim && sim->fNetworkRole != 0;
    SetViewHelpText(std::string(), this);
    if (TView* view = FindSubView(MakeFourCC("stuf"))) SetViewHelpText(std::string(), view);
    SetHelpStringById(kListSetup, kSeedButtonHelp, MakeFourCC("key "));
    SetHelpStringById(kListSetup, 30, MakeFourCC("name"));
    SetHelpStringById(kListStartMenu, 19, MakeFourCC("glob"));
    // The help differs in a network game because Cancel can lead back to another place there. Both
    // spellings of the id are covered, as DoEvent accepts either.
    SetHelpStringById(kListStartMenu, network ? 46 : 20, MakeFourCC("canc"));
    SetHelpStringById(kListStartMenu, network ? 46 : 20, MakeFourCC("cncl"));
    SetHelpStringById(kListStartMenu, 21, MakeFourCC("okay"));
    SetHelpStringById(kListSetup, 19, MakeFourCC("map "));
    SetHelpStringById(kListStartMenu, 23, MakeFourCC("diff"));
    SetHelpStringById(kListStartMenu, 26, MakeFourCC("coun"));
    SetHelpStringById(kListStartMenu, 27, MakeFourCC("flag"));
    SetHelpStringById(kListStartMenu, 28, MakeFourCC("coat"));

    StyleCaption(FindSubView(MakeFourCC("tcou")), Item(kListStartMenu, 30));
    if (TMapPreviewView* preview = Preview()) preview->fSelectedPower = fChosenPower;
    // Posted and not called, so that the name, the difficulty and the other lists below are filled
    // before the long build starts.
    PostBuildWorld(true);
    if (auto* flag = dynamic_cast<TGWorldPartView*>(FindSubView(MakeFourCC("flag"))))
        flag->SelectCell(fChosenPower, 0);

    // The country's name: in a network game the player's name the multiplayer manager keeps; else kept from the
    // last game, else a new one.
    if (sim && sim->fNetworkRole != 0 && GetLoungeHooks().fKeptPlayerName) {
        // The kept name is reduced to the form the player sees and cut to the field's limit before
        // it is shown.
        gPlayerCountryName = DisplayForm(GetLoungeHooks().fKeptPlayerName()).substr(0, size_t(kCountryNameChars));
    } else if (sim) {
        sim->fHistoricalNames = sim->fOptions[13] != 0 ? 1 : 0;
        std::string fresh;
        MakeNameForLanguage(fresh);
        gPlayerCountryName = fresh;
        // The new name serves as the default when no CountryName has been saved. A saved one
        // begins with the class letter that Accept put there, which is why DisplayForm is applied
        // next.
        std::string kept = gAssetMgr ? gAssetMgr->GetSettingStringAt("CountryName", fresh) : fresh;
        gPlayerCountryName = DisplayForm(kept).substr(0, size_t(kCountryNameChars));
    }
    if (name) name->SetText(gPlayerCountryName, false);

    // Option word 11 keeps the difficulty between games. It is checked because it selects an item
    // by number below.
    const int32_t difficulty = CheckedDifficulty(sim ? sim->fOptions[11] : kDefaultDifficulty);
    if (auto* list = dynamic_cast<TRadioTextCluster*>(FindSubView(MakeFourCC("diff")))) {
        // Level 2, for example, is item 'dif2' with value 2 and the text of entry 16.
        for (int32_t level = 0; level < kDifficultyLevels; ++level)
            StyleItem(list->FindSubView(Numbered("dif0", level)), level,
                      Item(kListStartMenu, kFirstDifficultyName + level));
        list->SelectItem(Numbered("dif0", difficulty), false);
        list->fFrameColor = int16_t(kFrameColor);
        list->fSelectedColor = kChosenBarCode;
        list->fHiliteColor = kPressedBarCode;
    }
    StyleCaption(FindSubView(MakeFourCC("dift")), Item(kListSetup, 2));
    StyleCaption(FindSubView(MakeFourCC("tnam")), Item(kListSetup, 3));
    if (auto* list = dynamic_cast<TRadioTextCluster*>(FindSubView(MakeFourCC("name")))) {
        StyleItem(list->FindSubView(MakeFourCC("hist")), int32_t(MakeFourCC("hist")), Item(kListSetup, 4));
        StyleItem(list->FindSubView(MakeFourCC("rand")), int32_t(MakeFourCC("rand")), Item(kListSetup, 5));
        // Option word 13 keeps the choice of names: any value but 0 selects 'hist'.
        const bool historical = sim && sim->fOptions[13] != 0;
        list->SelectItem(MakeFourCC(historical ? "hist" : "rand"), false);
        list->fFrameColor = int16_t(kFrameColor);
        list->fSelectedColor = kChosenBarCode;
        list->fHiliteColor = kPressedBarCode;
    }
}

void TSetupRandomMapPicture::PostBuildWorld(bool redraw)
{
    // The command is addressed to the application and carries this screen in fSetup. Without an
    // application nobody takes the command over, so it is freed here and no world is built.
    auto* command = new TSpaceCommand;
    command->Init(int32_t(MakeFourCC("NASA")), gApplication);
    command->fSetup = this;
    command->fRedraw = redraw ? 1 : 0;
    if (gApplication)
        gApplication->PostCommand(command);
    else
        command->Free();
}

void TSetupRandomMapPicture::BuildWorld(bool redraw)
{
    auto* bar = dynamic_cast<TInfoBarText*>(FindSubView(MakeFourCC("hot!")));
    if (bar) bar->ShowText(Item(kListSetup, 7));
    TView* name = FindSubView(MakeFourCC("coun"));
    TView* stuff = FindSubView(MakeFourCC("stuf"));
    auto* coat = dynamic_cast<TPicture*>(FindSubView(MakeFourCC("coat")));
    // The name field, the 'stuf' view, the background and the coat all change for the time of the
    // build. Each change here has its counterpart after the world is made, so a new one needs
    // both.
    if (name) name->SetShown(false, true);
    if (stuff) stuff->SetLocation(kStuffAway, true);
    SetPicture(int16_t(kSetupBuildingBackground), true);
    if (coat) coat->SetPicture(int16_t(kSetupCoatBuilding), true);
    // Draws the building pictures now, because the call that makes the world does not return to
    // the message loop until it is done.
    if (redraw) Update();

    // Set before the first ShowProgress, which would otherwise put the frame back to 0 and which
    // TurnGlobe would not reach.
    gProgressView = this;
    fLastProgressTick = TickCount();
    fProgressFrame = 0;
    ShowProgress();
    // The previous progress function is kept and put back after the build, so TurnGlobe is not
    // called for worlds made elsewhere.
    void (*keptProgress)() = gMapMakerProgress;
    gMapMakerProgress = &TurnGlobe;
    // A repeatable clock (the tests', the headless game's) follows the seed text, as a new game does.
    FixSeedClockForSeedText(fSeedText);
    // Without gSimMgr no world is made, but the screen is still put back as it was.
    if (gSimMgr) gSimMgr->CreateRandomWorld(true, fSeedText, fFlat != 0);
    gMapMakerProgress = keptProgress;
    // Cleared before the last ShowProgress, so that call brings the globe to rest on its first
    // frame.
    gProgressView = nullptr;
    ShowProgress();

    if (TMapPreviewView* preview = Preview()) {
        // The map is drawn first and the selection set next, since MarkSelectedCountry marks the
        // chosen power on the finished map.
        preview->RenderMap(nullptr);
        preview->fSelectedPower = fChosenPower;
        preview->MarkSelectedCountry();
    }
    if (name) name->SetShown(true, true);
    if (stuff) stuff->SetLocation(kStuffHome, true);
    SetPicture(int16_t(kSetupBackground), true);
    // The coat pictures follow one another by power, so power 3 shows kSetupCoatBase + 3.
    if (coat) coat->SetPicture(int16_t(kSetupCoatBase + fChosenPower), true);
    if (bar) bar->ShowText(std::string());
}

void TSetupRandomMapPicture::ShowProgress()
{
    const uint32_t now = TickCount();
    // The globe moves on by at most one frame a tick, however often the map maker calls. Calls
    // within the same tick show the same frame again, and ticks missed between calls are not made
    // up.
    if (now > fLastProgressTick) {
        fLastProgressTick = now;
        fProgressFrame = (fProgressFrame + 1) % kGlobeFrames;
    }
    if (!gProgressView) fProgressFrame = 0;
    auto* globe = dynamic_cast<TPicture*>(FindSubView(MakeFourCC("glob")));
    if (!globe) return;
    globe->SetPicture(int16_t(kGlobeFirstFrame + fProgressFrame), false);
    // No message loop runs while the world is built: the frame goes to the screen at once.
    globe->ForceRedraw();
    globe->Update();
}

void TSetupRandomMapPicture::ShowPower(int16_t power)
{
    // The power must be from 0 to kNumGreatPowers - 1, as DoEvent checks, because it selects both
    // the flag's cell and the coat's picture. The preview's fSelectedPower is not set here; the
    // caller does that first.
    fChosenPower = power;
    if (auto* flag = dynamic_cast<TGWorldPartView*>(FindSubView(MakeFourCC("flag")))) {
        flag->SelectCell(power, 0);
        flag->ForceRedraw();
    }
    if (auto* coat = dynamic_cast<TPicture*>(FindSubView(MakeFourCC("coat"))))
        coat->SetPicture(int16_t(kSetupCoatBase + power), true);
    if (TMapPreviewView* preview = Preview()) {
        preview->MarkSelectedCountry();
        preview->ForceRedraw();
        preview->Update();
    }
}

int32_t TSetupRandomMapPicture::DoEvent(int32_t number, TEventHandler* source, TEvent* event)
{
    // A 'pick' ends here whichever view sent it, and does not reach the base class.
    if (number == int32_t(MakeFourCC("pick"))) {
        if (TMapPreviewView* preview = Preview(); preview && source == preview) {
            const int32_t power = preview->fPickedPower;
            // A click on anything but a great power changes nothing and makes no sound.
            if (power >= 0 && power < kNumGreatPowers) {
                preview->fSelectedPower = power;
                PlayWidgetSound(kSetupClickSound);
                ShowPower(int16_t(power));
            }
        }
        return 0;
    }
    FourCC id = source ? source->fIdentifier : 0;
    // With Control held, a click on the globe asks for a seed text instead of making up a new one.
    if (id == MakeFourCC("glob") && IsKeyDown(os::VK_CONTROL)) id = MakeFourCC("plan");
    if (IsSetupClick(number) || number == kEvtStaticTextDefault) {
        if (id == MakeFourCC("cncl") || id == MakeFourCC("canc")) {
            Cancel();
        } else if (id == MakeFourCC("glob")) {
            fSeedText = NewSeedText();
            // Built directly and not posted, since the screen is already complete when it can be
            // clicked.
            BuildWorld(true);
        } else if (id == MakeFourCC("key ") || id == MakeFourCC("plan")) {
            AskSeedText();
        } else if (id == MakeFourCC("okay")) {
            Accept();
        }
    }
    // Handled clicks go on to the base class as well, so Accept and Cancel must not free this
    // screen before they return.
    return TNoHilitePicture::DoEvent(number, source, event);
}

int32_t TSetupRandomMapPicture::DoKeyEvent(KeyEventRec& key)
{
    // Codes 3 and 13 accept and 27 cancels. These keys are used up here and do not reach the base
    // class.
    if (key.fCode == 3 || key.fCode == 13) {
        Accept();
        return 1;
    }
    if (key.fCode == 27) {
        Cancel();
        return 1;
    }
    return TNoHilitePicture::DoKeyEvent(key);
}

void TSetupRandomMapPicture::AskSeedText()
{
    if (!gViewMgr) return;
    // A copy is handed to the dialog, which changes it in place; fSeedText stays as it was for the
    // comparison below.
    std::string text = fSeedText;
    // The dialog offers a flat or a wrapping world, the present choice preselected.
    const std::string flat = Item(kListSetup, 10);
    TextEntryHelp help;
    help.fField = Item(kListSetup, kSeedFieldHelp);
    help.fFirst = Item(kListSetup, kSeedFieldHelp + 1);
    help.fSecond = Item(kListSetup, kSeedFieldHelp + 2);
    help.fOkay = Item(kListSetup, kSeedFieldHelp + 3);
    const FourCC answer = gViewMgr->RunTextEntryDialog(Item(kListSetup, 6), text, &flat, Item(kListSetup, 11),
                                                       fFlat == 0, false, -1, help);
    const uint8_t chosenFlat = answer == MakeFourCC("one1") ? 1 : 0;
    // An empty text does not replace the seed, but if the shape was changed along with it, the
    // branch below still builds the old seed in the new shape. With both unchanged, the present
    // world stays and no time is spent on a build.
    if (!text.empty() && text != fSeedText) {
        fSeedText = text;
        fFlat = chosenFlat;
        BuildWorld(true);
    } else if (chosenFlat != fFlat) {
        // The same seed text in the other shape: a new world of it.
        fFlat = chosenFlat;
        BuildWorld(true);
    }
}

void TSetupRandomMapPicture::Accept()
{
    TSimMgr* sim = gSimMgr;
    if (!sim) return;
    auto* name = dynamic_cast<TEditText*>(FindSubView(MakeFourCC("coun")));
    std::string typed = name ? name->GetText() : std::string();
    // Cut before the check, so that the name checked is the name that would be stored.
    typed = typed.substr(0, size_t(kCountryNameChars));
    // The name is the country's on every screen, and in a network game the player's, shown on every machine as
    // it is typed: one that could not be shown, or none at all (a power left nameless on the map, the
    // diplomacy screen and in the newspaper), is refused here, and the set-up stays for another.
    if (const NameFault fault = CheckTypedName(typed); fault != NameFault::kUsable) {
        if (gViewMgr) gViewMgr->ShowMessageFromList(kListNameRefusals, NameFaultEntry(fault), 0, false);
        return;
    }
    typed = CheckCountryName(typed, fChosenPower, sim->fHistoricalNames != 0);
    // Asking for the class can put up a question, so it comes after the name has been accepted.
    // The letter goes in front of the name: 'n' and "Avalon" are stored as "nAvalon". Without a
    // language manager the letter is 'n'.
    const char letter = char(gLanguageMgr ? gLanguageMgr->AskNameClass(typed) : 'n');
    gPlayerCountryName = std::string(1, letter) + typed;

    // The stored difficulty is the starting value and holds if the list or its selected item is
    // missing. The result is checked again because the item's value replaces it.
    int32_t difficulty = CheckedDifficulty(sim->fOptions[11]);
    if (auto* list = dynamic_cast<TRadioTextCluster*>(FindSubView(MakeFourCC("diff"))))
        if (TView* item = list->FindSubView(list->GetItemSelection())) difficulty = item->fUserValue;
    difficulty = CheckedDifficulty(difficulty);
    sim->SetDifficulty(difficulty);
    sim->fOptions[11] = int16_t(difficulty);
    // Anything but 'rand' counts as historical, including a missing list.
    bool historical = true;
    if (auto* list = dynamic_cast<TRadioTextCluster*>(FindSubView(MakeFourCC("name"))))
        historical = list->GetItemSelection() != MakeFourCC("rand");
    sim->fHistoricalNames = historical ? 1 : 0;
    sim->fOptions[13] = historical ? 1 : 0;
    // Comes after option words 11 and 13 are both set, so one sync covers them. It also comes
    // before the network branch, which therefore stores the same options.
    sim->SyncOptions(true);
    gLastChosenPower = fChosenPower;

    // A network game goes on in the lounge, where the players take their powers: the typed name and the chosen
    // power go to the multiplayer manager.
    if (sim->fNetworkRole != 0) {
        // The name passed on includes its class letter. The return below skips the steps of a
        // local game: the current power, the saved CountryName and the kinds of players.
        if (GetLoungeHooks().fTakeSetupChoice) GetLoungeHooks().fTakeSetupChoice(gPlayerCountryName, fChosenPower);
        PostShowScreen(kScreenLounge);
        return;
    }
    sim->SetCurrentPower(fChosenPower);
    // Saved with its class letter, which PostCreate takes off again when it shows the name.
    if (gAssetMgr) gAssetMgr->SetSettingStringAt(gPlayerCountryName, "CountryName");
    // All powers are set to the computer first, so that a person left from an earlier choice does
    // not remain beside the one set next.
    for (int16_t& kind : sim->fStartBlock.fPlayerKind) kind = kPlayerComputer;
    sim->fStartBlock.fPlayerKind[size_t(fChosenPower)] = kPlayerPerson;
    TSimMgr::PostStep();
}

void TSetupRandomMapPicture::Cancel()
{
    // In a network game the lounge's hook decides where to go. If the hook is not installed,
    // Cancel leads to the start menu as in a local game. None of the choices on the screen are
    // stored.
    if (gSimMgr && gSimMgr->fNetworkRole != 0 && GetLoungeHooks().fReturnToSetup) {
        GetLoungeHooks().fReturnToSetup();
        return;
    }
    PostShowScreen(kScreenStartMenu);
}
