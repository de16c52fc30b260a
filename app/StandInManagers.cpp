// The stand-in managers: what start-up and shut-down need of them until the real ones exist.
#include "app/StandInManagers.h"

#include "app/NetworkHooks.h"

#include "framework/TView.h"
#include "framework/TWindow.h"
#include "framework/USmallViews.h"
#include "oslayer/Fs.h"
#include "app/TKelvoApplication.h"
#include "framework/ScreenNumbers.h"
#include "framework/UTextWidgets.h"
#include "net/NetBuilders.h"
#include "net/TNetMgr.h"
#include "platform/MainFrm.h"
#include "platform/ResourceMgr.h"
#include "platform/WAssetMgr.h"
#include "screens/shell/GameSetupPicture.h"
#include "screens/shell/LoungeViews.h"
#include "screens/shell/MapPreview.h"
#include "screens/shell/ShellScreens.h"
#include "screens/shell/SlotFiles.h"
#include "framework/UViewMgr.h"
#include "world/countries/UCountry.h"
#include "world/map/UMap.h"
#include "world/turn/TSimMgr.h"
#include "worldgen/UPlaceNames.h"

#include <ctime>

#include <string>

// Keeps the multiplayer manager's slots, names and session state, and carries them from the set-up
// screens through the lounge into a network game. The screens reach the manager through the
// functions InstallLoungeHooks puts in the hook tables, and the transport reports dropped players
// and lost sessions the same way. BeginSetup puts the session in 'prep', BeginGathering in 'init'
// and EndSession back in 'nada'. The network role lives in gSimMgr: HostGame sets 1, JoinGame 2
// and EndSession 0. A slot's id, status and names sit in parallel arrays under one index, so a
// change to one usually needs the others looked at too.
TMultiplayerMgr* gMultiplayerMgr = nullptr;

namespace {
int32_t gStartGameRequests = 0;
} // namespace

void StartGame(int32_t kind)
{
    (void)kind;
    ++gStartGameRequests;
}

int32_t StartGameRequests()
{
    return gStartGameRequests;
}


// ---- The multiplayer manager's slots, set-up and lounge ----

namespace {

constexpr uint32_t kSessionNone = 0x6e616461;  // 'nada'
constexpr uint32_t kSessionPrep = 0x70726570;  // 'prep'
constexpr uint32_t kSessionInit = 0x696e6974;  // 'init'
constexpr uint32_t kSessionGoing = 0x676f696e; // 'goin'
// Wraps to 4294967294 in the unsigned id arrays. It marks a slot whose player has left, as against
// 0, which marks a slot nobody holds.
constexpr uint32_t kGoneId = uint32_t(-2);

// Gives an empty string when there is no resource manager, so slots reset that early get blank
// names.
std::string FreeSlotText()
{
    std::string text;
    if (gResourceMgr) gResourceMgr->GetIndString(text, kListSessionNotices, 1);
    return text;
}

// 1 is the host and 2 a player who joined; 0 means no network game, and is also the answer while
// there is no gSimMgr.
int16_t NetRole()
{
    return gSimMgr ? gSimMgr->fNetworkRole : 0;
}

// Without a network manager this gives 0, the same value an unassigned slot holds, so compare it
// with slot ids only after ruling 0 out.
uint32_t LocalId()
{
    return gNetMgr ? gNetMgr->NetGetOwnPlayerId() : 0;
}

std::string MadeName()
{
    std::string name;
    MakeNameForLanguage(name);
    return name;
}

// The game's settings file: the asset manager's when it exists.
std::string Setting(const char* name, const std::string& fallback)
{
    return gAssetMgr ? gAssetMgr->GetSettingStringAt(name, fallback) : fallback;
}

// Without an asset manager the value is dropped silently; Setting then answers with the caller's
// fallback.
void StoreSetting(const std::string& value, const char* name)
{
    if (gAssetMgr) gAssetMgr->SetSettingStringAt(value, name);
}

} // namespace

