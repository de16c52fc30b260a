// The technology manager: the starting state, the invention turns, the technology phase's work, the grants
// with what they change for a power, the purchases and the saved form.
#include "world/managers/TTechMgr.h"

#include <algorithm>
#include <string>
#include <vector>

#include "platform/McAppStream.h"
#include "platform/SeededRandom.h"
#include "world/countries/UCountry.h"
#include "world/countries/UGreatPower.h"
#include "world/hooks/NetworkHooks.h"
#include "world/hooks/TechHooks.h"
#include "world/hooks/WorldPromptHooks.h"
#include "world/industry/UCity.h"
#include "world/managers/TNewsMgr.h"
#include "world/map/UMap.h"
#include "world/savedgame/ReadVersion.h"
#include "world/savedgame/USavedGame.h"
#include "world/text/TextFormat.h"
#include "world/turn/SeedClock.h"
#include "world/turn/TSimMgr.h"
#include "world/units/TMilitaryUnit.h"

// The code below bounds its loops, range checks and saved byte counts with the kNum counts, so a
// kTech count that drifted away from them has to stop the build here.
static_assert(kTechCommodities == kNumCommodities && kTechShipClasses == kNumShipClasses);
static_assert(kTechUnitKinds == kNumUnitKinds && kTechCivilianKinds == kNumCivilianKinds);

const os::RuntimeClass TTechMgr::kRuntimeClass = os::DeclareClass<TTechMgr, TObject>("TTechMgr");
static const os::ClassRegistrar sRegisterTTechMgr(TTechMgr::kRuntimeClass);

TTechMgr* gTechMgr = nullptr;
// Hooks may be left unset, so the code tests a hook before it calls it; without hooks the grants
// still change the tables of this manager.
TechnologyHooks gTechnologyHooks;

