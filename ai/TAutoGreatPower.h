// The great power the computer plays: its turn hooks hand each phase's work to its ministers. It is made
// by the world set-up for every computer-played power (through the hook the computer players install),
// with the three personality kinds of the game's settings.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "world/countries/UGreatPower.h"

class TMission;
class TPlanningInteriorMinister;

constexpr int kNumReservedSupply = 6; // Food, Fabric, Lumber, Paper, Steel, Fuel (commodities 7-12)
constexpr int kNumZoneMarks = 112;
constexpr uint8_t kGivenUpMark = 3;
constexpr int kGivenUpRest = 4; // objective choices, one a turn

class TAutoGreatPower : public TGreatPower {
public:
    static const os::RuntimeClass kRuntimeClass;
    const os::RuntimeClass* GetRuntimeClass() const override { return &kRuntimeClass; }

    std::array<int16_t, kNumReservedSupply> fReservedSupply{};
    // 0 none, 1 candidate, 2 mission made; kGivenUpMark + n a target given up that rests for n more
    // objective choices before it may be a candidate again.
    std::array<uint8_t, kNumProvinceSlots> fProvinceMarks{};
    std::array<uint8_t, kNumZoneMarks> fZoneMarks{};
    std::vector<TMission*> fMissions; // owned, in the order they were added
    // The game's count of arms allowances as this power's record held it; -1 when none was read. A load
    // makes it the game's once the whole file was read.
    int32_t fArmsAllowancesRead = -1;
    // The force figures of the last military phase (ComputeForceNeeds): the next turn's civilian phase reads
    // them (the province an idle engineer fortifies) before the military phase works them out again.
    float fExposedArmyNeed = 0;
    float fGarrisonFigure = 0;
    float fNavyReserveNeed = 0;

    // The power of the country, its ministers made by kind (a kind outside its range makes none).
    void Init(int country, int playerKind, int interiorKind, int foreignKind, int defenceKind);
    TPlanningInteriorMinister* Interior() const;

    // Missions: the one way they enter the list, the first ones of a new power, and their end.
    void AddMission(int type, int province, int zone, int target);
    void CreateInitialMissions();
    // Sea control beside the home port and the escort in it, once the home port exists; made once.
    void CreateHomeSeaMissions();
    bool HasMission(int type, int province, int zone) const;
    // Peace ends the attacks and invasions aimed at the former enemy.
    void MadePeaceWith(int country) override;
    void FreeAllMissions();

    // Turn hooks.
    void RunInteriorMinister() override;
    void RunIndustryTurn() override;
    int16_t CollectTerritoryProduction() override;
    void RunCivilianTurn() override;
    void RunMilitaryTurn() override;
    // The missions' turn: idle garrison units join their province's defence, every mission refreshes its
    // figures and state, and the ones that ended are replaced or dropped.
    void FinishMilitaryTurn() override;
    void RunMissions();
    // Missions read from a file older than their own records are made again from the factory's arguments.
    void RemakeLegacyMissions();
    bool PayMoneyLenders() override;
    // A network game hears that the power lost ("lost" to every machine); a single game shows nothing.
    void ShowGameOver() override;
    void AddIncomingOffer(int country, int code) override;
    void AddProvince(int province) override;
    void RemoveProvince(int province) override;
    void BeConquered(int conqueror) override;
    void AdmitToEmpire(int nation) override;
    void Free() override;
    void SetProvinceCandidate(int province, int value);
    // The target of a mission that ended set aside and holding nothing rests for kGivenUpRest objective
    // choices: remade at once, it would be set aside again at once.
    void MarkGivenUp(int province);
    // A mission taken out of the list gives up its marks: its province's is cleared (or rests, when the
    // mission was given up), and so is its follow-on's when no mission left names that province.
    void ClearMissionMarks(const TMission& mission, bool givenUp);
    // Whether a mission of the list names the province as its own or as its follow-on.
    bool MissionNames(int province) const;

