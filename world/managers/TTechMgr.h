// The technology manager: the 29 technologies that come into the world one by one, each in a turn drawn
// within its span of years; what each great power has bought and owns; and what owning a technology lets a
// power do (resource levels, civilian specialists, unit kinds, ship classes). The technology phase
// advances it once a turn; the map, the units, the industry and the screens read its tables.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "platform/TObject.h"
#include "world/WorldHelpers.h"

class TStream;

constexpr int kNumTechnologies = 29;
constexpr int kNumUnitClasses = 10; // 0-7 the fighting classes, 8 engineers, 9 commanders
// The sizes of the tables the manager keeps per commodity, ship class, unit kind and civilian kind (the
// same as the industry's and the units' own counts).
constexpr int kTechCommodities = 23;
constexpr int kTechShipClasses = 14;
constexpr int kTechUnitKinds = 30;
constexpr int kTechCivilianKinds = 9;
constexpr int kFirstInventedTech = 3; // technologies 0-2 exist and are owned from the start

// Technology status of a great power.
enum TechStatus : uint8_t {
    kTechNotOwned = 0,
    kTechBought = 1, // paid for; granted at the next technology phase
    kTechOwned = 2,
};

// Technologies other parts of the game test by number.
enum Technology : int16_t {
    kTechSwampRails = 6,     // rails on terrain 4
    kTechSecondEra = 11,     // the second era of units (technology stage 2)
    kTechHillRails = 12,     // rails on terrain 2
    kTechOil = 19,           // oil is a mineral, prospectors reach classes 10-12
    kTechThirdEra = 22,      // the third era of units (technology stage 3)
    kTechMountainRails = 23, // rails on terrain 3
};

constexpr int32_t kTechUpkeepRate = 25; // money a turn per point of military size
constexpr int kTechSavedSize = 1914;    // bytes of the saved form

class TTechMgr : public TObject {
public:
    static const os::RuntimeClass kRuntimeClass;
    const os::RuntimeClass* GetRuntimeClass() const override { return &kRuntimeClass; }

    using PowerRow29 = std::array<uint8_t, kNumTechnologies>;

    // Turn (4 a year, 0 = first season of 1815) in which each technology is invented; 0 for 0-2.
    std::array<int16_t, kNumTechnologies> fInventionTurn{};
    // Per great power and commodity: the highest development level 0-3 its tiles may reach.
    std::array<std::array<int16_t, kTechCommodities>, kNumGreatPowers> fResourceLevel{};
    std::array<uint8_t, kNumTechnologies> fWorldHasTech{};        // 1 once the technology exists
    std::array<uint8_t, kTechShipClasses> fWorldShipClass{};      // 1 for a ship class existing in the world
    std::array<uint8_t, kTechUnitKinds> fWorldUnitKind{};         // set at creation only
    std::array<uint8_t, kTechCivilianKinds> fWorldCivilianKind{}; // set at creation only
    int16_t fNewestLightWarship = 3; // frigate 3, raider 7, cruiser 11, battlecruiser 13
    int16_t fNewestHeavyWarship = 4; // ship of the line 4, ironclad 8, battleship 9, dreadnought 12
    // Per great power and unit class: the newest unit kind of that class it can raise.
    std::array<std::array<int16_t, kNumUnitClasses>, kNumGreatPowers> fNewestUnitKind{};
    int16_t fLatestTech = 2; // the technology invented last
    int32_t fUpkeepRate = kTechUpkeepRate;
    std::array<PowerRow29, kNumGreatPowers> fStatus{}; // TechStatus
    std::array<std::array<uint8_t, kTechShipClasses>, kNumGreatPowers> fShipClassAvail{};
    std::array<std::array<uint8_t, kTechUnitKinds>, kNumGreatPowers> fUnitKindAvail{};
    std::array<std::array<uint8_t, kTechCivilianKinds>, kNumGreatPowers> fCivilianKindAvail{};
    // Per great power and technology: years since 1815 when it was bought or given; 0 after a cancellation.
    std::array<std::array<int16_t, kNumTechnologies>, kNumGreatPowers> fYearAcquired{};

