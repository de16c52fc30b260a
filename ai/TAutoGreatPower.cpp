// The computer great power: set-up with its ministers, its turn hooks and its saved form.
#include "ai/TAutoGreatPower.h"

#include "ai/DefenseMinister.h"
#include "ai/InteriorMinister.h"
#include "platform/McAppStream.h"
#include "world/diplomacy/TDiplomacyMgr.h"
#include "world/hooks/WorldHooks.h"
#include "world/map/UMap.h"
#include "world/savedgame/ReadVersion.h"

const os::RuntimeClass TAutoGreatPower::kRuntimeClass =
    os::DeclareClass<TAutoGreatPower, TGreatPower>("TAutoGreatPower");
static const os::ClassRegistrar sRegisterTAutoGreatPower(TAutoGreatPower::kRuntimeClass);

namespace {

constexpr int kComputerTreasury = 10000;
constexpr int kOfferJoinEmpire = 301;
constexpr int kOfferAlliance = 302;
constexpr int kOfferNonAggression = 303;
constexpr int kOfferOtherEmpire = 306;

template <class T> void Replace(T*& field, T* minister)
{
    TObject::Free(field);
    field = minister;
}

TGreatPower* MakeComputerPower(int power, int interior, int foreign, int defence)
{
    auto* gp = new TAutoGreatPower;
    gp->Init(power, kPlayerComputerKind, interior, foreign, defence);
    return gp;
}

// The map knows no province a power cannot reach yet: every province counts as reachable.
bool Unreachable(int province, int power)
{
    return false;
}

} // namespace

bool IsWarOneSided(int a, int b)
{
    if (!gDiplomacyMgr || !gDiplomacyMgr->AtWarWithAnyone(a)) return false;
    for (int i = 0; i < kNumGreatPowers; ++i)
        if (gDiplomacyMgr->AreAtWar(i, a) && !gDiplomacyMgr->AreAtWar(b, i)) return true;
    return false;
}

void InstallComputerPlayers(bool install)
{
    gMakeComputerPower = install ? &MakeComputerPower : nullptr;
}

void TAutoGreatPower::Init(int country, int playerKind, int interiorKind, int foreignKind, int defenceKind)
{
    TGreatPower::Init(country, playerKind == kPlayerComputerKind ? 0 : playerKind);
    fTreasury = kComputerTreasury;
    fReservedSupply.fill(0);

    TPersonalityDefenseMinister* defence = MakeDefenseMinister(defenceKind);
    if (defence) defence->InitPersonality(country);
    Replace<TDefenseMinister>(fDefenceMinister, defence);

    TForeignMinister* foreign = nullptr;
    if (foreignKind >= 0 && foreignKind <= 5) {
        foreign = new TForeignMinister;
        foreign->Init(country);
        foreign->fPersonality = int16_t(foreignKind);
    }
    Replace(fForeignMinister, foreign);

    TPlanningInteriorMinister* interior = MakeInteriorMinister(interiorKind);
    if (interior) {
        interior->Init(country);
        interior->SetPlanningMode(1, 2);
    }
    Replace<TCityInteriorMinister>(fInteriorMinister, interior);

    fProvinceMarks.fill(0);
    fZoneMarks.fill(0);
}

TPlanningInteriorMinister* TAutoGreatPower::Interior() const
{
    return dynamic_cast<TPlanningInteriorMinister*>(fInteriorMinister);
}

void TAutoGreatPower::RunInteriorMinister()
{
    if (fCity && fInteriorMinister) fInteriorMinister->RunTurn();
}

void TAutoGreatPower::RunIndustryTurn()
{
    if (!fCity) return;
    CollectTerritoryProduction();
    DevelopProvinces();
}

int16_t TAutoGreatPower::CollectTerritoryProduction()
{
    TGreatPower::CollectTerritoryProduction();
    const int16_t fish = fSupply[kFish];
    fSupply[kLivestock] = Clamp16(fSupply[kLivestock] + fish);
    fSupply[kFish] = 0;
    return fish;
}

void TAutoGreatPower::RunCivilianTurn()
{
    if (!fCity || !fInteriorMinister) {
        TGreatPower::RunCivilianTurn();
        return;
    }
    fInteriorMinister->RunCivilians();
}

void TAutoGreatPower::RunMilitaryTurn()
{
    TGreatPower::RunMilitaryTurn();
    if (fCity && fDefenceMinister) fDefenceMinister->RunMilitaryTurn();
}

bool TAutoGreatPower::PayMoneyLenders()
{
    return false;
}

void TAutoGreatPower::AddIncomingOffer(int country, int code)
{
    if (code == kOfferJoinEmpire || code == kOfferNonAggression) return;
    if ((code == kOfferAlliance || code == kOfferOtherEmpire) && IsWarOneSided(country, fID)) return;
    TGreatPower::AddIncomingOffer(country, code);
}

void TAutoGreatPower::AddProvince(int province)
{
    TGreatPower::AddProvince(province);
    if (province >= 0 && province < kNumProvinceSlots) SetProvinceCandidate(province, 1);
}

void TAutoGreatPower::RemoveProvince(int province)
{
    if (province >= 0 && province < kNumProvinceSlots) fProvinceMarks[size_t(province)] = 0;
    TGreatPower::RemoveProvince(province);
}

void TAutoGreatPower::BeConquered(int conqueror)
{
    TGreatPower::BeConquered(conqueror);
    fReservedSupply.fill(0);
    fProvinceMarks.fill(0);
    fZoneMarks.fill(0);
}

void TAutoGreatPower::SetProvinceCandidate(int province, int value)
{
    if (province < 0 || province >= kNumProvinceSlots) return;
    if (value == 1 && Unreachable(province, fID)) value = 0;
    fProvinceMarks[size_t(province)] = uint8_t(value);
}

void TAutoGreatPower::SetZoneMark(int zone, int value)
{
    if (zone >= 0 && zone < kNumZoneMarks) fZoneMarks[size_t(zone)] = uint8_t(value);
}

void TAutoGreatPower::Write(TStream& s) const
{
    TGreatPower::Write(s);
    WriteShortsBE(s, fReservedSupply.data(), kNumReservedSupply);
    s.WriteBytes(fProvinceMarks.data(), kNumProvinceSlots);
    s.WriteBytes(fZoneMarks.data(), kNumZoneMarks);
    s.WriteLong(0); // the missions: none yet
}

void TAutoGreatPower::Read(TStream& s)
{
    TGreatPower::Read(s);
    if (s.Failed() || EffectiveReadVersion() < kVersionMinisterRecords) return;
    ReadShortsBE(s, fReservedSupply.data(), kNumReservedSupply);
    s.ReadBytes(fProvinceMarks.data(), kNumProvinceSlots);
    s.ReadBytes(fZoneMarks.data(), kNumZoneMarks);
    const int32_t missions = s.ReadLong();
    // No mission can be read yet: a file that names some is not one this program wrote.
    if (!s.Failed() && missions != 0) s.SetFailed();
}
