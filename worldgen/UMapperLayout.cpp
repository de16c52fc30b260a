// The map maker's options, its main sequence, the continent layout on the block grid, the special
// themes and the final port check.
#include "worldgen/UMapper.h"

#include <algorithm>

#include "world/map/HexStep.h"
#include "world/map/UMap.h"
#include "worldgen/SeedText.h"

// Turns a seed text into a finished world map. The text yields option numbers and a theme and is
// used for seeding; countries are then grown on a coarse grid of blocks, and a layout that fails
// its sea and coast tests is drawn again. An accepted layout is written out as four by four tiles
// per block, which later steps roughen, cover with terrain, rotate and theme. The layout steps
// share fBlocks, fContinent and fGroups, while the tile steps work through fMap, which GenerateMap
// sets first. A world that fails the closing port and continent checks is wiped and built anew.
const os::RuntimeClass TMapMaker::kRuntimeClass = os::DeclareClass<TMapMaker, TObject>("TMapMaker");
// Must stay below kRuntimeClass: objects in one source file are initialised in order of
// definition, and this one takes the class record as its argument.
static const os::ClassRegistrar sRegisterTMapMaker(TMapMaker::kRuntimeClass);

// Null until a hook is installed. ShowProgress tests it on each call, so generation also runs
// without one.
void (*gMapMakerProgress)() = nullptr;

namespace {

constexpr std::string_view kOptionMarker = "@^>";

void ShowProgress()
{
    if (gMapMakerProgress) gMapMakerProgress();
}

// Upper case does not simply mean more: R asks for 20 rivers against 5 for r, but C sets 10 by 6
// zones against 18 by 10 for c. Each letter overwrites its fields, so of two letters for the same
// field the later one wins.
void ApplyOptionLetter(MapMakerOptions& o, char letter)
{
    switch (letter) {
    case 'D': o.fDesert = 300; break;
    case 'd': o.fDesert = 100; break;
    case 'M': o.fMountains = 300; break;
    case 'm': o.fMountains = 100; break;
    case 'H': o.fHills = 500; break;
    case 'h': o.fHills = 100; break;
    case 'F': o.fForest = 500; break;
    case 'f': o.fForest = 100; break;
    case 'S': o.fSwamp = 300; break;
    case 's': o.fSwamp = 100; break;
    case 'R': o.fRivers = 20; break;
    case 'r': o.fRivers = 5; break;
    case 'C': o.fZoneColumns = 10; o.fZoneRows = 6; break;
    case 'c': o.fZoneColumns = 18; o.fZoneRows = 10; break;
    case 'P': o.fTotal = 750; break;
    case 'p': o.fTotal = 1500; break;
    default: break;   // letters outside the table, spaces included, mean nothing
    }
}

struct ThemeName {
    std::string_view fName;
    MapTheme fTheme;
};
constexpr ThemeName kThemeNames[] = {
    {"Dune", kThemeDune},           {"Congo", kThemeCongo},       {"Mirkwood", kThemeMirkwood},
    {"Yucatan", kThemeYucatan},     {"Siberia", kThemeYucatan},   {"Antarctica", kThemeAntarctica},
    {"Kansas", kThemeKansas},       {"Eden", kThemeEden},         {"Everglades", kThemeEverglades},
    {"Nepal", kThemeNepal},         {"Scotland", kThemeScotland}, {"Eclectia", kThemeEclectia},
};


} // namespace

