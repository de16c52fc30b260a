// The multiplayer manager: slots, session state, the message pump and the phase synchronisation.
#include "net/TMultiplayerMgr.h"

#include <algorithm>
#include <chrono>

#include "ai/TAutoGreatPower.h"
#include "military/UArmyMgr.h"
#include "military/UNavy.h"
#include "net/NetBuilders.h"
#include "net/NetDelta.h"
#include "net/NetGate.h"
#include "net/NetPowerState.h"
#include "net/NetStreams.h"
#include "net/StateDigest.h"
#include "net/NetworkedPowers.h"
#include "net/TNetMgr.h"
#include "oslayer/App.h"
#include "oslayer/Session.h"
#include "platform/McAppStream.h"
#include "world/countries/UCountry.h"
#include "world/countries/UGreatPower.h"
#include "world/countries/UMinor.h"
#include "world/diplomacy/TDiplomacyMgr.h"
#include "world/hooks/NetworkHooks.h"
#include "framework/ScreenNumbers.h"
#include "framework/TView.h"
#include "framework/UTextWidgets.h"
#include "platform/MainFrm.h"
#include "world/managers/TTradeMgr.h"
#include "world/map/UMap.h"
#include "world/savedgame/USavedGame.h"
#include "world/text/NameCheck.h"
#include "world/turn/AutoPlay.h"
#include "world/turn/SeedClock.h"
#include "world/turn/TSimMgr.h"

TMultiplayerMgr* gMultiplayerMgr = nullptr;

// Its runtime-class record names TObject as its base.
const os::RuntimeClass TMultiplayerMgr::kRuntimeClass = os::DeclareClass<TMultiplayerMgr, TObject>("TMultiplayerMgr");

namespace {

constexpr int32_t kScreenMultiplayerSetup = 1509;
constexpr size_t kMaxSlotName = 32;

TGreatPower* PowerAt(int p) { return p >= 0 && p < kNumGreatPowers ? gGreatPowers[p] : nullptr; }

std::string FreeSlotText() { return SessionNotice(1); }

} // namespace

std::string SessionNotice(int entry)
{
    std::string text;
    if (gSimMgr) gSimMgr->GetListString(kSessionNoticesList, entry - 1, text);
    return text;
}

std::string NetworkNote(int entry, const std::string& argument)
{
    std::string text;
    if (gSimMgr) gSimMgr->GetListString(kNetworkNotesList, entry - 1, text);
    if (const size_t at = text.find("[1]"); at != std::string::npos) text.replace(at, 3, argument);
    return text;
}

// The bytes one pump takes from the transport before it returns to the game.
constexpr size_t kMaxPumpedBytes = size_t(4) << 20;

bool IsHeldPhaseResult(uint32_t type)
{
    switch (type) {
    case kMsgPlayerMask:
    case kMsgDiplomacyDelta:
    case kMsgCapitalSite:
    case kMsgCountryTable:
    case kMsgPhaseDone:
    case kMsgPolicyTables:
    case kMsgCityState:
    case kMsgCountryState:
    // What the host's later phases change of the map and the countries (a province conquered in combat, a
    // nation's surrender): a machine still inside its own phases takes it when it reaches the same point.
    case kMsgProvinceOwner:
    case kMsgTileRecord:
    case kMsgProvinceRecord:
    case kMsgCountryEvent:
    case kMsgPowerNotice:
    case kMsgNavyStream:
    case kMsgUnitsStream:
    case kMsgCiviliansStream: return true;
    default: return false;
    }
}

