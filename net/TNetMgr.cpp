// The network transport: provider list, hosting and joining, the host search, sends with the local
// loop-back, the receive pump with the service's notices, the keep-alive check and the error box.
#include "net/TNetMgr.h"

#include <algorithm>
#include <cstring>

#include "framework/UViewMgr.h"
#include "oslayer/Bytes.h"
#include "oslayer/MessageBox.h"
#include "world/countries/UGreatPower.h"
#include "world/turn/TSimMgr.h"

const os::RuntimeClass TNetMgr::kRuntimeClass = os::DeclareClass<TNetMgr, TObject>("TNetMgr");

const os::SessionGuid kTalvorensiaApplicationGuid = {0x6b, 0x3e, 0x91, 0x0c, 0x52, 0xd4, 0x4a, 0x8f,
                                                     0xa7, 0x19, 0x2e, 0x64, 0xc1, 0x0b, 0x77, 0x35};

CNetDirectPlay gDirectPlay;
std::vector<NetGuidEntry> gNetProviders;
std::vector<NetGuidEntry> gNetSessions;
std::deque<std::vector<uint8_t>> gNetLoopback;
TNetMgr* gNetMgr = nullptr;

NetTransportHooks& NetHooks()
{
    static NetTransportHooks hooks;
    return hooks;
}

namespace {

// String lists of the network notices.
constexpr int32_t kSessionLostList = 10073;
constexpr int32_t kSessionLostEntry = 6;
constexpr int32_t kNetNotesList = 10050;
constexpr int32_t kReconnectFailedEntry = 25;

// Copies text into a fixed buffer, cut to fit and always terminated.
template <size_t N>
void CopyCut(char (&to)[N], const char* from)
{
    std::memset(to, 0, N);
    if (from) std::strncpy(to, from, N - 1);
}

void ShowText(const std::string& text)
{
    if (NetHooks().fShowMessage) NetHooks().fShowMessage(text);
    else if (gViewMgr) gViewMgr->ShowSessionNote(text);
    else os::ShowMessageBox("Talvorensia", text, os::BoxKind::kWarning);
}

void ShowListText(int32_t list, int32_t index)
{
    if (NetHooks().fShowListMessage) {
        NetHooks().fShowListMessage(list, index);
    } else if (gViewMgr) {
        std::string text;
        if (gSimMgr) gSimMgr->GetListString(list, index - 1, text);
        gViewMgr->ShowSessionNote(text);
    }
}

struct NamedCode {
    int32_t code;
    const char* name;
};

consteval int32_t DpResult(uint32_t code) { return int32_t(0x88770000u | code); }

// The forty result names the error box shows.
constexpr NamedCode kNamedCodes[] = {
    {0, "DP_OK"},
    {int32_t(0x80004001), "DPERR_UNSUPPORTED"},
    {int32_t(0x80004002), "DPERR_NOINTERFACE"},
    {int32_t(0x80004005), "DPERR_GENERIC"},
    {int32_t(0x8007000E), "DPERR_NOMEMORY"},
    {int32_t(0x80070057), "DPERR_INVALIDPARAM"},
    {DpResult(5), "DPERR_ALREADYINITIALIZED"},
    {DpResult(10), "DPERR_ACCESSDENIED"},
    {DpResult(20), "DPERR_ACTIVEPLAYERS"},
    {DpResult(30), "DPERR_BUFFERTOOSMALL"},
    {DpResult(40), "DPERR_CANTADDPLAYER"},
    {DpResult(50), "DPERR_CANTCREATEGROUP"},
    {DpResult(60), "DPERR_CANTCREATEPLAYER"},
    {DpResult(70), "DPERR_CANTCREATESESSION"},
    {DpResult(80), "DPERR_CAPSNOTAVAILABLEYET"},
    {DpResult(90), "DPERR_EXCEPTION"},
    {DpResult(120), "DPERR_INVALIDFLAGS"},
    {DpResult(130), "DPERR_INVALIDOBJECT"},
    {DpResult(150), "DPERR_INVALIDPLAYER"},
    {DpResult(160), "DPERR_NOCAPS"},
    {DpResult(170), "DPERR_NOCONNECTION"},
    {DpResult(190), "DPERR_NOMESSAGES"},
    {DpResult(200), "DPERR_NONAMESERVERFOUND"},
    {DpResult(210), "DPERR_NOPLAYERS"},
    {DpResult(220), "DPERR_NOSESSIONS"},
    {DpResult(230), "DPERR_SENDTOOBIG"},
    {DpResult(240), "DPERR_TIMEOUT"},
    {DpResult(250), "DPERR_UNAVAILABLE"},
    {DpResult(270), "DPERR_BUSY"},
    {DpResult(280), "DPERR_USERCANCEL"},
    {DpResult(290), "DPERR_CANNOTCREATESERVER"},
    {DpResult(300), "DPERR_PLAYERLOST"},
    {DpResult(310), "DPERR_SESSIONLOST"},
    {DpResult(1000), "DPERR_BUFFERTOOLARGE"},
    {DpResult(1010), "DPERR_CANTCREATEPROCESS"},
    {DpResult(1020), "DPERR_APPNOTSTARTED"},
    {DpResult(1030), "DPERR_INVALIDINTERFACE"},
    {DpResult(1040), "DPERR_NOSERVICEPROVIDER"},
    {DpResult(1050), "DPERR_UNKNOWNAPPLICATION"},
    {DpResult(1070), "DPERR_NOTLOBBIED"},
};

} // namespace

