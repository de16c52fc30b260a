// Session control as the application wires it onto the multiplayer manager.
#include "app/SessionControl.h"

#include <optional>
#include <string>

#include "app/GameHooks.h"
#include "app/NetworkHooks.h"
#include "app/TKelvoApplication.h"
#include "framework/TView.h"
#include "framework/USmallViews.h"
#include "framework/UTextWidgets.h"
#include "framework/ScreenNumbers.h"
#include "framework/UViewMgr.h"
#include "net/NetBuilders.h"
#include "net/TMultiplayerMgr.h"
#include "net/TNetMgr.h"
#include "platform/MainFrm.h"
#include "platform/ResourceMgr.h"
#include "platform/WAssetMgr.h"
#include "screens/map/UMacViewMgr.h"
#include "screens/shell/GameSetupPicture.h"
#include "screens/shell/LoungeViews.h"
#include "screens/shell/MapPreview.h"
#include "screens/shell/ProviderPickDialog.h"
#include "screens/shell/RandomMapSetup.h"
#include "screens/shell/ShellScreens.h"
#include "screens/shell/SlotFiles.h"
#include "world/countries/UCountry.h"
#include "world/hooks/WorldPromptHooks.h"
#include "world/map/UMap.h"
#include "world/turn/TSimMgr.h"
#include "worldgen/UPlaceNames.h"

namespace {

// A client's copy of a network game's save: "Save/cli_" and the game id.
constexpr const char* kClientCopyPrefix = "cli_";

int16_t NetRole() { return gSimMgr ? gSimMgr->fNetworkRole : 0; }

uint32_t LocalId() { return gNetMgr ? gNetMgr->NetGetOwnPlayerId() : 0; }

std::string MadeName()
{
    std::string name;
    MakeNameForLanguage(name);
    return name;
}

std::string Setting(const char* name, const std::string& fallback)
{
    return gAssetMgr ? gAssetMgr->GetSettingStringAt(name, fallback) : fallback;
}

void StoreSetting(const std::string& value, const char* name)
{
    if (gAssetMgr) gAssetMgr->SetSettingStringAt(value, name);
}

// The command 'cgop': back to the multiplayer set-up, the session left by whatever door (the lounge's or a
// set-up's Cancel, the host's refusal or its end of the gathering, the gathering's link lost). The set-up is
// reached as a fresh start reaches it from the start menu: a fresh multiplayer manager and transport, none of
// the left game's world (a restored game's copy loaded for a seat refused), the turn engine at its start menu,
// and none of the old game's steps still posted. Run from the message loop, not inside the message handling of
// the manager it replaces.
class TCancelGameOptionsCommand : public TCommand {
public:
    void DoIt() override
    {
        if (gSimMgr) gSimMgr->fNetworkRole = kRoleSingle;
        RenewMultiplayerMgr();
        ForgetPostedSteps();
        StartNewGame(0);
        // The new game's first step (its start menu) is taken here, before the set-up shows: posted, it could
        // wait under the box that told why the session ended and then run over the set-up.
        ForgetPostedSteps();
        if (gSimMgr) gSimMgr->Step();
        if (GetLoungeHooks().fBeginSetup) GetLoungeHooks().fBeginSetup();
    }
};

// The command that ends a client's part in a network game its power lost, run from the message loop (not
// inside the message handling of the manager it replaces): the turn engine rests where it stands (a step
// still on its way does nothing) and the session is left first, with a fresh manager waiting for the next
// network game, so that nothing of the game goes on, and no link is lost, while the person reads. Then the
// person is told why (unless the check for losses here told it already) and reads the host's words, and the
// final score shows the power's figures as they stood when its game was lost. From there the person goes on
// to the high scores and the start menu; no new game starts that the person did not ask for.
class TLostGameCommand : public TCommand {
public:
    std::string fWords;

    void DoIt() override
    {
        const bool told = gMultiplayerMgr && gMultiplayerMgr->fOwnLossTold;
        const int power = gSimMgr ? gSimMgr->GetCurrentPower() : -1;
        if (gSimMgr) {
            gSimMgr->fPhase = kPhMapEdit;
            gSimMgr->fNetworkRole = kRoleSingle;
        }
        RenewMultiplayerMgr();
        ShowGameBehindLoss(power);
        if (!told) WorldPromptHooks().TellGameLost(power);
        if (gViewMgr && !fWords.empty()) gViewMgr->ShowSessionNote(fWords);
        PostShowScreen(kScreenFinalScore);
    }
};

void PostLostGameCommand(const std::string& words)
{
    if (!gApplication) return;
    auto* command = new TLostGameCommand();
    command->fWords = words;
    command->Init(int32_t(MakeFourCC("lgam")), gApplication);
    gApplication->PostCommand(command);
}

} // namespace

