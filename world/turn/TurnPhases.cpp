// The turn-phase machine: one step per posted kCmdNextPhase, through a turn's phases, the opening
// of a game, the optional screens and the end of a game.
#include <algorithm>

#include "framework/USoundPlayer.h"
#include "world/countries/UCountry.h"
#include "world/countries/UGreatPower.h"
#include "world/countries/UMinor.h"
#include "world/diplomacy/TDiplomacyMgr.h"
#include "world/hooks/ArmyHooks.h"
#include "world/hooks/NavyHooks.h"
#include "world/hooks/NetworkHooks.h"
#include "world/hooks/WorldHooks.h"
#include "world/managers/TNewsMgr.h"
#include "world/managers/TTechMgr.h"
#include "world/map/MapSetup.h"
#include "world/map/ProvinceValues.h"
#include "world/map/UMap.h"
#include "world/map/UOcean.h"
#include "world/savedgame/ReadVersion.h"
#include "world/turn/TSimMgr.h"
#include "world/units/TMilitaryUnit.h"

namespace {

constexpr int kTechTradeBoard = 19; // the board of trade's second screen comes with it

void ShowScreen(int screen, int country)
{
    if (gTurnEngineHooks.fShowScreen) gTurnEngineHooks.fShowScreen(screen, country);
}

// Music of the turn: the in-game tracks 2 and 3 in random order, or track 4 alone over the diplomacy screen
// and the deal book (faded in over what plays).
constexpr int16_t kInGameTracks[] = {2, 3};
constexpr int16_t kDiplomacyTrack = 4;

void PlayInGameMusic()
{
    if (!gSoundPlayer) return;
    gSoundPlayer->ClearPlaylist();
    for (const int16_t track : kInGameTracks) gSoundPlayer->AddTrack(track);
    gSoundPlayer->PlayRandomTrack();
}

void PlayDiplomacyMusic()
{
    if (gSoundPlayer) gSoundPlayer->PlayOnlyTrack(kDiplomacyTrack, true);
}

void PostShowScreen(int screen)
{
    if (gTurnEngineHooks.fPostShowScreen)
        gTurnEngineHooks.fPostShowScreen(screen);
    else
        ShowScreen(screen, gSimMgr ? gSimMgr->GetCurrentPower() : -1);
}

bool NotRunningOff()
{
    // Turns are run off while the count is above 0; any other value means none and becomes 0.
    if (gAutoPlayTurns <= 0) {
        gAutoPlayTurns = 0;
        return true;
    }
    return false;
}

// Whether the person at the controls of a game of one machine is away while turns are run off: the
// screens of the turn then go on without waiting for the person (a network game's machines wait for each
// other as they always do).
bool PersonAwayRunningOff(const TSimMgr& sim)
{
    return sim.fNetworkRole == 0 && !NotRunningOff();
}

// The game ends, or asks what only the person can answer: turns stop running off here.
void StopRunningOff()
{
    gAutoPlayTurns = 0;
}

TGreatPower* PowerAt(int p)
{
    return p >= 0 && p < kNumGreatPowers ? gGreatPowers[p] : nullptr;
}

// A game that reaches its world and countries with no world made (no set-up screen asked for one) is
// played on the built-in map: fresh managers and the political map's flat world.
void StartOnBuiltInMap(TSimMgr& sim)
{
    std::vector<uint8_t> bytes;
    if (!ReadPoliticalMapTable(bytes)) return;
    sim.CreateWorldManagers(true);
    if (gOcean) gOcean->Free();
    gOcean = nullptr;
    if (gMapMgr) gMapMgr->Free();
    gMapMgr = new TMapMgr;
    gMapMgr->InitNew();
    LoadBuiltInMap(*gMapMgr);
}

bool IsOutOfPlayKind(const TCountry* c)
{
    return c && IsConqueredStatus(c->fStatus);
}

// Whether the newspaper's pages are there to be shown again: made by the newspaper's step, they are not saved
// with the game.
bool NewspaperPagesMade()
{
    return gNewsMgr && gNewsMgr->fPagesMade;
}

} // namespace

