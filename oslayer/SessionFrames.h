// The session service's frames: how bytes on a link are cut into frames and what each frame holds.
// Every reader bounds what it takes; a frame that does not read whole is malformed, and the link that
// sent it is dropped. Layouts are in docs/network-protocol.md.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "oslayer/Session.h"

namespace os {

// A frame on a link: u32 little-endian body length (1 .. kSessMaxFrameBody), then the body, whose first
// byte is the frame kind.
constexpr size_t kSessMaxFrameBody = kSessMaxMessageBytes + 16;
constexpr uint32_t kSessProtocolMagic = 0x534E5654; // the bytes "TVNS" on the wire
constexpr uint16_t kSessProtocolVersion = 1;

enum SessionFrameKind : uint8_t {
    kFrameHello = 1,        // joiner -> host: first frame of every link
    kFrameSessionInfo = 2,  // host -> searcher: the session, then the host closes the link
    kFrameChallenge = 3,    // host -> joiner: salt and nonce of the password check
    kFrameAnswer = 4,       // joiner -> host: the keyed answer
    kFrameWelcome = 5,      // host -> joiner: its id, the creator's id, the players
    kFrameRefuse = 6,       // host -> joiner: why not (a result code), then the host closes the link
    kFrameCreatePlayer = 7, // joiner -> host: the player's name; the player now exists
    kFramePlayerJoined = 8, // host -> others: a player was created
    kFramePlayerLeft = 9,   // host -> others: a player left or was dropped
    kFrameData = 10,        // a game message: from, to, the bytes
    kFrameSetData = 11,     // a player's 4 bytes of player data
    kFrameHeartbeat = 12,   // nothing: the link is alive
    kFrameBye = 13,         // the sender leaves; the link closes
};

enum SessionHelloPurpose : uint8_t { kHelloSearch = 1, kHelloJoin = 2 };

// Cuts a byte stream into frames. Feed takes what a link gave; Next gives the next whole frame's body.
class FrameAssembler {
public:
    enum class Take { kFrame, kNone, kMalformed };
    void Feed(const uint8_t* data, size_t size);
    Take Next(std::vector<uint8_t>& body);
    size_t Buffered() const { return fBytes.size() - fStart; }

private:
    std::vector<uint8_t> fBytes;
    size_t fStart = 0; // bytes before this are taken
};

// Appends one frame (length and body) to out.
void AppendFrame(std::vector<uint8_t>& out, std::span<const uint8_t> body);

struct HelloFrame {
    uint32_t magic = kSessProtocolMagic;
    uint16_t version = kSessProtocolVersion;
    uint8_t purpose = kHelloJoin;
    SessionGuid application{};
    SessionGuid instance{}; // the session to join; zeros for a search
};

struct SessionInfoFrame {
    SessionGuid instance{};
    SessionGuid application{};
    uint8_t maxPlayers = 0;
    uint8_t players = 0;
    uint8_t passwordNeeded = 0;
    std::string name;
};

struct ChallengeFrame {
    uint8_t passwordNeeded = 0;
    std::array<uint8_t, 16> salt{};
    std::array<uint8_t, 16> nonce{};
};

struct AnswerFrame {
    std::array<uint8_t, 32> mac{};
};

struct WelcomeFrame {
    SessionPlayerId yourId = 0;
    SessionPlayerId creatorId = 0;
    std::vector<SessionPlayer> players; // at most kSessMaxPlayers
};

struct DataFrame {
    SessionPlayerId from = 0;
    SessionPlayerId to = 0;
    std::vector<uint8_t> bytes; // at most kSessMaxMessageBytes
};

// Encoders give the body of a frame; decoders read one and say whether it was whole and sound (the kind
// byte included, and nothing left over).
std::vector<uint8_t> EncodeHello(const HelloFrame& f);
std::vector<uint8_t> EncodeSessionInfo(const SessionInfoFrame& f);
std::vector<uint8_t> EncodeChallenge(const ChallengeFrame& f);
std::vector<uint8_t> EncodeAnswer(const AnswerFrame& f);
std::vector<uint8_t> EncodeWelcome(const WelcomeFrame& f);
std::vector<uint8_t> EncodeRefuse(int32_t result);
std::vector<uint8_t> EncodeName(SessionFrameKind kind, const std::string& name); // kFrameCreatePlayer
std::vector<uint8_t> EncodePlayerJoined(const SessionPlayer& p);
std::vector<uint8_t> EncodePlayerLeft(SessionPlayerId id);
std::vector<uint8_t> EncodeData(SessionPlayerId from, SessionPlayerId to, std::span<const uint8_t> bytes);
std::vector<uint8_t> EncodeSetData(SessionPlayerId id, uint32_t data);
std::vector<uint8_t> EncodeEmpty(SessionFrameKind kind); // kFrameHeartbeat, kFrameBye

bool DecodeHello(std::span<const uint8_t> body, HelloFrame& f);
bool DecodeSessionInfo(std::span<const uint8_t> body, SessionInfoFrame& f);
bool DecodeChallenge(std::span<const uint8_t> body, ChallengeFrame& f);
bool DecodeAnswer(std::span<const uint8_t> body, AnswerFrame& f);
bool DecodeWelcome(std::span<const uint8_t> body, WelcomeFrame& f);
bool DecodeRefuse(std::span<const uint8_t> body, int32_t& result);
bool DecodeName(std::span<const uint8_t> body, SessionFrameKind kind, std::string& name);
bool DecodePlayerJoined(std::span<const uint8_t> body, SessionPlayer& p);
bool DecodePlayerLeft(std::span<const uint8_t> body, SessionPlayerId& id);
bool DecodeData(std::span<const uint8_t> body, DataFrame& f);
bool DecodeSetData(std::span<const uint8_t> body, SessionPlayerId& id, uint32_t& data);
bool DecodeEmpty(std::span<const uint8_t> body, SessionFrameKind kind);

// The password check: the answer is HMAC-SHA-256 keyed with SHA-256(salt, password) over the nonce and
// the session's instance, so the password never crosses the link and an answer fits one session and
// one join only.
std::array<uint8_t, 32> PasswordKey(const std::array<uint8_t, 16>& salt, const std::string& password);
std::array<uint8_t, 32> PasswordAnswer(const std::array<uint8_t, 32>& key, const std::array<uint8_t, 16>& nonce,
                                       const SessionGuid& instance);

} // namespace os
