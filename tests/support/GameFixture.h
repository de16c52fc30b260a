// A whole small game on the heap for the saved-game, minor-nation and notice tests: every manager,
// seven great powers and sixteen minor nations on a few provinces of the map, the string lists the
// messages use, and prompts that keep what was shown. A load swaps in new managers and countries,
// so the fixture frees whatever is installed when it ends.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/RunTimeRandom.h"
#include "world/countries/UGreatPower.h"
#include "world/countries/UMinor.h"
#include "world/diplomacy/TDiplomacyMgr.h"
#include "world/hooks/WorldHooks.h"
#include "world/hooks/WorldPromptHooks.h"
#include "world/industry/UCity.h"
#include "world/managers/TNewsMgr.h"
#include "world/managers/TTechMgr.h"
#include "world/managers/TTradeMgr.h"
#include "world/map/MapSetup.h"
#include "world/map/TOcean.h"
#include "world/map/UOcean.h"
#include "world/map/UMap.h"
#include "world/savedgame/ReadVersion.h"
#include "world/savedgame/LoadErrors.h"
#include "world/savedgame/USavedGame.h"
#include "world/text/PlaceNames.h"
#include "world/turn/TSimMgr.h"

namespace gametest {

class TKeptPrompts : public TWorldPromptHooks {
public:
    struct Notice {
        int power, kind, argument;
    };
    std::vector<std::string> fMessages;
    std::vector<int> fKindMessages; // the kinds of the messages shown with a title
    std::vector<Notice> fNotices;
    std::vector<int> fSounds;
    void ShowMessageBox(const std::string& text, int) override { fMessages.push_back(text); }
    void ShowMessageOfKind(int kind, const std::string&, const std::string&) override
    {
        fKindMessages.push_back(kind);
    }
    void ShowEventNotice(int power, int kind, int argument) override
    {
        fNotices.push_back({power, kind, argument});
    }
    void PlaySound(int sound) override { fSounds.push_back(sound); }
};

// Country c owns province c: three land tiles in a row of its own, the first its capital, which has
// its own sea to the west (so it is where a great power founds its capital), the last on the coast.
// Provinces of neighbouring ids border each other.
inline void BuildSmallMap(TMapMgr& map)
{
    map.Reset();
    for (int c = 0; c < kNumCountries; ++c) {
        ProvinceRec& p = map.fProvinces[size_t(c)];
        p.fOwner = p.fFirstOwner = int8_t(c);
        const int row = 2 + 2 * c;
        TileRec& sea = map.fTiles[size_t(MakeTileIndex(19, row))];
        sea.fTerrain = kSeaTerrain;
        sea.fTerrainClass = 0;
        sea.fOwner = sea.fFirstOwner = int8_t(kFirstSeaZoneOwner);
        p.fTileCount = 3;
        for (int i = 0; i < 3; ++i) {
            const int tile = MakeTileIndex(20 + i, row);
            p.fTiles[size_t(i)] = int16_t(tile);
            TileRec& t = map.fTiles[size_t(tile)];
            t.fTerrain = 0;
            t.fTerrainClass = 0;
            t.fOwner = t.fFirstOwner = int8_t(c);
            t.fProvince = int16_t(c);
            t.fResource[0] = int8_t((c + i) % 7);
            t.fResourceLevels = 1;
            if (i == 2) t.fCoastSides = DirectionBit(kDirEast);
        }
        p.fCapitalTile = p.fTiles[0];
        p.fName = "Province " + std::to_string(c);
        int n = 0;
        for (int other : {c - 1, c + 1})
            if (other >= 0 && other < kNumCountries) p.fNeighbours[size_t(n++)] = int16_t(other);
        p.fNeighbourCount = int8_t(n);
    }
    map.fMapName = "small";
    map.fMapMade = 1;
}

// A map maker that makes the small map above under any name: the map set-up then derives the province
// records, resources and tile art from its tiles. It makes no sea zones. Like the game's maker it seeds the
// run-time generator from the world's name, so a game made from one name repeats.
class TSmallWorldMaker : public TWorldMapMaker {
public:
    void MakeName(std::string& out) override { out = "Generated"; }
    bool GenerateMap(TMapMgr& map, const std::string& name, std::string*) override
    {
        uint32_t seed = 2166136261u; // FNV-1a of the name
        for (const char ch : name) seed = (seed ^ uint8_t(ch)) * 16777619u;
        RunTimeSrand(seed);
        BuildSmallMap(map);
        map.fMapName = name;
        for (ProvinceRec& p : map.fProvinces) {
            p.fNeighbourCount = 0;
            p.fNeighbours.fill(-1);
        }
        return true;
    }
    void BuildOceanZones() override {}
};

inline std::unique_ptr<TWorldMapMaker> MakeSmallWorldMaker()
{
    return std::make_unique<TSmallWorldMaker>();
}

class TGame {
public:
    TKeptPrompts fPrompts;

