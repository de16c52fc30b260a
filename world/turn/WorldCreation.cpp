// Making a game's world: the managers, the ocean and map from a seed text, and the countries.
#include <algorithm>
#include <cctype>

#include "framework/UAnimator.h"
#include "oslayer/Fs.h"
#include "platform/WAssetMgr.h"
#include "world/countries/UCountry.h"
#include "world/countries/UGreatPower.h"
#include "world/countries/UMinor.h"
#include "world/diplomacy/TDiplomacyMgr.h"
#include "world/hooks/ArmyHooks.h"
#include "world/hooks/MapViewHooks.h"
#include "world/hooks/NavyHooks.h"
#include "world/hooks/NetworkHooks.h"
#include "world/hooks/WorldHooks.h"
#include "world/industry/UCity.h"
#include "world/managers/TNewsMgr.h"
#include "world/managers/TTechMgr.h"
#include "world/managers/TTradeMgr.h"
#include "world/map/MapSetup.h"
#include "world/map/TOcean.h"
#include "world/map/UMap.h"
#include "world/map/UOcean.h"
#include "world/savedgame/ReadVersion.h"
#include "world/savedgame/USavedGame.h"
#include "world/text/PlaceNames.h"
#include "world/text/TextFormat.h"
#include "world/turn/TSimMgr.h"
#include "world/units/TCivMgr.h"
#include "world/units/TMilitaryUnit.h"

namespace {

constexpr int kMinorGuardKind = 2;
constexpr int kGarrisonOrder = 2;
constexpr int kRelationWithItself = 256;
constexpr int kWorldCreationStories[] = {1, 2};

// Managers and world may be made only for a new game outside a load, or for a load.
bool Allowed(bool fresh)
{
    return fresh == (gLoadingSavedGame == 0);
}

bool KnownPlayerKind(int kind)
{
    return kind >= kPlayerPerson && kind <= kPlayerRemote;
}

void FreeCountry(int id)
{
    if (id < 0 || id >= kNumCountries) return;
    if (gCountries[id]) gCountries[id]->Free();
    gCountries[id] = nullptr;
    if (id < kNumGreatPowers)
        gGreatPowers[id] = nullptr;
    else
        gMinors[id - kFirstMinor] = nullptr;
}

// A new empty ocean and map in place of the old ones.
void ReplaceOceanAndMap()
{
    if (gOcean) gOcean->Free();
    gOcean = nullptr;
    ResetZoneNumbering();
    gOcean = new TOcean;
    if (gMapMgr) gMapMgr->Free();
    gMapMgr = new TMapMgr;
    gMapMgr->InitNew();
}

// A map named "." and a digit d takes its art from the picture module "Data/PictWv<d>.gob" when
// that file exists; the game keeps the set, so that its saves are drawn in it again.
void OpenWorldPictureModule(TSimMgr& sim, const std::string& mapName)
{
    if (mapName.size() < 2 || mapName[0] != '.' || !std::isdigit(static_cast<unsigned char>(mapName[1])))
        return;
    const int set = mapName[1] - '0';
    if (gAssetMgr && os::FileExists("Data/PictWv" + std::to_string(set) + ".gob"))
        sim.SetWorldPictureSet(int16_t(set));
}

} // namespace

void TSimMgr::CreateWorldManagers(bool fresh)
{
    if (!Allowed(fresh)) return;
    if (fresh) {
        const StartBlockRec defaults = DefaultStartBlock();
        fStartBlock.fPlayerKind = defaults.fPlayerKind;
        fStartBlock.fInterior = defaults.fInterior;
        fStartBlock.fForeign = defaults.fForeign;
        fStartBlock.fDefence = defaults.fDefence;
        fStartBlock.fNetworkGame = 0;
        fStartBlock.fNewMap = 0;
    }
    fStartBlock.fNetworkGame = fNetworkRole != 0 ? 1 : 0;
    fActiveGreatPowers = 0;
    fMinorCount = 0;
    for (int c = 0; c < kNumCountries; ++c)
        if (fActiveCountries[size_t(c)]) (c < kNumGreatPowers ? ++fActiveGreatPowers : ++fMinorCount);

    // The game's animator first, a new one for every game.
    ReplaceGameAnimator();
    if (gDiplomacyMgr) gDiplomacyMgr->Free();
    gDiplomacyMgr = new TDiplomacyMgr;
    gDiplomacyMgr->Init();
    // A new market has every price at its base price and empty deal lists (Init); a new newspaper
    // has empty lists and no story use (Setup).
    // Each old manager is forgotten before its successor is made, since a new one's set-up may look for the
    // current one (the technology manager's ship ratings ask which ship classes the world has).
    TObject::Free(gTradeMgr);
    gTradeMgr = nullptr;
    gTradeMgr = new TTradeMgr;
    TObject::Free(gNewsMgr);
    gNewsMgr = nullptr;
    gNewsMgr = new TNewsMgr;
    // A new technology manager is in its starting state; its invention turns are drawn with the countries.
    TObject::Free(gTechMgr);
    gTechMgr = nullptr;
    gTechMgr = new TTechMgr;
    // The civilian manager makes itself current (and the civilians' jobs count down while it lives).
    delete gCivMgr;
    new TCivMgr;
    // The army manager: no stacks, no reports, no selection.
    if (gArmyHooks.fNewGame) gArmyHooks.fNewGame();
    // The navy: no ships, admirals or task forces.
    if (gNavyHooks.fNewGame) gNavyHooks.fNewGame();
}

