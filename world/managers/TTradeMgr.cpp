// The world market's commodity records: the starting prices, the tallies of a round's orders, the
// price rule that moves every price once a round, the queries the countries and screens ask, and the
// manager's saved form.
#include "world/managers/TTradeMgr.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "oslayer/Bytes.h"
#include "platform/McAppStream.h"
#include "world/countries/UGreatPower.h"
#include "world/countries/UMinor.h"
#include "world/savedgame/ReadVersion.h"
#include "world/turn/TSimMgr.h"

const os::RuntimeClass TTradeMgr::kRuntimeClass = os::DeclareClass<TTradeMgr, TObject>("TTradeMgr");
static const os::ClassRegistrar sRegisterTTradeMgr(TTradeMgr::kRuntimeClass);
const os::RuntimeClass TDealList::kRuntimeClass = os::DeclareClass<TDealList, TSortedPtrList>("TDealList");
static const os::ClassRegistrar sRegisterTDealList(TDealList::kRuntimeClass);

TTradeMgr* gTradeMgr = nullptr;

namespace {

// Indexed by commodity number, so the order must follow the commodity constants. Init copies each
// entry into the base, current and previous price.
constexpr int16_t kBasePrices[kNumTradedCommodities] = {100, 100, 100, 100, 100, 300, 100, 100, 300,
                                                        300, 300, 300, 300, 900, 900, 900, 900};
// Applies to great powers only; TallyMinors adds its weights without this cap. At factor 1.10, 8
// units weigh 1.10^7, about 1.95, while 9 units would weigh about 2.14 and are held at 2.0.
constexpr double kMaxGreatPowerWeight = 2.0; // one power's offer weighs at most this much
// Bounds the exponent in OfferWeight at 23, so at factor 1.10 one offer weighs at most about 8.95.
constexpr int16_t kLargestWeighedOffer = 24; // units beyond this add no weight

// The supply factor by decade since 1815: the market grows used to large offers as the century goes on.
constexpr int kSupplyPeriods = 10;
// From 1.03 downward even the largest weighed offer stays under the cap of 2.0, since 1.03^23 is
// about 1.97. The cap therefore matters only in the first four periods.
constexpr double kGreatPowerFactor[kSupplyPeriods] = {1.10, 1.08, 1.06, 1.04, 1.03,
                                                      1.02, 1.01, 1.01, 1.01, 1.01};
constexpr double kMinorFactor[kSupplyPeriods] = {1.10, 1.09, 1.08, 1.07, 1.06, 1.05, 1.04, 1.03, 1.02, 1.01};

int SupplyPeriod()
{
    // Four turns make a year. Without a turn manager the market uses the first period.
    const int years = gSimMgr ? std::max(0, int(gSimMgr->GetTurn()) / 4) : 0;
    if (years <= 10) return 0;
    // A period ends on the round decade: year 20 gives (20 - 1) / 10 = 1 and year 21 gives 2. From
    // year 91 on the last entry applies, and the cap keeps the index inside the tables.
    return std::min(kSupplyPeriods - 1, (years - 1) / 10);
}

// The weight of an offer of q units.
double OfferWeight(int16_t q, double factor)
{
    if (q == 1) return 1.0;
    // Growth is compound: each unit after the first multiplies the weight by the factor. Three
    // units at 1.10 weigh 1.10 x 1.10 = 1.21.
    return TTradeMgr::RaiseToPower(factor, int16_t(std::min<int>(q, kLargestWeighedOffer) - 1));
}

bool Exists(int country)
{
    // The id is tested first, because it is then used as an index.
    return IsCountryId(country) && gCountries[country] != nullptr;
}

bool InPlay(int country)
{
    return gSimMgr ? gSimMgr->IsCountryActive(country) : IsCountryInPlay(country);
}

// A double truncated toward zero into an int, the far ends held at the int's range.
int TruncToInt(double v)
{
    // Only NaN differs from itself. It must be caught here, since clamping would pass it on and
    // converting it to int is undefined.
    if (!(v == v)) return 0;
    // The clamp has to come before the conversion, which is undefined for a double beyond the
    // int's range.
    return int(std::trunc(std::clamp(v, -2.0e9, 2.0e9)));
}

bool ValidPrice(int16_t price)
{
    // The same range that UpdatePrice and SetPrice clamp to, so any price they leave passes this
    // test when a saved game is read.
    return price >= 1 && price <= kMaxMarketPrice;
}

} // namespace

