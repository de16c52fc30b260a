// The navy: warships (TShip) in one global list, admirals aboard their flagships (TAdmiral), task forces
// that carry out one mission each (TTaskForce), and the navy manager (TNavyMgr) that forms the turn's task
// forces, lets hostile fleets meet, fight and escape, moves the sailing ones, lands invasions, repairs, and
// saves the whole navy. Sea battles are fought out at once, in bouts, and written up as battle reports.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/TObject.h"
#include "world/countries/UCountry.h"
#include "world/units/ShipClasses.h"

class TStream;
class TZone;
class TTaskForce;
class TAdmiral;
struct ProvinceRec;
struct BattleReportRec;

constexpr int kNumShipCategories = 4;
constexpr int kMaxShipExperience = 499;
constexpr int kMaxAdmiralSkill = 499;
constexpr int16_t kScrappedCondition = -666;
// The most bouts a sea battle fights before the fleets count as separated.
constexpr int kMaxSeaBattleBouts = 1000;

// String lists of the navy.
constexpr int kListShipClassName = 10006;
constexpr int kListShipClassPlural = 10010;
// kListAdmiralReport (10082) is the ocean's: titles, report sentences, mission names, sightings.
constexpr int kListFleetOrders = 10092; // what a fleet order on the map did, why one was refused

enum TaskForceMission : int32_t {
    kMissionNone = 0,
    kMissionSail = 1,
    kMissionPatrol = 3,
    kMissionStay = 4,
    kMissionInvade = 5,
    kMissionBlockade = 6,
    kMissionEscort = 7,
    kMissionRepair = 8,
    kMissionIdle = 9,
};

// --- Ship classes -------------------------------------------------------------------------------

int GetShipClassAttack(int shipClass);
int GetShipClassGunnery(int shipClass);
int GetShipClassDamagePercent(int shipClass);
int GetShipClassHull(int shipClass);
int GetShipClassTacticalSpeed(int shipClass);
int GetShipClassCategory(int shipClass);
int GetShipClassSpeed(int shipClass);
int GetShipClassRange(int shipClass);
// The un-normed measure k (0 firepower, 1 protection, 2 tactical speed, 3 troops) of a class.
int64_t GetShipClassMeasure(int k, int shipClass);
// The rating k of a class against the norms; 0 while the norm is 0.
int GetShipClassRating(int k, int shipClass);
void ComputeShipRatingNorms();
int GetShipRatingNorm(int k);
int BestShipClassOfCategory(int category);
void FormatShipClassName(std::string& out, int shipClass, bool plural);
void FormatShipCount(std::string& out, int shipClass, int count);
void SortShipClassOrders();

extern std::array<int32_t, 4> gShipRatingNorms;
extern const std::array<std::array<int16_t, 4>, 5> kNavyMixTable;
extern std::array<std::array<int16_t, kNumShipClasses>, 3> gShipClassOrders;

// --- Ships --------------------------------------------------------------------------------------

class TShip : public TObject {
public:
    static const os::RuntimeClass kRuntimeClass;
    const os::RuntimeClass* GetRuntimeClass() const override { return &kRuntimeClass; }

    int16_t fClass = 0;
    TZone* fZone = nullptr;
    TTaskForce* fTaskForce = nullptr;
    int32_t fPosture = 1;
    int16_t fOwner = -1;
    std::string fName;
    int16_t fCondition = 0;
    TAdmiral* fAdmiral = nullptr;
    TShip* fNext = nullptr;
    TShip* fPrevious = nullptr;
    int16_t fExperience = 0;
    int32_t fHoldState = 0; // 0 none, 1 held this turn, 2 held until selected
    TObject* fMission = nullptr; // the computer power's mission holding the ship (run time; it tells it when gone)

    // Goes to the head of the global ship list.
    TShip();
    ~TShip() override;
    TShip(const TShip&) = delete;
    TShip& operator=(const TShip&) = delete;