void TSimMgr::PostStep()
{
    if (gPostNextPhase) gPostNextPhase();
}

void TSimMgr::RequestScreen(int id)
{
    const bool localInPlay = IsCountryActive(fCurrentPower);
    if (!localInPlay && (id == kOptPhDealBook || id == kOptPhTrade || id == kOptPhDiplomacy ||
                         id == kOptPhTransport || id == kOptPhCity || id == kOptPhTechStore))
        return;
    // The step the screen interrupts and the phase it was to run next: the screen comes back to them when it
    // closes. A screen opened over another optional screen keeps the first one's, the step of the turn both
    // interrupted.
    if (!IsOptionalScreenPhase(fRunningPhase)) {
        fInterruptedPhase = fPhase;
        fInterruptedPreviousPhase = fRunningPhase;
    }
    fPhase = id;
    PostStep();
}

// The phases of the machine and the step of each; the optional screens (101-114) share one step.
const TSimMgr::PhaseStep TSimMgr::kPhaseSteps[] = {
    {kPhInitializeGame, &TSimMgr::StepInitializeGame},
    {kPhCitySiteSelection, &TSimMgr::StepCitySiteSelection},
    {kPhKickOff, &TSimMgr::StepKickOff},
    {kPhStartTurn, &TSimMgr::StepStartTurn},
    {kPhTechnology, &TSimMgr::StepTechnology},
    {kPhNewspaper, &TSimMgr::StepNewspaper},
    {kPhStartMap, &TSimMgr::StepStartMap},
    {kPhMap, &TSimMgr::StepMap},
    {kPhWaitingToEndTurn, &TSimMgr::StepWaitingToEndTurn},
    {kPhEverybodyDoDiplomacy, &TSimMgr::StepEverybodyDoDiplomacy},
    {kPhEverybodyDoTrade, &TSimMgr::StepEverybodyDoTrade},
    {kPhEverybodyDoCivilians, &TSimMgr::StepEverybodyDoCivilians},
    {kPhEverybodyDoMilitary, &TSimMgr::StepEverybodyDoMilitary},
    {kPhCombat, &TSimMgr::StepCombat},
    {kPhFinishMilitary, &TSimMgr::StepFinishMilitary},
    {kPhStratBatReport, &TSimMgr::StepStratBatReport},
    {kPhCheckForLosses, &TSimMgr::StepCheckForLosses},
    {kPhEverybodyDoCity, &TSimMgr::StepEverybodyDoCity},
    {kPhMoneyLenders, &TSimMgr::StepMoneyLenders},
    {kPhDealBook, &TSimMgr::StepDealBook},
    {kPhCouncilVoting, &TSimMgr::StepCouncilVoting},
    {kPhCouncilVictory, &TSimMgr::StepCouncilVictory},
    {kPhCouncilDefeat, &TSimMgr::StepCouncilDefeat},
};

namespace {

// The phases at whose end the machines of a network game meet before any of them goes on.
bool EndsWithSynchronisation(int phase)
{
    return phase == kPhKickOff || phase == kPhWaitingToEndTurn || phase == kPhEverybodyDoCity ||
           phase == kPhCombat || phase == kPhFinishMilitary;
}

} // namespace