int16_t MarketBasePrice(int commodity)
{
    return IsTradedCommodity(commodity) ? kBasePrices[commodity] : 0;
}

// --- Set-up ------------------------------------------------------------------------------------------

TTradeMgr::TTradeMgr()
{
    Init();
}

TTradeMgr::~TTradeMgr() = default;

void TTradeMgr::Init()
{
    fCommodityCursor = 0;
    fDealIndex = 1;
    for (int c = 0; c < kNumTradedCommodities; ++c) {
        CommodityMarketRec& r = fMarket[size_t(c)];
        r = CommodityMarketRec{};
        r.fPreviousPrice = r.fPrice = r.fBasePrice = kBasePrices[c];
        // Replaces any list already there, which is destroyed; a pointer to a list taken before
        // Init must not be used afterwards.
        fDeals[size_t(c)] = std::make_unique<TDealList>();
        fDeals[size_t(c)]->Init();
        // TDealList::Read compares each loaded deal with this number and refuses one for another
        // commodity.
        fDeals[size_t(c)]->fCommodity = int16_t(c);
    }
}

// --- The round's tallies ---------------------------------------------------------------------------

void TTradeMgr::ResetRound()
{
    // Both tallies add to these counters, so this must run before they do, and not between them
    // and UpdateAllPrices, which reads the bidder count and supply weight. Clearing the orders
    // also leaves 0 for a country the tallies skip. Prices and fLargestOffer are kept.
    for (CommodityMarketRec& r : fMarket) {
        r.fBidderCount = r.fOffererCount = 0;
        r.fSupplyWeight = 0;
        r.fTotalOffered = 0;
        r.fOrders.fill(0);
        r.fOfferedThisRound.fill(0);
    }
    // Finished goods, intermediate goods, then raw materials.
    for (int position = 0; position < kNumTradedCommodities; ++position)
        fDeals[size_t(DealOrderAt(position))]->DeleteAll();
}

// A negative trade bid is a wish to buy, a positive one an offer. The minors' part in the market
// depends on the goods: for cotton to oil and canned food only their offers are counted, for
// clothing to arms only their bids. The order itself is recorded whatever its sign, so IsBidder
// and IsOfferer can answer for orders that enter no count.
void TTradeMgr::TallyMinors()
{
    const double factor = kMinorFactor[SupplyPeriod()];
    auto nations = [](auto visit) {
        for (int m = kFirstMinor; m < kNumCountries; ++m)
            if (Exists(m)) visit(m, *gCountries[m]);
    };
    for (int c = kCotton; c <= kOil; ++c) {
        CommodityMarketRec& r = fMarket[size_t(c)];
        nations([&](int m, TCountry& nation) {
            int16_t q = nation.GetTradeBid(c);
            r.fOrders[size_t(m)] = q;
            if (q <= 0) return;
            // The order recorded above stays at the full bid; only the offered total and the
            // weight use the amount cut down to stock.
            q = std::min(q, nation.GetStock(c));
            ++r.fOffererCount;
            // The sum is formed as an int and held within 16 bits, so large offers cannot wrap the
            // total to a negative number.
            r.fTotalOffered = Clamp16(r.fTotalOffered + q);
            // A nation selling below the price it asks for its resources adds no weight to the supply.
            const TMinor* minor = gMinors[m - kFirstMinor];
            // Without a minor record the threshold is 0, which every valid price reaches, so the
            // offer is weighed.
            const int16_t threshold = minor ? minor->fResourcePrice : 0;
            // With the market at 90 and an asking price of 100, the offer still raises the offerer
            // count and the total, yet does not push the price down.
            if (r.fPrice >= threshold) r.fSupplyWeight += OfferWeight(q, factor);
        });
    }
    // Unlike the resources, food offers are neither cut to stock nor compared with an asking
    // price.
    CommodityMarketRec& food = fMarket[kCannedFood];
    nations([&](int m, TCountry& nation) {
        const int16_t q = nation.GetTradeBid(kCannedFood);
        food.fOrders[size_t(m)] = q;
        if (q <= 0) return;
        ++food.fOffererCount;
        food.fTotalOffered = Clamp16(food.fTotalOffered + q);
        food.fSupplyWeight += OfferWeight(q, factor);
    });
    for (int c = kClothing; c <= kArms; ++c) {
        CommodityMarketRec& r = fMarket[size_t(c)];
        nations([&](int m, TCountry& nation) {
            const int16_t q = nation.GetTradeBid(c);
            r.fOrders[size_t(m)] = q;
            if (q < 0) ++r.fBidderCount;
        });
    }
}

