// The foreign-minister personalities.
#include "ai/ForeignPersonalities.h"

#include <algorithm>

#include "platform/McAppStream.h"
#include "platform/RunTimeRandom.h"
#include "world/countries/UGreatPower.h"
#include "world/diplomacy/TDiplomacyMgr.h"
#include "world/managers/TTradeMgr.h"
#include "world/savedgame/ReadVersion.h"
#include "world/turn/TSimMgr.h"

namespace {

// Gives each of the six foreign-minister personalities of a computer power its own habits in trade
// and opening diplomacy. In a trade round a minister names the imports it wants, offers finished
// goods and armaments out of stock, and then answers sellers' offers. Import choices are set
// before the base class's step runs, and a negative treasury makes every personality sell more
// readily. Some answers ration cargo through a per-commodity first-offer flag and one running
// allowance, so the order in which offers arrive changes what is bought. The arms personality also
// depends on a counter shared by all its instances, which has to be saved, restored and reset with
// the game.
template <class T> os::RuntimeClass Declare(const char* name)
{
    return os::DeclareClass<T, TPersonalityForeignMinister>(name);
}

// Allowances the arms minister has set since the game started: the first is a third of the free cargo.
int sArmsAllowancesSet = 0;

// An ore price of exactly this value still counts as cheap: one test uses <= and the other its
// opposite, >.
constexpr int kCheapOre = 104;
constexpr int kHalfRandom = 16381;

// Shared by the constructors; the values are narrowed to the fields' widths without a check, so
// they must fit.
void Settings(TForeignMinister& m, int kind, int interval, int level, int style)
{
    m.fPersonality = int16_t(kind);
    m.fShippingInterval = int16_t(interval);
    m.fShippingLevel = int16_t(level);
    m.fTradeStyle = uint8_t(style);
}

int CottonOrWool(bool wool)
{
    return wool ? kWool : kCotton;
}

} // namespace

const os::RuntimeClass TArmsForeignMinister::kRuntimeClass = Declare<TArmsForeignMinister>("TArmsForeignMinister");
const os::RuntimeClass TTraderForeignMinister::kRuntimeClass =
    Declare<TTraderForeignMinister>("TTraderForeignMinister");
const os::RuntimeClass TTextileForeignMinister::kRuntimeClass =
    Declare<TTextileForeignMinister>("TTextileForeignMinister");
const os::RuntimeClass TDiplomatForeignMinister::kRuntimeClass =
    Declare<TDiplomatForeignMinister>("TDiplomatForeignMinister");
const os::RuntimeClass TWendoForeignMinister::kRuntimeClass = Declare<TWendoForeignMinister>("TWendoForeignMinister");
const os::RuntimeClass TJorvForeignMinister::kRuntimeClass = Declare<TJorvForeignMinister>("TJorvForeignMinister");
// Objects at file scope are initialised in order of definition, so the registrars must stay below
// the class records they take.
static const os::ClassRegistrar sRegisterArms(TArmsForeignMinister::kRuntimeClass);
static const os::ClassRegistrar sRegisterTrader(TTraderForeignMinister::kRuntimeClass);
static const os::ClassRegistrar sRegisterTextile(TTextileForeignMinister::kRuntimeClass);
static const os::ClassRegistrar sRegisterDiplomat(TDiplomatForeignMinister::kRuntimeClass);
static const os::ClassRegistrar sRegisterWendo(TWendoForeignMinister::kRuntimeClass);
static const os::ClassRegistrar sRegisterJorv(TJorvForeignMinister::kRuntimeClass);

// The kind numbers are the same ones the constructors store in fPersonality, so the two must
// change together. The caller receives a newly allocated object.
TPersonalityForeignMinister* MakeForeignMinister(int kind)
{
    switch (kind) {
    case 0: return new TArmsForeignMinister;
    case 1: return new TTraderForeignMinister;
    case 2: return new TTextileForeignMinister;
    case 3: return new TDiplomatForeignMinister;
    case 4: return new TWendoForeignMinister;
    case 5: return new TJorvForeignMinister;
    default: return nullptr;
    }
}

