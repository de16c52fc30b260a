// Minor nations: set-up, the trade round, payments for bought land, answers to offers, empire and
// conquest, and the saved form.
#include "world/countries/UMinor.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "platform/McAppStream.h"
#include "platform/RunTimeRandom.h"
#include "platform/SeededRandom.h"
#include "world/countries/UGreatPower.h"
#include "world/diplomacy/TDiplomacyMgr.h"
#include "world/hooks/WorldHooks.h"
#include "world/managers/TNewsMgr.h"
#include "world/managers/TTradeMgr.h"
#include "world/map/TOcean.h"
#include "world/map/TTown.h"
#include "world/map/UMap.h"
#include "world/savedgame/ReadVersion.h"
#include "world/savedgame/USavedGame.h"
#include "world/turn/TSimMgr.h"
#include "world/units/TCivUnit.h"
#include "world/units/TMilitaryUnit.h"

// Registered during static initialisation under the name "TMinor", so the class record exists
// before main runs. The registrar holds a reference to this object, which is why the two
// definitions stay in this order.
const os::RuntimeClass TMinor::kRuntimeClass = os::DeclareClass<TMinor, TCountry>("TMinor");
static const os::ClassRegistrar sRegisterTMinor(TMinor::kRuntimeClass);

// Slots may be null, and the trade round skips such slots instead of expecting a full table.
TMinor* gMinors[kNumMinorNations] = {};

namespace {

int DefaultRandom()
{
    return RunTimeRand();
}

// Prices by nation 7-22: max good, second good, resources, farm, coal, iron, oil.
constexpr int16_t kNationPrices[kNumMinorNations][7] = {
    {1100, 570, 195, 90, 105, 138, 144}, {1150, 585, 175, 82, 117, 114, 132},
    {1200, 600, 155, 74, 129, 126, 120}, {1250, 615, 135, 66, 141, 144, 111},
    {1300, 630, 190, 88, 108, 141, 147}, {1350, 645, 170, 80, 120, 105, 135},
    {1400, 660, 150, 72, 132, 123, 117}, {1450, 675, 130, 64, 144, 129, 114},
    {1500, 690, 185, 86, 111, 147, 150}, {1550, 705, 165, 78, 123, 108, 138},
    {1600, 720, 145, 70, 135, 120, 126}, {1650, 735, 125, 62, 147, 132, 105},
    {1700, 750, 180, 84, 114, 150, 141}, {1750, 765, 160, 76, 126, 111, 129},
    {1800, 770, 140, 68, 138, 123, 117}, {1850, 785, 120, 60, 150, 135, 108},
};

// A tile of this terrain class yields nothing to the nation itself. Both the count in Init and the
// trade-round count pass over it, unless a great power has bought the tile.
constexpr int kTerrainClassNoResources = 15;
constexpr int kCommodityFood = 7;
constexpr int kCommodityGems = 21;
constexpr int kCommodityGold = 22;
constexpr int kCivilianKindDiplomat = 7;   // the kind that is sent home rather than deleted
constexpr uint16_t kCapitalTownFlags = 21; // national capital, port, depot
constexpr int kNoticeConquest = 6;
constexpr int kNoticeEmpire = 10;
// An alert for a conquest or a new empire member is raised only while the power's notice state is
// below this value.
constexpr int kNoticeShown = 51;

// Codes shared by offers and notices. A refusal is sent back as the negated offer code, so joining
// refused arrives as -301.
constexpr int kOfferJoinEmpire = 301;
constexpr int kOfferAlliance = 303;
constexpr int kOfferNonAggression = 304;
constexpr int kNoticeWarOnNation = 305;
constexpr int kOfferJoinAgainst = 306;
constexpr int kNoticeLandConfiscated = 311;
constexpr int kNoticeEmpireLost = 316;

bool IsCommodityIndex(int c)
{
    return c >= 0 && c < kNumCommodities;
}

// Gives null both for a number that is no great power and for a power that is absent, so callers
// pass unchecked country numbers and test only the pointer.
TGreatPower* PowerAt(int p)
{
    return IsGreatPowerId(p) ? gGreatPowers[p] : nullptr;
}

bool Active(int c)
{
    return IsCountryInPlay(c);
}

// Without a diplomacy manager the relation is 0, which makes land payments come to nothing and an
// offer to join fail its threshold.
int Relation(int a, int b)
{
    return gDiplomacyMgr ? gDiplomacyMgr->GetRelation(a, b) : 0;
}

bool AtWar(int a, int b)
{
    return gDiplomacyMgr && gDiplomacyMgr->AreAtWar(a, b);
}

// Without a trade manager each price is 0: no stock clears a selling threshold, while a finished
// good counts as affordable.
int Price(int c)
{
    return gTradeMgr ? gTradeMgr->GetPrice(c) : 0;
}

void News(int kind, int a, int b)
{
    if (gNewsMgr) gNewsMgr->PostEvent(kind, a, b);
}

// Output of a tile's resource slot, as the map answers it.
int SlotOutput(int tile, int slot)
{
    return GetResourceOutput(tile, slot);
}

// A land tile next to the power's capital that is its own and holds none of its civilians; -1 none.
int FreeTileNearCapital(const TGreatPower& power)
{
    if (!gMapMgr || !IsValidTile(power.fCapitalTile)) return -1;
    // The neighbours are tried in the order the map lists them and the first that fits is taken,
    // so the result changes once a civilian has been put there.
    int16_t around[kNumDirections];
    gMapMgr->GetTileNeighbors(power.fCapitalTile, around);
    for (int16_t tile : around) {
        const TileRec* t = gMapMgr->GetTile(tile);
        if (!t || t->fTerrain == kSeaTerrain || t->fOwner != power.fID) continue;
        if (!gMapMgr->FindUnitOnTile(tile, power.fID)) return tile;
    }
    return -1;
}

// Takes the civilian off the map and out of its owner's list, and frees it.
void DeleteCivilian(TCivUnit* unit)
{
    // Detach must come before Free, or the owner's list would keep a pointer to a dead unit. Since
    // the list shrinks here, callers walk a copy of it.
    unit->Detach();
    unit->Free();
}

// Which of `count` sites a nation's capital takes. Every machine of a network game draws it from the
// identifier they share and the nation, so that each places the same capital at the same moment of the
// world's making: the generators the machines run have drawn different numbers by then, and a capital
// placed later than the host's would see a map the start script has already changed.
int DrawCapitalSite(int nation, int count)
{
    // A game identifier of 0 counts as none, and the ordinary generator is used then. The count
    // must be above zero on either path, because it is a divisor or a bound.
    const bool shared = gSimMgr && gSimMgr->fNetworkRole != 0 && gMultiplayerGameId != 0;
    if (!shared) return gMinorRandom() % count;
    // The nation goes into the upper half of the seed so that nations of one game draw
    // differently: identifier 0x1234 and nation 7 give the seed 0x00071234.
    SeededRandom draws(uint32_t(gMultiplayerGameId) ^ (uint32_t(nation) << 16));
    return draws.Below(count);
}

} // namespace