const char* NetErrorName(int32_t result)
{
    for (const NamedCode& c : kNamedCodes)
        if (c.code == result) return c.name;
    return nullptr;
}

std::string NetErrorText(int32_t result)
{
    const char* name = NetErrorName(result);
    return name ? std::string("DirectPlay Error: ") + name : std::string("A network error has occured");
}

// --- CNetDirectPlay ---

bool CNetDirectPlay::OnProviderFound(const os::SessionGuid& guid, const std::string& name, int32_t, int32_t)
{
    // (The service offers no modem or serial provider, which the list would leave out.) An enumeration made
    // for the provider dialog, outside the set-up screen's fill, finds the set-up's lines again: they are
    // kept once, so that the set-up's indices stay as they are.
    const bool listed = std::any_of(gNetProviders.begin(), gNetProviders.end(),
                                    [&](const NetGuidEntry& e) { return e.fGuid == guid; });
    if (!listed) gNetProviders.push_back({guid, name});
    gDirectPlayProviders.push_back({guid, name});
    return true;
}

bool CNetDirectPlay::OnSessionFound(const os::SessionDesc& desc, int32_t&, uint32_t)
{
    gNetSessions.push_back({desc.instance, desc.name});
    return true;
}

void CNetDirectPlay::PrepareCreateDesc()
{
    fPlayerDataValue = 1;
    fSessionDesc.application = kTalvorensiaApplicationGuid;
    fSessionDesc.maxPlayers = 7;
    fSessionDesc.name = fSessionName;
    // The join password, when one is set, is required of every joiner (checked without being sent).
    fSessionDesc.password = fPassword;
}

void CNetDirectPlay::PrepareJoinDesc()
{
    fPlayerDataValue = 0;
    fSessionDesc.application = kTalvorensiaApplicationGuid;
    fSessionDesc.password = fPassword;
    gNetSessions.clear();
}

bool CNetDirectPlay::PickSession(os::SessionGuid& instance)
{
    if (gNetSessions.empty()) {
        ShowText("No games found to join.");
        return false;
    }
    // Without a join dialog the last session found is taken: the one the dialog selects at first.
    int picked = int(gNetSessions.size()) - 1;
    if (NetHooks().fPickSession) picked = NetHooks().fPickSession(gNetSessions, fPlayerName);
    const bool ok = picked >= 0 && picked < int(gNetSessions.size());
    if (ok) instance = gNetSessions[size_t(picked)].fGuid;
    gNetSessions.clear();
    return ok;
}