void TSimMgr::Step()
{
    const int32_t phase = fPhase;
    const int16_t finished = fRunningPhase;
    // The turn's end meets the other machines only once the warnings have let it go: the step after a
    // warning runs the turn's end again, which has not finished.
    const bool heldByWarnings = finished == kPhWaitingToEndTurn && fTurnWarningResult != 0;
    if (fNetworkRole != 0 && gOpenPhaseSync && gFinishPhaseSync && phase != kPhMultiSync &&
        EndsWithSynchronisation(finished) && !heldByWarnings) {
        // The phase just finished is synchronised: this machine reports its part and waits for the host.
        gOpenPhaseSync(finished, phase);
        fRunningPhase = kPhMultiSync;
        StepMultiSync();
        return;
    }
    // A joining machine whose host plays no turn more: it meets the host once more, where the machines run
    // from the command line meet after their turns, and rests there until the host's word ends the game. The
    // turn begun would be one the host never plays, and its first meeting one the host no longer holds: the
    // host refused the report of it and handed the power to the computer as out of step.
    if (fNetworkRole == 2 && phase == kPhStartTurn && gOpenPhaseSync && gFinishPhaseSync &&
        gHostPlaysNoMoreTurns && gHostPlaysNoMoreTurns()) {
        gOpenPhaseSync(kPhStartTurn, kPhNoPhase);
        fRunningPhase = kPhMultiSync;
        StepMultiSync();
        return;
    }
    // A turn run off is counted as it begins, not at the meeting that may come before its start (the
    // opening's): counted there too, a network game played one turn fewer than it was asked to.
    if (phase == kPhStartTurn && gAutoPlayTurns > 0) --gAutoPlayTurns;
    // An optional screen closed, or a game was loaded: the machine comes back to the step interrupted.
    if (phase == kPhMap && IsOptionalScreenPhase(finished)) {
        ComeBackToInterruptedStep();
        return;
    }
    fRunningPhase = int16_t(phase);
    for (const PhaseStep& step : kPhaseSteps)
        if (step.fPhase == phase) {
            (this->*step.fRun)();
            return;
        }
    if (phase >= kOptPhDealBook && phase <= kOptPhMultiplayerLounge) {
        StepOptionalScreen(phase);
        return;
    }
    // Phase 24 and values outside the table: nothing, and nothing is posted.
    fRunningPhase = int16_t(phase);
}

namespace {

// The phases a step of the turn may have run or left to run next; a saved game's interrupted fields out of
// these (damaged, or written while the machines of a network game met) come back to the map.
bool IsStepOfTheTurn(int32_t phase)
{
    return phase >= kPhInitializeGame && phase <= kPhCheckForLosses && phase != kPhMultiSync &&
           phase != kPhMapEdit;
}

} // namespace

