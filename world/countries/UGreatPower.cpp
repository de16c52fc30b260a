// Great powers: construction, game-start set-up, capitals and the saved form.
#include "world/countries/UGreatPower.h"

#include <algorithm>

#include "oslayer/Bytes.h"
#include "platform/McAppStream.h"
#include "world/WorldHelpers.h"
#include "world/countries/Ministers.h"
#include "world/countries/TTurnStartEvent.h"
#include "world/diplomacy/TDiplomacyMgr.h"
#include "world/hooks/MessageHooks.h"
#include "world/industry/UCity.h"
#include "world/map/TTown.h"
#include "world/map/UMap.h"
#include "world/savedgame/ReadVersion.h"
#include "world/turn/TSimMgr.h"
#include "world/units/TCivUnit.h"
#include "world/units/TMilitaryUnit.h"

// Adds to a country what a great power alone has: a city with its industry, ministers, towns,
// civilians, trade tables and turn-start events. At game start Init makes the city and ministers,
// SetInitialStocks fills the city and gives it a real or placeholder capital, and FoundCapital
// settles the site before civilians and forces are placed. The power owns these objects through
// plain pointers, and the first town in fTowns is the capital that the city also points to. Read
// fills an existing power in place, and TakeOverFrom moves a country's state from one power object
// to another.
const os::RuntimeClass TGreatPower::kRuntimeClass = os::DeclareClass<TGreatPower, TCountry>("TGreatPower");
static const os::ClassRegistrar sRegisterTGreatPower(TGreatPower::kRuntimeClass);

TGreatPower* gGreatPowers[kNumGreatPowers] = {};

const char* const kPlaceholderCapitalName = "Capital";

// Columns: commodities 0-22 ('cott' .. 'gold'); rows: difficulty rows 0-4.
const int16_t kStartingStocks[5][kNumCommodities] = {
    {20, 20, 40, 30, 30, 10, 0, 20, 20, 20, 20, 20, 0, 10, 10, 10, 10, 10, 5, 0, 5, 0, 0},
    {5, 5, 10, 5, 5, 2, 0, 20, 10, 15, 8, 10, 0, 5, 5, 0, 0, 10, 5, 0, 5, 0, 0},
    {0, 0, 0, 0, 0, 0, 0, 20, 10, 24, 8, 19, 0, 5, 5, 0, 0, 0, 0, 0, 0, 0, 0},
    {0, 0, 0, 0, 0, 0, 0, 15, 6, 16, 6, 12, 0, 3, 3, 0, 0, 0, 0, 0, 0, 0, 0},
    {0, 0, 0, 0, 0, 0, 0, 15, 6, 16, 6, 12, 0, 3, 3, 0, 0, 0, 0, 0, 0, 0, 0},
};

