// Raids on merchant shipping: every deal of the turn passes the home ports of the two sides, where enemy
// blockades and patrols off the port may catch it. Escorts in port may drive raiders off or fight them; a
// caught deal can cost merchant ships (sunk or taken as prizes) and cargo, or be turned back and refunded.
#include <algorithm>

#include "military/UArmyMgr.h"
#include "military/UNavy.h"
#include "oslayer/Bytes.h"
#include "platform/RunTimeRandom.h"
#include "world/countries/UGreatPower.h"
#include "world/diplomacy/TDiplomacyMgr.h"
#include "world/industry/UCity.h"
#include "world/map/UOcean.h"
#include "world/text/TextFormat.h"
#include "world/turn/TSimMgr.h"

namespace {

constexpr uint32_t kTagNavy = os::MakeFourCC("navy");
constexpr uint32_t kTagInterrupted = os::MakeFourCC("rupt");
constexpr uint32_t kTagMerchant = os::MakeFourCC("merc");
constexpr uint32_t kTagItem = os::MakeFourCC("item");
constexpr int kKindSale = 0;     // the power sells
constexpr int kKindPurchase = 1; // the power buys

bool War(int a, int b)
{
    return gDiplomacyMgr && gDiplomacyMgr->AtWarBeforeThisTurn(a, b);
}

TGreatPower* Power(int p)
{
    return p >= 0 && p < kNumGreatPowers ? gGreatPowers[p] : nullptr;
}
TCountry* Country(int c)
{
    return c >= 0 && c < kNumCountries ? gCountries[c] : nullptr;
}

std::string ListItem(int list, int item)
{
    std::string out;
    if (gSimMgr) gSimMgr->GetListString(list, item, out);
    return out;
}

std::string DisplayName(int c)
{
    std::string out;
    TCountry::GetDisplayName(Country(c), out);
    return out;
}

void AppendSummary(BattleReportRec& report, int side, const std::string& text)
{
    CopyToField(report.fSummary[size_t(side)], FieldText(report.fSummary[size_t(side)]) + text);
}

// Marks the power's record of the deal with the partner (its quantity goes to 0).
void MarkDeal(TGreatPower& power, int commodity, int partner, int32_t mark)
{
    // Only the first record still holding a quantity is marked, so two deals with one partner are
    // marked one after the other. The zero quantity makes later walks in RaidMerchantShipping pass
    // over the record.
    for (CommodityOfferRec& record : power.fCommodityOffers[size_t(commodity)])
        if (record.fCountry == partner && (record.fKind == kKindSale || record.fKind == kKindPurchase) &&
            record.fQuantity != 0) {
            record.fValue = mark;
            record.fQuantity = 0;
            return;
        }
}

} // namespace

// Takes the power's first escort force in the list and picks its ships afresh for one deal. A ship
// at full hull joins with the given chance; a damaged one never does and draws no random number.
// The result is null without an escort force, and may have nobody selected.
TTaskForce* TNavyMgr::SelectEscorts(int power, int percent)
{
    TTaskForce* escort = nullptr;
    for (TTaskForce* t = fFirstTaskForce; t && !escort; t = t->fNext)
        if (t->fOwner == power && t->fMission == kMissionEscort) escort = t;
    if (escort)
        for (ShipNode& node : escort->fShips)
            node.fSelected =
                node.fShip->fCondition >= GetShipHull(node.fShip) && RunTimeRand() % 100 < percent;
    return escort;
}

