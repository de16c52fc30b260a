// The sea variant of the tactical battle: warships of two task forces on a field of 30 rows of 6 hexes,
// with a wind that makes sailing ships pay by the direction of each step, fire whose chance falls with the
// distance, and damage laid on hull, crew or sails by the firing side's aiming mode.
//
// The field is long and narrow: rows of 6 hexes, the rows counted along the battle. The field width W
// (the longest gun range plus 11, between 11 and 29) is the number of rows in play; the defender deploys in
// rows 5 and 6, the attacker in rows W - 6 and W - 5, so the fleets open at about the longest range.
// Distance, deployment and sailing all use the same rows of 6.
//
// The game fights its fleets automatically (the navy turn's sea battles); only the developer's sea battle
// switch sets up one of these battles, which a person commands on the sea battle screen.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "military/UTacBattle.h"
#include "military/UTacPlayer.h"
#include "military/UTacUnit.h"

class TShip;
class TTaskForce;
class TZone;
class TNavyBattle;

constexpr int kSeaRowLength = 6;
constexpr int kSeaRows = 30;
constexpr int kSeaHexCount = kSeaRowLength * kSeaRows; // 180
constexpr int kSeaTypeCount = 8;
constexpr int kSeaStepCost = 10; // a step of a steamer

// The ship class of each sea unit type; types 0 and 1 are the sailing ships.
extern const std::array<int16_t, kSeaTypeCount> kSeaTypeShipClass;
extern const std::array<float, kSeaTypeCount> kSeaFirepower;
extern const std::array<float, kSeaTypeCount> kSeaVulnerability;
// The sailing cost of the direction (wind + k) mod 6, by k.
extern const std::array<int32_t, 6> kSailingCostByWind;

// The sea unit type of a ship class, -1 for a class that does not fight at sea.
int SeaTypeOfShipClass(int shipClass);
// The hex distance on the sea field (rows of 6).
int SeaHexDistance(int a, int b);

// Where the firing side aims.
enum SeaAimingMode : int32_t { kAimHull = 0, kAimCrew = 1, kAimSails = 2 };

// Pictures of sea fire. The splash and the sinking have numbers of their own, clear of the land units'
// pictures (3870 + 2 x kind + side, up to 3929).
constexpr int kSeaAnimShipFires = 3930; // + the ship's type, 1 frame
constexpr int kSeaAnimSunk = 3938;      // 12 frames
constexpr int kSeaAnimMiss = 3970;      // 6 frames
// Items of the battle strings (counted from 0): a side's lost ships.
constexpr int kItemShipsLost = 60;   // [1] the country, %d the count
constexpr int kItemOneShipLost = 61; // [1] the country
constexpr int kItemNoShipLost = 62;  // [1] the country
constexpr int kItemComputerShipMoves = 92; // [1] the ship, [2] its country: the computer commands it

class TNavyTacUnit : public TTacticalUnit {
public:
    static const os::RuntimeClass kRuntimeClass;
    const os::RuntimeClass* GetRuntimeClass() const override { return &kRuntimeClass; }

    TShip* fShip = nullptr; // not owned; null once the ship has sunk and been freed
    int32_t fHull = 0;
    int32_t fSail = 0;

    // Type from the ship's class, strength and hull from its condition, sail from its effective tactical
    // speed; the moves left are the sail.
    void Init(TShip* ship);

    int GetMoveAllowance() const override { return fSail; }
    int GetRange() const override;
    float GetFirepower() const override;
    float GetVulnerability() const override;
    int GetHullMaximum() const;
    TShip* GetShip() const { return fShip; }
    bool IsSailingShip() const { return fKind == 0 || fKind == 1; }

    // Damage by the aiming mode; at strength or hull 0 the ship sinks (both 0, destroyed).
    void TakeDamage(float amount, int aimingMode);
};

TNavyTacUnit* AsNavyTacUnit(TTacticalUnit* unit);

// A side of a sea battle: one battle unit per warship of its task force, and the aiming mode of its fire.
class TNavyPlayer : public TTacticalPlayer {
public:
    static const os::RuntimeClass kRuntimeClass;
    const os::RuntimeClass* GetRuntimeClass() const override { return &kRuntimeClass; }

    TTaskForce* fTaskForce = nullptr; // not owned
    int32_t fAimingMode = kAimHull;

    // Ships of a class that does not fight at sea stay out of the battle. A side nobody commands is played
    // by the computer.
    void Init(TTaskForce* taskForce, bool attacker, bool person, int country);
    // The computer deploys the side and plays its ships' turns while it plays the side; a person's side
    // waits for the clicks.
    void BeginTurn() override;
    void TakeTurn() override;
    // The computer takes the side over; a retreating side breaks off instead.
    void PlayAutomatically() override;
    // Every ship takes the damage its battle unit took; sunk ships leave the task force, which is done.
    void FinishBattle(bool won) override;
    void ReleaseUnit(TTacticalUnit* unit) override;
    void AdoptUnit(TTacticalUnit* unit) override;