namespace {

constexpr int16_t kUnlimitedBuildings[] = {7, 8, 9, 10, 13, 14}; // 'ship' 'armo' 'trai' 'univ' 'ware' 'rail'
constexpr int kUnlimitedCapacity = 999;
constexpr int kStartingTransport = 15;
constexpr int kMerchantClass = 1;
constexpr int kEngineerKind = 4; // may be placed on the capital itself
// The four marks are bits of the presence byte in the saved form, so their values must not change.
// A power with its three ministers but no city is written as 7.
constexpr uint8_t kHasForeignMinister = 1;
constexpr uint8_t kHasInteriorMinister = 2;
constexpr uint8_t kHasDefenceMinister = 4;
constexpr uint8_t kHasCity = 8;

bool IsRandomWorld()
{
    // Without a gSimMgr the world counts as a random one.
    return !(gSimMgr && gSimMgr->fScenario);
}

// Record lists: element size (2 bytes), count (4 bytes), then the records.
void WriteNoticeList(TStream& s, const std::vector<DiplomaticNoticeRec>& list)
{
    // The record size is two 16-bit fields, 4 bytes. The reader refuses other sizes, so a new
    // field means changing the number on both sides.
    s.WriteShort(4);
    s.WriteLong(int32_t(list.size()));
    for (const DiplomaticNoticeRec& r : list) {
        s.WriteShort(r.fCode);
        s.WriteShort(r.fCountry);
    }
}

// The list is replaced by the records of the stream, in the stream's order.
bool ReadNoticeList(TStream& s, std::vector<DiplomaticNoticeRec>& list)
{
    const int16_t size = s.ReadShort();
    const int32_t count = s.ReadLong();
    if (s.Failed() || size != 4 || count < 0 || count > kMaxListRecords) {
        s.SetFailed();
        return false;
    }
    // Records are gathered in a local list and moved over at the end, so a failed read leaves the
    // former list whole.
    std::vector<DiplomaticNoticeRec> records;
    for (int32_t i = 0; i < count && !s.Failed(); ++i) {
        DiplomaticNoticeRec r{};
        r.fCode = s.ReadShort();
        r.fCountry = s.ReadShort();
        records.push_back(r);
    }
    if (s.Failed()) return false;
    list = std::move(records);
    return true;
}

void WriteOfferList(TStream& s, const std::vector<CommodityOfferRec>& list)
{
    // Four 16-bit fields and one 32-bit field make 12 bytes.
    s.WriteShort(12);
    s.WriteLong(int32_t(list.size()));
    for (const CommodityOfferRec& r : list) {
        s.WriteShort(r.fKind);
        s.WriteShort(r.fCountry);
        s.WriteShort(r.fQuantity);
        s.WriteShort(r.fFlag);
        s.WriteLong(r.fValue);
    }
}

bool ReadOfferList(TStream& s, std::vector<CommodityOfferRec>& list)
{
    const int16_t size = s.ReadShort();
    const int32_t count = s.ReadLong();
    // The size and the count are checked before a record is read: a different size would put the
    // fields out of step, and a damaged count could make the list grow without bound.
    if (s.Failed() || size != 12 || count < 0 || count > kMaxListRecords) {
        s.SetFailed();
        return false;
    }
    std::vector<CommodityOfferRec> records;
    for (int32_t i = 0; i < count && !s.Failed(); ++i) {
        CommodityOfferRec r{};
        r.fKind = s.ReadShort();
        r.fCountry = s.ReadShort();
        r.fQuantity = s.ReadShort();
        r.fFlag = s.ReadShort();
        r.fValue = s.ReadLong();
        records.push_back(r);
    }
    if (s.Failed()) return false;
    list = std::move(records);
    return true;
}

template <class T> void DeleteOwned(T*& object)
{
    // The pointer is set to null afterwards because the rest of the class tests it to learn
    // whether the object exists.
    TObject::Free(object);
    object = nullptr;
}

// A count read from outside: the stream is failed for one out of 0..limit.
bool ReadCount(TStream& s, int32_t& count, int32_t limit)
{
    count = s.ReadLong();
    if (s.Failed() || count < 0 || count > limit) {
        s.SetFailed();
        return false;
    }
    return true;
}

} // namespace

// --- Construction and set-up ------------------------------------------------------------------

TGreatPower::TGreatPower()
{
    // The credit limit and interest rate are fixed here from the difficulty at construction; Init
    // does not set them again, although it does take the treasury from the current difficulty. The
    // difficulty must therefore be chosen before the powers are made.
    const int difficulty = GameDifficulty();
    fCreditLimit = kBaseCredit[difficulty] * 100;
    fInterestRate = kStartingInterestRate[difficulty];
    fDiplomaticAction.fill(-1);
    fGrant.fill(-1);
    fNoticeArg.fill(-1);
}

// Can be run again on a used power: the city, ministers, towns, civilians and events are freed
// before they are replaced or emptied.
void TGreatPower::Init(int id, int playerKind)
{
    TCountry::Init(id);
    // Comes after TCountry::Init, which has just put the general starting sum of 5000 here.
    fTreasury = kStartingTreasury[GameDifficulty()];
    fHuman = playerKind == 1 ? 1 : 0;
    DeleteOwned(fCity);
    fCity = new TCity;
    fCity->Init(&fCityOwner);
    // Runs after the new city is in place, so the city it tells to drop its capital town is the
    // new one; the old city is already gone.
    FreeTowns();
    fCommittedGrants = 0;
    fTransportCapacity = kStartingTransport;
    fMilitaryTransport = kStartingTransport;
    fNotices.clear();
    fIncomingOffers.clear();
    // Must come before the three assignments below, which would otherwise lose the former
    // ministers.
    FreeMinisters();
    // Every power has its ministers; a computer power's set-up puts its personalities in their place.
    fForeignMinister = new TForeignMinister;
    fForeignMinister->Init(id);
    fInteriorMinister = new TCityInteriorMinister;
    fInteriorMinister->Init(id);
    fDefenceMinister = new TDefenseMinister;
    fDefenceMinister->Init(id);
    for (auto& offers : fCommodityOffers) offers.clear();
    fDiplomaticAction.fill(-1);
    fGrant.fill(-1);
    fEmbargo.fill(0);
    FreeCivilians();
    fAIFlags.fill(0);
    fReady = 1;
    fHistory.clear();
    FreeTurnStartEvents();
    fUpkeep = 0;
}