// Puts the manager in its empty state but neither starts the network nor installs the idler;
// BeginSetup does both. It runs InstallLoungeHooks each time, which simply assigns the same hooks
// again.
void TMultiplayerMgr::Init(int32_t idleFrequency)
{
    TEventHandler::Init(nullptr);
    SetIdleFrequency(idleFrequency);
    fSubordinateHandler = nullptr;
    fPumpEnabled = 1;
    InstallNetworkHooks();
    InstallLoungeHooks();
    const std::string free = FreeSlotText();
    for (int slot = 0; slot < kSlots; ++slot) {
        fPlayerIds[size_t(slot)] = 0;
        fSlotStatus[size_t(slot)] = kSlotUnassigned;
        fSlotNames[size_t(slot)] = free;
        fSlotDisplayNames[size_t(slot)] = free;
    }
    fGameId = 0;
    fNextPhase = -1;
    fPhaseCode = -1;
    // The made-up default names wait for the set-up (BeginSetup): making them draws from the random
    // generator, which a game started without the network must not feel.
    fPlayerName = Setting("PlayerName", "");
    // JoinGame returns to this confirmed name when a join fails, so the two must start out equal.
    fConfirmedPlayerName = fPlayerName;
    fGameName = Setting("GameName", "");
}

// Writes back only the player's name; the game's name is stored by HostGame. The idler is taken
// out before the base class frees the handler, so that the application does not go on calling
// DoIdle on it, even if EndSession never ran.
void TMultiplayerMgr::Free()
{
    StoreSetting(fPlayerName, "PlayerName");
    if (gApplication) gApplication->InstallIdler(this, false);
    fSubordinateHandler = nullptr;
    RemoveNetworkHooks();
    TEventHandler::Free();
}

// Passes idle time on to the subordinate, if one is set, and ignores its answer.
bool TMultiplayerMgr::DoIdle(int32_t phase)
{
    if (fSubordinateHandler) fSubordinateHandler->DoIdle(phase);
    return false;
}

// Switching off clears whichever handler is set, without comparing it with the one passed in.
void TMultiplayerMgr::SetSubordinate(TEventHandler* handler, bool on)
{
    fPumpEnabled = 1;
    fSubordinateHandler = on ? handler : nullptr;
}

// A name is made up only when the settings gave none, and is then kept, so coming back to the
// set-up does not change it.
void TMultiplayerMgr::BeginSetup()
{
    if (fPlayerName.empty()) fPlayerName = fConfirmedPlayerName = MadeName();
    if (fGameName.empty()) fGameName = MadeName();
    if (gNetMgr) gNetMgr->NetInit();
    if (gApplication) gApplication->InstallIdler(this, true);
    PostShowScreen(kScreenMultiplayerSetup);
    // While this state lasts SendGameInfo sends nothing; BeginGathering ends it.
    fSessionState = kSessionPrep;
}

// Leaves the slots, their names and the game id as they were; ResetSlots is what clears those.
void TMultiplayerMgr::EndSession()
{
    if (gApplication) gApplication->InstallIdler(this, false);
    if (gSimMgr) gSimMgr->fNetworkRole = 0;
    if (gNetMgr) gNetMgr->NetCloseSession();
    fSessionState = kSessionNone;
    fSetupPicture = nullptr;
}

bool TMultiplayerMgr::CancelHostSetup()
{
    EndSession();
    PostShowScreen(kScreenStartMenu);
    return true;
}

// The picture is remembered before the list is filled and stays set even when filling fails and
// false is returned.
bool TMultiplayerMgr::OpenHostSetup(TView* picture)
{
    fSetupPicture = picture;
    if (!gNetMgr || !gNetMgr->NetFillProtocolList(picture)) return false;
    return true;
}

bool TMultiplayerMgr::PickProtocol(int32_t index, int32_t value)
{
    return gNetMgr && gNetMgr->NetOpenProvider(index, value, fGameName.c_str());
}

// Expects fGameName and fGameKind to be set beforehand, as the fSetGameName and fHostGame hooks
// do. The name is stored in the settings before the session is tried, so it is kept even if
// hosting fails.
bool TMultiplayerMgr::HostGame()
{
    StoreSetting(fGameName, "GameName");
    // 0 means no game, so the clock is read until it gives something else, in practice once. The
    // id is the time in seconds cut to 32 bits.
    fGameId = 0;
    while (fGameId == 0) fGameId = uint32_t(std::time(nullptr));
    if (!gNetMgr || !gNetMgr->NetHostSession(fGameName.c_str(), fPlayerName.c_str(), "")) return false;
    fSetupPicture = nullptr;
    if (gSimMgr) gSimMgr->fNetworkRole = 1;
    return true;
}