    // The computer's play: ships placed down the side's rows from its last hex; each ship closes with the
    // nearest enemy and fires when in range.
    void AutoDeploy();
    void PlayShipTurn();
    // The fleet withdraws: every ship on the field leaves it, and the battle is decided for the other side.
    void BreakOff();
};

TNavyPlayer* AsNavyPlayer(TTacticalPlayer* player);

// A side commanded by a person: ships are placed one after another where the person clicks.
class TNavyHumanPlayer : public TNavyPlayer {
public:
    static const os::RuntimeClass kRuntimeClass;
    const os::RuntimeClass* GetRuntimeClass() const override { return &kRuntimeClass; }

    // The first unplaced ship goes to the hex; with every ship placed the deployment is done.
    void DeployNextShipAt(int hex);
};

// A side the computer commands: it deploys in its rows and closes with the nearest enemy, firing when in
// range.
class TNavyAutoPlayer : public TNavyPlayer {
public:
    static const os::RuntimeClass kRuntimeClass;
    const os::RuntimeClass* GetRuntimeClass() const override { return &kRuntimeClass; }

    void BeginTurn() override;
    void TakeTurn() override;
};

TNavyBattle* AsNavyBattle(TTacticalBattle* battle);

class TNavyBattle : public TTacticalBattle {
public:
    static const os::RuntimeClass kRuntimeClass;
    const os::RuntimeClass* GetRuntimeClass() const override { return &kRuntimeClass; }

    int32_t fWind = 0;
    std::array<int32_t, 6> fSailingCost{};
    uint8_t fEnded = 0;     // the outcome has been handed to the sides
    TZone* fZone = nullptr; // where the fleets meet (the attacker's zone); not owned
    // Run once when the battle has ended and the sides have written it back: whoever started the battle
    // goes on from there.
    std::function<void(TNavyBattle&)> fAfterEnd;

    TNavyBattle() = default;
    ~TNavyBattle() override;

    // The field, the sides and the wind; Start then lets the defender deploy.
    void SetUp(TNavyPlayer* attacker, TNavyPlayer* defender);
    // The wind blows toward the direction (0-5): the sailing costs follow, and the screen shows it.
    void SetWind(int wind);
    // The aiming mode (0 hull, 1 crew, 2 sails) of the side to move, or of the side at this machine while
    // the other one moves; other values are refused.
    void SetTargetingMode(int mode);
    int TargetingMode() const;

    void ComputeMoveRange(TTacticalUnit* unit) override;
    void DeployAt(TTacticalUnit* unit, int hex) override;
    void OrderMove(TTacticalUnit* unit, int hex) override;
    void Attack(TTacticalUnit* unit, int hex) override;
    void ResolveFire(TTacticalUnit* ship, int hex) override;
    void EndBattle(bool attackerWon) override;
    void UpdateFieldWidth() override;
    bool IsDeployHex(int hex) const override;
    int DeploymentZoneHex(int side) const override;
    // The sea field scrolls to the deploying side's zone alone (its rows hold both fleets near enough).
    void ShowFront(int side) override { (void)side; }
    bool CanHit(const TTacticalUnit* unit, int hex) const override;
    std::string PlaceName() const override;
    int LossesItem(int lost) const override;
    // A fleet's end tells its ships' losses alone: the land battle's reasons speak of armies on a field.
    std::string EndReason() const override { return {}; }

    int Distance(int a, int b) const { return SeaHexDistance(a, b); }
    // The cost of one step in the direction for the unit: the sailing cost for a sailing ship, 10 else.
    int StepCost(const TTacticalUnit* unit, int direction) const;
    // A hex the side may deploy on: empty and in its rows.
    bool IsSeaDeployHex(int hex, int side) const;
    // The chance in percent that the ship hits at the hex.
    float HitChance(const TTacticalUnit* ship, int hex) const;
    bool InGunRange(const TTacticalUnit* ship, int hex) const;
    // The first of the nearest enemies of the unit on the field, or null.
    TTacticalUnit* NearestEnemy(const TTacticalUnit* unit) const;

private:
    std::vector<int32_t> fSeaBucketHead;
    std::vector<int32_t> fSeaEntryNext;
    std::vector<int32_t> fSeaEntryHex;
    std::vector<int32_t> fSeaEntryValue;
    std::array<int, 64> fSeaPath{};

    void MoveAlongSeaPath(TTacticalUnit* unit, int hex);
    bool SeaReactionFire(int hex);
};
