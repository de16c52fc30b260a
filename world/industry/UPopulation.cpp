// The workforce: feeding, starvation, consumer goods, growth and the labour of the turn.
#include "world/industry/UPopulation.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "platform/McAppStream.h"
#include "world/WorldHelpers.h"
#include "world/industry/UCity.h"
#include "world/industry/UCityOwner.h"

// Tracks the workforce through a turn: everyone in fAll, those still free for orders in
// fAvailable, and the labour they can give in fFreeLabour. TurnUpdate resets the free workers,
// feeds the workforce from the city's stocks and then reckons the labour of those left. Production
// orders draw on the same figures afterwards, so a change to a pool must be matched in the head
// count and labour. Consumer goods follow a rotation of four turns that carries over from one
// reckoning to the next.
const os::RuntimeClass TPopulationMgr::kRuntimeClass =
    os::DeclareClass<TPopulationMgr, TObject>("TPopulationMgr");
static const os::ClassRegistrar sRegisterTPopulationMgr(TPopulationMgr::kRuntimeClass);

namespace {

// The fourth turn gives no good, so k units ask for about three quarters of k goods.
constexpr int kConsumerTurns = 4;   // hardware, clothing, furniture, nothing
constexpr int kWorkersPerConsumerUnit = 10;

} // namespace

void TPopulationMgr::Init(TCity* city)
{
    fCity = city;
    fAll = TLaborPool();
    fAvailable = TLaborPool();
    fIdle = TLaborPool();
    fHeadCount = 0;
    fHeadCountReal = 0;
    fPowerLabour = 0;
    fDemand.fill(0);
}

void TPopulationMgr::CopyPool(const TLaborPool& source, TLaborPool& destination)
{
    destination.fUntrained = source.fUntrained;
    destination.fTrained = source.fTrained;
    destination.fExpert = source.fExpert;
}

void TPopulationMgr::SetWorkers(int16_t untrained, int16_t trained, int16_t expert)
{
    fAll.fUntrained = fAvailable.fUntrained = untrained;
    fAll.fTrained = fAvailable.fTrained = trained;
    fAll.fExpert = fAvailable.fExpert = expert;
    fHeadCount = Clamp16(untrained + trained + expert);
    fHeadCountReal = static_cast<float>(fHeadCount);
    // The weights are the labour values of the levels: 10 untrained, 5 trained and 2 experts give
    // 10 + 10 + 8 = 28.
    fFreeLabour = Clamp16(4 * expert + 2 * trained + untrained);
    fIdle = TLaborPool();
    fConsumerTurn = 0;
}

void TPopulationMgr::SetHeadCount(int16_t n)
{
    // Trained and expert counts are left alone, so the head count and labour set here fit a
    // workforce that has none.
    fAll.fUntrained = n;
    fAvailable.fUntrained = n;
    fHeadCount = n;
    fFreeLabour = n;
    fIdle = TLaborPool();
    fConsumerTurn = 0;
}

void TPopulationMgr::AddToLevel(int16_t level, int32_t n)
{
    int16_t* all = fAll.LevelCount(level);
    int16_t* available = fAvailable.LevelCount(level);
    // An unknown level changes nothing, neither the pools nor the totals.
    if (!all || !available) return;
    *all = Clamp16(*all + n);
    *available = Clamp16(*available + n);
    fHeadCount = Clamp16(fHeadCount + n);
    fFreeLabour = Clamp16(fFreeLabour + n * level);
}

// Climbs the levels by doubling 1, 2, 4 until enough are found. Wanting 5 from level 1 with 3
// untrained and 4 trained available takes 3 and 2, and free labour drops by 3 + 4 = 7. The result
// can be smaller than n when the levels run out.
int32_t TPopulationMgr::RemoveWorkers(int16_t level, int32_t n)
{
    if (!fAvailable.LevelCount(level)) return 0;
    // This is how a lowered unit order returns its workers; they come back at the given level, and
    // the result is the negative n.
    if (n < 0) {
        AddToLevel(level, -n);
        // AddToLevel leaves the real-valued count alone, so it is raised here.
        fHeadCountReal += static_cast<float>(-n);
        return n;
    }
    int32_t removed = 0;
    for (int16_t l = level; l <= kLabourExpert && removed < n; l = static_cast<int16_t>(l * 2)) {
        int16_t* available = fAvailable.LevelCount(l);
        int16_t* all = fAll.LevelCount(l);
        // Availability limits the take, so workers already given to other orders stay in fAll.
        int32_t take = std::min<int32_t>(std::max<int16_t>(*available, 0), n - removed);
        *available = static_cast<int16_t>(*available - take);
        *all = static_cast<int16_t>(*all - take);
        fFreeLabour = Clamp16(fFreeLabour - take * l);
        removed += take;
    }
    fHeadCount = Clamp16(fHeadCount - removed);
    fHeadCountReal -= static_cast<float>(removed);
    return removed;
}