bool CNetDirectPlay::OnPlayerFound(uint32_t id, int32_t, const std::string&, uint32_t)
{
    if (!fFindingHost) return false;
    uint8_t data[4] = {};
    size_t size = sizeof data;
    if (!GetPlayerData(id, data, size)) {
        if (gNetMgr) gNetMgr->ReportNetError(fLastResult);
        return false;
    }
    // The host mark counts only from the session's creator: a player cannot pose as host by its data.
    if (os::LoadU32LE(data) == 1 && fInterface && id == fInterface->CreatorId()) {
        fHostPlayerId = id;
        return false;
    }
    return true;
}

void CNetDirectPlay::Forget()
{
    CDirectPlay::Forget();
    fHostPlayerId = 0;
    std::memset(fPassword, 0, sizeof fPassword);
    std::memset(fSessionName, 0, sizeof fSessionName);
    fPlayerName.clear();
    fPlayerDataValue = 0;
    fFindingHost = false;
}

void ForgetNetworkSession()
{
    gDirectPlay.Forget();
    gNetProviders.clear();
    gNetSessions.clear();
    gNetLoopback.clear();
    gDirectPlayProviders.clear();
}

bool CNetDirectPlay::FindHost()
{
    fHostPlayerId = 0;
    fFindingHost = true;
    const bool ok = EnumPlayers(true);
    fFindingHost = false;
    return ok && fHostPlayerId != 0;
}

// --- TNetMgr ---

void TNetMgr::NetStartup() {}
bool TNetMgr::NetInit() { return true; }
void TNetMgr::NetReset()
{
    gDirectPlay.Close();
    // What this machine sent itself in the closed session belongs to that session.
    gNetLoopback.clear();
    fHoldNotices = false;
    fHeldNotices.clear();
}

bool TNetMgr::NetCloseSession()
{
    gDirectPlay.Close();
    gNetLoopback.clear();
    fHoldNotices = false;
    fHeldNotices.clear();
    return true;
}

bool TNetMgr::NetFillProtocolList(TView* picture)
{
    gNetProviders.clear();
    const bool ok = gDirectPlay.EnumerateProviders();
    if (picture && NetHooks().fAddProtocolItem)
        for (size_t n = 0; n < gNetProviders.size(); ++n)
            NetHooks().fAddProtocolItem(*picture, int(n), gNetProviders[n].fName);
    return ok;
}

bool TNetMgr::NetOpenProvider(int32_t index, int32_t, const char* gameName)
{
    CopyCut(gDirectPlay.fSessionName, gameName);
    if (index < 0 || size_t(index) >= gNetProviders.size()) {
        ReportNetError(os::kSessErrInvalidParam);
        return false;
    }
    if (!gDirectPlay.OpenProvider(&gNetProviders[size_t(index)])) {
        ReportNetError(gDirectPlay.fLastResult);
        return false;
    }
    return true;
}

bool TNetMgr::NetHostSession(const char* gameName, const char* playerName, const char* password)
{
    CopyCut(gDirectPlay.fPassword, password);
    CopyCut(gDirectPlay.fSessionName, gameName);
    uint32_t id = 0;
    const uint8_t mark[4] = {1, 0, 0, 0};
    bool ok = gDirectPlay.CreateSession();
    if (ok)
        gDirectPlay.fInterface->SetGiveWay(
            [] { return NetHooks().fGiveWay ? NetHooks().fGiveWay() : std::vector<os::SessionPlayerId>{}; });
    if (ok) ok = gDirectPlay.CreatePlayer(id, playerName ? playerName : "");
    if (ok) {
        gDirectPlay.fOwnPlayerId = id;
        gDirectPlay.fHostPlayerId = id;
        ok = gDirectPlay.SetPlayerData(mark, sizeof mark);
    }
    // A provider pick the player cancelled is no error to report.
    if (!ok && gDirectPlay.fLastResult != kResultUserCancel) ReportNetError(gDirectPlay.fLastResult);
    return ok;
}

