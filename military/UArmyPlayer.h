// The land side of a tactical battle: built from an army stack, commanded by a person at this machine or
// played by the computer. The computer's play (ArmyAutoPlay.cpp) chooses which units go onto the field and
// where, a posture for the side from the balance of strength, and for each unit's turn the best hex by its
// plan's weights over fifteen criteria, the best target, a rally or engineering work. The engine carries
// out every move and shot.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "military/UTacPlayer.h"

class TArmyStack;
class TArmyTacUnit;
class TArmyPlayer;

// What a side a person commands asks of the battle screen. Nothing installed: no start picture (the
// computer deploys and fights for the person) and no question (the answer is yes).
struct ArmyPlayerScreenHooks {
    // The start picture of the side's deployment, posed until closed: true when closed with 'okay'.
    bool (*fShowStartPicture)(TArmyPlayer& side) = nullptr;
    // A yes/no question with the text, picture index 1 and a cancel button: true for yes.
    bool (*fAskYesNo)(const std::string& text) = nullptr;
};
extern ArmyPlayerScreenHooks gArmyPlayerScreenHooks;

// The army mix rows of the balanced strength (percentages of the five strength figures); the battle uses
// rows 0-2, the computer powers' fortified garrisons row 3.
constexpr int kArmyMixRows = 4;
extern const std::array<std::array<int16_t, 5>, kArmyMixRows> kArmyMixTable;
// The sum of the five values discounted for a mix unlike the row's: sum x (1 - 0.5 x the sum over i of
// |values[i] / sum - row[i] / 100|); 0 when the sum is 0.
float BalancedStrength(const std::array<float, 5>& values, int row);

constexpr int kArmyPlanCount = 20;
constexpr int kArmyCriteria = 15;
extern const std::array<std::array<int32_t, kArmyCriteria>, kArmyPlanCount> kArmyPlanWeights;
// The fire target base of each unit class.
extern const std::array<int32_t, 10> kArmyTargetBase;
// The attacker's deployment score by category and column 3-5 and row parity.
extern const std::array<std::array<int32_t, 6>, 5> kArmyAttackerPlacement;

class TArmyPlayer : public TTacticalPlayer {
public:
    static const os::RuntimeClass kRuntimeClass;
    const os::RuntimeClass* GetRuntimeClass() const override { return &kRuntimeClass; }

    TArmyStack* fStack = nullptr; // not owned
    std::array<float, 5> fStrengthSums{};
    int16_t fLargestRange = 0;
    int16_t fLargestRangeWithoutGuns = 0;
    int32_t fPosture = -1;
    int32_t fAllOut = 0;
    int32_t fWallTarget = -1;
    uint8_t fFlankBit = 0;
    uint8_t fHasGunsOrEngineers = 0;

    void Init(TArmyStack* stack, bool attacker, bool person, int country);

    void BeginTurn() override;
    void TakeTurn() override;
    void FinishBattle(bool won) override;
    void ReleaseUnit(TTacticalUnit* unit) override;
    void AdoptUnit(TTacticalUnit* unit) override;
    void PlayAutomatically() override;

    virtual void AutoDeploy();
    virtual void DeployNextUnitAt(int hex);
    virtual void PlayUnitTurn();
    virtual bool AskConfirmation();

    // --- The automatic play ---
    void SumStrengthFigures();
    void ChoosePosture();
    void SelectUnitsToDeploy(int count);
    void PlaceAttackers();
    void PlaceDefenders();
    // The best hex for the unit by the plan row's weights, -1 when no hex is a candidate.
    int ChooseHex(TTacticalUnit* unit, int planRow);
    // The hex of the best target, -1 for none.
    int ChooseFireTarget(TTacticalUnit* unit, bool inRangeOnly);
    // Criterion k (0-14) of the unit on the hex.
    int Criterion(int k, TTacticalUnit* unit, int hex);
    // The plan a unit gets in a posture (0-7).
    int PlanFor(const TTacticalUnit* unit, int posture) const;

    TArmyPlayer* Enemy() const;

private:
    // The enemy's units on the field as the criteria read them, gathered once for a scoring of the field
    // (the list keeps its room from the side's deployment on, so a turn allocates nothing).
    struct EnemyOnField {
        int32_t fHex;
        int32_t fRow, fX2; // doubled coordinates
        int32_t fRange;
        uint8_t fLineOfFire;
        uint8_t fGoodOrder;
        uint8_t fGun;
        uint8_t fDugIn; // an engineer in a trench: only a neighbour reaches it
    };
    std::vector<EnemyOnField> fEnemies;
    bool fScoring = false; // within ChooseHex, with the enemies gathered
    // The scored unit's range and line-of-fire flag, gathered with the enemies.
    int fScoredRange = 0;
    int fScoredLineOfFire = 0;
    // The enemies and the scored unit's range and line of fire, once for a scoring of the field.
    void GatherEnemies(const TTacticalUnit* unit);
    // InRangeWithin from the hex to the enemy, the line of fire given: without a wall that stands in the
    // field nor the enemy dug in, every hex within range is reached, and the battle is not asked.
    bool Reaches(int hex, const EnemyOnField& e, int lineOfFire) const;
    // Within a scoring of many hexes, where every enemy reaches (or is reached from) each hex in range as
    // Reaches tells it (none dug in, no line of fire past a standing wall): for each hex of the field, the
    // enemies whose range covers it (Exposure, of all and of guns) and the enemies within the scored unit's
    // range (AttackPotential), counted once for the field by rows.
    enum CoverKind : int { kCoverExposure, kCoverGunExposure, kCoverInRange, kCoverKinds };
    std::array<std::vector<int16_t>, kCoverKinds> fCover;
    std::array<bool, kCoverKinds> fCoverReady{};
    // Counts the cover of the kind; false, and nothing counted, where an enemy would have to be asked.
    bool CoverField(CoverKind kind);
    // The hexes a scoring weighs (reached and not barred), in the field's order; kept between turns.
    std::vector<int32_t> fCandidates;

    // ChooseFireTarget(unit, false) within one ChooseHex: it does not depend on the hex scored.
    TTacticalUnit* fScoredUnit = nullptr;
    int fScoredTarget = -1;
    bool fScoredTargetKnown = false;
    int ScoredTarget(TTacticalUnit* unit);

    int AttackPotential(TTacticalUnit* unit, int hex);
    int ColumnSix(const TTacticalUnit* unit, int hex) const;
    int Contact(const TTacticalUnit* unit, int hex) const;
    int Exposure(const TTacticalUnit* unit, int hex, bool gunsOnly) const;
    int Flank(int hex) const;
    int Cover(int hex) const;
    int Support(const TTacticalUnit* unit, int hex) const;
    int Home(int hex) const;
    int NearOwnGuns(int hex) const;
    int Sap(int hex) const;
    int StandOff(TTacticalUnit* unit, int hex);
    int GunInReach(const TTacticalUnit* unit, int hex) const;
    int BehindTheWall(int hex) const;
    void EngineerWork(TTacticalUnit* unit, int startHex);
};

TArmyPlayer* AsArmyPlayer(TTacticalPlayer* side);
