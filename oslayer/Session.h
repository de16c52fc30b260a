// The network session service: one machine's side of a game session of up to seven players. The
// creator hosts it and every other machine joins the host; messages go through the host, which stamps
// each with the sender's id, so nobody can send in another's name. Two providers: TCP over IPv4 and IPv6
// (the LAN or the loop-back) and an in-process one for tests. Everything is polled from the one game
// thread: no call starts a thread, and the waits of a join or a search are bounded by their time-outs.
// The wire protocol is described in docs/network-protocol.md.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace os {

// Results, numbered as the game's network error names expect (negative = failure).
enum SessionResult : int32_t {
    kSessOk = 0,
    kSessErrGeneric = int32_t(0x80004005),
    kSessErrInvalidParam = int32_t(0x80070057),
    kSessErrNoMemory = int32_t(0x8007000E),
    kSessErrUnsupported = int32_t(0x80004001),
    kSessErrAlreadyInitialized = int32_t(0x88770005),
    kSessErrAccessDenied = int32_t(0x8877000A),
    kSessErrBufferTooSmall = int32_t(0x8877001E),
    kSessErrCantAddPlayer = int32_t(0x88770028),
    kSessErrCantCreatePlayer = int32_t(0x8877003C),
    kSessErrCantCreateSession = int32_t(0x88770046),
    kSessErrInvalidObject = int32_t(0x88770082),
    kSessErrInvalidPlayer = int32_t(0x88770096),
    kSessErrNoConnection = int32_t(0x887700AA),
    kSessErrNoMessages = int32_t(0x887700BE),
    kSessErrNoSessions = int32_t(0x887700DC),
    kSessErrSendTooBig = int32_t(0x887700E6),
    kSessErrTimeout = int32_t(0x887700F0),
    kSessErrCannotCreateServer = int32_t(0x88770122),
    kSessErrPlayerLost = int32_t(0x8877012C),
    kSessErrSessionLost = int32_t(0x88770136),
    kSessErrNoServiceProvider = int32_t(0x88770410),
};

constexpr bool SessionFailed(int32_t result) { return result < 0; }

using SessionGuid = std::array<uint8_t, 16>;
using SessionPlayerId = uint32_t;

// Player ids: 0 addresses every other player, and the game keeps -1 (the host) and -2 (gone) for itself,
// so no player ever has one of them.
constexpr SessionPlayerId kSessAllPlayers = 0;
constexpr bool IsValidPlayerId(SessionPlayerId id) { return id != 0 && id != 0xFFFFFFFFu && id != 0xFFFFFFFEu; }

// System messages come out of Receive with sender 0; their first u32 names them.
enum SessionSystemType : uint32_t {
    kSessSysCreatePlayer = 0x0003,
    kSessSysDestroyPlayer = 0x0005,
    kSessSysSessionLost = 0x0031,
    kSessSysSetPlayerData = 0x0102,
};
// Layout of a system message: +0 u32 type, +4 u32 player type (1 = a player), +8 u32 player id,
// +12 u32 the player's data (kSessSysSetPlayerData) or 0. The session-lost message is the type alone.
constexpr uint32_t kSessPlayerTypePlayer = 1;
constexpr size_t kSessSystemMessageBytes = 16;

// Limits that keep a hostile or broken peer from costing more than a bounded amount.
constexpr size_t kSessMaxPlayers = 7;
constexpr size_t kSessMaxNameBytes = 31;         // session and player names
constexpr size_t kSessMaxMessageBytes = 1 << 20; // one game message
constexpr size_t kSessMaxQueuedMessages = 4096;  // received, not yet taken by Receive
constexpr size_t kSessMaxQueuedBytes = 32u << 20;
constexpr size_t kSessMaxUnsentBytes = 32u << 20; // per peer; a peer that falls further behind is dropped

struct SessionProviderInfo {
    SessionGuid guid{};
    std::string name;
};