int64_t NetNowSeconds()
{
    return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// --- Life ---------------------------------------------------------------------------------------------

void TMultiplayerMgr::Init(int32_t idleFrequency)
{
    TEventHandler::Init(nullptr);
    SetIdleFrequency(idleFrequency);
    fSubordinate = nullptr;
    fSpareByte = 0;
    fPumpEnabled = 1;
    if (!gNetMgr) {
        gNetMgr = new TNetMgr();
        gNetMgr->NetStartup();
    }
    for (int s = 0; s < kNumSlots; ++s) SetSlot(s, 0, FreeSlotText(), FreeSlotText());
    SetGameIdentifier(0);
    fNextPhase = -1;
    fPhaseCode = -1;
    gNetMgr->NetReset();
    NetBuilderHooks& b = NetBuilderContext();
    b.fPhaseCode = [] { return gMultiplayerMgr ? int16_t(gMultiplayerMgr->fPhaseCode) : int16_t(-1); };
    b.fSlotPlayerId = [](int slot) -> std::optional<int64_t> {
        if (!gMultiplayerMgr || slot < 0 || slot >= kNumSlots) return std::nullopt;
        const uint32_t id = gMultiplayerMgr->fPlayerIds[size_t(slot)];
        if (id == 0) return std::nullopt;
        return id == kPlayerGone ? int64_t(-2) : int64_t(id);
    };
    // The host's gate takes a player's message only as from the seat that player holds: in the lounge that is
    // the seat claimed, not the power at the controls.
    b.fSenderSlot = [] { return gMultiplayerMgr ? gMultiplayerMgr->LocalSlot() : -1; };
    gMakeNetworkPower = &MakeNetworkGreatPower;
    gMakeNetworkMinor = &MakeNetworkMinor;
    gPersonPlaysElsewhere = [](int power) {
        return gMultiplayerMgr && power >= 0 && power < kNumSlots &&
               gMultiplayerMgr->IsOtherPlayer(gMultiplayerMgr->fPlayerIds[size_t(power)]);
    };
    gMakeNetworkGameRecord = [] { return gMultiplayerMgr ? gMultiplayerMgr->MakeRecord() : NetworkGameRecord{}; };
    gRestoreNetworkGame = [](const NetworkGameRecord& record) {
        if (gMultiplayerMgr) gMultiplayerMgr->Restore(record);
    };
    gRemotePowerLeftPlay = [](int power) {
        if (gMultiplayerMgr) gMultiplayerMgr->AnnouncePowerLost(power);
    };
    gOpenPhaseSync = [](int finished, int next) {
        if (gMultiplayerMgr) gMultiplayerMgr->SetPhase(finished, next);
    };
    gHostPlaysNoMoreTurns = [] { return gMultiplayerMgr && gMultiplayerMgr->HostPlaysNoMoreTurns(); };
    gFinishPhaseSync = [] {
        if (!gMultiplayerMgr) return int(kPhNoPhase);
        const int next = gMultiplayerMgr->fNextPhase;
        gMultiplayerMgr->FinishPhase();
        return next;
    };
    gNetworkWaitPump = [] {
        if (!gMultiplayerMgr) return false;
        gMultiplayerMgr->DoIdle(gSimMgr ? gSimMgr->fPhase : -1);
        return gMultiplayerMgr->fPhaseCode != -1;
    };
    fPlayerNameOf = [](uint32_t id) { return gDirectPlay.PlayerName(id); };
    NetTransportHooks& t = NetHooks();
    t.fDropPlayer = [](uint32_t id) {
        if (gMultiplayerMgr) gMultiplayerMgr->DropPlayer(id);
    };
    t.fPlayerJoined = [](uint32_t id) {
        if (gMultiplayerMgr) gMultiplayerMgr->NotePlayerJoined(id);
    };
    t.fGiveWay = [] {
        return gMultiplayerMgr ? gMultiplayerMgr->MachinesToGiveWay() : std::vector<uint32_t>{};
    };
    t.fAudience = [](const NetMessage& m) -> std::optional<std::vector<uint32_t>> {
        if (!gMultiplayerMgr) return std::nullopt;
        return gMultiplayerMgr->AudienceOf(m);
    };
    t.fKeepUntilSeated = [](const NetMessage& m) { return gMultiplayerMgr && gMultiplayerMgr->KeepUntilSeated(m); };
    // A lost session is this manager's to handle wherever the game runs, in a window or headless.
    t.fSessionLost = [] {
        if (gMultiplayerMgr) gMultiplayerMgr->HandleSessionLost();
    };
    t.fPartOver = [] {
        return gMultiplayerMgr &&
               (gMultiplayerMgr->fOwnPowerLost || gMultiplayerMgr->fOwnPowerHandedOver || gMultiplayerMgr->fHostEnded);
    };
    t.fSlotPlayerId = b.fSlotPlayerId;
    t.fRemoteHuman = [](int power) {
        if (!gMultiplayerMgr || power < 0 || power >= kNumSlots) return false;
        return gMultiplayerMgr->IsOtherPlayer(gMultiplayerMgr->fPlayerIds[size_t(power)]);
    };
}

void TMultiplayerMgr::Free()
{
    if (gApplication) gApplication->InstallIdler(this, false);
    fSubordinate = nullptr;
    if (gMultiplayerMgr == this) gMultiplayerMgr = nullptr;
    gOpenPhaseSync = nullptr;
    gFinishPhaseSync = nullptr;
    gHostPlaysNoMoreTurns = nullptr;
    gNetworkWaitPump = nullptr;
    gMakeNetworkPower = nullptr;
    gMakeNetworkMinor = nullptr;
    gPersonPlaysElsewhere = nullptr;
    gMakeNetworkGameRecord = nullptr;
    gRestoreNetworkGame = nullptr;
    gRemotePowerLeftPlay = nullptr;
    NetBuilderContext().fPhaseCode = nullptr;
    NetBuilderContext().fSlotPlayerId = nullptr;
    NetBuilderContext().fSenderSlot = nullptr;
    NetHooks().fDropPlayer = nullptr;
    NetHooks().fPlayerJoined = nullptr;
    NetHooks().fGiveWay = nullptr;
    NetHooks().fAudience = nullptr;
    NetHooks().fKeepUntilSeated = nullptr;
    NetHooks().fSessionLost = nullptr;
    NetHooks().fPartOver = nullptr;
    NetHooks().fSlotPlayerId = nullptr;
    NetHooks().fRemoteHuman = nullptr;
    if (gNetMgr) {
        gNetMgr->NetCloseSession();
        gNetMgr->Free();
        gNetMgr = nullptr;
    }
    // The session goes with its manager: the next one (a fresh manager's) starts from nothing of it.
    ForgetNetworkSession();
    TEventHandler::Free();
}

void TMultiplayerMgr::ResetSlots()
{
    fAwaitingStart = false;
    for (int s = 0; s < kNumSlots; ++s) SetSlot(s, 0, FreeSlotText(), FreeSlotText());
    fPlayerMask = 0;
    ForgetQueues();
    for (auto& asked : fAskedQuestions) asked.clear();
    fLostPowerPlayers.clear();
    fSeatSecrets.fill(0);
    fSeatChallenges.clear();
}

void TMultiplayerMgr::ForgetQueues()
{
    fHeldMessages.clear();
    fHeldBytes = 0;
    fDeferredMessages.clear();
    fDeferredBytes = 0;
    fSeatAwaited = false;
    fKeptUntilSeated.clear();
    fKeptUntilSeatedBytes = 0;
    fSeatsKnown = true;
    fKeptUntilSeatsKnown.clear();
}

bool TMultiplayerMgr::KeepUntilSeated(const NetMessage& m)
{
    if (!fSeatAwaited || Role() != kRoleClient || SeatlessMaySend(m)) return false;
    const size_t size = m.Bytes().size();
    if (fKeptUntilSeated.size() >= kMaxHeldMessages || fKeptUntilSeatedBytes + size > kMaxHeldBytes) return false;
    fKeptUntilSeatedBytes += size;
    fKeptUntilSeated.push_back(m);
    return true;
}

void TMultiplayerMgr::SendKeptUntilSeated()
{
    fSeatAwaited = false;
    std::deque<NetMessage> kept;
    kept.swap(fKeptUntilSeated);
    fKeptUntilSeatedBytes = 0;
    for (NetMessage& m : kept)
        if (gNetMgr) gNetMgr->NetSend(m, false);
}

void TMultiplayerMgr::SetSlot(int slot, uint32_t playerId, const std::string& name, const std::string& shownName)
{
    if (slot < 0 || slot >= kNumSlots) return;
    if (playerId != 0) std::erase(fLostPowerPlayers, playerId);
    if (fPlayerIds[size_t(slot)] != playerId) {
        fLedgers[size_t(slot)] = {};
    }
    fPlayerIds[size_t(slot)] = playerId;
    fSlotNames[size_t(slot)] = name.substr(0, kMaxSlotName);
    fSlotDisplayNames[size_t(slot)] = shownName.substr(0, kMaxSlotName);
    fSlotStatus[size_t(slot)] = kSlotUnassigned;
}

int16_t TMultiplayerMgr::Role() const { return gSimMgr ? gSimMgr->fNetworkRole : kRoleSingle; }

uint32_t TMultiplayerMgr::GetOwnPlayerId() const { return gNetMgr ? gNetMgr->NetGetOwnPlayerId() : 0; }

int TMultiplayerMgr::SlotOfPlayer(uint32_t playerId) const
{
    if (playerId == 0 || playerId == kPlayerGone) return -1;
    for (int s = kNumSlots - 1; s >= 0; --s)
        if (fPlayerIds[size_t(s)] == playerId) return s;
    return -1;
}

std::string TMultiplayerMgr::ShownPlayerName(int slot) const
{
    if (slot < 0 || slot >= kNumSlots) return {};
    return DisplayFormOfName(fSlotDisplayNames[size_t(slot)]);
}

int TMultiplayerMgr::FindOwnSlot() const { return SlotOfPlayer(GetOwnPlayerId()); }

int TMultiplayerMgr::LocalSlot() const
{
    // While the players gather, the seat this machine's player holds is the power it will play, or else the
    // power it chose on the set-up of the game it hosts: the power at the controls may be one left from an
    // earlier game.
    if (fSessionState != kSessionGoing) {
        if (const int held = FindOwnSlot(); held >= 0) return held;
        if (fChosenPower >= 0 && fChosenPower < kNumSlots) return fChosenPower;
    }
    const int power = gSimMgr ? gSimMgr->GetCurrentPower() : -1;
    if (power >= 0 && power < kNumSlots) return power;
    return fOwnSlot >= 0 ? fOwnSlot : FindOwnSlot();
}

bool TMultiplayerMgr::IsNetworkGameRunning() const
{
    return fSessionState == kSessionGoing && gSimMgr && gSimMgr->GetCurrentPower() >= 0;
}

void TMultiplayerMgr::SetSubordinate(TEventHandler* handler, bool flag)
{
    fPumpEnabled = 1;
    fSubordinate = flag ? handler : nullptr;
}

void TMultiplayerMgr::BeginSetup()
{
    if (gNetMgr) gNetMgr->NetInit();
    if (gApplication) gApplication->InstallIdler(this, true);
    if (gTurnEngineHooks.fPostShowScreen) gTurnEngineHooks.fPostShowScreen(kScreenMultiplayerSetup);
    fSessionState = kSessionPrep;
}

void TMultiplayerMgr::EndSession()
{
    if (gApplication) gApplication->InstallIdler(this, false);
    if (gSimMgr) gSimMgr->fNetworkRole = kRoleSingle;
    if (gNetMgr) gNetMgr->NetCloseSession();
    fSessionState = kSessionNone;
    fAwaitingStart = false;
    fSetupPicture = nullptr;
}

// The session lists a game by its whole name, and a game hosted from the command line makes its world from it.
static_assert(kMaxGameNameLetters == os::kSessMaxNameBytes && kMaxGameNameLetters <= size_t(kMaxMapNameLength));

bool TMultiplayerMgr::HostGame()
{
    // One name on every machine: the session's, the lounge's and the one the game information carries.
    fGameName = GameNameOf(fGameName);
    uint32_t id = 0;
    while (id == 0) id = uint32_t(std::chrono::system_clock::to_time_t(std::chrono::system_clock::now()));
    SetGameIdentifier(id);
    if (!gNetMgr || !gNetMgr->NetHostSession(fGameName.c_str(), fPlayerName.c_str(), "")) return false;
    fSetupPicture = nullptr;
    if (gSimMgr) gSimMgr->fNetworkRole = kRoleHost;
    return true;
}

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
    fOwnPowerHandedOver = false; // a new game: this machine's power is its own again
    fHostTurns = -1;             // and its host has not said how many turns it plays
    fHostEnded = false;          // ... and a lost link is lost again
    if (gSimMgr) gSimMgr->fNetworkRole = kRoleClient;
    PostShowScreen(kScreenLounge);
    return true;
}

