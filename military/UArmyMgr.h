// The army manager: land combat once a turn, the turn's battle reports and the army selection of the
// strategic map. Armies are no objects of their own: a country's military units stand in provinces and a
// move order gives a unit a target province. The combat phase files the units with a move order into
// stacks (one per target and owner), resolves the fastest stacks first, and fights a land battle where a
// stack meets defenders of a country at war with its owner since before this turn.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/TObject.h"

class TMilitaryUnit;
class TStream;
class TArmyBattle;

constexpr int kArmyTitleSize = 32;    // 31 characters and the terminator
constexpr int kArmySummarySize = 255; // 254 characters and the terminator
constexpr int kArmyNameSize = 32;
constexpr int16_t kLostAtSeaStrength = -86;
constexpr int kMaxExperience = 400;

// Report kinds.
enum BattleReportKind : int32_t {
    kReportLandBattle = 0,
    kReportNaval = 1,
    kReportRaid = 2,
    kReportNotAtWar = 3,
    kReportTakenUnopposed = 4,
};

// Unit orders of the army code.
enum ArmyOrder : int32_t {
    kOrderIdle = 0,
    kOrderMove = 1,
    kOrderGarrison = 2,
    kOrderLater = 3,
    kOrderDone = 4,
};

// The speed of each unit kind: 1 slow, 2 middling, 3 fast.
extern const std::array<int16_t, 30> kUnitSpeedByKind;
// Priority of a stack by slowest + 4 x fastest speed.
extern const std::array<uint8_t, 16> kStackPriorityTable;

// How a unit of a battle report left the field: it stood (or was lost: its strength says so), it fled the
// field in rout, or it withdrew from the field in good order.
constexpr uint8_t kLineStood = 0;
constexpr uint8_t kLineFled = 1;
constexpr uint8_t kLineWithdrew = 2; // written from version 80 on

// One unit of a battle report (42 bytes in a stream).
struct BattleUnitLineRec {
    int16_t fKind = 0;
    int16_t fStrength = 0; // 0 lost; -86 an army unit lost at sea with its transport
    std::array<char, kArmyNameSize> fName{};
    int16_t fLevel = 0; // experience / 100
    uint32_t fTag = 0;  // 'army' for an army unit
    uint8_t fLeftField = kLineStood; // how a unit of a fought battle left the field (its end picture tells it)
    bool operator==(const BattleUnitLineRec&) const = default;
};

// One battle or engagement of the turn.
struct BattleReportRec {
    std::array<int8_t, 2> fSideCountry{-1, -1};
    int8_t fWinner = 0; // 0 or 1; -1 no winner
    int8_t fAttackingSide = 0;
    int32_t fKind = 0;
    int32_t fPlace = 0; // province, or the sea zone's number for kinds 1 and 2
    std::array<std::array<char, kArmyTitleSize>, 2> fTitle{};
    std::array<std::array<char, kArmySummarySize>, 2> fSummary{};
    std::array<std::vector<BattleUnitLineRec>, 2> fLines; // owned by the report
    // The province's owner when the battle was fought (the battle is named after it, as the end picture
    // names it, though the province may change hands afterwards); -1 for a report of an older file.
    int8_t fPlaceOwner = -1;
    // The report screen's marker and the report's place in the list; not saved.
    int32_t fMarkerLeft = 0;
    int32_t fMarkerTop = 0;
    uint8_t fMarkerPlaced = 0;
    int16_t fMarkerCell = 0; // the plain cell of the marker sheet; the lit one is next to it
    int16_t fNumber = 0;     // 1-based position in the list

    void Write(TStream& s) const;
    // Reads one report; the stream fails on a report it must refuse.
    void Read(TStream& s);
    // Everything but the screen's marker.
    bool SameRecord(const BattleReportRec& other) const;
};

// The name of a land battle: "The battle of [province], [owner]" (list 10045, item 7).
std::string BattleName(int province, int owner);
// The owner a land report's battle is named after: the one recorded, else the side that held the province.
int ReportPlaceOwner(const BattleReportRec& report);

