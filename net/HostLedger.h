// What the host reckons itself of a great power a person plays at another machine, so that what that machine
// reports is bounded by what the host knows, never by the machine's own figures: the goods its stocks may
// gain in a turn (what its towns bring in and its goods orders make), how far its mills and workforce may
// grow, what its goods orders may ask of them, and its money (what the host settled, charged and refunded
// itself, and what the power's industry may have earned that the host cannot see).
#pragma once

#include <array>
#include <cstdint>
#include <span>

class NetMessage;
class TCivUnit;
class TGreatPower;

using StockLedger = std::array<int32_t, 23>;

struct PowerLedger {
    bool known = false; // a state of the power was taken (the game started or was restored here)
    StockLedger
        returnable{}; // falls of its stocks the host took that may come back (an order cut, a sale unsold)
    // The game turn the figures below reckon; they start afresh with each turn.
    int32_t turn = -1;
    StockLedger towns{};        // the most its towns bring in this turn (the largest reckoning of the turn)
    StockLedger production{};   // the most its goods orders make this turn, by the quantities the host holds
    StockLedger gained{};       // what its stocks gained this turn beyond what came back
    int32_t capacityGained = 0; // capacity its mills and factories gained this turn
    int32_t workersGained = 0;  // workers who joined its workforce this turn
    // The city phase: its goods orders produce (their materials used up, the orders renewed afresh) and its
    // workforce eats. `producedTurn` is the last turn whose city phase a state of the power has shown;
    // `cityOwed` a city phase passed that no state showed, which the next one owes.
    int32_t producedTurn = -1;
    bool cityOwed = false;
    // The treasury its machine reported in the wait now open, settled when the wait ends.
    int32_t reportPhase = -1;
    int32_t reportTurn = -1;
    int32_t reported = 0;
    int64_t earnings =
        0; // what its industry may have earned since the last settled report, above the host's figure
    // How much of each stock the money lenders may have sold, as the goods ledger sees it in the last state
    // taken: the fall it showed from the host's copy (what may come back is no stock to sell) and, at the city
    // phase, what the towns brought in that the lenders sold with it. The lenders' money is the price of goods
    // sold: a report's money from them is bounded by these goods (`lenderGoods`, kept from the report of the
    // wait now open), and those it pays for are taken off the ledger when the wait ends.
    StockLedger saleable{};
    StockLedger lenderGoods{};
    bool lenderReport = false;  // the report of the wait now open may hold the lenders' money
    int64_t besideLenders = 0; // what the industry may have earned in the wait besides the lenders' money
};

// A power first heard of, or heard of again after its seat changed hands: what it holds may come back.
void MeetLedger(PowerLedger& ledger, const TGreatPower& power);

// Whether the goods, mills, workforce and goods orders a client's city state (type 25) or country state (type
// 44) gives its power lie within what the host reckons the power could have this turn. `after` is the ledger
// once the state is taken. A stock must also have fallen by what the goods orders took for their materials
// (set or raised, and renewed at each city phase) and, after a city phase, by the workforce's meal; a stock
// that did not is taken as risen by as much.
bool IndustryAllowed(const NetMessage& state, const TGreatPower& power, const PowerLedger& ledger,
                     PowerLedger& after);

// The most the power's land brings into stock in a turn: what its towns linked to the capital yield, as the
// city phase collects it.
StockLedger TownIntakeBound(const TGreatPower& power);
// What the goods orders the host holds make in a turn, by output commodity.
StockLedger OrdersOutput(const TGreatPower& power);
// What a workforce of that many eats at the city phase when the food is there (of grain, produce, fish,
// livestock and canned food together).
int32_t MealOf(int32_t workers);
// At the end of the city phase's wait: a power whose machine showed no state of it owes the phase's
// production and meal to its next state.
void NoteCityPhase(PowerLedger& ledger, int32_t turn);

// Money. The host's copy of the treasury moves by what the host settles (deals, sales, purchases, the
// nations' payments, the raids, land sold, upkeep) and by what it charges and refunds itself (the consulates,
// embassies, grants and civilian work it takes); a report of the power's machine is taken only within what
// the power's industry may have earned beside (the gold and gems its towns bring in, the money lenders' sale
// of its stocks when it is in debt).

// The most the treasury may have gained above the host's figure since the last settled report, at the wait of
// the given phase: the gold and gems its towns bring in (the city phase), and `lenderMoney`, what the money
// lenders paid for stocks the goods ledger saw fall (with `inDebtOnly`, only while the host's figure is below
// 0, as the lenders sell only then), never beyond what the last good they sold could bring.
int64_t EarningsAllowance(const TGreatPower& power, int32_t phase, bool inDebtOnly, int64_t lenderMoney);
// What the money lenders pay for the goods, at a quarter of the market price.
int64_t LenderPrice(const StockLedger& goods);
// The money lenders' sale of the report's goods (`lenderGoods`, walked in the lenders' order) that pays at least
// `money`: those goods are sold for good (the falls they were come back no more, and what was more than a fall
// used the turn's intake). What the sale pays; -1, the ledger untouched, when the goods could not bring so much.
int64_t TakeLenderSale(PowerLedger& ledger, int64_t money);
// What the power's player may call off for the money back: the grants and the missions the host holds for it,
// and its civilians' work.
int64_t Refundable(const TGreatPower& power);
// Takes a report of the treasury, or refuses it (false) when it passes what the host can account for: above the
// host's figure, the towns' gold and gems and what the player may have called off, the rest is the money
// lenders' and their sale must have fallen in the goods ledger.
bool TakeMoneyReport(const NetMessage& state, const TGreatPower& power, PowerLedger& ledger, int32_t turn);
// At the end of the wait: the host's copy becomes the reported treasury, at most the host's own figure and
// what the industry may have earned; what of it is the lenders' money sells the goods it is the price of.
void SettleMoneyReport(TGreatPower& power, PowerLedger& ledger);
// What the power may spend on what the host takes: its treasury with what its industry may have earned in
// this wait, and its credit.
int64_t MoneyAvailable(const TGreatPower& power, const PowerLedger& ledger, int32_t phase, int32_t turn);
// What the city state's diplomacy costs the power, as the diplomacy screen charges it: each new consulate and
// embassy, each new grant, less what withdrawing those the host holds gives back.
int64_t DiplomacyCharge(const NetMessage& state, const TGreatPower& power);
// Charges the host's copy for the city state's diplomacy (DiplomacyCharge), and notes the grants it commits.
void TakeDiplomacy(const NetMessage& state, TGreatPower& power);
// Charges (or refunds, negative) the host's copy of the treasury, telling nobody: the power's machine charged
// itself when its player gave the order.
void ChargeTreasury(TGreatPower& power, int64_t amount);
// After the host paid the turn's grants: a grant given once is done, a renewed one is given again and
// charged, as the power's machine does in its diplomacy phase.
void RenewGrants(TGreatPower& power);
// The money lenders' credit line, reckoned at most as the power's machine reckons it: the income the host
// settled, and the most gold and gems its towns bring in.
void RaiseCreditLine(TGreatPower& power);