namespace {

// Indexed by technology. BuyTechnology and the computer powers' purchases in AdvanceYear take the
// price, and CancelTechnology gives it back; a grant by itself costs nothing.
constexpr int32_t kTechPrice[kNumTechnologies] = {
    0,     0,     1000,  1000,  1500,  1500,   1500,   1500,   3000,   3000,
    3000,  6000,  7000,  10000, 12000, 12000,  12000,  12000,  12000,  25000,
    20000, 40000, 40000, 40000, 40000, 100000, 120000, 150000, 150000,
};

// The years since 1815 within which each technology is invented.
constexpr int8_t kInventionSpan[kNumTechnologies][2] = {
    {0, 0},   {0, 0},   {0, 0},   {1, 5},   {6, 10},  {6, 10},  {6, 10},  {6, 10},  {11, 15}, {11, 15},
    {16, 20}, {21, 25}, {21, 25}, {26, 30}, {26, 30}, {31, 35}, {31, 35}, {36, 40}, {41, 45}, {41, 45},
    {46, 50}, {51, 55}, {56, 60}, {56, 60}, {56, 60}, {61, 65}, {61, 65}, {66, 70}, {66, 70},
};

// Two prerequisites a technology; technology 0, which every power owns, fills an empty place.
constexpr int8_t kPrerequisites[kNumTechnologies][2] = {
    {0, 0}, {0, 0},  {0, 0},  {0, 0},  {0, 0},  {1, 0},  {1, 0},  {0, 0},  {7, 3},  {0, 0},
    {2, 0}, {0, 0},  {6, 0},  {0, 0},  {11, 0}, {0, 0},  {8, 0},  {10, 0}, {10, 0}, {0, 0},
    {7, 0}, {15, 0}, {13, 0}, {5, 12}, {9, 10}, {14, 0}, {19, 0}, {24, 0}, {26, 0},
};

// Warship categories pair an older and a newer class (0: 4 and 9, 1: 3 and 11, 2: 7 and 13, 3: 8 and 12);
// the classes that are no warships share the category -1.
constexpr int8_t kShipClassCategory[kNumShipClasses] = {-1, -1, -1, 1, 0, -1, -1, 2, 3, 0, -1, 1, 3, 2};
// The place among the shipyard's eight orders that builds each class.
constexpr int8_t kShipyardPlace[kNumShipClasses] = {0, 0, 1, 4, 5, 2, 3, 6, 7, 7, 2, 6, 7, 6};
// Unlocking class 10 also rearranges the shipyard: UnlockShipClass then moves classes 5 and 6 to
// other places.
constexpr int kFreighterClass = 10;
constexpr int kPaddleSteamerClass = 5;
constexpr int kClipperClass = 6;

constexpr int kListShipsScrapped = 10041; // items 2 (ships remain) and 3 (none remain)
constexpr int kScrapMessagePicture = 2;

constexpr int kSurfaceCategory = 0;
// A unit kind of each class from the start: 0-7 the first era, 24 engineers, 27 commanders.
constexpr int16_t kFirstKindOfClass[kNumUnitClasses] = {0, 1, 2, 3, 4, 5, 6, 7, 24, 27};

bool IsTech(int tech)
{
    return tech >= 0 && tech < kNumTechnologies;
}
bool IsPower(int power)
{
    return power >= 0 && power < kNumGreatPowers;
}
// A plain conversion with no range check, so an index from outside has to pass IsTech, IsPower or
// a like test first; -1 would become a huge index.
size_t At(int index)
{
    return size_t(index);
}

// Four turns make a year, so turn / 4 is the number of years gone by: turn 11 lies in year 2.
// Without a game state the turn counts as 0.
int CurrentTurn()
{
    return gSimMgr ? gSimMgr->GetTurn() : 0;
}

// Null stands both for a number out of range and for a power that is not there, so callers need to
// test just the pointer.
TGreatPower* PowerAt(int power)
{
    return IsPower(power) ? gGreatPowers[power] : nullptr;
}

// A person plays the power, at this machine or at another one: its person buys its technologies, at its own
// machine. A joining machine learns of the other persons' powers from the seats.
bool IsPlayedByPerson(int power)
{
    const TGreatPower* gp = PowerAt(power);
    // A missing power gives false, the same answer as a computer power. Where that matters, as in
    // AdvanceYear and GiveTechnology, the pointer is tested first.
    return gp && (gp->PlayedByPerson() || (gPersonPlaysElsewhere && gPersonPlaysElsewhere(power)));
}

bool IsLocalPower(int power)
{
    return gSimMgr && gSimMgr->GetCurrentPower() == power;
}

void AdjustTreasuryOf(int power, int32_t delta)
{
    // The delta is signed: purchases pass the price negated, a cancelled purchase passes it as it
    // is. A great power has the same number in gCountries as in gGreatPowers.
    if (IsPower(power) && gCountries[power]) gCountries[power]->AdjustTreasury(delta);
}

// Called at the end of Init, of the draw of invention turns, of UnlockShipClass and of Read. A new
// method that changes the ship tables should end with it too.
void ComputeShipRatingNorms()
{
    if (gTechnologyHooks.fComputeShipRatingNorms) gTechnologyHooks.fComputeShipRatingNorms();
}

TShipOrder* ShipyardOrder(TCity& city, int place)
{
    // The cast gives null when the slot holds no ship order, and the two helpers below rely on
    // that.
    return dynamic_cast<TShipOrder*>(city.GetOrder(kSlotFirstShip + place));
}

int16_t ShipyardClass(TCity& city, int place)
{
    const TShipOrder* order = ShipyardOrder(city, place);
    // 0 means both class 0 and no order at all. UnlockShipClass asks this of places 6 and 7 before
    // it pushes a class down, and kShipyardPlace puts class 0 at place 0, so there 0 can be read
    // as empty.
    return order ? order->fKind : int16_t(0);
}

void SetShipyardClass(TCity& city, int place, int shipClass)
{
    if (TShipOrder* order = ShipyardOrder(city, place)) order->fKind = int16_t(shipClass);
}

// The rows follow one another with no count or separator. The reader takes its sizes from its own
// arrays, so changing the size of a table changes the saved layout.
template <typename Row> void WriteByteRows(TStream& s, const Row& rows)
{
    for (const auto& row : rows) s.WriteBytes(row.data(), int32_t(row.size()));
}
template <typename Row> void ReadByteRows(TStream& s, Row& rows)
{
    for (auto& row : rows) s.ReadBytes(row.data(), int32_t(row.size()));
}
template <typename Row> void WriteShortRows(TStream& s, const Row& rows)
{
    for (const auto& row : rows) WriteBigEndianShorts(s, row.data(), int32_t(row.size()));
}
template <typename Row> void ReadShortRows(TStream& s, Row& rows)
{
    for (auto& row : rows) ReadBigEndianShorts(s, row.data(), int32_t(row.size()));
}

} // namespace

TTechMgr::TTechMgr()
{
    // A new manager holds the starting state at once, which also gives Read its defaults for
    // values that older files lack.
    Init();
}

// --- Set-up ----------------------------------------------------------------------------------------