// Works on a copy of the player's name because joining may change it. Only a successful join makes
// the result both the current and the confirmed name; a failed one puts the confirmed name back
// and leaves the role alone.
bool TMultiplayerMgr::JoinGame(int32_t index)
{
    std::string name = fPlayerName;
    if (!gNetMgr || !gNetMgr->NetJoinSession(index, name, "")) {
        fPlayerName = fConfirmedPlayerName;
        return false;
    }
    fPlayerName = name;
    fConfirmedPlayerName = name;
    fSetupPicture = nullptr;
    if (gSimMgr) gSimMgr->fNetworkRole = 2;
    PostShowScreen(kScreenLounge);
    return true;
}

// Empties ids and statuses and writes the free-slot text straight into the lounge's views, which
// are found by adding the slot to 'nam0': slot 3 is 'nam3'. fSlotNames is not touched here. A null
// lounge skips the views but still clears the slots.
bool TMultiplayerMgr::OpenLounge(TView* lounge)
{
    fSetupPicture = lounge;
    const std::string free = FreeSlotText();
    for (int slot = 0; slot < kSlots; ++slot) {
        fPlayerIds[size_t(slot)] = 0;
        fSlotStatus[size_t(slot)] = kSlotUnassigned;
        if (lounge)
            if (auto* name = dynamic_cast<TStaticText*>(lounge->FindSubView(MakeFourCC("nam0") + FourCC(slot))))
                name->SetText(free, false);
    }
    if (lounge)
        if (TView* start = lounge->FindSubView(MakeFourCC("okay"))) start->SetShown(false, false);
    // Only a player who joined has to ask; the host holds the game's details itself and sends them
    // with SendGameInfo.
    if (NetRole() == 2) {
        NetMessage ask = MakeNetMessage(kMsgAskGameInfo);
        SendNetMessage(ask, kDestHost, false);
    }
    return true;
}

// Does at once what the 'cgop' command does later. ResetSlots also resets the network manager.
bool TMultiplayerMgr::ReturnToSetup()
{
    fSetupPicture = nullptr;
    ResetSlots();
    PostShowScreen(kScreenMultiplayerSetup);
    fGameId = 0;
    return true;
}

// Lowers the lobby flag that BeginGathering raised, after the word to proceed has gone out.
bool TMultiplayerMgr::StartFromLounge()
{
    fSetupPicture = nullptr;
    SendProceed();
    if (gNetMgr) gNetMgr->NetSetLobbyFlag(0);
    return true;
}

// Slot -1 asks for the current power's slot, or the player's own slot when there is no valid
// current power. An index still outside 0 to 6 gives status 0 rather than reading past the array.
uint32_t TMultiplayerMgr::GetSlotStatus(int slot)
{
    if (slot == -1) {
        const int16_t power = gSimMgr ? gSimMgr->GetCurrentPower() : -1;
        slot = power >= 0 && power < kSlots ? power : FindOwnSlot();
    }
    if (slot < 0 || slot >= kSlots) return 0;
    return fSlotStatus[size_t(slot)];
}

// Slot -1 refreshes all seven slots, one call each. A name stands bare only when the country is
// active and played by a person, local or remote; otherwise it goes in parentheses, so "Avalon"
// becomes "(Avalon)". Statuses are only ever lowered here, to dead or deca; an active country
// keeps the one it has. Without a gSimMgr every existing country counts as inactive.
void TMultiplayerMgr::UpdateSlotNames(int slot)
{
    if (slot == -1) {
        for (int s = 0; s < kSlots; ++s) UpdateSlotNames(s);
        return;
    }
    if (slot < 0 || slot >= kSlots) return;
    TCountry* power = gCountries[slot];
    if (!power) {
        fSlotNames[size_t(slot)].clear();
        fSlotStatus[size_t(slot)] = kSlotDead;
        return;
    }
    std::string name;
    TCountry::GetDisplayName(power, name);
    const bool active = gSimMgr && gSimMgr->IsCountryActive(slot);
    const bool person = gSimMgr && (gSimMgr->fStartBlock.fPlayerKind[size_t(slot)] == kPlayerPerson || gSimMgr->fStartBlock.fPlayerKind[size_t(slot)] == kPlayerRemote);
    if (!person || !active) name = "(" + name + ")";
    fSlotNames[size_t(slot)] = name;
    fSlotDisplayNames[size_t(slot)] = name;
    if (!active) fSlotStatus[size_t(slot)] = kSlotDeca;
}

