// The session service's engine: the host's relay and hand-shakes, the client's join, players, messages,
// heartbeats and the bounded queues.
#include "oslayer/Session.h"

#include <algorithm>
#include <chrono>
#include <deque>
#include <list>
#include <thread>

#include "oslayer/Bytes.h"
#include "oslayer/CodePage.h"
#include "oslayer/SessionFrames.h"
#include "oslayer/SessionLinks.h"

namespace os {

// Open accepts these two ids and no other; every engine keeps the one it was opened with, and
// InProcess tests it to choose the kind of listener and link.
const SessionGuid kSessProviderTcp = {0x54, 0x56, 0x4e, 0x53, 0x2d, 0x54, 0x43, 0x50,
                                      0x9a, 0x31, 0x47, 0x0e, 0x8b, 0x2d, 0x61, 0x01};
const SessionGuid kSessProviderInProcess = {0x54, 0x56, 0x4e, 0x53, 0x2d, 0x4c, 0x4f, 0x43,
                                            0x9a, 0x31, 0x47, 0x0e, 0x8b, 0x2d, 0x61, 0x02};

std::vector<SessionProviderInfo> SessionProviders()
{
    return {{kSessProviderTcp, "Internet TCP/IP Connection"}, {kSessProviderInProcess, "This Computer Only"}};
}

namespace {

using Clock = std::chrono::steady_clock;

int64_t Since(Clock::time_point t)
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - t).count();
}

// How many links, joined or not, a host keeps at once: a crowd of half-open links cannot grow without end.
constexpr size_t kMaxLinks = 16;
// Of those, how many may still be in their hand-shake: the rest are kept for the players, so that a crowd
// of links that never finish cannot keep a player who joins or comes back out.
constexpr size_t kMaxHandshakingLinks = kMaxLinks - kSessMaxPlayers;
// Size of the stack buffer for one link read; Read loops, so more waiting bytes than this simply
// take several rounds.
constexpr size_t kReadChunk = 16384;

} // namespace

class SessionEngine {
public:
    // Create leads from kNone to kHost, Join from kNone or kLost to kClient. kLost is reached from
    // kClient alone, when the host's link goes, and Close leads back to kNone from everywhere.
    enum class Role { kNone, kHost, kClient, kLost };
    // The host moves each link through these in order, and HostFrame takes hand-shake frames only
    // in their own stage. A client sets its single peer straight to kPlayer after the welcome, so
    // that Pump applies the silence and heartbeat rules to it.
    enum class Stage { kHello, kAnswer, kJoined, kPlayer };

    // One link with its buffers and its progress. A dropped peer is only marked dead and stays in
    // the list for a while, so references held further up the call chain remain valid.
    struct Peer {
        std::unique_ptr<SessionLink> link;
        FrameAssembler in;
        std::vector<uint8_t> out;
        // Bytes of out before this offset are already written. With 100 bytes queued and 60 taken
        // by the link, outStart is 60 and Unsent() gives 40; both are reset once everything is
        // out.
        size_t outStart = 0;
        Stage stage = Stage::kHello;
        SessionPlayer player; // id set once welcomed
        // Set on the host when the create-player frame is accepted. Relays, Roster and PeerOf go
        // by this flag, so a link that is merely welcomed is passed over by all of them.
        bool hasPlayer = false;
        // Filled anew for each join hello; the answer is computed over it, so an answer given on
        // one link does not fit another.
        std::array<uint8_t, 16> nonce{};
        Clock::time_point opened = Clock::now(); // the hand-shake's time runs from here
        Clock::time_point welcomed;              // and the time to make its player from its welcome
        Clock::time_point lastHeard = Clock::now();
        Clock::time_point lastSent = Clock::now();
        size_t waitingSeen = 0; // bytes seen waiting unread while the receive queue was full
        bool closing = false; // says its last frame, then closes
        bool dead = false;
        size_t Unsent() const { return out.size() - outStart; }
    };

    // One entry of the receive queue. System messages carry 0 as the sender.
    struct Incoming {
        SessionPlayerId from = 0, to = 0;
        std::vector<uint8_t> bytes;
    };

    // Registering here is what lets PumpAll move this engine while another one waits. The
    // destructor closes first and unregisters last.
    explicit SessionEngine(const SessionGuid& provider) : fProvider(provider) { Engines().push_back(this); }
    ~SessionEngine()
    {
        Close();
        std::erase(Engines(), this);
    }

    static std::vector<SessionEngine*>& Engines()
    {
        // Never destroyed: a session held by a global may close after other statics are gone.
        static auto* engines = new std::vector<SessionEngine*>;
        return *engines;
    }
    // A blocking wait keeps every session of this process moving, so a host and a joiner in one process
    // (the tests, the in-process provider) can talk while one of them waits.
    static void PumpAll()
    {
        // The loop runs over a copy and looks each pointer up in the live list before using it, so
        // engines may come or go during a Pump without leaving a dangling pointer in use.
        const std::vector<SessionEngine*> engines = Engines();
        for (SessionEngine* e : engines)
            if (std::find(Engines().begin(), Engines().end(), e) != Engines().end()) e->Pump();
    }

    bool InProcess() const { return fProvider == kSessProviderInProcess; }

    // --- hosting ---