// Finds the marker, applies each letter after it, then scales the five terrain amounts to fTotal.
// Text without a marker keeps the default options, which still go through the scaling.
MapMakerOptions ParseMapMakerOptions(std::string_view text)
{
    MapMakerOptions o;
    // Characters examined in a failed match are not looked at again as the start of a marker.
    size_t start = std::string_view::npos;
    for (size_t i = 0; i < text.size();) {
        if (text[i] != kOptionMarker[0]) {
            ++i;
            continue;
        }
        if (i + 1 >= text.size()) break;
        // With "@@^>" the first @ is followed by another one, i jumps to 2, past the second @, and
        // the text counts as having no marker.
        if (text[i + 1] != kOptionMarker[1]) {
            i += 2;
            continue;
        }
        if (i + 2 >= text.size()) break;
        if (text[i + 2] != kOptionMarker[2]) {
            i += 3;
            continue;
        }
        start = i + 3;
        break;
    }
    // Everything up to the end of the text is read as letters, so ordinary words placed after the
    // marker set options too.
    if (start != std::string_view::npos)
        for (size_t j = start; j < text.size(); ++j) ApplyOptionLetter(o, text[j]);
    // Scaling waits until all letters are in, so P or p may stand before or after the terrain
    // letters. The test for a positive sum also rules out a division by zero.
    const int32_t sum = o.fDesert + o.fMountains + o.fHills + o.fForest + o.fSwamp;
    if (sum != o.fTotal && sum > 0) {
        // Multiplying first keeps precision; the division then rounds down, so the parts may add
        // up to slightly less than fTotal. With the letters DMHFSp the sum is 1900 and the total
        // 1500: amounts of 300 become 236, amounts of 500 become 394, and together they make 1496.
        o.fDesert = o.fTotal * o.fDesert / sum;
        o.fMountains = o.fTotal * o.fMountains / sum;
        o.fHills = o.fTotal * o.fHills / sum;
        o.fForest = o.fTotal * o.fForest / sum;
        o.fSwamp = o.fTotal * o.fSwamp / sum;
    }
    return o;
}

// The name must open the text, in the same letter case, and be followed by a space or the end of
// the text. "Dune @^>M" gives the Dune theme, while "Dunes" and an empty text give kThemeNone.
MapTheme FindMapTheme(std::string_view text)
{
    for (const ThemeName& t : kThemeNames) {
        // A text shorter than the name is safe to cut here: substr returns what there is, which
        // then differs from the name.
        if (text.substr(0, t.fName.size()) != t.fName) continue;
        // The size test must come first, as it keeps the index from running past a text that is
        // exactly the name.
        if (text.size() == t.fName.size() || text[t.fName.size()] == ' ') return t.fTheme;
    }
    return kThemeNone;
}

// --- Helpers ---------------------------------------------------------------------------------------

TMapMaker::TMapMaker()
{
    // The empty state that LayOutCountries also restores for each layout: all blocks sea, all
    // group slots free and no country on a continent, with -1 standing for none.
    fBlocks.fill(kBlockSea);
    for (auto& g : fGroups) g.fill(-1);
    fContinent.fill(-1);
}

// Works only once GenerateMap has set fMap, and does no range check, so callers must rule out a
// negative neighbour first.
TileRec& TMapMaker::TileAt(int tile)
{
    return fMap->fTiles[size_t(tile)];
}

const TileRec& TMapMaker::TileAt(int tile) const
{
    return fMap->fTiles[size_t(tile)];
}

// A negative result means there is no tile on that side; callers test for it before using the
// result as an index.
int TMapMaker::Neighbour(int tile, int direction) const
{
    return HexNeighbourTile(tile, direction, fMap->fFlat != 0);
}

bool TMapMaker::HasNeighbourTerrain(int tile, int terrain) const
{
    for (int d = 0; d < kHexDirections; ++d) {
        const int n = Neighbour(tile, d);
        if (n >= 0 && TileAt(n).fTerrain == terrain) return true;
    }
    return false;
}

// Draws at random until a tile fits, so each fitting tile has the same chance. The result is -1
// when kMaxTileDraws draws all miss, which can happen even though such a tile exists, so callers
// must handle it.
int TMapMaker::DrawTileOfTerrain(int terrain)
{
    for (int k = 0; k < kMaxTileDraws; ++k) {
        const int tile = gMapSeed.Below(kHexTiles);
        if (TileAt(tile).fTerrain == terrain) return tile;
    }
    return -1;
}

// Directions run clockwise from north-east (0) to north-west (5), so the opposite of d is (d + 3)
// % 6. Rows end at the top and bottom, where the result is -1, while columns wrap round. A block
// of -1 is accepted and gives -1.
int TMapMaker::BlockNeighbour(int block, int direction) const
{
    // Odd rows sit half a block further west, so the column step depends on the row's parity. From
    // row 2, column 5, direction 2 leads to row 3, column 6; direction 5 from there uses the odd
    // table and leads back to row 2, column 5.
    static constexpr int kRowStep[6] = {-1, 0, 1, 1, 0, -1};
    static constexpr int kEvenColumnStep[6] = {1, 1, 1, 0, -1, 0};
    static constexpr int kOddColumnStep[6] = {0, 1, 0, -1, -1, -1};
    if (block < 0 || block >= kBlockCount || direction < 0 || direction >= 6) return -1;
    const int row = block / kBlockColumns;
    const int column = block % kBlockColumns;
    const int newRow = row + kRowStep[direction];
    if (newRow < 0 || newRow >= kBlockRows) return -1;
    const int step = (row % 2 == 0) ? kEvenColumnStep[direction] : kOddColumnStep[direction];
    // Adding kBlockColumns before the remainder keeps the column from going negative when a
    // westward step leaves column 0.
    const int newColumn = (column + step + kBlockColumns) % kBlockColumns;   // blocks always wrap
    return newRow * kBlockColumns + newColumn;
}