void TTechMgr::Init()
{
    // Sets the starting state of the world and of every power. The invention turns are not
    // touched: RandomizeInventionYears or Read has to fill them before the technology phase runs.
    fWorldHasTech.fill(0);
    for (int t = 0; t < kFirstInventedTech; ++t) fWorldHasTech[At(t)] = 1;
    fWorldShipClass.fill(0);
    for (int c = 0; c <= 4; ++c) fWorldShipClass[At(c)] = 1;
    fWorldUnitKind.fill(0);
    for (int k = 0; k <= 7; ++k) fWorldUnitKind[At(k)] = 1;
    fWorldUnitKind[24] = 1;
    fWorldCivilianKind.fill(0);
    for (int k : {0, 1, 2, 4, 7}) fWorldCivilianKind[At(k)] = 1;
    // Classes 3 and 4 are the warships among the starting classes 0 to 4. Invent moves the light
    // one on to 7, 11 and 13 and the heavy one to 8, 9 and 12.
    fNewestLightWarship = 3;
    fNewestHeavyWarship = 4;
    fLatestTech = 2;
    fUpkeepRate = kTechUpkeepRate;
    for (int p = 0; p < kNumGreatPowers; ++p) {
        auto& status = fStatus[At(p)];
        status.fill(kTechNotOwned);
        for (int t = 0; t < kFirstInventedTech; ++t) status[At(t)] = kTechOwned;
        fYearAcquired[At(p)].fill(0);
        auto& ships = fShipClassAvail[At(p)];
        ships.fill(0);
        for (int c = 0; c <= 4; ++c) ships[At(c)] = 1;
        auto& kinds = fUnitKindAvail[At(p)];
        kinds.fill(0);
        for (int k = 0; k <= 7; ++k) kinds[At(k)] = 1;
        // Kinds 24 and 27 are the first of classes 8 and 9. They must be open here because
        // fNewestUnitKind below names them as those classes' newest kinds.
        kinds[24] = 1;
        kinds[27] = 1;
        fCivilianKindAvail[At(p)] = fWorldCivilianKind;
        auto& levels = fResourceLevel[At(p)];
        levels.fill(0);
        // A commodity not listed stays at 0 until a grant raises it: cotton waits for technology
        // 3, timber for technology 6.
        for (int c : {kCoal, kIron, kGrain, kProduce, kGems, kGold}) levels[At(c)] = 1;
        for (int c = 0; c < kNumUnitClasses; ++c) fNewestUnitKind[At(p)][At(c)] = kFirstKindOfClass[c];
    }
    ComputeShipRatingNorms();
}

void TTechMgr::RandomizeInventionYears()
{
    // Every machine of a network game draws from the identifier they share; a game of one machine from
    // the clock.
    const bool network = gSimMgr && gSimMgr->fNetworkRole != 0;
    // An identifier of 0 counts as none, and the seed then comes from the clock even in a network
    // game.
    const bool shared = network && gMultiplayerGameId != 0;
    RandomizeInventionYearsFrom(shared ? uint32_t(gMultiplayerGameId) : SeedClockNow());
}

// The same seed gives the same turns on every machine, because the draws, repeated ones included,
// are made in the order of the technologies. Changing the loop order or adding a draw would change
// the turns of every game.
void TTechMgr::RandomizeInventionYearsFrom(uint32_t seed)
{
    for (int t = 0; t < kFirstInventedTech; ++t) fInventionTurn[At(t)] = 0;
    SeededRandom draws(seed);
    for (int t = kFirstInventedTech; t < kNumTechnologies; ++t) {
        // Spans are in years and turns are quarters. The span 1 to 5 gives first = 4 and width =
        // 20 - 4 + 1 = 17, so turns 4 to 20: of the last year only its first turn counts.
        const int first = 4 * kInventionSpan[t][0];
        const int width = 4 * kInventionSpan[t][1] - first + 1;
        // Each span holds more turns than technologies before it, so a free turn is always found.
        int16_t turn;
        // A turn already taken is drawn again, so no two drawn technologies share one. The search
        // stops before t because the entries from t on may still hold the turns of an earlier
        // draw.
        do {
            turn = int16_t(first + draws.Next() % width);
        } while (std::find(fInventionTurn.begin(), fInventionTurn.begin() + t, turn) !=
                 fInventionTurn.begin() + t);
        fInventionTurn[At(t)] = turn;
    }
    ComputeShipRatingNorms();
}

void TTechMgr::SetInventionTurn(int tech, int value)
{
    // The value is in years since the start and becomes the first turn of that year, 10 giving
    // turn 40. Clamp16 keeps a large value within the 16-bit field.
    if (IsTech(tech)) fInventionTurn[At(tech)] = Clamp16(4 * value);
}

// --- The technology phase -------------------------------------------------------------------------

void TTechMgr::AdvanceYear()
{
    // Runs once a turn in spite of its name. A technology is either invented in this pass or, if
    // the world had it before, bought by the computer powers; one invented in turn 10 is therefore
    // bought in turn 11 at the earliest, with 11 / 4 = 2 as its year.
    const int turn = CurrentTurn();
    for (int t = kFirstInventedTech; t < kNumTechnologies; ++t) {
        if (!fWorldHasTech[At(t)]) {
            // The test is for equality, so the phase has to run in every turn: a turn passed over
            // would leave its technology without an invention.
            if (fInventionTurn[At(t)] == turn) {
                // The story posted next has number 100 + t. For technology 4 that is 104, which
                // the newspaper looks up in its table under key -1104.
                Invent(t);
                // Each machine of a network game invents and posts the story itself.
                if (gNewsMgr) gNewsMgr->PostStory(kNewsForEverybody, 100 + t, true);
            }
            continue;
        }
        // A computer power buys what exists, whatever its treasury and prerequisites; the phase grants it. A
        // person's power buys at its person's machine alone, wherever that is.
        for (int p = 0; p < kNumGreatPowers; ++p) {
            const TGreatPower* power = PowerAt(p);
            if (!power || !IsCountryInPlay(p) || IsPlayedByPerson(p) || fStatus[At(p)][At(t)] == kTechOwned)
                continue;
            // Only kTechOwned is passed over above, so what is bought here has to be granted
            // through GrantNextAvailableTech before the next pass, or the price would be taken a
            // second time.
            AdjustTreasuryOf(p, -kTechPrice[t]);
            fStatus[At(p)][At(t)] = kTechBought;
            fYearAcquired[At(p)][At(t)] = int16_t(turn / 4);
        }
    }
}