// The counter is file-scope state that outlives a game; without this call the next game's first
// allowance would be a half instead of a third.
void ResetForeignMinisterCounters()
{
    sArmsAllowancesSet = 0;
}

int32_t ArmsAllowancesSet()
{
    return sArmsAllowancesSet;
}

void SetArmsAllowancesSet(int32_t count)
{
    // A negative count is raised to 0 because the allowance tests for exactly 0; otherwise -1
    // would pass for an allowance already set.
    sArmsAllowancesSet = std::max<int32_t>(0, count);
}

// --- Arms ----------------------------------------------------------------------------------------

TArmsForeignMinister::TArmsForeignMinister()
{
    Settings(*this, 0, 4, 1, 1);
}

// Without oil the free fourth slot goes to cotton or wool, drawn at random.
void TArmsForeignMinister::ChooseImports()
{
    if (HasOil()) SetImports(kOil, kTimber, kCoal, kIron);
    else SetImports(kTimber, kCoal, kIron, CottonOrWool(RunTimeRand() % 2 == 0));
    TPersonalityForeignMinister::ChooseImports();
}

void TArmsForeignMinister::OfferGoods()
{
    // The goods share half the capacity, the dearest served first. With capacity 20 the budget is
    // 10: stocks of 6 and 7 give bids of 6 and 4, and the third good is not offered.
    const int budget = Capacity() / 2;
    int offered = 0;
    for (int c : GoodsByPriceDescending()) {
        if (offered >= budget) break;
        const int bid = std::min(Stock(c), budget - offered);
        if (bid > 0) Bid(c, bid);
        offered += std::max(0, bid);
    }
    if (Treasury() < 0 && AtWarWithNobody()) {
        // A tenth of the stock, at most 10, but a result below 3 becomes a flat 2 if at least 7
        // are held: 45 gives 4, 25 gives 2, 7 gives 2 and 6 gives none.
        int n = std::min(Stock(kArms) / 10, 10);
        if (n < 3) n = Stock(kArms) >= 7 ? 2 : 0;
        if (n > 0) Bid(kArms, n);
    }
}

// Materials draw on a rationed allowance, while other goods are limited by the free cargo alone.
// Which goods count as materials depends on whether the country has oil.
bool TArmsForeignMinister::AnswerUnneededOffer(int seller, int quantity, int price, int commodity)
{
    const bool material = HasOil() ? (commodity == kTimber || commodity == kCoal || commodity == kIron)
                                   : (commodity == kCotton || commodity == kWool || commodity == kTimber ||
                                      commodity == kCoal);
    if (!material) {
        fRoundAllowance = Clamp16(FreeCargo());
    } else if (fFirstOffer[size_t(commodity)]) {
        // The first offer of each material replaces whatever allowance was left. With 30 cargo
        // free, the first allowance of the game is 10 and a later one 15. The count is raised
        // after it is read, so the order of these two lines matters.
        fRoundAllowance = Clamp16(sArmsAllowancesSet == 0 ? FreeCargo() / 3 : FreeCargo() / 2);
        ++sArmsAllowancesSet;
        fFirstOffer[size_t(commodity)] = 0;
    }
    // An offer above the allowance is cut to it and marked partial. With 10 left, an offer of 6 is
    // taken whole and leaves 4; a following offer of 5 yields 4 and leaves 0.
    if (fRoundAllowance < quantity) {
        Deal(seller, fRoundAllowance, price, commodity, true);
        fRoundAllowance = 0;
    } else {
        Deal(seller, quantity, price, commodity, false);
        fRoundAllowance = Clamp16(fRoundAllowance - quantity);
    }
    return true;
}

// --- Trader --------------------------------------------------------------------------------------

TTraderForeignMinister::TTraderForeignMinister()
{
    Settings(*this, 1, 5, 2, 0);
}