void TTradeMgr::TallyGreatPowers()
{
    // A separate pass, so every power in play has announced its suppliers before the first bid is
    // read below.
    for (int p = 0; p < kNumGreatPowers; ++p)
        if (InPlay(p) && gGreatPowers[p]) gGreatPowers[p]->AnnounceSuppliers();
    const double factor = kGreatPowerFactor[SupplyPeriod()];
    for (int c = 0; c < kNumTradedCommodities; ++c) {
        CommodityMarketRec& r = fMarket[size_t(c)];
        for (int p = 0; p < kNumGreatPowers; ++p) {
            // A power left out here keeps the order of 0 set by ResetRound, and so counts as
            // neither bidder nor offerer.
            if (!InPlay(p) || !gGreatPowers[p]) continue;
            const int16_t q = gGreatPowers[p]->GetTradeBid(c);
            r.fOrders[size_t(p)] = q;
            if (q < 0) {
                ++r.fBidderCount;
            } else if (q > 0) {
                ++r.fOffererCount;
                r.fTotalOffered = Clamp16(r.fTotalOffered + q);
                // The cap is per power and commodity, not for the sum: three powers with large
                // early offers together add up to 6.0.
                r.fSupplyWeight += std::min(OfferWeight(q, factor), kMaxGreatPowerWeight);
            }
        }
    }
}

// --- Prices ----------------------------------------------------------------------------------------

void TTradeMgr::UpdateAllPrices()
{
    // Each new price is stored at once. A made good therefore sees this round's price of an input
    // with a lower number and last round's price of one with a higher number; another loop order
    // would give other prices.
    for (int c = 0; c < kNumTradedCommodities; ++c) UpdatePrice(c);
}

void TTradeMgr::UpdatePrice(int c)
{
    if (!IsTradedCommodity(c)) return;
    CommodityMarketRec& r = fMarket[size_t(c)];
    // Saved before the change so that AveragePriceChange can compare the two. A second call in the
    // same round would overwrite the earlier price.
    r.fPreviousPrice = r.fPrice;
    auto p = [this](int commodity) { return int(fMarket[size_t(commodity)].fPrice); };
    int price = 0;
    // Goods made from others take their price from their inputs, whatever was bid or offered for them.
    switch (c) {
    case kFabric:
        // Integer division drops the fraction at every step. With cotton and wool at 100 and
        // clothing at 900: (3 x 100 + 300) / 2 = 300. The finished good's price thus feeds back
        // into its material.
        price = (3 * ((p(kCotton) + p(kWool)) / 2) + p(kClothing) / 3) / 2;
        break;
    case kLumber:
        price = (3 * p(kTimber) + p(kFurniture) / 3) / 2;
        break;
    case kPaper:
        price = 3 * p(kTimber);
        break;
    case kSteel:
        // With iron and coal at 100 and hardware at 900 this gives (300 + 300) / 2 = 300.
        price = (3 * ((p(kIron) + p(kCoal)) / 2) + p(kHardware) / 3) / 2;
        break;
    case kFuel:
        price = 3 * p(kOil);
        break;
    case kArms:
        // Hardware itself is priced by bids and offers below, so arms follow the market only
        // through it and steel. Hardware at 900 and steel at 300 give (900 + 900) / 2 = 900.
        price = (p(kHardware) + 3 * p(kSteel)) / 2;
        break;
    default: {
        // The larger of a move by whole units and a move by percent, either way.
        const double d = double(r.fBidderCount) - r.fSupplyWeight;
        // At price 300 and d = 2 the moves give 302 and 306, so 306 is taken; at price 50 they
        // give 52 and 51, so 52. Whole units rule below a price of 100, percent above it.
        const int byUnits = TruncToInt(double(r.fPrice) + d);
        const int byPercent = TruncToInt(double(r.fPrice) * (1.0 + 0.01 * d));
        price = d >= 0 ? std::max(byUnits, byPercent) : std::min(byUnits, byPercent);
        // A market price cannot fall below a tenth of its base: a base of 300 stops at 30. Made
        // goods have no such floor, only the limit of 1 below.
        const int floor = std::max(1, TruncToInt(double(r.fBasePrice) * 0.1));
        if (price < floor) price = floor;
        break;
    }
    }
    r.fPrice = int16_t(std::clamp(price, 1, kMaxMarketPrice));
}