    void Init(int shipClass, TZone* zone, int owner, const std::string* name);
    void DrawUniqueName();
    void SetOwner(int owner);
    void SetZone(TZone* zone) { fZone = zone; }
    void SetTaskForce(TTaskForce* taskForce);
    void MoveToTaskForce(TTaskForce* taskForce);
    TTaskForce* SplitFromTaskForce();
    void TakeDamage(int points) { fCondition = int16_t(fCondition - points); }
    void RepairQuarter();
    int AddExperience(int points);
    void Sink();
    void Free() override;

    int GetCategory() const { return GetShipClassCategory(fClass); }
    int GetSpeed() const { return GetShipClassSpeed(fClass); }
    int GetGunnery() const { return GetShipClassGunnery(fClass); }
    int GetDamagePercent() const { return GetShipClassDamagePercent(fClass); }
    int GetTroopCapacity() const;
    bool IsInPort() const;
    int TurnsToReach(TZone* zone) const;
    int AdjustForExperience(int value) const { return (fExperience / 100 + 10 * value + 5) / 10; }
    int GetEffectiveAttack() const { return AdjustForExperience(GetShipClassAttack(fClass)); }
    int GetEffectiveTacticalSpeed() const { return AdjustForExperience(GetShipClassTacticalSpeed(fClass)); }
    int GetRating(int k) const;
    // The four ratings at once, as GetRating gives them: the strength measures ask for every ship's many
    // times a turn, so they are kept (with the value) together with what they come from and worked out
    // again only when that changed.
    const std::array<int32_t, 4>& GetRatings() const { return GetFigures().fRatings; }
    int GetMissionValue(int kind) const;
    int GetValue() const { return GetFigures().fValue; }

    void Write(TStream& s) const override;
    void Read(TStream& s) override;

    // Leaves the task force without freeing anything: node gone, count down, flagship again.
    void LeaveTaskForce();

private:
    // The ratings and value last worked out, and the class, experience, condition and rating norms they
    // came from (never saved). The figures look only at the experience in hundreds; the whole experience
    // is kept because comparing it needs no division, and a change within a hundred only works out the
    // same figures again.
    struct Figures {
        int16_t fClass = -1;
        int16_t fExperience = -1;
        int16_t fCondition = -1;
        std::array<int32_t, 4> fNorms{};
        std::array<int32_t, 4> fRatings{};
        int32_t fValue = 0;
    };
    mutable Figures fFigures;

    // Inline, the test whether the kept figures still hold: the strength measures ask for every ship's
    // figures many times a turn, and they rarely change.
    const Figures& GetFigures() const
    {
        const Figures& m = fFigures;
        // The norms compared one by one: std::array's comparison calls memcmp.
        if (m.fClass == fClass && m.fExperience == fExperience && m.fCondition == fCondition &&
            m.fNorms[0] == gShipRatingNorms[0] && m.fNorms[1] == gShipRatingNorms[1] &&
            m.fNorms[2] == gShipRatingNorms[2] && m.fNorms[3] == gShipRatingNorms[3])
            return m;
        return WorkOutFigures();
    }
    const Figures& WorkOutFigures() const;
    int WorkOutValue() const;
};

extern TShip* gFirstShip;

TShip* CreateShip(int shipClass, TZone* zone, int owner, const std::string* name);
int GetShipHull(const TShip* ship);
TShip* GetFirstShip();
TShip* GetLastShip();
int GetShipIndex(const TShip* ship);
TShip* GetShipAt(int position);
void FreeAllShips();
TShip* BetterFlagship(TShip* a, TShip* b, bool skipAdmiralled);

// --- Admirals -----------------------------------------------------------------------------------

class TAdmiral : public TObject {
public:
    static const os::RuntimeClass kRuntimeClass;
    const os::RuntimeClass* GetRuntimeClass() const override { return &kRuntimeClass; }