// Picks the four cheapest materials, with the ores and oil favoured by 15: coal at 110 gets key 95
// and goes ahead of timber at 100. On equal keys the commodity inserted later comes first, so the
// order of the loops decides ties.
void TTraderForeignMinister::ChooseImports()
{
    TSortByPriceList list;
    for (int c : {kCotton, kWool, kTimber}) list.InsertSorted(c, Price(c));
    for (int c : {kCoal, kIron}) list.InsertSorted(c, Price(c) - 15);
    if (HasOil()) list.InsertSorted(kOil, Price(kOil) - 15);
    SetImports(list.CommodityAt(1), list.CommodityAt(2), list.CommodityAt(3), list.CommodityAt(4));
    TPersonalityForeignMinister::ChooseImports();
}

void TTraderForeignMinister::OfferGoods()
{
    // Integer division makes the target 0 for a capacity below 4, and then no goods are offered
    // unless the treasury is negative.
    const int target = Treasury() < 0 ? Capacity() : Capacity() / 4;
    if (target > 0) {
        int offered = 0;
        for (int c : GoodsByPriceDescending()) {
            if (offered >= target) break;
            // The whole stock is bid, so the total may pass the target. With a target of 10 and
            // stocks of 6, 8 and 5, the bids are 6 and 8, and the third good is held back.
            if (Stock(c) > 0) Bid(c, Stock(c));
            offered += Stock(c);
        }
    }
    OfferArmsPair(1200);
}

bool TTraderForeignMinister::AnswerUnneededOffer(int seller, int quantity, int price, int commodity)
{
    const int space = CargoSpace(commodity);
    // Buys as much as the space for this commodity allows. The partial flag is set only when the
    // offer is larger than that space.
    if (space >= quantity) Deal(seller, quantity, price, commodity, false);
    else Deal(seller, space, price, commodity, true);
    return true;
}

// --- Textile -------------------------------------------------------------------------------------

TTextileForeignMinister::TTextileForeignMinister()
{
    Settings(*this, 2, 5, 2, 1);
}

// Cotton and wool are fixed; the other two slots go to the materials with the lowest stocks. Three
// are inserted even without oil, so positions 1 and 2 are filled.
void TTextileForeignMinister::ChooseImports()
{
    TSortByPriceList list;
    for (int c : {kCoal, kIron, kTimber}) list.InsertSorted(c, Stock(c));
    if (HasOil()) list.InsertSorted(kOil, Stock(kOil));
    SetImports(kCotton, kWool, list.CommodityAt(1), list.CommodityAt(2));
    TPersonalityForeignMinister::ChooseImports();
}

void TTextileForeignMinister::OfferGoods()
{
    const int capacity = Capacity();
    const int clothing = Stock(kClothing);
    int clothingBid = 0;
    // Clothing is sold when money is short, when the stock fills the capacity, or when more than 4
    // are held at a price above 1000. Otherwise the bid stays 0, which opens the way for the other
    // goods below.
    if (Treasury() < 0 || clothing >= capacity || (clothing > 4 && Price(kClothing) > 1000)) {
        clothingBid = std::min(clothing, capacity);
        if (clothingBid > 0) Bid(kClothing, clothingBid);
    }
    if (Treasury() < 0 || clothingBid <= 0) {
        const int budget = capacity / 2;
        // The dearer good is served first, furniture on equal prices, and the second gets only
        // what remains of the budget. With capacity 20 and 7 of the first in stock, at most 3 of
        // the second are bid.
        const int first = Price(kHardware) > Price(kFurniture) ? kHardware : kFurniture;
        const int second = first == kHardware ? kFurniture : kHardware;
        const int a = std::min(Stock(first), budget);
        const int b = std::min(Stock(second), budget - a);
        if (a > 0) Bid(first, a);
        if (b > 0) Bid(second, b);
    }
    OfferArmsByTenths(1500);
}

