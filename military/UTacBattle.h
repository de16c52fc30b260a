// The tactical battle engine: one battle between two sides on a field of hexes. Units act one at a time
// in a fixed turn order; each may move, fire, rally a neighbour or do engineering work; the battle ends
// when a side has no unit left on the field or when the round limit is reached. The engine never loops
// over turns: every action ends by posting a TNextMoveCommand, and the next unit's turn starts when that
// command runs.
//
// UTacBattle.cpp holds the field, set-up, deployment, turn order, movement and fire; TacBattleRules.cpp
// routs, rallies, engineering, the clicks and toolbar commands and the end of a battle.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "framework/McAppUI.h"
#include "military/UTacUnit.h"
#include "platform/TObject.h"
#include "world/hooks/WorldHooks.h"

class TTacticalPlayer;

constexpr int kTacLandRowLength = 29;
constexpr int kTacLandRows = 15;
constexpr int kTacLandHexCount = kTacLandRowLength * kTacLandRows; // 435
constexpr int kTacWallSegments = 8;
constexpr int kTacRoundLimit = 35;
constexpr int kTacImpassable = 4;
constexpr int kTacTerrainCount = 5;
constexpr int kTacFortValues = 5;
constexpr int kTacClassCount = 10;
constexpr int kTacEngineerClass = 8;
constexpr int kTacCommanderClass = 9;
constexpr int kTacMinFieldWidth = 11;
constexpr int kTacMaxFieldWidth = 29;

enum TacOutcome : int32_t { kTacUndecided = 0, kTacAttackerWon = 1, kTacDefenderWon = 2 };

// Trench bits of a hex: links toward directions 0-5, works, one fresh link.
constexpr uint8_t kTrenchWorks = 0x40;
constexpr uint8_t kTrenchFresh = 0x80;

// Click action codes.
enum TacClickAction : int32_t {
    kTacClickNothing = 0,
    kTacClickNotLocal = 1,
    kTacClickNoDeploy = 2,
    kTacClickDeploy = 3,
    kTacClickMove = 4,
    kTacClickFire = 5,
    kTacClickEndTurn = 6,
    kTacClickDig = 7,
    kTacClickRally = 8,
    kTacClickBlastWall = 9,
    kTacClickFireAdjacent = 10,
    kTacClickOutOfRange = 11,
    kTacClickPickUp = 12,
};
constexpr int kTacClickActionCount = 13;
// The cursor of each click action code.
extern const std::array<int16_t, kTacClickActionCount> kTacClickCursor;
constexpr int16_t kTacCursorAutomatic = 1026;
constexpr int16_t kTacCursorTarget = 1027;
constexpr int16_t kTacCursorOutOfRange = 1024;

// The items of the battle strings (counted from 0) that tell in the info bar what a click on the hex under
// the pointer does; [1] is the current unit's name, [2] the name of the unit on the hex.
enum TacClickHelp : int32_t {
    kTacHelpNone = -1,
    kTacHelpPlace = 67,
    kTacHelpNotHere = 68,
    kTacHelpPickUp = 69,
    kTacHelpMove = 70,
    kTacHelpFire = 71,
    kTacHelpFireAtWall = 72,
    kTacHelpOutOfRange = 73,
    kTacHelpCannotFire = 74,
    kTacHelpEndTurn = 75,
    kTacHelpDig = 76,
    kTacHelpRally = 77,
    kTacHelpBlast = 78,
    kTacHelpComputer = 79,
    kTacHelpOutOfReach = 90, // a hex the current unit neither reaches nor fires at
};

// Pictures and sounds of the battle.
constexpr int kTacAnimHeavyBlast = 3950; // 6 frames
constexpr int kTacAnimMusketry = 3960;   // 3 frames
constexpr int kTacAnimWallHit = 3992;    // 6 frames
constexpr int kTacAnimTaken = 3980;      // 10 frames
constexpr int kTacSoundWallBlast = 15005;
constexpr int kTacSoundRally = 15022;
constexpr int kTacSoundNoTarget = 7002;
constexpr int kTacBattleStrings = 10045; // items counted from 0