// Gives the top left tile of the block's four by four square. This holds only until PlaceWrapSeam
// rotates the tile columns, since fBlocks is not rotated with them.
int TMapMaker::BlockOrigin(int block) const
{
    const int row = block / kBlockColumns;
    const int column = block % kBlockColumns;
    // Odd rows start two tiles further west, which makes the block neighbours above and below
    // match BlockNeighbour. Column 0 of an odd row starts at -2, which wraps to kHexColumns - 2,
    // so that block straddles the map's edge.
    int tileColumn = 4 * column - (row % 2 == 1 ? 2 : 0);
    tileColumn = (tileColumn + kHexColumns) % kHexColumns;
    return 4 * row * kHexColumns + tileColumn;
}

// --- Main sequence ---------------------------------------------------------------------------------

bool TMapMaker::GenerateMap(TMapMgr& map, std::string_view seedText)
{
    // Set before anything else because the tile helpers read the map through this pointer. It is
    // kept after the call, so the map must outlive any later use of this object's tile methods.
    fMap = &map;
    if (!map.IsAllocated()) map.Reset();
    fOptions = ParseMapMakerOptions(seedText);
    // Seeding is done once, ahead of the loop. Inside it, each retry would begin again from the
    // same text and so the same seed.
    SeedWorldFromText(seedText);
    fLayoutAttempts = 0;
    fWorldAttempts = 0;
    fError.clear();
    const MapTheme theme = FindMapTheme(seedText);
    for (fWorldAttempts = 1; fWorldAttempts <= kMaxWorldAttempts; ++fWorldAttempts) {
        bool laidOut = false;
        while (!laidOut) {
            // This count runs over the whole call and is not cleared for a new world, so worlds
            // rejected later on use up the same allowance of layouts.
            if (fLayoutAttempts >= kMaxLayoutAttempts) {
                fError = "no layout of the countries passed its tests within " + std::to_string(kMaxLayoutAttempts) +
                         " attempts";
                return false;
            }
            ++fLayoutAttempts;
            // The order matters: the three tests read the blocks that LayOutCountries has just
            // filled, and the first failure skips the rest. HasEnclosedSea leaves changed blocks
            // behind only when it returns true, and then the layout is dropped and refilled
            // anyway.
            laidOut = LayOutCountries() && !HasEnclosedSea() && HasOpenSeaColumn() && AreAllCountriesCoastal();
        }
        // Countries still without a continent each get a number of their own. This must come
        // before RasteriseBlocks, which copies the numbers into the provinces for
        // AreContinentsApart to compare.
        for (int c = 0; c < kMakerCountries; ++c)
            if (fContinent[size_t(c)] == -1) fContinent[size_t(c)] = ++fLastContinent;
        RasteriseBlocks();
        ShowProgress();
        RoughenBorders();
        ShowProgress();
        PlaceTerrain();
        ShowProgress();
        PlaceWrapSeam();
        ShowProgress();
        BuildSeaZones(false);
        // The theme has to come before the port check because it rewrites the terrain on which
        // FindPortSite judges a tile.
        ApplyTheme(theme);
        // A world whose roughened coasts joined two continents is thrown away like one without ports:
        // the continents are what the armies' overland reach is judged by.
        if (CheckPorts() && AreContinentsApart()) return true;
        // The tiles and provinces of the rejected world must go before the next one is written
        // into the same map.
        map.Reset();
    }
    fError = "no world with a port for every country and its continents apart within " + std::to_string(kMaxWorldAttempts) + " worlds";
    return false;
}

// --- Layout ------------------------------------------------------------------------------------------

