// The civilian-unit manager: turns the player's clicks on the strategic map into civilian orders and
// charges them, shows which tiles a civilian can work, completes jobs whose turns ran out, and settles
// rival land purchases at the end of a turn.
#pragma once

#include <cstdint>
#include <string>

#include "platform/TObject.h"
#include "world/units/CivWorkRefusal.h"

class TCivUnit;
class TGreatPower;

// Civilian kinds (names: string list 10008).
constexpr int kCivMiner = 0;
constexpr int kCivProspector = 1;
constexpr int kCivEngineer = 4;
constexpr int kCivLandBuyer = 7;
constexpr int kCivFisherman = 6;
constexpr int kCivDriller = 8;

// Civilian orders.
enum CivOrder : int16_t {
    kCivIdle = 0,
    kCivMoved = 1,       // cleared at the next turn
    kCivStandBy = 2,     // the toolbar's 'dfnd'
    kCivLater = 3,       // 'latr'
    kCivDoneForTurn = 4, // 'done'
    kCivBuildRail = 5,
    kCivBuildDepot = 6,
    kCivBuildPort = 7,
    kCivProspect = 8,
    kCivDevelop = 10,
    kCivBuildFort = 12,
    kCivBuyLand = 13,
};

// What a click on a tile means.
enum CivClick : int {
    kClickNothing = 0,
    kClickImpossible = 1,
    kClickSelect = 2,
    kClickMove = 3,
    kClickConstructHere = 4,
    kClickRailEastWest = 5,  // directions 1 and 4
    kClickRailNorthEast = 6, // directions 0 and 3
    kClickRailSouthEast = 7, // directions 2 and 5
    kClickProspect = 8,
    kClickDevelop = 9,
    kClickBusyUnit = 10,
    kClickBuyLand = 11,
};

// Sounds of the orders.
constexpr int kSoundMove = 9000;
constexpr int kSoundRail = 9001;
constexpr int kSoundDepot = 9002;
constexpr int kSoundPort = 9003;
constexpr int kSoundFort = 9004;
constexpr int kSoundProspect = 9006; // also pending on a prospector that found nothing, for its report
constexpr int kSoundMineralFound = 9007;
constexpr int kSoundBuyLand = 9013;
constexpr int kSoundSelect = 9016;

constexpr int kPauseTicks = 30;          // after an order, while its sound plays
constexpr int kListCivMessages = 10053;  // item 8: not enough money
constexpr int kListLandMessages = 10061; // items 0-2 land purchase, 3-5 disbanding
constexpr int kListCivClickTexts = 10093; // why a job was refused, what a click does, prospecting reports

// Costs: railway by the terrain of the tile built to, forts by the province's fort level, development by
// the slot's current level.
constexpr int kRailCost[8] = {100, 150, 200, 400, 300, 0, 150, 100};
constexpr int kFortCost[3] = {5000, 7500, 10000};
constexpr int kDevelopCost[3] = {100, 1000, 5000};
constexpr int kDepotCost = 2000;
constexpr int kPortCost = 3000;

// What the civilian manager asks of the screens: the strategic map picture, the dialogs, sounds and the
// message loop. The defaults answer as the headless game does: nothing is shown, dialogs choose nothing
// and questions are answered "no" (a report is closed with 'okay').
class TCivScreenHooks {
public:
    virtual ~TCivScreenHooks() = default;
    virtual bool HasMapPicture() { return false; }
    virtual void SetMapMode(int mode) {}
    virtual void ShowTile(int tile) {}
    virtual void RedrawTile(int tile) {}
    virtual void CenterOnTile(int tile) {}
    virtual void ShowUnitInfo(TCivUnit* unit) {}
    virtual bool MapHasSelection() { return false; }
    virtual void SelectNextUnit() {}
    virtual void RefreshToolbar() {}
    virtual void PlaySound(int sound);
    // A message box without Cancel.
    virtual void ShowMessageBox(const std::string& text, int pictureIndex);
    // A message of a kind; with Cancel it is a question and the answer is true for yes.
    virtual bool ShowMessageOfKind(int kind, const std::string& title, const std::string& text,
                                   int pictureIndex, bool withCancel)
    {
        return false;
    }
    // The engineer's building dialog for its tile: 'rail', 'port', 'fort' or anything else for none.
    virtual uint32_t RunEngineerDialog(int tile) { return 0; }
    // The busy unit's report; true when closed with 'okay' (the job goes on).
    virtual bool ShowCivReport(TCivUnit* unit) { return true; }
    virtual void RemoveAnimationFor(TCivUnit* unit) {}
    // A one-time tip about an idle civilian of that kind carrying that sound (the easiest difficulty).
    virtual void ShowCivilianTip(int kind, int sound) {}
    // A short text for the information bar: what was refused and why.
    virtual void ShowHint(const std::string& text) {}
    // Whether the move key (key 2) is held right now.
    virtual bool IsMoveKeyDown() { return false; }
    // The short pause after an order: the message loop runs while the order's sound plays.
    virtual void Pause(int ticks) {}
};
TCivScreenHooks& CivScreenHooks();
void InstallCivScreenHooks(TCivScreenHooks* screens); // not owned; null restores the defaults