bool TNetMgr::NetJoinSession(int32_t, std::string& playerName, const char* password)
{
    CopyCut(gDirectPlay.fPassword, password);
    gDirectPlay.fPlayerName = playerName;
    if (!gDirectPlay.JoinSession()) return false;
    playerName = gDirectPlay.fPlayerName;
    uint32_t id = 0;
    if (!gDirectPlay.CreatePlayer(id, playerName)) return false;
    gDirectPlay.fOwnPlayerId = id;
    uint8_t data[4];
    os::StoreU32LE(data, uint32_t(gDirectPlay.fPlayerDataValue));
    if (!gDirectPlay.SetPlayerData(data, sizeof data)) return false;
    return gDirectPlay.FindHost();
}

uint32_t TNetMgr::NetGetOwnPlayerId() const { return gDirectPlay.fOwnPlayerId; }
void TNetMgr::NetSetLobbyFlag(int32_t) {}

void TNetMgr::NetReleasePlayer(uint32_t playerId)
{
    if (playerId == gDirectPlay.fOwnPlayerId && playerId != 0) gDirectPlay.DestroyPlayer(playerId);
}

void TNetMgr::NetDropPeer(uint32_t playerId)
{
    if (playerId != 0 && playerId != gDirectPlay.fOwnPlayerId && gSimMgr && gSimMgr->fNetworkRole == 1)
        gDirectPlay.DropRemotePlayer(playerId);
}

bool TNetMgr::NetReconnect()
{
    if (gSimMgr && gSimMgr->fNetworkRole == 2 && gDirectPlay.Rejoin() && gDirectPlay.FindHost()) return true;
    ShowListText(kNetNotesList, kReconnectFailedEntry);
    return false;
}

bool TNetMgr::NetSend(NetMessage& message, bool alsoLocal)
{
    const uint32_t length = message.Length();
    if (length < kNetMsgHeaderBytes || length > message.Bytes().size()) {
        ReportNetError(os::kSessErrInvalidParam);
        return false;
    }
    message.SetFrom(gDirectPlay.fOwnPlayerId);
    uint32_t to = message.To();
    if (to == kNetToHost) to = gDirectPlay.fHostPlayerId;
    const bool toSelf = to == gDirectPlay.fOwnPlayerId && to != kNetToAll;
    if (alsoLocal || toSelf)
        gNetLoopback.emplace_back(message.Bytes().begin(), message.Bytes().begin() + length);
    if (toSelf) return true;
    // A machine that waits for its seat back keeps what it sends of the game until then.
    if (NetHooks().fKeepUntilSeated && NetHooks().fKeepUntilSeated(message)) return true;
    // The host's message to everybody may be meant for the machines that hold a seat only.
    if (to == kNetToAll && NetHooks().fAudience)
        if (const std::optional<std::vector<uint32_t>> audience = NetHooks().fAudience(message)) {
            bool sent = true;
            for (const uint32_t id : *audience) sent = gDirectPlay.Send(id, message.Bytes().data(), length) && sent;
            if (!sent) ReportNetError(gDirectPlay.fInterface ? gDirectPlay.fLastResult : os::kSessErrNoConnection);
            return sent;
        }
    if (!gDirectPlay.Send(to, message.Bytes().data(), length)) {
        ReportNetError(gDirectPlay.fInterface ? gDirectPlay.fLastResult : os::kSessErrNoConnection);
        return false;
    }
    return true;
}

void TNetMgr::ActOnNotice(const std::vector<uint8_t>& notice)
{
    const uint32_t type = os::LoadU32LE(notice.data());
    if (type == os::kSessSysCreatePlayer && notice.size() >= os::kSessSystemMessageBytes) {
        if (os::LoadU32LE(notice.data() + 4) == os::kSessPlayerTypePlayer && NetHooks().fPlayerJoined)
            NetHooks().fPlayerJoined(os::LoadU32LE(notice.data() + 8));
    } else if (type == os::kSessSysDestroyPlayer && notice.size() >= os::kSessSystemMessageBytes) {
        if (os::LoadU32LE(notice.data() + 4) == os::kSessPlayerTypePlayer && NetHooks().fDropPlayer)
            NetHooks().fDropPlayer(os::LoadU32LE(notice.data() + 8));
    } else if (type == os::kSessSysSessionLost) {
        if (NetHooks().fPartOver && NetHooks().fPartOver()) return;
        ShowListText(kSessionLostList, kSessionLostEntry);
        if (NetHooks().fSessionLost) NetHooks().fSessionLost();
    }
}