bool TSimMgr::CreateRandomWorld(bool fresh, const std::string& seedText, bool flat)
{
    if (!gLoadingSavedGame)
        for (int c = 0; c < kNumCountries; ++c) {
            std::string name;
            MakeCountryName(name, c);
            fCountryNames[size_t(c)] = name;
        }
    if (!Allowed(fresh)) return false;
    ReplaceOceanAndMap();
    if (gLoadingSavedGame) {
        gMapMgr->Reset();
        return true;
    }
    gMapMgr->fFlat = flat ? 1 : 0;
    return MakeMap(*gMapMgr, MapSource::kRandom, seedText, {}, MapSetupDraws());
}

bool TSimMgr::CreateScenarioWorld(int16_t scenarioIndex)
{
    fStartBlock.fScenario = int16_t(scenarioIndex + 1);
    fScenario = true;
    fScenarioError.clear();
    ReplaceOceanAndMap();
    gMapMgr->fFlat = 1;
    // Every machine of a network game builds the scenario's records from the identifier they share.
    if (fNetworkRole != 0 && gMultiplayerGameId != 0) MapSetupDraws().SetState(uint32_t(gMultiplayerGameId));
    if (MakeScenarioMap(*gMapMgr, scenarioIndex, MapSetupDraws(), &fScenarioError)) return true;
    // Without its map there is no scenario world: the map goes, and the game falls back on the built-in map.
    gMapMgr->Free();
    gMapMgr = nullptr;
    return false;
}

void TSimMgr::CreateCountries(bool fresh)
{
    if (!gLoadingSavedGame && gMapMgr && gMapMgr->IsAllocated()) {
        // Each power takes the personalities of the default table's column the map chooses for it.
        const StartBlockRec defaults = DefaultStartBlock();
        const std::array<int16_t, kNumGreatPowers> rows =
            ChoosePersonalityRows(*gMapMgr, fStartBlock.fPlayerKind);
        for (int p = 0; p < kNumGreatPowers; ++p) {
            const int row = rows[size_t(p)];
            if (row < 0 || row >= kNumGreatPowers) continue;
            fStartBlock.fInterior[size_t(p)] = defaults.fInterior[size_t(row)];
            fStartBlock.fForeign[size_t(p)] = defaults.fForeign[size_t(row)];
            fStartBlock.fDefence[size_t(p)] = defaults.fDefence[size_t(row)];
        }
    }
    for (int p = kNumGreatPowers - 1; p >= 0; --p) {
        if (fActiveCountries[size_t(p)])
            CreateGreatPower(int16_t(p), fresh);
        else
            FreeCountry(p);
    }
    for (int c = 0; c < kNumCountries; ++c) {
        if (fActiveCountries[size_t(c)])
            CreateMinor(int16_t(c));
        else if (c >= kFirstMinor)
            FreeCountry(c);
    }
    if (gLoadingSavedGame) return;
    if (gDiplomacyMgr) gDiplomacyMgr->InitRelations();
    if (gMapViewHooks.fRebuildProvinceRegions) gMapViewHooks.fRebuildProvinceRegions();
    if (gTechMgr) gTechMgr->RandomizeInventionYears();
    if (gMapMgr && gMapMgr->IsAllocated()) {
        NameAllProvinces(*gMapMgr);
        // Every machine of a network game names its seas under the game's settings, whatever the host's world
        // was made under; a game alone keeps the patterns its world was made with.
        NameAllZones(fNetworkRole != 0);
        OpenWorldPictureModule(*this, gMapMgr->fMapName);
    }
    if (gNewsMgr)
        for (int story : kWorldCreationStories) gNewsMgr->PostStory(kNewsForEverybody, story, true);
}