void TGreatPower::SetInitialStocks(TCity& city)
{
    // Powers not played by a person get row 2 whatever the difficulty, so the setting changes the
    // person's start and not theirs.
    const int row = PlayedByPerson() ? GameDifficulty() : 2;
    for (int c = 0; c < kNumCommodities; ++c) {
        city.Stock(c) = kStartingStocks[row][c];
        city.CheckStocks();
    }
    // ChangeCapacity takes a difference, so the present capacity is subtracted: from 4 the change
    // is 995, which ends at 999.
    for (int16_t building : kUnlimitedBuildings)
        city.ChangeCapacity(building, kUnlimitedCapacity - city.fCapacity[size_t(building)]);
    if (city.fPopulation) {
        // The numbers add up to 7 in both cases; row 0, which only a person at difficulty 0 gets,
        // moves two from the first place to the others.
        if (row == 0)
            city.fPopulation->SetWorkers(2, 3, 2);
        else
            city.fPopulation->SetWorkers(4, 2, 1);
    }
    // In a random world a person at difficulty 2 or more, and a remote power, get a stand-by
    // capital to be settled later by FoundCapital. The other powers have theirs placed now.
    if (IsRandomWorld() && ((fHuman && GameDifficulty() >= 2) || IsRemote()))
        MakePlaceholderCapital(city);
    else
        PlaceCapitalTown(city);
}

void TGreatPower::MakePlaceholderCapital(TCity& city)
{
    // Tile 0 is a mere placeholder, and fCapitalTile is left alone. It must not be -1:
    // FoundCapital reads a town on tile -1 as one for which the rule found no site, and would not
    // choose a tile for it.
    auto* town = new TTown;
    town->Init(kPlaceholderCapitalName, 0, true, fID);
    city.SetCapitalTown(town);
    town->fHasDepot = 1;
    // The power owns the town through this list and the city just points to it; FreeTowns relies
    // on that split.
    fTowns.push_back(town);
}

void TGreatPower::PlaceCapitalTown(TCity& city)
{
    int tile = -1;
    if (!IsRandomWorld()) {
        if (gMapMgr)
            for (int t = 0; t < int(gMapMgr->fTiles.size()); ++t) {
                // The whole map is scanned without stopping, so if several tiles of this owner
                // carry the flag the last one is taken.
                const TileRec& rec = gMapMgr->fTiles[size_t(t)];
                if (rec.fOwner == fID && (rec.fFlags & kTileNationalCapital)) tile = t;
            }
        if (tile == -1 && gShowMessageBox)
            gShowMessageBox("GP#" + std::to_string(fID) + " is missing capitol site");
    } else {
        // The interior minister's rule.
        tile = fInteriorMinister ? fInteriorMinister->ChooseCapitalTile(city) : -1;
    }
    // The tile may still be -1 here. The town is made all the same, so the city has a capital
    // town, but the map is not touched for it.
    fCapitalTile = tile;
    auto* town = new TTown;
    town->Init(kPlaceholderCapitalName, tile, true, fID);
    city.SetCapitalTown(town);
    town->fHasDepot = 1;
    // The capital has to be the first town, so this expects an empty list, as Init leaves it.
    fTowns.push_back(town);
    if (gMapMgr && IsValidTile(tile)) gMapMgr->PlaceCapitalCity(tile, fID);
    // The computer's bonus comes last, when the city already has its capital town.
    if (!PlayedByPerson() && fInteriorMinister) fInteriorMinister->ApplyStartingBonus(city);
}