void TMapMaker::ResetCountry(int country)
{
    // Undoes a failed attempt to grow this country. Its group slots must be freed too, or
    // abandoned attempts would fill a group and joinGroup would turn later members away. Continent
    // numbers given to other countries are left as they are.
    fContinent[size_t(country)] = -1;
    for (uint8_t& b : fBlocks)
        if (b == country) b = kBlockSea;
    for (auto& group : fGroups)
        for (int32_t& slot : group)
            if (slot == country) slot = -1;
}

// Great powers are placed first, anywhere at sea, and the minors are then fitted in around them,
// each within its quarter. A country that cannot reach its full size within its attempts fails the
// whole layout, and GenerateMap starts another.
bool TMapMaker::LayOutCountries()
{
    fBlocks.fill(kBlockSea);
    for (auto& g : fGroups) g.fill(-1);
    fContinent.fill(-1);
    fLastContinent = -1;
    for (int g = 0; g < kMakerGreatPowers; ++g) {
        bool placed = false;
        for (int attempt = 0; attempt < kMaxCountryAttempts && !placed; ++attempt) {
            ResetCountry(g);
            int block = -1;
            for (int k = 0; k < kMaxTileDraws && block < 0; ++k) {
                const int candidate = gMapSeed.Below(kBlockCount);
                if (fBlocks[size_t(candidate)] == kBlockSea) block = candidate;
            }
            if (block < 0) return false;
            // Only the full size counts as placed. A country that came out smaller stays on the
            // grid until ResetCountry clears it at the next attempt.
            placed = GrowCountry(block, kGreatPowerBlocks, g, kHexNorthWest) == kGreatPowerBlocks;
        }
        if (!placed) return false;
        ShowProgress();
    }
    for (int m = kMakerGreatPowers; m < kMakerCountries; ++m) {
        // Minors 7-10 go north-west, 11-14 north-east, 15-18 south-west, 19-22 south-east.
        const int quarter = (m - kMakerGreatPowers) / 4;
        const int columnStart = quarter % 2 == 1 ? 13 : 0;
        const int rowStart = quarter > 1 ? 7 : 0;
        bool placed = false;
        for (int attempt = 0; attempt < kMaxCountryAttempts && !placed; ++attempt) {
            ResetCountry(m);
            int candidate = -1;
            // Up to four spots are drawn and the first one beside land is taken, which draws
            // minors toward existing countries. If none is beside land the fourth is used, so a
            // minor can still start out alone at sea.
            for (int k = 0; k < 4; ++k) {
                // Halving the draw keeps the offset within about half the grid, so the start stays
                // in the quarter; growth from there may cross into another.
                const int columnOffset = gMapSeed.Below(kBlockColumns) / 2;
                const int rowOffset = gMapSeed.Below(kBlockRows) / 2;
                candidate = (rowStart + rowOffset) * kBlockColumns + columnStart + columnOffset;
                bool nearLand = false;
                for (int d = 0; d < 6; ++d) {
                    const int n = BlockNeighbour(candidate, d);
                    if (n >= 0 && fBlocks[size_t(n)] != kBlockSea) nearLand = true;
                }
                if (nearLand) break;
            }
            // The spot itself was not tested for being free. GrowCountry returns 0 on land or on
            // an edge row, and the attempt then simply fails.
            placed = GrowCountry(candidate, kMinorBlocks, m, kHexNorthWest) == kMinorBlocks;
        }
        if (!placed) return false;
        ShowProgress();
    }
    return true;
}

