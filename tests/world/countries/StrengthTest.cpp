// Strength tests: army and navy strength, the ratios and their zero denominators, the threat ratio,
// the ministers' leanings, rankings by the spread of the powers' figures, and the score.
#include <gtest/gtest.h>

#include "tests/support/GameFixture.h"
#include "world/countries/Ministers.h"
#include "world/hooks/StrengthHooks.h"
#include "world/units/TMilitaryUnit.h"

using gametest::TGame;

namespace {

// Units of kind 1 cost one Arms each, so their count is the army size.
void GiveArmy(TCountry& country, int size)
{
    for (int i = 0; i < size; ++i) (new TMilitaryUnit)->Init(1, -1, &country, 0);
}

// Only the listed great powers stay in play.
void KeepInPlay(std::initializer_list<int> powers)
{
    for (int p = 0; p < kNumGreatPowers; ++p) gGreatPowers[p]->fStatus = int16_t(kStatusConqueredBase + 1);
    for (int p : powers) gGreatPowers[p]->fStatus = kStatusIndependent;
}

void DropCities()
{
    for (TGreatPower* p : gGreatPowers) {
        delete p->fCity;
        p->fCity = nullptr;
    }
}

std::vector<ShipFigureRec> gShips[kNumGreatPowers];
void ListShips(int power, std::vector<ShipFigureRec>& out)
{
    out = gShips[power];
}

class TShips {
public:
    TShips() { gListShipsOf = ListShips; }
    ~TShips()
    {
        gListShipsOf = nullptr;
        for (auto& s : gShips) s.clear();
    }
};

} // namespace

TEST(Strength, RankingsFollowTheSpreadOfThePowersFigures)
{
    struct Case {
        std::vector<int> armies; // army sizes of powers 0, 1, ...
        std::vector<int> ranks;
    };
    const Case cases[] = {
        {{10, 10, 10, 40}, {2, 2, 2, 3}}, // m 21.5, s 15: 44 lies above m + s only
        {{25}, {2}},                      // a single power ranks 2
        {{0, 0, 0, 0, 0, 0, 100}, {2, 2, 2, 2, 2, 2, 4}},
        {{100, 100, 100, 100, 100, 100, 0}, {2, 2, 2, 2, 2, 2, 0}},
        {{5, 5}, {2, 2}},
    };
    for (const Case& c : cases) {
        TGame game;
        DropCities();
        std::vector<int> inPlay;
        for (size_t p = 0; p < c.armies.size(); ++p) inPlay.push_back(int(p));
        KeepInPlay({});
        for (int p : inPlay) {
            gGreatPowers[p]->fStatus = kStatusIndependent;
            GiveArmy(*gGreatPowers[p], c.armies[size_t(p)]);
        }
        for (size_t p = 0; p < c.armies.size(); ++p)
            EXPECT_EQ(gGreatPowers[p]->RankArmedForces(), c.ranks[p])
                << "power " << p << " of " << c.armies.size();
    }
}

TEST(Strength, IndustryRankingCountsOnlyPowersWithIndustry)
{
    TGame game;
    KeepInPlay({0, 1, 2});
    for (int p = 0; p < 3; ++p)
        for (int b = 0; b <= 6; ++b) gGreatPowers[p]->fCity->fCapacity[size_t(b)] = 0;
    gGreatPowers[2]->fCity->fCapacity[0] = 90;
    EXPECT_EQ(gGreatPowers[0]->RankIndustry(), 2);
    EXPECT_EQ(gGreatPowers[2]->RankIndustry(), 3); // 94 against 4, 4: m 34, s 51.96
    delete gGreatPowers[1]->fCity;
    gGreatPowers[1]->fCity = nullptr;
    EXPECT_EQ(gGreatPowers[1]->RankIndustry(), 0);
    EXPECT_EQ(gGreatPowers[2]->RankIndustry(), 2); // two powers left: 94 and 4, s 63.6
}