void TGreatPower::TakeCapitalTownAt(int tile)
{
    if (!fCity || !IsValidTile(tile)) return;
    // A town already standing on the tile ends the call, so asking twice for the same site does
    // not make a second town.
    for (const TTown* town : fTowns)
        if (town->fTile == tile) return;
    // The former capital's town is not freed: it stays in the list and moves to second place when
    // the new one goes in front.
    auto* town = new TTown;
    town->Init(kPlaceholderCapitalName, tile, true, fID);
    town->fHasDepot = 1;
    fCity->SetCapitalTown(town);
    // The capital town is the first.
    fTowns.insert(fTowns.begin(), town);
}

// A power with no town answers false, as there is nothing to place. A capital on a tile without a
// map record, or on one owned by someone else, answers true; the placeholder on tile 0 is found
// this way unless the power happens to own that tile.
bool TGreatPower::IsCapitalUnplaced() const
{
    const TTown* capital = fTowns.empty() ? nullptr : fTowns.front();
    const TileRec* tile = capital && gMapMgr ? gMapMgr->GetTile(capital->fTile) : nullptr;
    return capital && (!tile || tile->fOwner != fID);
}

// A tile of -1 means that no site was given: the capital stays where it is unless the rule below
// picks a place. A null name leaves the names of the province and the town alone.
void TGreatPower::FoundCapital(int tile, const char* name)
{
    TTown* capital = fTowns.empty() ? nullptr : fTowns.front();
    // A random world's capital that nobody placed on the power's land (no site was chosen on the
    // capital-site screen) is placed by the interior minister's rule. One the rule found no site for
    // (tile -1) is not tried again.
    if (capital && tile == -1 && capital->fTile != -1 && IsRandomWorld() && IsCapitalUnplaced()) {
        tile = fInteriorMinister && fCity ? fInteriorMinister->ChooseCapitalTile(*fCity) : -1;
        if (gMapMgr && IsValidTile(tile)) gMapMgr->PlaceCapitalCity(tile, fID);
    }
    if (capital && tile != -1) capital->SetTile(tile);
    // Everything after this goes by fCapitalTile: the province to be named, the tiles for the
    // civilians and the starting forces. It is copied from the town so that the two agree even
    // when no tile was given.
    if (capital) fCapitalTile = capital->fTile;
    if (name) {
        if (gMapMgr) gMapMgr->SetProvinceName(GetCapitalProvince(), name);
        if (capital) capital->SetName(name);
    }
    CollectTerritoryProduction();
    if (fInteriorMinister) fInteriorMinister->CapitalFounded();
    if (IsRandomWorld()) {
        // New civilians stand next to the capital (the engineer may stand on it); on the capital
        // itself when the country has no free tile left.
        auto addCivilian = [this](int kind) {
            int at = gMapMgr ? gMapMgr->FindFreeTileNear(fCapitalTile, kind == kEngineerKind) : -1;
            if (at < 0) at = fCapitalTile;
            // The pointer is not kept here: the unit is given its owner in Init, as in CreateUnit
            // for the military.
            auto* unit = new TCivUnit;
            unit->Init(kind, at, this);
        };
        addCivilian(1);
        addCivilian(4);
        if (fCity) fCity->fShipCounts[kMerchantClass] += 2;
        // A person at difficulty 0 ends with 8 merchant ships and 5 civilians (kinds 1, 4, 1, 0
        // and 2); the others get 2 ships and 2 civilians. The ship counts are added to what the
        // city has.
        if (GameDifficulty() == 0 && PlayedByPerson()) {
            if (fCity) fCity->fShipCounts[kMerchantClass] += 6;
            addCivilian(1);
            addCivilian(0);
            addCivilian(2);
        }
    }
    if (gDiplomacyMgr) gDiplomacyMgr->SetRelation(fID, fID, 256);
    // Left to the end because the starting forces look up the capital's province and port zone,
    // which need the final site.
    CreateStartingForces();
}

// --- Freeing ----------------------------------------------------------------------------------

void TGreatPower::FreeMinisters()
{
    DeleteOwned(fForeignMinister);
    DeleteOwned(fInteriorMinister);
    DeleteOwned(fDefenceMinister);
}

void TGreatPower::FreeTowns()
{
    // The city's pointer is dropped first, as it would otherwise point to a freed town.
    if (fCity) fCity->SetCapitalTown(nullptr);
    for (TTown* town : fTowns) TObject::Free(town);
    fTowns.clear();
}