    int16_t fOwner = -1;
    TShip* fFlagship = nullptr;
    std::string fName;
    int16_t fSkill = 0;
    TAdmiral* fNext = nullptr;
    TAdmiral* fPrevious = nullptr;

    // Goes to the head of the admiral list; an owner other than -1 draws a name.
    explicit TAdmiral(int owner = -1);
    ~TAdmiral() override;
    TAdmiral(const TAdmiral&) = delete;
    TAdmiral& operator=(const TAdmiral&) = delete;

    void Free() override;
    void DrawUniqueName();
    void SetFlagship(TShip* ship);
    void ChooseFlagship();
    void ChooseFlagshipInZone(TZone* zone);
    void AddSkill(int points);
    void GetFleetText(std::string& out, TZone* zone, int country) const;

    void Write(TStream& s) const override;
    void Read(TStream& s) override;
};

extern TAdmiral* gFirstAdmiral;
extern const std::array<std::array<int16_t, 6>, 6> kSightingOdds;

TAdmiral* NewAdmiral(int owner);
void FreeAllAdmirals();
bool HasHigherSkill(const TAdmiral* a, const TAdmiral* b);
int PickFromDistribution(const int16_t* weights, int roll);
// How many ships of the country the observer believes are in the zone: counts[0..3] by category,
// counts[4] unidentified. The same observer, zone, country and turn always give the same estimate.
int ScoutFleet(const TAdmiral* admiral, std::array<int, 5>& counts, TZone* zone, int country);
// The sighting text of the country's ships in the zone as the observer (none: nobody in particular) reports
// them.
void GetFleetText(const TAdmiral* observer, std::string& out, TZone* zone, int country);

// --- Task forces --------------------------------------------------------------------------------

struct ShipNode {
    TShip* fShip = nullptr;
    bool fSelected = true;
};

class TTaskForce : public TObject {
public:
    static const os::RuntimeClass kRuntimeClass;
    const os::RuntimeClass* GetRuntimeClass() const override { return &kRuntimeClass; }

    int32_t fPosture = 1;
    int32_t fMission = kMissionNone;
    TZone* fTargetZone = nullptr;           // sail and blockade
    ProvinceRec* fTargetProvince = nullptr; // invade
    std::vector<ShipNode> fShips;           // in ascending category order
    TShip* fFlagship = nullptr;
    TZone* fZone = nullptr;
    int16_t fOwner = -1;
    std::array<int16_t, kNumShipCategories> fCategoryCounts{};
    uint8_t fDone = 0;
    TTaskForce* fPrevious = nullptr;
    TTaskForce* fNext = nullptr;
    int16_t fMarkerTile = -1;

    TTaskForce(TZone* zone = nullptr, int owner = -1);
    ~TTaskForce() override;
    TTaskForce(const TTaskForce&) = delete;
    TTaskForce& operator=(const TTaskForce&) = delete;

    void Free() override;
    void Dissolve();

    void AddShip(TShip* ship);
    void RemoveShip(TShip* ship);
    void RecomputeFlagship();
    void DropUnselected();
    bool RemoveSunkShips();
    void MoveToZone(int owner, TZone* zone);
    ShipNode* FindNode(const TShip* ship);

    void ClearOrders();
    void Patrol(bool variant);
    void SetSailTarget(TZone* zone);
    void SailTo(TZone* destination);
    void Blockade(TZone* port);
    void Invade(ProvinceRec* province);
    void SetMission(int kind, TZone* zone, ProvinceRec* province);
    void CommitOrders();
    void SetPosture(int value) { fPosture = value; }
    int UpdatePosture();
    void CarryOutMission();

