// The seats' secrets: a seat of a restored game goes back to the machine of the player who held it, which
// proves that it knows the secret the host gave it when it took the seat, without sending the secret: the
// host's fresh random challenge is answered with a keyed hash of it. Each time a seat is taken, or taken back,
// its player is given a new secret, so that an answer once seen proves nothing later.
#include <algorithm>

#include "net/NetBuilders.h"
#include "net/TMultiplayerMgr.h"
#include "net/TNetMgr.h"
#include "oslayer/Bytes.h"
#include "oslayer/Session.h"
#include "oslayer/SessionLinks.h"
#include "oslayer/Sha256.h"
#include "world/countries/UGreatPower.h"
#include "world/diplomacy/TDiplomacyMgr.h"

namespace {

using os::MakeFourCC;

// As many machines as the session has links: a flood of questions only pushes out the oldest.
constexpr size_t kMaxSeatChallenges = 16;
// The note of the refusal ('foff'): the great power could not be given back.
constexpr int32_t kSeatRefusedNote = 41;
// The notice that tells a seat's owner that another player holds it (string list 10073).
constexpr int kSeatHeldNotice = 11;

uint32_t RandomWord()
{
    uint32_t word = 0;
    while (word == 0) {
        uint8_t bytes[4] = {};
        os::FillRandom(bytes, sizeof bytes);
        word = os::LoadU32LE(bytes);
    }
    return word;
}

void SendControlTo(uint32_t playerId, uint32_t kind, uint32_t value)
{
    NetMessage m = MakeNetMessage(kMsgGameControl);
    m.Set(netf::kControlKind, kind);
    m.Set(netf::kControlValue, int32_t(value));
    m.SetTo(playerId);
    if (gNetMgr) gNetMgr->NetSend(m, false);
}

} // namespace

uint32_t SeatAnswer(uint32_t secret, uint32_t challenge, int slot, uint32_t gameId)
{
    uint8_t key[4];
    os::StoreU32LE(key, secret);
    uint8_t message[13];
    os::StoreU32LE(message, MakeFourCC("seat"));
    os::StoreU32LE(message + 4, challenge);
    message[8] = uint8_t(slot);
    os::StoreU32LE(message + 9, gameId);
    const os::Sha256Digest mac = os::HmacSha256(key, message);
    return os::LoadU32LE(mac.data());
}

void TMultiplayerMgr::SendSeatSecret(int slot, uint32_t playerId)
{
    if (slot < 0 || slot >= kNumSlots || playerId == 0 || playerId == kPlayerGone || playerId == GetOwnPlayerId())
        return;
    // A new secret each time the seat is taken: one read off the wire before proves nothing now.
    fSeatSecrets[size_t(slot)] = RandomWord();
    SendControlTo(playerId, MakeFourCC("seat"), fSeatSecrets[size_t(slot)]);
}

void TMultiplayerMgr::TakeSeatSecret(const NetMessage& m)
{
    const int own = fOwnSlot >= 0 ? fOwnSlot : LocalSlot();
    if (own >= 0 && own < kNumSlots) fSeatSecrets[size_t(own)] = uint32_t(m.Get(netf::kControlValue));
}

void TMultiplayerMgr::AnswerSeatChallenge(const NetMessage& m)
{
    // The machine's own seat, as its restored game has it.
    const int own = LocalSlot();
    const uint32_t secret = own >= 0 && own < kNumSlots ? fSeatSecrets[size_t(own)] : 0;
    const uint32_t answer = secret != 0 ? SeatAnswer(secret, uint32_t(m.Get(netf::kControlValue)), own, fGameIdentifier) : 0;
    SendGameControl(MakeFourCC("resp"), int32_t(answer), kDestHost);
}

void TMultiplayerMgr::AskForSeat(int slot, uint32_t playerId)
{
    std::erase_if(fSeatChallenges, [playerId](const SeatChallenge& c) { return c.playerId == playerId; });
    if (fSeatChallenges.size() >= kMaxSeatChallenges) fSeatChallenges.pop_front();
    const uint32_t challenge = RandomWord();
    fSeatChallenges.push_back({playerId, int8_t(slot), challenge});
    SendControlTo(playerId, MakeFourCC("chal"), challenge);
}

void TMultiplayerMgr::TakeSeatAnswer(const NetMessage& m)
{
    const uint32_t from = m.From();
    const auto it = std::find_if(fSeatChallenges.begin(), fSeatChallenges.end(),
                                 [from](const SeatChallenge& c) { return c.playerId == from; });
    if (it == fSeatChallenges.end()) return; // nothing was asked of that machine
    const SeatChallenge asked = *it;
    fSeatChallenges.erase(it);
    const int s = asked.slot;
    // Still the seat left by its player, and the answer the seat's secret gives.
    const bool free = fPlayerIds[size_t(s)] == kPlayerGone && SlotOfPlayer(from) == -1;
    const uint32_t secret = fSeatSecrets[size_t(s)];
    const bool proven =
        secret != 0 && uint32_t(m.Get(netf::kControlValue)) == SeatAnswer(secret, asked.challenge, s, fGameIdentifier);
    if (free && proven) {
        GiveSeatBack(s, from);
        return;
    }
    // The seat's player, back after the computer took its power: told so, in its own words; its part ends.
    // Back before this host found its old link lost (the seat still held by the old player id, the link
    // silent): the machine that proves the secret is that player's, so the old link is dead; it is dropped
    // here, and the power handed over as at any machine's leaving, before the machine hears why.
    const uint32_t held = fPlayerIds[size_t(s)];
    const bool oldLink = held != 0 && held != kPlayerGone && held != from && held != GetOwnPlayerId();
    if (proven && (held == 0 || oldLink) && SlotOfPlayer(from) == -1) {
        if (oldLink) {
            if (gNetMgr) gNetMgr->NetDropPeer(held);
            DropPlayer(held);
        }
        SendControlTo(from, MakeFourCC("aced"), uint32_t(s) | (uint32_t(kHandedOverWhileAway) << 8));
        return;
    }
    // A wrong answer was a guess: the machine leaves the session, so that a secret cannot be tried at leisure.
    RefuseSeat(s, from, true);
}