// Claims this block, then hands the whole remaining budget to one neighbour at a time, depth
// first, until it is spent or no direction is left. Returns the number of blocks claimed, between
// 0 and budget, which the caller takes off its own budget. The excluded direction is the one the
// growth came in by, so a branch does not run straight on.
int TMapMaker::GrowCountry(int block, int budget, int country, int excludedDirection)
{
    if (budget <= 0 || block < 0 || block >= kBlockCount) return 0;
    const int row = block / kBlockColumns;
    // The top and bottom rows are never claimed. MarkOpenSea relies on this when it starts its
    // flood at block 0.
    if (row == 0 || row == kBlockRows - 1 || fBlocks[size_t(block)] != kBlockSea) return 0;
    const bool claim = country < kMakerGreatPowers ? CanClaimForGreatPower(block, country)
                                                   : CanClaimForMinor(block, country);
    if (!claim) return 0;
    fBlocks[size_t(block)] = uint8_t(country);
    int left = budget - 1;
    std::array<bool, 6> open{};
    for (int d = 0; d < 6; ++d) open[size_t(d)] = d != excludedDirection && BlockNeighbour(block, d) >= 0;
    while (left > 0) {
        std::array<int, 6> weight{};
        int sum = 0;
        for (int d = 0; d < 6; ++d) {
            if (!open[size_t(d)]) continue;
            // Growth leans toward blocks the country already surrounds, so countries stay compact.
            const int n = BlockNeighbour(block, d);
            // The block just claimed is itself a neighbour of n, so the real minimum is 20. A spot
            // that touches two blocks of the country weighs 10 + 20 = 30.
            int w = 10;
            for (int e = 0; e < 6; ++e) {
                const int nn = BlockNeighbour(n, e);
                if (nn >= 0 && fBlocks[size_t(nn)] == country) w += 10;
            }
            weight[size_t(d)] = w;
            sum += w;
        }
        if (sum == 0) break;
        // Picks a direction in proportion to its weight. With weights 20, 30 and 20 the draw is 0
        // to 69; a draw of 25 passes the first running sum of 20 and stops at the second, 50.
        // Closed directions weigh 0 and so cannot be picked.
        const int r = gMapSeed.Below(sum);
        int running = 0;
        int chosen = 0;
        for (int d = 0; d < 6; ++d) {
            running += weight[size_t(d)];
            if (running > r) {
                chosen = d;
                break;
            }
        }
        left -= GrowCountry(BlockNeighbour(block, chosen), left, country, chosen);
        // Closed whether or not the neighbour could be claimed, so the loop ends after at most six
        // rounds.
        open[size_t(chosen)] = false;
    }
    return budget - left;
}

// Tests the block against each foreign country it would touch and settles continents on the way,
// so it is not a pure query: it writes fContinent and fGroups. Touching countries must share a
// continent, which is why two that already have different ones refuse the block.
bool TMapMaker::CanClaimForGreatPower(int block, int country)
{
    // Takes the first free slot of the continent's group. A full group refuses the member, which
    // limits how many great powers can share one continent.
    auto joinGroup = [&](int continent, int member) {
        if (continent < 0 || continent >= kMakerGreatPowers) return false;
        for (int32_t& slot : fGroups[size_t(continent)]) {
            if (slot == -1) {
                slot = member;
                fContinent[size_t(member)] = continent;
                return true;
            }
        }
        return false;
    };
    for (int d = 0; d < 6; ++d) {
        const int n = BlockNeighbour(block, d);
        if (n < 0) continue;
        const int other = fBlocks[size_t(n)];
        if (other >= kMakerCountries || other == country) continue;
        // Read afresh for each neighbour, because an earlier one in this loop may just have given
        // the country its continent.
        const int a = fContinent[size_t(country)];
        const int b = fContinent[size_t(other)];
        if (a >= 0 && b < 0) {
            if (!joinGroup(a, other)) return false;
        } else if (a < 0 && b >= 0) {
            if (!joinGroup(b, country)) return false;
        } else if (a < 0 && b < 0) {
            // Neither country has a continent yet, so they found one together and take its first
            // two slots.
            const int continent = fLastContinent + 1;
            if (continent >= kMakerGreatPowers) return false;
            fLastContinent = continent;
            fGroups[size_t(continent)][0] = country;
            fGroups[size_t(continent)][1] = other;
            fContinent[size_t(country)] = continent;
            fContinent[size_t(other)] = continent;
        } else if (a != b) {
            return false;
        }
    }
    return true;
}

// Looser than the rule for great powers, as minors are not entered in fGroups and no group size
// holds them back. A minor without a continent takes that of the first neighbour it meets, or
// founds one with it.
bool TMapMaker::CanClaimForMinor(int block, int country)
{
    for (int d = 0; d < 6; ++d) {
        const int n = BlockNeighbour(block, d);
        if (n < 0) continue;
        const int other = fBlocks[size_t(n)];
        if (other >= kMakerCountries || other == country) continue;
        const int a = fContinent[size_t(country)];
        const int b = fContinent[size_t(other)];
        if (a < 0 && b >= 0) {
            fContinent[size_t(country)] = b;
        } else if (a < 0 && b < 0) {
            const int continent = ++fLastContinent;
            fContinent[size_t(country)] = continent;
            fContinent[size_t(other)] = continent;
        } else if (b != a) {
            // Also refuses a neighbour that has no continent while this minor has one, because -1
            // differs from any number.
            return false;
        }
    }
    return true;
}

