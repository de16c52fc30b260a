// The session service wrapper: one object that opens a provider, creates or joins a session, makes and
// removes players, sends and receives guaranteed messages and reads and writes player data, keeping the
// result of its last call for the caller's error report. Enumerations report through virtual hooks, so
// that a subclass decides what to collect and which session to pick.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "oslayer/Session.h"

// An entry of the provider and session lists: {GUID, name}.
struct NetGuidEntry {
    os::SessionGuid fGuid{};
    std::string fName;
};

// The providers of the last enumeration, for the provider pick.
extern std::vector<NetGuidEntry> gDirectPlayProviders;

// The provider pick dialog the application installs: shows the providers and answers the index of the one
// the player chose, or -1 when the player cancelled. Without one the first provider is taken (tools and
// tests that run no screens).
extern std::function<int(const std::vector<NetGuidEntry>& providers)> gProviderPickDialog;

// The result a pick the player cancelled leaves as last result (the service's "user cancelled").
constexpr int32_t kResultUserCancel = int32_t(0x88770118);

class CDirectPlay {
public:
    std::unique_ptr<os::Session> fInterface; // none while no provider is open
    int32_t fLastResult = os::kSessOk;       // of the last call made through the wrapper
    os::SessionDesc fSessionDesc;            // filled anew before each create, search and join; a re-join uses it
    uint32_t fOwnPlayerId = 0;               // the sender of every Send; set by the transport after CreatePlayer
    // Where the service listens when hosting and which hosts a search asks ("host:port" lists).
    std::string fListenAddress = "[::]:47650";
    std::string fSearchAddresses = "localhost:47650";
    os::SessionTimings fTimings;

    CDirectPlay() = default;
    CDirectPlay(const CDirectPlay&) = delete;
    CDirectPlay& operator=(const CDirectPlay&) = delete;
    virtual ~CDirectPlay();

    // Hooks, each enumeration callback returning true to go on.
    virtual bool OnProviderFound(const os::SessionGuid& guid, const std::string& name, int32_t major, int32_t minor);
    virtual bool OnPlayerFound(uint32_t id, int32_t playerType, const std::string& name, uint32_t flags);
    virtual bool OnSessionFound(const os::SessionDesc& desc, int32_t& timeoutMs, uint32_t flags);
    virtual void PrepareCreateDesc();
    virtual void PrepareJoinDesc();
    // A search's time-out ran out: true (with more time added) goes on searching.
    virtual bool OnEnumTimeout(int32_t& timeoutMs);
    virtual bool PickProvider(os::SessionGuid& guid);
    virtual bool PickSession(os::SessionGuid& instance);

    bool EnumerateProviders();
    bool OpenProvider(const NetGuidEntry* entry);
    bool CreateSession();
    bool JoinSession();
    bool Rejoin();
    void Close();
    // Closes the session and forgets it as a fresh start knows nothing of it: the players' ids, the session's
    // description, the name and data a re-join would make again, the last result. Where the machine listens and
    // searches, and the time-outs, are its settings and stay.
    virtual void Forget();
    bool CreatePlayer(uint32_t& id, const std::string& shortName);
    bool DestroyPlayer(uint32_t id);
    // On the host: another player's link is closed and that player is gone for everybody.
    bool DropRemotePlayer(uint32_t id);
    bool EnumPlayers(bool remoteOnly);
    // The name a player made itself with in the session; empty for a player the session does not know.
    std::string PlayerName(uint32_t id) const;
    bool Send(uint32_t to, const uint8_t* data, size_t size);
    // True with an empty buffer when no provider is open; false with none when nothing waits (the last
    // result then says kSessErrNoMessages) or the call failed.
    bool Receive(uint32_t& from, uint32_t& to, std::vector<uint8_t>& buffer);
    bool SetPlayerData(const uint8_t* data, size_t size);
    bool GetPlayerData(uint32_t id, uint8_t* data, size_t& size);

    // The search's time-outs: 1000 ms, or 5000 ms when Ctrl is held as it starts; 500 ms more each time
    // OnEnumTimeout asks for it.
    static constexpr int32_t kSearchMs = 1000;
    static constexpr int32_t kLongSearchMs = 5000;
    static constexpr int32_t kSearchStepMs = 500;

private:
    bool Record(int32_t result);
    void FailSession();
    std::string fRejoinName; // the own player's name and data, made again by a re-join
    uint32_t fRejoinData = 0;
};