void TMultiplayerMgr::AwaitStart()
{
    if (Role() != kRoleHost || !IsNetworkGameRunning()) return;
    fAwaitingStart = true;
    if (gNetMgr) gNetMgr->NetSetLobbyFlag(1);
}

bool TMultiplayerMgr::StartFromLounge()
{
    fSetupPicture = nullptr;
    if (fAwaitingStart) {
        fAwaitingStart = false;
        if (gNetMgr) gNetMgr->NetSetLobbyFlag(0);
        if (gSimMgr) gSimMgr->ResumeAfterLoad();
        return true;
    }
    NetMessage m = MakeNetMessage(kMsgProceed);
    SendNetMessage(m, kDestAllAndLocal, true);
    if (gNetMgr) gNetMgr->NetSetLobbyFlag(0);
    return true;
}

// --- Session control: the set-up and the lounge ---------------------------------------------------------

bool TMultiplayerMgr::OpenHostSetup(TView* picture)
{
    fSetupPicture = picture;
    return gNetMgr && gNetMgr->NetFillProtocolList(picture);
}

bool TMultiplayerMgr::CancelHostSetup()
{
    EndSession();
    PostShowScreen(kScreenStartMenu);
    return true;
}

bool TMultiplayerMgr::PickProtocol(int32_t index, int32_t value)
{
    return gNetMgr && gNetMgr->NetOpenProvider(index, value, fGameName.c_str());
}

bool TMultiplayerMgr::OpenLounge(TView* lounge)
{
    fSetupPicture = lounge;
    const std::string free = FreeSlotText();
    for (int slot = 0; slot < kNumSlots; ++slot) {
        fPlayerIds[size_t(slot)] = 0;
        fSlotStatus[size_t(slot)] = kSlotUnassigned;
        if (!lounge) continue;
        if (auto* name = dynamic_cast<TStaticText*>(lounge->FindSubView(os::MakeFourCC("nam0") + FourCC(slot))))
            name->SetText(free, false);
    }
    if (lounge)
        if (TView* start = lounge->FindSubView(os::MakeFourCC("okay"))) start->SetShown(false, false);
    if (Role() == kRoleClient) {
        // The seats are known here once the host's answer has come whole (fSeatsKnown).
        fSeatsKnown = false;
        fKeptUntilSeatsKnown.clear();
        NetMessage ask = MakeNetMessage(kMsgAskGameInfo);
        SendNetMessage(ask, kDestHost, false);
    }
    return true;
}

bool TMultiplayerMgr::ReturnToSetup()
{
    fSetupPicture = nullptr;
    ForgetGame();
    if (gNetMgr) gNetMgr->NetReset();
    ForgetNetworkSession();
    PostShowScreen(kScreenMultiplayerSetup);
    return true;
}

void TMultiplayerMgr::ForgetGame()
{
    fAwaitingStart = false;
    ResetSlots();
    fNextPhase = -1;
    fPhaseCode = -1;
    fPhaseSynced = false;
    fPartSentOfMeeting = 0;
    SetGameIdentifier(0);
    // The set-up is open again: a machine hosts or joins from here, and plays no game meanwhile.
    fSessionState = kSessionPrep;
    if (gSimMgr) gSimMgr->fNetworkRole = kRoleSingle;
    fGameKind = 0;
    fOwnSlot = -1;
    fChosenPower = -1;
    fSaveFlag = 0;
    fHostSums.reset();
    fTurnsChecked = 0;
    fTurnsOutOfStep = 0;
    fFirstTurnOutOfStep = -1;
    fHostTurns = -1;
    fTurnOfStart = -1;
    fOwnPowerLost = false;
    fOwnPowerHandedOver = false;
    fOwnLossTold = false;
    fHostEnded = false;
    fSeatless.clear();
    fLedgers = {};
    fLastHeard.fill(0);
    fLastAsked.fill(0);
    fQuestionSince.fill(0);
}

void TMultiplayerMgr::BeginGathering()
{
    fSessionState = kSessionInit;
    if (gNetMgr) gNetMgr->NetSetLobbyFlag(1);
}

uint32_t TMultiplayerMgr::GetSlotStatus(int slot) const
{
    if (slot == -1) slot = LocalSlot();
    if (slot < 0 || slot >= kNumSlots) return 0;
    return fSlotStatus[size_t(slot)];
}

bool TMultiplayerMgr::HandleSessionLost()
{
    // The host's word that this machine's power lost or was handed to the computer, or that the game ends, came
    // first: its part in the game is over already.
    if (fOwnPowerLost || fOwnPowerHandedOver || fHostEnded) return false;
    const int local = LocalSlot();
    const bool slotOk = local >= 0 && local < kNumSlots;
    if (slotOk) fPlayerIds[size_t(local)] = kPlayerGone;
    if (gNetMgr && gNetMgr->NetReconnect()) {
        if (slotOk && Role() == kRoleClient && IsNetworkGameRunning() && gSimMgr) {
            // The host may have given the seat's power to the computer meanwhile: the seat is asked for, as a
            // restored game's machine asks ('repo'), never taken here alone. The host's answer tells this machine
            // (its power is the computer's now), and until it comes what this machine sends of the game waits.
            fKeptUntilSeated.clear();
            fKeptUntilSeatedBytes = 0;
            fSeatAwaited = true;
            SendGameControl(os::MakeFourCC("repo"), local + 8 * gSimMgr->fTurn, kDestHost);
        } else if (slotOk) {
            fPlayerIds[size_t(local)] = GetOwnPlayerId();
        }
        return true;
    }
    if (slotOk) fSlotStatus[size_t(local)] = kSlotAwol;
    // The game ends here: a running one for a new game, a gathering back to the multiplayer set-up.
    const bool running = IsNetworkGameRunning();
    if (fSessionOver)
        fSessionOver(running);
    else if (running)
        LeaveForNewGame();
    else
        LeaveToSetup();
    return false;
}

void TMultiplayerMgr::SendGameInfo(uint32_t asker)
{
    if (!gMapMgr || fSessionState == kSessionPrep) return;
    // An answer goes to the asker alone: the others are in the lounge or the game already, and a second
    // announcement would take them out of it.
    const auto send = [asker](NetMessage& m) {
        if (asker == 0) {
            SendNetMessage(m, kDestAll, false);
        } else if (gNetMgr) {
            m.SetTo(asker);
            gNetMgr->NetSend(m, false);
        }
    };
    NetMessage info = MakeNetMessage(kMsgGameInfo);
    info.SetText(netf::kInfoSeed, gMapMgr->fMapName);
    info.Set(netf::kInfoFlat, gMapMgr->fFlat);
    info.SetText(netf::kInfoGameName, fGameName);
    info.Set(netf::kInfoGameId, fGameIdentifier);
    // A scenario game names its scenario: the chooser leaves the index in the simulation manager.
    uint32_t kind = fGameKind;
    if (IsScenarioKind(kind) && gSimMgr && gSimMgr->fStartBlock.fScenario > 0)
        kind = os::MakeFourCC("scn0") + uint32_t(gSimMgr->fStartBlock.fScenario - 1);
    info.Set(netf::kInfoKind, IsNetworkGameRunning() ? os::MakeFourCC("load") : kind);
    info.Set(netf::kInfoDifficulty, gSimMgr ? gSimMgr->fDifficulty : 0);
    // The game-setting byte is the names choice: every machine names the provinces of the world it makes
    // from the seed text as the host does.
    info.Set(netf::kInfoSetting, gSimMgr ? gSimMgr->fHistoricalNames : 0);
    send(info);
    for (int slot = 0; slot < kNumSlots; ++slot) {
        NetMessage record = MakeNetMessage(kMsgSlotRecord);
        record.Set(netf::kSlotRecordSlot, slot);
        record.Set(netf::kSlotRecordPlayer, fPlayerIds[size_t(slot)]);
        record.SetText(netf::kSlotRecordName, fSlotNames[size_t(slot)]);
        record.SetText(netf::kSlotRecordShownName, fSlotDisplayNames[size_t(slot)]);
        send(record);
    }
}