void TGreatPower::FreeCivilians()
{
    std::vector<TCivUnit*> units;
    // Emptied into a local list first, for the same reason as in TCountry::FreeUnits.
    units.swap(fCivilians);
    for (TCivUnit* unit : units) {
        unit->Detach();
        unit->Free();
    }
}

void TGreatPower::FreeTurnStartEvents()
{
    for (TTurnStartEvent* event : fTurnStartEvents) TObject::Free(event);
    fTurnStartEvents.clear();
}

// The city goes first and its pointer becomes null, so FreeTowns later skips it. TCountry::Free
// must stay last, since it ends by freeing the object itself.
void TGreatPower::Free()
{
    DeleteOwned(fCity);
    fNotices.clear();
    fIncomingOffers.clear();
    FreeMinisters();
    for (auto& offers : fCommodityOffers) offers.clear();
    FreeTowns();
    FreeCivilians();
    fHistory.clear();
    FreeTurnStartEvents();
    TCountry::Free();
}

// Moves a country from one power object to another, for instance with a different class behind the
// same id. The old power is not freed: it is left with what this one had, or with empty lists, and
// remains the caller's to free. The ministers and fHuman are not taken, so this power keeps its
// own. A field added to the class needs a line here too, or its value is lost in the change.
void TGreatPower::TakeOverFrom(TGreatPower& old)
{
    if (&old == this) return;
    // The country's part.
    fName = old.fName;
    fOriginalName = old.fOriginalName;
    fID = old.fID;
    fStatus = old.fStatus;
    fTreasury = old.fTreasury;
    fTradePolicy = old.fTradePolicy;
    fUnitOrdinals = old.fUnitOrdinals;
    fNextUnitSerial = old.fNextUnitSerial;
    fCapitalTile = old.fCapitalTile;
    fCentreTile = old.fCentreTile;
    fProvinces.swap(old.fProvinces);
    // This power's own units go before the others join, or the two forces would be mixed. The old
    // list is then emptied before the loop, so joining a new owner cannot disturb it.
    FreeUnits();
    std::vector<TMilitaryUnit*> units;
    units.swap(old.fUnits);
    for (TMilitaryUnit* unit : units) unit->JoinOwnerForReading(this); // in the same order

    // The figures and tables.
    fFreeMerchantCapacity = old.fFreeMerchantCapacity;
    fMerchantCapacity = old.fMerchantCapacity;
    fTransportCapacity = old.fTransportCapacity;
    fTransportUsed = old.fTransportUsed;
    fCommittedGrants = old.fCommittedGrants;
    fBuyBidCount = old.fBuyBidCount;
    fDiplomaticAction = old.fDiplomaticAction;
    fGrant = old.fGrant;
    fSupply = old.fSupply;
    fTransport = old.fTransport;
    fReserved = old.fReserved;
    fTraded = old.fTraded;
    fTradeBid = old.fTradeBid;
    fIdleTurns = old.fIdleTurns;
    fDelivery = old.fDelivery;
    fStandingBid = old.fStandingBid;
    fMinorTrade = old.fMinorTrade;
    fSalesTotal = old.fSalesTotal;
    fPurchasesTotal = old.fPurchasesTotal;
    fAIFlags = old.fAIFlags;
    fNoticeState = old.fNoticeState;
    fNoticeArg = old.fNoticeArg;
    fCreditLimit = old.fCreditLimit;
    fInterestRate = old.fInterestRate;
    fInterestPaid = old.fInterestPaid;
    fDebtTurns = old.fDebtTurns;
    fMilitaryTransport = old.fMilitaryTransport;
    fReady = old.fReady;
    fFinishedGoodsSold = old.fFinishedGoodsSold;
    fMinorTradeTotal = old.fMinorTradeTotal;
    fEmbargo = old.fEmbargo;
    fScoreParts = old.fScoreParts;
    fScoreSum = old.fScoreSum;
    fScoreMultiplier = old.fScoreMultiplier;
    fScore = old.fScore;
    fUpkeep = old.fUpkeep;
    fDiplomacyPaid = old.fDiplomacyPaid;
    fDiplomacyPaidTurn = old.fDiplomacyPaidTurn;

    // The lists change hands rather than being copied.
    fNotices.swap(old.fNotices);
    fIncomingOffers.swap(old.fIncomingOffers);
    for (size_t c = 0; c < fCommodityOffers.size(); ++c) fCommodityOffers[c].swap(old.fCommodityOffers[c]);
    fHistory.swap(old.fHistory);
    // Freed before the swap, so the old power receives an empty list.
    FreeTurnStartEvents();
    fTurnStartEvents.swap(old.fTurnStartEvents);
    // Must run before the cities are exchanged: it clears the capital town of the city it finds,
    // which has to be this power's former one. The city taken over keeps its pointer to a town in
    // the list that comes with it.
    FreeTowns();
    fTowns.swap(old.fTowns);
    FreeCivilians();
    std::vector<TCivUnit*> civilians;
    civilians.swap(old.fCivilians);
    for (TCivUnit* unit : civilians) unit->JoinOwnerForReading(this);

    // The national industry moves over; the old power keeps the empty one this power was made with.
    std::swap(fCity, old.fCity);
    // A city points back to the fCityOwner member of its power, so after the exchange both must be
    // aimed at their new holders; otherwise the city would refer to a power that may be freed.
    if (fCity) fCity->fOwner = &fCityOwner;
    if (old.fCity) old.fCity->fOwner = &old.fCityOwner;
}

