// Frames of the session service: the assembler that cuts a link's bytes into frames, and the encoders and
// bounded decoders of each frame kind.
#include "oslayer/SessionFrames.h"

#include <algorithm>
#include <cstring>

#include "oslayer/Bytes.h"
#include "oslayer/Sha256.h"

namespace os {

namespace {

// Builds one frame body front to back. The constructor puts the kind in byte 0, where Reader looks
// for it. The u32 length in front of a body on the link is not written here but by AppendFrame.
class Writer {
public:
    explicit Writer(SessionFrameKind kind) { fBytes.push_back(kind); }
    void U8(uint8_t v) { fBytes.push_back(v); }
    void U16(uint16_t v)
    {
        uint8_t b[2];
        StoreU16LE(b, v);
        fBytes.insert(fBytes.end(), b, b + 2);
    }
    void U32(uint32_t v)
    {
        uint8_t b[4];
        StoreU32LE(b, v);
        fBytes.insert(fBytes.end(), b, b + 4);
    }
    void Bytes(std::span<const uint8_t> b) { fBytes.insert(fBytes.end(), b.begin(), b.end()); }
    // A name: u8 length (at most kSessMaxNameBytes, longer names are cut), then its bytes.
    void Name(const std::string& s)
    {
        // The cut matches the bound Reader::Name enforces, so a 40-byte name goes out as length 31
        // with its first 31 bytes and passes that length check instead of failing the whole frame.
        const size_t n = std::min(s.size(), kSessMaxNameBytes);
        U8(uint8_t(n));
        fBytes.insert(fBytes.end(), s.begin(), s.begin() + n);
    }
    // Moves the buffer out, so a Writer is spent after this call.
    std::vector<uint8_t> Take() { return std::move(fBytes); }

private:
    std::vector<uint8_t> fBytes;
};

// Reads a body front to back; any read past the end, or a bad length, fails the whole frame.
class Reader {
public:
    Reader(std::span<const uint8_t> body, SessionFrameKind kind) : fBody(body)
    {
        fOk = !body.empty() && body[0] == kind;
        // Reading starts behind the kind byte. For an empty body this lies past the end, which
        // does no harm because fOk is then false and Has, Rest and Whole test fOk first.
        fAt = 1;
    }
    // While fOk holds, fAt never exceeds the body's size, so the subtraction cannot wrap. With a
    // 5-byte body and fAt at 1, Has(4) is true and Has(5) false.
    bool Has(size_t n) const { return fOk && fBody.size() - fAt >= n; }
    uint8_t U8()
    {
        // A failed read gives 0 and leaves fOk false for good, so decoders can read field after
        // field and test once, with Whole, at the end.
        if (!Has(1)) return Fail();
        return fBody[fAt++];
    }
    uint16_t U16()
    {
        if (!Has(2)) return Fail();
        const uint16_t v = LoadU16LE(fBody.data() + fAt);
        fAt += 2;
        return v;
    }
    uint32_t U32()
    {
        if (!Has(4)) return Fail();
        const uint32_t v = LoadU32LE(fBody.data() + fAt);
        fAt += 4;
        return v;
    }
    template <size_t N>
    void Array(std::array<uint8_t, N>& out)
    {
        if (!Has(N)) {
            Fail();
            return;
        }
        std::memcpy(out.data(), fBody.data() + fAt, N);
        fAt += N;
    }
    std::string Name()
    {
        // If the length byte itself is absent, n is 0, yet Has(0) is false after a failure, so the
        // next test still catches it.
        const size_t n = U8();
        if (n > kSessMaxNameBytes || !Has(n)) {
            Fail();
            return {};
        }
        std::string s(reinterpret_cast<const char*>(fBody.data() + fAt), n);
        fAt += n;
        // A name holds no zero byte: the game keeps names as zero-terminated texts.
        if (s.find('\0') != std::string::npos) Fail();
        return s;
    }
    // Takes everything left and moves to the end, so a later Whole succeeds. After a failed read
    // it gives an empty span.
    std::span<const uint8_t> Rest()
    {
        if (!fOk) return {};
        std::span<const uint8_t> r = fBody.subspan(fAt);
        fAt = fBody.size();
        return r;
    }
    // Bytes left over fail a frame just as missing ones do.
    bool Whole() const { return fOk && fAt == fBody.size(); }

private:
    uint8_t Fail()
    {
        fOk = false;
        return 0;
    }
    std::span<const uint8_t> fBody;
    size_t fAt = 0;
    bool fOk = false;
};

} // namespace

// Space of frames already taken is reclaimed here, before new bytes are added. A buffer taken
// whole is simply cleared. Otherwise the rest is moved down only when over 65536 bytes are taken
// and they are more than half the buffer, so a move copies less than it frees: with 70000 of
// 100000 taken, 30000 bytes move; with 70000 of 200000, nothing does.
void FrameAssembler::Feed(const uint8_t* data, size_t size)
{
    if (fStart > 0 && fStart == fBytes.size()) {
        fBytes.clear();
        fStart = 0;
    } else if (fStart > 65536 && fStart * 2 > fBytes.size()) {
        fBytes.erase(fBytes.begin(), fBytes.begin() + ptrdiff_t(fStart));
        fStart = 0;
    }
    fBytes.insert(fBytes.end(), data, data + size);
}

// Meant to be called repeatedly after a Feed until it stops giving kFrame. Body is written only
// with kFrame. A malformed length is not skipped, so every later call reports kMalformed again.
FrameAssembler::Take FrameAssembler::Next(std::vector<uint8_t>& body)
{
    if (Buffered() < 4) return Take::kNone;
    const uint32_t length = LoadU32LE(fBytes.data() + fStart);
    // The length is judged before anything waits for it: a peer cannot make us hold an oversized frame.
    if (length == 0 || length > kSessMaxFrameBody) return Take::kMalformed;
    // Buffered is at least 4 here, so this cannot wrap. A length of 5 needs 9 buffered bytes; with
    // 8, fStart stays put and the length is read again next time.
    if (Buffered() - 4 < length) return Take::kNone;
    const auto* from = fBytes.data() + fStart + 4;
    body.assign(from, from + length);
    fStart += 4 + size_t(length);
    return Take::kFrame;
}

// The body must be 1 to kSessMaxFrameBody bytes, or Next at the other end calls it malformed, and
// it must not point into out, which may reallocate. A heartbeat's body, the single byte 12,
// becomes 01 00 00 00 0C.
void AppendFrame(std::vector<uint8_t>& out, std::span<const uint8_t> body)
{
    uint8_t length[4];
    StoreU32LE(length, uint32_t(body.size()));
    out.insert(out.end(), length, length + 4);
    out.insert(out.end(), body.begin(), body.end());
}

std::vector<uint8_t> EncodeHello(const HelloFrame& f)
{
    Writer w(kFrameHello);
    w.U32(f.magic);
    w.U16(f.version);
    w.U8(f.purpose);
    w.Bytes(f.application);
    w.Bytes(f.instance);
    return w.Take();
}

// Checks only the shape, 40 bytes with the kind; judging magic, version and purpose is left to the
// caller. As in the other decoders, the output may be partly filled when the result is false.
bool DecodeHello(std::span<const uint8_t> body, HelloFrame& f)
{
    Reader r(body, kFrameHello);
    f.magic = r.U32();
    f.version = r.U16();
    f.purpose = r.U8();
    r.Array(f.application);
    r.Array(f.instance);
    return r.Whole();
}

std::vector<uint8_t> EncodeSessionInfo(const SessionInfoFrame& f)
{
    Writer w(kFrameSessionInfo);
    // Instance comes before application here, the reverse of the hello frame; the decoder must
    // keep the same order.
    w.Bytes(f.instance);
    w.Bytes(f.application);
    w.U8(f.maxPlayers);
    w.U8(f.players);
    w.U8(f.passwordNeeded);
    w.Name(f.name);
    return w.Take();
}

bool DecodeSessionInfo(std::span<const uint8_t> body, SessionInfoFrame& f)
{
    Reader r(body, kFrameSessionInfo);
    r.Array(f.instance);
    r.Array(f.application);
    f.maxPlayers = r.U8();
    f.players = r.U8();
    f.passwordNeeded = r.U8();
    f.name = r.Name();
    // Counts must agree with each other: 3 players of 7 passes, 4 of 3 does not.
    return r.Whole() && f.maxPlayers <= kSessMaxPlayers && f.players <= f.maxPlayers && f.passwordNeeded <= 1;
}

std::vector<uint8_t> EncodeChallenge(const ChallengeFrame& f)
{
    Writer w(kFrameChallenge);
    w.U8(f.passwordNeeded);
    w.Bytes(f.salt);
    w.Bytes(f.nonce);
    return w.Take();
}

bool DecodeChallenge(std::span<const uint8_t> body, ChallengeFrame& f)
{
    Reader r(body, kFrameChallenge);
    f.passwordNeeded = r.U8();
    r.Array(f.salt);
    r.Array(f.nonce);
    return r.Whole() && f.passwordNeeded <= 1;
}

std::vector<uint8_t> EncodeAnswer(const AnswerFrame& f)
{
    Writer w(kFrameAnswer);
    w.Bytes(f.mac);
    return w.Take();
}

bool DecodeAnswer(std::span<const uint8_t> body, AnswerFrame& f)
{
    Reader r(body, kFrameAnswer);
    r.Array(f.mac);
    return r.Whole();
}

std::vector<uint8_t> EncodeWelcome(const WelcomeFrame& f)
{
    Writer w(kFrameWelcome);
    w.U32(f.yourId);
    w.U32(f.creatorId);
    // Capped because DecodeWelcome refuses a count above kSessMaxPlayers.
    const size_t n = std::min(f.players.size(), kSessMaxPlayers);
    w.U8(uint8_t(n));
    for (size_t i = 0; i < n; ++i) {
        w.U32(f.players[i].id);
        w.U32(f.players[i].data);
        w.Name(f.players[i].name);
    }
    return w.Take();
}

bool DecodeWelcome(std::span<const uint8_t> body, WelcomeFrame& f)
{
    Reader r(body, kFrameWelcome);
    f.yourId = r.U32();
    f.creatorId = r.U32();
    const size_t n = r.U8();
    if (n > kSessMaxPlayers) return false;
    f.players.clear();
    // Has(1) ends the loop as soon as the body runs out or a read fails; the list is then shorter
    // than n, or the reader has failed, and the final test refuses the frame.
    for (size_t i = 0; i < n && r.Has(1); ++i) {
        SessionPlayer p;
        p.id = r.U32();
        p.data = r.U32();
        p.name = r.Name();
        if (!IsValidPlayerId(p.id)) return false;
        f.players.push_back(std::move(p));
    }
    return r.Whole() && f.players.size() == n && IsValidPlayerId(f.yourId) && IsValidPlayerId(f.creatorId);
}

std::vector<uint8_t> EncodeRefuse(int32_t result)
{
    Writer w(kFrameRefuse);
    w.U32(uint32_t(result));
    return w.Take();
}

bool DecodeRefuse(std::span<const uint8_t> body, int32_t& result)
{
    Reader r(body, kFrameRefuse);
    result = int32_t(r.U32());
    // Only negative codes count as a refusal, so a frame carrying kSessOk is malformed.
    return r.Whole() && SessionFailed(result);
}

std::vector<uint8_t> EncodeName(SessionFrameKind kind, const std::string& name)
{
    Writer w(kind);
    w.Name(name);
    return w.Take();
}

bool DecodeName(std::span<const uint8_t> body, SessionFrameKind kind, std::string& name)
{
    Reader r(body, kind);
    name = r.Name();
    return r.Whole();
}

std::vector<uint8_t> EncodePlayerJoined(const SessionPlayer& p)
{
    Writer w(kFramePlayerJoined);
    w.U32(p.id);
    w.U32(p.data);
    w.Name(p.name);
    return w.Take();
}

bool DecodePlayerJoined(std::span<const uint8_t> body, SessionPlayer& p)
{
    Reader r(body, kFramePlayerJoined);
    p.id = r.U32();
    p.data = r.U32();
    p.name = r.Name();
    return r.Whole() && IsValidPlayerId(p.id);
}

std::vector<uint8_t> EncodePlayerLeft(SessionPlayerId id)
{
    Writer w(kFramePlayerLeft);
    w.U32(id);
    return w.Take();
}

bool DecodePlayerLeft(std::span<const uint8_t> body, SessionPlayerId& id)
{
    Reader r(body, kFramePlayerLeft);
    id = r.U32();
    return r.Whole() && IsValidPlayerId(id);
}

// Kind and two ids take 9 bytes, so a message of kSessMaxMessageBytes still fits in
// kSessMaxFrameBody, which allows 16 more. The size is not checked here.
std::vector<uint8_t> EncodeData(SessionPlayerId from, SessionPlayerId to, std::span<const uint8_t> bytes)
{
    Writer w(kFrameData);
    w.U32(from);
    w.U32(to);
    w.Bytes(bytes);
    return w.Take();
}

bool DecodeData(std::span<const uint8_t> body, DataFrame& f)
{
    Reader r(body, kFrameData);
    f.from = r.U32();
    f.to = r.U32();
    const std::span<const uint8_t> rest = r.Rest();
    // An empty message is refused. The ids are not tested with IsValidPlayerId, since a to of 0 is
    // legal and means every other player.
    if (!r.Whole() || rest.empty() || rest.size() > kSessMaxMessageBytes) return false;
    f.bytes.assign(rest.begin(), rest.end());
    return true;
}

std::vector<uint8_t> EncodeSetData(SessionPlayerId id, uint32_t data)
{
    Writer w(kFrameSetData);
    w.U32(id);
    w.U32(data);
    return w.Take();
}

bool DecodeSetData(std::span<const uint8_t> body, SessionPlayerId& id, uint32_t& data)
{
    Reader r(body, kFrameSetData);
    id = r.U32();
    data = r.U32();
    return r.Whole() && IsValidPlayerId(id);
}

std::vector<uint8_t> EncodeEmpty(SessionFrameKind kind) { return Writer(kind).Take(); }

// True only for a body of exactly one byte, the kind.
bool DecodeEmpty(std::span<const uint8_t> body, SessionFrameKind kind) { return Reader(body, kind).Whole(); }

// Salt first, then password: both ends must hash in this order to reach the same key.
std::array<uint8_t, 32> PasswordKey(const std::array<uint8_t, 16>& salt, const std::string& password)
{
    Sha256 h;
    h.Add(salt);
    h.Add({reinterpret_cast<const uint8_t*>(password.data()), password.size()});
    return h.Finish();
}

std::array<uint8_t, 32> PasswordAnswer(const std::array<uint8_t, 32>& key, const std::array<uint8_t, 16>& nonce,
                                       const SessionGuid& instance)
{
    std::array<uint8_t, 32> message{};
    // The nonce fills bytes 0 to 15 and the instance 16 to 31, so the message has no gap, and both
    // ends must lay it out alike for the answers to match.
    std::copy(nonce.begin(), nonce.end(), message.begin());
    std::copy(instance.begin(), instance.end(), message.begin() + 16);
    return HmacSha256(key, message);
}

} // namespace os
