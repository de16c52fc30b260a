// Puts a computer power with its ministers in a great power's place, as world creation and a load make it.
#pragma once

#include "ai/TAutoGreatPower.h"
#include "world/countries/UCountry.h"
#include "world/countries/UGreatPower.h"
#include "world/hooks/WorldHooks.h"
#include "world/industry/UCity.h"

namespace gametest {

inline TAutoGreatPower* PutComputerPowerAt(int id, int interiorKind, int foreignKind, int defenceKind)
{
    if (gCountries[id]) gCountries[id]->Free();
    auto* power = new TAutoGreatPower;
    gCountries[id] = power;
    gGreatPowers[id] = power;
    power->Init(id, kPlayerComputerKind, interiorKind, foreignKind, defenceKind);
    power->SetInitialStocks(*power->fCity);
    return power;
}

} // namespace gametest