void TSimMgr::ComeBackToInterruptedStep()
{
    const bool afterLoad = fResumingLoad;
    fResumingLoad = false;
    int32_t next = fInterruptedPhase;
    int32_t step = fInterruptedPreviousPhase;
    // Read by nothing once the step is back: a game an optional screen interrupted saves as one never
    // interrupted.
    fInterruptedPhase = kPhInitializeGame;
    fInterruptedPreviousPhase = kPhInitializeGame;
    // The map itself (phase 4: the return of an older saved game's screens) and what cannot be resumed come
    // back as the map.
    if (!IsStepOfTheTurn(next) || !IsStepOfTheTurn(step) || next == kPhMap) {
        next = kPhWaitingToEndTurn;
        step = kPhMap;
    }
    fPhase = next;
    fRunningPhase = int16_t(step);
    const int16_t local = fCurrentPower;
    const bool single = fNetworkRole == 0;
    const bool away = PersonAwayRunningOff(*this);
    const bool inPlay = IsCountryActive(local);
    struct ShowingAgain {
        TSimMgr& fSim;
        explicit ShowingAgain(TSimMgr& sim) : fSim(sim) { fSim.fShowingAgain = true; }
        ~ShowingAgain() { fSim.fShowingAgain = false; }
    } showingAgain(*this);
    // A step that waited for the person shows its screen again and waits, its work done once already. Any
    // other left its next phase pending: a post for it is on its way (the step's own, or that of the work it
    // began: the wars' queue, the trade round, the battles), and runs it; a loaded game has none, and posts
    // it here.
    const auto goOn = [afterLoad] {
        if (afterLoad) PostStep();
    };
    // The newspaper and the map decide again whether to wait, as their steps do: turns run off from the screen
    // (its post brought the machine back here) go on past them.
    if (step == kPhNewspaper && next == kPhStartMap) {
        if (NewspaperPagesMade() && !away && (single || inPlay))
            ShowScreen(kScreenNewspaper, local);
        else
            PostStep();
        return;
    }
    if (next == kPhWaitingToEndTurn &&
        (step == kPhStartMap || step == kPhMap || step == kPhWaitingToEndTurn || !single)) {
        if (step != kPhWaitingToEndTurn && step != kPhStartMap) fRunningPhase = kPhMap;
        ShowScreen(kScreenMainMap, local);
        if ((!single && !inPlay) || away) PostStep();
        return;
    }
    if (!single) {
        // A network game's machines meet at the ends of its phases: its loaded game comes back on the map, as
        // every machine's does.
        fPhase = kPhWaitingToEndTurn;
        fRunningPhase = kPhMap;
        ShowScreen(kScreenMainMap, local);
        if (!inPlay || away) PostStep();
        return;
    }
    const int decade = fTurn / kTurnsPerDecade;
    const bool voteThisTurn =
        fTurn % kTurnsPerDecade == 0 && decade < kNumDecades && fDecadeVotes[size_t(decade)] != 0;
    switch (step) {
    case kPhInitializeGame:
        if (next != kPhCitySiteSelection) break;
        ShowScreen(kScreenStartMenu, 0);
        return;
    case kPhCitySiteSelection:
        if (next != kPhKickOff || fDifficulty <= 1 || fStartBlock.fScenario != 0) break;
        // A game saved before its kick-off is opened as the new game it was: the kick-off founds its
        // capitals.
        if (afterLoad) gLoadingSavedGame = 0;
        ShowScreen(kScreenCitySite, local);
        return;
    case kPhTechnology:
        // A loaded game goes on with the next invention's page (the one shown when it was saved is granted).
        if (next != kPhNewspaper || !afterLoad) break;
        CloseTechnologyPage();
        return;
    case kPhStratBatReport:
        if (next != kPhCheckForLosses || !inPlay || away || !gArmyHooks.fHasBattleReports ||
            !gArmyHooks.fHasBattleReports())
            break;
        ShowScreen(kScreenBattleReport, local);
        return;
    case kPhDealBook:
        if (next != kPhCouncilVoting || !inPlay || away) break;
        ShowScreen(kScreenDealBook, local);
        PlayDiplomacyMusic();
        return;
    case kPhCouncilVoting:
        // The vote's count shown again (its movie is not).
        if (!voteThisTurn ||
            (next == kPhStartTurn && away && !(gDiplomacyMgr && gDiplomacyMgr->fWinner != -1)))
            break;
        ShowScreen(kScreenCouncil, local);
        return;
    case kPhCouncilVictory:
    case kPhCouncilDefeat:
        ShowScreen(kScreenMovie, 0);
        return;
    case kPhCheckForLosses:
        if (next != kPhEverybodyDoCity) break;
        if (TGreatPower* power = PowerAt(local); power && IsOutOfPlayKind(power)) {
            power->ShowGameOver();
            return;
        }
        break;
    default:
        break;
    }
    goOn();
}

void TSimMgr::StepMultiSync()
{
    fPhase = gFinishPhaseSync();
    ShowScreen(kScreenLounge, fCurrentPower);
}

void TSimMgr::StepInitializeGame()
{
    fPhase = kPhCitySiteSelection;
    ShowScreen(gSkipOpeningMovie == 0 ? kScreenMovie : kScreenStartMenu, 0);
}

void TSimMgr::StepCitySiteSelection()
{
    const int16_t local = fCurrentPower;
    fPhase = kPhKickOff;
    if (fStartBlock.fNewMap) {
        CreateWorldManagers(true);
        CreateRandomWorld(true, "Chunk", true);
    } else if (!gLoadingSavedGame && !(gMapMgr && gMapMgr->fMapMade)) {
        StartOnBuiltInMap(*this);
    }
    if (gLoadingSavedGame) return;
    CreateCountries(true);
    if (fDifficulty > 1 && fStartBlock.fScenario == 0) {
        ShowScreen(kScreenCitySite, local);
        return;
    }
    PostStep();
}

