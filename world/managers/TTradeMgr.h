// The trade manager as the great powers ask it: the market price and the quantity on offer of each
// traded commodity, and the order in which the round deals them. The trade round's own work
// replaces this stand-in with the full manager.
#pragma once

#include <array>
#include <cstdint>

class TStream;

class TTradeMgr {
public:
    std::array<int16_t, 17> fPrice{};          // current market price per traded commodity
    std::array<int16_t, 17> fTotalOffered{};   // quantity offered in the market this round

    int16_t GetPrice(int commodity) const;
    // The commodity's base price from the market's table (100, 300 or 900); 0 outside 0-16.
    static int16_t GetBasePrice(int commodity);
    int16_t GetTotalOffered(int commodity) const;
    // The commodity of the two that the round deals first: finished goods 13-16, then materials
    // 7-12, then resources 0-6; within a group in id order.
    static int EarlierInDealOrder(int a, int b);

    // The saved form: prices, then quantities offered.
    void Write(TStream& s) const;
    void Read(TStream& s);
};

extern TTradeMgr* gTradeMgr;
