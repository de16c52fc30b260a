// The session service wrapper over our own session service (oslayer/Session.h).
#include "net/CDirectPlay.h"

#include <algorithm>

#include "oslayer/Bytes.h"
#include "oslayer/Window.h"
#include "oslayer/WindowKeys.h"
#include "world/text/NameCheck.h"

// Wraps one os::Session held in fInterface: CreateSession and JoinSession open a provider when
// none is open, fill fSessionDesc through a hook and pass it to the service. Service results go
// through Record into fLastResult. A failed create or join drops the interface, so the next
// attempt picks a provider afresh. CreatePlayer and SetPlayerData keep the name and data, from
// which Rejoin rebuilds the player in the session still described by fSessionDesc.
std::vector<NetGuidEntry> gDirectPlayProviders;
std::function<int(const std::vector<NetGuidEntry>& providers)> gProviderPickDialog;

CDirectPlay::~CDirectPlay() { Close(); }

bool CDirectPlay::Record(int32_t result)
{
    fLastResult = result;
    return !os::SessionFailed(result);
}

bool CDirectPlay::OnProviderFound(const os::SessionGuid& guid, const std::string& name, int32_t, int32_t)
{
    gDirectPlayProviders.push_back({guid, name});
    return true;
}

// The base hooks stop at the first entry; a subclass must override them to collect a list.
bool CDirectPlay::OnPlayerFound(uint32_t, int32_t, const std::string&, uint32_t) { return false; }
bool CDirectPlay::OnSessionFound(const os::SessionDesc&, int32_t&, uint32_t) { return false; }
void CDirectPlay::PrepareCreateDesc() {}
void CDirectPlay::PrepareJoinDesc() {}

// Ctrl is read again after each search, so the search goes on as long as the key is held.
bool CDirectPlay::OnEnumTimeout(int32_t& timeoutMs)
{
    if (!os::IsKeyDownNow(os::VK_CONTROL)) return false;
    timeoutMs += kSearchStepMs;
    return true;
}

// The provider dialog; where no dialog is installed, the first provider found (TCP, the one a LAN game
// uses).
bool CDirectPlay::PickProvider(os::SessionGuid& guid)
{
    const int picked = gProviderPickDialog ? gProviderPickDialog(gDirectPlayProviders)
                                           : (gDirectPlayProviders.empty() ? -1 : 0);
    // An answer outside the list counts as a cancel: with two providers, only 0 and 1 pick one.
    if (picked < 0 || size_t(picked) >= gDirectPlayProviders.size()) {
        fLastResult = kResultUserCancel;
        return false;
    }
    guid = gDirectPlayProviders[size_t(picked)].fGuid;
    return true;
}

// Picks nothing, so JoinSession can succeed only in a subclass that overrides this.
bool CDirectPlay::PickSession(os::SessionGuid&) { return false; }

bool CDirectPlay::EnumerateProviders()
{
    gDirectPlayProviders.clear();
    for (const os::SessionProviderInfo& p : os::SessionProviders())
        if (!OnProviderFound(p.guid, p.name, 1, 0)) break;
    return Record(os::kSessOk);
}

bool CDirectPlay::OpenProvider(const NetGuidEntry* entry)
{
    // A named provider replaces the open one; a null entry keeps whatever is open and asks for a
    // pick only when nothing is.
    if (entry && fInterface) {
        fInterface.reset();
    }
    if (fInterface) return true;
    os::SessionGuid guid{};
    if (entry) {
        // Copied out before the list is cleared below, since the entry may point into that list.
        guid = entry->fGuid;
    } else {
        EnumerateProviders();
        if (!PickProvider(guid)) return false;
    }
    const bool ok = Record(os::Session::Open(guid, fInterface));
    if (ok) fInterface->SetTimings(fTimings);
    gDirectPlayProviders.clear();
    return ok;
}

// Leaves fLastResult alone, so the caller can still report why the attempt failed.
void CDirectPlay::FailSession()
{
    gDirectPlayProviders.clear();
    fInterface.reset();
}