void TSimMgr::StepKickOff()
{
    const bool single = fNetworkRole == 0;
    const int16_t local = fCurrentPower;
    fPhase = kPhStartTurn;
    for (int p = 0; p < kNumGreatPowers; ++p) {
        TGreatPower* power = PowerAt(p);
        // Every slot is filled by now unless the start block left it empty; an empty one is skipped.
        if (power && !power->IsRemote() && !gLoadingSavedGame) power->FoundCapital(-1, nullptr);
    }
    if (!gLoadingSavedGame && fStartBlock.fScenario != 0)
        RunStartScript();
    else if (!gLoadingSavedGame && single)
        NameCapitals();
    if (!gLoadingSavedGame && gTurnEngineHooks.fResetHelpTopics) gTurnEngineHooks.fResetHelpTopics();
    if (gTurnEngineHooks.fResetTurnWarnings) gTurnEngineHooks.fResetTurnWarnings();
    if (TGreatPower* power = PowerAt(local)) {
        power->StartTradeRound();
        power->PlaceTradeOrders();
    }
    PostStep();
}

void TSimMgr::StepStartTurn()
{
    fPhase = kPhTechnology;
    fTurnWarningResult = 0;
    fNoticeFlags = 0;
    NextTurn();
    PostStep();
}

void TSimMgr::StepTechnology()
{
    const int16_t local = fCurrentPower;
    fPhase = kPhNewspaper;
    if (!gTechMgr) {
        SetTurnFlag(kTurnFlagNothingInvented);
        PostStep();
        return;
    }
    // The year's inventions; a year without one is noted for the advisors.
    const int16_t latest = gTechMgr->fLatestTech;
    gTechMgr->AdvanceYear();
    if (gTechMgr->fLatestTech == latest) SetTurnFlag(kTurnFlagNothingInvented);
    // What each power bought is granted now. The player at the controls sees each technology gained on its
    // own page, one at a time; closing the page grants the next (CloseTechnologyPage).
    bool waiting = false;
    for (int p = 0; p < kNumGreatPowers; ++p) {
        if (p == local && NotRunningOff() && IsCountryActive(local)) {
            const int16_t tech = gTechMgr->GrantNextAvailableTech(p);
            if (tech != -1) {
                ShowScreen(kScreenTextPage, tech);
                waiting = true;
            }
            continue;
        }
        while (gTechMgr->GrantNextAvailableTech(p) != -1) {
        }
    }
    if (!waiting) PostStep();
}

void TSimMgr::CloseTechnologyPage()
{
    const int16_t tech =
        fRunningPhase == kPhTechnology && gTechMgr ? gTechMgr->GrantNextAvailableTech(fCurrentPower) : -1;
    if (tech != -1)
        ShowScreen(kScreenTextPage, tech);
    else
        PostStep();
}

void TSimMgr::StepNewspaper()
{
    const bool single = fNetworkRole == 0;
    const bool client = fNetworkRole == 2;
    const int16_t local = fCurrentPower;
    fPhase = kPhStartMap;
    if (gNewsMgr) gNewsMgr->MakePages();
    ShowScreen(kScreenNewspaper, local);
    // What the newspaper reports may end turns run off: it then waits for the person, the warning over it.
    if (PersonAwayRunningOff(*this) && gTurnEngineHooks.fNewsEndsRunOff) gTurnEngineHooks.fNewsEndsRunOff();
    // The turn starts for the player at the controls: the notices still pending (with their
    // rewards) and the report of the last turn, before every power's notices count as shown.
    if (IsCountryActive(local)) {
        PowerAt(local)->ShowPendingNotices();
        PowerAt(local)->ShowLastTurnReport();
    }
    for (int p = 0; p < kNumGreatPowers; ++p)
        if (IsCountryActive(p)) PowerAt(p)->MarkNoticesShown();
    if (NotRunningOff() || fTurn % 16 == 10) {
        if (!client && gTurnEngineHooks.fAutosave) gTurnEngineHooks.fAutosave();
    }
    // The person reads the newspaper and closes it; while turns are run off nobody does, and the turn goes on.
    if (!PersonAwayRunningOff(*this) && (single || IsCountryActive(fCurrentPower))) return;
    PostStep();
}

void TSimMgr::StepStartMap()
{
    const int16_t local = fCurrentPower;
    fPhase = kPhWaitingToEndTurn;
    if (gMapMgr)
        OpenMapScreen(*gMapMgr);
    else
        ShowScreen(kScreenMainMap, local);
    for (int p = 0; p < kNumGreatPowers; ++p)
        if (IsCountryActive(p)) {
            PowerAt(p)->ClearNotices();
            PowerAt(p)->ShowTurnStartEvents();
        }
    PlayInGameMusic();
    // The person's turn on the map, unless turns are run off: then the turn ends as the person's would
    // with no orders given.
    if (IsCountryActive(fCurrentPower) && !PersonAwayRunningOff(*this)) return;
    PostStep();
}