// Copies text into a fixed field, cut to the field less its terminator.
template <size_t N> void CopyToField(std::array<char, N>& field, const std::string& text)
{
    field.fill(0);
    const size_t n = std::min(text.size(), N - 1);
    for (size_t i = 0; i < n; ++i) field[i] = text[i];
}
template <size_t N> std::string FieldText(const std::array<char, N>& field)
{
    size_t n = 0;
    while (n < N && field[n] != 0) ++n;
    return std::string(field.data(), n);
}

// A transient group of units of one owner marching into one province or defending it. It does not own
// its units; the front is the unit added last.
class TArmyStack : public TObject {
public:
    static const os::RuntimeClass kRuntimeClass;
    const os::RuntimeClass* GetRuntimeClass() const override { return &kRuntimeClass; }

    int16_t fPriority = 0;
    int16_t fKey = 0;
    int8_t fOwner = -1;
    int8_t fFortPercent = 0;
    int16_t fCount = 0;
    int8_t fReserved = 0;
    int16_t fTarget = -1;
    int16_t fOrigin = -1;

    void Init(int owner, int target, int origin);
    void AddUnit(TMilitaryUnit* unit);
    void RemoveUnit(TMilitaryUnit* unit);
    TMilitaryUnit* FirstUnit();
    TMilitaryUnit* NextUnit();
    // The units from the front, without touching the cursor.
    const std::vector<TMilitaryUnit*>& Units() const { return fUnits; }
    bool IsEmpty() const { return fUnits.empty(); }

    // Every unit with strength gains 35 experience for a win, 20 otherwise, at most 400.
    void AddExperience(bool won);
    // The quick resolution's fire of a round, and the losses it takes.
    void ComputeFire(int& fire, int& siege, int round) const;
    void TakeFire(int enemyFire, int enemySiege, int round);

    // The unit numbers are written as whole 32-bit serials.
    void Write(TStream& s) const override;
    // The count is rebuilt from the units found in the owner's list; the stack must be empty.
    void Read(TStream& s) override;

private:
    std::vector<TMilitaryUnit*> fUnits; // [0] is the front
    size_t fCursor = 0;                 // the position after the unit last handed out
    bool fCursorValid = false;
};

// One combat phase's stacks, sorted highest key first; owns its stacks.
class TArmyStackList {
public:
    ~TArmyStackList() { FreeAll(); }
    void AddFront(TArmyStack* stack) { fStacks.insert(fStacks.begin(), stack); }
    // The stack with the target and owner, or null.
    TArmyStack* Find(int target, int owner) const;
    void SortByKey();
    int Count() const { return int(fStacks.size()); }
    TArmyStack* At(int oneBased) const { return fStacks[size_t(oneBased - 1)]; }
    void FreeAll();

private:
    std::vector<TArmyStack*> fStacks;
};

// The information bar's texts of the army's clicks (string list 10091, items from 0): what a click does, and
// why one is refused.
constexpr int kArmyClickTexts = 10091;
enum ArmyClickText : int {
    kArmyTextSelect = 0,
    kArmyTextSelectNotMarch = 1,
    kArmyTextMarch = 2,
    kArmyTextTransport = 3,
    kArmyTextAttack = 4,
    kArmyTextInvade = 5,
    kArmyTextArrow = 6,
    kArmyTextGarrison = 7,
    kArmyTextIntelligence = 8,
    kArmyTextIntelligenceNotAttack = 9,
    kArmyTextSelectedProvince = 10,
    kArmyRefusedNoMobileUnit = 11,
    kArmyRefusedSea = 12,
    kArmyRefusedNotAtWar = 13,
    kArmyRefusedNotNeighbour = 14,
    kArmyRefusedTransport = 15,
    kArmyRefusedInvasionFleet = 16,
    kArmyTextAttackTurnsBack = 17,
    kArmyOrderedMarch = 18,
    kArmyOrderedTransport = 19,
    kArmyOrderedAttack = 20,
};