bool CDirectPlay::CreateSession()
{
    if (!OpenProvider(nullptr)) return false;
    // Wiped first so that nothing of an earlier session carries over; the hook runs after the
    // address is set and may replace it.
    fSessionDesc = {};
    fSessionDesc.address = fListenAddress;
    PrepareCreateDesc();
    if (!Record(fInterface->Create(fSessionDesc))) {
        FailSession();
        return false;
    }
    return true;
}

bool CDirectPlay::JoinSession()
{
    if (!OpenProvider(nullptr)) return false;
    fSessionDesc = {};
    PrepareJoinDesc();
    // Every round searches with this copy, whatever the hooks do to fSessionDesc meanwhile.
    const os::SessionDesc query = fSessionDesc;
    std::vector<os::SessionDesc> seen;
    int32_t timeout = os::IsKeyDownNow(os::VK_CONTROL) ? kLongSearchMs : kSearchMs;
    while (true) {
        std::vector<os::SessionDesc> found;
        // A failed round ends the join, even if earlier rounds found sessions.
        if (!Record(fInterface->EnumSessions(query, fSearchAddresses, timeout, found))) {
            FailSession();
            return false;
        }
        for (const os::SessionDesc& d : found) {
            // Later rounds can find the same host again; the instance GUID tells repeats apart, so
            // each session reaches the hook once.
            if (std::any_of(seen.begin(), seen.end(), [&](const os::SessionDesc& s) { return s.instance == d.instance; }))
                continue;
            // A session is listed by its name as the host gives it: one this machine could not show is passed over.
            if (CheckTypedName(d.name) != NameFault::kUsable) continue;
            // Stored before the hook runs, so the session that stops the listing can still be
            // picked.
            seen.push_back(d);
            int32_t ignored = timeout;
            // Leaves only this round's list; OnEnumTimeout still decides whether another search
            // follows.
            if (!OnSessionFound(d, ignored, 0)) break;
        }
        int32_t more = 0;
        if (!OnEnumTimeout(more) || more <= 0) break;
        // The next round lasts only the added time: with the base hook and Ctrl held throughout,
        // 5000 ms, then 500 ms each.
        timeout = more;
    }
    os::SessionGuid picked{};
    if (!PickSession(picked)) {
        FailSession();
        return false;
    }
    const auto chosen =
        std::find_if(seen.begin(), seen.end(), [&](const os::SessionDesc& s) { return s.instance == picked; });
    // The pick must be a session listed in this search; a GUID from elsewhere is refused.
    if (chosen == seen.end()) {
        Record(os::kSessErrNoSessions);
        FailSession();
        return false;
    }
    // Only the session and where it answers; the password is the one the join hook set.
    fSessionDesc.instance = chosen->instance;
    fSessionDesc.name = chosen->name;
    fSessionDesc.address = chosen->address;
    fSessionDesc.application = chosen->application;
    fSessionDesc.password = query.password;
    if (!Record(fInterface->Join(fSessionDesc))) {
        FailSession();
        return false;
    }
    return true;
}

// A re-join opens the kept description again; the service gives the machine a new player, which is made
// with the name and data it had, so the transport's own id stays right.
bool CDirectPlay::Rejoin()
{
    if (!fInterface) return Record(os::kSessErrNoConnection);
    // Only the session is closed. The interface stays, even when a step below fails, so Rejoin can
    // be called again.
    fInterface->Close();
    if (!Record(fInterface->Join(fSessionDesc))) return false;
    // No name and no id mean that no player was made, so there is none to restore.
    if (fRejoinName.empty() && fOwnPlayerId == 0) return true;
    uint32_t id = 0;
    // The new id goes to a local first, so a failed call leaves fOwnPlayerId as it was.
    if (!Record(fInterface->CreatePlayer(fRejoinName, id))) return false;
    fOwnPlayerId = id;
    return Record(fInterface->SetPlayerData(id, fRejoinData));
}