FoodOutcome TPopulationMgr::ComputeMeal(int32_t n, int32_t grain, int32_t produce, int32_t fish,
                                        int32_t livestock, int32_t canned)
{
    FoodOutcome out;
    // The three needs add up to n for a head count of zero or more: 10 workers need 5 grain, 3
    // produce and 2 meat; 7 need 4, 2 and 1.
    const int32_t needGrain = (n + 1) / 2;
    const int32_t needProduce = (n + 2) / 4;
    const int32_t needMeat = n / 4;
    const int32_t meat = fish + livestock;

    int32_t shortfall = 0;
    // Returns what is left of a food and adds what is missing to the common shortfall, which the
    // canned food and leftovers below then reduce.
    auto eat = [&shortfall](int32_t have, int32_t need) {
        if (have < need) {
            shortfall += need - have;
            return 0;
        }
        return have - need;
    };
    int32_t grainLeft = eat(grain, needGrain);
    int32_t produceLeft = eat(produce, needProduce);
    int32_t meatLeft = eat(meat, needMeat);

    if (shortfall > 0) {
        // Canned food replaces any missing food one for one and idles nobody, which is why it is
        // used before the leftovers.
        if (canned > shortfall) {
            canned -= shortfall;
            shortfall = 0;
        } else {
            shortfall -= canned;
            canned = 0;
        }
    }
    // Leftovers of the other foods feed the rest, but workers fed so are kept from work.
    for (int32_t* left : {&grainLeft, &produceLeft, &meatLeft}) {
        if (shortfall <= 0) break;
        // With 3 still unfed, 2 grain and 4 produce left, 2 grain and 1 produce are used and 3
        // workers are idled.
        int32_t use = std::min(*left, shortfall);
        *left -= use;
        shortfall -= use;
        out.fIdled += use;
    }
    out.fStarving = shortfall;

    out.fGrain = grainLeft;
    out.fProduce = produceLeft;
    out.fCanned = canned;
    if (meatLeft <= 0) {
        out.fLivestock = 0;
        out.fFish = 0;
    } else {
        // Splits the remaining meat evenly, livestock getting the odd unit, then shifts what one
        // kind cannot hold to the other. With 1 fish, 9 livestock and 8 meat left, 4 and 4 become
        // 7 livestock and 1 fish. The other kind has room because the remainder cannot exceed the
        // two stocks together.
        int32_t toLivestock = (meatLeft + 1) / 2;
        int32_t toFish = meatLeft / 2;
        if (toLivestock > livestock) {
            toFish += toLivestock - livestock;
            toLivestock = livestock;
        } else if (toFish > fish) {
            toLivestock += toFish - fish;
            toFish = fish;
        }
        out.fLivestock = toLivestock;
        out.fFish = toFish;
    }
    return out;
}

void TPopulationMgr::FeedPopulation()
{
    if (!fCity) return;
    FoodOutcome meal = ComputeMeal(fHeadCount, fCity->Stock(kGrain), fCity->Stock(kProduce),
                                   fCity->Stock(kFish), fCity->Stock(kLivestock),
                                   fCity->Stock(kCannedFood));
    fCity->Stock(kGrain) = Clamp16(meal.fGrain);
    fCity->Stock(kProduce) = Clamp16(meal.fProduce);
    fCity->Stock(kFish) = Clamp16(meal.fFish);
    fCity->Stock(kLivestock) = Clamp16(meal.fLivestock);
    fCity->Stock(kCannedFood) = Clamp16(meal.fCanned);

    if (meal.fStarving > 0) {
        // The dead are taken cheapest first; the head count drops by those who were there.
        TLaborPool dead;
        fAll.TakeCheapestFirst(dead, meal.fStarving);
        // Counts the workers actually moved, which can be fewer than the starving when the pool
        // runs out.
        const int32_t died = dead.GetCount();
        fHeadCount = Clamp16(fHeadCount - died);
        fHeadCountReal -= static_cast<float>(died);
    }
    // The dead must leave fAll before this copy, or they would still be available; the idled must
    // be taken after it, or the copy would bring them back. The idled stay in fAll.
    CopyPool(fAll, fAvailable);
    if (meal.fIdled > 0) fAvailable.TakeCheapestFirst(fIdle, meal.fIdled);

    fCity->fFoodIdled = Clamp16(meal.fIdled);
    fCity->fStarved = Clamp16(std::max(meal.fStarving, 0));
}