// Tries the raiders in list order and stops at the first that catches the deal, filling the record
// only then. Each hostile force near the port makes its own roll, so several forces mean several
// risks. The port must really be a port zone, since the cast to TPortZone is unchecked.
bool TNavyMgr::InterceptShipping(InterceptRec& record, TZone* port, int p, int q)
{
    TGreatPower* power = Power(p);
    if (!port || !power || !power->fCity) return false;
    const int o = static_cast<TPortZone*>(port)->GetOwner();
    const int inUse = power->fMerchantCapacity - power->fFreeMerchantCapacity;
    // The escort chance is the deal's share of the merchant capacity in use: 5 units out of 20
    // give 25, so each undamaged ship joins about one time in four. With nothing in use nobody
    // joins.
    const int d = inUse != 0 ? q * 100 / inUse : 0;
    TTaskForce* escort = SelectEscorts(p, d);
    TZone* offPort = port->fNeighbours.empty() ? nullptr : port->fNeighbours.front();
    for (TTaskForce* r = fFirstTaskForce; r; r = r->fNext) {
        if (r->fDone || r->fShips.empty()) continue;
        const bool blockades = r->fMission == kMissionBlockade && r->fTargetZone == port;
        const bool patrols = r->fMission == kMissionPatrol && offPort && r->fZone == offPort;
        if (!blockades && !patrols) continue;
        // A blockade of a port whose owner is not a great power also stops third parties: the
        // raider need only be at war with that owner. A patrol needs war with the trading power
        // itself.
        const bool hostile =
            (r->fOwner != p && War(r->fOwner, p)) || (o >= kNumGreatPowers && War(r->fOwner, o) && blockades);
        if (!hostile) continue;
        const int cargoRating = std::max<int32_t>(1, power->fCity->GetFleetCargoRating());
        const int selected = escort ? escort->CountSelected() : 0;
        // For a blockade, speed 30 against 25, 4 raiders, 2 selected escorts and 12 units at cargo
        // rating 3 give 50 + 30 - 25 + 4 + 2 + 4 - 10 = 55 percent. At 0 or less the raider never
        // succeeds, at 100 or more it always does.
        const int chance = (blockades ? 50 : 20) + r->GetAverageSpeed10() -
                           power->fCity->GetFleetSpeedRating() + r->GetShipCount() + selected +
                           q / cargoRating - 10;
        if (RunTimeRand() % 100 >= chance) continue;
        bool caught = false;
        if (!escort || escort->fShips.empty() || selected == 0) {
            caught = true;
        } else if (War(p, r->fOwner)) {
            if (TTaskForce::IsOutmatchedBy(r, escort)) {
                BattleReportRec report;
                report.fKind = kReportNaval;
                report.fWinner = 1;
                report.fPlace = r->fZone ? GetZoneNumber(r->fZone) : -1;
                AddFleetToReport(report, 0, r);
                AddFleetToReport(report, 1, escort);
                UpdateFleetReport(report, 0, r);
                UpdateFleetReport(report, 1, escort);
                if (gAddNavalReport) gAddNavalReport(report);
            } else {
                ResolveSeaBattle(r, escort);
            }
            // Once escorts at war with it have met this raider, it cannot take the deal, whatever
            // the outcome. The next raider still may, and the selected escorts are counted again
            // for it.
            continue;
        } else {
            // Here the raider is at war with the port's owner only, so no battle is fought and the
            // escorts merely deter: against an escort value of 100 the raider needs at least 301.
            caught = 3 * escort->GetTotalValue() < r->GetTotalValue();
        }
        if (!caught) continue;
        record = InterceptRec{r->fOwner, 0, r};
        if (War(p, r->fOwner)) {
            // With 5 raiding ships m is 15: rolls 0 to 14 capture, 15 to 29 sink, and 30 or more
            // only turn the deal back. Without war between raider and power no ships are lost.
            const int roll = RunTimeRand() % 100;
            const int m = r->GetShipCount() + 10;
            if (roll < m) {
                record.fLossFlags = 2;
            } else if (roll < 2 * m) {
                record.fLossFlags = 1;
            }
        }
        return true;
    }
    return false;
}