// --- Saved network games ------------------------------------------------------------------------------

void TMultiplayerMgr::SetGameIdentifier(uint32_t id)
{
    fGameIdentifier = id;
    gMultiplayerGameId = int32_t(id);
}

NetworkGameRecord TMultiplayerMgr::MakeRecord() const
{
    NetworkGameRecord record;
    record.fPlayerIds = fPlayerIds;
    record.fSlotNames = fSlotNames;
    record.fSlotDisplayNames = fSlotDisplayNames;
    record.fPlayerName = fPlayerName;
    record.fGameName = fGameName;
    record.fGameId = fGameIdentifier;
    record.fSpareByte = fSpareByte;
    record.fSeatSecrets = fSeatSecrets;
    return record;
}

void TMultiplayerMgr::Write(TStream& s) const { MakeRecord().Write(s); }

void TMultiplayerMgr::Read(TStream& s)
{
    NetworkGameRecord record;
    if (record.Read(s)) Restore(record);
}

void TMultiplayerMgr::Restore(const NetworkGameRecord& record)
{
    // Every player who held a slot is gone until that player's machine re-attaches.
    for (int slot = 0; slot < kNumSlots; ++slot) {
        const uint32_t id = record.fPlayerIds[size_t(slot)];
        fPlayerIds[size_t(slot)] = id != 0 ? kPlayerGone : 0;
        uint32_t status = id != 0 ? kSlotAwol : kSlotUnassigned;
        if (!PowerAt(slot))
            status = kSlotDead;
        else if (gSimMgr && !gSimMgr->IsCountryActive(slot))
            status = kSlotDeca;
        fSlotStatus[size_t(slot)] = status;
        fSlotNames[size_t(slot)] = record.fSlotNames[size_t(slot)];
        fSlotDisplayNames[size_t(slot)] = record.fSlotDisplayNames[size_t(slot)];
    }
    fPlayerName = record.fPlayerName;
    fSeatSecrets = record.fSeatSecrets;
    fSeatChallenges.clear();
    SetGameIdentifier(record.fGameId);
    fSpareByte = record.fSpareByte;
    fPlayerMask = 0;
    fNextPhase = -1;
    fPhaseCode = -1;
    fPartSentOfMeeting = 0;
    fHeldMessages.clear();
    fHeldBytes = 0;
    // Re-attach this machine: its slot gets its own id, and the host hears which power and turn it holds.
    const int local = gSimMgr ? gSimMgr->GetCurrentPower() : -1;
    if (local >= 0 && local < kNumSlots) {
        fPlayerIds[size_t(local)] = GetOwnPlayerId();
        fOwnSlot = int8_t(local);
    }
    fKeptUntilSeated.clear();
    fKeptUntilSeatedBytes = 0;
    fSeatAwaited = Role() == kRoleClient && gSimMgr;
    if (fSeatAwaited) {
        // A seat with a secret is given back once this machine has answered the host's question about it.
        // Until then what this machine sends of the game waits for the seat (KeepUntilSeated).
        SendGameControl(os::MakeFourCC("repo"), local + 8 * gSimMgr->fTurn, kDestHost);
    }
    if (Role() == kRoleHost && gNetMgr) gNetMgr->NetSetLobbyFlag(1);
    // A joining machine's status waits for its seat: the host's record that gives it back sets it everywhere
    // (told before, it came from a machine without a seat, which the others refuse).
    if (local >= 0 && local < kNumSlots) {
        if (Role() == kRoleClient)
            fSlotStatus[size_t(local)] = kSlotBusy;
        else
            SendSlotStatusOwn(kSlotBusy);
    }
    fSessionState = kSessionGoing;
    fTurnOfStart = -1;
    UpdateSlotNames(-1);
}

bool TMultiplayerMgr::HostPlaysNoMoreTurns()
{
    if (Role() != kRoleClient || !gSimMgr) return false;
    // Counted from the first turn begun, not from the game's start: a scenario's start sets the game's turn.
    if (fTurnOfStart < 0) fTurnOfStart = gSimMgr->fTurn;
    return fHostTurns >= 0 && gSimMgr->fTurn - fTurnOfStart >= fHostTurns;
}

// --- Pump ---------------------------------------------------------------------------------------------

bool TMultiplayerMgr::DoIdle(int32_t phase)
{
    if (fSubordinate) fSubordinate->DoIdle(phase);
    PumpMessages();
    if (Role() == kRoleHost && !PumpPaused()) CheckHungPeers(NetNowSeconds());
    return false;
}

bool TMultiplayerMgr::PumpPaused()
{
    // Every modal window runs its loop on the application's modal stack; the pump runs from idle time,
    // which those loops give too.
    return os::ModalDepth() > 0;
}

void TMultiplayerMgr::HoldWhilePaused()
{
    fWasPaused = true;
    gNetMgr->fHoldNotices = true;
    // Beyond the bounds nothing more is taken: the transport keeps the rest, bounded too.
    while (fDeferredMessages.size() < kMaxHeldMessages && fDeferredBytes < kMaxHeldBytes) {
        std::optional<NetMessage> m = gNetMgr->NetReceive();
        // The notices the transport kept during this call came before the message it returns.
        for (std::vector<uint8_t>& notice : gNetMgr->fHeldNotices) {
            fDeferredBytes += notice.size();
            fDeferredMessages.push_back({NetMessage(std::move(notice)), true});
        }
        gNetMgr->fHeldNotices.clear();
        if (!m) break;
        // A sign of life changes nothing in the game: a player who reads a window is not a hung machine.
        if (m->Type() == kMsgKeepAlive) {
            if (!DispatchMessage(*m)) gNetMgr->NetMessageRejected(*m);
            continue;
        }
        fDeferredBytes += m->Bytes().size();
        fDeferredMessages.push_back({std::move(*m), false});
    }
}

void TMultiplayerMgr::ResumeAfterPause()
{
    fWasPaused = false;
    gNetMgr->fHoldNotices = false;
    // This machine asked nobody for a sign of life meanwhile: the watch starts again now.
    const int64_t now = NetNowSeconds();
    fLastHeard.fill(now);
    fLastAsked.fill(now);
    for (size_t s = 0; s < fQuestionSince.size(); ++s)
        if (!fAskedQuestions[s].empty()) fQuestionSince[s] = now;
}

std::optional<NetMessage> TMultiplayerMgr::NextMessage()
{
    // A window opened by a message's own handling has closed: the transport acts on its notices again.
    if (fWasPaused && !PumpPaused()) ResumeAfterPause();
    while (!fDeferredMessages.empty() && !PumpPaused()) {
        DeferredItem item = std::move(fDeferredMessages.front());
        fDeferredMessages.pop_front();
        fDeferredBytes -= std::min(fDeferredBytes, item.message.Bytes().size());
        if (!item.notice) return std::move(item.message);
        gNetMgr->ActOnNotice(item.message.Bytes());
    }
    return PumpPaused() ? std::nullopt : gNetMgr->NetReceive();
}