// What a click on a tile does with the armies: its code (the cursor's), whether it is refused, and the
// words for the information bar ("" when the armies have nothing to say about the tile).
struct ArmyClickInfo {
    int fCode = 0;
    bool fFromSelection = false; // an order code of the selected province, not a code without selection
    bool fRefused = false;
    std::string fText;
};

// Makes the battle the combat phase fights: by default the land battle of military/UArmyBattle.h, fought
// on the tactical engine by the computer (or a person with a battle screen).
extern TArmyBattle* (*gMakeArmyBattle)();

class TArmyMgr : public TObject {
public:
    static const os::RuntimeClass kRuntimeClass;
    const os::RuntimeClass* GetRuntimeClass() const override { return &kRuntimeClass; }

    std::vector<BattleReportRec> fReports;
    uint8_t fReportsPending = 0;
    TArmyStackList* fStacks = nullptr;
    int32_t fStackCursor = 1;
    std::array<int16_t, 384> fCombatOwner{};
    int16_t fSelectedProvince = -1;
    uint8_t fProvincesChanged = 0;
    TArmyStack* fPendingAttacker = nullptr;
    TArmyStack* fPendingDefender = nullptr;
    TArmyBattle* fPendingBattle = nullptr;
    // A battle that ended and its stacks: freed at the next step, never while the battle's own code runs.
    std::vector<TArmyBattle*> fEndedBattles;
    std::vector<TArmyStack*> fEndedStacks;

    TArmyMgr();
    void Init();
    void Free() override;

    // --- The land-combat phase ---
    void RunCombatPhase();
    void GatherStacks();
    void ResolveNextStack();
    bool ContestProvince(TArmyStack* moving, int province);
    bool StartLandBattle(TArmyStack* attacker, TArmyStack* defender, int province);
    void ApplyBattleResult(TArmyStack* attacker, TArmyStack* defender, bool attackerWon, int province);
    void RetreatStack(TArmyStack* stack, int province);
    void ReturnStack(TArmyStack* stack);
    void FinishCombat();
    void RemoveDeadUnits();
    void UpdateProvinceOwners();
    // Frees the battles that ended and their stacks.
    void FreeEndedBattles();

    // --- Battle results and reports ---
    void RecordBattleReport(TArmyStack* attacker, TArmyStack* defender, bool attackerWon, int province);
    // Appends the report, taking its unit lines over (the caller's record is left without lines).
    void AddBattleReport(BattleReportRec& report);
    void ClearBattleReports();
    bool HasBattleReports() const { return fReportsPending != 0; }
    // Two stacks fought out without the battlefield; true when a wins. Bounded to kMaxAutoResolveRounds.
    bool AutoResolveBattle(TArmyStack* a, TArmyStack* b);

    // --- Orders on the strategic map ---
    int SelectProvince(int province);
    void ClearSelection(int greatPower);
    int FindNextProvinceWithIdleUnits(int country) const;
    bool ProvinceHasIdleMobileUnit(int province) const;
    int GetSelectedTransportNeed() const;
    void SetProvinceOrders(int order);
    void IssueSelectionOrder(int province, int kind);
    bool MoveSelectionTo(int province);
    bool MoveSelectionByTransport(int province);
    bool OrderAttack(int province);
    void CancelMovesAlongArrow(int tile);
    int ClassifyOrderClick(int tile, int flags) const;
    int GetOrderCursor(int tile, int flags) const;
    bool HandleClickNoSelection(int tile, int flags);
    bool HandleClickWithSelection(int tile, int flags);
    void ShowProvinceIntelligence(int province);
    // What a click on the tile would do, in the map's order of offers; and its words shown on the
    // information bar.
    ArmyClickInfo DescribeClick(int tile, int flags) const;
    void ShowClickInfo(const ArmyClickInfo& info) const;
    // Tells on the information bar that the selected province's army was ordered to the province (the
    // text's item: march, transport or attack).
    void ShowOrdered(int item, int province) const;