// Replaceable source of random numbers. Results are reduced with % and used as an index or a
// percentage, so a replacement must not return negative values.
int (*gMinorRandom)() = DefaultRandom;
// Replaceable step that moves a province to a new owner. BeConquered tests it for null and then
// leaves the provinces where they are.
void (*gTransferProvince)(int province, int newOwner) = TransferProvinceDefault;

// Does nothing for an unknown province, a country number out of range or an owner that would not
// change, so repeating a transfer is harmless.
void TransferProvinceDefault(int province, int newOwner)
{
    const ProvinceRec* record = gMapMgr ? gMapMgr->GetProvince(province) : nullptr;
    if (!record || newOwner < 0 || newOwner >= kNumCountries || record->fOwner == newOwner) return;
    gMapMgr->SetProvinceOwner(province, newOwner);
}

// Visits land tiles in ascending order and hands each over for changing. With a province of 0 or
// more the tile's province decides, whoever owns it; a negative province selects the tiles this
// nation owns. RemoveProvince relies on the first form, which does not depend on who holds the
// land by then.
template <class Visit> void TMinor::ForEachTile(int province, Visit visit) const
{
    if (!gMapMgr || !gMapMgr->IsAllocated()) return;
    for (int tile = 0; tile < kNumTiles; ++tile) {
        TileRec& t = gMapMgr->fTiles[size_t(tile)];
        if (t.fTerrain == kSeaTerrain) continue;
        if (province >= 0 ? t.fProvince != province : t.fOwner != fID) continue;
        visit(tile, t);
    }
}

// Only membership of an empire yields another country: the status is the base plus the overlord's
// number. A conquered nation gets its own number back, the same as an independent one.
int TMinor::Overlord() const
{
    if (IsEmpireStatus(fStatus)) return fStatus - kStatusEmpireBase;
    return fID;
}

// --- Set-up ------------------------------------------------------------------------------------