void TMultiplayerMgr::PumpMessages()
{
    if (!fPumpEnabled || !gNetMgr) return;
    if (PumpPaused()) {
        HoldWhilePaused();
        return;
    }
    if (fWasPaused) ResumeAfterPause();
    if (fPhaseCode != -1) {
        while (!fHeldMessages.empty() && fPumpEnabled && !PumpPaused()) {
            NetMessage m = std::move(fHeldMessages.front());
            fHeldMessages.pop_front();
            fHeldBytes -= std::min(fHeldBytes, m.Bytes().size());
            DispatchMessage(m);
        }
    }
    // A message whose handling opens a modal window pauses the rest until the window has closed. One call
    // takes a bounded share of bytes: a peer that sends faster than they are handled never keeps the
    // machine inside the pump (the rest waits in the transport's bounded queue for the next call).
    size_t taken = 0;
    while (fPumpEnabled && !PumpPaused() && taken < kMaxPumpedBytes) {
        std::optional<NetMessage> m = NextMessage();
        if (!m) break;
        taken += m->Bytes().size();
        if (fPhaseCode == -1 && IsHeldPhaseResult(m->Type())) {
            HoldPhaseResult(std::move(*m));
            continue;
        }
        const bool proceed = m->Type() == kMsgProceed;
        if (!DispatchMessage(*m)) gNetMgr->NetMessageRejected(*m);
        gNetMgr->NetFreeMessage(*m);
        // The order to proceed posted this machine's next step: it runs before anything the host sent after
        // the order is taken, as on the host (a machine that took the diplomacy's and the trade round's orders
        // in one breath ran the round's deals inside the diplomacy phase).
        if (proceed && fPhaseCode == -1) break;
    }
}

NetSenderView TMultiplayerMgr::ViewOfSender(const NetMessage& m) const
{
    const uint32_t own = GetOwnPlayerId();
    const bool local = m.From() == own;
    NetSenderView sender;
    sender.role = Role();
    sender.senderIsHost = sender.role == kRoleHost ? local : (m.From() != 0 && m.From() == gDirectPlay.fHostPlayerId);
    sender.senderSlot = local ? LocalSlot() : SlotOfPlayer(m.From());
    return sender;
}

void TMultiplayerMgr::NotePowerLost(int power)
{
    if ((Role() != kRoleHost && Role() != kRoleClient) || power < 0 || power >= kNumSlots) return;
    const uint32_t id = fPlayerIds[size_t(power)];
    if (id == 0 || id == kPlayerGone || id == GetOwnPlayerId() || id == gDirectPlay.fHostPlayerId) return;
    if (std::find(fLostPowerPlayers.begin(), fLostPowerPlayers.end(), id) != fLostPowerPlayers.end()) return;
    if (fLostPowerPlayers.size() >= size_t(kNumSlots)) fLostPowerPlayers.erase(fLostPowerPlayers.begin());
    fLostPowerPlayers.push_back(id);
}

void TMultiplayerMgr::AnnouncePowerLost(int power)
{
    if (Role() != kRoleHost || power < 0 || power >= kNumGreatPowers) return;
    // Sent while the seat is still its player's: a machine without a seat hears nothing of the game.
    SendGameControl(os::MakeFourCC("lost"), power, kDestAllAndLocal);
    NotePowerLost(power);
    MakeComputerPlayer(power);
}

bool TMultiplayerMgr::IsLateResultOfLostPower(const NetMessage& m) const
{
    if ((Role() != kRoleHost && Role() != kRoleClient) || SlotOfPlayer(m.From()) >= 0 ||
        std::find(fLostPowerPlayers.begin(), fLostPowerPlayers.end(), m.From()) == fLostPowerPlayers.end())
        return false;
    // A client hears from another client only what the session relays: its slot status is the late result.
    if (Role() == kRoleClient) return m.Type() == kMsgSlotStatus;
    switch (m.Type()) {
    case kMsgPhaseDone:
    case kMsgCapitalSite:
    case kMsgCityState:
    case kMsgCountryState:
    case kMsgNavyStream:
    case kMsgUnitsStream:
    case kMsgCiviliansStream:
    case kMsgTradeDeal:
    case kMsgProposalAnswer:
    case kMsgPowerListApply:
    case kMsgSlotStatus: return true;
    case kMsgGameControl: return uint32_t(m.Get(netf::kControlKind)) == os::MakeFourCC("lose");
    default: return false;
    }
}

void TMultiplayerMgr::HoldPhaseResult(NetMessage m)
{
    if (IsLateResultOfLostPower(m)) return;
    // What the gate would refuse now is not kept: a stranger cannot fill the queue.
    if (CheckIncomingMessage(m, ViewOfSender(m)) != NetGateVerdict::kAccept) {
        ++fRefusedMessages;
        gNetMgr->NetMessageRejected(m);
        return;
    }
    const size_t size = m.Bytes().size();
    if (fHeldMessages.size() < kMaxHeldMessages && fHeldBytes + size <= kMaxHeldBytes) {
        fHeldBytes += size;
        fHeldMessages.push_back(std::move(m));
        return;
    }
    // An honest machine sends a phase's results once; one that sends more than the bounds floods.
    ++fRefusedMessages;
    gNetMgr->NetMessageRejected(m);
    if (Role() == kRoleHost && m.From() != GetOwnPlayerId()) gNetMgr->NetDropPeer(m.From());
}

// --- Phase synchronisation ----------------------------------------------------------------------------

void TMultiplayerMgr::SetPhase(int32_t finishedPhase, int32_t nextPhase)
{
    fPartSentOfMeeting = 0;
    fPhaseCode = finishedPhase;
    fNextPhase = nextPhase;
    fPhaseSynced = false;
    fPlayerMask = 0;
    for (int p = 0; p < kNumGreatPowers; ++p)
        if (PowerAt(p)) fPlayerMask |= 1u << p;
    const int64_t now = NetNowSeconds();
    fLastHeard.fill(now);
    fLastAsked.fill(now);
}

void TMultiplayerMgr::SendPlayerMask()
{
    NetMessage m = MakeNetMessage(kMsgPlayerMask);
    m.Set(netf::kPlayerMask, fPlayerMask);
    SendNetMessage(m, kDestAll, false);
}

void TMultiplayerMgr::SendSlotStatusOwn(uint32_t status)
{
    const int own = LocalSlot();
    if (own < 0 || own >= kNumSlots) return;
    fSlotStatus[size_t(own)] = status;
    NetMessage m = MakeNetMessage(kMsgSlotStatus);
    for (int s = 0; s < kNumSlots; ++s) m.Set(netf::kSlotStatus, s == own ? status : kSlotUnchanged, size_t(s));
    SendNetMessage(m, kDestAll, false);
}

void TMultiplayerMgr::FinishPhase()
{
    const int local = gSimMgr ? gSimMgr->GetCurrentPower() : -1;
    if (Role() == kRoleHost) {
        const uint32_t own = GetOwnPlayerId();
        for (int p = 0; p < kNumGreatPowers; ++p) {
            const uint32_t id = fPlayerIds[size_t(p)];
            const bool elsewhere = PowerAt(p) && id != 0 && id != own;
            if (!elsewhere || p == local) fPlayerMask &= ~(1u << p);
        }
        SendPlayerMask();
        SyncWhenAllReported();
        if (local >= 0) fSlotStatus[size_t(local)] = kSlotReady;
        return;
    }
    if (Role() != kRoleClient) return;
    // The own power's industry, with the money this machine reckons, first: the host judges what the orders
    // that follow spent by it.
    if (fPhaseCode == kPhKickOff || fPhaseCode == kPhWaitingToEndTurn || fPhaseCode == kPhEverybodyDoCity)
        SendCountryState(local, kDestHost);
    if (fPhaseCode == kPhWaitingToEndTurn) {
        SendUnitStreams(kDestHost, local);
        // The round starts here from the bids the person left standing, as the host's round starts the others'.
        if (TGreatPower* own = PowerAt(local)) own->StartTradeRound();
    }
    // Its trade and diplomacy as this machine decided them.
    if (fPhaseCode == kPhKickOff || fPhaseCode == kPhWaitingToEndTurn) SendCityState(local, kDestHost);
    if (fPhaseCode == kPhKickOff) {
        NetMessage m = MakeNetMessage(kMsgCapitalSite);
        m.Set(netf::kCapitalSlot, local);
        const TGreatPower* power = PowerAt(local);
        m.Set(netf::kCapitalTile, power ? power->fCapitalTile : -1);
        const ProvinceRec* province =
            power && gMapMgr ? gMapMgr->GetProvince(power->GetCapitalProvince()) : nullptr;
        m.SetText(netf::kCapitalProvinceName, province ? province->fName : "");
        SendNetMessage(m, kDestHost, false);
    } else if (fPhaseCode != kPhEverybodyDoDiplomacy && fPhaseCode != kPhEverybodyDoTrade) {
        SendPhaseDone(LocalSlot());
    }
    // Its part is sent (the diplomacy's when its player has answered the offers; the trade round has none).
    if (fPhaseCode != kPhEverybodyDoDiplomacy && fPhaseCode != kPhEverybodyDoTrade) fPartSentOfMeeting = fPhaseCode;
    SendSlotStatusOwn(kSlotReady);
}