void TSimMgr::StepMap()
{
    const bool single = fNetworkRole == 0;
    const int16_t local = fCurrentPower;
    fPhase = kPhWaitingToEndTurn;
    ShowScreen(kScreenMainMap, local);
    // Back on the map from another screen: turns run off from there go on as they do from the map itself
    // (the map waited, and the next end of turn ran the count without a word).
    if ((!single && !IsCountryActive(fCurrentPower)) || PersonAwayRunningOff(*this)) PostStep();
}

void TSimMgr::StepWaitingToEndTurn()
{
    fPhase = kPhEverybodyDoDiplomacy;
    const bool shown = gTurnEngineHooks.fShowTurnWarnings && gTurnEngineHooks.fShowTurnWarnings();
    fTurnWarningResult = shown ? 1 : 0;
    if (fTurnWarningResult != 0) {
        fPhase = kPhWaitingToEndTurn;
        return;
    }
    PostStep();
}

void TSimMgr::StepEverybodyDoDiplomacy()
{
    const bool single = fNetworkRole == 0;
    const bool host = fNetworkRole == 1;
    const int16_t local = fCurrentPower;
    fPhase = kPhEverybodyDoTrade;
    // Diplomacy and trade keep the player mask without a waiting step: answers and deals end them.
    if (!single && gOpenPhaseSync) gOpenPhaseSync(kPhEverybodyDoDiplomacy, fPhase);
    if (!host && gDiplomacyMgr) gDiplomacyMgr->ResolveDiplomacyPhase();
    bool offersToPerson = false;
    for (int p = 0; p < kNumGreatPowers; ++p)
        if (TGreatPower* power = PowerAt(p); power && power->fHuman && !power->fIncomingOffers.empty())
            offersToPerson = true;
    if (single && offersToPerson) {
        PlayDiplomacyMusic();
        ShowScreen(kScreenDiplomacy, local);
    } else if (!single && IsCountryActive(fCurrentPower)) {
        ShowScreen(kScreenDiplomacy, local);
    }
    for (int p = 0; p < kNumGreatPowers; ++p)
        if (TGreatPower* power = PowerAt(p)) power->AnswerIncomingOffers();
    if (single) {
        TNextDiplomationCommand::InitAndPost();
    } else if (host && !IsCountryActive(fCurrentPower)) {
        // The host's own power is out of play: nobody here answers offers, so the powers this machine plays
        // are done at once. The queue of wars is worked off when the other machines have answered theirs,
        // once, from the wait's end, as when the host's power plays (posting it here as well resolved it
        // twice, or before the others had answered, and ended a later wait too early).
        if (gFinishPhaseSync)
            gFinishPhaseSync();
        else
            TNextDiplomationCommand::InitAndPost();
    }
}

void TSimMgr::StepEverybodyDoTrade()
{
    const bool client = fNetworkRole == 2;
    const int16_t local = fCurrentPower;
    fPhase = kPhEverybodyDoCivilians;
    if (fNetworkRole != 0 && gOpenPhaseSync) gOpenPhaseSync(kPhEverybodyDoTrade, fPhase);
    if (!client && gDiplomacyMgr) gDiplomacyMgr->UpdateMinorFavourites();
    if (client) {
        ShowScreen(kScreenTradeRound, local);
        return;
    }
    DoTradeRound();
}

void TSimMgr::StepEverybodyDoCivilians()
{
    const bool client = fNetworkRole == 2;
    fPhase = kPhEverybodyDoMilitary;
    if (!client) DoCiviliansPhase();
    PostStep();
}

void TSimMgr::StepEverybodyDoMilitary()
{
    fPhase = kPhCombat;
    DoMilitaryPhase();
    PostStep();
}