void TTechMgr::Invent(int tech)
{
    // Changes the world's side only: what exists and which warships are newest. No power gains
    // anything until GrantTechnology runs for it, and the ship classes named here must agree with
    // those in ApplyGrantEffects.
    if (!IsTech(tech)) return;
    // The technology invented last, which need not be the highest number, since spans overlap and
    // the turns within them are drawn.
    fLatestTech = int16_t(tech);
    fWorldHasTech[At(tech)] = 1;
    auto exists = [&](int shipClass) { fWorldShipClass[At(shipClass)] = 1; };
    switch (tech) {
    case 4:
        exists(6);
        break;
    case 9:
        exists(5);
        exists(7);
        fNewestLightWarship = 7;
        break;
    case 11:
    case 22:
        fUpkeepRate = kTechUpkeepRate;
        break;
    case 15:
        exists(8);
        fNewestHeavyWarship = 8;
        break;
    case 21:
        exists(9);
        fNewestHeavyWarship = 9;
        break;
    case 24:
        exists(10);
        exists(11);
        fNewestLightWarship = 11;
        break;
    case 27:
        exists(12);
        exists(13);
        fNewestHeavyWarship = 12;
        fNewestLightWarship = 13;
        break;
    default:
        break;
    }
}

void TTechMgr::GrantTechnology(int tech, int power)
{
    // An owned technology stops here, so its Arms and unlocks are not handed out twice. Purchase,
    // invention and prerequisites are not tested; they are the caller's business.
    if (!IsTech(tech) || !IsPower(power) || fStatus[At(power)][At(tech)] == kTechOwned) return;
    fStatus[At(power)][At(tech)] = kTechOwned;
    // A computer power on the harder levels gets Arms with the military technologies.
    const int difficulty = GameDifficulty();
    // Difficulty 3 gives 1 and difficulty 4 gives 2, which ApplyGrantEffects multiplies by 10 or
    // 20: at difficulty 4 technology 13 brings 20 Arms and technology 22 brings 40. A bonus of 0
    // adds nothing.
    const int bonus = difficulty >= 3 && !IsPlayedByPerson(power) ? difficulty - 2 : 0;
    ApplyGrantEffects(tech, power, bonus);
    // Must follow the effects, since the capital is raised to the level that the new technologies
    // allow.
    RaiseCapitalLevels(power);
}

void TTechMgr::ApplyGrantEffects(int tech, int power, int bonus)
{
    // Levels are set, not added to, so the technologies of one commodity have to be granted from
    // the lower to the higher: coal goes to 2 with technology 5 and to 3 with technology 23.
    auto level = [&](std::initializer_list<int> commodities, int16_t value) {
        for (int c : commodities) SetLevel(power, c, value);
    };
    auto civilian = [&](int kind) { fCivilianKindAvail[At(power)][At(kind)] = 1; };
    // The kinds in one list belong to different classes. UnlockUnitKind makes each the newest of
    // its class, so with two of the same class the later one would replace the earlier.
    auto kinds = [&](std::initializer_list<int> list) {
        for (int k : list) UnlockUnitKind(k, power);
    };
    auto classes = [&](std::initializer_list<int> list) {
        for (int c : list) UnlockShipClass(c, power);
    };
    // Only the power at this machine has its pictures on show, so a grant to another power reloads
    // nothing.
    auto reloadPictures = [&] {
        if (IsLocalPower(power) && gTechnologyHooks.fLoadCountryPictures)
            gTechnologyHooks.fLoadCountryPictures();
    };
    switch (tech) {
    case 2:
        level({kGrain}, 1);
        break;
    case 3:
        level({kCotton}, 1);
        break;
    case 4:
        classes({6});
        break;
    case 5:
        level({kCoal, kIron, kGold, kGems}, 2);
        break;
    case 6:
        level({kTimber}, 1);
        civilian(3);
        break;
    case 7:
        level({kLivestock, kWool}, 1);
        civilian(5);
        break;
    case 8:
        level({kCotton, kWool}, 2);
        break;
    case 9:
        classes({7, 5});
        break;
    case 10:
        level({kProduce, kGrain}, 2);
        break;
    case 11:
        // Kinds 12 and 9 fall into classes 4 and 1 (the remainder by 8), 25 into class 8 and 28
        // into class 9.
        kinds({12, 9, 25, 28});
        break;
    case 12:
        level({kTimber}, 2);
        break;
    case 13:
        kinds({14, 15});
        AddArmsBonus(power, 10 * bonus);
        break;
    case 14:
        kinds({8, 13, 10, 11});
        AddArmsBonus(power, 10 * bonus);
        break;
    case 15:
        classes({8});
        reloadPictures();
        break;
    case 16:
        level({kCotton, kWool}, 3);
        break;
    case 17:
        level({kGrain}, 3);
        break;
    case 18:
        level({kProduce}, 3);
        break;
    case 19:
        level({kOil}, 1);
        civilian(8);
        break;
    case 20:
        level({kLivestock}, 2);
        break;
    case 21:
        classes({9});
        break;
    case 22:
        kinds({22, 23});
        fUpkeepRate = kTechUpkeepRate;
        AddArmsBonus(power, 20 * bonus);
        break;
    case 23:
        level({kCoal, kIron, kGold, kGems, kTimber}, 3);
        kinds({26});
        break;
    case 24:
        classes({11, 10});
        reloadPictures();
        break;
    case 25:
        kinds({16, 17, 18, 19, 29});
        AddArmsBonus(power, 20 * bonus);
        break;
    case 26:
        level({kOil}, 2);
        level({kLivestock}, 3);
        break;
    case 27:
        classes({12, 13});
        break;
    case 28:
        level({kOil}, 3);
        kinds({20, 21});
        break;
    default:
        break;
    }
}