TEST(Strength, ArmyStrengthAddsReserveAndArsenal)
{
    TGame game;
    TGreatPower& power = game.Power(1);
    delete power.fCity;
    power.fCity = nullptr;
    EXPECT_EQ(power.GetArmyStrength(), 0.0f); // no units, no industry
    GiveArmy(power, 12);
    EXPECT_EQ(power.GetArmyReserve(), 0);
    EXPECT_EQ(power.GetArmyStrength(), 12.0f);

    TGreatPower& other = game.Power(2);
    GiveArmy(other, 40);
    TCity& city = *other.fCity;
    city.fPopulation->fFreeLabour = 100;
    city.fPopulation->fAvailable.fUntrained = 7;
    city.Stock(kArms) = 50;
    city.fCapacity[3] = 4;
    // reserve = min(100, 7, 50, 20) = 7; arsenal = min(4, 10) = 4.
    EXPECT_EQ(other.GetArmyReserve(), 7);
    EXPECT_EQ(other.GetArmyStrength(), 51.0f);
}

TEST(Strength, NavyStrengthFollowsTheShipClassesOfTheWorld)
{
    TGame game;
    TShips ships;
    TGreatPower& power = game.Power(3);
    gShips[3] = {{9, 0, -1, 650}, {4, 0, -1, 300}}; // 15 + 5 troops
    GiveArmy(power, 6);
    power.fCity->fCapacity[2] = 30;
    power.fCity->fCapacity[4] = 10;
    EXPECT_EQ(power.GetFleetFigure(), 20);
    // F 20 + min(10, army 6) + min(yards, 20).
    EXPECT_EQ(power.GetNavyStrength(), 20.0f + 6 + 10); // building 4 alone
    gTechMgr->fWorldShipClass[8] = 1;
    EXPECT_EQ(power.GetNavyStrength(), 20.0f + 6 + 20); // (10 + 30) / 2
    gTechMgr->fWorldShipClass[11] = 1;
    EXPECT_EQ(power.GetNavyStrength(), 20.0f + 6 + 20); // building 2, capped by F
    EXPECT_EQ(power.GetNavyValue(), 950);
    gShips[3][1].fZone = 4;
    EXPECT_EQ(power.GetNavyValueInZone(4), 300);
    EXPECT_EQ(power.GetMilitaryValue(), 6 * 137 + 650 + 300); // six units of kind 1 and the ships
}

TEST(Strength, RatiosAndTheirZeroDenominators)
{
    TGame game;
    DropCities();
    GiveArmy(game.Power(0), 30);
    GiveArmy(game.Power(1), 20);
    GiveArmy(game.Power(2), 8);
    gDiplomacyMgr->SetTreatyStateFully(1, 2, 2); // 2 is 1's ally
    gDiplomacyMgr->SetTreatyStateFully(2, 1, 2);
    gDiplomacyMgr->fRelation[0][5] = 0;
    // A(0) / (A(1) + 0.25 A(2)) = 30 / 22.
    EXPECT_FLOAT_EQ(game.Power(0).ArmyRatio(1), 30.0f / 22.0f);
    // A power with no army as the other side: the denominator is 0 and the numerator stands.
    EXPECT_FLOAT_EQ(game.Power(0).ArmyRatio(5), 30.0f);
    EXPECT_FLOAT_EQ(game.Power(0).NavyRatio(5), 0.0f);
    gSimMgr->fTurn = 40; // ten years
    EXPECT_FLOAT_EQ(game.Power(0).ArmyRatioWithRelations(5), 30.0f + 10 + 90);
    // Coalitions: flag 0 fights a with half of b; any other flag fights b with a quarter of a.
    EXPECT_FLOAT_EQ(game.Power(0).CoalitionArmyRatio(1, 2, 0), (30.0f + 0.5f * 8) / (20.0f + 0.25f * 8));
    EXPECT_FLOAT_EQ(game.Power(0).CoalitionArmyRatio(1, 2, 1), (30.0f + 0.25f * 20) / (8.0f + 0.25f * 20));
}

TEST(Strength, ThreatRatioByLandWhenBorderingElseBySea)
{
    TGame game;
    DropCities();
    GiveArmy(game.Power(1), 10);
    GiveArmy(game.Power(2), 40);
    GiveArmy(game.Power(4), 10);
    gDiplomacyMgr->SetTreatyStateFully(1, 4, 6); // 4 is at war with 1
    gDiplomacyMgr->SetTreatyStateFully(4, 1, 6);
    ASSERT_TRUE(gDiplomacyMgr->AreAtWar(4, 1));
    // Provinces 1 and 2 are neighbours: (A(2) + 0.5 A_e) / (max(1, A(1)) + 0.5 A_p) = (40 + 5) / 10.
    EXPECT_FLOAT_EQ(game.Power(1).GetThreatRatio(2), 4.5f);
    // Power 5 lies two rows away: by sea, with no navies, 0 / max(1, 0).
    EXPECT_FLOAT_EQ(game.Power(1).GetThreatRatio(5), 0.0f);
}