// May be called repeatedly. The description and player details stay, but Rejoin needs an open
// interface and fails after this.
void CDirectPlay::Close()
{
    gDirectPlayProviders.clear();
    if (fInterface) {
        fInterface->Close();
        fInterface.reset();
    }
}

void CDirectPlay::Forget()
{
    Close();
    fLastResult = os::kSessOk;
    fSessionDesc = {};
    fOwnPlayerId = 0;
    fRejoinName.clear();
    fRejoinData = 0;
}

// Does not set fOwnPlayerId: the caller must store the returned id there before Send or
// SetPlayerData, which act as that player.
bool CDirectPlay::CreatePlayer(uint32_t& id, const std::string& shortName)
{
    if (!fInterface) return Record(os::kSessErrNoConnection);
    fRejoinName = shortName;
    return Record(fInterface->CreatePlayer(shortName, id));
}

bool CDirectPlay::DestroyPlayer(uint32_t id)
{
    if (!fInterface) return Record(os::kSessErrNoConnection);
    return Record(fInterface->DestroyPlayer(id));
}

bool CDirectPlay::DropRemotePlayer(uint32_t id)
{
    if (!fInterface) return Record(os::kSessErrNoConnection);
    return Record(fInterface->DropPlayer(id));
}

bool CDirectPlay::EnumPlayers(bool remoteOnly)
{
    if (!fInterface) return Record(os::kSessErrNoConnection);
    std::vector<os::SessionPlayer> players;
    if (!Record(fInterface->EnumPlayers(remoteOnly, players))) return false;
    // A hook that stops early is no failure; the method still returns true.
    for (const os::SessionPlayer& p : players)
        if (!OnPlayerFound(p.id, int32_t(os::kSessPlayerTypePlayer), p.name, 0)) break;
    return true;
}

// Asks the service for the whole player list on each call and leaves fLastResult untouched, so a
// lookup cannot hide an earlier error.
std::string CDirectPlay::PlayerName(uint32_t id) const
{
    std::vector<os::SessionPlayer> players;
    if (!fInterface || os::SessionFailed(fInterface->EnumPlayers(false, players))) return {};
    for (const os::SessionPlayer& p : players)
        if (p.id == id) return p.name;
    return {};
}

bool CDirectPlay::Send(uint32_t to, const uint8_t* data, size_t size)
{
    // Without a provider fLastResult keeps its earlier value, unlike in the player calls.
    if (!fInterface) return false;
    return Record(fInterface->Send(fOwnPlayerId, to, data, size));
}

bool CDirectPlay::Receive(uint32_t& from, uint32_t& to, std::vector<uint8_t>& buffer)
{
    // Emptied first so that no bytes of the previous message remain when nothing arrives.
    buffer.clear();
    if (!fInterface) return true;
    return Record(fInterface->Receive(from, to, buffer));
}

bool CDirectPlay::SetPlayerData(const uint8_t* data, size_t size)
{
    if (!fInterface) return Record(os::kSessErrNoConnection);
    // Player data is exactly one 32-bit little-endian value: bytes 01 02 00 00 are stored as 513.
    if (size != 4) return Record(os::kSessErrInvalidParam);
    fRejoinData = os::LoadU32LE(data);
    return Record(fInterface->SetPlayerData(fOwnPlayerId, fRejoinData));
}

bool CDirectPlay::GetPlayerData(uint32_t id, uint8_t* data, size_t& size)
{
    if (!fInterface) return Record(os::kSessErrNoConnection);
    // On entry size is the room in data; when that is too small it returns the 4 bytes needed, and
    // data is not written.
    if (size < 4) {
        size = 4;
        return Record(os::kSessErrBufferTooSmall);
    }
    uint32_t value = 0;
    if (!Record(fInterface->GetPlayerData(id, value))) return false;
    os::StoreU32LE(data, value);
    size = 4;
    return true;
}