void TTechMgr::SetLevel(int power, int commodity, int16_t level)
{
    if (IsPower(power) && IsCommodity(commodity)) fResourceLevel[At(power)][At(commodity)] = level;
}

void TTechMgr::AddArmsBonus(int power, int amount)
{
    TGreatPower* gp = PowerAt(power);
    // A zero bonus, a missing power and a power without a city all end here, so ApplyGrantEffects
    // can call this without testing anything.
    if (amount <= 0 || !gp || !gp->fCity) return;
    gp->fCity->AddToStock(kArms, amount);
    gp->fCity->CheckStocks();
}

void TTechMgr::RaiseCapitalLevels(int power)
{
    // The capital's own surface resources are worked at once to the new highest level.
    if (!gMapMgr || !gMapMgr->IsAllocated()) return;
    // In a network game the host raises them for every power and sends the tiles: a client's view of
    // another power's technologies is not its own to act on, and a level is raised once.
    const int16_t role = gSimMgr ? gSimMgr->fNetworkRole : 0;
    // Role 2 is a client, which waits for the tiles from the host. Role 1 raises and sends them,
    // and role 0, a game on one machine, raises them without sending.
    if (role == 2) return;
    TMapMgr& map = *gMapMgr;
    for (int tile = 0; tile < kNumTiles; ++tile) {
        const TileRec& t = map.fTiles[At(tile)];
        if (t.fOwner != power || !(t.fFlags & kTileNationalCapital)) continue;
        const int allowed = map.GetBestAllowedLevel(tile, kSurfaceCategory, power);
        // The level is only ever raised: a capital already at or above the allowed level is left
        // alone, and nothing is sent for it.
        if (map.GetResourceLevel(tile, false) >= allowed) continue;
        map.SetResourceLevel(tile, false, allowed, true);
        if (role == 1 && gSendTileRecord) gSendTileRecord(tile);
    }
}

void TTechMgr::GiveTechnology(int tech, int power)
{
    // Hands out a technology without payment or prerequisites. It enters the world, then goes to
    // the given power and to every computer power as well; just the other persons' powers are left
    // out.
    if (!IsTech(tech)) return;
    Invent(tech);
    for (int p = 0; p < kNumGreatPowers; ++p) {
        const TGreatPower* gp = PowerAt(p);
        if (!gp || (IsPlayedByPerson(p) && p != power)) continue;
        fYearAcquired[At(p)][At(tech)] = int16_t(CurrentTurn() / 4);
        GrantTechnology(tech, p);
    }
}

int16_t TTechMgr::GrantNextAvailableTech(int power)
{
    if (!IsPower(power)) return -1;
    // Grants one technology a call, the lowest number first, and returns it; -1 says that none is
    // left, so a caller repeats until then. The rising order also keeps a lower output level from
    // overwriting a higher one.
    for (int t = 0; t < kNumTechnologies; ++t)
        if (fStatus[At(power)][At(t)] == kTechBought) {
            GrantTechnology(t, power);
            return int16_t(t);
        }
    return -1;
}

// --- Purchases -------------------------------------------------------------------------------------

bool TTechMgr::HasPrerequisites(int tech, int power) const
{
    if (!IsTech(tech)) return false;
    // An unused place holds technology 0, which every power owns, so it passes without a special
    // case. Technology 23 needs both 5 and 12, technology 12 just 6.
    return Owns(power, kPrerequisites[tech][0]) && Owns(power, kPrerequisites[tech][1]);
}

void TTechMgr::GetMissingPrerequisites(int tech, int power, int16_t& first, int16_t& second) const
{
    // A single missing prerequisite is moved to the first place. Technology 8 needs 7 and 3: a
    // power with 7 gets 3 and 0, one with 3 gets 7 and 0, one with neither gets 7 and 3. Ask after
    // HasPrerequisites has said no, because with the first owned the second is reported untested.
    first = second = 0;
    if (!IsTech(tech)) return;
    const int16_t a = kPrerequisites[tech][0];
    const int16_t b = kPrerequisites[tech][1];
    if (Owns(power, a)) {
        first = b;
        second = 0;
    } else {
        first = a;
        second = Owns(power, b) ? int16_t(0) : b;
    }
}

