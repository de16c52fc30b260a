// The world's country names are drawn afresh for each game; a test that pins a frame showing them gives the
// countries fixed names first.
#pragma once

#include <cstdint>

#include "world/countries/UCountry.h"
#include "world/turn/TSimMgr.h"

inline void GiveCountriesFixedNames()
{
    static constexpr const char* kNames[] = {"Aldora", "Brevia", "Castel", "Dunmark", "Estra", "Fennor",
                                             "Galia",  "Hollin", "Ister",  "Jura",    "Kesh",  "Lorn",
                                             "Merev",  "Nalt",   "Osk",    "Pell",    "Quarn", "Rhos",
                                             "Sallow", "Tarn",   "Ulm",    "Vesk",    "Wend"};
    for (int32_t c = 0; c < 23; ++c) {
        gSimMgr->fCountryNames[size_t(c)] = kNames[c];
        if (gCountries[c]) gCountries[c]->fName = gCountries[c]->fOriginalName = kNames[c];
    }
}
