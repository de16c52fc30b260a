// The sea variant of the tactical battle: warships of two task forces on a field of 30 rows of 6 hexes,
// with a wind that makes sailing ships pay by the direction of each step, fire whose chance falls with the
// distance, and damage laid on hull, crew or sails by the firing side's aiming mode.
//
// The field is long and narrow: rows of 6 hexes, the rows counted along the battle. The field width W
// (the longest gun range plus 11, between 11 and 29) is the number of rows in play; the defender deploys in
// rows 5 and 6, the attacker in rows W - 6 and W - 5, so the fleets open at about the longest range.
// Distance, deployment and sailing all use the same rows of 6.
//
// The game fights its fleets automatically (the navy turn's sea battles); nothing in the running game sets
// up one of these battles. It is kept complete so that it can be fought to its end.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "military/UTacBattle.h"
#include "military/UTacPlayer.h"
#include "military/UTacUnit.h"

class TShip;
class TTaskForce;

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

// Pictures of sea fire.
constexpr int kSeaAnimShipFires = 3930; // + the ship's type, 1 frame
constexpr int kSeaAnimSunk = 3906;      // 12 frames
constexpr int kSeaAnimMiss = 3900;      // 6 frames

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

    // Ships of a class that does not fight at sea stay out of the battle.
    void Init(TTaskForce* taskForce, bool attacker, bool person, int country);
    // Every ship takes the damage its battle unit took; sunk ships leave the task force, which is done.
    void FinishBattle(bool won) override;
    void ReleaseUnit(TTacticalUnit* unit) override;
    void AdoptUnit(TTacticalUnit* unit) override;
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

class TNavyBattle : public TTacticalBattle {
public:
    static const os::RuntimeClass kRuntimeClass;
    const os::RuntimeClass* GetRuntimeClass() const override { return &kRuntimeClass; }

    int32_t fWind = 0;
    std::array<int32_t, 6> fSailingCost{};
    uint8_t fEnded = 0; // the outcome has been handed to the sides

    // The field, the sides and the wind; Start then lets the defender deploy.
    void SetUp(TNavyPlayer* attacker, TNavyPlayer* defender);
    void SetWind(int wind);
    // The aiming mode of the side to move (0 hull, 1 crew, 2 sails); other values are refused.
    void SetTargetingMode(int mode);

    void ComputeMoveRange(TTacticalUnit* unit) override;
    void DeployAt(TTacticalUnit* unit, int hex) override;
    void OrderMove(TTacticalUnit* unit, int hex) override;
    void Attack(TTacticalUnit* unit, int hex) override;
    void ResolveFire(TTacticalUnit* ship, int hex) override;
    void EndBattle(bool attackerWon) override;
    void UpdateFieldWidth() override;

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
