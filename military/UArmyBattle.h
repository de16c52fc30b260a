// The land battle the combat phase fights: a tactical battle on a field read from the battlefield file of
// the province's character, with a wall in fortified provinces, two land sides built from the attacking
// and defending army stacks, the land deployment rule, the battle record, and the outcome handed back to
// the army manager.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>

#include "military/UTacBattle.h"

class TArmyStack;

// A battlefield file: 15 rows of 30 bytes, the terrain of columns 0-28 (0-4, 4 impassable) and a
// separator.
constexpr int kBattlefieldFileSize = 450;
constexpr int kBattlefieldFileRowSize = 30;
constexpr int kBattlefieldTypes = 4;
// The starting strength of each wall segment by fort level 0-4.
extern const std::array<int32_t, 5> kFortWallStrength;

// The terrain of a battlefield file by file column (row x 29 + column).
using BattlefieldTerrain = std::array<int8_t, kTacLandHexCount>;

// The name of the file of battlefield type 0-3: "data/001.tab" to "data/004.tab".
std::string BattlefieldFileName(int battlefield);
// Checks the file's bytes (exactly 450; every terrain byte 0-4) and gives its terrain; false with the
// reason in `error` when the file is damaged.
bool ParseBattlefieldFile(std::span<const uint8_t> bytes, BattlefieldTerrain& terrain, std::string& error);
// Reads the battlefield file of the type through the asset manager; the reason in `error` when it is
// missing or damaged (the terrain is then open ground).
enum class BattlefieldRead { kRead, kMissing, kDamaged };
BattlefieldRead ReadBattlefieldFile(int battlefield, BattlefieldTerrain& terrain, std::string& error);

class TArmyBattle;

// The battle screen of a battle a person commands. Nothing installed: there is no battle screen, so no
// side is given to a person and every battle is fought by the computer.
struct LandBattleScreenHooks {
    // Shows the battle screen for the battle (battlefield type for its pictures) and returns its view;
    // null when it could not be shown.
    TTacBattleView* (*fOpenBattleScreen)(TArmyBattle& battle) = nullptr;
};
extern LandBattleScreenHooks gLandBattleScreenHooks;

class TArmyBattle : public TTacticalBattle {
public:
    static const os::RuntimeClass kRuntimeClass;
    const os::RuntimeClass* GetRuntimeClass() const override { return &kRuntimeClass; }

    ~TArmyBattle() override;

    void Init();
    // The sides from the stacks, the field and the wall; the battle screen when a person commands a side.
    virtual void Setup(TArmyStack* attacker, TArmyStack* defender, int battlefield, int fortLevel,
                       int province);
    // The hexes from the battlefield file (open ground when it is missing or damaged) and the wall.
    void LoadBattlefield(int battlefield, int fortLevel);
    // Lays the file's terrain on the field: the rightmost W columns, the inside of a fort open.
    void LayTerrain(const BattlefieldTerrain& terrain, int fortLevel);

    void DeployAt(TTacticalUnit* unit, int hex) override;
    void EndBattle(bool attackerWon) override;
    void Write(TStream& s) const override;
    // Rebuilds the battle from a record: the stacks from the recorded units' map units (an entry whose
    // map unit is gone is skipped), then Setup: the battle starts again from deployment, the units
    // with their recorded initiatives.
    void Read(TStream& s) override;

private:
    std::array<TArmyStack*, 2> fReadStacks{}; // the stacks a read battle built, owned
    bool fResultHandedOver = false;
};