// The rule tables.
extern const std::array<std::array<int16_t, kTacTerrainCount>, kTacClassCount> kTacMoveCost;
extern const std::array<std::array<float, kTacTerrainCount>, kTacClassCount> kTacShooterTerrain;
extern const std::array<std::array<float, kTacTerrainCount>, kTacClassCount> kTacTargetTerrain;
extern const std::array<std::array<float, kTacFortValues>, kTacClassCount> kTacFortCover;
extern const std::array<float, kTacClassCount> kTacAdjacentFactor;
extern const std::array<float, kTacClassCount> kTacLineOfFire;
extern const std::array<float, kTacKindCount> kTacFirepower;
extern const std::array<float, kTacKindCount> kTacVulnerability;
extern const std::array<int16_t, kTacKindCount> kTacFireSound;

// The line-of-fire flag of a unit's class: 1 needs a clear line past a standing wall, 0 fires over walls.
int TacLineOfFireFlag(const TTacticalUnit* unit);

// The name of a land battle unit's map unit (its kind's name when it has none); empty for anything else.
std::string TacUnitName(const TTacticalUnit* unit);

struct BattleHexRec {
    int32_t fTerrain = 0; // 0-4, 4 impassable
    TTacticalUnit* fUnit = nullptr;
    int32_t fFort = 0;      // 0 none, 1 a garrison's fort hex, 2-4 a wall hex of that level
    int32_t fMinePath = -1; // -1 none, 2 start of a tunnel mine, 1 or 0 a tunnel piece
    uint8_t fTrench = 0;
};

// What the end dialog shows.
struct TacEndDialog {
    bool fWon = false;
    int fPicture = 0;
    int fMusicTrack = 0;
    std::string fTitle;
    std::string fLocation;
    std::string fInfo;        // why it ended, each side's losses and the units that left, by name
    std::string fInfoCounted; // the same with the units that left counted, where their names do not fit
};

// What the engine asks of the battle view and its toolbar. Without a view (null) nothing is drawn and
// no dialog is shown; every operation here does nothing until a screen overrides it.
class TTacBattleView {
public:
    virtual ~TTacBattleView() = default;
    virtual void InvalidateHex(int hex) { (void)hex; }
    virtual void InvalidateUnit(TTacticalUnit* unit) { (void)unit; }
    virtual void ScrollToHex(int hex) { (void)hex; }
    // Scrolls so that the person sees the fight: the own side from its hex farthest back (its zone's back
    // while it deploys) to its hex nearest the enemy, and the enemy's hex nearest it, when the view is wide
    // enough for all (centred on them). Else, while deploying, the own side with its depth behind its front
    // and the view open toward the enemy; while fighting, both fronts when they fit, else the enemy's
    // front whole with as much of the own side as the view holds. enemyHex -1: no enemy on the field.
    virtual void ScrollToFront(int ownBackHex, int ownFrontHex, int enemyHex, bool fighting)
    {
        (void)ownBackHex, (void)ownFrontHex, (void)enemyHex, (void)fighting;
    }
    // A unit the person does not command acts from one hex toward another (a move's start and end, a
    // shooter and its target; toHex -1 none): the view shows both when they fit, else the first and then
    // the second, and holds each sight a moment on a display, so that the person sees what happened.
    virtual void FollowAction(int fromHex, int toHex) { (void)fromHex, (void)toHex; }
    // The frame drawn so far shown on the display now and held there a moment (nothing without a display).
    virtual void HoldFrame() {}
    virtual void PlayHexAnimation(int hex, int picture, int frames)
    {
        (void)hex, (void)picture, (void)frames;
    }
    // The animation on the hex's rectangle raised by 20 pixels (a wall hit).
    virtual void PlayRaisedHexAnimation(int hex, int picture, int frames)
    {
        (void)hex, (void)picture, (void)frames;
    }
    virtual void AnimateMove(TTacticalUnit* unit, int from, int to) { (void)unit, (void)from, (void)to; }
    virtual void ShowSideCoat(int side) { (void)side; }
    virtual void BlinkCurrentUnit() {}
    virtual void StopBlinking() {}
    virtual void ForceRedraw() {}
    virtual void Update() {}
    // The marks of the field (the current unit's move range, the free deployment hexes) may have changed:
    // every hex whose mark changed is redrawn, so that no old mark stays on the screen.
    virtual void RefreshMarks() {}
    virtual void PlaySound(int sound) { (void)sound; }
    // The toolbar.
    virtual void SetToolbarUnit(TTacticalUnit* unit) { (void)unit; }
    virtual void SetToolbarSecondUnit(TTacticalUnit* unit) { (void)unit; }
    virtual void SetToolbarMode(bool fighting) { (void)fighting; }
    // The sea battle's wind, blowing toward the direction (0-5).
    virtual void ShowWind(int direction) { (void)direction; }
    // The retreat question (entry 50 of the battle strings, counted from 1): true when confirmed.
    virtual bool ConfirmRetreat() { return true; }
    // The end dialog, posed until dismissed.
    virtual void ShowEndDialog(const TacEndDialog& dialog) { (void)dialog; }
    // The battle is being freed: the view lets go of it and of its units.
    virtual void ForgetBattle() {}
};

