// STAND-IN for the start menu and the turn's unbuilt screens: see StartMenuStandIn.h.
#include "app/StartMenuStandIn.h"

#include "framework/ScreenNumbers.h"
#include "framework/UViewMgr.h"
#include "framework/ViewTemplates.h"
#include "oslayer/App.h"
#include "oslayer/WindowMessages.h"
#include "platform/RunTimeRandom.h"
#include "world/WorldHelpers.h"
#include "world/managers/TTradeMgr.h"
#include "world/turn/SeedClock.h"
#include "world/turn/TSimMgr.h"

namespace {

constexpr int16_t kStandInDifficulty = 1; // the start-site choice comes with the start menu's harder games
constexpr os::TargetId kAbsentAnswerTarget = 0x7FFF5A01;
constexpr uint32_t kAbsentAnswerMessage = os::WM_USER + 0x5A;

bool gStandInGame = false;
void (*gShowScreenBefore)(int screen, int country) = nullptr;
void (*gPostShowScreenBefore)(int screen) = nullptr;

bool Buildable(int32_t screen)
{
    TView* view = gViewFactory ? gViewFactory->MakeView(screen, 0) : nullptr;
    if (view) view->Free();
    return view != nullptr;
}

// Whether the stand-in passes over the screen: one of the running stand-in game's screens that no builder
// makes (the map, the opening's movie screen and the start menu are never passed over).
bool PassedOver(int32_t screen)
{
    return gStandInGame && screen != kScreenMainMap && screen != kScreenMovie && !Buildable(screen);
}

// What an absent player does with the screen the turn engine waits on.
void AnswerAsAbsentPlayer()
{
    if (!gStandInGame || !gSimMgr) return;
    TSimMgr& sim = *gSimMgr;
    if (sim.fRunningPhase == kPhTechnology) {
        sim.CloseTechnologyPage();
    } else if (gTradeMgr && gTradeMgr->IsWaitingForAnswer()) {
        // The offer put to the person is turned down, and the round goes on with the next deal.
        const DealRec offer = gTradeMgr->WaitingOffer();
        gTradeMgr->ExecuteDeal(offer.fBuyer, offer.fSeller, 0, offer.fPrice, offer.fCommodity, false, false);
        TNextTradeCommand::InitAndPost();
    } else {
        TSimMgr::PostStep();
    }
}

void PostAbsentAnswer()
{
    os::PostMessage(kAbsentAnswerTarget, kAbsentAnswerMessage);
}

void ShowScreenOrPassOver(int screen, int country)
{
    if (PassedOver(screen)) {
        PostAbsentAnswer();
        return;
    }
    if (gShowScreenBefore) gShowScreenBefore(screen, country);
}

void PostShowScreenOrPassOver(int screen)
{
    if (PassedOver(screen)) {
        PostAbsentAnswer();
        return;
    }
    if (gPostShowScreenBefore) gPostShowScreenBefore(screen);
}

} // namespace

bool StartStandInGame(const std::string& seedText, int32_t power)
{
    if (!gSimMgr) return false;
    TSimMgr& sim = *gSimMgr;
    std::string seed = seedText;
    if (seed.empty()) seed = "World " + std::to_string(RunTimeRand() % 10000);
    if (power < 0 || power >= kNumGreatPowers) power = RunTimeRand() % kNumGreatPowers;
    // The game's clock and the run-time draws follow the seed text, as every game of a seed text does.
    FixSeedClockForSeedText(seed);
    sim.ResetGameFields();
    sim.SetDifficulty(kStandInDifficulty);
    gSkipOpeningMovie = 1;
    sim.CreateWorldManagers(true);
    for (int16_t& kind : sim.fStartBlock.fPlayerKind) kind = kPlayerComputer;
    sim.fStartBlock.fPlayerKind[size_t(power)] = kPlayerPerson;
    sim.fStartBlock.fScenario = 0;
    sim.fScenario = false;
    if (!sim.CreateRandomWorld(true, seed, false)) return false;
    gStandInGame = true;
    // The world is made: the opening phases found the countries and start the first turn.
    sim.fPhase = kPhCitySiteSelection;
    TSimMgr::PostStep();
    return true;
}

bool StandInGameRunning()
{
    return gStandInGame;
}

void InstallStartMenuStandIn()
{
    os::SetMessageHandler(kAbsentAnswerTarget, [](const os::Message& m) -> intptr_t {
        if (m.fMessage == kAbsentAnswerMessage) AnswerAsAbsentPlayer();
        return 0;
    });
    gShowScreenBefore = gTurnEngineHooks.fShowScreen;
    gPostShowScreenBefore = gTurnEngineHooks.fPostShowScreen;
    gTurnEngineHooks.fShowScreen = &ShowScreenOrPassOver;
    gTurnEngineHooks.fPostShowScreen = &PostShowScreenOrPassOver;
}

void RemoveStartMenuStandIn()
{
    os::SetMessageHandler(kAbsentAnswerTarget, {});
    if (gTurnEngineHooks.fShowScreen == &ShowScreenOrPassOver)
        gTurnEngineHooks.fShowScreen = gShowScreenBefore;
    if (gTurnEngineHooks.fPostShowScreen == &PostShowScreenOrPassOver)
        gTurnEngineHooks.fPostShowScreen = gPostShowScreenBefore;
    gShowScreenBefore = nullptr;
    gPostShowScreenBefore = nullptr;
    gStandInGame = false;
}
