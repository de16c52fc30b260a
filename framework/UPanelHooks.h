// What the game panels (city bars, amount bars, placards, the army and civilian toolbars, reports, the
// transport rows and the warning panel) read of the game and ask of it. The game installs these at start-up;
// each field may be left empty and then answers as if there were no game: no power, no units, nothing stored.
#pragma once

#include <any>
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

constexpr int32_t kPanelCommodities = 23;
constexpr int32_t kPanelUnitClasses = 10;

// A labour pool's workers by skill.
struct LabourCounts {
    int32_t fUntrained = 0;
    int32_t fTrained = 0;
    int32_t fExperts = 0;
};

// A military unit of a province, as the army toolbar counts it.
struct ProvinceUnitFacts {
    int32_t fUnitClass = 0; // 0-9
    int32_t fOrder = 0;     // 0 idle; 2, 3, 4 given orders or held back
    bool fCanUpgrade = false;
};

// A civilian unit as the civilian panels show it; fUnit is the game's own object, passed back unread.
struct CivilianFacts {
    void* fUnit = nullptr;
    int32_t fKind = -1; // 0-8
    int32_t fTile = -1;
    int32_t fOrder = 0;
    int32_t fTurnsLeft = 0;
    int32_t fOwner = -1;
    bool fHasWork = true; // some tile is highlighted where a click gives it its job
};

// A tile of a country as the civilian description counts it.
struct CountryTileFacts {
    int32_t fTile = -1;
    int32_t fTerrainClass = -1;
    bool fTaken = false; // its selection byte is not 0
};

// A tile's resource slots (commodities, -1 none) and the level of its upper slot.
struct TileResourceFacts {
    std::array<int32_t, 2> fResource{-1, -1};
    int32_t fUpperLevel = 0;
};

// A great power's transport: capacity, the used total and per commodity the amount shipped and the supply.
struct TransportFacts {
    int32_t fCapacity = 0;
    int32_t fUsed = 0;
    std::array<int32_t, kPanelCommodities> fTransport{};
    std::array<int32_t, kPanelCommodities> fSupply{};
};

struct PanelGameHooks {
    std::function<int32_t()> fCurrentPower; // the great power at the controls, -1 none
    std::function<int32_t(int32_t country)> fTreasury;
    std::function<std::string(int32_t country)> fCountryName; // display form

    // The national industry.
    std::function<LabourCounts(int32_t power)> fLabourPool; // the population's first pool (every worker)
    std::function<int32_t(int32_t power)> fLabourValue;
    std::function<int32_t(int32_t power, int32_t building)> fBuildingCapacity;
    std::function<int32_t(int32_t power)> fShipyardScale; // the population figure the ship bar spans
    std::function<int32_t(int32_t power, int32_t commodity)> fStock;

    // Trade.
    std::function<int32_t(int32_t power)> fMerchantCapacity;
    std::function<int32_t(int32_t power, int32_t commodity)> fTradeBid;
    std::function<int32_t(int32_t commodity)> fPrice; // the market's current price

    // Transport.
    std::function<TransportFacts(int32_t power)> fTransport;
    std::function<void(int32_t power, int32_t commodity, int32_t value)> fSetTransport;

    // Armies.
    std::function<int32_t(int32_t power, int32_t unitClass)> fUnitModel; // the placard picture's offset
    std::function<int32_t()> fSelectedProvince;                          // the army selection, -1 none
    std::function<std::vector<ProvinceUnitFacts>(int32_t province)> fProvinceUnits;
    std::function<int32_t(int32_t unitClass, int32_t province)> fReleaseUnitOfClass;  // idle ones left
    std::function<int32_t(int32_t unitClass, int32_t province)> fHoldBackUnitOfClass; // idle ones left
    std::function<void(int32_t order)> fSetProvinceOrders;
    std::function<void()> fSelectNextUnit; // the map goes on to the next unit that needs orders
    std::function<std::string(int32_t province)> fProvinceName;
    std::function<int32_t(int32_t province)> fProvinceOwner;

    // Civilians.
    std::function<CivilianFacts(const std::any& unit)> fCivilian; // the unit a report or panel is given
    std::function<void(void* unit)> fSelectCivilian;              // made current, without its information
    std::function<void(int32_t order)> fSetCivilianOrder;         // the current one; the map goes on
    std::function<void()> fDisbandCivilian;                       // the current one, after confirmation
    std::function<int32_t(const CivilianFacts& unit)> fUnitImageColumn;
    std::function<int32_t(int32_t tile)> fTileOwner;
    std::function<std::vector<CountryTileFacts>(int32_t country)> fCountryTiles; // provinces in list order
    std::function<TileResourceFacts(int32_t tile)> fTileResources;
    std::function<int32_t(int32_t tile)> fTileProvince;
    std::function<bool(int32_t power, int32_t tech)> fOwnsTechnology;
    std::function<int32_t(int32_t power, int32_t commodity)> fDevelopmentLevel; // 0-3
    std::function<void(int32_t tile)> fCentreOnTile; // the map's scroll target centres the tile

    // The turn.
    std::function<uint32_t()> fDepartmentsWord; // bits 0x1, 0x10, 0x100, 0x1000: ministers ask for orders
};
void InstallPanelGameHooks(PanelGameHooks hooks);
PanelGameHooks& GetPanelGameHooks();

// The hooks' answers, with the no-game answers when a field is empty.
namespace panel {
int32_t CurrentPower();
std::string CountryName(int32_t country);
std::string ProvinceName(int32_t province);
std::string FormatMoney(int32_t amount);
// The template with "[1]", "[2]" ... replaced by the arguments (the game's formatter, through the toolbar's
// link; the template unchanged without one).
std::string FormatText(const std::string& templ, const std::vector<std::string>& args);
} // namespace panel