uint32_t TMultiplayerMgr::MakeComputerPlayer(int power)
{
    if (power < 0 || power >= kSlots) return 0;
    // The power object itself is handed over by the networked great powers; here only the slot follows.
    fPlayerIds[size_t(power)] = 0;
    // Set before UpdateSlotNames, which may replace it with the dead or deca status; the other way
    // round that result would be lost.
    fSlotStatus[size_t(power)] = kSlotUnassigned;
    UpdateSlotNames(power);
    if (NetRole() != 1) return 0;
    // Only the host keeps the mask here. Power 2 clears bit 2, value 4, and leaves the others;
    // DropPlayer sets the same bit when a player leaves.
    fPlayerMask &= ~(1u << power);
    return fPlayerMask;
}

// From here SendGameInfo is no longer held back by 'prep', and a host that loses a player frees
// the slot instead of breaking off.
void TMultiplayerMgr::BeginGathering()
{
    fSessionState = kSessionInit;
    if (gNetMgr) gNetMgr->NetSetLobbyFlag(1);
}

void TMultiplayerMgr::DropPlayer(uint32_t playerId)
{
    for (int slot = 0; slot < kSlots; ++slot) {
        // Id 0 is shared by all unassigned slots, so without this test a call with 0 would drop
        // every one of them.
        if (fPlayerIds[size_t(slot)] != playerId || playerId == 0) continue;
        fSlotStatus[size_t(slot)] = kSlotAwol;
        // The message has an entry for each slot, but only the dropped one carries news: for slot
        // 2, entry 2 is the awol status and the other six are 'unkn'.
        NetMessage status = MakeNetMessage(kMsgSlotStatus);
        for (int k = 0; k < kSlots; ++k)
            status.Set(netf::kSlotStatus, k == slot ? kSlotAwol : MakeFourCC("unkn"), size_t(k));
        SendNetMessage(status, kDestAll, false);
        // Replacing the id keeps a second report of the same player from matching this slot again.
        fPlayerIds[size_t(slot)] = kGoneId;
        fPlayerMask |= 1u << slot;
        // While the host is still gathering, a lost player only empties the slot on all machines,
        // this one included; there is no message box and the set-up goes on.
        if (fSessionState == kSessionInit && NetRole() == 1) {
            SendSlotRecord(int8_t(slot), 0, "", "");
            continue;
        }
        std::string text;
        if (gResourceMgr) gResourceMgr->GetIndString(text, kListSessionNotices, 4);
        // Only the first "[1]" is replaced, and a text without it is shown as it stands.
        if (const size_t at = text.find("[1]"); at != std::string::npos) text.replace(at, 3, fSlotNames[size_t(slot)]);
        if (gViewMgr) gViewMgr->ShowMessageBox(text, MessagePictureSpec{}, 0, false);
        // Posted rather than done here, because resetting the slots at once would change the ids
        // this loop is still reading.
        if (!fSaveFlag) PostCancelGameOptions();
    }
}

// Marks the current power's slot gone while reconnecting is tried. On success the slot takes the
// local id afresh, since it may differ from the old one, and true is returned. On failure the slot
// goes awol, and the player is sent to a new game if one was running, otherwise to the set-up.
bool TMultiplayerMgr::HandleSessionLost()
{
    const int16_t power = gSimMgr ? gSimMgr->GetCurrentPower() : -1;
    const bool slotOk = power >= 0 && power < kSlots;
    if (slotOk) fPlayerIds[size_t(power)] = kGoneId;
    if (gNetMgr && gNetMgr->NetReconnect()) {
        if (slotOk) fPlayerIds[size_t(power)] = LocalId();
        return true;
    }
    if (slotOk) fSlotStatus[size_t(power)] = kSlotAwol;
    if (IsNetworkGameRunning())
        PostNewGameCommand();
    else
        PostCancelGameOptions();
    return false;
}

bool TrySaveNetworkGame(int32_t slot, const char* prefix, bool askUser)
{
    // Any answer but 0 blocks the save. With no network manager the check is skipped and the
    // result is that of SaveGameToSlot alone.
    if (gNetMgr && gNetMgr->NetCheckPlayers() != 0) {
        if (askUser) {
            std::string text;
            if (gResourceMgr) gResourceMgr->GetIndString(text, kListNetworkNotes, 40);
            PostModalMessage(text, 0);
        }
        return false;
    }
    return SaveGameToSlot(slot, prefix);
}

