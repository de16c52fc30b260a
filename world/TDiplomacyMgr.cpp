// Treaty states, relations and embassies between nations.
#include "world/TDiplomacyMgr.h"

#include <cstddef>

// Keeps tables of 23 by 23 nations, in which the setters ignore ids outside 0-22 and write one
// direction only: setting a toward b leaves b toward a unchanged.
TDiplomacyMgr* gDiplomacyMgr = nullptr;

namespace {
bool IsCountryId(int c) { return c >= 0 && c < 23; }
}

TDiplomacyMgr::TDiplomacyMgr()
{
    // Zero-filled rows would not mean normal relations, so the diagonal starts at 4 too.
    for (auto& row : fTreatyState) row.fill(4);
}

void TDiplomacyMgr::SetTreatyStateFully(int a, int b, int state)
{
    if (IsCountryId(a) && IsCountryId(b)) fTreatyState[size_t(a)][size_t(b)] = int16_t(state);
}

void TDiplomacyMgr::SetRelation(int a, int b, int value)
{
    if (IsCountryId(a) && IsCountryId(b)) fRelation[size_t(a)][size_t(b)] = int16_t(value);
}

void TDiplomacyMgr::ResetEmbassiesOf(int country)
{
    if (!IsCountryId(country)) return;
    for (int other = 0; other < 23; ++other) {
        fEmbassy[size_t(country)][size_t(other)] = 0;
        fEmbassy[size_t(other)][size_t(country)] = 0;
    }
}