    // A new manager is in its starting state (Init).
    TTechMgr();

    // --- Set-up ---
    // The starting state: technologies 0-2 in the world and owned by every power, the first ship classes,
    // unit kinds and civilian kinds, the first resource levels.
    void Init();
    // Draws the invention turns of technologies 3-28, seeded by the network game's identifier when there
    // is one, else by the seed clock.
    void RandomizeInventionYears();
    // The same draws from a given seed: each turn within its technology's span, all different.
    void RandomizeInventionYearsFrom(uint32_t seed);
    // inventionTurn = 4 x value (a start-state script passes its year index plus one).
    void SetInventionTurn(int tech, int value);

    // --- The technology phase ---
    // Inventions of this turn; every computer power buys each existing technology it does not own.
    void AdvanceYear();
    // The technology comes into the world, with what it changes at sea and in the upkeep.
    void Invent(int tech);
    // The power owns the technology, with what it lets the power do; nothing when owned already.
    void GrantTechnology(int tech, int power);
    // Invents the technology and grants it to every computer power and to the given one.
    void GiveTechnology(int tech, int power);
    // Grants the first bought technology of the power; -1 when none waits.
    int16_t GrantNextAvailableTech(int power);

    // --- Purchases (the technology screens check money and prerequisites) ---
    bool HasPrerequisites(int tech, int power) const;
    // The prerequisites the power still lacks, the first one first; 0 where none is missing.
    void GetMissingPrerequisites(int tech, int power, int16_t& first, int16_t& second) const;
    void BuyTechnology(int tech, int power);
    void CancelTechnology(int tech, int power);

    // --- Unlocks (by GrantTechnology) ---
    void UnlockUnitKind(int kind, int power);
    void UnlockShipClass(int shipClass, int power);

    // --- Queries ---
    // The power's era 1-3: 3 once it has bought or owns technology 22, 2 with technology 11.
    int16_t GetTechStage(int power) const;
    bool ExistsInWorld(int tech) const;
    uint8_t GetStatus(int power, int tech) const; // TechStatus; 0 outside the tables
    bool Owns(int power, int tech) const { return GetStatus(power, tech) == kTechOwned; }
    int16_t GetInventionTurn(int tech) const;
    int16_t GetYearAcquired(int power, int tech) const;
    // The highest development level the power's tiles may reach for a resource of the commodity.
    int16_t GetResourceLevelCap(int power, int commodity) const;
    bool IsUnitKindAvailable(int power, int kind) const;
    bool IsShipClassAvailable(int power, int shipClass) const;
    bool IsCivilianKindAvailable(int power, int kind) const;
    bool IsShipClassInWorld(int shipClass) const;
    // The newest kind of the unit class the power can raise; -1 outside the tables.
    int16_t GetNewestUnitKind(int power, int unitClass) const;

    // --- The constant tables ---
    static int32_t GetPrice(int tech);
    // Years since 1815 within which the technology is invented (0, 0 for technologies 0-2).
    static void GetInventionSpan(int tech, int& firstYear, int& lastYear);
    // The two prerequisites; 0 (owned by every power) fills an empty place.
    static void GetPrerequisites(int tech, int16_t& first, int16_t& second);
    // The unit class of a military unit kind: 0-23 classes 0-7 in three eras, 24-26 class 8, 27-29 class 9.
    static int GetUnitClassOfKind(int kind);

    // --- Persistence ---
    // 1914 bytes: arrays of 16-bit values high byte first, single numbers little-endian.
    void Write(TStream& s) const override;
    // By the version of the file; a value that could not have been written fails the stream.
    void Read(TStream& s) override;

private:
    void SetLevel(int power, int commodity, int16_t level);
    void RaiseCapitalLevels(int power);
    void ApplyGrantEffects(int tech, int power, int bonus);
    void AddArmsBonus(int power, int amount);
    void ReadOldLayout(TStream& s);
    bool IsSound() const;
};

extern TTechMgr* gTechMgr;