bool TTextileForeignMinister::AnswerUnneededOffer(int seller, int quantity, int price, int commodity)
{
    const int space = CargoSpace(commodity);
    Deal(seller, std::min(quantity, space), price, commodity, space < quantity);
    return true;
}

// --- Diplomat ------------------------------------------------------------------------------------

TDiplomatForeignMinister::TDiplomatForeignMinister()
{
    Settings(*this, 3, 5, 2, 0);
}

void TDiplomatForeignMinister::ChooseImports()
{
    if (HasOil()) {
        const int fourth = CottonOrWool(RunTimeRand() % 2 == 0);
        const int second = LowerStock(kIron, kCoal);
        const int other = second == kIron ? kCoal : kIron;
        // Oil takes the slot only if its stock is strictly lower than that of the remaining ore;
        // the loser is not imported.
        const int third = Stock(kOil) < Stock(other) ? kOil : other;
        SetImports(kTimber, second, third, fourth);
    } else {
        bool traded = false;
        // Looks for a minor nation with a nonzero largest offer of coal or iron. With no trade
        // manager the answer stays false, and the choice below takes both fibres and one ore drawn
        // at random.
        if (gTradeMgr)
            for (int m = kFirstMinor; m < kNumCountries; ++m)
                if (gTradeMgr->fMarket[kCoal].fLargestOffer[size_t(m)] != 0 ||
                    gTradeMgr->fMarket[kIron].fLargestOffer[size_t(m)] != 0)
                    traded = true;
        // Four turns make one step, and odd and even steps alternate between favouring ores and
        // fibres: turn 6 gives 1, so both ores and the dearer fibre; turn 9 gives 2, so both
        // fibres and the scarcer ore.
        const int years = gSimMgr ? gSimMgr->fTurn / 4 : 0;
        if (!traded) {
            SetImports(kTimber, kCotton, kWool, RunTimeRand() > kHalfRandom ? kIron : kCoal);
        } else if (years % 2 == 1) {
            const int ore = LowerStock(kIron, kCoal);
            SetImports(kTimber, ore, ore == kIron ? kCoal : kIron, Price(kWool) >= Price(kCotton) ? kWool : kCotton);
        } else {
            const int fibre = LowerStock(kCotton, kWool);
            SetImports(kTimber, fibre, fibre == kCotton ? kWool : kCotton, LowerStock(kIron, kCoal));
        }
    }
    TPersonalityForeignMinister::ChooseImports();
}

void TDiplomatForeignMinister::OfferGoods()
{
    // A negative treasury raises the target from half the capacity to all of it: 15 instead of 7
    // for a capacity of 15.
    OfferGoodsRoundRobin(Treasury() < 0 ? Capacity() : Capacity() / 2);
    OfferArmsPair(1200);
}

bool TDiplomatForeignMinister::AnswerUnneededOffer(int seller, int quantity, int price, int commodity)
{
    const int capacity = Capacity();
    // Keeps such purchases to a token amount that grows with capacity: 11 allows 1, 12 to 24 allow
    // 2, and 25 or more allow 3. Cargo space and the offer itself can lower it further.
    const int limit = capacity <= 11 ? 1 : capacity <= 24 ? 2 : 3;
    const int amount = std::min({limit, CargoSpace(commodity), quantity});
    Deal(seller, amount, price, commodity, amount < quantity);
    return true;
}

void TDiplomatForeignMinister::FirstTurnDiplomacy()
{
    TGreatPower* power = Power();
    if (!power) return;
    const int r = RunTimeRand() % 100;
    // Each quarter of the draw selects one block of four neighbouring minor nations; 60, for
    // example, selects 15 to 18. Empty country slots in the block are skipped.
    const int first = r <= 24 ? 7 : r < 50 ? 11 : r < 75 ? 15 : 19;
    for (int m = first; m < first + 4; ++m)
        if (gCountries[m]) power->SetDiplomaticAction(m, kActConsulate);
}

// --- Wendo ---------------------------------------------------------------------------------------