void PostCancelGameOptions()
{
    if (!gApplication) return;
    auto* command = new TCancelGameOptionsCommand();
    command->Init(int32_t(MakeFourCC("cgop")), gApplication);
    gApplication->PostCommand(command);
}

bool TrySaveNetworkGame(int32_t slot, const char* prefix, bool askUser)
{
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

void StoreLoungeSettings()
{
    if (gMultiplayerMgr) StoreSetting(gMultiplayerMgr->fPlayerName, "PlayerName");
}

void RenewMultiplayerMgr()
{
    if (gMultiplayerMgr) {
        StoreLoungeSettings();
        gMultiplayerMgr->Free();
        gMultiplayerMgr = nullptr;
    }
    gMultiplayerMgr = new TMultiplayerMgr();
    gMultiplayerMgr->Init(0);
    InstallNetworkHooks();
    InstallLoungeHooks();
    gMultiplayerGameId = gMultiplayerMgr->fGameIdentifier;
}

void RemoveLoungeHooks()
{
    GetLoungeHooks() = {};
    NetHooks().fAddProtocolItem = nullptr;
    NetHooks().fShowMessage = nullptr;
    NetHooks().fPickSession = nullptr;
    gProviderPickDialog = nullptr;
    GetShellScreenHooks().fTrySaveNetworkGame = nullptr;
    GetShellScreenHooks().fNetworkSaveFlag = nullptr;
}

void InstallLoungeHooks()
{
    TMultiplayerMgr* mgr = gMultiplayerMgr;
    if (!mgr) return;
    // The made-up default names wait for the set-up: making them draws from the random generator, which a
    // game started without the network must not feel.
    mgr->fPlayerName = Setting("PlayerName", "");
    mgr->fConfirmedPlayerName = mgr->fPlayerName;
    mgr->fGameName = Setting("GameName", "");
    // The session's ends (a running game for a new one, a gathering back to the multiplayer set-up) and the
    // clients' copies of the host's saves.
    mgr->fPostNewGame = [] { PostNewGameCommand(); };
    mgr->fLeaveLostGame = [](const std::string& words) { PostLostGameCommand(words); };
    mgr->fPostCancelGameOptions = [] { PostCancelGameOptions(); };
    mgr->fCloseProgram = [] { PostCloseMainWindow(); };
    mgr->fSaveClientCopy = [](uint32_t gameId) { return SaveGameToSlot(int32_t(gameId), kClientCopyPrefix); };
    mgr->fLoadClientCopy = [](uint32_t gameId) { return LoadGameFromSlot(int32_t(gameId), kClientCopyPrefix); };
    mgr->fShowLater = [](const std::string& text) { PostSessionNote(text); };
    mgr->fShowNote = [](const std::string& text, int sender) { ShowPlayerNote(text, sender); };
    mgr->fRebuildRegions = [] {
        if (gMacViewMgr) gMacViewMgr->ReceiveGameControl(kRegionsControl);
    };

    LoungeHooks& hooks = GetLoungeHooks();
    auto slotOk = [](int slot) { return gMultiplayerMgr && slot >= 0 && slot < kNumSlots; };
    hooks.fPlayerId = [slotOk](int slot) -> int64_t {
        if (!slotOk(slot)) return 0;
        const uint32_t id = gMultiplayerMgr->fPlayerIds[size_t(slot)];
        return id == kPlayerGone ? kSlotPlayerGone : int64_t(id);
    };
    hooks.fGetSlotStatus = [](int slot) { return gMultiplayerMgr ? gMultiplayerMgr->GetSlotStatus(slot) : 0u; };
    hooks.fSlotName = [slotOk](int slot) {
        return slotOk(slot) ? gMultiplayerMgr->fSlotNames[size_t(slot)] : std::string();
    };
    hooks.fLocalPlayerId = [] { return int64_t(LocalId()); };
    hooks.fSaveFlag = [] { return gMultiplayerMgr && gMultiplayerMgr->fSaveFlag != 0; };
    hooks.fRunning = [] { return gMultiplayerMgr && gMultiplayerMgr->IsNetworkGameRunning(); };
    hooks.fAwaitingStart = [] { return gMultiplayerMgr && gMultiplayerMgr->fAwaitingStart; };
    hooks.fIsHost = [] { return NetRole() == kRoleHost; };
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
    hooks.fReturnToSetup = [] { PostCancelGameOptions(); };
    hooks.fStartFromLounge = [] {
        if (gMultiplayerMgr) gMultiplayerMgr->StartFromLounge();
    };
    hooks.fUpdateSlotNames = [](int slot) {
        if (gMultiplayerMgr) gMultiplayerMgr->UpdateSlotNames(slot);
    };
    hooks.fMakeComputerPlayer = [](int power) {
        if (!gMultiplayerMgr) return 0u;
        gMultiplayerMgr->MakeComputerPlayer(power);
        return NetRole() == kRoleHost ? gMultiplayerMgr->fPlayerMask : 0u;
    };
    hooks.fAnnounceGame = [] {
        if (!gMultiplayerMgr) return;
        gMultiplayerMgr->SendSlotRecord(-13, 0, "", "", kDestAllAndLocal);
        gMultiplayerMgr->SendGameInfo();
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
    hooks.fRemoteHuman = [](int power) { return NetHooks().fRemoteHuman && NetHooks().fRemoteHuman(power); };
    hooks.fPostStep = [] { TSimMgr::PostStep(); };
    hooks.fPostNewGame = [] { PostNewGameCommand(); };

    hooks.fBeginSetup = [] {
        if (!gMultiplayerMgr) return;
        if (gMultiplayerMgr->fPlayerName.empty())
            gMultiplayerMgr->fPlayerName = gMultiplayerMgr->fConfirmedPlayerName = MadeName();
        if (gMultiplayerMgr->fGameName.empty()) gMultiplayerMgr->fGameName = MadeName();
        gMultiplayerMgr->BeginSetup();
    };
    hooks.fEndSession = [] {
        if (gMultiplayerMgr) gMultiplayerMgr->EndSession();
    };
    hooks.fCancelHostSetup = [] { return gMultiplayerMgr && gMultiplayerMgr->CancelHostSetup(); };
    hooks.fOpenHostSetup = [](TView* picture) { return gMultiplayerMgr && gMultiplayerMgr->OpenHostSetup(picture); };
    hooks.fPickProtocol = [](int32_t index, int32_t value) {
        return gMultiplayerMgr && gMultiplayerMgr->PickProtocol(index, value);
    };
    hooks.fKeptPlayerName = [] { return gMultiplayerMgr ? gMultiplayerMgr->fConfirmedPlayerName : std::string(); };
    hooks.fTakeSetupChoice = [](const std::string& name, int power) {
        if (!gMultiplayerMgr) return;
        gMultiplayerMgr->fPlayerName = gMultiplayerMgr->fConfirmedPlayerName = name;
        gMultiplayerMgr->fChosenPower = int8_t(power >= 0 && power < kNumSlots ? power : -1);
    };
    hooks.fSetGameName = [](const std::string& name) {
        if (gMultiplayerMgr) gMultiplayerMgr->fGameName = name;
    };
    hooks.fHostGame = [](uint32_t kind) {
        if (!gMultiplayerMgr) return false;
        gMultiplayerMgr->fGameKind = kind;
        // A power chosen on an earlier set-up is no choice for this game.
        gMultiplayerMgr->fChosenPower = -1;
        StoreSetting(gMultiplayerMgr->fGameName, "GameName");
        return gMultiplayerMgr->HostGame();
    };
    hooks.fJoinGame = [](int32_t index) { return gMultiplayerMgr && gMultiplayerMgr->JoinGame(index); };

    // The transport's screens: the protocol list's items and the join dialog.
    NetHooks().fAddProtocolItem = [](TView& picture, int index, const std::string& name) {
        auto* list = dynamic_cast<TRadioTextCluster*>(picture.FindSubView(MakeFourCC("prot")));
        if (!list) return;
        list->AddItem(MakeFourCC("pro0") + FourCC(index), index, name, 18, -1);
        const std::string wanted = Setting("DefaultProtocol", "pro0");
        FourCC saved = MakeFourCC("pro0");
        if (wanted.size() == 4) {
            saved = 0;
            for (const char c : wanted) saved = (saved << 8) | uint8_t(c);
        }
        if (index == 0 || MakeFourCC("pro0") + FourCC(index) == saved)
            list->SelectItem(MakeFourCC("pro0") + FourCC(index), false);
    };
    // The session's notices, in the game's message box as its own notes (the pump is off meanwhile).
    NetHooks().fShowMessage = [](const std::string& text) {
        if (gViewMgr) gViewMgr->ShowSessionNote(text);
    };
    NetHooks().fPickSession = [](const std::vector<NetGuidEntry>& sessions, std::string& playerName) {
        return PickSessionInJoinDialog(sessions, playerName);
    };
    // Hosting or joining with no provider open asks the player for one.
    gProviderPickDialog = [](const std::vector<NetGuidEntry>& providers) { return PickProviderInDialog(providers); };
    GetShellScreenHooks().fTrySaveNetworkGame = &TrySaveNetworkGame;
    GetShellScreenHooks().fNetworkSaveFlag = [] { return gMultiplayerMgr && gMultiplayerMgr->fSaveFlag != 0; };
}