void TSimMgr::CreateGreatPower(int16_t power, bool fresh)
{
    if (power < 0 || power >= kNumGreatPowers) return;
    FreeCountry(power);
    int16_t kind = fStartBlock.fPlayerKind[size_t(power)];
    // A kind outside the known ones would leave the slot empty for the kick-off to trip over: the
    // computer plays the power instead.
    if (!KnownPlayerKind(kind)) kind = kPlayerComputer;
    // A computer power is the computer players' own, with the personalities of the settings.
    TGreatPower* gp = nullptr;
    // In a network game a power decided on another machine, and the person's own, have classes of their own.
    if (fNetworkRole != 0 && gMakeNetworkPower)
        if ((gp = gMakeNetworkPower(power, kind))) gp->Init(power, kind == kPlayerPerson ? 1 : 0);
    if (!gp && kind == kPlayerComputer && gMakeComputerPower)
        gp = gMakeComputerPower(power, fStartBlock.fInterior[size_t(power)],
                                fStartBlock.fForeign[size_t(power)], fStartBlock.fDefence[size_t(power)]);
    if (!gp) {
        gp = new TGreatPower;
        gp->Init(power, kind == kPlayerPerson ? 1 : 0);
    }
    gCountries[power] = gp;
    gGreatPowers[power] = gp;
    const bool loading = gLoadingSavedGame != 0;
    switch (kind) {
    case kPlayerPerson:
        if (!loading) fCurrentPower = power;
        if (fresh) gp->SetInitialStocks(*gp->fCity);
        break;
    case kPlayerRemote:
        // Its name is the one its player chose in the network session, which the network game gives.
        if (fresh && fStartBlock.fScenario != 0) gp->SetInitialStocks(*gp->fCity);
        break;
    case kPlayerProxy:
        if (loading) break;
        if (fresh) gp->SetInitialStocks(*gp->fCity);
        if (gDiplomacyMgr) gDiplomacyMgr->SetRelation(power, power, kRelationWithItself);
        break;
    default:
        // A computer power; its first missions are the computer players' own.
        if (loading) break;
        if (fresh) gp->SetInitialStocks(*gp->fCity);
        gp->NameNewUnits();
        break;
    }
    if (power == fCurrentPower && fNetworkRole == 0 && !gPlayerCountryName.empty()) {
        gp->SetName(gPlayerCountryName);
        gp->fOriginalName = gPlayerCountryName;
    }
}

void TSimMgr::CreateMinor(int16_t country)
{
    if (country < kFirstMinor || country >= kNumCountries) return;
    FreeCountry(country);
    if (country >= kFirstMinor + fMinorCount) return;
    TMinor* minor = fNetworkRole == 2 && gMakeNetworkMinor ? gMakeNetworkMinor(country) : nullptr;
    if (!minor) minor = new TMinor;
    gCountries[country] = minor;
    gMinors[country - kFirstMinor] = minor;
    minor->Init(country);
    if (gLoadingSavedGame) return;
    minor->CreateStartingForces();
    const TileRec* capital = gMapMgr ? gMapMgr->GetTile(minor->fCapitalTile) : nullptr;
    if (capital && capital->fProvince >= 0)
        for (int i = 0; i < 2; ++i) {
            auto* unit = new TMilitaryUnit;
            unit->Init(kMinorGuardKind, capital->fProvince, minor, 0);
            unit->SetOrder(kGarrisonOrder, -1);
        }
    minor->NameNewUnits();
}

void TSimMgr::NameCapitals()
{
    if (!gMapMgr) return;
    std::string pattern;
    GetListString(kListCapitalNames, 0, pattern);
    for (int c = 0; c < kNumCountries; ++c) {
        if (!gCountries[c]) continue;
        const int province = gCountries[c]->GetCapitalProvince();
        if (!IsValidProvince(province)) continue;
        std::string name;
        GetCountryName(name, c);
        std::string text;
        if (pattern.empty())
            text = name;
        else
            FormatText(text, pattern, {name});
        if (!text.empty()) gMapMgr->SetProvinceName(province, text);
    }
}

void StartNewGame(int nextScreen)
{
    if (nextScreen == kScreenNewGameSetup && gSimMgr) {
        // A network set-up keeps the game state and its choices; only the turn fields start again.
        TSimMgr& sim = *gSimMgr;
        sim.fTurn = 0;
        sim.fCurrentPower = -1;
        sim.fReservedFlag = 0;
        sim.fPhase = kPhInitializeGame;
        sim.fNoticeFlags = 0;
        sim.fUnitSerial = 0;
        sim.fDecadeVotes = kDefaultDecadeVotes;
        sim.SeedRandom();
        sim.fPhase = kPhCitySiteSelection;
        if (gTurnEngineHooks.fPostShowScreen) gTurnEngineHooks.fPostShowScreen(kScreenNewGameSetup);
    } else {
        if (gSimMgr) gSimMgr->DestroyWorld();
        gSimMgr = new TSimMgr;
        gSimMgr->ResetGameFields();
        TSimMgr::PostStep();
        if (nextScreen != 0 && gTurnEngineHooks.fPostShowScreen) gTurnEngineHooks.fPostShowScreen(nextScreen);
    }
    gSkipOpeningMovie = 1;
}