void TMinor::Init(int id)
{
    TCountry::Init(id);
    fWantedBought = fSecondBought = 0;
    fWantedGood = fSecondWantedGood = kMinorNone;
    fOrders.fill(0);
    fSold.fill(0);
    fStock.fill(0);
    fResourceSlots.fill(0);
    fLandOutput.fill(0);
    for (auto& row : fLandOutputByPower) row.fill(0);

    // A load reads the stock and the resource slots of the file right after (what a count here found would be
    // undone) and places no capital: the nation's land is not looked at. Otherwise one pass over it counts
    // the resources and finds the capital's sites.
    const bool loading = gReadVersion >= 0;
    // A remote nation is left without a capital here, except in a scenario, where each machine
    // places it.
    const bool placeHere = !IsRemote() || (gSimMgr && gSimMgr->fScenario);
    const bool place = !loading && placeHere && gMapMgr && gMapMgr->IsAllocated();
    int capital = -1;
    std::vector<int> portSites;
    std::vector<int> anyTile;
    if (!loading) {
        ForEachTile(-1, [&](int tile, const TileRec& t) {
            if (t.fTerrainClass != kTerrainClassNoResources)
                for (int8_t c : t.fResource)
                    if (IsCommodityIndex(c)) ++fStock[size_t(c)], ++fResourceSlots[size_t(c)];
            if (!place) return;
            // A tile already flagged as national capital wins over any drawn site, so the random
            // draw below is skipped for it.
            if (t.fFlags & kTileNationalCapital) capital = tile;
            // Sites are gathered in tile order, which lets the same draw pick the same tile on
            // machines holding the same map.
            if (gMapMgr->CanHaveOwnWatersPort(tile)) portSites.push_back(tile);
            anyTile.push_back(tile);
        });
    }
    if (place) {
        // A nation without a port site still gets a capital on its land; one without land has none.
        const std::vector<int>& pool = portSites.empty() ? anyTile : portSites;
        if (capital < 0 && !pool.empty()) capital = pool[size_t(DrawCapitalSite(id, int(pool.size())))];
        if (capital >= 0) PlaceCapital(capital);
    }

    // Set after the count, so food starts at 5 whatever the land holds. The trade round differs:
    // it starts food at 2 and adds the tiles to that.
    fStock[kCommodityFood] = 5;
    if (id >= kFirstMinor && id < kNumCountries) {
        const int16_t* p = kNationPrices[id - kFirstMinor];
        fMaxGoodPrice = p[0];
        fSecondGoodPrice = p[1];
        fResourcePrice = p[2];
        fFarmPrice = p[3];
        fCoalPrice = p[4];
        fIronPrice = p[5];
        fOilPrice = p[6];
        // Nations are grouped in fours by integer division. With the first nation at 7, nation 13
        // gives 7 + 6 / 4 * 4 = 11, so its partners are 11 to 14, itself included.
        const int first = kFirstMinor + (id - kFirstMinor) / 4 * 4;
        for (int i = 0; i < 4; ++i) fPartners[size_t(i)] = int16_t(first + i);
    }
}

// --- The trade round ---------------------------------------------------------------------------

void TMinor::PrepareTradeTurn()
{
    // One list shared by all nations, refilled on each call; its contents mean nothing once the
    // call returns.
    static std::vector<int16_t> tiles; // kept between calls
    tiles.clear();
    ForEachTile(-1, [&](int tile, const TileRec&) { tiles.push_back(int16_t(tile)); });
    PrepareTradeTurnOn(tiles);
}

// Prepares the whole round with a single scan of the map, where calling PrepareTradeTurn for each
// nation would scan it once per nation. Both ways end in PrepareTradeTurnOn.
void TMinor::PrepareTradeTurns()
{
    // Every nation's land tiles gathered in one pass over the map (the lists are kept between rounds).
    static std::array<std::vector<int16_t>, kNumMinorNations> tilesOf;
    for (auto& tiles : tilesOf) tiles.clear();
    if (gMapMgr && gMapMgr->IsAllocated())
        for (int tile = 0; tile < kNumTiles; ++tile) {
            const TileRec& t = gMapMgr->fTiles[size_t(tile)];
            if (t.fTerrain != kSeaTerrain && t.fOwner >= kFirstMinor && t.fOwner < kFirstMinor + kNumMinorNations)
                tilesOf[size_t(t.fOwner - kFirstMinor)].push_back(int16_t(tile));
        }
    for (TMinor* nation : gMinors) {
        if (!nation) continue;
        // The nation's number indexes the table of lists, so one outside the range falls back to
        // its own scan.
        if (nation->fID >= kFirstMinor && nation->fID < kFirstMinor + kNumMinorNations)
            nation->PrepareTradeTurnOn(tilesOf[size_t(nation->fID - kFirstMinor)]);
        else
            nation->PrepareTradeTurn();
    }
}

