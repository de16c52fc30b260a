// The network transport: the game's session layer over the wrapper (CNetDirectPlay, one instance
// gDirectPlay) and the transport object (TNetMgr, one instance gNetMgr). It lists the providers, hosts
// or joins a session and finds the host, sends typed messages to one player, the host or everybody (with
// a copy for this machine when asked), hands received messages to the multiplayer manager's pump one at
// a time while it handles the service's own notices, checks that remote players can still be reached
// and shows network errors.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "net/CDirectPlay.h"
#include "net/NetMsg.h"
#include "platform/TObject.h"

class TView;

// Settings of the transport (in the game's settings key): where a host listens, which hosts a join asks.
inline constexpr const char* kNetListenSetting = "NetListenAddress";
inline constexpr const char* kNetSearchSetting = "NetSearchAddresses";

class CNetDirectPlay : public CDirectPlay {
public:
    uint32_t fHostPlayerId = 0;      // on the host its own id; 0 until a client has found the host
    char fPassword[32] = {};         // the join password: a host's is required of joiners, a joiner's is tried
    char fSessionName[32] = {};      // the game name
    std::string fPlayerName;         // the local player's name while joining
    int32_t fPlayerDataValue = 0;    // 1 on the machine that creates the session, 0 on the others

    bool OnProviderFound(const os::SessionGuid& guid, const std::string& name, int32_t major, int32_t minor) override;
    bool OnSessionFound(const os::SessionDesc& desc, int32_t& timeoutMs, uint32_t flags) override;
    void PrepareCreateDesc() override;
    void PrepareJoinDesc() override;
    bool PickSession(os::SessionGuid& instance) override;
    bool OnPlayerFound(uint32_t id, int32_t playerType, const std::string& name, uint32_t flags) override;
    // Finds the host among the remote players: the one that marks itself with player data 1 and that the
    // session service knows as the session's creator.
    bool FindHost();
    void Forget() override;

private:
    bool fFindingHost = false;
};

// The game's application id: a search finds only sessions of this game.
extern const os::SessionGuid kTalvorensiaApplicationGuid;

extern CNetDirectPlay gDirectPlay;
extern std::vector<NetGuidEntry> gNetProviders; // the providers offered on the set-up screen
extern std::vector<NetGuidEntry> gNetSessions;  // the sessions of one search
extern std::deque<std::vector<uint8_t>> gNetLoopback; // copies for local delivery, oldest first

// The session left for good: the transport's process-wide state as a fresh start has it (no session, no ids,
// no providers or sessions listed, no copies waiting). The settings stay: where the machine listens and
// searches, the time-outs, and the hooks the application installed.
void ForgetNetworkSession();

// What the transport asks of the game around it. The multiplayer manager installs the player and session
// notices and the slots; the application installs how messages are shown. Each may be left empty.
struct NetTransportHooks {
    std::function<void(uint32_t playerId)> fDropPlayer; // a remote player is gone
    std::function<void(uint32_t playerId)> fPlayerJoined; // a remote player joined the session
    // On the host: the players that give way to a joiner who finds the session full, the first to go first
    // (empty: nobody; the joiner is refused).
    std::function<std::vector<uint32_t>()> fGiveWay;
    // On the host: the players a message to everybody goes to, when not every player of the session (nullopt:
    // everybody).
    std::function<std::optional<std::vector<uint32_t>>(const NetMessage& message)> fAudience;
    // On a machine that has asked for its seat back: whether the game keeps a message for later rather than
    // have it sent now (its local copy, if any, is already made). True: the game sends it itself later.
    std::function<bool(const NetMessage& message)> fKeepUntilSeated;
    std::function<void()> fSessionLost;                 // after the session-lost notice was shown
    // Whether this machine's part in the game is over: the host's word that its power lost has come. The
    // session's end then says nothing and changes nothing.
    std::function<bool()> fPartOver;
    // Player id of a slot 0-6: -1 the host, -2 gone, nullopt no player.
    std::function<std::optional<int64_t>(int slot)> fSlotPlayerId;
    // Whether great power i is played by a person on another machine.
    std::function<bool(int power)> fRemoteHuman;
    std::function<int(void)> fCurrentPower; // the great power played here, -1 none
    std::function<void(const std::string& text)> fShowMessage;
    std::function<void(int32_t list, int32_t index)> fShowListMessage;
    // The join dialog: picks one of the sessions (index, or -1 for none) and may edit the player name.
    std::function<int(const std::vector<NetGuidEntry>& sessions, std::string& playerName)> fPickSession;
    // Adds a provider's line to the set-up screen's protocol list.
    std::function<void(TView& picture, int index, const std::string& name)> fAddProtocolItem;
};
NetTransportHooks& NetHooks();

// The name of a result code, or null for a code without one.
const char* NetErrorName(int32_t result);
// "DirectPlay Error: " and the name, or "A network error has occured" for a code without a name.
std::string NetErrorText(int32_t result);

class TNetMgr : public TObject {
public:
    static const os::RuntimeClass kRuntimeClass;
    const os::RuntimeClass* GetRuntimeClass() const override { return &kRuntimeClass; }

    void NetStartup();
    bool NetInit();
    void NetReset();
    bool NetCloseSession();
    bool NetFillProtocolList(TView* picture);
    bool NetOpenProvider(int32_t index, int32_t ignored, const char* gameName);
    bool NetHostSession(const char* gameName, const char* playerName, const char* password);
    bool NetJoinSession(int32_t ignored, std::string& playerName, const char* password);
    uint32_t NetGetOwnPlayerId() const;
    void NetSetLobbyFlag(int32_t flag);
    void NetReleasePlayer(uint32_t playerId);
    // On the host: the link of another machine's player is closed (a peer that floods or breaks the rules);
    // the session then reports that player gone like any other.
    void NetDropPeer(uint32_t playerId);
    bool NetReconnect();
    // Sends exactly the header's length; a message whose length field does not fit it is not sent.
    bool NetSend(NetMessage& message, bool alsoLocal);
    // The next message for the pump: local copies first (also without an open session), then the
    // session's; a message that is not one of the game's (unknown type, wrong length) is dropped, and the
    // next one taken. Closing or resetting the session forgets the local copies not yet taken.
    std::optional<NetMessage> NetReceive();
    void NetFreeMessage(NetMessage& message);
    bool NetMessageRejected(const NetMessage& message);
    uint32_t NetCheckPlayers();
    void ReportNetError(int32_t result);

    int32_t DroppedMessages() const { return fDropped; }

    // While set, the session's own notices (a player gone, the session lost) are kept rather than acted
    // on; the first NetReceive after it is cleared acts on them in arrival order. The pump sets it while a
    // modal window is up, so that nothing the notices do happens under the window.
    bool fHoldNotices = false;
    std::deque<std::vector<uint8_t>> fHeldNotices;
    static constexpr size_t kMaxHeldNotices = 256;

    // What a session notice does: a player gone is dropped, a lost session reported and handled.
    void ActOnNotice(const std::vector<uint8_t>& notice);

private:
    int32_t fDropped = 0; // received blocks that were not game messages
};

extern TNetMgr* gNetMgr;