// Posts a next-move command to the event loop, which runs and frees it later. With none installed the
// engine runs the posted commands itself, one after another, as soon as the running one has returned.
extern void (*gPostNextMoveCommand)(TNextMoveCommand* command);
// What happens with no poster: the command waits in a list of the engine's own and runs, and is freed, once
// the running one has returned.
void RunNextMoveHere(TNextMoveCommand* command);

class TTacticalBattle : public TObject {
public:
    static const os::RuntimeClass kRuntimeClass;
    const os::RuntimeClass* GetRuntimeClass() const override { return &kRuntimeClass; }

    std::vector<BattleHexRec> fHexes;
    TTacBattleView* fView = nullptr; // not owned
    int32_t fSideToMove = 1;
    int32_t fFighting = 0;
    std::array<TTacticalPlayer*, 2> fSides{}; // owned
    TTacticalUnit* fCurrentUnit = nullptr;
    std::vector<TTacticalUnit*> fUnits; // turn order; not owned
    std::vector<int16_t> fMoveCost;     // -1 unreachable
    std::vector<int8_t> fThreat;
    uint8_t fUnitMoving = 0; // 1 while a unit goes along its path (not saved)
    std::vector<int32_t> fWorkMap;
    std::vector<int32_t> fEdgeDistance; // -1 unreachable
    int32_t fFieldWidth = 0;
    int32_t fProvince = -1;
    int32_t fHexCount = kTacLandHexCount;
    int32_t fRowLength = kTacLandRowLength;
    int32_t fOutcome = kTacUndecided;
    uint8_t fBusy = 0;
    // A next move is posted and has not run yet: the person's clicks and commands wait for it, so that one
    // turn never starts two chains of moves.
    uint8_t fMovePosted = 0;
    // The end dialog is posed: a next move that runs meanwhile (a chain started before the end) does
    // nothing, so that the battle is not finished, nor its screen taken down, under the dialog's feet.
    uint8_t fEndDialogUp = 0;
    uint8_t fFortLevel = 0;
    int32_t fLastAction = 0;
    int32_t fBattlefield = 0;
    std::array<int32_t, kTacWallSegments> fWallStrength{};
    int32_t fRound = 0;
    uint32_t fSerial = 0; // tells a posted command whether its battle is still the one in play

    TTacticalBattle();
    ~TTacticalBattle() override;
    TTacticalBattle(const TTacticalBattle&) = delete;
    TTacticalBattle& operator=(const TTacticalBattle&) = delete;

    // --- Virtual operations ---
    virtual void ComputeMoveRange(TTacticalUnit* unit);
    virtual void ComputeThreatMap(TTacticalUnit* unit);
    virtual void DeployAt(TTacticalUnit* unit, int hex) { (void)unit, (void)hex; }
    virtual void OrderMove(TTacticalUnit* unit, int hex);
    virtual bool IsFlanked(int hex, int direction, int side) const;
    virtual void Attack(TTacticalUnit* unit, int hex);
    virtual void ResolveFire(TTacticalUnit* attacker, int hex);
    virtual void TransferUnit(TTacticalUnit* unit);
    virtual void EndBattle(bool attackerWon);
    virtual void StartMine(TTacticalUnit* unit, int wallHex);
    virtual void ContinueMine(TTacticalUnit* unit);
    virtual void ClearMinePath(int hex);
    virtual void Rally(TTacticalUnit* rallier, TTacticalUnit* unit);
    virtual void MineBlast(TTacticalUnit* unit, int hex);
    virtual void DigInAction(TTacticalUnit* unit, int hex);