int32_t TPopulationMgr::PreviewFood(int32_t& idled, int32_t& starving)
{
    idled = 0;
    starving = 0;
    if (!fCity) return 0;
    const TCityOwner* owner = fCity->fOwner;
    // Uses the owner's projected food so the forecast can differ from today's stocks; without an
    // owner the stocks themselves serve. Canned food is taken from stock in both cases.
    auto projected = [&](int16_t c) { return owner ? owner->GetProjectedFood(c) : fCity->Stock(c); };
    FoodOutcome meal = ComputeMeal(fHeadCount, projected(kGrain), projected(kProduce), projected(kFish),
                                   projected(kLivestock), fCity->Stock(kCannedFood));
    idled = meal.fIdled;
    starving = std::max(meal.fStarving, 0);
    return starving;
}

// Deals k units round the rotation. With k = 6 and turn = 2, one whole round gives 1 of each good;
// the remaining two go to furniture and to the empty turn, so the shares are 1, 1, 2 and the next
// turn is 0.
void TPopulationMgr::ConsumerShares(int32_t k, int32_t turn, int32_t shares[3], int32_t* endTurn)
{
    shares[0] = shares[1] = shares[2] = 0;
    // Whole rounds give each good one unit; only the remainder depends on where the turn stands.
    const int32_t rounds = k / kConsumerTurns;
    for (int i = 0; i < 3; ++i) shares[i] = rounds;
    for (int32_t i = 0; i < k % kConsumerTurns; ++i) {
        // Turn 3 uses up a unit without giving a good.
        if (turn < 3) ++shares[turn];
        turn = (turn + 1) % kConsumerTurns;
    }
    if (endTurn) *endTurn = turn;
}

bool TPopulationMgr::ConsumeGoods()
{
    // Untrained workers ask for nothing: 25 trained and 9 experts make 34 / 10 = 3 units.
    const int32_t k = std::max(0, (fAll.fExpert + fAll.fTrained) / kWorkersPerConsumerUnit);
    int32_t shares[3];
    int32_t endTurn = 0;
    ConsumerShares(k, fConsumerTurn, shares, &endTurn);
    // The rotation moves on even without a city or with empty stocks.
    fConsumerTurn = static_cast<int16_t>(endTurn);
    if (!fCity) return false;
    static constexpr int16_t kGoods[3] = {kHardware, kClothing, kFurniture};
    bool shortage = false;
    for (int i = 0; i < 3; ++i) {
        int16_t& stock = fCity->Stock(kGoods[i]);
        // A partial stock is used up and counts as a shortage; the missing units are not carried
        // over.
        if (stock < shares[i]) {
            stock = 0;
            shortage = true;
        } else {
            stock = static_cast<int16_t>(stock - shares[i]);
        }
    }
    return shortage;
}

bool TPopulationMgr::UseGoodsAllotment(std::array<int16_t, 2>& allotment)
{
    const int32_t k = std::max(0, (fAll.fExpert + fAll.fTrained) / kWorkersPerConsumerUnit);
    int32_t shares[3];
    int32_t endTurn = 0;
    ConsumerShares(k, fConsumerTurn, shares, &endTurn);
    fConsumerTurn = static_cast<int16_t>(endTurn);
    static constexpr int16_t kGoods[2] = {kClothing, kFurniture};
    bool shortage = false;
    for (int i = 0; i < 2; ++i) {
        const int32_t given = std::max<int32_t>(0, allotment[size_t(i)]);
        // shares[0] is hardware, which has no allotment, hence the offset. An allotment of 5
        // clothing against a share of 2 sends 3 back to stock.
        const int32_t used = std::min(given, shares[i + 1]);
        if (used < shares[i + 1]) shortage = true;
        if (fCity && given > used) fCity->AddToStock(kGoods[i], int16_t(given - used));
        allotment[size_t(i)] = 0;
    }
    return shortage;
}

void TPopulationMgr::TurnUpdate()
{
    CopyPool(fAll, fAvailable);
    FeedPopulation();
    // Must follow feeding, so that the dead and idled give no labour.
    fFreeLabour = Clamp16(fAvailable.GetLabourValue());
    // The labour just reckoned excludes the power plant. Zero here lets TPowerPlantOrder::Commit
    // add its whole output afresh instead of just the change.
    fPowerLabour = 0;
}