// --- Queries ---------------------------------------------------------------------------------------

const CommodityMarketRec* TTradeMgr::Record(int c) const
{
    // The range check shared by the getters; they turn the null into 0 or false, so callers may
    // pass any number.
    return IsTradedCommodity(c) ? &fMarket[size_t(c)] : nullptr;
}

double TTradeMgr::GetSupplyWeight(int c) const
{
    const CommodityMarketRec* r = Record(c);
    return r ? r->fSupplyWeight : 0.0;
}

int16_t TTradeMgr::GetTotalOffered(int c) const
{
    const CommodityMarketRec* r = Record(c);
    return r ? r->fTotalOffered : 0;
}

int16_t TTradeMgr::GetOffererCount(int c) const
{
    const CommodityMarketRec* r = Record(c);
    return r ? r->fOffererCount : 0;
}

int16_t TTradeMgr::GetBidderCount(int c) const
{
    const CommodityMarketRec* r = Record(c);
    return r ? r->fBidderCount : 0;
}

int16_t TTradeMgr::GetPrice(int code) const
{
    // Gems and gold have fixed prices, which UpdatePrice does not move, and are answered before
    // the market records are consulted.
    if (code == kGems) return kGemsPrice;
    if (code == kGold) return kGoldPrice;
    const CommodityMarketRec* r = Record(code);
    return r ? r->fPrice : 0;
}

int16_t TTradeMgr::GetBasePrice(int c) const
{
    const CommodityMarketRec* r = Record(c);
    return r ? r->fBasePrice : 0;
}

void TTradeMgr::SetPrice(int c, int price)
{
    // Leaves fPreviousPrice alone, so AveragePriceChange includes this change until the next price
    // update. A number outside the traded range is ignored.
    if (IsTradedCommodity(c)) fMarket[size_t(c)].fPrice = int16_t(std::clamp(price, 1, kMaxMarketPrice));
}

bool TTradeMgr::IsBidder(int c, int country) const
{
    const CommodityMarketRec* r = Record(c);
    return r && IsCountryId(country) && r->fOrders[size_t(country)] < 0;
}

bool TTradeMgr::IsOfferer(int c, int country) const
{
    const CommodityMarketRec* r = Record(c);
    return r && IsCountryId(country) && r->fOrders[size_t(country)] > 0;
}

double TTradeMgr::RaiseToPower(double x, int16_t n)
{
    double result = 1.0;
    // An exponent of 0 or less skips the loop and gives 1.0.
    for (int16_t i = 0; i < n; ++i) result *= x;
    return result;
}

int TTradeMgr::AveragePriceChange() const
{
    int sum = 0;
    for (const CommodityMarketRec& r : fMarket) sum += r.fPrice - r.fPreviousPrice;
    // Truncates toward zero: a total change smaller than the number of commodities, up or down,
    // reads as 0.
    return sum / kNumTradedCommodities;
}

// --- Deal records ------------------------------------------------------------------------------------

void DealRec::Pack(uint8_t out[kDealRecSize]) const
{
    // Fields are stored one by one at fixed offsets, low byte first, so the bytes do not depend on
    // the machine or the struct's padding. Unpack must use the same offsets, as both the lists and
    // saved games hold this form.
    os::StoreU16LE(out + 0, uint16_t(fBuyer));
    os::StoreU16LE(out + 2, uint16_t(fSeller));
    os::StoreU16LE(out + 4, uint16_t(fAmountOffered));
    os::StoreU16LE(out + 6, uint16_t(fRelation));
    os::StoreU32LE(out + 8, uint32_t(fPrice));
    os::StoreU16LE(out + 12, uint16_t(fCommodity));
    os::StoreU16LE(out + 14, uint16_t(fUnused));
}

DealRec DealRec::Unpack(const uint8_t in[kDealRecSize])
{
    DealRec d;
    d.fBuyer = int16_t(os::LoadU16LE(in + 0));
    d.fSeller = int16_t(os::LoadU16LE(in + 2));
    d.fAmountOffered = int16_t(os::LoadU16LE(in + 4));
    d.fRelation = int16_t(os::LoadU16LE(in + 6));
    d.fPrice = int32_t(os::LoadU32LE(in + 8));
    d.fCommodity = int16_t(os::LoadU16LE(in + 12));
    d.fUnused = int16_t(os::LoadU16LE(in + 14));
    return d;
}