    // The trade round: capacity and bids start afresh; the foreign minister plans imports and offers raw
    // materials; offers are answered by it; the bids are never kept for the next round; what another power
    // asks for may be put on offer beyond the stock (reserved supply), and what of it is unsold is withdrawn
    // when the round ends.
    void StartTradeRound() override;
    void PlaceTradeOrders() override;
    bool HandleTradeOffer(int seller, int quantity, int price, int commodity) override;
    void PostSupplyRequest(int commodity, int asker) override;
    void KeepTradeBids() override {}
    void RecordTrade(int commodity, int quantity, int price) override;
    void ClearTradeBids() override;
    // Four more units of a commodity 7-12 on offer this round: reserved, in stock and bid.
    void AddReservedSupply(int commodity);
    int16_t GetReservedSupply(int commodity) const;
    void SetZoneMark(int zone, int value);

    // War targets, the next military objective and the answers to alliances, protection and an ally's
    // war (ai/MilitaryObjective.cpp). The targets are the per-country flags of the great power.
    bool HasWarTargets() const override;
    // Drops targets that are gone (an empty slot; a minor nation without provinces, with which the power
    // then makes peace); true when a target is left.
    bool PruneWarTargets();
    void AddWarTarget(int country) override;
    void DropWarTarget(int country) override;
    void DeclareWar(int enemy, int reason, int nation) override;
    void ReceiveDiplomaticNotice(int from, int code) override;
    bool WantsAllianceWith(int power) const override;
    uint8_t AskPlayerOnNationAttacked(int nation, int attacker) override;
    uint8_t AskPlayerToJoinWar(int a, int b, int side) override;
    void PlanMilitaryObjective() override { ChooseMilitaryObjective(); }
    void ChooseMilitaryObjective();
    void MarkCandidateProvinces();
    float ScoreProvince(int province, int route, int via) const;
    float ScoreSeaZone(int zone) const;
    // Modes: 1 land balance, 2 sea balance, 3 garrison, 4 fleet spread, 5 relation, 6 province value,
    // 7 zone value. A relation or mean value of 0 gives the neutral factor 1.
    float ObjectiveFactor(int mode, int province, int zone, int country) const;

    // Force needs, mission staffing and purchases (ai/ForceNeeds.cpp).
    void ComputeForceNeeds();
    void UpdateMissions() override { ReplaceFinishedMissions(); }
    void ReplaceFinishedMissions();
    void SelectActiveMissions();
    void AssignForces();
    // Counts, for the run's report, the provinces without exactly one defence mission and the free
    // forces left while a mission that acts still wants some.
    void CheckStaffing() const;
    void BuyUnits();
    float GetUnitKindCost(int kind, bool withoutLabour) const;
    // Labour prices by worker type (1 untrained, 2 trained, else expert), computed once a turn for all.
    static float GetLabourCost(int workerType);
    // Purchases ordered this game, by kind of force (not saved; the report reads them).
    static int32_t sArmyPurchases;
    static int32_t sShipPurchases;
    static int16_t sFirstPurchaseTurn;

    // Diplomacy: the foreign minister answers the offers and runs the power's foreign policy.
    void AnswerIncomingOffers() override;
    void RunForeignPolicy() override;

    void Write(TStream& s) const override;
    void Read(TStream& s) override;
};

// The price of a ship class from the current prices of its materials.
float GetShipClassCost(int shipClass);
// Starts the shared caches and counters of the computer players afresh (a new game, a loaded game).
void ResetComputerPlayerCaches();
struct ComputerPlayerFacts;
void GatherComputerPlayerFacts(ComputerPlayerFacts& out);

// Whether a's war is one-sided against b: a is at war with someone, and some great power is at war with a
// while b is not at war with that power.
bool IsWarOneSided(int a, int b);

// Makes every computer-played great power of the running game a TAutoGreatPower (world creation and
// loaded games); null removes the hook.
void InstallComputerPlayers(bool install = true);

// Hands a person's great power to the computer: a new computer power with personality kinds drawn from the
// run-time generator (defence mod 5, foreign mod 6, interior mod 4, in that order) takes over the whole
// state of the old one, which is freed; it gets its first missions, counts every country the power is at
// war with as an enemy in its per-country flags, and the game's player kind of the power becomes computer.
// Returns the new power; null (nothing changed) for a power that does not exist or no person plays.
TAutoGreatPower* HandPowerToComputer(int power);