void TSimMgr::StepCombat()
{
    fPhase = kPhFinishMilitary;
    // The army manager resolves the land-combat phase and posts the next step after its last battle.
    if (gArmyHooks.fRunCombatPhase) {
        gArmyHooks.fRunCombatPhase();
        return;
    }
    // Without one there are no battles; what the manager does after its last battle still happens: the
    // move arrows go, every unit's order ticks and the units without strength or place leave the game.
    if (fNetworkRole != 2) SettleUnitsAfterCombat();
    PostStep();
}

void TSimMgr::StepFinishMilitary()
{
    const bool client = fNetworkRole == 2;
    fPhase = kPhStratBatReport;
    // The battle that ended the combat phase has finished running: it is freed now.
    if (gArmyHooks.fAfterCombat) gArmyHooks.fAfterCombat();
    if (gNavyHooks.fFinishMilitaryPhase) gNavyHooks.fFinishMilitaryPhase();
    if (!client) {
        if (gMapMgr) ComputeProvinceValues(*gMapMgr);
        if (gComputeNationalStrengths) gComputeNationalStrengths();
        for (int p = 0; p < kNumGreatPowers; ++p)
            if (IsCountryActive(p)) PowerAt(p)->FinishMilitaryTurn();
    }
    for (int p = 0; p < kNumGreatPowers; ++p)
        if (IsCountryActive(p)) PowerAt(p)->SettleTradeBids();
    const int decade = fTurn / kTurnsPerDecade;
    if (fTurn % kTurnsPerDecade == 0 && decade < kNumDecades && fDecadeVotes[size_t(decade)] != 0 &&
        !client && gDiplomacyMgr)
        gDiplomacyMgr->HoldCouncilVote(fDecadeVotes[size_t(decade)]);
    PostStep();
}

void TSimMgr::StepStratBatReport()
{
    fPhase = kPhCheckForLosses;
    // The turn's battle reports, when there are any and the power at the controls is in play.
    if (gArmyHooks.fHasBattleReports && gArmyHooks.fHasBattleReports() && IsCountryActive(fCurrentPower) &&
        !PersonAwayRunningOff(*this)) {
        ShowScreen(kScreenBattleReport, fCurrentPower);
        return;
    }
    PostStep();
}

void TSimMgr::StepCheckForLosses()
{
    const int16_t local = fCurrentPower;
    fPhase = kPhEverybodyDoCity;
    bool wait = false;
    if (TGreatPower* power = PowerAt(local); power && IsOutOfPlayKind(power)) {
        power->ShowGameOver();
        wait = true;
    }
    for (int p = 0; p < kNumGreatPowers; ++p) {
        if (!gCountries[p] || !gGreatPowers[p] || !gCountries[p]->fProvinces.empty()) continue;
        // A power whose person plays at another machine: that machine hears it from the host alone (its own
        // word, 'lose', comes after the power has gone here).
        const bool elsewhere = fNetworkRole == 1 && gGreatPowers[p]->IsNetworkProxy() && gGreatPowers[p]->IsRemote();
        EliminateGreatPower(int16_t(p));
        if (elsewhere && gRemotePowerLeftPlay) gRemotePowerLeftPlay(p);
    }
    for (int m = kFirstMinor; m < kNumCountries; ++m) {
        if (!gCountries[m] || !gCountries[m]->fProvinces.empty()) continue;
        for (int p = 0; p < kNumGreatPowers; ++p)
            if (IsCountryActive(p)) PowerAt(p)->ResetTradePolicyToward(m, 500);
    }
    if (wait) return;
    int inPlay = 0;
    for (int p = 0; p < kNumGreatPowers; ++p)
        if (IsCountryActive(p)) ++inPlay;
    if (inPlay == 1 && IsCountryActive(fCurrentPower)) {
        StopRunningOff();
        if (gTurnEngineHooks.fRecordHighScore) gTurnEngineHooks.fRecordHighScore();
        ShowScreen(kScreenMovie, 0);
        return;
    }
    PostStep();
}

void TSimMgr::StepEverybodyDoCity()
{
    fPhase = kPhMoneyLenders;
    DoCityPhase();
    PostStep();
}