// Ranks two deals by a key in which better relations give a lower value. For finished goods a
// lower price also lowers the key; for other goods a higher price does.
int16_t TDealList::CompareDeals(const DealRec& a, const DealRec& b)
{
    auto key = [](const DealRec& d) -> int64_t {
        // At price 900, relation 155 gives 100 x 900 = 90000 and relation 55 gives 180000, so the
        // closer partner ranks lower. The 64-bit product cannot overflow.
        if (IsFinishedGood(d.fCommodity)) return int64_t(255 - d.fRelation) * d.fPrice;
        // At price 100, relation 100 gives -10000 and relation 50 gives -5000.
        return -(int64_t(d.fPrice) * d.fRelation);
    };
    int64_t ka = key(a);
    int64_t kb = key(b);
    if (ka == kb) {
        // Equal terms are told apart by a small mix of the pair's numbers.
        auto mix = [](const DealRec& d) {
            return (int64_t(d.fPrice) + int64_t(d.fSeller) * d.fRelation +
                    int64_t(d.fBuyer) * d.fAmountOffered + d.fCommodity) %
                   7;
        };
        ka = mix(a);
        kb = mix(b);
    }
    // The result is 1 or -1, never 0; a tie that survives the mix gives -1.
    return ka > kb ? 1 : -1;
}

int16_t TDealList::Compare(const void* a, const void* b)
{
    // The list holds packed bytes, so both records are unpacked before their terms are compared.
    return CompareDeals(DealRec::Unpack(static_cast<const uint8_t*>(a)),
                        DealRec::Unpack(static_cast<const uint8_t*>(b)));
}

void TDealList::Insert(const DealRec& deal)
{
    uint8_t bytes[kDealRecSize];
    deal.Pack(bytes);
    InsertSorted(bytes);
}

DealRec TDealList::Get(int32_t index) const
{
    const void* record = At(index);
    // Where the list has no such record the caller gets a default DealRec, not a null to test for.
    return record ? DealRec::Unpack(static_cast<const uint8_t*>(record)) : DealRec{};
}

void TDealList::Read(TStream& s)
{
    // Comes before the failure test, so a stream that has already failed leaves the list empty.
    DeleteAll();
    if (s.Failed()) return;
    uint8_t sizeBytes[2] = {};
    s.ReadBytes(sizeBytes, 2);
    const int32_t elementSize = sizeBytes[0] | (sizeBytes[1] << 8);
    const int32_t count = s.ReadLong();
    if (s.Failed()) return;
    const int32_t left = s.BytesLeft();
    // Checked before the loop so that a damaged count cannot start a huge read. A negative
    // BytesLeft switches off the length test, and the 64-bit product keeps a large count from
    // overflowing.
    if (elementSize != kDealRecSize || count < 0 || count > kMaxStreamRecords ||
        (left >= 0 && int64_t(count) * kDealRecSize > left)) {
        s.SetFailed();
        return;
    }
    for (int32_t i = 0; i < count; ++i) {
        uint8_t bytes[kDealRecSize];
        s.ReadBytes(bytes, kDealRecSize);
        // Records already appended stay in the list here; TTradeMgr::Read then drops the whole
        // list.
        if (s.Failed()) return;
        const DealRec d = DealRec::Unpack(bytes);
        // A list with a negative fCommodity accepts deals in any traded commodity.
        const bool sound = IsCountryId(d.fBuyer) && IsCountryId(d.fSeller) && d.fBuyer != d.fSeller &&
                           IsTradedCommodity(d.fCommodity) && (fCommodity < 0 || d.fCommodity == fCommodity);
        if (!sound) {
            DeleteAll();
            s.SetFailed();
            return;
        }
        // Keeps the saved order; the records are not sorted again.
        Append(bytes);
    }
}

// --- Saved form --------------------------------------------------------------------------------------