// Rebuilds stock and land output from nothing, so unsold goods do not carry over to the next
// round. It has to run before PlanTrade, which takes its orders from these figures. An empty tile
// list leaves just the base food, and the map is not touched then.
void TMinor::PrepareTradeTurnOn(const std::vector<int16_t>& tiles)
{
    // The first wanted good is deliberately not cleared with the rest: PlanTrade compares its new
    // draw against it to avoid asking for the same good twice running.
    fSecondWantedGood = kMinorNone;
    fWantedBought = fSecondBought = 0;
    fOrders.fill(0);
    fSold.fill(0);
    fResourceSlots.fill(0);
    fLandOutput.fill(0);
    for (auto& row : fLandOutputByPower) row.fill(0);
    fStock.fill(0);
    fStock[kCommodityFood] = 2;

    for (const int16_t tile : tiles) {
        const TileRec& t = gMapMgr->fTiles[size_t(tile)];
        const int buyer = t.fLandBuyer;
        for (int slot = 0; slot < 2; ++slot) {
            const int c = t.fResource[slot];
            if (!IsCommodityIndex(c)) continue;
            // Unbought land adds one unit per resource slot. Bought land adds its real output
            // instead, credited to the buyer as well as to the stock, and does not count among the
            // nation's own resource slots.
            if (!IsGreatPowerId(buyer)) {
                if (t.fTerrainClass == kTerrainClassNoResources) continue;
                ++fStock[size_t(c)];
                ++fResourceSlots[size_t(c)];
            } else {
                const int output = SlotOutput(tile, slot);
                fLandOutput[size_t(c)] = int16_t(fLandOutput[size_t(c)] + output);
                fLandOutputByPower[size_t(c)][size_t(buyer)] =
                    int16_t(fLandOutputByPower[size_t(c)][size_t(buyer)] + output);
                fStock[size_t(c)] = int16_t(fStock[size_t(c)] + output);
            }
        }
    }

    for (int p = 0; p < kNumGreatPowers; ++p) {
        TGreatPower* power = PowerAt(p);
        if (!power) continue;
        const int r = Relation(fID, p);
        // Gold and gems from bought land are paid for here, at fixed rates and without a sale;
        // RecordTrade pays only for commodities 0 to 6. The relation scales the sum and division
        // drops the fraction: 2 gold at relation 100 pay 2 * 100 * 200 / 255 = 156.
        if (const int gold = fLandOutputByPower[kCommodityGold][size_t(p)])
            power->RecordMinorTrade(gold * r * 200 / 255, kCommodityGold, fID);
        if (const int gems = fLandOutputByPower[kCommodityGems][size_t(p)])
            power->RecordMinorTrade(gems * r * 500 / 255, kCommodityGems, fID);
    }
}

// Fills the order table: a positive entry is the quantity put up for sale, -1 is a bid. A
// conquered nation skips the selling part but still asks for finished goods.
void TMinor::PlanTrade()
{
    const bool conquered = IsConqueredStatus(fStatus);
    if (!conquered) {
        const int x = gMinorRandom() % 100;
        // One of four commodities, each with a chance of 25 in 100, is measured against the farm
        // price this round. The loop after it then measures commodities 0 to 7 against the general
        // resource price.
        const int farm = x < 25 ? 0 : x < 50 ? 1 : x < 75 ? 2 : 7;
        if (Price(farm) > fFarmPrice) fOrders[size_t(farm)] = fStock[size_t(farm)];
        for (int c = 0; c <= 7; ++c)
            if (Price(c) > fResourcePrice) fOrders[size_t(c)] = fStock[size_t(c)];
        // These three have thresholds of their own. When the price does not exceed the threshold,
        // output from land bought by great powers is still offered, and only that amount: with a
        // stock of 5 of which 2 come from bought land, 2 are put up.
        const std::pair<int, int16_t> minerals[] = {{3, fCoalPrice}, {4, fIronPrice}, {6, fOilPrice}};
        for (const auto& [c, threshold] : minerals) {
            if (Price(c) > threshold)
                fOrders[size_t(c)] = fStock[size_t(c)];
            else if (fLandOutput[size_t(c)] != 0)
                fOrders[size_t(c)] = fLandOutput[size_t(c)];
        }
        // The same holds for the first three commodities: bought land's output goes on sale even
        // if the nation withheld its own stock.
        for (int c = 0; c <= 2; ++c)
            if (fOrders[size_t(c)] == 0) fOrders[size_t(c)] = fLandOutput[size_t(c)];
    }

    // A new finished good each round, never the one wanted last time. The draws are bounded: a
    // generator stuck on one answer moves on to the next good instead of drawing for ever.
    auto draw = [] {
        const int y = gMinorRandom() % 100;
        // Goods 13, 14 and 15 come up 30 times in 100 each, and 16 the remaining 10.
        return y < 30 ? 13 : y < 60 ? 14 : y < 90 ? 15 : 16;
    };
    int good = draw();
    for (int tries = 0; good == fWantedGood && tries < 64; ++tries) good = draw();
    // Steps to the next good and wraps inside 13 to 16: 14 becomes 15, and 16 becomes 13 + 4 % 4 =
    // 13.
    if (good == fWantedGood) good = 13 + (good - 13 + 1) % 4;
    // A good dearer than the nation's limit is dropped, not redrawn. The stored value is then
    // none, so the next round may draw any of the four.
    fWantedGood = int16_t(Price(good) <= fMaxGoodPrice ? good : kMinorNone);
    fSecondWantedGood = kMinorNone;
    // The second wish is the lowest-numbered other good priced strictly below the second limit,
    // with no chance involved.
    for (int c = 13; c <= 16; ++c)
        if (c != fWantedGood && Price(c) < fSecondGoodPrice) {
            fSecondWantedGood = int16_t(c);
            break;
        }
    // Both wishes may be none, which must not be used as an index into the table.
    if (fWantedGood != kMinorNone) fOrders[size_t(fWantedGood)] = -1;
    if (fSecondWantedGood != kMinorNone) fOrders[size_t(fSecondWantedGood)] = -1;
}

