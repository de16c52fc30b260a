// A game hosted in this process on the in-process provider, as another machine on the network would host it:
// the tests of joining find it by the game's application id and its name.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "net/TNetMgr.h"
#include "oslayer/Session.h"

namespace nettest {

struct InProcessHost {
    std::unique_ptr<os::Session> fSession;
    os::SessionPlayerId fHost = 0;
};

// Opens the session named `name` with its host player, marked as the host (player data 1) as the game's host
// marks itself. Fails the test when the provider refuses any step.
inline void HostInProcess(InProcessHost& out, const std::string& name, const std::string& password = "")
{
    ASSERT_EQ(os::Session::Open(os::kSessProviderInProcess, out.fSession), os::kSessOk);
    os::SessionDesc desc;
    desc.application = kTalvorensiaApplicationGuid;
    desc.name = name;
    desc.password = password;
    ASSERT_EQ(out.fSession->Create(desc), os::kSessOk);
    ASSERT_EQ(out.fSession->CreatePlayer("Host", out.fHost), os::kSessOk);
    ASSERT_EQ(out.fSession->SetPlayerData(out.fHost, 1), os::kSessOk);
}

// Lists the network providers afresh, with no address to listen at or search, and gives the in-process
// provider's index in the list (-1 when it is missing).
inline int ListProvidersForInProcess()
{
    gDirectPlay.fListenAddress = "";
    gDirectPlay.fSearchAddresses = "";
    gNetProviders.clear();
    gNetMgr->NetFillProtocolList(nullptr);
    for (size_t i = 0; i < gNetProviders.size(); ++i)
        if (gNetProviders[i].fGuid == os::kSessProviderInProcess) return int(i);
    return -1;
}

} // namespace nettest