void TMapMaker::MarkOpenSea(int start)
{
    // A flood over sea blocks; an explicit stack keeps the depth off the call stack.
    std::vector<int> pending{start};
    while (!pending.empty()) {
        const int block = pending.back();
        pending.pop_back();
        // Skips missing neighbours, land and blocks already reached. The changed mark is what
        // stops the flood from going round for ever.
        if (block < 0 || fBlocks[size_t(block)] != kBlockSea) continue;
        fBlocks[size_t(block)] = kBlockReachedSea;
        for (int d = 0; d < 6; ++d) pending.push_back(BlockNeighbour(block, d));
    }
}

bool TMapMaker::HasEnclosedSea()
{
    // Block 0 lies in the top row, which is always sea, so whatever sea the flood does not reach
    // from there is shut in by land.
    MarkOpenSea(0);
    bool enclosed = false;
    for (uint8_t& b : fBlocks) {
        if (b == kBlockSea) {
            b = kBlockEnclosedSea;
            enclosed = true;
        }
    }
    // The reached mark is only temporary; without this step the later tests, which look for
    // kBlockSea, would find no sea at all.
    for (uint8_t& b : fBlocks)
        if (b == kBlockReachedSea) b = kBlockSea;
    return enclosed;
}

// Demands one block column with no land from top to bottom, which gives PlaceWrapSeam a place for
// the map's edge. As odd rows are shifted by two tiles, column c has only tile columns 4c and 4c +
// 1 in common to all rows.
bool TMapMaker::HasOpenSeaColumn() const
{
    for (int c = 0; c < kBlockColumns; ++c) {
        bool allSea = true;
        for (int r = 0; r < kBlockRows && allSea; ++r) allSea = fBlocks[size_t(r * kBlockColumns + c)] == kBlockSea;
        if (allSea) return true;
    }
    return false;
}

bool TMapMaker::AreAllCountriesCoastal() const
{
    std::array<bool, kMakerCountries> coastal{};
    // The top and bottom rows are left out because GrowCountry never puts a country there.
    for (int block = kBlockColumns; block < (kBlockRows - 1) * kBlockColumns; ++block) {
        const int owner = fBlocks[size_t(block)];
        if (owner >= kMakerCountries) continue;
        for (int d = 0; d < 6; ++d) {
            const int n = BlockNeighbour(block, d);
            if (n >= 0 && fBlocks[size_t(n)] == kBlockSea) coastal[size_t(owner)] = true;
        }
    }
    return std::all_of(coastal.begin(), coastal.end(), [](bool b) { return b; });
}

// Each land block becomes one province, numbered in block order, with its sixteen tiles carrying
// the owner and province. Sea blocks use up no number.
void TMapMaker::RasteriseBlocks()
{
    int province = 0;
    for (int block = 0; block < kBlockCount; ++block) {
        const int owner = fBlocks[size_t(block)];
        const bool land = owner < kMakerCountries;
        if (land) {
            ProvinceRec& p = fMap->fProvinces[size_t(province)];
            p.fOwner = int8_t(owner);
            p.fLandGroup = int8_t(fContinent[size_t(owner)]);
        }
        const int origin = BlockOrigin(block);
        const int originRow = origin / kHexColumns;
        const int originColumn = origin % kHexColumns;
        for (int r = 0; r < 4; ++r) {
            for (int c = 0; c < 4; ++c) {
                // Only the column wraps, for blocks that straddle the map's edge; rows cannot run
                // over because a block's four rows lie within the map.
                TileRec& t = TileAt((originRow + r) * kHexColumns + (originColumn + c) % kHexColumns);
                t.fTerrain = uint8_t(land ? kLandTerrain : kSeaTerrain);
                // Stored in a signed byte, 255 reads back as -1. That is why owners are cast to
                // uint8_t wherever they are compared.
                t.fOwner = int8_t(land ? owner : 255);
                t.fProvince = int16_t(land ? province : -1);
            }
        }
        if (land) ++province;
    }
}

// --- Themes and the port check -------------------------------------------------------------------------

