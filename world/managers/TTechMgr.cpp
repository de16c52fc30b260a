// The technology manager's global and the drawing of the invention turns.
#include "world/managers/TTechMgr.h"

#include <algorithm>

#include "platform/SeededRandom.h"

TTechMgr* gTechMgr = nullptr;

namespace {

// The years since 1815 within which each technology 3-28 is invented.
constexpr int8_t kInventionSpan[kNumTechnologies][2] = {
    {0, 0},   {0, 0},   {0, 0},   {1, 5},   {6, 10},  {6, 10},  {6, 10},  {6, 10},  {11, 15}, {11, 15},
    {16, 20}, {21, 25}, {21, 25}, {26, 30}, {26, 30}, {31, 35}, {31, 35}, {36, 40}, {41, 45}, {41, 45},
    {46, 50}, {51, 55}, {56, 60}, {56, 60}, {56, 60}, {61, 65}, {61, 65}, {66, 70}, {66, 70},
};
constexpr int kFirstInvented = 3;

} // namespace

void TTechMgr::GetInventionSpan(int tech, int& firstYear, int& lastYear)
{
    firstYear = lastYear = 0;
    if (tech < 0 || tech >= kNumTechnologies) return;
    firstYear = kInventionSpan[tech][0];
    lastYear = kInventionSpan[tech][1];
}

void TTechMgr::RandomizeInventionYears(uint32_t seed)
{
    for (int t = 0; t < kFirstInvented; ++t) fInventionTurn[size_t(t)] = 0;
    SeededRandom draws(seed);
    for (int t = kFirstInvented; t < kNumTechnologies; ++t) {
        const int first = 4 * kInventionSpan[t][0];
        const int width = 4 * kInventionSpan[t][1] - first + 1;
        // Each span holds more turns than technologies before it, so a free turn is always found.
        int16_t turn;
        do {
            turn = int16_t(first + draws.Next() % width);
        } while (std::find(fInventionTurn.begin(), fInventionTurn.begin() + t, turn) !=
                 fInventionTurn.begin() + t);
        fInventionTurn[size_t(t)] = turn;
    }
}