    void Write(TStream& s) const override;
    void Read(TStream& s) override;
};

extern TArmyMgr* gArmyMgr;

constexpr int kMaxAutoResolveRounds = 200;

// Fights rounds of fire between two prepared stacks until one has no unbroken unit (at most
// kMaxAutoResolveRounds); true when a still has one.
bool FightAutoRounds(TArmyStack* a, TArmyStack* b);
// Prepares a stack for the rounds: fort percent, starting strengths and battle flags.
void PrepareAutoStack(TArmyStack* stack, bool digsIn);

void AppendUnitCountText(std::array<char, kArmySummarySize>& summary, int count, int alive, int kind);
bool CountryHasBattleReport(int country);
void LoseInvasionUnitsAtSea(int country, int province, BattleReportRec& report);

// The navy's troop capacity toward a province for the power's invasion task forces. Until the navy
// exists it answers 0.
extern int (*gGetInvasionCapacity)(int power, int province);
// Whether the power's invasion of the province was carried out at sea this turn. Until the navy exists,
// never.
extern bool (*gInvasionCarriedOut)(int power, int province);

// The best ship of a power in the sea zones beside a province: its name, and its admiral's name and skill
// when it carries one. The intelligence estimate's second source.
struct ShipSighting {
    std::string fShip;
    bool fHasAdmiral = false;
    std::string fAdmiral;
    int fAdmiralSkill = 0;
};
// Finds that ship; false when the power has none there. Until the navy exists, none.
extern bool (*gBestShipOffProvince)(int power, int province, ShipSighting& sighting);

int HoldBackUnitOfClass(int unitClass, int province);
int ReleaseUnitOfClass(int unitClass, int province);
void ClearStandingOrders(int greatPower);
void CancelUnsupportedInvasion(int country, int province);
int ClassifyArmyClick(int tile, int flags);
int GetArmyCursor(int tile, int flags);
bool BuildProvinceIntelligence(int province, std::string& source, std::string& estimate);

// The click codes and what each shows as a cursor.
extern const std::array<int16_t, 12> kArmyCursorTable;
extern const std::array<int16_t, 12> kArmyOrderCursorTable;

// What the army manager asks of the screens above it: whether the map view is busy, whether the tile
// holds civilians (the map's chain answers when not installed), the map picture (exists, mode, told a
// province, refresh result, next unit), the sound of an order, messages, the army report, the garrison,
// the intelligence window, the information bar. With nothing installed there is no map picture and nothing is shown.
struct ArmyScreenHooks {
    bool (*fMapBusy)() = nullptr;
    bool (*fHasMapPicture)() = nullptr;
    void (*fSetArmyMode)() = nullptr;
    int (*fShowProvince)(int province) = nullptr; // tells the map picture and refreshes: its result
    void (*fSelectNextUnit)() = nullptr;
    void (*fShowTile)(int tile) = nullptr;
    void (*fPlaySound)(int sound) = nullptr;
    void (*fShowMessage)(const std::string& text, int pictureIndex) = nullptr;
    // The army report window: true when the player keeps the moves (OK).
    bool (*fShowArmyReport)(int province, const std::array<int, 11>& countsPerClass) = nullptr;
    void (*fShowGarrison)(int province) = nullptr;
    void (*fShowIntelligence)(int province, const std::string& source, const std::string& estimate) = nullptr;
    // The information bar's text (why a click was refused).
    void (*fShowInfo)(const std::string& text) = nullptr;
};
extern ArmyScreenHooks gArmyScreenHooks;

// Makes the game use the army manager: the turn engine's combat phase and battle reports, the newspaper's
// battles, the army record of the saved game. RemoveArmyManager puts the game back without it.
void InstallArmyManager();
void RemoveArmyManager();