    int32_t Create(SessionDesc& desc)
    {
        // A lost session counts as initialized here too: it has to be closed before the same
        // engine can host.
        if (fRole != Role::kNone) return kSessErrAlreadyInitialized;
        int32_t result = kSessOk;
        fListener = InProcess() ? ListenInProcess(result) : ListenTcp(desc.address, result);
        if (!fListener) return result;
        // desc is also an output: the caller gets back the new instance id, the listener's real
        // address, and the name and player limit as they were cut to size.
        FillRandom(desc.instance.data(), desc.instance.size());
        desc.address = fListener->Address();
        if (desc.name.size() > kSessMaxNameBytes) desc.name.resize(kSessMaxNameBytes);
        // A limit of 0 becomes 1, and one above kSessMaxPlayers becomes kSessMaxPlayers.
        desc.maxPlayers = std::clamp<uint32_t>(desc.maxPlayers, 1, kSessMaxPlayers);
        fDesc = desc;
        // Only the engine's copy loses the password; the caller's desc keeps it, and the hash
        // below is still made from that.
        fDesc.password.clear();
        fPasswordNeeded = !desc.password.empty();
        FillRandom(fSalt.data(), fSalt.size());
        // Only the salted hash is kept.
        if (fPasswordNeeded) fPasswordKey = PasswordKey(fSalt, desc.password);
        uint8_t seed[4];
        FillRandom(seed, sizeof seed);
        // The first id lies between 0x1000 and 0x10000FFF. A seed of 0x10000005, for example,
        // leaves the remainder 5 and starts at 0x1005.
        fNextId = 0x1000 + (LoadU32LE(seed) % 0x10000000u);
        // The host's id is reserved now, although its player exists only after CreatePlayer; the
        // welcome frames need the creator's id from the start.
        fOwnId = NewId();
        fCreatorId = fOwnId;
        // Set last: Pump accepts links only in this role, so no link is served before the
        // description, salt and ids are ready.
        fRole = Role::kHost;
        return kSessOk;
    }

    // Hands out rising ids and steps over values that IsValidPlayerId rejects and over the host's
    // own id.
    SessionPlayerId NewId()
    {
        while (!IsValidPlayerId(fNextId) || fNextId == fOwnId) ++fNextId;
        return fNextId++;
    }

    // Counts taken places, not visible players: a welcomed link holds its place before it has made
    // a player, while the host's own player counts once it is created.
    size_t PlayerCount() const
    {
        size_t n = fOwnPlayer ? 1 : 0;
        for (const Peer& p : fPeers)
            if (!p.dead && (p.stage == Stage::kJoined || p.stage == Stage::kPlayer)) ++n;
        return n;
    }

    // Handles one whole frame from a link. The stage decides first: hello and answer are each
    // accepted once, in order, and only joined links reach the second switch. Drop ends a link
    // without a word, while Refuse sends a result code first.
    void HostFrame(Peer& peer, const std::vector<uint8_t>& body)
    {
        switch (peer.stage) {
        case Stage::kHello: {
            HelloFrame hello;
            // Something that does not speak this protocol gets no reply at all. A wrong version is
            // told so, because the other side can understand the refusal.
            if (!DecodeHello(body, hello) || hello.magic != kSessProtocolMagic) return Drop(peer);
            if (hello.version != kSessProtocolVersion) return Refuse(peer, kSessErrUnsupported);
            // A search is answered whatever application it names; the searcher compares the
            // application itself in EnumSessions.
            if (hello.purpose == kHelloSearch) {
                SessionInfoFrame info;
                info.instance = fDesc.instance;
                info.application = fDesc.application;
                info.maxPlayers = uint8_t(fDesc.maxPlayers);
                // Capped, so that a searcher is never shown more players than places.
                info.players = uint8_t(std::min<size_t>(PlayerCount(), fDesc.maxPlayers));
                info.passwordNeeded = fPasswordNeeded ? 1 : 0;
                info.name = fDesc.name;
                Queue(peer, EncodeSessionInfo(info));
                // Move marks the link dead as soon as the reply has been written, so a search
                // holds one of the link places only briefly.
                peer.closing = true;
                return;
            }
            if (hello.purpose != kHelloJoin) return Drop(peer);
            // Both ids must match, so a joiner with a description from an earlier hosting, which
            // had another random instance, is told that there is no such session.
            if (hello.application != fDesc.application || hello.instance != fDesc.instance)
                return Refuse(peer, kSessErrNoSessions);
            // With false this only asks whether room could be made. Nobody is dropped yet, since
            // this joiner has not answered the challenge.
            if (PlayerCount() >= fDesc.maxPlayers && !MakeRoomForPlayer(false))
                return Refuse(peer, kSessErrCantAddPlayer);
            ChallengeFrame challenge;
            challenge.passwordNeeded = fPasswordNeeded ? 1 : 0;
            challenge.salt = fSalt;
            FillRandom(peer.nonce.data(), peer.nonce.size());
            challenge.nonce = peer.nonce;
            Queue(peer, EncodeChallenge(challenge));
            peer.stage = Stage::kAnswer;
            return;
        }
        case Stage::kAnswer: {
            AnswerFrame answer;
            if (!DecodeAnswer(body, answer)) return Drop(peer);
            // Without a password the answer frame must still arrive and decode, but its mac is not
            // looked at.
            if (fPasswordNeeded) {
                // The client computes the same value from its password, the salt and nonce of the
                // challenge, and the instance id it asked to join, so the password itself does not
                // cross the link.
                const auto expected = PasswordAnswer(fPasswordKey, peer.nonce, fDesc.instance);
                uint8_t differ = 0; // the same time for every wrong answer
                for (size_t i = 0; i < expected.size(); ++i) differ |= uint8_t(expected[i] ^ answer.mac[i]);
                if (differ != 0) return Refuse(peer, kSessErrAccessDenied);
            }
            // Asked again because the places may have changed since the hello: with one place
            // free, two joiners can both pass the first check. With true the chosen peer is
            // dropped just before this one takes its place.
            if (PlayerCount() >= fDesc.maxPlayers && !MakeRoomForPlayer(true))
                return Refuse(peer, kSessErrCantAddPlayer);
            // The id is fixed from here on, but PeerOf does not find it until the player is made.
            peer.player.id = NewId();
            peer.welcomed = Clock::now();
            WelcomeFrame welcome;
            welcome.yourId = peer.player.id;
            welcome.creatorId = fCreatorId;
            welcome.players = Roster();
            Queue(peer, EncodeWelcome(welcome));
            // From this stage on the link counts in PlayerCount, and its time to make a player
            // runs from welcomed.
            peer.stage = Stage::kJoined;
            return;
        }
        case Stage::kJoined:
        case Stage::kPlayer: break;
        }
        // Needed before body[0] is read below.
        if (body.empty()) return Drop(peer);
        switch (body[0]) {
        // There is nothing to do for a valid one: Read has already renewed lastHeard when the
        // bytes came in.
        case kFrameHeartbeat:
            if (!DecodeEmpty(body, kFrameHeartbeat)) return Drop(peer);
            return;
        case kFrameBye: return Drop(peer);
        // Accepted once for each link, since success moves the stage to kPlayer; a second such
        // frame drops the link.
        case kFrameCreatePlayer: {
            std::string name;
            if (peer.stage != Stage::kJoined || !DecodeName(body, kFrameCreatePlayer, name)) return Drop(peer);
            // Every machine is told the player by this name: one it could not show as it came (empty or blanks
            // alone, a control character, a byte the code page leaves undefined) takes no place, and nobody
            // hears of it.
            if (CheckNameBytes(name) != NameBytes::kShown) return Drop(peer);
            peer.player.name = name;
            peer.hasPlayer = true;
            peer.stage = Stage::kPlayer;
            for (Peer& other : fPeers)
                if (&other != &peer && other.hasPlayer && !other.dead) Queue(other, EncodePlayerJoined(peer.player));
            // The host's own game hears of the player through its receive queue, just as clients
            // do from ClientFrame.
            QueueSystem(kSessSysCreatePlayer, peer.player.id, 0);
            return;
        }
        case kFrameSetData: {
            SessionPlayerId id = 0;
            uint32_t data = 0;
            // A player sets its own data only.
            if (peer.stage != Stage::kPlayer || !DecodeSetData(body, id, data) || id != peer.player.id)
                return Drop(peer);
            peer.player.data = data;
            for (Peer& other : fPeers)
                if (&other != &peer && other.hasPlayer && !other.dead) Queue(other, EncodeSetData(id, data));
            QueueSystem(kSessSysSetPlayerData, id, data);
            return;
        }
        case kFrameData: {
            DataFrame frame;
            if (peer.stage != Stage::kPlayer || !DecodeData(body, frame)) return Drop(peer);
            // The host stamps the sender: a player cannot send in another's name.
            const SessionPlayerId from = peer.player.id;
            if (frame.to == kSessAllPlayers) {
                // Every copy is encoded before the bytes are moved into the host's own queue
                // below; the other order would relay emptied messages.
                for (Peer& other : fPeers)
                    if (&other != &peer && other.hasPlayer && !other.dead)
                        Queue(other, EncodeData(from, kSessAllPlayers, frame.bytes));
                if (fOwnPlayer) Deliver(from, kSessAllPlayers, std::move(frame.bytes));
            } else if (frame.to == fOwnId) {
                if (fOwnPlayer) Deliver(from, fOwnId, std::move(frame.bytes));
            } else if (Peer* target = PeerOf(frame.to); target && target != &peer) {
                Queue(*target, EncodeData(from, frame.to, frame.bytes));
            }
            return;
        }
        default: return Drop(peer);
        }
    }