TWendoForeignMinister::TWendoForeignMinister()
{
    Settings(*this, 4, 4, 1, 1);
}

// The ore in shorter supply leads, coal on equal stocks. Without oil only three imports are
// wanted, so the fourth slot is filled with the no-commodity value.
void TWendoForeignMinister::ChooseImports()
{
    const int ore = LowerStock(kIron, kCoal);
    const int other = ore == kIron ? kCoal : kIron;
    if (HasOil()) SetImports(ore, kTimber, kOil, other);
    else SetImports(ore, kTimber, other, kNoCommodity);
    TPersonalityForeignMinister::ChooseImports();
}

void TWendoForeignMinister::OfferGoods()
{
    OfferGoodsRoundRobin(Treasury() < 0 ? Capacity() : Capacity() / 2);
    OfferArmsByTenths(1500);
}

bool TWendoForeignMinister::AnswerUnneededOffer(int seller, int quantity, int price, int commodity)
{
    const int free = FreeCargo();
    switch (commodity) {
    case kTimber: {
        // When either ore is cheap, timber is bought up to the free cargo and the allowance is
        // left untouched.
        if (Price(kCoal) <= kCheapOre || Price(kIron) <= kCheapOre) {
            Deal(seller, std::min(quantity, free), price, commodity, free < quantity);
            return true;
        }
        int limit = fRoundAllowance;
        if (fFirstOffer[kTimber]) {
            fFirstOffer[kTimber] = 0;
            fRoundAllowance = Clamp16(free / 3);
            // The first offer may take 2 even when a third of the cargo is less. With 3 free the
            // allowance is 1 but the limit is 2, which is why the subtraction below is floored at
            // 0.
            limit = std::max(int(fRoundAllowance), 2);
        }
        limit = std::min(limit, free);
        if (quantity <= limit) {
            Deal(seller, quantity, price, commodity, false);
            fRoundAllowance = Clamp16(std::max(0, fRoundAllowance - quantity));
        } else {
            Deal(seller, limit, price, commodity, true);
            fRoundAllowance = 0;
        }
        return true;
    }
    case kCoal: {
        if (fFirstOffer[kCoal]) {
            fFirstOffer[kCoal] = 0;
            fRoundAllowance = Clamp16(free / 2);
        }
        int amount = quantity;
        // The allowance binds only while iron is not cheap. With 12 free at the first offer it is
        // 6, so an offer of 8 is cut to 6 and marked partial. With cheap iron only the free cargo
        // limits the purchase.
        if (Price(kIron) > kCheapOre) amount = std::min(amount, int(fRoundAllowance));
        if (free < amount) {
            Deal(seller, free, price, commodity, true);
            fRoundAllowance = 0;
        } else {
            Deal(seller, amount, price, commodity, amount < quantity);
            fRoundAllowance = Clamp16(fRoundAllowance - amount);
        }
        return true;
    }
    case kIron:
        if (free >= quantity) {
            Deal(seller, quantity, price, commodity, false);
            fRoundAllowance = Clamp16(fRoundAllowance - quantity);
        } else {
            Deal(seller, free, price, commodity, true);
            fRoundAllowance = 0;
        }
        return true;
    case kOil: Deal(seller, std::min(quantity, free), price, commodity, free < quantity); return true;
    // Any other commodity is turned down without a deal.
    default: return false;
    }
}

// Walks the minor nations in index order and stops after two that have at least an embassy level
// of 1, so lower-numbered nations are preferred.
void TWendoForeignMinister::SecondTurnDiplomacy()
{
    TGreatPower* power = Power();
    if (!power || !gDiplomacyMgr) return;
    int set = 0;
    for (int m = kFirstMinor; m < kNumCountries && set < 2; ++m)
        if (gCountries[m] && gDiplomacyMgr->GetEmbassyLevel(fPower, m) >= 1) {
            power->SetTradePolicy(m, 90);
            ++set;
        }
}

