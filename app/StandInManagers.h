// Stand-ins for the long-lived managers the game application makes at start-up, each the least start-up and
// shut-down need of it: the multiplayer manager waits for its part (it then drops out of this file). The
// language, asset, view, display, map view and help managers and the sound player are the real ones,
// included from here for the shell's sake.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "framework/DisplayMgr.h"
#include "framework/McAppUI.h"
#include "framework/UArtWorlds.h"
#include "framework/USoundPlayer.h"
#include "framework/UViewMgr.h"
#include "platform/WAssetMgr.h"
#include "screens/map/UMacViewMgr.h"
#include "screens/shell/HelpMgr.h"
#include "world/text/TLanguageMgr.h"

class TView;

// Waits for the multiplayer manager: the slots, the session state and the set-up and lounge operations that
// the network screens use; nothing is pumped yet (no dispatcher).
class TMultiplayerMgr : public TEventHandler {
public:
    static constexpr int kSlots = 7;

    int32_t fGameIdentifier = 0;
    TView* fSetupPicture = nullptr;
    TEventHandler* fSubordinateHandler = nullptr;
    std::array<uint32_t, kSlots> fPlayerIds{};
    uint32_t fGameId = 0;
    uint8_t fPumpEnabled = 0;
    std::string fGameName;
    std::array<std::string, kSlots> fSlotNames;
    std::array<std::string, kSlots> fSlotDisplayNames;
    std::string fPlayerName;
    std::string fConfirmedPlayerName;
    std::array<uint32_t, kSlots> fSlotStatus{};
    uint32_t fSessionState = 0x6e616461; // 'nada'
    int8_t fOwnSlot = -1;
    uint32_t fGameKind = 0;
    uint32_t fPlayerMask = 0;
    int32_t fNextPhase = -1;
    int32_t fPhaseCode = -1;
    uint8_t fSaveFlag = 0;

    void Init(int32_t idleFrequency);
    void Free() override;
    bool DoIdle(int32_t phase) override;

    void SetSubordinate(TEventHandler* handler, bool on);
    void BeginSetup();
    void EndSession();
    bool OpenHostSetup(TView* picture);
    bool CancelHostSetup();
    bool PickProtocol(int32_t index, int32_t value);
    bool HostGame();
    bool JoinGame(int32_t index);
    bool OpenLounge(TView* lounge);
    bool ReturnToSetup();
    bool StartFromLounge();
    uint32_t GetSlotStatus(int slot);
    void UpdateSlotNames(int slot);
    uint32_t MakeComputerPlayer(int power);
    void BeginGathering();
    void DropPlayer(uint32_t playerId);
    bool HandleSessionLost();
};

// Session control that the network screens use.
void ResetSlots();
bool IsNetworkGameRunning();
void PostCancelGameOptions();
// Saves only when every remote player's machine answers; tells the player otherwise when askUser is set.
bool TrySaveNetworkGame(int32_t slot, const char* prefix, bool askUser);
void SendSlotRecord(int8_t slot, uint32_t playerId, const std::string& name, const std::string& name2);
void SendGameInfo();
// Installs the lounge's and the multiplayer set-up's hooks on the manager (the application calls it once).
void InstallLoungeHooks();

// Waits for the turn engine's new-game entry (kind 0: default settings): counts the requests.
void StartGame(int32_t kind);
int32_t StartGameRequests();

extern TMultiplayerMgr* gMultiplayerMgr;