float TPopulationMgr::GetGrowthFactor()
{
    const int16_t n = fHeadCount;
    float factor;
    if (n < 10) factor = 1.2f;
    else if (n < 15) factor = 1.03f;
    else if (n < 20) factor = 1.02f;
    else if (n < 30) factor = 1.015f;
    else if (n < 40) factor = 1.012f;
    else if (n < 60) factor = 1.011f;
    else if (n < 80) factor = 1.01f;
    else if (n < 400) factor = 1.005f;
    else return 1.0f;
    // Each bonus point adds 0.001, up to 0.02 from 20 points on: 25 workers with a bonus of 5 give
    // 1.015 + 0.005 = 1.02. From 400 workers the factor is 1 and the bonus is not reached.
    const int16_t bonus = fCity ? fCity->fGrowthBonus : 0;
    factor += bonus < 20 ? static_cast<float>(bonus * 0.001) : 0.02f;
    return factor;
}

// For workers in training: they stay in fAll and in the head count while their labour is withheld.
// A negative n gives both back.
void TPopulationMgr::TakeFromAvailable(int16_t level, int32_t n)
{
    int16_t* count = fAvailable.LevelCount(level);
    if (!count) return;
    *count = Clamp16(*count - n);
    fFreeLabour = Clamp16(fFreeLabour - n * level);
}

void TPopulationMgr::AddExperts(int16_t n)
{
    fAll.fExpert = Clamp16(fAll.fExpert + n);
    fAvailable.fExpert = Clamp16(fAvailable.fExpert + n);
    fHeadCount = Clamp16(fHeadCount + n);
    fFreeLabour = Clamp16(fFreeLabour + 4 * n);
}

const std::array<int16_t, kNumCommodities>& TPopulationMgr::GetDemand()
{
    const int32_t k = std::max(0, (fAll.fExpert + fAll.fTrained) / kWorkersPerConsumerUnit);
    int32_t shares[3];
    // The null end turn makes this a forecast; the rotation stays where it is for the real
    // consumption.
    ConsumerShares(k, fConsumerTurn, shares, nullptr);
    fDemand[kHardware] = Clamp16(shares[0]);
    fDemand[kClothing] = Clamp16(shares[1]);
    fDemand[kFurniture] = Clamp16(shares[2]);
    int32_t c = fHeadCount;
    if (fCity) {
        // Recruits on order will eat too, so they are counted before they arrive.
        if (TProductionOrder* growth = fCity->GetOrder(kSlotPopGrowth)) c += growth->fQuantity;
    }
    fDemand[kGrain] = Clamp16((c + 1) / 2);
    fDemand[kProduce] = Clamp16((c + 2) / 4);
    // The whole meat need is entered under livestock. For 10 mouths the entries are 5 grain, 3
    // produce and 2 livestock.
    fDemand[kLivestock] = Clamp16(c / 4);
    // The reference is to a member that the next call overwrites.
    return fDemand;
}

void TPopulationMgr::Write(TStream& s) const
{
    TObject::Write(s);
    s.WriteShort(fHeadCount);
    s.WriteShort(fFreeLabour);
    s.WriteShort(fPowerLabour);
    s.WriteShort(fConsumerTurn);
    for (int16_t d : fDemand) s.WriteShort(d);
    // Stores the bits of the float rather than its rounded value, so Read restores it exactly.
    s.WriteLong(static_cast<int32_t>(std::bit_cast<uint32_t>(fHeadCountReal)));
    fAll.Write(s);
    fAvailable.Write(s);
    fIdle.Write(s);
}

void TPopulationMgr::Read(TStream& s)
{
    TObject::Read(s);
    // Fields must be read in the order Write stores them. fCity is not in the record and keeps the
    // value it had.
    fHeadCount = s.ReadShort();
    fFreeLabour = s.ReadShort();
    fPowerLabour = s.ReadShort();
    fConsumerTurn = s.ReadShort();
    for (int16_t& d : fDemand) d = s.ReadShort();
    fHeadCountReal = std::bit_cast<float>(static_cast<uint32_t>(s.ReadLong()));
    fAll.Read(s);
    fAvailable.Read(s);
    fIdle.Read(s);
    if (fConsumerTurn < 0 || fConsumerTurn >= kConsumerTurns) {
        // The rotation indexes the goods; a damaged value must not reach it.
        fConsumerTurn = 0;
        s.SetFailed();
    }
}
