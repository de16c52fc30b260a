// The network transport's set-up in the application.
#include "app/NetworkHooks.h"

#include "app/GameApp.h"
#include "net/NetSenders.h"
#include "net/TNetMgr.h"
#include "world/hooks/NetworkHooks.h"
#include "world/managers/TTradeMgr.h"
#include "world/turn/TSimMgr.h"

// Sets up the one shared transport, which a repeated install keeps but resets, and takes it down
// again with the senders removed first.
void InstallNetworkHooks()
{
    if (!gNetMgr) {
        gNetMgr = new TNetMgr();
        gNetMgr->NetStartup();
    }
    gNetMgr->NetReset();
    if (gGameApp) {
        // The address now in force is passed as the fallback value.
        gDirectPlay.fListenAddress = gGameApp->fSettings.GetString(kNetListenSetting, gDirectPlay.fListenAddress);
        gDirectPlay.fSearchAddresses = gGameApp->fSettings.GetString(kNetSearchSetting, gDirectPlay.fSearchAddresses);
    }
    InstallNetSenders();
}

void RemoveNetworkHooks()
{
    RemoveNetSenders();
    if (gNetMgr) {
        gNetMgr->NetCloseSession();
        gNetMgr->Free();
        // Null here makes a later install create and start a new transport.
        gNetMgr = nullptr;
    }
}