uint32_t TMultiplayerMgr::ClearPlayerBit(int power)
{
    if (power >= 0 && power < kNumGreatPowers) fPlayerMask &= ~(1u << power);
    if (Role() == kRoleHost) {
        SendPlayerMask();
        SyncWhenAllReported();
    }
    return fPlayerMask;
}

void TMultiplayerMgr::SyncWhenAllReported()
{
    // Once for each wait: a report, a hand-over or a drop that comes after the phase's results went out
    // would otherwise send them, and the order to proceed, a second time.
    if (fPlayerMask != 0 || fPhaseCode == -1 || fPhaseSynced) return;
    fPhaseSynced = true;
    SyncPhase();
}

bool TMultiplayerMgr::PhaseReportOpen(int slot, int32_t phase, int32_t turn, bool capitalSite) const
{
    // A report counts for the wait that is open, when it names that wait's phase and turn and its power
    // still owes it. The opening phase is reported by the capital sites; the trade round is ended by its
    // deals alone.
    if (fPhaseCode == -1 || phase != fPhaseCode || slot < 0 || slot >= kNumGreatPowers) return false;
    if (capitalSite != (phase == kPhKickOff) || phase == kPhEverybodyDoTrade) return false;
    if (gSimMgr && turn != gSimMgr->fTurn) return false;
    return (fPlayerMask & (1u << slot)) != 0;
}

bool TMultiplayerMgr::PhaseResultOpen(const NetMessage& m, int slot) const
{
    // A client's results of a phase come before its report, in the wait of that phase: the host's state
    // changes only between the wait's opening and the results it sends, which every machine then gets.
    const int32_t phase = m.PhaseCode();
    bool belongs = false;
    switch (m.Type()) {
    case kMsgCityState: belongs = phase == kPhKickOff || phase == kPhWaitingToEndTurn; break;
    case kMsgCountryState:
        belongs = phase == kPhKickOff || phase == kPhWaitingToEndTurn || phase == kPhEverybodyDoCity;
        break;
    case kMsgNavyStream:
    case kMsgUnitsStream:
    case kMsgCiviliansStream: belongs = phase == kPhWaitingToEndTurn; break;
    default: return true;
    }
    return belongs && fPhaseCode == phase && slot >= 0 && slot < kNumGreatPowers && !fPhaseSynced &&
           (fPlayerMask & (1u << slot)) != 0;
}

void TMultiplayerMgr::SyncPhase()
{
    if (Role() != kRoleHost) return;
    const int32_t phase = fPhaseCode;
    SettleLedgers(phase);
    const auto sendDelta = [](bool whole) {
        if (!gDiplomacyMgr) return;
        NetMessage m(gDiplomacyMgr->MakeSyncMessage(
            gMultiplayerMgr ? int16_t(gMultiplayerMgr->fPhaseCode) : int16_t(-1), whole));
        SendNetMessage(m, kDestAll, false);
    };
    const auto sendPowerStates = [] {
        for (int p = 0; p < kNumGreatPowers; ++p)
            if (gSimMgr && gSimMgr->IsCountryActive(p)) {
                SendCityState(p, kDestAll);
                SendCountryState(p, kDestAll);
            }
    };
    const auto sendPolicyTables = [] {
        NetMessage m = MakeNetMessage(kMsgPolicyTables);
        for (int p = 0; p < kNumGreatPowers; ++p) {
            const TGreatPower* power = PowerAt(p);
            for (size_t c = 0; c < kNumCountries; ++c) {
                const size_t i = size_t(p) * kNumCountries + c;
                m.Set(netf::kPolicyBank0, power ? power->fDiplomaticAction[c] : -1, i);
                m.Set(netf::kPolicyBank1, power ? power->fGrant[c] : -1, i);
                m.Set(netf::kPolicyWar, power ? power->fTradePolicy[c] : 100, i);
            }
        }
        SendNetMessage(m, kDestAll, false);
    };
    const auto sendMinorPolicies = [] {
        for (int c = kFirstMinor; c < kNumCountries; ++c) {
            const TCountry* minor = gCountries[c];
            if (!minor || !gSimMgr || !gSimMgr->IsCountryActive(c)) continue;
            NetMessage m = MakeNetMessage(kMsgMinorPolicy);
            m.Set(netf::kMinorNation, c);
            for (size_t i = 0; i < kNumCountries; ++i) m.Set(netf::kMinorWar, minor->fTradePolicy[i], i);
            SendNetMessage(m, kDestAll, false);
        }
    };
    switch (phase) {
    case kPhKickOff:
        sendDelta(false);
        UpdateSlotNames(-1);
        SendCountryTable();
        SendCapitalRecords();
        SendUnitStreams(kDestAll, -1);
        sendPowerStates();
        sendMinorPolicies();
        UpdateSlotNames(-1);
        break;
    case kPhWaitingToEndTurn: {
        // What each power's player did on the map (goods used, workers trained, ships built) reaches every
        // machine now, not only at the city phase: the turn's trade and the military phases read it.
        for (int p = 0; p < kNumGreatPowers; ++p)
            if (gSimMgr && gSimMgr->IsCountryActive(p)) SendCountryState(p, kDestAll);
        sendPolicyTables();
        // The diplomacy of the turn, decided here for everybody: the computer powers' foreign policy, the
        // grants paid, the consulates and embassies opened, the wars declared and the offers put (the clients
        // only close their own turn's diplomacy). What it changes reaches them as it happens (the proxies'
        // messages, the news) and with the diplomacy's delta.
        if (gDiplomacyMgr) gDiplomacyMgr->ResolveDiplomacyPhase();
        RenewGrantsElsewhere();
        break;
    }
    case kPhEverybodyDoDiplomacy: TNextDiplomationCommand::InitAndPost(); return;
    case kPhCombat: {
        // The raids on the shipping ran here alone and changed what the powers' deals bring in: every
        // machine settles the round's deals from the same quantities when the military turn ends.
        SendTradedGoods(kDestAll);
        // The round moved stocks of the powers this machine plays that no deal shows: a computer power holds
        // goods in reserve for a person's bid and withdraws what it did not sell. Their stocks as they now
        // stand, so that every machine settles the deals from the same figures.
        for (int p = 0; p < kNumGreatPowers; ++p)
            if (gSimMgr && gSimMgr->IsCountryActive(p) && !IsOtherPlayer(fPlayerIds[size_t(p)]))
                SendCountryState(p, kDestAll);
        break;
    }
    case kPhEverybodyDoCity:
        ReckonCreditElsewhere();
        sendPowerStates();
        sendMinorPolicies();
        break;
    case kPhStartTurn:
        // Only the headless machines meet here, once more after their turns, before the host saves: the forces
        // the host made since the turn's last meeting (the computer powers' purchases, which the others would
        // hear of at the next turn's military meeting) go to every machine, so that each copy saved holds them.
        SendUnitStreams(kDestAll, -1);
        break;
    case kPhFinishMilitary:
        SendUnitStreams(kDestAll, -1);
        // The diplomacy's tables whole: a client applies what the host tells it of the turn (a deal's rise
        // of the relation, a surrender, its own player's peace) on its own tables, and a change the host
        // made alone that undid it since the last copy left no difference to send, so the client's value
        // stayed apart until the host's next change of it.
        sendDelta(true);
        // The wars and peaces of the turn's later phases (a surrender, a peace the computer made after its
        // battles) are in every country's trade policies: they end the turn alike everywhere.
        sendPolicyTables();
        sendMinorPolicies();
        if (gArmyMgr) SendTaggedEvent(os::MakeFourCC("army"), *gArmyMgr, kDestAll);
        // Every power's record to everybody: the computer powers' and the host's money are reckoned here
        // alone. (A receiver keeps its own power's, which its player's spending changed since.) A power out of
        // play that still stands goes too: the host's own power that lost keeps meeting the money lenders
        // here (its debt, interest and credit move on) and nowhere else.
        for (int p = 0; p < kNumGreatPowers; ++p)
            if (PowerAt(p)) SendGreatPowerRecord(p, kDestAll);
        SendTurnSums();
        break;
    default: break;
    }
    SendProceed();
}