void TSimMgr::StepMoneyLenders()
{
    const int16_t local = fCurrentPower;
    fPhase = kPhDealBook;
    bool ruined = false;
    for (int p = kNumGreatPowers - 1; p >= 0; --p)
        if (TGreatPower* power = PowerAt(p); power && power->PayMoneyLenders()) {
            ruined = true;
            if (TGreatPower* current = PowerAt(local)) current->ShowGameOver();
        }
    if (!ruined) PostStep();
}

void TSimMgr::StepDealBook()
{
    const int16_t local = fCurrentPower;
    fPhase = kPhCouncilVoting;
    if (IsCountryActive(fCurrentPower) && !PersonAwayRunningOff(*this)) {
        ShowScreen(kScreenDealBook, local);
        PlayDiplomacyMusic();
        return;
    }
    PostStep();
}

void TSimMgr::StepCouncilVoting()
{
    const int16_t local = fCurrentPower;
    fPhase = kPhStartTurn;
    const bool won = gDiplomacyMgr && gDiplomacyMgr->fWinner != -1;
    if (won) fPhase = gDiplomacyMgr->fWinner == local ? kPhCouncilVictory : kPhCouncilDefeat;
    const int decade = fTurn / kTurnsPerDecade;
    if (fTurn % kTurnsPerDecade == 0 && decade < kNumDecades && fDecadeVotes[size_t(decade)] != 0) {
        // A vote that chose a power ends the game, or asks the person who won it whether to play on: turns
        // stop running off for it. A vote without a winner is the news of a turn run off.
        if (won)
            StopRunningOff();
        else if (PersonAwayRunningOff(*this)) {
            PostStep();
            return;
        }
        ShowScreen(kScreenMovie, local);
        return;
    }
    PostStep();
}

void TSimMgr::StepCouncilVictory()
{
    if (gTurnEngineHooks.fRecordHighScore) gTurnEngineHooks.fRecordHighScore();
    ShowScreen(kScreenMovie, 0);
}

void TSimMgr::StepCouncilDefeat()
{
    ShowScreen(kScreenMovie, 0);
}

void TSimMgr::StepOptionalScreen(int32_t phase)
{
    const int16_t local = fCurrentPower;
    fPhase = kPhMap;
    TGreatPower* power = PowerAt(local);
    switch (phase) {
    case kOptPhDealBook:
        ShowScreen(kScreenDealBook, local);
        break;
    case kOptPhStratBatReport:
        ShowScreen(kScreenBattleReport, local);
        break;
    case kOptPhNewspaper:
        ShowScreen(kScreenNewspaper, local);
        break;
    case kOptPhTrade:
        ShowScreen(gTechMgr && gTechMgr->ExistsInWorld(kTechTradeBoard) ? kScreenTrade2 : kScreenTrade,
                   local);
        break;
    case kOptPhDiplomacy:
        ShowScreen(kScreenDiplomacy, local);
        if (gDiplomacyMgr) gDiplomacyMgr->NoteTurnSeen();
        break;
    case kOptPhTransport:
        if (power) power->CollectTerritoryProduction();
        ShowScreen(kScreenTransport, local);
        break;
    case kOptPhCity:
        ShowScreen(kScreenCity, local);
        break;
    case kOptPhGameOptions:
        PostShowScreen(kScreenGameOptions);
        break;
    case kOptPhShowUnitHistory:
        ShowScreen(kScreenHistory, local);
        break;
    case kOptPhTechStore:
        SetTurnFlag(kTurnFlagNothingInvented);
        ShowScreen(kScreenTechnology, local);
        break;
    case kOptPhGameStatus:
        ShowScreen(kScreenGameStatus, local);
        break;
    case kOptPhSaveGame:
        gReadVersion = -1;
        ShowScreen(kScreenLoadSave, local);
        break;
    case kOptPhLoadGame:
        gReadVersion = -2;
        ShowScreen(kScreenLoadSave, local);
        break;
    case kOptPhCredits:
        PostShowScreen(kScreenCredits);
        break;
    case kOptPhMultiplayerLounge:
        PostShowScreen(kScreenLounge);
        break;
    default:
        break;
    }
}