std::optional<NetMessage> TNetMgr::NetReceive()
{
    while (!fHoldNotices && !fHeldNotices.empty()) {
        const std::vector<uint8_t> notice = std::move(fHeldNotices.front());
        fHeldNotices.pop_front();
        ActOnNotice(notice);
    }
    // A local copy is this machine's own message to itself: it arrives whether or not a session is open
    // (the copy of a send whose remote part failed included), and before anything from the session.
    if (!gNetLoopback.empty()) {
        NetMessage m(std::move(gNetLoopback.front()));
        gNetLoopback.pop_front();
        return m;
    }
    if (!gDirectPlay.fInterface) return std::nullopt;
    while (true) {
        uint32_t from = 0, to = 0;
        std::vector<uint8_t> buffer;
        if (!gDirectPlay.Receive(from, to, buffer)) {
            if (gDirectPlay.fLastResult != os::kSessErrNoMessages) ReportNetError(gDirectPlay.fLastResult);
            return std::nullopt;
        }
        if (buffer.empty()) return std::nullopt;
        if (from != 0) {
            // A block that is not one of the game's messages goes no further than here.
            if (CheckNetMessage(buffer) != NetMsgCheck::kOk) {
                ++fDropped;
                continue;
            }
            NetMessage m(std::move(buffer));
            m.SetFrom(from);
            m.SetTo(to);
            return m;
        }
        if (buffer.size() < 4) continue;
        if (!fHoldNotices) {
            ActOnNotice(buffer);
        } else if (fHeldNotices.size() < kMaxHeldNotices) {
            fHeldNotices.push_back(std::move(buffer));
        }
    }
}

void TNetMgr::NetFreeMessage(NetMessage& message) { message.Bytes().clear(); }
bool TNetMgr::NetMessageRejected(const NetMessage&) { return false; }

uint32_t TNetMgr::NetCheckPlayers()
{
    const NetMsgLayout* layout = FindNetMsgLayout(kMsgKeepAlive);
    NetMessage m(*layout);
    const int power = NetHooks().fCurrentPower ? NetHooks().fCurrentPower()
                                               : (gSimMgr ? gSimMgr->GetCurrentPower() : -1);
    m.Stamp(power);
    m.Set(netf::kKeepAliveRequest, 0);
    m.Set(netf::kKeepAliveSlot, power);
    m.SetFrom(gDirectPlay.fOwnPlayerId);
    uint32_t gone = 0;
    for (int i = 0; i < kNumGreatPowers; ++i) {
        const bool remoteHuman = NetHooks().fRemoteHuman
                                     ? NetHooks().fRemoteHuman(i)
                                     : (gGreatPowers[i] && gGreatPowers[i]->fHuman && gGreatPowers[i]->IsRemote());
        if (!remoteHuman || !NetHooks().fSlotPlayerId) continue;
        const std::optional<int64_t> slotId = NetHooks().fSlotPlayerId(i);
        if (!slotId) continue;
        if (*slotId == -2) {
            gone |= 1u << i;
            continue;
        }
        const uint32_t to = *slotId == -1 ? gDirectPlay.fHostPlayerId : uint32_t(*slotId);
        m.SetTo(to);
        if (!gDirectPlay.Send(to, m.Bytes().data(), m.Bytes().size())) {
            gone |= 1u << i;
            if (NetHooks().fDropPlayer) NetHooks().fDropPlayer(uint32_t(*slotId));
        }
    }
    return gone;
}

void TNetMgr::ReportNetError(int32_t result)
{
    // A send or a receive that fails because the session was lost says nothing itself: the session's notice of
    // it, which comes after everything the host sent before it went, tells the person once (or nothing, when
    // the host's word that this machine's part is over came first).
    if (result == os::kSessErrSessionLost) return;
    ShowText(NetErrorText(result));
}