namespace {

void WriteDouble(TStream& s, double v)
{
    uint64_t bits = 0;
    // Copies the bit pattern, so the exact value survives. The shifts below put the low byte first
    // on any machine.
    std::memcpy(&bits, &v, sizeof bits);
    uint8_t bytes[8];
    for (int i = 0; i < 8; ++i) bytes[i] = uint8_t(bits >> (8 * i));
    s.WriteBytes(bytes, 8);
}

double ReadDouble(TStream& s)
{
    uint8_t bytes[8] = {};
    s.ReadBytes(bytes, 8);
    uint64_t bits = 0;
    for (int i = 0; i < 8; ++i) bits |= uint64_t(bytes[i]) << (8 * i);
    double v = 0;
    std::memcpy(&v, &bits, sizeof v);
    return v;
}

void ReadLittleEndianShorts(TStream& s, int16_t* values, int count)
{
    for (int i = 0; i < count; ++i) values[i] = s.ReadShort();
}

bool SoundRecord(const CommodityMarketRec& r)
{
    // A country adds at most one to each count in a round, so a larger number cannot come from the
    // tallies.
    auto count = [](int16_t n) { return n >= 0 && n <= kNumCountries; };
    // An infinite or NaN weight would spoil the next price computed from it. Orders and totals are
    // not tested.
    return ValidPrice(r.fPrice) && ValidPrice(r.fPreviousPrice) && ValidPrice(r.fBasePrice) &&
           count(r.fBidderCount) && count(r.fOffererCount) && std::isfinite(r.fSupplyWeight);
}

} // namespace

void TTradeMgr::Write(TStream& s) const
{
    // The field order and widths must match Read exactly. The deal lists come after all the
    // records, and the commodity cursor and deal index are not saved.
    for (const CommodityMarketRec& r : fMarket) {
        s.WriteShort(r.fPreviousPrice);
        s.WriteShort(r.fPrice);
        s.WriteShort(r.fBidderCount);
        s.WriteShort(r.fOffererCount);
        WriteDouble(s, r.fSupplyWeight);
        s.WriteShort(r.fTotalOffered);
        s.WriteShort(r.fBasePrice);
        WriteBigEndianShorts(s, r.fOrders.data(), kNumCountries);
        WriteBigEndianShorts(s, r.fOfferedThisRound.data(), kNumCountries);
        WriteBigEndianShorts(s, r.fLargestOffer.data(), kNumCountries);
    }
    for (const auto& list : fDeals) list->Write(s);
}

void TTradeMgr::Read(TStream& s)
{
    // Read into copies: a stream that ends early or is damaged leaves the manager as it was.
    std::array<CommodityMarketRec, kNumTradedCommodities> market = fMarket;
    // The older layout holds the three country arrays low byte first and ends each record with two
    // bytes of padding; the other fields are the same in both.
    const bool oldLayout = EffectiveReadVersion() < kVersionMarketBigEndian;
    for (CommodityMarketRec& r : market) {
        r.fPreviousPrice = s.ReadShort();
        r.fPrice = s.ReadShort();
        r.fBidderCount = s.ReadShort();
        r.fOffererCount = s.ReadShort();
        r.fSupplyWeight = ReadDouble(s);
        r.fTotalOffered = s.ReadShort();
        r.fBasePrice = s.ReadShort();
        if (oldLayout) {
            ReadLittleEndianShorts(s, r.fOrders.data(), kNumCountries);
            ReadLittleEndianShorts(s, r.fOfferedThisRound.data(), kNumCountries);
            ReadLittleEndianShorts(s, r.fLargestOffer.data(), kNumCountries);
            // Must be consumed, or every later record would be read two bytes off.
            s.ReadShort(); // padding
        } else {
            ReadBigEndianShorts(s, r.fOrders.data(), kNumCountries);
            ReadBigEndianShorts(s, r.fOfferedThisRound.data(), kNumCountries);
            ReadBigEndianShorts(s, r.fLargestOffer.data(), kNumCountries);
        }
        // Tested before SoundRecord, so values from a broken read are not judged.
        if (s.Failed()) return;
        if (!SoundRecord(r)) {
            s.SetFailed();
            return;
        }
    }
    std::array<std::unique_ptr<TDealList>, kNumTradedCommodities> deals;
    for (int c = 0; c < kNumTradedCommodities; ++c) {
        deals[size_t(c)] = std::make_unique<TDealList>();
        // Set before Read, which uses it to refuse deals for another commodity.
        deals[size_t(c)]->fCommodity = int16_t(c);
        deals[size_t(c)]->Read(s);
        if (s.Failed()) return;
    }
    // Reached only when every record and list was read without failure, so prices and deals change
    // together. The old lists are destroyed here, and pointers into them end with them.
    fMarket = market;
    fDeals = std::move(deals);
}