    // A full session: whether a link may give way to a joiner, and with `drop` it is dropped. First the link
    // welcomed longest ago that has made no player yet (no seat is its, and the game does not know of it),
    // then the first player the game names (fGiveWay) still in the session. Only a joiner that has answered
    // the password's question is given a place so: one that only says hello costs nobody theirs.
    bool MakeRoomForPlayer(bool drop)
    {
        // Looks for the smallest welcomed time among links in kJoined. Dropping such a link sends
        // no notices, because it has no player.
        Peer* unmade = nullptr;
        for (Peer& p : fPeers)
            if (!p.dead && p.stage == Stage::kJoined && (!unmade || p.welcomed < unmade->welcomed))
                unmade = &p;
        if (unmade) {
            if (drop) Drop(*unmade);
            return true;
        }
        if (!fGiveWay) return false;
        // The order of this list decides who goes. Ids without a live remote player, such as the
        // host's own, are skipped.
        for (const SessionPlayerId id : fGiveWay()) {
            Peer* leaving = PeerOf(id);
            if (!leaving) continue;
            if (drop) Drop(*leaving);
            return true;
        }
        return false;
    }

    // The player list for a welcome. Unlike RemotePlayers it includes the host's own player, who
    // is a remote one for the joiner.
    std::vector<SessionPlayer> Roster() const
    {
        std::vector<SessionPlayer> players;
        if (fOwnPlayer) players.push_back(fOwn);
        for (const Peer& p : fPeers)
            if (p.hasPlayer && !p.dead) players.push_back(p.player);
        return players;
    }

    Peer* PeerOf(SessionPlayerId id)
    {
        for (Peer& p : fPeers)
            if (p.hasPlayer && !p.dead && p.player.id == id) return &p;
        return nullptr;
    }

    // The peer stays alive until Move has written the refusal; only then does closing turn it
    // dead.
    void Refuse(Peer& peer, int32_t result)
    {
        Queue(peer, EncodeRefuse(result));
        peer.closing = true;
    }

    // A link that broke, went silent, sent a bad frame or left: its player is gone for everybody.
    void Drop(Peer& peer)
    {
        if (peer.dead) return;
        // Marked before anybody is told. Queue below may overflow another peer and drop that one
        // in turn, and since each peer can pass the check above only once, the recursion ends.
        peer.dead = true;
        // For a client this link is the whole session. While Join is still shaking hands the role
        // is not yet kClient, so a broken link there is just marked dead and Join reports the
        // failure.
        if (fRole == Role::kClient && !fPeers.empty() && &peer == &fPeers.front()) {
            LoseSession();
            return;
        }
        if (peer.hasPlayer) {
            for (Peer& other : fPeers)
                if (&other != &peer && other.hasPlayer && !other.dead) Queue(other, EncodePlayerLeft(peer.player.id));
            QueueSystem(kSessSysDestroyPlayer, peer.player.id, 0);
        }
    }