// The extra byte follows the base data, and Read must take them in the same order.
void TWendoForeignMinister::Write(TStream& s) const
{
    TPersonalityForeignMinister::Write(s);
    s.WriteChar(fExtra);
}

void TWendoForeignMinister::Read(TStream& s)
{
    TPersonalityForeignMinister::Read(s);
    // Saves from before this version do not hold the byte; reading it anyway would shift
    // everything after it, so the field keeps its present value.
    if (EffectiveReadVersion() >= kVersionForeignMinister) fExtra = s.ReadChar();
}

// --- Jorv ----------------------------------------------------------------------------------------

TJorvForeignMinister::TJorvForeignMinister()
{
    Settings(*this, 5, 4, 2, 0);
}

// With oil, the three scarcest of iron, coal, oil and timber tend to win, but by successive
// comparisons. Stocks of iron 2, oil 3, timber 4 and coal 5 give iron, oil and timber, and coal is
// dropped. The fourth slot is a random fibre.
void TJorvForeignMinister::ChooseImports()
{
    const int ore = LowerStock(kIron, kCoal);
    const int other = ore == kIron ? kCoal : kIron;
    const int fourth = CottonOrWool(RunTimeRand() > kHalfRandom);
    if (HasOil()) {
        const int second = Stock(kOil) < Stock(other) ? kOil : other;
        const int left = second == kOil ? other : kOil;
        const int third = Stock(kTimber) < Stock(left) ? kTimber : left;
        SetImports(ore, second, third, fourth);
    } else {
        SetImports(ore, kTimber, other, fourth);
    }
    TPersonalityForeignMinister::ChooseImports();
}

void TJorvForeignMinister::OfferGoods()
{
    const int capacity = Capacity();
    const int hardware = Stock(kHardware);
    int bid = 0;
    if (Treasury() < 0 || hardware >= capacity || hardware > 9) {
        bid = std::min(hardware, capacity);
        if (bid > 0) Bid(kHardware, bid);
    }
    // Clothing and furniture go on sale in full when hardware fills less than half the capacity. A
    // bid of 12 brings them in at capacity 30 but not at 20. The second test covers capacities of
    // 0 and 1, where half is 0 and a bid of 0 is not below it.
    if (bid < capacity / 2 || bid <= 0) {
        if (Stock(kClothing) > 0) Bid(kClothing, Stock(kClothing));
        if (Stock(kFurniture) > 0) Bid(kFurniture, Stock(kFurniture));
    }
    OfferArmsByTenths(1500);
}

bool TJorvForeignMinister::AnswerUnneededOffer(int seller, int quantity, int price, int commodity)
{
    const int space = CargoSpace(commodity);
    switch (commodity) {
    case kCotton:
    case kWool: {
        const int capacity = Capacity();
        // Fibres are bought in token amounts: 1 up to capacity 14, 2 up to 29, and 3 from 30.
        const int limit = capacity <= 14 ? 1 : capacity <= 29 ? 2 : 3;
        const int amount = std::min({limit, quantity, space});
        Deal(seller, amount, price, commodity, amount < quantity);
        return true;
    }
    case kTimber:
    case kIron:
    case kOil: Deal(seller, std::min(quantity, space), price, commodity, space < quantity); return true;
    case kCoal:
        // The first coal offer reserves half the space for coal. With a space of 10 the allowance
        // is 5: an offer of 3 is taken whole, and a following offer of 4 yields the last 2 as a
        // partial deal.
        if (fFirstOffer[kCoal]) {
            fFirstOffer[kCoal] = 0;
            fRoundAllowance = Clamp16(space / 2);
        }
        if (quantity <= fRoundAllowance) {
            Deal(seller, quantity, price, commodity, false);
            fRoundAllowance = Clamp16(fRoundAllowance - quantity);
        } else {
            Deal(seller, fRoundAllowance, price, commodity, true);
            fRoundAllowance = 0;
        }
        return true;
    default: return false;
    }
}