void TTechMgr::BuyTechnology(int tech, int power)
{
    // The caller must have checked the treasury, the prerequisites, the invention and the present
    // status. The technology is merely marked as bought; its effects wait for the grant, while the
    // year noted is that of the purchase.
    if (!IsTech(tech) || !IsPower(power)) return;
    AdjustTreasuryOf(power, -kTechPrice[tech]);
    fStatus[At(power)][At(tech)] = kTechBought;
    fYearAcquired[At(power)][At(tech)] = int16_t(CurrentTurn() / 4);
}

void TTechMgr::CancelTechnology(int tech, int power)
{
    // Undoes BuyTechnology at the full price. It is for a technology still at kTechBought: what a
    // grant has unlocked is not taken back here.
    if (!IsTech(tech) || !IsPower(power)) return;
    AdjustTreasuryOf(power, kTechPrice[tech]);
    fStatus[At(power)][At(tech)] = kTechNotOwned;
    fYearAcquired[At(power)][At(tech)] = 0;
}

// --- Unlocks ---------------------------------------------------------------------------------------

void TTechMgr::UnlockUnitKind(int kind, int power)
{
    if (kind < 0 || kind >= kNumUnitKinds || !IsPower(power)) return;
    const int unitClass = GetUnitClassOfKind(kind);
    fUnitKindAvail[At(power)][At(kind)] = 1;
    fNewestUnitKind[At(power)][At(unitClass)] = int16_t(kind);
    TGreatPower* gp = PowerAt(power);
    // Class 1 trains in slot kSlotFirstMilitary and class 8 seven slots further on. Classes 0 and
    // 9 go on to the upgrade below.
    if (unitClass >= 1 && unitClass <= 8) {
        // The industry's training order of the class trains the new kind, at its costs, from now on.
        auto* order = gp && gp->fCity
                          ? dynamic_cast<TUnitOrder*>(gp->fCity->GetOrder(kSlotFirstMilitary - 1 + unitClass))
                          : nullptr;
        if (!order) return;
        const int old = order->fKind;
        // The kind the order trained until now goes out of use, as kind 1 does when kind 9
        // arrives. This has to be read from the order before SetKind replaces it.
        if (old != kind && old >= 0 && old < kNumUnitKinds) fUnitKindAvail[At(power)][At(old)] = 0;
        order->SetKind(kUnitOrderCosts[kind]);
        return;
    }
    // Garrisons and commanders have no training order: the units the power has are upgraded.
    if (!gp || !IsCountryInPlay(power)) return;
    // A copy of the list, so the loop stays valid even if an upgrade changes the power's own list.
    const std::vector<TMilitaryUnit*> units = gp->fUnits;
    for (TMilitaryUnit* unit : units)
        if (GetUnitClassOfKind(unit->fKind) == unitClass) unit->Upgrade();
}

void TTechMgr::UnlockShipClass(int shipClass, int power)
{
    if (shipClass < 0 || shipClass >= kNumShipClasses || !IsPower(power)) return;
    auto& avail = fShipClassAvail[At(power)];
    // A new warship retires its partner in the category: class 9 retires class 4, and class 11
    // retires class 3. The flags change even for a power without a city.
    for (int c = 0; c < kNumShipClasses; ++c)
        if (c != shipClass && kShipClassCategory[c] == kShipClassCategory[shipClass]) avail[At(c)] = 0;
    avail[At(shipClass)] = 1;

    TGreatPower* gp = PowerAt(power);
    if (gp && gp->fCity) {
        TCity& city = *gp->fCity;
        const int place = kShipyardPlace[shipClass];
        // The newest warships take the top places; the class they push down takes the place of the class
        // that goes out of use.
        if ((place == 6 || place == 7) && ShipyardClass(city, place) != 0) {
            // Place 6 pushes down to 4 and place 7 to 5. When class 9 arrives with 8 at place 7
            // and 4 at place 5, class 4 is retired, 8 moves to place 5 and 9 takes place 7. When
            // 12 follows, 8 is retired and 9 moves down.
            const int lower = place == 6 ? 4 : 5;
            const int retired = ShipyardClass(city, lower);
            if (retired >= 0 && retired < kNumShipClasses) avail[At(retired)] = 0;
            SetShipyardClass(city, lower, ShipyardClass(city, place));
        }
        // Class 10 takes place 2, where class 5 was built. So 5 moves to place 0 and 6 from place
        // 3 to place 1, and place 3 is emptied.
        if (shipClass == kFreighterClass) {
            SetShipyardClass(city, 0, kPaddleSteamerClass);
            SetShipyardClass(city, 1, kClipperClass);
            SetShipyardClass(city, 3, 0);
        }
        // Comes after the push down, which still has to read the class that stood at this place.
        SetShipyardClass(city, place, shipClass);

        ShipScrapRec scrap;
        // Done only when the availability flags are final, because they decide which ships have to
        // go. It runs for every power with a city; the message below is for the local one.
        if (gTechnologyHooks.fScrapUnavailableShips) gTechnologyHooks.fScrapUnavailableShips(power, scrap);
        if (IsLocalPower(power) && scrap.fScrapped > 0) {
            std::string templ;
            std::string text;
            if (gSimMgr) gSimMgr->GetListString(kListShipsScrapped, scrap.fRemaining > 0 ? 2 : 3, templ);
            FormatText(text, templ, {std::to_string(scrap.fScrapped)});
            WorldPromptHooks().ShowMessageBox(text, kScrapMessagePicture);
        }
        // The crews of the scrapped ships take their experience to the ships that remain.
        if (scrap.fRemaining > 0 && gTechnologyHooks.fAddShipExperience)
            gTechnologyHooks.fAddShipExperience(power, scrap.fExperienceHundreds / scrap.fRemaining);
    }
    ComputeShipRatingNorms();
}

