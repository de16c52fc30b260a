// The map view manager's part in the Board of Trade and the transport ledger: it prepares one commodity row
// of the Board of Trade from the great power's current order, writes a row's setting back when the screen
// is left, and fills one line of the transport ledger (its limits, its steppers, its texts).
#pragma once

#include <cstdint>
#include <string>

class TView;
class TTradeCluster;
class TGreatPower;

// Commodity c's row (0-16) of the Board of Trade for great power p (0-6).
void SetupCommodityBidView(TTradeCluster& row, int32_t commodity, int32_t power);
// The row's setting becomes the power's order: a buy order, or the quantity offered (0 none).
void CommitCommodityBid(TTradeCluster& row, int32_t commodity, int32_t power);
// The ledger's line of commodity c (-1 the total line) for the power, found in the ledger's 'main' view.
void FillTransportRow(int32_t commodity, int32_t power, TView* main);

// A ledger line's figures for a commodity with a line of its own (not 1, 7, 10, 16 or 20).
struct TransportRowFigures {
    int32_t fMaximum = 0;       // what the power's territory delivered
    int32_t fCurrent = 0;       // what is ordered carried
    int32_t fFreeCapacity = -1; // what the industry or the people can still take, -1 no limit; never below 0
    std::string fText;          // the info bar's text of the line
};
TransportRowFigures ComputeTransportRow(const TGreatPower& power, int32_t commodity);
// Whether commodity c has a line of its own in the ledger.
bool HasTransportRow(int32_t commodity);