// The two providers, TCP first.
std::vector<SessionProviderInfo> SessionProviders();
extern const SessionGuid kSessProviderTcp;
extern const SessionGuid kSessProviderInProcess;

// A session as it is created, found or joined.
struct SessionDesc {
    SessionGuid instance{};    // set when the session is created; names the session to join
    SessionGuid application{}; // a search finds only sessions of the same application
    std::string name;          // at most kSessMaxNameBytes
    uint32_t maxPlayers = kSessMaxPlayers;
    uint32_t currentPlayers = 0; // as found by a search
    bool passwordNeeded = false; // as found by a search
    std::string password;        // create: the join password ("" = none); join: the one tried
    std::string address;         // create: where to listen; search and join: where the host answers
};

struct SessionPlayer {
    SessionPlayerId id = 0;
    std::string name;
    uint32_t data = 0; // the player's 4 bytes of player data
};

// Time-outs in milliseconds; tests shorten them.
struct SessionTimings {
    int connectMs = 3000;   // a join's connection and hand-shake
    int heartbeatMs = 1000; // a link that sent nothing for this long sends a heartbeat
    int silenceMs = 10000;  // a link that heard nothing for this long is taken as lost
};

class SessionEngine;

class Session {
public:
    // Opens a provider: kSessErrNoServiceProvider for an unknown one.
    static int32_t Open(const SessionGuid& provider, std::unique_ptr<Session>& out);
    ~Session();
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    void SetTimings(const SessionTimings& timings);
    // Hosting: who gives way to a joiner that finds every place taken. Asked once the joiner has answered
    // the password's question, it names the players that may give way, the first to go first (the game names
    // its machines without a seat, the one longest without a seat first); the first of them still in the
    // session is dropped and the joiner takes its place. Unset, or naming nobody in the session, the joiner
    // is refused as full.
    void SetGiveWay(std::function<std::vector<SessionPlayerId>()> players);

    // Hosting. desc.address is "host:port" ("[::]:0", "127.0.0.1:0"; port 0 = any free port, an empty
    // host = every interface); desc.instance is filled in, desc.address gets the port actually bound.
    int32_t Create(SessionDesc& desc);
    // Asks each address of the comma-separated list for its sessions until the time-out; found lists
    // those of the same application. kSessErrNoSessions never: an empty list is a successful search.
    int32_t EnumSessions(const SessionDesc& query, const std::string& addresses, int timeoutMs,
                         std::vector<SessionDesc>& found);
    // Joins the session desc.instance at desc.address, with desc.password.
    int32_t Join(const SessionDesc& desc);
    // The local player: on the host the creator, on a client the player its join was given.
    int32_t CreatePlayer(const std::string& name, SessionPlayerId& id);
    // Only the own player: the machine leaves the session (others see it go).
    int32_t DestroyPlayer(SessionPlayerId id);
    // The host closes another player's link: that player is gone for everybody, as if it had left.
    int32_t DropPlayer(SessionPlayerId id);
    int32_t EnumPlayers(bool remoteOnly, std::vector<SessionPlayer>& players);
    // Guaranteed and in order; never delivered back to the sender. to = 0: every other player.
    int32_t Send(SessionPlayerId from, SessionPlayerId to, const uint8_t* data, size_t size);
    // The next message (kSessErrNoMessages when none): from = 0 for a system message.
    int32_t Receive(SessionPlayerId& from, SessionPlayerId& to, std::vector<uint8_t>& message);
    int32_t SetPlayerData(SessionPlayerId id, uint32_t data);
    int32_t GetPlayerData(SessionPlayerId id, uint32_t& data);
    // The player who created the session: only this one can be the host, whatever others set as data.
    SessionPlayerId CreatorId() const;
    bool InSession() const;
    // Moves bytes without taking a message: sends what waits, reads what came, heartbeats.
    void Pump();
    // Pumps until nothing waits to be sent or the time-out ends; true when all was handed over.
    bool Flush(int timeoutMs);
    void Close();

private:
    Session();
    std::unique_ptr<SessionEngine> fEngine;
};

} // namespace os