// Books one deal: a positive quantity is a purchase, a negative one a sale. Sales from bought land
// also earn money for the powers that own it.
void TMinor::RecordTrade(int c, int quantity, int price)
{
    if (!IsCommodityIndex(c)) return;
    if (quantity > 0 && c >= 13 && c <= 16) {
        // A non-zero amount here makes WantsOffersFor refuse the good until the next round is
        // prepared.
        if (c == fWantedGood)
            fWantedBought = int16_t(quantity);
        else if (c == fSecondWantedGood)
            fSecondBought = int16_t(quantity);
        return;
    }
    if (c <= 6) {
        // Sales add up as negative numbers, which is why GetOfferedRemaining adds this figure to
        // the stock instead of subtracting it.
        fSold[size_t(c)] = int16_t(fSold[size_t(c)] + quantity);
        if (fLandOutput[size_t(c)] == 0) return;
        for (int p = 0; p < kNumGreatPowers; ++p) {
            TGreatPower* power = PowerAt(p);
            const int h = fLandOutputByPower[size_t(c)][size_t(p)];
            if (!power || h == 0) continue;
            const int r = Relation(fID, p);
            const int s = fStock[size_t(c)];
            // No power is paid for more units than its land gave. With 2 units from its land, 3
            // sold at price 100 and relation 255, the sum is 255 * 2 * 100 / 255 = 200.
            const int whole = r * std::min(-quantity, h) * price / 255;
            int amount = whole;
            // The share of the stock needs a stock to share; without one the whole-unit figure stands.
            if (s != 0) {
                // The power's proportional part of the sale. With a stock of 5 the same deal gives
                // 2 / 5 * 255 * 3 * 100 / 255 = 120, so the 200 above stands, since the larger
                // figure is paid.
                const double share =
                    std::trunc(double(h) / double(s) * r * double(-quantity) * price / 255.0);
                // The upper bound keeps the conversion defined: a double too large for an int may
                // not be cast to one.
                if (share > amount && share < 2147483647.0) amount = int(share);
            }
            power->RecordMinorTrade(amount, c, fID);
        }
    } else if (c == kCommodityFood) {
        fSold[kCommodityFood] = int16_t(fSold[kCommodityFood] + quantity);
    }
}

// A stock of 5 with sales of -3 leaves 2. The result stops at zero, and an unknown commodity gives
// zero too.
int16_t TMinor::GetOfferedRemaining(int c) const
{
    return IsCommodityIndex(c) ? int16_t(std::max(0, fStock[size_t(c)] + fSold[size_t(c)])) : 0;
}

int16_t TMinor::GetStock(int c) const
{
    return IsCommodityIndex(c) ? fStock[size_t(c)] : 0;
}

int16_t TMinor::GetTradeBid(int c) const
{
    return IsCommodityIndex(c) ? fOrders[size_t(c)] : 0;
}

// Besides the two wished-for goods, the other finished goods are also accepted. Only a wish
// already met this round turns offers away; raw commodities and the rest are never refused by this
// test.
bool TMinor::WantsOffersFor(int c) const
{
    if ((c >= 0 && c <= 12) || (c >= 17 && c <= 22)) return true;
    if (c < 13 || c > 16) return false;
    if (c == fWantedGood && fWantedBought != 0) return false;
    if (c == fSecondWantedGood && fSecondBought != 0) return false;
    return true;
}

bool TMinor::HandleTradeOffer(int seller, int quantity, int price, int c)
{
    // A nation that wants the good buys all of it at once and asks for no more of it this round.
    if (WantsOffersFor(c) && gTradeMgr) gTradeMgr->ExecuteDeal(fID, seller, quantity, price, c, true, false);
    // The answer is false even after a deal was made, so a caller cannot learn from it whether the
    // nation bought.
    return false;
}

bool TMinor::IsTradePartner(int country) const
{
    return std::find(fPartners.begin(), fPartners.end(), country) != fPartners.end();
}

// --- Diplomacy ---------------------------------------------------------------------------------

bool TMinor::ConsidersJoining(int power, int code) const
{
    if (code != kOfferJoinEmpire || fStatus != kStatusIndependent) return false;
    const int mine = Relation(fID, power);
    if (mine < 250) return false;
    // The suitor needs a clear standing, not just a high one: at relation 252 a rival at 243 is
    // only 9 away and blocks the union, while one at 242 does not.
    for (int p = 0; p < kNumGreatPowers; ++p)
        if (p != power && gGreatPowers[p] && std::abs(Relation(fID, p) - mine) < 10) return false;
    return true;
}