    // --- Geometry ---
    bool IsHex(int hex) const { return hex >= 0 && hex < fHexCount; }
    int RowOf(int hex) const { return hex / fRowLength; }
    int ColumnOf(int hex) const { return hex % fRowLength; }
    // The six neighbours in direction order, -1 off the field.
    void GetNeighbours(int hex, std::array<int, 6>& out) const
    {
        // The move range, the threat map and the autoplayer's scoring ask for every hex's neighbours many
        // times a move: they come from a table made once for the field's shape.
        if (IsHex(hex))
            out = NeighbourRows()[size_t(hex)];
        else
            WorkOutNeighbours(hex, out);
    }
    // The neighbour table of the field's shape, one row of six for each hex (the walks over the field read
    // the rows in place).
    const std::array<int, 6>* NeighbourRows() const
    {
        if (!fNeighbourTable || fNeighbourTableHexes != fHexCount || fNeighbourTableRow != fRowLength)
            FindNeighbourTable();
        return fNeighbourTable;
    }
    bool IsNeighbour(int hex, int other) const;
    // The direction of other from hex, 6 when it is no neighbour.
    int DirectionTo(int hex, int other) const;
    int WallColumn() const { return fFieldWidth - 6; }
    bool IsGateHex(int hex) const;
    bool IsStandingWall(int hex) const;
    bool IsWallBreached() const;

    // --- Set-up and the field ---
    void SetPlayers(TTacticalPlayer* attacker, TTacticalPlayer* defender);
    // A wall at the wall column of the given fort level (2-4), each segment with the given strength.
    void BuildWall(int fortLevel, int segmentStrength);
    virtual void Start();
    void PostNextMove();
    void NextMove();
    void SelectUnit(TTacticalUnit* unit, bool fromNetwork);
    void SetCurrentUnit(TTacticalUnit* unit);
    void SwitchDeployingSide();
    void BeginFighting();
    void RemoveFromTurnOrder(TTacticalUnit* unit);

    // --- Moving ---
    void MoveAlongPath(TTacticalUnit* unit, int hex);
    int FindPath(int hex, int depth, int start, std::array<int, 64>& path);
    void MoveUnit(TTacticalUnit* unit, int from, int to, bool fromNetwork);
    bool ReactionFire(int hex);
    void FleeTurn(TTacticalUnit* unit);

    // --- Fire ---
    bool InRange(int from, int to, int lineOfFireFlag, int range) const;
    // InRange for two hexes of the field known to lie within the range of each other (the autoplayer's
    // scoring has measured the distance already).
    bool InRangeWithin(int from, int to, int lineOfFireFlag) const;
    // Whether the unit's fire reaches the hex (its range and, on land, its line of fire past the walls);
    // the clicks, the cursor and the next-target command ask it.
    virtual bool CanHit(const TTacticalUnit* unit, int hex) const;
    int FindWallCrossing(int hexA, int hexB) const;
    void ApplyFire(TTacticalUnit* attacker, TTacticalUnit* target, int hex, int casualties, int shock,
                   bool overrun, bool fromNetwork);
    bool HasTarget() const;
    void CycleTarget();

    // --- Rally and engineering ---
    void ApplyRally(TTacticalUnit* unit, int morale, int status, bool fromNetwork);
    void DigIn(TTacticalUnit* unit, int towardHex, bool fromNetwork);
    void ApplyMine(int hex, int amount, bool fromNetwork);
    void DamageWall(int hex, int amount);