// Whether a civilian may be sent to the tile in one move: land other than where it stands, the power's own,
// its empire's, or an independent nation's where the power has an embassy (an engineer only on its own
// power's land, and only an engineer to a national capital).
bool CivilianCanMoveTo(const TCivUnit& unit, int tile);

class TCivMgr : public TObject {
public:
    static const os::RuntimeClass kRuntimeClass;
    const os::RuntimeClass* GetRuntimeClass() const override { return &kRuntimeClass; }

    TCivUnit* fCurrent = nullptr; // the unit the player is giving orders to, none at start

    TCivMgr();
    ~TCivMgr() override;

    virtual bool SelectUnitOnTile(int tile, int mode);
    virtual bool HandleMapClick(int tile, int mode);
    virtual void MoveUnitTo(int tile, TCivUnit* unit);
    virtual void ShowRange(TCivUnit* unit);

    // The current civilian while it still stands in its owner's list, else none.
    TCivUnit* CurrentUnit();

    int ClassifyClick(int tile, int mode);
    int GetClickCursor(int tile, int mode);
    int GetHoverCursor(int tile, int mode);
    bool CanMoveTo(int tile);
    // What a click on the tile will do, or why the current civilian's job cannot go there: the information
    // bar's text while the pointer rests on the tile ("" when a click means nothing).
    std::string ClickText(int tile, int mode);
    // Why the unit's job cannot go on the tile (CivWorkRefusal), money included; kCivWorkAllowed when it can.
    int JobRefusal(const TCivUnit& unit, int tile);
    // The money the unit's job on the tile costs: 0 for prospecting and for the engineer's own tile (its
    // dialog's choice decides), -1 when nothing is left to pay for there.
    static int JobCost(const TCivUnit& unit, int tile);
    // The text of a refusal for the unit's job on the tile.
    static std::string RefusalText(int refusal, const TCivUnit& unit, int tile);

    void SelectUnit(TCivUnit* unit, bool showInfo);
    TCivUnit* SelectNextIdleUnit(TGreatPower* power);
    void ClearLaterOrders(TGreatPower* power);
    void WakeAllUnits(TGreatPower* power);
    void SetCurrentUnitOrder(int order);
    void DisbandCurrentUnit();
    void ReviewJob(TCivUnit* unit);
    void CompleteJob(TCivUnit* unit);
    void SettleLandSales();

    // Money the local great power can spend on an order: treasury plus credit limit / 100, at least 0.
    static int32_t MoneyAvailable();
    static int CursorOfClick(int code);
    // The cost of each order on the tile; -1 when the order cannot be given there (no cost known).
    static int RailCost(int tile);
    static int FortCost(int tile);
    static int DevelopCost(int tile, bool mineral);
    // Miners and drillers develop a tile's mineral level, the others its surface level.
    static bool DevelopsMineralLevel(int kind) { return kind == kCivMiner || kind == kCivDriller; }
    static int OrderSound(int kind);

private:
    bool HasMoney(int cost);
    bool Construct(int code, int tile);
    bool Develop(int tile);
    bool BuyLand(int tile);
    void ShowUnit(TCivUnit* unit, bool showInfo);
    // A job refused at the click: the reason in a message box.
    static bool Refuse(int refusal, const TCivUnit& unit, int tile);
    // What the prospector found on its tile, told when it comes back for orders.
    static void ReportProspecting(const TCivUnit& unit, bool found);
};

extern TCivMgr* gCivMgr;