// Answers at once. An offer to join ends in one of three ways: a counter-demand to join a war the
// suitor does not share, surrender to the suitor, or a refusal. Pacts are accepted without looking
// at relations. A nation that is not independent ignores these offers.
void TMinor::AddIncomingOffer(int country, int code)
{
    TGreatPower* power = PowerAt(country);
    if (code == kOfferJoinEmpire) {
        if (fStatus != kStatusIndependent) return;
        if (ConsidersJoining(country, code)) {
            if (gDiplomacyMgr && gDiplomacyMgr->HasWarNotSharedBy(fID, country)) {
                if (power) power->AddIncomingOffer(fID, kOfferJoinAgainst);
            } else {
                Surrender(country, 1);
                News(3, fID, country);
            }
        } else {
            if (power) power->ReceiveDiplomaticNotice(fID, -kOfferJoinEmpire);
            News(9, country, fID);
        }
    } else if ((code == kOfferAlliance || code == kOfferNonAggression) && fStatus == kStatusIndependent) {
        if (gDiplomacyMgr) gDiplomacyMgr->SetTreatyState(fID, country, code == kOfferAlliance ? 3 : 4, 1);
        if (power) power->ReceiveDiplomaticNotice(fID, code);
        News(code == kOfferAlliance ? 5 : 2, country, fID);
    }
}

// Only the war notice has an effect: civilians of powers at war with the nation's overlord, or
// with itself if it has none, are removed, then embargoed powers lose their land here.
void TMinor::ReceiveDiplomaticNotice(int, int code)
{
    if (code != kNoticeWarOnNation) return;
    ExpelHostileCivilians(-1);
    ConfiscateLand();
}

void TMinor::SetTradePolicy(int country, int value)
{
    // Worked out before the base call, which overwrites the old policy. Only a change to embargo
    // sends civilians home and takes land; repeating an embargo does neither.
    const bool embargo = value == kTradePolicyEmbargo && country >= 0 && country < kNumCountries &&
                         fTradePolicy[size_t(country)] != kTradePolicyEmbargo;
    TCountry::SetTradePolicy(country, value);
    if (embargo) SendForeignCiviliansHome(-1, false);
}

void TMinor::PlaceCapital(int tile)
{
    if (!gMapMgr || !gMapMgr->GetTile(tile)) return;
    // Asked before the tile becomes the capital, so that the answer describes the tile as it was.
    const bool ownWaters = gMapMgr->CanHaveOwnWatersPort(tile);
    gMapMgr->MakeNationalCapital(tile);
    fCapitalTile = tile;
    if (gOcean && gOcean->GetZoneCount() > 0 && ownWaters) CreatePortZone(tile);
}

void TMinor::GiveCapitalTown(int power)
{
    TGreatPower* owner = PowerAt(power);
    if (!owner || !IsValidTile(fCapitalTile)) return;
    // Every power's towns are searched, not just the new owner's, so a capital that already has a
    // town never gets a second one.
    for (const TGreatPower* p : gGreatPowers)
        if (p)
            for (const TTown* town : p->fTowns)
                if (town->fTile == fCapitalTile) return;
    auto* town = new TTown;
    town->Init("", fCapitalTile, true, power);
    town->fHasDepot = 1;
    owner->fTowns.push_back(town);
    if (gMapMgr) gMapMgr->SetTileFlags(fCapitalTile, kCapitalTownFlags);
}

// Calls the base version on purpose: the nation's own SetTradePolicy would confiscate land and
// move civilians for each new embargo. JoinEmpire does that once, after all policies are set.
void TMinor::AdoptOverlordPolicies(int power)
{
    const TGreatPower* overlord = PowerAt(power);
    if (!overlord) return;
    for (int i = 0; i < kNumCountries; ++i) {
        const bool hostile = AtWar(power, i) || (i != fID && overlord->fEmbargo[size_t(i)]);
        TCountry::SetTradePolicy(i, hostile ? kTradePolicyEmbargo : kTradePolicyNormal);
    }
}

void TMinor::ClearLandPurchases(int province)
{
    ForEachTile(province, [](int, TileRec& t) { t.fLandBuyer = -1; });
}

void TMinor::ConfiscateLand()
{
    // Losses are noted first and reported after the pass, so a power that loses ten tiles gets one
    // notice and one news item.
    bool lost[kNumGreatPowers] = {};
    ForEachTile(-1, [&](int, TileRec& t) {
        const int buyer = t.fLandBuyer;
        if (IsGreatPowerId(buyer) && fTradePolicy[size_t(buyer)] == kTradePolicyEmbargo) {
            t.fLandBuyer = -1;
            lost[buyer] = true;
        }
    });
    for (int p = 0; p < kNumGreatPowers; ++p) {
        if (!lost[p]) continue;
        if (TGreatPower* power = PowerAt(p)) power->ReceiveDiplomaticNotice(fID, kNoticeLandConfiscated);
        News(23, p, fID);
    }
}