    TGame()
    {
        gSimMgr = new TSimMgr;
        gTradeMgr = new TTradeMgr;
        gDiplomacyMgr = new TDiplomacyMgr;
        gTechMgr = new TTechMgr;
        gMapMgr = new TMapMgr;
        gOcean = nullptr;
        gNewsMgr = &fNews;
        InstallWorldPromptHooks(&fPrompts);
        gAutoPlayTurns = 0;
        gMinorRandom = [] { return 12345; };
        // The countries are named by the plain generator from its starting state, whatever games and
        // generators came before in the process, so that every small game has the same names (and the
        // screens drawn from them the same layout).
        InstallPlaceNameHooks(TPlaceNameHooks{});
        SeedPlainPlaceNames(kPlainPlaceNameSeed);
        BuildSmallMap(*gMapMgr);
        TSimMgr& sim = *gSimMgr;
        sim.fStringLists[kListOrdinals] = {"[1]st", "[1]nd", "[1]rd", "[1]th"};
        sim.fStringLists[kListUnitKinds] = std::vector<std::string>(30, "Infantry");
        sim.fStringLists[kListUnitNamePrefix] = {"Fleet"};
        sim.fStringLists[kListLoadRefusals] = std::vector<std::string>(kRefusalNewer + 1, "");
        sim.fStringLists[kListLoadRefusals][kRefusalNotOurs] = "not ours";
        sim.fStringLists[kListLoadRefusals][kRefusalTooOld] = "too old";
        sim.fStringLists[kListLoadRefusals][kRefusalNewer] = "newer";
        sim.fStringLists[kListLoadErrors] = std::vector<std::string>(48, "");
        sim.fStringLists[kListLoadErrors][kLoadErrorDamaged] = "damaged; the game closes";
        sim.fStringLists[kListLoadErrors][kLoadErrorNotLoaded] = "damaged";
        sim.fStringLists[kListLoadErrors][kLoadErrorForbidden] = "may not be read";
        sim.fStringLists[10059] = {"lenders0", "lenders1", "lenders2", "lenders3", "lenders4"};
        for (auto*& c : gCountries) c = nullptr;
        for (auto*& p : gGreatPowers) p = nullptr;
        for (auto*& m : gMinors) m = nullptr;
        gDiplomacyMgr->Init();
        for (int p = 0; p < kNumGreatPowers; ++p) {
            auto* power = new TGreatPower;
            gCountries[p] = power;
            gGreatPowers[p] = power;
            power->Init(p, p == 0 ? 1 : 0);
            power->SetInitialStocks(*power->fCity);
        }
        for (int m = kFirstMinor; m < kNumCountries; ++m) {
            auto* nation = new TMinor;
            gCountries[m] = nation;
            gMinors[m - kFirstMinor] = nation;
            nation->Init(m);
        }
        gDiplomacyMgr->InitRelations();
        // The towns' links as the founding of the capitals leaves them (a load marks them again).
        for (TGreatPower* power : gGreatPowers) power->MarkConnectedTowns(nullptr);
        sim.fCurrentPower = 0;
    }

    ~TGame()
    {
        for (auto*& c : gCountries) {
            if (c) c->Free();
            c = nullptr;
        }
        for (auto*& p : gGreatPowers) p = nullptr;
        for (auto*& m : gMinors) m = nullptr;
        if (gOcean) gOcean->Free();
        // The small map has no ocean to free its zones with: the port zones made on it (a conquered nation's
        // capital becomes a port town) would stay in the zone list, and the next world made in the process
        // would find the list taken and make no sea zones of its own.
        while (gZoneList) gZoneList->Free();
        ResetZoneNumbering();
        if (gMapMgr) gMapMgr->Free();
        if (gDiplomacyMgr) gDiplomacyMgr->Free();
        TObject::Free(gTechMgr);
        delete gTradeMgr;
        delete gSimMgr;
        gSimMgr = nullptr;
        gTradeMgr = nullptr;
        gDiplomacyMgr = nullptr;
        gTechMgr = nullptr;
        gMapMgr = nullptr;
        gOcean = nullptr;
        gNewsMgr = nullptr;
        InstallWorldPromptHooks(nullptr);
        gMinorRandom = fSavedRandom;
        SeedPlainPlaceNames(fSavedNameState);
        InstallPlaceNameHooks(fSavedNameHooks);
        ResetSavedGameParts();
        gReadVersion = -1;
    }

    TGreatPower& Power(int p) { return *gGreatPowers[p]; }
    TMinor& Minor(int id) { return *gMinors[id - kFirstMinor]; }

private:
    TNewsMgr fNews;
    decltype(gMinorRandom) fSavedRandom = gMinorRandom;
    // The naming the game found (its generator, and the plain generator's state), put back when it ends.
    TPlaceNameHooks fSavedNameHooks = InstalledPlaceNameHooks();
    uint32_t fSavedNameState = PlainPlaceNameState();
};

} // namespace gametest
