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

} // namespace nettest