    void GatherShipsInZone(bool selectAll);
    void SetSelectedFlags(bool thisTurnOnly);
    ShipNode* SelectOneOfCategory(int category, bool selected);
    void SelectShip(TShip* ship, bool selected);
    int CountSelectedOfCategory(int category) const;
    int CountSelected() const;
    int GetShipCount() const { return int(fShips.size()); }
    bool HasNoShips() const;
    bool HasNoSelectedShip() const { return CountSelected() == 0; }
    bool AllShipsHeld() const;
    int GetSelectedSpeed() const;
    int GetAverageSpeed10() const;
    int64_t GetTotalValue() const;
    int GetTroopCapacity() const;
    TAdmiral* GetFlagshipAdmiral() const { return fFlagship ? fFlagship->fAdmiral : nullptr; }
    bool CanReach(TZone* zone) const;
    bool IsSailingThrough(const TZone* zone) const;
    int GetTargetProvinceIndex() const;

    void GetCompositionText(std::string& out) const;
    void GetReportText(std::string& out) const;

    void UpdateMapMarker();
    void ClearMapMarker();

    // Orders on the strategic map: the click code for a zone or a province.
    int GetOrderForZone(TZone* zone) const;
    int GetOrderForProvince(int province) const;
    bool CanInvade(int province) const;

    // Engagements of two task forces.
    static bool WillEngage(TTaskForce* a, TTaskForce* b);
    static bool IsOutmatchedBy(const TTaskForce* x, const TTaskForce* y);
    static bool TryEscape(TTaskForce* x, TTaskForce* y);
    static bool CanForceBattle(TTaskForce* a, TTaskForce* b);
    static bool Engage(TTaskForce* a, TTaskForce* b, int& result);

    void Write(TStream& s) const override;
    void Read(TStream& s) override;

    // Removes a node and counts the category down, without touching the flagship.
    void EraseNode(size_t index);
};

void FormatTaskForceTitle(const TTaskForce* taskForce, std::string& out);
int GetTaskForceOrdinal(const TTaskForce* taskForce);
TTaskForce* FindTaskForceByOrdinal(int ordinal, int owner);

// --- Sea battles --------------------------------------------------------------------------------

void ResolveSeaBattle(TTaskForce* a, TTaskForce* b);
void AddFleetToReport(BattleReportRec& report, int side, const TTaskForce* taskForce);
void UpdateFleetReport(BattleReportRec& report, int side, const TTaskForce* taskForce);
int CountShipsInRange(const TTaskForce* taskForce, int band);
int CountShips(const TTaskForce* taskForce);
void ApplyHits(TTaskForce* taskForce, int shots, int targets, double shotValue);
// Where a finished sea battle or raid goes; the army manager's report list when installed.
extern void (*gAddNavalReport)(BattleReportRec& report);

// --- Raids on merchant shipping -----------------------------------------------------------------

constexpr int kListRaidTexts = 10044;
constexpr int32_t kDealMarkTaken = -123456;          // the cargo was taken by raiders
constexpr int32_t kDealMarkReturnedSeller = -123457; // turned back: the seller's record
constexpr int32_t kDealMarkReturnedBuyer = -123459;  // turned back: the buyer's record

// Who caught a shipment: bit 0 of the loss flags ships sunk, bit 1 ships captured.
struct InterceptRec {
    int16_t fRaiderOwner = -1;
    int fLossFlags = 0;
    TTaskForce* fRaider = nullptr;
};

// --- The navy manager ---------------------------------------------------------------------------

class TNavyMgr : public TObject {
public:
    static const os::RuntimeClass kRuntimeClass;
    const os::RuntimeClass* GetRuntimeClass() const override { return &kRuntimeClass; }

    TTaskForce* fFirstTaskForce = nullptr;
    // Bit p: great power p's invasion of the province was carried out at sea this turn (run time only).
    std::array<uint8_t, kNumProvinceSlots> fInvasionMask{};

