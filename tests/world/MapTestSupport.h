// Shared helpers of the map and country tests: memory streams and a small world of managers.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <vector>

#include "oslayer/Bytes.h"
#include "platform/McAppStream.h"
#include "world/countries/UCountry.h"
#include "world/countries/UGreatPower.h"
#include "world/diplomacy/TDiplomacyMgr.h"
#include "world/managers/TTechMgr.h"
#include "world/map/UMap.h"
#include "world/savedgame/ReadVersion.h"
#include "world/text/PlaceNames.h"
#include "world/turn/TSimMgr.h"

namespace maptest {

// The bytes an object writes to a memory stream.
template <class T>
std::vector<uint8_t> WriteBytes(const T& object)
{
    std::vector<uint8_t> block;
    THandleStream s;
    s.Init(&block, 4096);
    object.Write(s);
    block.resize(size_t(s.GetPosition()));
    return block;
}

// Reads an object from bytes as a file of the given version (-1: not a file). Returns true when
// the stream did not fail and every byte was consumed.
template <class T>
bool ReadBytes(T& object, std::vector<uint8_t> bytes, int32_t version = -1, bool* consumedAll = nullptr)
{
    THandleStream s;
    s.Init(&bytes, 1);
    {
        TReadVersionScope scope(version);
        object.Read(s);
    }
    if (consumedAll) *consumedAll = s.GetPosition() == int32_t(bytes.size());
    return !s.Failed();
}

// A field of a saved form overwritten with a value its reader must refuse: 16 bits, or 32 when wide.
struct SavedFormDamage {
    const char* what;
    size_t at;
    int32_t value;
    bool wide;
};

// A fresh object's reader (`make` makes it, the helper frees it) refuses every cut of a saved form short of
// its end, and the form with each damage.
template <class MakeReader> void ExpectEveryCutRefused(const std::vector<uint8_t>& bytes, MakeReader make)
{
    for (size_t cut = 0; cut < bytes.size(); ++cut) {
        auto* target = make();
        EXPECT_FALSE(ReadBytes(*target, std::vector<uint8_t>(bytes.begin(), bytes.begin() + long(cut)),
                               kSavedGameVersion))
            << "cut at " << cut;
        target->Free();
    }
}
template <class MakeReader>
void ExpectDamageRefused(const std::vector<uint8_t>& good, std::initializer_list<SavedFormDamage> damages,
                         MakeReader make)
{
    for (const SavedFormDamage& d : damages) {
        std::vector<uint8_t> bytes = good;
        if (d.wide)
            os::StoreU32LE(bytes.data() + d.at, uint32_t(d.value));
        else
            os::StoreU16LE(bytes.data() + d.at, uint16_t(d.value));
        auto* target = make();
        EXPECT_FALSE(ReadBytes(*target, bytes, kSavedGameVersion)) << d.what;
        target->Free();
    }
}

// The managers a country needs, made fresh for each test and cleared afterwards.
class TestWorld {
public:
    TSimMgr fSim;
    TMapMgr fMap;
    TDiplomacyMgr fDiplomacy;
    TTechMgr fTech;
    TPlaceNameHooks fNameHooks; // the generator installed before, put back at the end

    TestWorld()
    {
        // Countries take the names of the game's list, else the plain generator's, whatever generator an
        // earlier test in the process left installed (a random world's would name them its own way).
        fNameHooks = InstalledPlaceNameHooks();
        InstallPlaceNameHooks(TPlaceNameHooks{});
        gSimMgr = &fSim;
        gMapMgr = &fMap;
        gDiplomacyMgr = &fDiplomacy;
        gTechMgr = &fTech;
        // No unit kind is open to any power until a test opens it.
        fTech.fUnitKindAvail = {};
        fMap.Reset();
        for (auto*& c : gCountries) c = nullptr;
        for (auto*& p : gGreatPowers) p = nullptr;
        fSim.fStringLists[kListOrdinals] = {"[1]st", "[1]nd", "[1]rd", "[1]th"};
        fSim.fStringLists[kListUnitKinds] = std::vector<std::string>(30, "Infantry");
        fSim.fStringLists[kListUnitNamePrefix] = {"Fleet"};
    }
    ~TestWorld()
    {
        for (auto*& c : gCountries) {
            if (c) c->Free();
            c = nullptr;
        }
        for (auto*& p : gGreatPowers) p = nullptr;
        gSimMgr = nullptr;
        gMapMgr = nullptr;
        gDiplomacyMgr = nullptr;
        gTechMgr = nullptr;
        InstallPlaceNameHooks(fNameHooks);
    }

    // Gives the province an owner, a capital tile and that one tile.
    void MakeProvince(int province, int owner, int capitalTile, uint16_t capitalFlags = 0)
    {
        ProvinceRec& r = fMap.fProvinces[size_t(province)];
        r.fOwner = int8_t(owner);
        r.fCapitalTile = int16_t(capitalTile);
        r.fTiles[0] = int16_t(capitalTile);
        r.fTileCount = 1;
        TileRec& t = fMap.fTiles[size_t(capitalTile)];
        t.fTerrain = 0;
        t.fOwner = int8_t(owner);
        t.fProvince = int16_t(province);
        t.fFlags = capitalFlags;
    }
};

} // namespace maptest