// Leaves the session state, the player mask and the names of player and game alone, so callers
// that end the session must do that through EndSession.
void ResetSlots()
{
    TMultiplayerMgr* mgr = gMultiplayerMgr;
    if (!mgr) return;
    const std::string free = FreeSlotText();
    for (int slot = 0; slot < TMultiplayerMgr::kSlots; ++slot) {
        mgr->fPlayerIds[size_t(slot)] = 0;
        mgr->fSlotStatus[size_t(slot)] = kSlotUnassigned;
        mgr->fSlotNames[size_t(slot)] = free;
        mgr->fSlotDisplayNames[size_t(slot)] = free;
    }
    mgr->fNextPhase = -1;
    mgr->fPhaseCode = -1;
    mgr->fGameId = 0;
    if (gNetMgr) gNetMgr->NetReset();
}

// The state alone is not enough: there must also be a current power, which HandleSessionLost and
// SendGameInfo rely on when they choose their course.
bool IsNetworkGameRunning()
{
    return gMultiplayerMgr && gMultiplayerMgr->fSessionState == kSessionGoing && gSimMgr &&
           gSimMgr->GetCurrentPower() >= 0;
}

// Goes to this machine as well as the others, so the sender gets the change by the same message
// and need not alter its own slot first.
void SendSlotRecord(int8_t slot, uint32_t playerId, const std::string& name, const std::string& name2)
{
    NetMessage m = MakeNetMessage(kMsgSlotRecord);
    m.Set(netf::kSlotRecordSlot, slot);
    m.Set(netf::kSlotRecordPlayer, playerId);
    m.SetText(netf::kSlotRecordName, name);
    m.SetText(netf::kSlotRecordShownName, name2);
    SendNetMessage(m, kDestAllAndLocal, true);
}

// Sends the game's details first and then one record for each of the seven slots, empty ones
// included with id 0. Unlike SendSlotRecord it leaves the local machine out, since the records are
// copied from its own slots. Nothing goes out without a map or during 'prep'.
void SendGameInfo()
{
    TMultiplayerMgr* mgr = gMultiplayerMgr;
    if (!mgr || !gMapMgr || mgr->fSessionState == kSessionPrep) return;
    NetMessage info = MakeNetMessage(kMsgGameInfo);
    info.SetText(netf::kInfoSeed, gMapMgr->fMapName);
    info.Set(netf::kInfoFlat, gMapMgr->fFlat);
    info.SetText(netf::kInfoGameName, mgr->fGameName);
    info.Set(netf::kInfoGameId, mgr->fGameId);
    // A running game is announced as 'load' whatever kind the host picked in the set-up.
    info.Set(netf::kInfoKind, IsNetworkGameRunning() ? MakeFourCC("load") : mgr->fGameKind);
    info.Set(netf::kInfoDifficulty, gSimMgr ? gSimMgr->fDifficulty : 0);
    SendNetMessage(info, kDestAll, false);
    for (int slot = 0; slot < TMultiplayerMgr::kSlots; ++slot) {
        NetMessage record = MakeNetMessage(kMsgSlotRecord);
        record.Set(netf::kSlotRecordSlot, slot);
        record.Set(netf::kSlotRecordPlayer, mgr->fPlayerIds[size_t(slot)]);
        record.SetText(netf::kSlotRecordName, mgr->fSlotNames[size_t(slot)]);
        record.SetText(netf::kSlotRecordShownName, mgr->fSlotDisplayNames[size_t(slot)]);
        SendNetMessage(record, kDestAll, false);
    }
}

namespace {

// The command 'cgop': back to the multiplayer set-up with the slots reset.
class TCancelGameOptionsCommand : public TCommand {
public:
    // The manager is looked up when the command runs, not when it is posted, because it may have
    // been replaced or removed in between.
    void DoIt() override
    {
        if (!gMultiplayerMgr) return;
        gMultiplayerMgr->fSetupPicture = nullptr;
        ResetSlots();
        PostShowScreen(kScreenMultiplayerSetup);
        gMultiplayerMgr->fGameId = 0;
    }
};

} // namespace