// --- Persistence ------------------------------------------------------------------------------

void TGreatPower::Write(TStream& s) const
{
    // The country's part leads because Read passes the stream to ReadCountryPart first. The order
    // below must match Read step by step.
    TCountry::Write(s);
    s.WriteChar(fHuman);
    s.WriteShort(fFreeMerchantCapacity);
    s.WriteShort(fMerchantCapacity);
    s.WriteShort(fTransportCapacity);
    s.WriteShort(fTransportUsed);
    s.WriteLong(fCommittedGrants);
    s.WriteShort(fBuyBidCount);
    // The ten tables are written at one length although some go by country and others by
    // commodity: both run from 0 to 22, so each table takes 46 bytes.
    for (const CommodityBank* bank : {&fDiplomaticAction, &fGrant, &fSupply, &fTransport, &fReserved,
                                      &fTraded, &fTradeBid, &fIdleTurns, &fDelivery, &fStandingBid})
        WriteShortsBE(s, bank->data(), kNumCountries);
    s.WriteLong(fSalesTotal);
    s.WriteLong(fPurchasesTotal);
    for (const auto& row : fMinorTrade) WriteLongsBE(s, row.data(), kNumCountries);
    s.WriteBytes(fNoticeState.data(), kNumNoticeKinds);
    WriteShortsBE(s, fNoticeArg.data(), kNumNoticeKinds);
    WriteNoticeList(s, fNotices);
    WriteNoticeList(s, fIncomingOffers);
    for (const auto& offers : fCommodityOffers) WriteOfferList(s, offers);

    // Tells the reader which of the four records follow. They are written in the order of the
    // bits, and ReadMinistersAndCity takes them in that order.
    uint8_t presence = 0;
    if (fForeignMinister) presence |= kHasForeignMinister;
    if (fInteriorMinister) presence |= kHasInteriorMinister;
    if (fDefenceMinister) presence |= kHasDefenceMinister;
    if (fCity) presence |= kHasCity;
    s.WriteChar(presence);
    if (fForeignMinister) fForeignMinister->Write(s);
    if (fInteriorMinister) fInteriorMinister->Write(s);
    if (fDefenceMinister) fDefenceMinister->Write(s);
    if (fCity) fCity->Write(s);

    // The lists' own parts of the saved form are empty; each count and its objects follow.
    s.WriteLong(int32_t(fTowns.size()));
    for (const TTown* town : fTowns) town->Write(s);
    s.WriteLong(int32_t(fCivilians.size()));
    for (const TCivUnit* unit : fCivilians) unit->Write(s);
    s.WriteBytes(fAIFlags.data(), kNumCountries);
    s.WriteLong(fCreditLimit);
    s.WriteChar(uint8_t(fInterestRate));
    s.WriteLong(fInterestPaid);
    s.WriteChar(uint8_t(fDebtTurns));
    s.WriteLong(fMilitaryTransport);
    s.WriteChar(fReady);
    s.WriteLong(int32_t(fTurnStartEvents.size()));
    // The list can hold the base event and land sales side by side, so WriteObject is used to let
    // the reader make the right class again. Towns and civilians are of one class and are written
    // directly.
    for (const TTurnStartEvent* event : fTurnStartEvents) s.WriteObject(event);
    s.WriteLong(fFinishedGoodsSold);
    s.WriteLong(fMinorTradeTotal);
    s.WriteBytes(fEmbargo.data(), kNumCountries);
    s.WriteLong(fUpkeep);
}