void TMultiplayerMgr::SendUnitStreams(int32_t code, int country)
{
    // Navies, then the military units country by country, then the civilians: a client sends its own power's,
    // the host everybody's.
    if (gNavyMgr)
        SendStreamMessage(kMsgNavyStream, code, [country](TStream& s) { gNavyMgr->WriteNavy(s, country); });
    for (int c = 0; c < kNumCountries; ++c) {
        if ((country != -1 && c != country) || (country == -1 && !gCountries[c])) continue;
        SendStreamMessage(kMsgUnitsStream, code, [c](TStream& s) { WriteUnitsStream(s, c); });
    }
    SendStreamMessage(kMsgCiviliansStream, code, [country](TStream& s) { WriteCiviliansStream(s, country); });
}

void TMultiplayerMgr::MakeWorldFromGameInfo(const std::string& seedText, bool flat)
{
    if (!gSimMgr || fGameKind == os::MakeFourCC("load") || seedText.empty()) return;
    if (gMapMgr && gMapMgr->fMapMade && gMapMgr->fMapName == seedText && (gMapMgr->fFlat != 0) == flat) return;
    // A new world has new managers, as on the host's set-up screen: without them this machine would play
    // on with none or with an earlier game's (no newspaper, no market, no inventions of this world).
    gSimMgr->CreateWorldManagers(true);
    // The host's clock followed the seed text when it made the world; so does this machine's.
    FixSeedClockForSeedText(seedText);
    gSimMgr->fStartBlock.fScenario = 0;
    gSimMgr->fScenario = false;
    gSimMgr->CreateRandomWorld(true, seedText, flat);
}

void TMultiplayerMgr::AssignPlayerKinds()
{
    if (!gSimMgr) return;
    const int own = FindOwnSlot();
    const bool host = Role() == kRoleHost;
    for (int p = 0; p < kNumSlots; ++p) {
        const uint32_t id = fPlayerIds[size_t(p)];
        const bool person = id != 0 && id != kPlayerGone;
        int16_t kind = kPlayerRemote; // a client's other powers are all decided by the host
        if (p == own)
            kind = kPlayerPerson;
        else if (host)
            kind = person ? kPlayerProxy : kPlayerComputer;
        gSimMgr->fStartBlock.fPlayerKind[size_t(p)] = kind;
    }
    if (own >= 0) gSimMgr->SetCurrentPower(int16_t(own));
    if (fGameStarting) fGameStarting();
}

void TMultiplayerMgr::SendTurnSums()
{
    const std::string digest = NetworkStateDigest();
    SendGameControl(os::MakeFourCC("sums"), int32_t(DigestWord(digest)), kDestAll);
    ++fTurnsChecked;
    if (fTurnChecked) fTurnChecked(gSimMgr ? gSimMgr->fTurn : 0, digest, true);
}

void TMultiplayerMgr::CheckTurnSums()
{
    if (!fHostSums || Role() != kRoleClient) return;
    const std::string digest = NetworkStateDigest();
    const bool agrees = DigestWord(digest) == *fHostSums;
    fHostSums.reset();
    ++fTurnsChecked;
    if (!agrees) {
        ++fTurnsOutOfStep;
        if (fFirstTurnOutOfStep < 0) fFirstTurnOutOfStep = gSimMgr ? gSimMgr->fTurn : 0;
    }
    if (fTurnChecked) fTurnChecked(gSimMgr ? gSimMgr->fTurn : 0, digest, agrees);
}

void TMultiplayerMgr::HandleProceed()
{
    // The host's word came just before: this machine has now taken all the host sent for the turn.
    CheckTurnSums();
    // The trade round is over: every machine withdraws what was bid and not sold, as the host's round did.
    if (Role() == kRoleClient && fPhaseCode == kPhEverybodyDoTrade)
        for (TGreatPower* power : gGreatPowers)
            if (power) power->ClearTradeBids();
    const bool starting = fSessionState != kSessionGoing;
    fSessionState = kSessionGoing;
    if (starting) fTurnOfStart = -1;
    fNextPhase = -1;
    fPhaseCode = -1;
    fPartSentOfMeeting = 0;
    if (FindOwnSlot() < 0) {
        if (gTurnEngineHooks.fPostShowScreen) gTurnEngineHooks.fPostShowScreen(kScreenMultiplayerSetup);
        ResetSlots();
        SetGameIdentifier(0);
        return;
    }
    if (starting && gSimMgr && gSimMgr->GetCurrentPower() < 0) AssignPlayerKinds();
    SendSlotStatusOwn(kSlotBusy);
    TSimMgr::PostStep();
}

// --- Slots ----------------------------------------------------------------------------------------

void TMultiplayerMgr::SendSlotRecord(int slot, uint32_t playerId, const std::string& name,
                                     const std::string& shownName, int32_t code)
{
    NetMessage m = MakeNetMessage(kMsgSlotRecord);
    m.Set(netf::kSlotRecordSlot, slot);
    m.Set(netf::kSlotRecordPlayer, playerId);
    m.SetText(netf::kSlotRecordName, name);
    m.SetText(netf::kSlotRecordShownName, shownName);
    SendNetMessage(m, code, code == kDestAllAndLocal);
}

void TMultiplayerMgr::UpdateSlotNames(int32_t slot)
{
    for (int s = 0; s < kNumSlots; ++s) {
        if (slot != -1 && s != slot) continue;
        const TGreatPower* power = PowerAt(s);
        if (!power) continue;
        std::string name;
        TCountry::GetDisplayName(power, name);
        const bool person = fPlayerIds[size_t(s)] != 0;
        if (!person) {
            fSlotNames[size_t(s)] = "(" + name + ")";
            fSlotDisplayNames[size_t(s)] = fSlotNames[size_t(s)];
        }
    }
}

void TMultiplayerMgr::MakeComputerPlayer(int power)
{
    if (power < 0 || power >= kNumGreatPowers) return;
    const int local = gSimMgr ? gSimMgr->GetCurrentPower() : -1;
    if (Role() == kRoleHost) SendGameControl(os::MakeFourCC("dehu"), power, kDestAll);
    TGreatPower* gp = PowerAt(power);
    if (gp && power != local) {
        if (Role() == kRoleClient) {
            gp->fHuman = 0;
        } else {
            // The host's stand-in of a remote player is a person's power in all but the flag.
            gp->fHuman = 1;
            if (!HandPowerToComputer(power)) gp->fHuman = 0;
        }
    }
    SetSlot(power, 0, FreeSlotText(), FreeSlotText());
    std::deque<AskedQuestion> unanswered;
    unanswered.swap(fAskedQuestions[size_t(power)]);
    UpdateSlotNames(power);
    if (Role() != kRoleHost) return;
    ClearPlayerBit(power);
    // The questions its player left unanswered: the diplomacy phase waits on them. The computer now
    // playing the power answers them (a power no longer in play answers nothing), and the phase goes on.
    for (const AskedQuestion& q : unanswered) {
        TGreatPower* now = gSimMgr && gSimMgr->IsCountryActive(power) ? PowerAt(power) : nullptr;
        if (now && !now->IsNetworkProxy()) {
            if (q.kind == 'i')
                now->AskPlayerOnNationAttacked(q.a, q.b);
            else
                now->AskPlayerToJoinWar(q.a, q.b, q.side);
        }
        if (gDiplomacyMgr) gDiplomacyMgr->TakeLateAnswer();
    }
    // The trade round's offer put to its player and left unanswered: the round waits on it, and every machine
    // with the round. The computer now playing the power answers it as it answers any offer (a power no
    // longer in play turns it down, as an absent person does), and the round goes on with the next deal.
    if (power != local && gTradeMgr && gTradeMgr->IsRoundOpen() && gTradeMgr->IsWaitingForAnswer() &&
        gTradeMgr->WaitingOffer().fBuyer == power) {
        const DealRec offer = gTradeMgr->WaitingOffer();
        TGreatPower* now = gSimMgr && gSimMgr->IsCountryActive(power) ? PowerAt(power) : nullptr;
        if (now && !now->IsNetworkProxy())
            now->HandleTradeOffer(offer.fSeller, offer.fAmountOffered, int(offer.fPrice), offer.fCommodity);
        else
            gTradeMgr->ExecuteDeal(offer.fBuyer, offer.fSeller, 0, offer.fPrice, offer.fCommodity, false,
                                   false);
        TNextTradeCommand::InitAndPost();
    }
}