    TNavyMgr() = default;
    void Free() override;
    void Reset();
    void RemoveCountry(int owner);
    void DissolveTaskForces(int owner);
    bool AddTaskForce(TTaskForce* taskForce);
    void Unlink(TTaskForce* taskForce);
    bool IsListed(const TTaskForce* taskForce) const;
    // The task force's place in the list (the order the navy is saved in); -1 when it is not listed.
    int GetTaskForceIndex(const TTaskForce* taskForce) const;
    // The task force at that place; null past the end.
    TTaskForce* GetTaskForceAt(int position) const;
    int GetInvasionCapacity(int owner, int province, TZone* zone) const;
    bool InvasionCarriedOut(int owner, int province) const;

    void BeginMilitaryPhase(int value);
    void DoPortPass();
    bool ResolveMovesAndBattles();
    void FinishMilitaryPhase();

    // Raids on the turn's deals: pass 1 at the dealing power's home port, pass 2 at the partner's.
    TTaskForce* SelectEscorts(int power, int percent);
    bool InterceptShipping(InterceptRec& record, TZone* port, int power, int quantity);
    void RaidMerchantShipping(int pass);

    // The strategic map: a click without and with an order for the selected task force.
    bool HandleMapClick(int tile, int modifiers);
    bool OrderSelectedTaskForce(int tile, int modifiers);

    void WriteNavy(TStream& s, int owner) const;
    void ReadNavy(TStream& s, int owner);
    void Write(TStream& s) const override { WriteNavy(s, -1); }
    void Read(TStream& s) override { ReadNavy(s, -1); }
};

extern TNavyMgr* gNavyMgr;

TTaskForce* PruneTaskForces(TTaskForce* first);
// Frees the navy manager with every ship, admiral and task force, without telling the ocean (its zones may
// be gone).
void DeleteNavyQuietly();

// --- Fleet orders on the strategic map ---------------------------------------------------------------

// Click codes: 0 nothing, 1 not possible, 2-8 a fleet marker of power code - 2, 9 another zone, 10 the
// selected zone, 11 an order marker, 12 patrol, 13 into a port, 14 blockade, 15 sail, 16 invade.
extern const std::array<int16_t, 17> kNavyCursorTable;
// The task force found under the fleet marker last classified.
extern TTaskForce* gClickedTaskForce;
// Told of a task force as it is freed, before it goes: a computer power's missions forget it (installed by
// the computer players' missions).
extern void (*gTaskForceFreed)(TTaskForce* taskForce);
int ClassifyNavyClick(int tile, int modifiers);
int GetNavyCursor(int tile, int modifiers);
int GetTaskForceOrderCursor(int tile, int modifiers);
int GetOrderCodeForTile(int tile, int modifiers);
// The information bar says that every fleet of the person's power was dissolved.
void SayFleetsDissolved();
// What a click on the tile does for the fleets, or why the chosen fleet's order there is refused, for the
// information bar; empty when the fleets have nothing to say of the tile.
std::string NavyClickText(int tile, int modifiers);
// The fleets' words for a sea tile where a click chooses no ships while no fleet is chosen: how to choose
// one, or that the person has no ships at all; empty on land.
std::string NoFleetChosenText(int tile);

// What the fleet orders ask of the map screens: whether the map is in navy mode and its selected sea zone,
// a zone selected, the foreign fleet report, the fleet roster page and the task-force report. The sea
// zone is selected in the ocean without them; the rest is not shown.
struct NavyScreenHooks {
    bool (*fNavyMode)() = nullptr;
    void (*fSelectSeaZone)(TZone* zone) = nullptr;
    void (*fShowForeignFleetReport)(TZone* zone, int power, TTaskForce* taskForce) = nullptr;
    void (*fShowFleetRoster)(TTaskForce* taskForce) = nullptr;
    void (*fShowTaskForceReport)(TTaskForce* taskForce) = nullptr;
};
extern NavyScreenHooks gNavyScreenHooks;

// Makes the game use the navy: ships made by the cities, the zones' questions about fleets, the navy turn
// of the military phase, the economy's ship figures, technology's ship hooks, the army's invasion
// capacity and the navy record of the saved game. RemoveNavy puts the game back without it.
void InstallNavy();
void RemoveNavy();