// Pass 1 tests each deal at the power's own port, pass 2 at the partner's. Deals marked in pass 1
// have quantity 0 by then, so pass 2 skips them.
void TNavyMgr::RaidMerchantShipping(int pass)
{
    for (int p = 0; p < kNumGreatPowers; ++p) {
        TGreatPower* power = Power(p);
        if (!power || !power->fCity) continue;
        for (int c = 0; c < kNumTradedCommodities; ++c) {
            // The records change as deals are marked: walk a copy (in a list kept between calls), mark the
            // power's own list.
            static std::vector<CommodityOfferRec> deals;
            // Because the list is static, this method must not be entered again while a walk is
            // under way.
            deals.assign(power->fCommodityOffers[size_t(c)].begin(), power->fCommodityOffers[size_t(c)].end());
            for (const CommodityOfferRec& deal : deals) {
                if (deal.fKind != kKindSale && deal.fKind != kKindPurchase) continue;
                const int q = deal.fQuantity;
                if (q == 0) continue;
                const int partner = deal.fCountry;
                const bool buys = deal.fKind == kKindPurchase;
                const int buyer = buys ? p : partner;
                const int seller = buys ? partner : p;
                TZone* port = FindPortZoneByOwnerTile(pass == 1 ? p : partner);
                if (!port) continue;
                InterceptRec record;
                if (!InterceptShipping(record, port, p, q)) continue;
                TTaskForce* raider = record.fRaider;
                const int raiderOwner = record.fRaiderOwner;
                BattleReportRec report;
                report.fSideCountry = {int8_t(raiderOwner), int8_t(p)};
                report.fWinner = 0;
                report.fAttackingSide = 0;
                report.fKind = kReportRaid;
                report.fPlace = raider->fZone ? GetZoneNumber(raider->fZone) : -1;
                CopyToField(report.fTitle[0], DisplayName(raiderOwner));
                CopyToField(report.fTitle[1], DisplayName(p));
                std::string text;
                raider->GetReportText(text);
                CopyToField(report.fSummary[0], text);
                FormatText(text, ListItem(kListRaidTexts, 0),
                           {std::to_string(q), ListItem(kListCommodityNamesInText, c), DisplayName(partner)});
                CopyToField(report.fSummary[1], text);
                // The cargo is at stake for a sale in pass 1 and a purchase in pass 2. Of the
                // other two cases, a purchase caught in pass 1 is cancelled, with money and goods
                // handed back, while a sale caught in pass 2 stands and can only cost ships.
                bool refund = pass == 1;
                bool goodsReturn = pass == 1 && buys;
                const bool cargoAtStake = (pass == 1 && !buys) || (pass == 2 && buys);
                bool cargoTaken = false;
                int reward = q;
                // A sale caught in pass 2 without ship losses changes nothing, so it is not even
                // reported.
                if (record.fLossFlags == 0 && pass == 2 && !buys) continue;
                if (record.fLossFlags != 0) {
                    std::array<int16_t, kNumShipClasses> lost{};
                    const int n = power->fCity->LoseMerchantShips(q, lost.data());
                    if (n != 0) {
                        const bool captured = record.fLossFlags & 2;
                        if (cargoAtStake) {
                            cargoTaken = true;
                            if (TGreatPower* b = Power(buyer)) b->AddTradeQuantity(c, -n);
                        }
                        std::string ships;
                        for (int cls = 0; cls < kNumShipClasses; ++cls) {
                            for (int k = 0; k < lost[size_t(cls)]; ++k) {
                                BattleUnitLineRec line;
                                line.fKind = int16_t(cls);
                                line.fStrength = captured ? 1 : 0;
                                line.fTag = kTagMerchant;
                                report.fLines[1].push_back(line);
                            }
                            if (lost[size_t(cls)] > 0) {
                                std::string part;
                                FormatShipCount(part, cls, lost[size_t(cls)]);
                                ships += (ships.empty() ? "" : ", ") + part;
                            }
                        }
                        AppendSummary(report, 1,
                                      "\n" + ListItem(kListRaidTexts, captured ? 1 : 2) + " " + ships);
                        if (captured && cargoAtStake) {
                            AppendSummary(report, 1,
                                          "\n" + ListItem(kListRaidTexts, 3) + " " + std::to_string(n) + " " +
                                              ListItem(kListCommodityNamesInText, c));
                            BattleUnitLineRec line;
                            line.fKind = int16_t(c);
                            line.fStrength = int16_t(n);
                            line.fTag = kTagItem;
                            report.fLines[1].push_back(line);
                        }
                        if (captured) {
                            // Only a great power with a city takes prizes. Captured ships join its
                            // own counts class by class, held at 32767 to fit 16 bits.
                            if (TGreatPower* prizeTaker = Power(raiderOwner);
                                prizeTaker && prizeTaker->fCity) {
                                for (int cls = 0; cls < kNumShipClasses; ++cls)
                                    prizeTaker->fCity->fShipCounts[size_t(cls)] =
                                        int16_t(std::min(32767, prizeTaker->fCity->fShipCounts[size_t(cls)] +
                                                                    lost[size_t(cls)]));
                                if (cargoAtStake) prizeTaker->AddTradeQuantity(c, n);
                            }
                        }
                        // With q at 6 and n at 4 the reward is 6 + 12 = 18; a plain interruption
                        // earns q alone.
                        reward = q + 3 * n;
                    }
                }
                BattleUnitLineRec interrupted;
                interrupted.fKind = int16_t(c);
                interrupted.fStrength = int16_t(q);
                interrupted.fLevel = int16_t(partner);
                interrupted.fTag = kTagInterrupted;
                // Merchant and cargo lines may already be there, so inserting in front keeps the
                // interrupted deal as side 1's first line.
                report.fLines[1].insert(report.fLines[1].begin(), interrupted);
                if (TAdmiral* admiral = raider->GetFlagshipAdmiral()) admiral->AddSkill(reward);
                const int count = raider->GetShipCount();
                // The ships share three times the reward: 18 among 3 ships gives 54 / 3 = 18 each.
                // The test keeps an empty force from dividing by zero.
                if (count > 0)
                    for (ShipNode& node : raider->fShips) node.fShip->AddExperience(3 * reward / count);
                // Cargo at stake with no ship lost was turned back, so money and goods both
                // return. This matters for a purchase in pass 2, which starts with neither.
                if (cargoAtStake && !cargoTaken) refund = goodsReturn = true;
                // Built after the experience award, so the levels shown include it.
                for (const ShipNode& node : raider->fShips) {
                    BattleUnitLineRec line;
                    line.fKind = node.fShip->fClass;
                    line.fStrength = node.fShip->fCondition;
                    CopyToField(line.fName, node.fShip->fName);
                    line.fLevel = int16_t(node.fShip->fExperience / 100);
                    line.fTag = kTagNavy;
                    report.fLines[0].push_back(line);
                }
                if (gAddNavalReport) gAddNavalReport(report);
                // The price comes from the walked copy, since marking replaces the value in the
                // power's own record.
                const int32_t money = int32_t(q) * deal.fValue;
                if (refund) {
                    if (TCountry* s = Country(seller)) s->AdjustTreasury(-money);
                    if (TCountry* b = Country(buyer)) b->AdjustTreasury(money);
                    // The totals of the round are undone: sales are counted up, purchases down from 0.
                    if (TGreatPower* b = Power(buyer)) b->fPurchasesTotal += money;
                    if (TGreatPower* s = Power(seller)) s->fSalesTotal -= money;
                }
                if (goodsReturn)
                    if (TGreatPower* s = Power(seller)) s->AddTradeQuantity(c, q);
                // Both sides' records are marked where the side is a great power, so the partner's
                // own walk does not handle the deal a second time. A sale caught in pass 2 gets no
                // mark.
                if (TGreatPower* s = Power(seller)) {
                    if (cargoTaken) {
                        MarkDeal(*s, c, buyer, kDealMarkTaken);
                    } else if (goodsReturn) {
                        MarkDeal(*s, c, buyer, kDealMarkReturnedSeller);
                    }
                }
                if (TGreatPower* b = Power(buyer)) {
                    if (cargoTaken) {
                        MarkDeal(*b, c, seller, kDealMarkTaken);
                    } else if (goodsReturn) {
                        MarkDeal(*b, c, seller, kDealMarkReturnedBuyer);
                    }
                }
            }
        }
    }
}