// --- Queries ---------------------------------------------------------------------------------------

int16_t TTechMgr::GetTechStage(int power) const
{
    // The later era is tested first, since a power may hold both. Any status but kTechNotOwned
    // counts, so a technology that is bought and not yet granted already moves the stage.
    if (GetStatus(power, kTechThirdEra) != kTechNotOwned) return 3;
    if (GetStatus(power, kTechSecondEra) != kTechNotOwned) return 2;
    return 1;
}

bool TTechMgr::ExistsInWorld(int tech) const
{
    return IsTech(tech) && fWorldHasTech[At(tech)] != 0;
}

uint8_t TTechMgr::GetStatus(int power, int tech) const
{
    // Numbers out of range read as not owned, so GetTechStage and other callers need no checks of
    // their own.
    return IsPower(power) && IsTech(tech) ? fStatus[At(power)][At(tech)] : uint8_t(kTechNotOwned);
}

int16_t TTechMgr::GetInventionTurn(int tech) const
{
    return IsTech(tech) ? fInventionTurn[At(tech)] : int16_t(0);
}

int16_t TTechMgr::GetYearAcquired(int power, int tech) const
{
    return IsPower(power) && IsTech(tech) ? fYearAcquired[At(power)][At(tech)] : int16_t(0);
}

int16_t TTechMgr::GetResourceLevelCap(int power, int commodity) const
{
    return IsPower(power) && IsCommodity(commodity) ? fResourceLevel[At(power)][At(commodity)] : int16_t(0);
}

bool TTechMgr::IsUnitKindAvailable(int power, int kind) const
{
    return IsPower(power) && kind >= 0 && kind < kNumUnitKinds && fUnitKindAvail[At(power)][At(kind)] != 0;
}

bool TTechMgr::IsShipClassAvailable(int power, int shipClass) const
{
    return IsPower(power) && shipClass >= 0 && shipClass < kNumShipClasses &&
           fShipClassAvail[At(power)][At(shipClass)] != 0;
}

bool TTechMgr::IsCivilianKindAvailable(int power, int kind) const
{
    return IsPower(power) && kind >= 0 && kind < kNumCivilianKinds &&
           fCivilianKindAvail[At(power)][At(kind)] != 0;
}

bool TTechMgr::IsShipClassInWorld(int shipClass) const
{
    return shipClass >= 0 && shipClass < kNumShipClasses && fWorldShipClass[At(shipClass)] != 0;
}

int16_t TTechMgr::GetNewestUnitKind(int power, int unitClass) const
{
    // -1 marks a bad power or class and must not be used as an index; the stored kinds themselves
    // are not negative, which IsSound enforces on loading.
    return IsPower(power) && unitClass >= 0 && unitClass < kNumUnitClasses
               ? fNewestUnitKind[At(power)][At(unitClass)]
               : int16_t(-1);
}

int32_t TTechMgr::GetPrice(int tech)
{
    return IsTech(tech) ? kTechPrice[tech] : 0;
}

void TTechMgr::GetInventionSpan(int tech, int& firstYear, int& lastYear)
{
    firstYear = lastYear = 0;
    if (!IsTech(tech)) return;
    firstYear = kInventionSpan[tech][0];
    lastYear = kInventionSpan[tech][1];
}

void TTechMgr::GetPrerequisites(int tech, int16_t& first, int16_t& second)
{
    // A technology out of range gives 0 and 0, the same answer as one without prerequisites.
    first = second = 0;
    if (!IsTech(tech)) return;
    first = kPrerequisites[tech][0];
    second = kPrerequisites[tech][1];
}

int TTechMgr::GetUnitClassOfKind(int kind)
{
    // Kinds 0 to 23 are three eras of eight, with the class as the remainder: kinds 5, 13 and 21
    // are all class 5. Classes 8 and 9 have their three eras in 24 to 26 and 27 to 29.
    if (kind >= 0 && kind < 24) return kind % 8;
    if (kind >= 24 && kind <= 26) return 8;
    if (kind >= 27 && kind <= 29) return 9;
    return -1;
}

// --- Persistence -----------------------------------------------------------------------------------