namespace {

// A minister the presence byte marks is made when missing and read; one it does not mark goes.
template <class T> void ReadMinister(TStream& s, T*& minister, bool present, int power)
{
    // Files older than the ministers' records left a computer power's ministers out: the ones its
    // set-up made stay.
    if (!present && minister && EffectiveReadVersion() < kVersionMinisterRecords) return;
    if (!present) {
        DeleteOwned(minister);
        return;
    }
    // A minister already there is read in place, so a computer power keeps the particular class
    // its set-up chose. A plain one is made only when there is none.
    if (!minister) {
        minister = new T;
        minister->Init(power);
    }
    minister->Read(s);
}

} // namespace

// Handles two layouts: newer files say with a presence byte what follows, older ones leave it to
// be worked out from the status. Returns false when the stream has failed.
bool TGreatPower::ReadMinistersAndCity(TStream& s, int32_t version)
{
    if (version >= kVersionPresenceByte) {
        const uint8_t presence = s.ReadChar();
        if (s.Failed()) return false;
        ReadMinister(s, fForeignMinister, presence & kHasForeignMinister, fID);
        ReadMinister(s, fInteriorMinister, presence & kHasInteriorMinister, fID);
        ReadMinister(s, fDefenceMinister, presence & kHasDefenceMinister, fID);
        // Without the mark no city record follows, so the power's own city is dropped to match the
        // file.
        if (presence & kHasCity) {
            // The city is read in place: a power without one cannot take a city's record.
            if (!fCity) {
                s.SetFailed();
                return false;
            }
            fCity->Read(s);
        } else {
            DeleteOwned(fCity);
        }
        return !s.Failed();
    }
    // Older files hold the ministers and the city exactly when the power is in play.
    if (fStatus == kStatusIndependent) {
        // For a remote power the older layout has no ministers' records, so reading goes straight
        // on to the city.
        if (!IsRemote()) {
            if (!fForeignMinister || !fInteriorMinister || !fDefenceMinister) {
                s.SetFailed();
                return false;
            }
            fForeignMinister->Read(s);
            fInteriorMinister->Read(s);
            fDefenceMinister->Read(s);
        }
        if (!fCity) {
            s.SetFailed();
            return false;
        }
        fCity->Read(s);
    } else {
        // A power that is no longer independent has no records here, so nothing is read and its
        // ministers and city are let go.
        FreeMinisters();
        DeleteOwned(fCity);
    }
    return !s.Failed();
}