    // --- client ---

    // Waits, keeping every session of the process moving, until done() or the time-out.
    template <class Done>
    bool WaitFor(int timeoutMs, Done done)
    {
        // One pump and one test of done() always come before the clock is looked at, so a time-out
        // of 0 still makes a single attempt.
        const Clock::time_point start = Clock::now();
        while (true) {
            PumpAll();
            if (done()) return true;
            if (Since(start) >= timeoutMs) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }

    std::unique_ptr<SessionLink> Connect(const std::string& address, int32_t& result)
    {
        return InProcess() ? ConnectInProcess(address, result) : ConnectTcp(address, result);
    }

    // Says hello to each address and gathers the replies. The probes are local and never enter
    // fPeers, so a running session is left alone and all probe links close on return. Finding
    // nothing still gives kSessOk.
    int32_t EnumSessions(const SessionDesc& query, const std::string& addresses, int timeoutMs,
                         std::vector<SessionDesc>& found)
    {
        found.clear();
        struct Probe {
            Peer peer;
            std::string address;
            bool done = false;
        };
        std::vector<Probe> probes;
        const std::string list = InProcess() ? InProcessAddresses() : addresses;
        size_t at = 0;
        // For "h1, h2" the first round takes "h1" and sets at to 3; the second takes " h2", trims
        // it to "h2" and sets at to 7, past the size of 6. An empty list runs one round, whose
        // empty address is skipped.
        while (at <= list.size() && probes.size() < 64) {
            size_t comma = list.find(',', at);
            if (comma == std::string::npos) comma = list.size();
            std::string address = list.substr(at, comma - at);
            // An entry of blanks alone becomes empty here: no first non-blank is found, so the
            // whole text is erased.
            address.erase(0, address.find_first_not_of(' '));
            address.erase(address.find_last_not_of(' ') + 1);
            at = comma + 1;
            if (address.empty()) continue;
            int32_t result = kSessOk;
            auto link = Connect(address, result);
            // An address that cannot be reached is left out and does not fail the search.
            if (!link) continue;
            Probe probe;
            probe.peer.link = std::move(link);
            probe.address = address;
            HelloFrame hello;
            hello.purpose = kHelloSearch;
            hello.application = query.application;
            Queue(probe.peer, EncodeHello(hello));
            probes.push_back(std::move(probe));
        }
        WaitFor(std::max(timeoutMs, 0), [&] {
            bool all = true;
            for (Probe& probe : probes) {
                if (probe.done) continue;
                std::vector<uint8_t> body;
                // Move has to come first: it is what sends the queued hello. One whole frame of
                // whatever kind then settles this probe.
                if (Move(probe.peer) && Read(probe.peer, body)) {
                    probe.done = true;
                    SessionInfoFrame info;
                    if (DecodeSessionInfo(body, info) && info.application == query.application) {
                        SessionDesc desc;
                        desc.instance = info.instance;
                        desc.application = info.application;
                        desc.name = info.name;
                        desc.maxPlayers = info.maxPlayers;
                        desc.currentPlayers = info.players;
                        desc.passwordNeeded = info.passwordNeeded != 0;
                        // The address that was tried, so Join can reach the host the same way.
                        desc.address = probe.address;
                        found.push_back(std::move(desc));
                    }
                } else if (probe.peer.dead) {
                    probe.done = true;
                } else {
                    all = false;
                }
            }
            // Ends the wait early once every probe has answered or died; otherwise the time-out
            // cuts off the slow ones and what was found so far is kept.
            return all;
        });
        return kSessOk;
    }

    int32_t Join(const SessionDesc& desc)
    {
        // A lost session may be joined anew without Close. Messages still in the receive queue
        // then stay there.
        if (fRole == Role::kHost || fRole == Role::kClient) return kSessErrAlreadyInitialized;
        int32_t result = kSessOk;
        auto link = Connect(desc.address, result);
        if (!link) return result;
        // The old state is cleared only after the connection stands, so an unreachable address
        // leaves it as it was.
        fPeers.clear();
        fOwnPlayer = false;
        fOwn = {};
        fPeers.emplace_back();
        Peer& host = fPeers.front();
        host.link = std::move(link);
        HelloFrame hello;
        hello.purpose = kHelloJoin;
        hello.application = desc.application;
        hello.instance = desc.instance;
        Queue(host, EncodeHello(hello));
        std::vector<uint8_t> body;
        // Waits for one frame, with the full connectMs each time. The role is not kClient yet, so
        // Pump leaves fPeers alone and this is the only reader of the link. A dead link also ends
        // the wait, and the empty body then makes it a failure.
        const auto next = [&] {
            body.clear();
            return WaitFor(fTimings.connectMs, [&] { return host.dead || !Move(host) || Read(host, body); }) &&
                   !body.empty();
        };
        int32_t refused = kSessOk;
        ChallengeFrame challenge;
        if (!next()) return FailJoin(kSessErrTimeout);
        // A refusal can come in place of either reply, so it is tried before the frame that is
        // expected.
        if (DecodeRefuse(body, refused)) return FailJoin(refused);
        if (!DecodeChallenge(body, challenge)) return FailJoin(kSessErrGeneric);
        AnswerFrame answer;
        if (challenge.passwordNeeded)
            answer.mac = PasswordAnswer(PasswordKey(challenge.salt, desc.password), challenge.nonce, desc.instance);
        Queue(host, EncodeAnswer(answer));
        WelcomeFrame welcome;
        if (!next()) return FailJoin(kSessErrTimeout);
        if (DecodeRefuse(body, refused)) return FailJoin(refused);
        if (!DecodeWelcome(body, welcome)) return FailJoin(kSessErrGeneric);
        fOwnId = welcome.yourId;
        fCreatorId = welcome.creatorId;
        fRemote = welcome.players;
        // Kept as the caller gave it, apart from the password, which is no longer needed once the
        // answer is sent.
        fDesc = desc;
        fDesc.password.clear();
        // From now on Pump reads this link through ClientFrame, including frames that arrived
        // right behind the welcome.
        fRole = Role::kClient;
        host.stage = Stage::kPlayer;
        return kSessOk;
    }

    // Clearing the list closes the link. The role is untouched, so the engine is as free to try
    // again as before.
    int32_t FailJoin(int32_t result)
    {
        fPeers.clear();
        return result;
    }

    // The client's counterpart of HostFrame. Each Drop(host) here ends the session for this
    // client, through LoseSession.
    void ClientFrame(Peer& host, const std::vector<uint8_t>& body)
    {
        if (body.empty()) return Drop(host);
        switch (body[0]) {
        case kFrameHeartbeat:
            if (!DecodeEmpty(body, kFrameHeartbeat)) return Drop(host);
            return;
        case kFrameBye: return Drop(host);
        case kFramePlayerJoined: {
            SessionPlayer p;
            if (!DecodePlayerJoined(body, p) || p.id == fOwnId) return Drop(host);
            // A repeated notice replaces the old entry instead of adding a second. Erasing before
            // the size check lets such a repeat through even when the list is full.
            std::erase_if(fRemote, [&](const SessionPlayer& r) { return r.id == p.id; });
            if (fRemote.size() >= kSessMaxPlayers) return Drop(host);
            fRemote.push_back(p);
            QueueSystem(kSessSysCreatePlayer, p.id, 0);
            return;
        }
        case kFramePlayerLeft: {
            SessionPlayerId id = 0;
            if (!DecodePlayerLeft(body, id)) return Drop(host);
            // No message is made for an id that was not known, so the game is not told of the end
            // of a player it never saw.
            if (std::erase_if(fRemote, [&](const SessionPlayer& r) { return r.id == id; }) > 0)
                QueueSystem(kSessSysDestroyPlayer, id, 0);
            return;
        }
        case kFrameSetData: {
            SessionPlayerId id = 0;
            uint32_t data = 0;
            if (!DecodeSetData(body, id, data)) return Drop(host);
            for (SessionPlayer& r : fRemote)
                if (r.id == id) {
                    r.data = data;
                    QueueSystem(kSessSysSetPlayerData, id, data);
                }
            return;
        }
        case kFrameData: {
            DataFrame frame;
            if (!DecodeData(body, frame) || !IsValidPlayerId(frame.from) || frame.from == fOwnId) return Drop(host);
            // Anything not meant for all is delivered as addressed to this client's own id,
            // whatever the frame says. Before the own player exists, messages are discarded.
            if (fOwnPlayer) Deliver(frame.from, frame.to == kSessAllPlayers ? kSessAllPlayers : fOwnId,
                                    std::move(frame.bytes));
            return;
        }
        default: return Drop(host);
        }
    }

    // The peer entry stays in the list, since the caller may still hold a reference to it.
    // Messages queued earlier stay as well, and the notice of the loss comes after them.
    void LoseSession()
    {
        if (fRole != Role::kClient) return;
        fRole = Role::kLost;
        fRemote.clear();
        // This notice is 4 bytes long, the type alone, unlike the longer messages that QueueSystem
        // builds.
        std::vector<uint8_t> lost(4);
        StoreU32LE(lost.data(), kSessSysSessionLost);
        Deliver(0, fOwnId, std::move(lost));
    }

    // --- players and messages ---

    int32_t CreatePlayer(const std::string& name, SessionPlayerId& id)
    {
        if (fRole != Role::kHost && fRole != Role::kClient) return kSessErrNoConnection;
        if (fOwnPlayer) return kSessErrCantCreatePlayer;
        fOwn.id = fOwnId;
        fOwn.name = name.substr(0, std::min(name.size(), kSessMaxNameBytes));
        // A zero byte ends the name: the five bytes of "Ann", zero, "x" become "Ann".
        if (fOwn.name.find('\0') != std::string::npos) fOwn.name.resize(fOwn.name.find('\0'));
        fOwnPlayer = true;
        id = fOwnId;
        if (fRole == Role::kClient) {
            Queue(fPeers.front(), EncodeName(kFrameCreatePlayer, fOwn.name));
        } else {
            for (Peer& other : fPeers)
                if (other.hasPlayer && !other.dead) Queue(other, EncodePlayerJoined(fOwn));
        }
        return kSessOk;
    }

    // kSessOk means that the message was queued and a first attempt made to move it, not that it
    // arrived.
    int32_t Send(SessionPlayerId from, SessionPlayerId to, const uint8_t* data, size_t size)
    {
        if (fRole == Role::kLost) return kSessErrSessionLost;
        if (fRole == Role::kNone) return kSessErrNoConnection;
        if (!fOwnPlayer || from != fOwnId) return kSessErrInvalidPlayer;
        if (size == 0 || !data) return kSessErrInvalidParam;
        if (size > kSessMaxMessageBytes) return kSessErrSendTooBig;
        if (to == fOwnId || (to != kSessAllPlayers && !IsValidPlayerId(to))) return kSessErrInvalidPlayer;
        const std::span<const uint8_t> bytes(data, size);
        if (fRole == Role::kClient) {
            // A client knows the others from fRemote, so a wrong target is reported at once and
            // not silently ignored by the host.
            if (to != kSessAllPlayers &&
                std::none_of(fRemote.begin(), fRemote.end(), [&](const SessionPlayer& r) { return r.id == to; }))
                return kSessErrInvalidPlayer;
            Queue(fPeers.front(), EncodeData(fOwnId, to, bytes));
        } else if (to == kSessAllPlayers) {
            for (Peer& p : fPeers)
                if (p.hasPlayer && !p.dead) Queue(p, EncodeData(fOwnId, kSessAllPlayers, bytes));
        } else {
            Peer* target = PeerOf(to);
            if (!target) return kSessErrInvalidPlayer;
            Queue(*target, EncodeData(fOwnId, to, bytes));
        }
        Pump();
        // Pump also reads, and the queueing may have overflowed, so the session can have ended
        // within this very call.
        return fRole == Role::kLost ? kSessErrSessionLost : kSessOk;
    }

    // Does not look at the role, so after a loss the remaining messages, and last the notice
    // itself, can still be fetched.
    int32_t Receive(SessionPlayerId& from, SessionPlayerId& to, std::vector<uint8_t>& message)
    {
        Pump();
        if (fInbox.empty()) return kSessErrNoMessages;
        Incoming& in = fInbox.front();
        from = in.from;
        to = in.to;
        // Has to come before the move, which takes the bytes and their size away.
        fInboxBytes -= in.bytes.size();
        message = std::move(in.bytes);
        fInbox.pop_front();
        return kSessOk;
    }

    // Checks no limit; Pump stops reading when InboxFull says so. One frame may therefore carry
    // the queue past its limits, and system messages always get in.
    void Deliver(SessionPlayerId from, SessionPlayerId to, std::vector<uint8_t> bytes)
    {
        fInboxBytes += bytes.size();
        fInbox.push_back({from, to, std::move(bytes)});
    }

    // Four little-endian 32-bit values: the type at 0, the player kind at 4, the id at 8 and the
    // data at 12. Sender 0 marks it as coming from the session.
    void QueueSystem(uint32_t type, SessionPlayerId id, uint32_t data)
    {
        std::vector<uint8_t> m(kSessSystemMessageBytes);
        StoreU32LE(m.data(), type);
        StoreU32LE(m.data() + 4, kSessPlayerTypePlayer);
        StoreU32LE(m.data() + 8, id);
        StoreU32LE(m.data() + 12, data);
        Deliver(0, fOwnId, std::move(m));
    }

    // Either limit is enough: many tiny messages fill the queue by number, a few large ones by
    // size.
    bool InboxFull() const { return fInbox.size() >= kSessMaxQueuedMessages || fInboxBytes >= kSessMaxQueuedBytes; }

    int32_t SetPlayerData(SessionPlayerId id, uint32_t data)
    {
        if (fRole != Role::kHost && fRole != Role::kClient) return kSessErrNoConnection;
        if (!fOwnPlayer || id != fOwnId) return kSessErrInvalidPlayer;
        // The own copy changes at once and no system message is made for it; only the other
        // machines are told.
        fOwn.data = data;
        if (fRole == Role::kClient) {
            Queue(fPeers.front(), EncodeSetData(id, data));
        } else {
            for (Peer& p : fPeers)
                if (p.hasPlayer && !p.dead) Queue(p, EncodeSetData(id, data));
        }
        return kSessOk;
    }

    int32_t GetPlayerData(SessionPlayerId id, uint32_t& data)
    {
        if (fOwnPlayer && id == fOwnId) {
            data = fOwn.data;
            return kSessOk;
        }
        for (const SessionPlayer& p : RemotePlayers())
            if (p.id == id) {
                data = p.data;
                return kSessOk;
            }
        return kSessErrInvalidPlayer;
    }

    // In the roles other than kClient the peers are asked. After a loss that gives an empty list,
    // because the host's entry never has hasPlayer set.
    std::vector<SessionPlayer> RemotePlayers() const
    {
        if (fRole == Role::kClient) return fRemote;
        std::vector<SessionPlayer> players;
        for (const Peer& p : fPeers)
            if (p.hasPlayer && !p.dead) players.push_back(p.player);
        return players;
    }

    // --- moving bytes ---

    void Queue(Peer& peer, const std::vector<uint8_t>& body)
    {
        if (peer.dead) return;
        AppendFrame(peer.out, body);
        // Checked after appending, so the peer may be dead when this returns; callers that go on
        // using it have to look at dead.
        if (peer.Unsent() > kSessMaxUnsentBytes) Drop(peer); // it stopped reading
    }

    // Sends what waits; false when the link broke.
    bool Move(Peer& peer)
    {
        if (peer.dead) return false;
        while (peer.Unsent() > 0) {
            const long put = peer.link->Write(peer.out.data() + peer.outStart, peer.Unsent());
            if (put < 0) {
                Drop(peer);
                return false;
            }
            // The link takes no more for now. The rest stays at outStart for the next Move, so
            // frames leave whole and in order.
            if (put == 0) break;
            peer.outStart += size_t(put);
            peer.lastSent = Clock::now();
        }
        if (peer.Unsent() == 0) {
            peer.out.clear();
            peer.outStart = 0;
            // No Drop is needed: closing is set only during the hand-shake, when there is no
            // player whose leaving must be told.
            if (peer.closing) peer.dead = true;
        }
        return true;
    }

    // Reads what came and takes one frame into body; false when nothing whole is there (the peer may have
    // been dropped on the way: a broken link, an oversized or malformed frame).
    bool Read(Peer& peer, std::vector<uint8_t>& body)
    {
        if (peer.dead) return false;
        while (true) {
            // Bytes already buffered come first, so several frames that arrived in one chunk are
            // handed out by successive calls without touching the link.
            switch (peer.in.Next(body)) {
            case FrameAssembler::Take::kFrame: return true;
            case FrameAssembler::Take::kMalformed:
                body.clear();
                Drop(peer);
                return false;
            case FrameAssembler::Take::kNone: break;
            }
            uint8_t chunk[kReadChunk];
            const long got = peer.link->Read(chunk, sizeof chunk);
            if (got < 0) {
                Drop(peer);
                return false;
            }
            if (got == 0) return false;
            // Any bytes count as a sign of life, even part of a frame.
            peer.lastHeard = Clock::now();
            // The waiting bytes have been taken, so HearWhileFull must measure growth from zero
            // again.
            peer.waitingSeen = 0;
            peer.in.Feed(chunk, size_t(got));
        }
    }

    // Links that are closing after a refusal or a search reply count too, since their stage does
    // not move on.
    bool Handshaking(const Peer& p) const
    {
        return !p.dead && p.stage != Stage::kJoined && p.stage != Stage::kPlayer;
    }

    // Whether a new link may be kept. Links still in their hand-shake have a limited share of the places;
    // when it is full, the oldest link that has not yet said hello gives way to the new one, so a crowd of
    // links that never finish keeps nobody out for long.
    bool MakeRoomForLink()
    {
        const auto live = std::count_if(fPeers.begin(), fPeers.end(), [](const Peer& p) { return !p.dead; });
        const auto shaking = std::count_if(fPeers.begin(), fPeers.end(), [&](const Peer& p) { return Handshaking(p); });
        if (size_t(shaking) < kMaxHandshakingLinks && size_t(live) < kMaxLinks) return true;
        Peer* oldest = nullptr;
        // Links that have reached kAnswer or are saying their last frame are spared. If no other
        // is left, the new link is the one turned away.
        for (Peer& p : fPeers)
            if (!p.dead && p.stage == Stage::kHello && !p.closing && (!oldest || p.opened < oldest->opened)) oldest = &p;
        if (!oldest) return false;
        Drop(*oldest);
        return true;
    }

    // While the receive queue is full nothing is read. A peer whose link closed is gone; one whose unread
    // bytes grow is still heard from; one that sends nothing more is judged by its silence as always.
    void HearWhileFull(Peer& peer)
    {
        const long waiting = peer.link->Waiting();
        if (waiting < 0) {
            Drop(peer);
        } else if (size_t(waiting) > peer.waitingSeen) {
            peer.waitingSeen = size_t(waiting);
            peer.lastHeard = Clock::now();
        }
    }

    void Pump()
    {
        // A nested call, for instance from the fGiveWay callback, returns at once; otherwise it
        // could remove peers from the list that the outer loop is walking.
        if (fPumping) return;
        fPumping = true;
        if (fRole == Role::kHost && fListener) {
            while (auto link = fListener->Accept()) {
                // The link is owned by the loop variable, so skipping it destroys it.
                if (!MakeRoomForLink()) continue; // refused by closing it at once
                fPeers.emplace_back();
                fPeers.back().link = std::move(link);
            }
        }
        if (fRole == Role::kHost || fRole == Role::kClient) {
            for (Peer& peer : fPeers) {
                if (peer.dead) continue;
                Move(peer);
                std::vector<uint8_t> body;
                // A full receive queue stops the reading: the sender waits, nothing is lost or grown.
                while (!peer.dead && !InboxFull() && Read(peer, body)) {
                    if (fRole == Role::kHost) HostFrame(peer, body);
                    else ClientFrame(peer, body);
                    // A frame can turn a client's role to kLost, after which nothing more may be
                    // handled.
                    if (fRole != Role::kHost && fRole != Role::kClient) break;
                }
                if (InboxFull() && !peer.dead) HearWhileFull(peer);
                if (peer.dead) continue;
                // Sends the replies just queued for this peer. Frames relayed to peers earlier in
                // the list wait for the next Pump.
                Move(peer);
                if (peer.dead) continue;
                const bool joined = peer.stage == Stage::kJoined || peer.stage == Stage::kPlayer;
                // A hand-shake has its time from the link's opening, however slowly its bytes trickle in, and
                // a welcomed link as long again to make its player: until then it holds a place that no
                // player can take and the game does not know of. A player is lost after a silence.
                const bool late = peer.stage == Stage::kPlayer   ? Since(peer.lastHeard) >= fTimings.silenceMs
                                  : peer.stage == Stage::kJoined ? Since(peer.welcomed) >= fTimings.connectMs
                                                                 : Since(peer.opened) >= fTimings.connectMs;
                if (late) {
                    Drop(peer);
                    continue;
                }
                // Only an idle link gets one, as other frames show life just as well. heartbeatMs
                // must stay well below the other side's silenceMs, or a quiet link would be taken
                // for lost.
                if (joined && peer.Unsent() == 0 && Since(peer.lastSent) >= fTimings.heartbeatMs) {
                    Queue(peer, EncodeEmpty(kFrameHeartbeat));
                    Move(peer);
                }
            }
            // Done after the loop because Drop can mark any peer while frames are relayed. This is
            // where the links of dropped peers are really closed.
            if (fRole == Role::kHost) fPeers.remove_if([](const Peer& p) { return p.dead; });
        }
        fPumping = false;
    }

    // True also when the peers with unsent bytes have died meanwhile; it tells that nothing waits
    // here, not that it was received.
    bool Flush(int timeoutMs)
    {
        const auto pending = [&] {
            for (const Peer& p : fPeers)
                if (!p.dead && p.Unsent() > 0) return true;
            return false;
        };
        return WaitFor(timeoutMs, [&] { return !pending(); });
    }

    void Close()
    {
        if (fRole == Role::kHost || fRole == Role::kClient) {
            for (Peer& p : fPeers)
                if (!p.dead && p.stage != Stage::kHello) Queue(p, EncodeEmpty(kFrameBye));
            // A short bounded wait so that the goodbye leaves; a peer that cannot take it sees the link close.
            const Clock::time_point start = Clock::now();
            // Uses Move directly and not Pump, so that no new link or frame comes in while
            // leaving.
            while (Since(start) < 200) {
                bool pending = false;
                for (Peer& p : fPeers) {
                    Move(p);
                    pending = pending || (!p.dead && p.Unsent() > 0);
                }
                if (!pending) break;
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
        }
        // Also wipes what a link that broke during the goodbye may have added, such as a
        // session-lost message or a changed role. The timings and the give-way callback are kept
        // for the next session.
        fPeers.clear();
        fListener.reset();
        fInbox.clear();
        fInboxBytes = 0;
        fRemote.clear();
        fOwnPlayer = false;
        fOwn = {};
        fOwnId = 0;
        fCreatorId = 0;
        fRole = Role::kNone;
    }

    SessionGuid fProvider;
    SessionTimings fTimings;
    Role fRole = Role::kNone;
    SessionDesc fDesc;
    std::unique_ptr<SessionListener> fListener;
    // A list, so that pointers and references to a peer survive the adding or removing of others.
    std::list<Peer> fPeers; // the host: every link; a client: the host's link alone
    // Valid from Create or Join on; fOwnPlayer tells whether the player behind it exists yet.
    SessionPlayerId fOwnId = 0;
    SessionPlayerId fCreatorId = 0;
    SessionPlayerId fNextId = 0;
    bool fOwnPlayer = false;
    SessionPlayer fOwn;
    std::vector<SessionPlayer> fRemote; // a client's view of the other players
    std::deque<Incoming> fInbox;
    // The sum of the byte sizes in fInbox; Deliver, Receive and Close have to keep the two in
    // step.
    size_t fInboxBytes = 0;
    bool fPasswordNeeded = false;
    std::array<uint8_t, 16> fSalt{};
    std::array<uint8_t, 32> fPasswordKey{};
    bool fPumping = false;
    std::function<std::vector<SessionPlayerId>()> fGiveWay;
};

Session::Session() = default;
Session::~Session() = default;

int32_t Session::Open(const SessionGuid& provider, std::unique_ptr<Session>& out)
{
    // Emptied first, so a failed Open leaves the caller with no session. The engine is created
    // here, and the forwarding methods below use it without a check.
    out.reset();
    if (provider != kSessProviderTcp && provider != kSessProviderInProcess) return kSessErrNoServiceProvider;
    out.reset(new Session());
    out->fEngine = std::make_unique<SessionEngine>(provider);
    return kSessOk;
}

void Session::SetTimings(const SessionTimings& timings) { fEngine->fTimings = timings; }
void Session::SetGiveWay(std::function<std::vector<SessionPlayerId>()> players)
{
    // Called only when the session is full, possibly twice for one joiner: at its hello just to
    // ask, and at its answer to choose who leaves.
    fEngine->fGiveWay = std::move(players);
}
int32_t Session::Create(SessionDesc& desc) { return fEngine->Create(desc); }
int32_t Session::EnumSessions(const SessionDesc& query, const std::string& addresses, int timeoutMs,
                              std::vector<SessionDesc>& found)
{
    return fEngine->EnumSessions(query, addresses, timeoutMs, found);
}
int32_t Session::Join(const SessionDesc& desc) { return fEngine->Join(desc); }
int32_t Session::CreatePlayer(const std::string& name, SessionPlayerId& id) { return fEngine->CreatePlayer(name, id); }

int32_t Session::DestroyPlayer(SessionPlayerId id)
{
    // Destroying the own player leaves the session altogether; on a host that ends it for
    // everybody.
    if (!fEngine->fOwnPlayer || id != fEngine->fOwnId) return kSessErrInvalidPlayer;
    fEngine->Close();
    return kSessOk;
}

int32_t Session::DropPlayer(SessionPlayerId id)
{
    if (fEngine->fRole != SessionEngine::Role::kHost) return kSessErrAccessDenied;
    SessionEngine::Peer* peer = fEngine->PeerOf(id);
    if (!peer) return kSessErrInvalidPlayer;
    // The others get a player-left frame and the host's queue a system message. The dropped player
    // itself gets no frame; its link closes at the next Pump.
    fEngine->Drop(*peer);
    return kSessOk;
}

int32_t Session::EnumPlayers(bool remoteOnly, std::vector<SessionPlayer>& players)
{
    if (fEngine->fRole != SessionEngine::Role::kHost && fEngine->fRole != SessionEngine::Role::kClient)
        return kSessErrNoConnection;
    players = fEngine->RemotePlayers();
    // The own player is put first, ahead of the remote ones.
    if (!remoteOnly && fEngine->fOwnPlayer) players.insert(players.begin(), fEngine->fOwn);
    return kSessOk;
}

int32_t Session::Send(SessionPlayerId from, SessionPlayerId to, const uint8_t* data, size_t size)
{
    return fEngine->Send(from, to, data, size);
}
int32_t Session::Receive(SessionPlayerId& from, SessionPlayerId& to, std::vector<uint8_t>& message)
{
    return fEngine->Receive(from, to, message);
}
int32_t Session::SetPlayerData(SessionPlayerId id, uint32_t data) { return fEngine->SetPlayerData(id, data); }
int32_t Session::GetPlayerData(SessionPlayerId id, uint32_t& data) { return fEngine->GetPlayerData(id, data); }
SessionPlayerId Session::CreatorId() const { return fEngine->fCreatorId; }
// False after a loss, even though Receive may still have messages to give.
bool Session::InSession() const
{
    return fEngine->fRole == SessionEngine::Role::kHost || fEngine->fRole == SessionEngine::Role::kClient;
}
// Nothing runs in the background: links are served only inside this and the calls that pump by
// themselves, so a game has to call one of them regularly or its peers will hear silence.
void Session::Pump() { fEngine->Pump(); }
bool Session::Flush(int timeoutMs) { return fEngine->Flush(timeoutMs); }
void Session::Close() { fEngine->Close(); }

} // namespace os