    // --- Deployment ---
    void DeployUnit(TTacticalUnit* unit, int hex, bool fromNetwork);
    // A free hex of the deployment zone of the side to move.
    virtual bool IsDeployHex(int hex) const;
    // A hex in the middle of the side's deployment zone, which the view brings into sight when the side
    // begins to deploy.
    virtual int DeploymentZoneHex(int side) const;
    // The view shows the fight as the side sees it (ScrollToFront): its units (and its zone while it
    // deploys) and the enemy's nearest units (or its zone). The sea field keeps its deployment scroll.
    virtual void ShowFront(int side);
    // True when the view follows what the unit does: a person commands a side here and this unit is not
    // one the person moves (the other side's, a side the computer plays for the person, or a routed unit).
    bool IsFollowed(const TTacticalUnit* unit) const;
    // The side a person commands: the side to move when a person commands it, else the other side when a
    // person commands that, else the side to move.
    int PersonSide() const;
    int CountDeployHexes() const;

    // --- Player input ---
    int GetClickAction(int hex) const;
    int GetCursorForHex(int hex) const;
    // What the info bar says of a click on the hex: an item of the battle strings (TacClickHelp), or
    // kTacHelpNone where a click does nothing the bar could tell of.
    int GetClickHelpItem(int hex) const;
    void HandleFieldClick(int hex);
    void HandleToolbarCommand(FourCC command);

    void ComputeEdgeDistance(bool toLeftEdge);
    void CheckBattleEnd();
    TTacticalUnit* FindUnitBySerial(int32_t serial) const;

    // --- Small helpers ---
    bool CanStillMove() const;
    bool CanFireAt(const TTacticalUnit* unit, int hex) const;
    float GetShockFactor(int side) const;
    virtual void UpdateFieldWidth();
    void TakeUnitOffField(int hex);
    void ResumeDeployment();
    // The units of a side still on the field (in good order or routed) in the battle's list.
    bool IsSidePresent(int side) const;
    int CountDestroyed(int side) const;
    // What the end dialog says: where the battle was fought, and the item of the battle strings that tells a
    // side's losses (the lost count: none, one, more).
    virtual std::string PlaceName() const;
    // Why the battle ended, told first by the end dialog (the day ran out; the side gone fled, withdrew or
    // was destroyed); empty where the battle has no such line.
    virtual std::string EndReason() const;
    virtual int LossesItem(int lost) const;

    void Free() override;

private:
    // The bucket queue the move range and the threat map use: hex entries chained per bucket.
    std::vector<int32_t> fBucketHead;
    std::vector<int32_t> fEntryNext;
    std::vector<int32_t> fEntryHex;
    std::vector<int32_t> fEntryValue;
    std::vector<int32_t> fQueue; // the edge distance's layers
    std::array<int, 64> fPath{};
    // Each hex's neighbours, for a field of fNeighbourTableHexes hexes in rows of fNeighbourTableRow: a table
    // made once for each shape of field and shared by the battles on it.
    mutable const std::array<int, 6>* fNeighbourTable = nullptr;
    mutable int32_t fNeighbourTableHexes = -1;
    mutable int32_t fNeighbourTableRow = -1;

    void WorkOutNeighbours(int hex, std::array<int, 6>& out) const;
    void FindNeighbourTable() const;
    void SpreadThreat(const std::vector<int32_t>& seeds);
    void AllocateMaps();
    bool EnemyOn(int hex, int side) const;
    void ShowEndDialog();
};

// The one battle in play, from SetPlayers until it is freed.
extern TTacticalBattle* gTacticalBattle;

// The rallies and engineers' works of every land battle since the last call; the count starts afresh.
BattleDeedsRec TakeBattleDeeds();

// The hex distance of the land field (row length 29), from the doubled coordinates of both hexes; inline, as
// the autoplayer's scoring measures every candidate hex against every enemy.
inline void HexToDoubledCoords(int hex, int& row, int& x2)
{
    row = hex / kTacLandRowLength;
    x2 = 2 * (hex % kTacLandRowLength) + (row & 1);
}
inline int HexDistance(int a, int b)
{
    int ra = 0, xa = 0, rb = 0, xb = 0;
    HexToDoubledCoords(a, ra, xa);
    HexToDoubledCoords(b, rb, xb);
    if (xb < xa) xb = 2 * xa - xb;
    if (rb < ra) rb = 2 * ra - rb;
    const int dy = rb - ra;
    const int e = xb - xa - dy;
    return e > 0 ? dy + e / 2 : dy;
}