void TTechMgr::Write(TStream& s) const
{
    // The file holds no field names or counts, so the order and widths here are the format. Read
    // must match them step by step, and a new field needs a version test there, as the upkeep rate
    // has.
    TObject::Write(s);
    WriteBigEndianShorts(s, fInventionTurn.data(), kNumTechnologies);
    WriteShortRows(s, fResourceLevel);
    s.WriteShort(fNewestLightWarship);
    s.WriteShort(fNewestHeavyWarship);
    s.WriteBytes(fWorldHasTech.data(), kNumTechnologies);
    s.WriteBytes(fWorldShipClass.data(), kNumShipClasses);
    s.WriteBytes(fWorldUnitKind.data(), kNumUnitKinds);
    s.WriteBytes(fWorldCivilianKind.data(), kNumCivilianKinds);
    s.WriteLong(fUpkeepRate);
    WriteShortRows(s, fNewestUnitKind);
    WriteByteRows(s, fStatus);
    WriteByteRows(s, fShipClassAvail);
    WriteByteRows(s, fUnitKindAvail);
    WriteByteRows(s, fCivilianKindAvail);
    WriteShortRows(s, fYearAcquired);
    // The resource levels stand twice; a reader takes the second copy.
    WriteShortRows(s, fResourceLevel);
    s.WriteShort(fLatestTech);
}

void TTechMgr::Read(TStream& s)
{
    TObject::Read(s);
    // The two layouts differ only in this first part; from fNewestUnitKind on both are read alike.
    if (EffectiveReadVersion() >= kVersionTechBigEndian) {
        ReadBigEndianShorts(s, fInventionTurn.data(), kNumTechnologies);
        ReadShortRows(s, fResourceLevel);
        fNewestLightWarship = s.ReadShort();
        fNewestHeavyWarship = s.ReadShort();
        s.ReadBytes(fWorldHasTech.data(), kNumTechnologies);
        s.ReadBytes(fWorldShipClass.data(), kNumShipClasses);
        s.ReadBytes(fWorldUnitKind.data(), kNumUnitKinds);
        s.ReadBytes(fWorldCivilianKind.data(), kNumCivilianKinds);
        // Older files keep the rate of the starting state.
        if (EffectiveReadVersion() >= kVersionUpkeep) fUpkeepRate = s.ReadLong();
    } else {
        ReadOldLayout(s);
    }
    ReadShortRows(s, fNewestUnitKind);
    ReadByteRows(s, fStatus);
    ReadByteRows(s, fShipClassAvail);
    ReadByteRows(s, fUnitKindAvail);
    ReadByteRows(s, fCivilianKindAvail);
    ReadShortRows(s, fYearAcquired);
    // Replaces whatever the first part put into the table, so in either layout these are the
    // levels that count.
    ReadShortRows(s, fResourceLevel);
    fLatestTech = s.ReadShort();
    // Values that came in whole can still be out of range; failing the stream reports that to the
    // loader in the same way as a short file. The values read stay in the manager.
    if (!s.Failed() && !IsSound()) s.SetFailed();
    ComputeShipRatingNorms();
}

void TTechMgr::ReadOldLayout(TStream& s)
{
    // Invention turns and the first power's resource levels little-endian; no upkeep rate. The whole
    // resource table is read again further on.
    for (int16_t& turn : fInventionTurn) turn = s.ReadShort();
    // The old layout has just one row at this point, so reading the full table here would shift
    // everything that follows.
    for (int16_t& level : fResourceLevel[0]) level = s.ReadShort();
    fNewestLightWarship = s.ReadShort();
    fNewestHeavyWarship = s.ReadShort();
    s.ReadBytes(fWorldHasTech.data(), kNumTechnologies);
    s.ReadBytes(fWorldShipClass.data(), kNumShipClasses);
    s.ReadBytes(fWorldUnitKind.data(), kNumUnitKinds);
    s.ReadBytes(fWorldCivilianKind.data(), kNumCivilianKinds);
}

bool TTechMgr::IsSound() const
{
    // Values that index the game's tables: ship classes, unit kinds, technologies, output levels.
    auto isShipClass = [](int c) { return c >= 0 && c < kNumShipClasses; };
    if (!isShipClass(fNewestLightWarship) || !isShipClass(fNewestHeavyWarship) || !IsTech(fLatestTech))
        return false;
    // A kind of -1 is refused too, so every class of every power must have a newest kind after
    // loading.
    for (const auto& row : fNewestUnitKind)
        for (int16_t kind : row)
            if (kind < 0 || kind >= kNumUnitKinds) return false;
    // 3 is the highest level that ApplyGrantEffects sets; a technology that went further would
    // need this limit raised, or its saved games would not load.
    for (const auto& row : fResourceLevel)
        for (int16_t level : row)
            if (level < 0 || level > 3) return false;
    // Relies on kTechOwned being the highest status value. The availability flags need no such
    // test, as this code merely compares them with 0.
    for (const auto& row : fStatus)
        for (uint8_t status : row)
            if (status > kTechOwned) return false;
    return true;
}