// Expects a power that has been through Init, since the city and, in older files, the ministers
// are read into existing objects. It returns at the first failure with part of the state replaced,
// so the caller has to check the stream before using the power.
void TGreatPower::Read(TStream& s)
{
    if (!ReadCountryPart(s)) return;
    const int32_t version = EffectiveReadVersion();
    fHuman = s.ReadChar();
    fFreeMerchantCapacity = s.ReadShort();
    fMerchantCapacity = s.ReadShort();
    fTransportCapacity = s.ReadShort();
    fTransportUsed = s.ReadShort();
    // Older files hold 16 bits here; reading 32 would take 2 bytes of the next field and shift
    // everything after it.
    fCommittedGrants = version >= kVersionGrantsAre32Bit ? s.ReadLong() : s.ReadShort();
    fBuyBidCount = s.ReadShort();
    for (CommodityBank* bank : {&fDiplomaticAction, &fGrant, &fSupply, &fTransport, &fReserved, &fTraded,
                                &fTradeBid, &fIdleTurns, &fDelivery, &fStandingBid}) {
        // Told apart by its address, as the loop sees just a list of tables. An older file has no
        // bytes for this one, so reading it would put the later tables out of step.
        if (bank == &fIdleTurns && version < kVersionIdleTurns) continue; // keeps the constructed values
        ReadShortsBE(s, bank->data(), kNumCountries);
    }
    fSalesTotal = s.ReadLong();
    fPurchasesTotal = s.ReadLong();
    for (auto& row : fMinorTrade) ReadLongsBE(s, row.data(), kNumCountries);
    s.ReadBytes(fNoticeState.data(), kNumNoticeKinds);
    ReadShortsBE(s, fNoticeArg.data(), kNumNoticeKinds);
    if (s.Failed()) return;
    if (!ReadNoticeList(s, fNotices) || !ReadNoticeList(s, fIncomingOffers)) return;
    for (auto& offers : fCommodityOffers)
        if (!ReadOfferList(s, offers)) return;
    if (!ReadMinistersAndCity(s, version)) return;

    // Comes after the city has been read, and also clears that city's capital town, which may
    // still point into the old list.
    FreeTowns();
    int32_t count = 0;
    if (!ReadCount(s, count, kMaxListRecords)) return;
    for (int32_t i = 0; i < count; ++i) {
        auto* town = new TTown;
        fTowns.push_back(town); // owned before its read, which may throw on a cut file
        town->Read(s);
        if (s.Failed()) return;
    }
    // Ties the city to its capital again after FreeTowns cut the link; this relies on the capital
    // being the first town written.
    if (!fTowns.empty() && fCity) fCity->SetCapitalTown(fTowns.front());

    FreeCivilians();
    if (!ReadCount(s, count, kMaxListRecords)) return;
    for (int32_t i = 0; i < count; ++i) {
        auto* unit = new TCivUnit;
        // Joined before the read, as with the military units, so that a unit whose read fails
        // already has an owner.
        unit->JoinOwnerForReading(this);
        unit->Read(s);
        if (s.Failed()) return;
    }

    s.ReadBytes(fAIFlags.data(), kNumCountries);
    fCreditLimit = s.ReadLong();
    // The byte is taken back as a signed number, so a rate of -1, written as FF, returns as -1.
    fInterestRate = int8_t(s.ReadChar());
    fInterestPaid = s.ReadLong();
    fDebtTurns = int8_t(s.ReadChar());
    fMilitaryTransport = s.ReadLong();
    fReady = s.ReadChar();
    if (s.Failed()) return;

    // From here on the fields depend on the file's version, tested in the order in which they were
    // written. A file too old for a group leaves the power's present values in place.
    if (version >= kVersionTurnStartEvents) {
        FreeTurnStartEvents();
        if (!ReadCount(s, count, kMaxListRecords)) return;
        for (int32_t i = 0; i < count && !s.Failed(); ++i) {
            TObject* object = nullptr;
            if (!s.ReadObject(object) || !object) continue;
            // Classes derived from the base event pass as well, so a land sale is kept with its
            // own class. This test is what makes the cast below it valid.
            if (object->IsKindOf(&TTurnStartEvent::kRuntimeClass))
                fTurnStartEvents.push_back(static_cast<TTurnStartEvent*>(object));
            else
                TObject::Free(object); // an object of another class has no place here
        }
        if (s.Failed()) return;
    }
    if (version >= kVersionTradeTotals) {
        fFinishedGoodsSold = s.ReadLong();
        fMinorTradeTotal = s.ReadLong();
    }
    if (version >= kVersionEmbargo) s.ReadBytes(fEmbargo.data(), kNumCountries);
    if (version >= kVersionUpkeep) fUpkeep = s.ReadLong();
}

// The civilians follow the country's fields, with a 16-bit count where the saved game uses 32
// bits.
void TGreatPower::WriteSyncState(TStream& s) const
{
    TCountry::WriteSyncState(s);
    s.WriteShort(int16_t(fCivilians.size()));
    for (const TCivUnit* unit : fCivilians) unit->Write(s);
}

void TGreatPower::ReadSyncState(TStream& s)
{
    TCountry::ReadSyncState(s);
    // A bad country part ends the call before the civilians are freed, so the power then keeps the
    // ones it had.
    if (s.Failed()) return;
    FreeCivilians();
    const int16_t count = s.ReadShort();
    // A negative count, such as FF FF read as -1, fails the stream; by then the old civilians are
    // gone, so the power is left without any.
    if (s.Failed() || count < 0) {
        s.SetFailed();
        return;
    }
    for (int16_t i = 0; i < count; ++i) {
        auto* unit = new TCivUnit;
        unit->JoinOwnerForReading(this);
        unit->Read(s);
        if (s.Failed()) return;
    }
}