// Removes civilians of powers at war with whoever holds the land: the overlord for the whole
// nation, or the recorded owner for a single province.
void TMinor::ExpelHostileCivilians(int province)
{
    const int r = province < 0 ? Overlord() : [&] {
        const ProvinceRec* record = gMapMgr ? gMapMgr->GetProvince(province) : nullptr;
        return record ? int(record->fOwner) : fID;
    }();
    if (!gMapMgr || !gMapMgr->IsAllocated()) return;
    for (TGreatPower* power : gGreatPowers) {
        if (!power || !AtWar(power->fID, r)) continue;
        // A copy, because DeleteCivilian takes the unit out of the list being walked.
        const std::vector<TCivUnit*> units = power->fCivilians;
        for (TCivUnit* unit : units) {
            const TileRec* t = gMapMgr->GetTile(unit->fLocation);
            if (!t || (province < 0 ? t->fOwner != fID : t->fProvince != province)) continue;
            // A diplomat goes back to its capital only when a single province is concerned; in the
            // nationwide case it is deleted like the others.
            if (province >= 0 && unit->fKind == kCivilianKindDiplomat)
                unit->SetLocation(power->fCapitalTile);
            else
                DeleteCivilian(unit);
        }
    }
}

// With `all` unset only embargoed powers are affected and their land purchases are taken as well;
// with it set, every power except the holder of the land must leave.
void TMinor::SendForeignCiviliansHome(int province, bool all)
{
    if (!all) ConfiscateLand();
    if (!gMapMgr || !gMapMgr->IsAllocated()) return;
    const int r = province < 0 ? Overlord() : [&] {
        const ProvinceRec* record = gMapMgr->GetProvince(province);
        return record ? int(record->fOwner) : fID;
    }();
    for (TGreatPower* power : gGreatPowers) {
        if (!power || power->fID == r) continue;
        if (!all && !(gDiplomacyMgr && gDiplomacyMgr->IsEmbargoed(fID, power->fID))) continue;
        const std::vector<TCivUnit*> units = power->fCivilians;
        for (TCivUnit* unit : units) {
            const TileRec* t = gMapMgr->GetTile(unit->fLocation);
            if (!t || (province < 0 ? t->fOwner != fID : t->fProvince != province)) continue;
            if (province >= 0) unit->fOrder = 0;
            // Looked up again for each unit, since the one just moved may have filled the last
            // tile. A power with no free tile beside its capital loses the civilian.
            const int home = FreeTileNearCapital(*power);
            if (home >= 0)
                unit->SetLocation(home);
            else
                DeleteCivilian(unit);
        }
    }
}

void TMinor::TakeBackUnits(int formerOverlord)
{
    TGreatPower* power = PowerAt(formerOverlord);
    if (!power) return;
    // Copied because PassTo moves units between owners. Only units standing in the nation's
    // provinces come back; those elsewhere stay with the former overlord.
    const std::vector<TMilitaryUnit*> theirs = power->fUnits;
    for (TMilitaryUnit* unit : theirs)
        if (std::find(fProvinces.begin(), fProvinces.end(), unit->fLocation) != fProvinces.end())
            unit->PassTo(*this);
}

void TMinor::HandUnitsTo(int power)
{
    TGreatPower* overlord = PowerAt(power);
    if (!overlord) return;
    const std::vector<TMilitaryUnit*> units = fUnits;
    for (TMilitaryUnit* unit : units) unit->PassTo(*overlord);
}

// Takes one of two courses. An independent nation falls first and its relations are then reset; an
// empire member first settles matters with its overlord, hands its provinces over, and only then
// falls.
void TMinor::BeConquered(int conqueror)
{
    // Overlord and membership are both read before the base call, which may change the status they
    // come from.
    const int r = Overlord();
    GiveCapitalTown(conqueror);
    const bool inEmpire = IsEmpireStatus(fStatus);
    if (!inEmpire) {
        TCountry::BeConquered(conqueror);
        for (int j = 0; j < kNumGreatPowers; ++j) {
            TGreatPower* power = PowerAt(j);
            if (!power || !Active(j)) continue;
            if (!power->PlayedByPerson()) power->ReceiveDiplomaticNotice(fID, kNoticeWarOnNation);
            if (gDiplomacyMgr) {
                gDiplomacyMgr->SetTreatyState(fID, j, 6, 0);
                gDiplomacyMgr->SetRelation(fID, j, 49);
            }
        }
        if (gDiplomacyMgr)
            for (int m = kFirstMinor; m < kNumCountries; ++m)
                if (m != fID) gDiplomacyMgr->SetRelation(fID, m, 110);
    } else {
        if (TGreatPower* overlord = PowerAt(r)) overlord->ReceiveDiplomaticNotice(fID, kNoticeEmpireLost);
        News(22, r, fID);
        if (gDiplomacyMgr)
            for (int c = 0; c < kNumCountries; ++c)
                if (c != fID && Active(c)) {
                    gDiplomacyMgr->SetTreatyState(fID, c, 4, 1);
                    gDiplomacyMgr->SetRelation(fID, c, 90);
                }
        // Copied because a transfer can change the nation's province list. Provinces already held
        // by a third country are left alone.
        const std::vector<int32_t> provinces = fProvinces;
        for (int32_t province : provinces) {
            const ProvinceRec* record = gMapMgr ? gMapMgr->GetProvince(province) : nullptr;
            if (record && (record->fOwner == fID || record->fOwner == r) && gTransferProvince)
                gTransferProvince(province, r);
        }
        TCountry::BeConquered(conqueror);
    }
    // Trade ends up open with the conqueror and closed with all other active powers, in both
    // directions. The base version is used for this side so that no civilians are sent home here.
    for (int j = 0; j < kNumGreatPowers; ++j) {
        TGreatPower* power = PowerAt(j);
        if (!power || !Active(j)) continue;
        const int policy = j == conqueror ? kTradePolicyNormal : kTradePolicyEmbargo;
        TCountry::SetTradePolicy(j, policy);
        power->SetTradePolicy(fID, policy);
        if (j == conqueror) power->SetGrant(fID, -1);
    }
    ClearLandPurchases(-1);
    if (TGreatPower* winner = PowerAt(conqueror))
        if (winner->GetNoticeState(kNoticeConquest) < kNoticeShown) winner->SetAlert(kNoticeConquest, fID);
}

