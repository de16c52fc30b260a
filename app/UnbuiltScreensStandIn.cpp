// STAND-IN for the turn's unbuilt screens: see UnbuiltScreensStandIn.h.
#include "app/UnbuiltScreensStandIn.h"

#include "framework/ScreenNumbers.h"
#include "framework/UViewMgr.h"
#include "framework/ViewTemplates.h"
#include "oslayer/App.h"
#include "oslayer/WindowMessages.h"
#include "screens/shell/RandomMapSetup.h"
#include "world/map/UMap.h"
#include "world/managers/TTradeMgr.h"
#include "world/turn/TSimMgr.h"

namespace {

constexpr os::TargetId kAbsentAnswerTarget = 0x7FFF5A01;
constexpr uint32_t kAbsentAnswerMessage = os::WM_USER + 0x5A;

void (*gShowScreenBefore)(int screen, int country) = nullptr;
void (*gPostShowScreenBefore)(int screen) = nullptr;

bool Buildable(int32_t screen)
{
    TView* view = gViewFactory ? gViewFactory->MakeView(screen, 0) : nullptr;
    if (view) view->Free();
    return view != nullptr;
}

// A game is in play once the set-up screens have handed the made world to the turn engine.
bool GameInPlay()
{
    return gSetupGameStarted && gSimMgr && gSimMgr->fRunningPhase != kPhInitializeGame && gMapMgr && gMapMgr->fMapMade;
}

// Whether the stand-in passes over the screen: one of the running game's screens that no builder makes (the
// map, the movie screen and the start menu are never passed over).
bool PassedOver(int32_t screen)
{
    return GameInPlay() && screen != kScreenMainMap && screen != kScreenMovie && screen != kScreenStartMenu &&
           !Buildable(screen);
}

// What an absent player does with the screen the turn engine waits on.
void AnswerAsAbsentPlayer()
{
    if (!GameInPlay()) return;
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

void InstallUnbuiltScreensStandIn()
{
    gSetupGameStarted = false;
    os::SetMessageHandler(kAbsentAnswerTarget, [](const os::Message& m) -> intptr_t {
        if (m.fMessage == kAbsentAnswerMessage) AnswerAsAbsentPlayer();
        return 0;
    });
    gShowScreenBefore = gTurnEngineHooks.fShowScreen;
    gPostShowScreenBefore = gTurnEngineHooks.fPostShowScreen;
    gTurnEngineHooks.fShowScreen = &ShowScreenOrPassOver;
    gTurnEngineHooks.fPostShowScreen = &PostShowScreenOrPassOver;
}

void RemoveUnbuiltScreensStandIn()
{
    gSetupGameStarted = false;
    os::SetMessageHandler(kAbsentAnswerTarget, {});
    if (gTurnEngineHooks.fShowScreen == &ShowScreenOrPassOver) gTurnEngineHooks.fShowScreen = gShowScreenBefore;
    if (gTurnEngineHooks.fPostShowScreen == &PostShowScreenOrPassOver)
        gTurnEngineHooks.fPostShowScreen = gPostShowScreenBefore;
    gShowScreenBefore = nullptr;
    gPostShowScreenBefore = nullptr;
}
