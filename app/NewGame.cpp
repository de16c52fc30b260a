// The new-game entry of the shell.
#include "app/NewGame.h"

#include "app/SessionControl.h"
#include "framework/ScreenNumbers.h"
#include "net/TMultiplayerMgr.h"
#include "platform/MainFrm.h"
#include "screens/shell/HelpMgr.h"
#include "world/turn/TSimMgr.h"

namespace {
int32_t gStartGameRequests = 0;
} // namespace

void StartGame(int32_t kind)
{
    ++gStartGameRequests;
    if (gHelpMgr) gHelpMgr->BriefScreen(int16_t(kScreenStartMenu));
    // A network game's session ends with it: a fresh multiplayer manager waits for the next one.
    if (gMultiplayerMgr && gSimMgr && gSimMgr->fNetworkRole != 0) RenewMultiplayerMgr();
    // The old game's turn may have asked for its next step already (the host's end comes in the middle of a
    // turn): that step is not the new game's, which would be run on past its start menu.
    ForgetPostedSteps();
    StartNewGame(kind);
}

int32_t StartGameRequests()
{
    return gStartGameRequests;
}