// The order matters: the base call sets the status that Overlord reads, and the policies must be
// adopted before the civilians are dealt with, because confiscation looks at them.
void TMinor::JoinEmpire(int power)
{
    TCountry::JoinEmpire(power);
    TGreatPower* overlord = PowerAt(power);
    if (overlord) overlord->AdmitToEmpire(fID);
    HandUnitsTo(power);
    AdoptOverlordPolicies(power);
    if (gDiplomacyMgr) gDiplomacyMgr->CopyRelations(fID, power);
    ExpelHostileCivilians(-1);
    SendForeignCiviliansHome(-1, false);
    if (overlord && overlord->GetNoticeState(kNoticeEmpire) < kNoticeShown)
        overlord->SetAlert(kNoticeEmpire, fID);
    News(27, power, fID);
}

void TMinor::RestoreIndependence()
{
    // Taken before the base call and the reset below erase it. For a nation that was already free
    // it is -1, and TakeBackUnits then finds no power and does nothing.
    const int former = IsEmpireStatus(fStatus)      ? fStatus - kStatusEmpireBase
                       : IsConqueredStatus(fStatus) ? fStatus - kStatusConqueredBase
                                                    : -1;
    TCountry::RestoreIndependence();
    fStatus = kStatusIndependent;
    TakeBackUnits(former);
    for (int c = 0; c < kNumCountries; ++c) TCountry::SetTradePolicy(c, kTradePolicyNormal);
}

void TMinor::RemoveProvince(int province)
{
    TCountry::RemoveProvince(province);
    ClearLandPurchases(province);
    // Enemies go first: those at war with the holder are deleted, except diplomats, and the
    // civilians left over are sent home. The other way round, enemy civilians would be moved to
    // safety.
    ExpelHostileCivilians(province);
    SendForeignCiviliansHome(province, true);
}

void TMinor::AddProvince(int province)
{
    TCountry::AddProvince(province);
}

// --- Saved form --------------------------------------------------------------------------------

void TMinor::Write(TStream& s) const
{
    TCountry::Write(s);
    WriteShortsBE(s, fStock.data(), kNumCountries);
    WriteShortsBE(s, fOrders.data(), kNumCountries);
    WriteShortsBE(s, fSold.data(), kNumCountries);
    for (int16_t v : {fMaxGoodPrice, fSecondGoodPrice, fResourcePrice, fFarmPrice, fCoalPrice, fIronPrice,
                      fOilPrice, fWantedGood, fSecondWantedGood, fWantedBought, fSecondBought})
        s.WriteShort(v);
    WriteShortsBE(s, fPartners.data(), int(fPartners.size()));
    WriteShortsBE(s, fResourceSlots.data(), kNumCountries);
}

void TMinor::Read(TStream& s)
{
    // If the common part cannot be read, the nation's own fields are left as they were.
    if (!ReadCountryPart(s)) return;
    ReadShortsBE(s, fStock.data(), kNumCountries);
    ReadShortsBE(s, fOrders.data(), kNumCountries);
    ReadShortsBE(s, fSold.data(), kNumCountries);
    for (int16_t* v :
         {&fMaxGoodPrice, &fSecondGoodPrice, &fResourcePrice, &fFarmPrice, &fCoalPrice, &fIronPrice,
          &fOilPrice, &fWantedGood, &fSecondWantedGood, &fWantedBought, &fSecondBought})
        *v = s.ReadShort();
    ReadShortsBE(s, fPartners.data(), int(fPartners.size()));
    // Older files end without the resource slots; reading them anyway would consume bytes that
    // belong to whatever follows.
    if (EffectiveReadVersion() >= kVersionMinorResourceSlots)
        ReadShortsBE(s, fResourceSlots.data(), kNumCountries);
    else
        fResourceSlots.fill(0);
    // A wanted good indexes the order table: anything but a finished good or none is damage.
    for (int16_t* good : {&fWantedGood, &fSecondWantedGood})
        if (*good != kMinorNone && (*good < 13 || *good > 16)) s.SetFailed();
    // Not in the file, so a sale booked before the next round is prepared pays nothing to land
    // buyers.
    fLandOutput.fill(0);
    for (auto& row : fLandOutputByPower) row.fill(0);
}