void TMultiplayerMgr::NotePlayerJoined(uint32_t playerId)
{
    if (Role() != kRoleHost || playerId == 0 || playerId == GetOwnPlayerId()) return;
    std::erase(fSeatless, playerId);
    fSeatless.push_back(playerId);
    KeepPlacesForPlayers();
}

void TMultiplayerMgr::KeepPlacesForPlayers()
{
    if (Role() != kRoleHost) return;
    std::erase_if(fSeatless, [this](uint32_t id) { return SlotOfPlayer(id) != -1; });
    // The session's places beside the host's own: those of the seats held or awaited come first.
    const uint32_t own = GetOwnPlayerId();
    size_t taken = 0;
    for (const uint32_t id : fPlayerIds) taken += id != 0 && id != own ? 1 : 0;
    const size_t places = os::kSessMaxPlayers - 1;
    const size_t allowed = places > taken ? places - taken : 0;
    // The machines longest without a seat give way first: the newest may be a seat's player coming back.
    while (fSeatless.size() > allowed) {
        const uint32_t id = fSeatless.front();
        fSeatless.pop_front();
        if (gNetMgr) gNetMgr->NetDropPeer(id);
    }
}

std::vector<uint32_t> TMultiplayerMgr::MachinesToGiveWay() const
{
    std::vector<uint32_t> machines;
    if (Role() != kRoleHost) return machines;
    for (const uint32_t id : fSeatless)
        if (SlotOfPlayer(id) == -1) machines.push_back(id);
    return machines;
}

std::optional<std::vector<uint32_t>> TMultiplayerMgr::AudienceOf(const NetMessage& m) const
{
    // While the game runs, its state goes to the machines that hold a seat; the slot records (who holds which
    // seat, as the lounge shows) still go to everybody, so that a machine given a seat back learns it.
    if (Role() != kRoleHost || fSessionState != kSessionGoing || m.Type() == kMsgSlotRecord) return std::nullopt;
    std::vector<uint32_t> audience;
    for (const uint32_t id : fPlayerIds)
        if (IsOtherPlayer(id) && std::find(audience.begin(), audience.end(), id) == audience.end())
            audience.push_back(id);
    return audience;
}

void TMultiplayerMgr::MarkSeatLeft(int slot)
{
    if (slot < 0 || slot >= kNumSlots) return;
    fSlotStatus[size_t(slot)] = kSlotAwol;
    fPlayerIds[size_t(slot)] = kPlayerGone;
    fPlayerMask |= 1u << slot;
}

void TMultiplayerMgr::DropPlayer(uint32_t playerId)
{
    std::erase(fSeatless, playerId);
    const int slot = SlotOfPlayer(playerId);
    if (slot < 0) return;
    // A joining machine hears from the session that another joining machine left as soon as the host's
    // session does, beside the host's messages and not among them: the host's game acts on it later, after
    // what it sent meanwhile (a turn's 'sums' among it). The seat is the host's to free: its word comes in
    // order with the rest of the game ('aced' and 'dehu' while the game runs, the seat's record while the
    // players gather), so every machine reckons each turn's end with the same seats. (The host's own leaving
    // is the lost session.)
    if (Role() == kRoleClient && playerId != gDirectPlay.fHostPlayerId) return;
    MarkSeatLeft(slot);
    if (Role() != kRoleHost) return;
    NetMessage m = MakeNetMessage(kMsgSlotStatus);
    for (int s = 0; s < kNumSlots; ++s) m.Set(netf::kSlotStatus, s == slot ? kSlotAwol : kSlotUnchanged, size_t(s));
    SendNetMessage(m, kDestAll, false);
    if (fSessionState == kSessionInit) {
        SetSlot(slot, 0, "", "");
        SendSlotRecord(slot, 0, "", "", kDestAll);
        return;
    }
    // A player whose machine is gone while the game runs: the computer takes the power over and the
    // others play on; the host's player hears who left.
    std::string text = SessionNotice(4);
    if (const size_t at = text.find("[1]"); at != std::string::npos) text.replace(at, 3, ShownPlayerName(slot));
    SendGameControl(os::MakeFourCC("aced"), slot, kDestAll);
    MakeComputerPlayer(slot);
    // (The message box is modal: the pump waits until it has closed.)
    if (!text.empty() && NetHooks().fShowMessage) NetHooks().fShowMessage(text);
}

void TMultiplayerMgr::CheckHungPeers(int64_t now)
{
    if (Role() != kRoleHost || fHungPeerSeconds <= 0) return;
    const uint32_t own = GetOwnPlayerId();
    // A question left unanswered holds the diplomacy for everybody, whether or not a wait is open and however
    // well the machine answers the asks for a sign of life: after the same wait the computer takes the power
    // and answers it.
    for (int s = 0; s < kNumSlots; ++s) {
        const uint32_t id = fPlayerIds[size_t(s)];
        if (fAskedQuestions[size_t(s)].empty() || id == 0 || id == own) continue;
        if (now - fQuestionSince[size_t(s)] >= fHungPeerSeconds) DismissPlayer(s, kHandedOverQuestion);
    }
    if (fPhaseCode == -1) return;
    for (int s = 0; s < kNumSlots; ++s) {
        const uint32_t id = fPlayerIds[size_t(s)];
        if (!(fPlayerMask & (1u << s)) || id == 0 || id == own) continue;
        if (now - fLastHeard[size_t(s)] < fHungPeerSeconds) {
            if (id != kPlayerGone && now - fLastAsked[size_t(s)] >= kKeepAliveAskSeconds) {
                fLastAsked[size_t(s)] = now;
                NetMessage ask = MakeNetMessage(kMsgKeepAlive);
                ask.Set(netf::kKeepAliveRequest, 1);
                ask.Set(netf::kKeepAliveSlot, LocalSlot());
                SendNetMessage(ask, s, false);
            }
            continue;
        }
        DismissPlayer(s, kHandedOverSilent);
    }
}

void TMultiplayerMgr::DismissPlayer(int slot, HandOverReason why)
{
    if (Role() != kRoleHost || slot < 0 || slot >= kNumSlots) return;
    const uint32_t id = fPlayerIds[size_t(slot)];
    SendGameControl(os::MakeFourCC("aced"), slot | (why << 8), kDestAll);
    if (id != 0 && id != kPlayerGone && id != GetOwnPlayerId() && gNetMgr) gNetMgr->NetReleasePlayer(id);
    MakeComputerPlayer(slot);
}

void TMultiplayerMgr::RefuseReport(int slot)
{
    ++fRefusedMessages;
    // The wait is open for that power, and its machine reports another phase or turn: it no longer follows
    // the game (an honest machine reports only the wait it is in), and would keep everybody waiting.
    if (Role() == kRoleHost && fPhaseCode != -1 && !fPhaseSynced && slot >= 0 && slot < kNumGreatPowers &&
        (fPlayerMask & (1u << slot)) != 0)
        DismissPlayer(slot, kHandedOverOutOfStep);
}