void TMapMaker::ApplyTheme(MapTheme theme)
{
    if (theme == kThemeNone) return;
    for (int i = 0; i < kHexTiles; ++i) {
        TileRec& t = TileAt(i);
        // Sea is left alone, so a theme never moves a coast or joins two countries.
        if (t.fTerrain == kSeaTerrain) continue;
        // One draw serves both odds. Mirkwood takes a second one for each tile it changes, to
        // choose between the two kinds of forest.
        const int draw = gMapSeed.Next();
        const bool nineInTen = draw % 10 != 0;
        const bool fourInFive = draw % 5 != 0;
        switch (theme) {
        case kThemeDune:
            if (nineInTen) t.fTerrain = kDesert;
            break;
        case kThemeCongo:
            if (nineInTen) {
                t.fTerrain = kForest;
                t.fTerrainClass = kClassForest;
            }
            break;
        case kThemeMirkwood:
            if (nineInTen) {
                t.fTerrain = kForest;
                t.fTerrainClass = int8_t((gMapSeed.Next() & 1) ? kClassForest : kClassSecondForest);
            }
            break;
        case kThemeYucatan:
            if (nineInTen) {
                t.fTerrain = kForest;
                t.fTerrainClass = kClassSecondForest;
            }
            break;
        case kThemeAntarctica:
            if (nineInTen) {
                t.fTerrain = kDesert;
                t.fTerrainClass = kClassPolar;
            }
            break;
        case kThemeKansas:
            if (nineInTen) t.fTerrain = kLandTerrain;
            break;
        case kThemeEden:
            if (nineInTen) t.fTerrain = kSecondLand;
            break;
        case kThemeEverglades:
            if (fourInFive) t.fTerrain = kSwamp;
            break;
        case kThemeNepal:
            if (fourInFive) t.fTerrain = kMountains;
            break;
        case kThemeScotland:
            if (fourInFive) t.fTerrain = kHills;
            break;
        case kThemeEclectia:
            if (fourInFive) {
                // Gives each country a single terrain, skipping number 5: owner 4 gets 4, owner 5
                // gets 6, owner 6 gets 7 and owner 7 starts over at 0.
                int k = uint8_t(t.fOwner) % 7;
                if (k > 4) ++k;
                t.fTerrain = uint8_t(k);
                if (k == 1) t.fTerrainClass = kClassSecondForest;
            }
            break;
        case kThemeNone:
            break;
        }
    }
}

// Looks for a tile of the country on suitable terrain, next to a sea tile that no other country
// touches. Returns the first one in tile order, or -1.
int TMapMaker::FindPortSite(int country) const
{
    for (int i = 0; i < kHexTiles; ++i) {
        const TileRec& t = TileAt(i);
        if (uint8_t(t.fOwner) != country) continue;
        // Hills, mountains and swamp do not qualify, so a theme that spreads them leaves far fewer
        // sites.
        if (t.fTerrain != kLandTerrain && t.fTerrain != kForest && t.fTerrain != kDesert && t.fTerrain != kSecondLand)
            continue;
        for (int d = 0; d < kHexDirections; ++d) {
            const int sea = Neighbour(i, d);
            if (sea < 0 || TileAt(sea).fTerrain != kSeaTerrain) continue;
            bool foreign = false;
            for (int e = 0; e < kHexDirections && !foreign; ++e) {
                const int n = Neighbour(sea, e);
                if (n < 0) continue;
                const int owner = uint8_t(TileAt(n).fOwner);
                foreign = owner < kMakerCountries && owner != country;
            }
            if (!foreign) return i;
        }
    }
    return -1;
}

// Compares provinces tile by tile instead of using the block grid, because roughening moves tiles,
// along with their province, across block edges. Testing all sides of each land tile finds any
// place where two continents touch.
bool TMapMaker::AreContinentsApart() const
{
    for (int i = 0; i < kHexTiles; ++i) {
        const TileRec& t = TileAt(i);
        if (t.fTerrain == kSeaTerrain || t.fProvince < 0) continue;
        const int continent = fMap->fProvinces[size_t(t.fProvince)].fLandGroup;
        for (int d = 0; d < kHexDirections; ++d) {
            const int n = Neighbour(i, d);
            if (n < 0) continue;
            const TileRec& other = TileAt(n);
            if (other.fTerrain == kSeaTerrain || other.fProvince < 0) continue;
            if (fMap->fProvinces[size_t(other.fProvince)].fLandGroup != continent) return false;
        }
    }
    return true;
}

bool TMapMaker::CheckPorts() const
{
    for (int c = 0; c < kMakerCountries; ++c)
        if (FindPortSite(c) < 0) return false;
    return true;
}
