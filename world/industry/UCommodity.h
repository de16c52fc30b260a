// Commodity and building identifiers of the national industry, and the big-endian 16-bit array
// encoding that the industry, the diplomacy manager and other savers share.
#pragma once

#include <array>
#include <cstdint>

class TStream;

// Commodities: indices of every per-commodity array. 0-16 are traded on the world market.
enum Commodity : int16_t {
    kCotton = 0,
    kWool = 1,
    kTimber = 2,
    kCoal = 3,
    kIron = 4,
    kHorses = 5,
    kOil = 6,
    kCannedFood = 7,
    kFabric = 8,
    kLumber = 9,
    kPaper = 10,
    kSteel = 11,
    kFuel = 12,
    kClothing = 13,
    kFurniture = 14,
    kHardware = 15,
    kArms = 16,
    kGrain = 17,
    kProduce = 18,
    kFish = 19,
    kLivestock = 20,
    kGems = 21,
    kGold = 22,
};
constexpr int kNumCommodities = 23;
constexpr int kNumTradedCommodities = 17;

// Buildings of the industry; index 15 is the recruitment allowance, which has no building.
enum Building : int16_t {
    kTextileMill = 0,
    kClothingFactory = 1,
    kSteelMill = 2,
    kFactory = 3,
    kLumberMill = 4,
    kFurnitureFactory = 5,
    kOilRefinery = 6,
    kShipyard = 7,
    kArmory = 8,
    kTradeSchool = 9,
    kUniversity = 10,
    kPowerPlant = 11,
    kCannery = 12,
    kWarehouse = 13,
    kRailroad = 14,
    kRecruitment = 15,
};
constexpr int kNumBuildings = 16;

// View identifiers of the commodity and building pictures.
extern const std::array<uint32_t, kNumCommodities> kCommodityTags;
extern const std::array<uint32_t, kNumBuildings - 1> kBuildingTags;

constexpr bool IsCommodity(int c) { return c >= 0 && c < kNumCommodities; }

// 16-bit arrays written high byte first, whatever the single numbers around them use.
void WriteBigEndianShorts(TStream& s, const int16_t* values, int32_t count);
// Reads 2 x count bytes in one transfer and swaps each pair; a negative count reads nothing.
void ReadBigEndianShorts(TStream& s, int16_t* values, int32_t count);
void SwapShortBytes(uint8_t* twoBytes);
