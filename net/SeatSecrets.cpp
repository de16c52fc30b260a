// The seats' secrets: a seat of a restored game goes back to the machine of the player who held it, shown
// by the secret the host gave that player when it took the seat, never to a machine that merely knows the
// player's name.
#include <algorithm>

#include "net/NetBuilders.h"
#include "net/TMultiplayerMgr.h"
#include "net/TNetMgr.h"
#include "oslayer/Session.h"
#include "oslayer/SessionLinks.h"

namespace {

// As many machines as the session has links: a flood of secrets only pushes out the oldest.
constexpr size_t kMaxShownSecrets = 16;

uint32_t NewSeatSecret()
{
    uint32_t secret = 0;
    while (secret == 0) {
        uint8_t bytes[4] = {};
        os::FillRandom(bytes, sizeof bytes);
        secret = os::LoadU32LE(bytes);
    }
    return secret;
}

} // namespace

void TMultiplayerMgr::SendSeatSecret(int slot, uint32_t playerId)
{
    if (slot < 0 || slot >= kNumSlots || playerId == 0 || playerId == kPlayerGone || playerId == GetOwnPlayerId())
        return;
    uint32_t& secret = fSeatSecrets[size_t(slot)];
    if (secret == 0) secret = NewSeatSecret();
    NetMessage m = MakeNetMessage(kMsgGameControl);
    m.Set(netf::kControlKind, os::MakeFourCC("seat"));
    m.Set(netf::kControlValue, int32_t(secret));
    m.SetTo(playerId);
    if (gNetMgr) gNetMgr->NetSend(m, false);
}

void TMultiplayerMgr::TakeSeatSecret(const NetMessage& m, bool host)
{
    const auto secret = uint32_t(m.Get(netf::kControlValue));
    if (!host) {
        const int own = fOwnSlot >= 0 ? fOwnSlot : LocalSlot();
        if (own >= 0 && own < kNumSlots) fSeatSecrets[size_t(own)] = secret;
        return;
    }
    std::erase_if(fShownSecrets, [&m](const auto& shown) { return shown.first == m.From(); });
    if (fShownSecrets.size() >= kMaxShownSecrets) fShownSecrets.pop_front();
    fShownSecrets.emplace_back(m.From(), secret);
}

bool TMultiplayerMgr::IsSeatHolder(int slot, uint32_t playerId) const
{
    if (slot < 0 || slot >= kNumSlots) return false;
    if (const uint32_t secret = fSeatSecrets[size_t(slot)]; secret != 0) {
        const auto shown = std::find_if(fShownSecrets.begin(), fShownSecrets.end(),
                                        [playerId](const auto& s) { return s.first == playerId; });
        return shown != fShownSecrets.end() && shown->second == secret;
    }
    if (!fPlayerNameOf) return false;
    const std::string name = fPlayerNameOf(playerId);
    const std::string& kept = fSlotNames[size_t(slot)];
    // The session keeps a name of at most 31 characters.
    return !name.empty() && name == kept.substr(0, std::min<size_t>(kept.size(), os::kSessMaxNameBytes));
}

bool TMultiplayerMgr::ShowedWrongSecret(int slot, uint32_t playerId) const
{
    const bool shown = std::any_of(fShownSecrets.begin(), fShownSecrets.end(),
                                   [playerId](const auto& s) { return s.first == playerId; });
    return shown && !IsSeatHolder(slot, playerId);
}