TEST(Strength, LeaningsComeFromTheMinistersPersonalities)
{
    TGame game;
    TGreatPower& power = game.Power(0);
    ASSERT_NE(power.fForeignMinister, nullptr);
    power.fForeignMinister->fPersonality = 3;
    power.fDefenceMinister->fPersonality = 2;
    EXPECT_FLOAT_EQ(power.GetLeaning1(), 1.5f + 1.3f);
    EXPECT_FLOAT_EQ(power.GetLeaning2(), 0.7f + 1.3f);
    EXPECT_FLOAT_EQ(power.GetLeaning3(), 0.6f + 1.2f);
    EXPECT_FLOAT_EQ(power.GetLeaning4(), 0.5f + 1.3f);
    EXPECT_FLOAT_EQ(power.GetLeaning5(), 0.5f + 1.1f);
    // Plain ministers are of kind 0; a power without ministers leans nowhere.
    EXPECT_FLOAT_EQ(game.Power(1).GetLeaning1(), 0.7f + 1.0f);
    TObject::Free(game.Power(1).fForeignMinister);
    game.Power(1).fForeignMinister = nullptr;
    TObject::Free(game.Power(1).fDefenceMinister);
    game.Power(1).fDefenceMinister = nullptr;
    EXPECT_FLOAT_EQ(game.Power(1).GetLeaning1(), 0.0f);
}

TEST(Strength, ScoreSumsTheNinePartsTimesTheDifficulty)
{
    struct Case {
        int turn, difficulty;
        int ninth, multiplier;
    };
    const Case cases[] = {
        {0, 0, 1000, 10}, {4, 2, 990, 20}, {399, 4, 10, 30}, {400, 3, 0, 25}, {800, 1, -1000, 15}};
    for (const Case& c : cases) {
        TGame game;
        gSimMgr->fTurn = int16_t(c.turn);
        gSimMgr->fDifficulty = int16_t(c.difficulty);
        TGreatPower& power = game.Power(1);
        power.ComputeScore();
        EXPECT_EQ(power.fScoreParts[8], c.ninth) << c.turn;
        EXPECT_EQ(power.fScoreParts[3], 10) << "one province";
        int32_t sum = 0;
        for (int32_t part : power.fScoreParts) sum += part;
        EXPECT_EQ(power.fScoreSum, sum);
        EXPECT_EQ(power.fScoreMultiplier, c.multiplier);
        EXPECT_EQ(power.fScore, c.multiplier * sum / 10);
        EXPECT_EQ(power.ComputeScore(), power.fScore < 0);
    }
}

// A lost game's score: the same parts but the speed of victory, which is 0, whenever the game is lost (late in
// the century the speed part is below 0 and would take points away).
TEST(Strength, ALostGamesScoreHasNoSpeedOfVictory)
{
    for (const int turn : {4, 68, 800}) {
        TGame game;
        gSimMgr->fTurn = int16_t(turn);
        gSimMgr->fDifficulty = 2;
        TGreatPower& power = game.Power(1);
        power.ComputeScore();
        auto parts = power.fScoreParts;
        power.ComputeLostGameScore();
        parts[kScorePartSpeed] = 0;
        EXPECT_EQ(power.fScoreParts, parts) << turn;
        int32_t sum = 0;
        for (int32_t part : parts) sum += part;
        EXPECT_EQ(power.fScoreSum, sum) << turn;
        EXPECT_EQ(power.fScore, 20 * sum / 10) << turn;
    }
}

TEST(Strength, ScoreCountsTheEmpiresProvinces)
{
    TGame game;
    game.Minor(8).fStatus = kStatusEmpireBase + 1;
    game.Power(1).ComputeScore();
    EXPECT_EQ(game.Power(1).fScoreParts[3], 20);
}