bool TMultiplayerMgr::IsSeatHolder(int slot, uint32_t playerId) const
{
    // A seat with a secret goes back only to the machine that proves it (a challenge); one without (a game
    // saved before seats had secrets) to the player the session knows by the name the seat keeps.
    if (slot < 0 || slot >= kNumSlots || fSeatSecrets[size_t(slot)] != 0 || !fPlayerNameOf) return false;
    const std::string name = fPlayerNameOf(playerId);
    const std::string& kept = fSlotNames[size_t(slot)];
    // The session keeps a name of at most 31 characters.
    return !name.empty() && name == kept.substr(0, std::min<size_t>(kept.size(), os::kSessMaxNameBytes));
}

void TMultiplayerMgr::AskedForSeat(int slot, uint32_t playerId)
{
    const TGreatPower* power = slot < kNumGreatPowers ? gGreatPowers[size_t(slot)] : nullptr;
    const bool fromSelf = playerId == GetOwnPlayerId();
    if (slot < 0 || slot >= kNumSlots || (!power && !fromSelf)) {
        RefuseSeat(slot, playerId, false);
        return;
    }
    const uint32_t held = fPlayerIds[size_t(slot)];
    const int other = SlotOfPlayer(playerId);
    // The host itself, or a machine that already holds the seat again, has it at once.
    if (fromSelf || held == playerId) {
        GiveSeatBack(slot, playerId);
        return;
    }
    // A seat whose player's machine left while the game ran is the computer's now, or is still held by the
    // old link of a machine that lost it and joined again before this host found the loss: a machine that
    // proves it held the seat is told that the computer plays its power (TakeSeatAnswer), and does not get it
    // back; one that cannot prove it hears who holds the seat, and leaves.
    if (held != kPlayerGone && other == -1 && fSessionState == kSessionGoing && !fAwaitingStart &&
        fSeatSecrets[size_t(slot)] != 0) {
        AskForSeat(slot, playerId);
        return;
    }
    // A seat left by its player goes back to that player only, and a machine holds one seat at most.
    if (held != kPlayerGone || other != -1) {
        RefuseSeat(slot, playerId, false);
        return;
    }
    if (fSeatSecrets[size_t(slot)] != 0)
        AskForSeat(slot, playerId);
    else if (IsSeatHolder(slot, playerId))
        GiveSeatBack(slot, playerId);
    else
        RefuseSeat(slot, playerId, false);
}

void TMultiplayerMgr::GiveSeatBack(int slot, uint32_t playerId)
{
    std::erase_if(fSeatChallenges, [playerId](const SeatChallenge& c) { return c.playerId == playerId; });
    // The record's copy here gives the seat its new secret, for its player alone.
    SendSlotRecord(slot, playerId, fSlotNames[size_t(slot)], fSlotDisplayNames[size_t(slot)], kDestAllAndLocal);
    // Everybody else hears who is back.
    std::string back = SessionNotice(10);
    if (const size_t at = back.find("[1]"); at != std::string::npos) back.replace(at, 3, ShownPlayerName(slot));
    if (!back.empty()) SendText(back, uint8_t(0x7F & ~(1u << slot)), -1);
    // The rejoined player's next state is whole: the delta copy starts afresh.
    if (gDiplomacyMgr) gDiplomacyMgr->fSyncCopy.clear();
}

void TMultiplayerMgr::RefuseSeat(int slot, uint32_t playerId, bool guessed)
{
    // A machine that asks for a seat another player holds hears who holds it before the refusal: the seat's
    // owner learns why its game does not go on.
    const uint32_t held = slot >= 0 && slot < kNumSlots ? fPlayerIds[size_t(slot)] : 0;
    if (held != 0 && held != kPlayerGone && held != playerId) {
        std::string text = SessionNotice(kSeatHeldNotice);
        if (const size_t at = text.find("[1]"); at != std::string::npos) text.replace(at, 3, ShownPlayerName(slot));
        NetMessage note = MakeNetMessage(kMsgText);
        note.SetText(netf::kTextText, text);
        note.Set(netf::kTextRecipients, 0xFF);
        note.Set(netf::kTextSenderSlot, -1);
        note.SetTo(playerId);
        if (!text.empty() && gNetMgr) gNetMgr->NetSend(note, false);
    }
    SendControlTo(playerId, MakeFourCC("foff"), kSeatRefusedNote);
    if (guessed && gNetMgr) gNetMgr->NetDropPeer(playerId);
}
