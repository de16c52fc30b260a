// The market prices and the deal order.
#include "world/managers/TTradeMgr.h"

#include <cstddef>

TTradeMgr* gTradeMgr = nullptr;

namespace {
bool IsTraded(int c) { return c >= 0 && c < 17; }
int DealRank(int c) { return c >= 13 ? c - 13 : (c >= 7 ? c - 7 + 4 : c + 10); }
} // namespace

int16_t TTradeMgr::GetPrice(int c) const { return IsTraded(c) ? fPrice[size_t(c)] : 0; }
int16_t TTradeMgr::GetBasePrice(int c)
{
    // Raw materials 100 (horses 300), intermediate goods 300 (food 100), finished goods 900.
    static constexpr int16_t kBasePrice[17] = {100, 100, 100, 100, 100, 300, 100, 100, 300,
                                               300, 300, 300, 300, 900, 900, 900, 900};
    return IsTraded(c) ? kBasePrice[c] : 0;
}

int16_t TTradeMgr::GetTotalOffered(int c) const { return IsTraded(c) ? fTotalOffered[size_t(c)] : 0; }

int TTradeMgr::EarlierInDealOrder(int a, int b) { return DealRank(a) <= DealRank(b) ? a : b; }
