// Fuzz target: the session service's frame reader and frame decoders, and the game's check of a received
// message, on arbitrary bytes fed in pieces of a size the first byte chooses. Whatever decodes must encode
// to the same frame again, and a message that passes the check must read every field of its layout inside
// its bytes.
#include <cstddef>
#include <cstdint>
#include <algorithm>
#include <cstdlib>
#include <span>
#include <vector>

#include "net/NetMsg.h"
#include "oslayer/SessionFrames.h"

namespace {

void Same(const std::vector<uint8_t>& a, std::span<const uint8_t> b)
{
    if (a.size() != b.size() || !std::equal(a.begin(), a.end(), b.begin())) std::abort();
}

void CheckMessage(std::span<const uint8_t> bytes)
{
    if (CheckNetMessage(bytes) != NetMsgCheck::kOk) return;
    NetMessage m(std::vector<uint8_t>(bytes.begin(), bytes.end()));
    const NetMsgLayout* layout = FindNetMsgLayout(m.Type());
    if (!layout || m.Length() != bytes.size() || bytes.size() < layout->bytes) std::abort();
    for (const NetField& f : layout->fields) {
        if (f.End() > bytes.size()) std::abort();
        if (f.kind == NetFieldKind::kText && m.GetText(f).size() >= f.count) std::abort();
        for (size_t i = 0; i < f.count; ++i) (void)m.Get(f, i);
    }
}

void Decode(const std::vector<uint8_t>& body)
{
    os::HelloFrame hello;
    if (os::DecodeHello(body, hello)) Same(os::EncodeHello(hello), body);
    os::SessionInfoFrame info;
    if (os::DecodeSessionInfo(body, info)) Same(os::EncodeSessionInfo(info), body);
    os::ChallengeFrame challenge;
    if (os::DecodeChallenge(body, challenge)) Same(os::EncodeChallenge(challenge), body);
    os::AnswerFrame answer;
    if (os::DecodeAnswer(body, answer)) Same(os::EncodeAnswer(answer), body);
    os::WelcomeFrame welcome;
    if (os::DecodeWelcome(body, welcome)) Same(os::EncodeWelcome(welcome), body);
    int32_t result = 0;
    if (os::DecodeRefuse(body, result)) Same(os::EncodeRefuse(result), body);
    std::string name;
    if (os::DecodeName(body, os::kFrameCreatePlayer, name)) Same(os::EncodeName(os::kFrameCreatePlayer, name), body);
    os::SessionPlayer player;
    if (os::DecodePlayerJoined(body, player)) Same(os::EncodePlayerJoined(player), body);
    os::SessionPlayerId id = 0;
    if (os::DecodePlayerLeft(body, id)) Same(os::EncodePlayerLeft(id), body);
    uint32_t data = 0;
    if (os::DecodeSetData(body, id, data)) Same(os::EncodeSetData(id, data), body);
    os::DataFrame frame;
    if (os::DecodeData(body, frame)) {
        Same(os::EncodeData(frame.from, frame.to, frame.bytes), body);
        CheckMessage(frame.bytes);
    }
    (void)os::DecodeEmpty(body, os::kFrameHeartbeat);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0) return 0;
    const size_t piece = size_t(data[0]) + 1;
    os::FrameAssembler assembler;
    std::vector<uint8_t> body;
    for (size_t at = 1; at < size; at += piece) {
        assembler.Feed(data + at, std::min(piece, size - at));
        while (true) {
            const os::FrameAssembler::Take take = assembler.Next(body);
            if (take == os::FrameAssembler::Take::kMalformed) return 0; // the link would be dropped here
            if (take == os::FrameAssembler::Take::kNone) break;
            if (body.empty() || body.size() > os::kSessMaxFrameBody) std::abort();
            Decode(body);
        }
    }
    // The same bytes read as one game message.
    CheckMessage({data + 1, size - 1});
    return 0;
}