void PostCancelGameOptions()
{
    // Without an application there is no queue to post to, and the request is dropped.
    if (!gApplication) return;
    auto* command = new TCancelGameOptionsCommand();
    command->Init(int32_t(MakeFourCC("cgop")), gApplication);
    gApplication->PostCommand(command);
}

// Each hook reads gMultiplayerMgr when it is called and keeps no pointer of its own, so the hooks
// stay valid when the manager is replaced. Without a manager they answer 0, false or an empty
// string, or do nothing.
void InstallLoungeHooks()
{
    LoungeHooks& hooks = GetLoungeHooks();
    auto slotOk = [](int slot) { return gMultiplayerMgr && slot >= 0 && slot < TMultiplayerMgr::kSlots; };
    hooks.fPlayerId = [slotOk](int slot) -> int64_t {
        if (!slotOk(slot)) return 0;
        const uint32_t id = gMultiplayerMgr->fPlayerIds[size_t(slot)];
        // Widened as it is, the mark would become the positive id 4294967294, so it is translated
        // to the value the screens test for.
        return id == kGoneId ? kSlotPlayerGone : int64_t(id);
    };
    hooks.fGetSlotStatus = [](int slot) { return gMultiplayerMgr ? gMultiplayerMgr->GetSlotStatus(slot) : 0u; };
    hooks.fSlotName = [slotOk](int slot) {
        return slotOk(slot) ? gMultiplayerMgr->fSlotNames[size_t(slot)] : std::string();
    };
    hooks.fLocalPlayerId = [] { return int64_t(LocalId()); };
    hooks.fSaveFlag = [] { return gMultiplayerMgr && gMultiplayerMgr->fSaveFlag != 0; };
    hooks.fRunning = [] { return IsNetworkGameRunning(); };
    hooks.fIsHost = [] { return NetRole() == 1; };
    hooks.fGameName = [] { return gMultiplayerMgr ? gMultiplayerMgr->fGameName : std::string(); };
    hooks.fSetSubordinate = [](TView* lounge, bool on) {
        if (gMultiplayerMgr) gMultiplayerMgr->SetSubordinate(lounge, on);
    };
    hooks.fOpenLounge = [] {
        if (gMultiplayerMgr) gMultiplayerMgr->OpenLounge(gMultiplayerMgr->fSetupPicture);
    };
    hooks.fBeginGathering = [] {
        if (gMultiplayerMgr) gMultiplayerMgr->BeginGathering();
    };
    hooks.fReturnToSetup = [] {
        if (gMultiplayerMgr) gMultiplayerMgr->ReturnToSetup();
    };
    hooks.fStartFromLounge = [] {
        if (gMultiplayerMgr) gMultiplayerMgr->StartFromLounge();
    };
    hooks.fUpdateSlotNames = [](int slot) {
        if (gMultiplayerMgr) gMultiplayerMgr->UpdateSlotNames(slot);
    };
    hooks.fMakeComputerPlayer = [](int power) {
        return gMultiplayerMgr ? gMultiplayerMgr->MakeComputerPlayer(power) : 0u;
    };
    hooks.fAnnounceGame = [] {
        SendSlotRecord(-13, 0, "", "");
        SendGameInfo();
    };
    hooks.fClaimSlot = [](int slot) {
        const std::string name = gMultiplayerMgr ? gMultiplayerMgr->fPlayerName : std::string();
        SendClaimSlot(slot, name, gMultiplayerMgr ? gMultiplayerMgr->fConfirmedPlayerName : name);
    };
    hooks.fSendGameControl = [](uint32_t kind, int32_t value) { SendGameControl(kind, value, kDestAll); };
    hooks.fSendText = [](const std::string& text, uint8_t recipients, int sender) {
        SendText(text, recipients, sender);
    };
    hooks.fWorldMade = [] { return gMapMgr != nullptr; };
    hooks.fRemoteHuman = [](int power) {
        return power >= 0 && power < TMultiplayerMgr::kSlots && gCountries[power] && gCountries[power]->IsRemote();
    };
    hooks.fPostStep = [] { TSimMgr::PostStep(); };
    hooks.fPostNewGame = [] { PostNewGameCommand(); };

    hooks.fBeginSetup = [] {
        if (gMultiplayerMgr) gMultiplayerMgr->BeginSetup();
    };
    hooks.fEndSession = [] {
        if (gMultiplayerMgr) gMultiplayerMgr->EndSession();
    };
    hooks.fCancelHostSetup = [] { return gMultiplayerMgr && gMultiplayerMgr->CancelHostSetup(); };
    hooks.fOpenHostSetup = [](TView* picture) { return gMultiplayerMgr && gMultiplayerMgr->OpenHostSetup(picture); };
    hooks.fPickProtocol = [](int32_t index, int32_t value) {
        return gMultiplayerMgr && gMultiplayerMgr->PickProtocol(index, value);
    };
    // Changes the name in memory only; it reaches the settings when HostGame runs.
    hooks.fSetGameName = [](const std::string& name) {
        if (gMultiplayerMgr) gMultiplayerMgr->fGameName = name;
    };
    hooks.fHostGame = [](uint32_t kind) {
        if (!gMultiplayerMgr) return false;
        // Set before hosting, so that the game information sent afterwards carries the right kind.
        gMultiplayerMgr->fGameKind = kind;
        return gMultiplayerMgr->HostGame();
    };
    hooks.fJoinGame = [](int32_t index) { return gMultiplayerMgr && gMultiplayerMgr->JoinGame(index); };

    // The transport's screens: the protocol list's items and the join dialog.
    NetHooks().fAddProtocolItem = [](TView& picture, int index, const std::string& name) {
        auto* list = dynamic_cast<TRadioTextCluster*>(picture.FindSubView(MakeFourCC("prot")));
        if (!list) return;
        list->AddItem(MakeFourCC("pro0") + FourCC(index), index, name, 18, -1);
        const std::string wanted = gAssetMgr ? gAssetMgr->GetSettingStringAt("DefaultProtocol", "pro0") : "pro0";
        FourCC saved = MakeFourCC("pro0");
        // A setting that is not exactly four characters long is ignored and 'pro0' stands.
        if (wanted.size() == 4) {
            saved = 0;
            // Packs the characters with the first one highest, as the view codes are: "pro2" gives
            // 0x70726f32, which is 'pro0' plus 2 and so matches the item with index 2.
            for (const char c : wanted) saved = (saved << 8) | uint8_t(c);
        }
        // Items arrive one at a time, so the first is selected as a default and the saved one
        // takes over if it turns up later. If the saved protocol is not on offer, the first stays
        // selected.
        if (index == 0 || MakeFourCC("pro0") + FourCC(index) == saved)
            list->SelectItem(MakeFourCC("pro0") + FourCC(index), false);
    };
    GetShellScreenHooks().fTrySaveNetworkGame = &TrySaveNetworkGame;
    GetShellScreenHooks().fNetworkSaveFlag = [] { return gMultiplayerMgr && gMultiplayerMgr->fSaveFlag != 0; };

    // Unlike the lounge's fPlayerId, which answers 0, this gives no value for an unassigned or
    // invalid slot; a player who left still gives the gone mark.
    NetHooks().fSlotPlayerId = [](int slot) -> std::optional<int64_t> {
        if (!gMultiplayerMgr || slot < 0 || slot >= TMultiplayerMgr::kSlots) return std::nullopt;
        const uint32_t id = gMultiplayerMgr->fPlayerIds[size_t(slot)];
        if (id == 0) return std::nullopt;
        return id == kGoneId ? kSlotPlayerGone : int64_t(id);
    };
    NetHooks().fDropPlayer = [](uint32_t id) {
        if (gMultiplayerMgr) gMultiplayerMgr->DropPlayer(id);
    };
    NetHooks().fSessionLost = [] {
        if (gMultiplayerMgr) gMultiplayerMgr->HandleSessionLost();
    };
    // Copies what the hook holds at this moment, so it has to come after the assignment above.
    NetBuilderContext().fSlotPlayerId = NetHooks().fSlotPlayerId;
    // Gives -1 without a manager, the same value ResetSlots leaves in the phase code.
    NetBuilderContext().fPhaseCode = [] { return gMultiplayerMgr ? int16_t(gMultiplayerMgr->fPhaseCode) : int16_t(-1); };
    // The player's name is passed by reference, so a change made in the dialog reaches the caller.
    NetHooks().fPickSession = [](const std::vector<NetGuidEntry>& sessions, std::string& playerName) {
        return PickSessionInJoinDialog(sessions, playerName);
    };
}
