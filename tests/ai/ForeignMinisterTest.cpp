// The computer power's foreign minister: aid grants and embassies, answers to sellers, the import
// choices, the war test, the answers to diplomatic offers, and its saved record.
#include <gtest/gtest.h>

#include <vector>

#include "ai/ForeignPersonalities.h"
#include "ai/TAutoGreatPower.h"
#include "platform/McAppStream.h"
#include "tests/support/ComputerPowers.h"
#include "tests/support/GameFixture.h"
#include "world/countries/UMinor.h"
#include "world/diplomacy/TDiplomacyMgr.h"
#include "world/managers/TTradeMgr.h"
#include "world/savedgame/ReadVersion.h"
#include "world/turn/TSimMgr.h"

using gametest::TGame;

namespace {

class ForeignMinisterTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        fPower = gametest::PutComputerPowerAt(kId, 0, 1, 0);
        fMinister = static_cast<TPersonalityForeignMinister*>(fPower->fForeignMinister);
        // Every minor nation: no embassy, relation 100.
        for (int m = kFirstMinor; m < kNumCountries; ++m) {
            gDiplomacyMgr->SetEmbassyLevel(0, kId, m);
            gDiplomacyMgr->SetRelation(kId, m, 100);
        }
    }
    int GrantTo(int nation) const { return fPower->fGrant[size_t(nation)]; }

    static constexpr int kId = 3;
    TGame fGame;
    TAutoGreatPower* fPower = nullptr;
    TPersonalityForeignMinister* fMinister = nullptr;
};

TEST_F(ForeignMinisterTest, AidGrantsFollowTheBudgetAndStopAtAThousand)
{
    struct Case {
        int32_t treasury;
        std::vector<int> grants; // to nations 7, 8, 9 (full embassies, best related first)
    };
    const Case cases[] = {
        {12000, {-1, -1, -1}},         // budget 1000: nothing
        {14000, {1000, -1, -1}},       // budget 2000: one grant, then 1000 left
        {60000, {10000, 10000, 5000}}, // budget 25000
    };
    for (int m = kFirstMinor; m < kNumCountries; ++m) gDiplomacyMgr->SetRelation(kId, m, 50);
    for (int m : {7, 8, 9}) {
        gDiplomacyMgr->SetEmbassyLevel(2, kId, m);
        gDiplomacyMgr->SetRelation(kId, m, 200 - m);
    }
    for (const Case& c : cases) {
        fPower->fGrant.fill(-1);
        fPower->fCommittedGrants = 0;
        fMinister->fAidGiven.fill(0);
        fPower->fTreasury = c.treasury;
        fMinister->GrantAid();
        for (int i = 0; i < 3; ++i) EXPECT_EQ(GrantTo(7 + i), c.grants[size_t(i)]) << c.treasury << " nation " << 7 + i;
        for (int m = 10; m < kNumCountries; ++m) EXPECT_EQ(GrantTo(m), -1) << c.treasury;
    }
}

TEST_F(ForeignMinisterTest, AidThatReachesFiveThousandRaisesAConsulateToAnEmbassy)
{
    gDiplomacyMgr->SetEmbassyLevel(1, kId, 9);
    gDiplomacyMgr->SetRelation(kId, 9, 200);
    fMinister->fAidGiven[9] = 4000;
    fPower->fTreasury = 14000; // budget 2000: one grant of 1000 in the second pass
    fMinister->GrantAid();
    EXPECT_EQ(GrantTo(9), 1000);
    EXPECT_EQ(fMinister->fAidGiven[9], 5000);
    EXPECT_EQ(gDiplomacyMgr->GetEmbassyLevel(kId, 9), 2);
}

TEST_F(ForeignMinisterTest, AThirdPassAsksTheBestRelatedNationWithoutOneForAConsulate)
{
    gDiplomacyMgr->SetRelation(kId, 12, 240);
    fPower->fTreasury = 20000; // budget 5000, nobody to give it to
    fMinister->GrantAid();
    EXPECT_EQ(fPower->fDiplomaticAction[12], kActConsulate);
    for (int m = kFirstMinor; m < kNumCountries; ++m)
        if (m != 12) EXPECT_EQ(fPower->fDiplomaticAction[size_t(m)], -1) << m;
}

// The computer's grant to a nation that a person's power (power 0) holds close warns nobody: the jealous
// rival is advice to the person about the person's own grants.
TEST_F(ForeignMinisterTest, AComputerPowersGrantToAPersonsFavouriteWarnsNobody)
{
    ASSERT_NE(gGreatPowers[0], nullptr);
    ASSERT_TRUE(gGreatPowers[0]->fHuman);
    gDiplomacyMgr->SetEmbassyLevel(2, kId, 8);
    gDiplomacyMgr->SetRelation(kId, 8, 200);
    gDiplomacyMgr->SetRelation(0, 8, 250);
    fPower->fTreasury = 14000; // budget 2000: one grant of 1000
    fMinister->GrantAid();
    EXPECT_EQ(GrantTo(8), 1000);
    EXPECT_TRUE(fGame.fPrompts.fKindMessages.empty());
}

std::vector<int> sDealAmounts;

TEST_F(ForeignMinisterTest, SellersAreAnsweredByNeedUrgencyAndCargoSpace)
{
    sDealAmounts.clear();
    const auto saved = gTradeDealExecuted;
    gTradeDealExecuted = [](int, int, int amount, int32_t, int) { sDealAmounts.push_back(amount); };
    fPower->fMerchantCapacity = 3;
    fPower->fFreeMerchantCapacity = 3;
    fPower->fTreasury = 100000;
    // The urgent import: 10 steel offered, 4 wanted, room for 3.
    fMinister->SetUrgentImport(kSteel, 4);
    EXPECT_TRUE(fMinister->AnswerTradeOffer(*fPower, 5, 10, 300, kSteel));
    // A needed commodity: the need falls by what is bought.
    fPower->fFreeMerchantCapacity = 10;
    fMinister->AddCommodityNeed(kCoal, 2);
    EXPECT_TRUE(fMinister->AnswerTradeOffer(*fPower, 5, 6, 100, kCoal));
    EXPECT_EQ(fMinister->fNeeds[kCoal], 0);
    gTradeDealExecuted = saved;
    EXPECT_EQ(sDealAmounts, (std::vector<int>{3, 2}));
}

// The choice every personality starts from, without a personality's own offers.
class PlainForeignMinister : public TPersonalityForeignMinister {
protected:
    void OfferGoods() override {}
    bool AnswerUnneededOffer(int, int, int, int) override { return false; }
};

TEST_F(ForeignMinisterTest, ImportChoicesRankNeedsFirstAndFillShortListsWithNone)
{
    PlainForeignMinister plain;
    plain.Init(kId);
    plain.AddCommodityNeed(kIron, 5);
    plain.AddCommodityNeed(kCoal, 9);
    plain.ChooseImports();
    EXPECT_EQ(plain.fImportChoices, (std::array<int16_t, 4>{kCoal, kIron, TForeignMinister::kNoCommodity,
                                                           TForeignMinister::kNoCommodity}));
    // The earlier choices come after this round's needs.
    plain.fNeeds.fill(0);
    plain.AddCommodityNeed(kWool, 1);
    plain.ChooseImports();
    EXPECT_EQ(plain.fImportChoices,
              (std::array<int16_t, 4>{kWool, kCoal, kIron, TForeignMinister::kNoCommodity}));
}

TEST_F(ForeignMinisterTest, TheWarTestByDifficulty)
{
    // Without a land border the troop lift decides first; a power without ships never wants war.
    for (int16_t d = 0; d <= 4; ++d) {
        gSimMgr->fDifficulty = d;
        for (int k = 0; k < kNumGreatPowers; ++k)
            if (k != kId) EXPECT_FALSE(fMinister->WantsWarWith(k)) << "difficulty " << d << " power " << k;
    }
}

TEST_F(ForeignMinisterTest, DiplomaticOffersAreAnsweredByTheirCode)
{
    // A pact is accepted; an offer to join an empire and a declaration are declined.
    struct Case {
        int16_t code;
        int16_t treatyAfter;
    };
    const Case cases[] = {{kActEmpire, kTreatyNormal}, {305, kTreatyNormal}, {kActNonAggression, kTreatyNonAggression}};
    for (const Case& c : cases) {
        gDiplomacyMgr->SetTreatyStateFully(kId, 5, kTreatyNormal);
        fPower->fIncomingOffers = {{c.code, 5}};
        fPower->fDiplomaticAction.fill(-1);
        fMinister->AnswerProposal(1);
        EXPECT_EQ(gDiplomacyMgr->GetTreatyState(kId, 5), c.treatyAfter) << c.code;
    }
    // The power's own pending offer of the same code is accepted whatever the code.
    gDiplomacyMgr->SetTreatyStateFully(kId, 5, kTreatyNormal);
    fPower->fIncomingOffers = {{kActAlliance, 5}};
    fPower->fDiplomaticAction[5] = kActAlliance;
    fMinister->AnswerProposal(1);
    EXPECT_EQ(gDiplomacyMgr->GetTreatyState(kId, 5), kTreatyAlliance);
    // A position outside the list does nothing.
    fMinister->AnswerProposal(7);
}

TEST_F(ForeignMinisterTest, OnceAYearAFinishedGoodOnOfferCourtsTheBestRelatedNation)
{
    // Clothing, furniture, hardware or arms bid for sale (13-16) move the minister to better its trade
    // policy toward the best-related nation that favours another power; steel does not.
    struct Case {
        int commodity;
        int16_t policy; // toward nation 9 afterwards
    };
    const Case cases[] = {{kClothing, 95}, {kFurniture, 95}, {kHardware, 95}, {kArms, 95}, {kSteel, 100}};
    gSimMgr->fTurn = 4; // the first season of the year
    gDiplomacyMgr->SetRelation(kId, 9, 200);
    fPower->fFreeMerchantCapacity = 0;
    for (const Case& c : cases) {
        fPower->fTradeBid.fill(0);
        fPower->fTradeBid[size_t(c.commodity)] = 5;
        fPower->fTradePolicy.fill(100);
        fMinister->CourtMinorNations();
        EXPECT_EQ(fPower->fTradePolicy[9], c.policy) << "commodity " << c.commodity;
        for (int m = kFirstMinor; m < kNumCountries; ++m)
            if (m != 9) EXPECT_EQ(fPower->fTradePolicy[size_t(m)], 100) << "commodity " << c.commodity << " nation " << m;
    }
}

TEST_F(ForeignMinisterTest, EveryPresentNationWithAFullEmbassyIsProposedATreaty)
{
    // Independent or not, a nation with a full embassy is asked into the empire when it would join (only an
    // independent one would), else offered a pact while the two stand in plain relations.
    struct Case {
        int16_t status;
        int relation;
        int16_t action;
        const char* what;
    };
    const Case cases[] = {
        {kStatusIndependent, 250, kActEmpire, "independent, would join"},
        {kStatusIndependent, 150, kActNonAggression, "independent, would not join"},
        {int16_t(kStatusEmpireBase + kId), 250, kActNonAggression, "in this power's empire"},
        {int16_t(kStatusEmpireBase + 1), 150, kActNonAggression, "in another power's empire"},
        {int16_t(kStatusConqueredBase + 1), 150, kActNonAggression, "out of play"},
    };
    gSimMgr->fTurn = 4; // not this power's season for the great powers' treaties
    for (const Case& c : cases) {
        gCountries[9]->fStatus = kStatusIndependent;
        for (int p = 0; p < kNumGreatPowers; ++p)
            if (p != kId) gDiplomacyMgr->SetRelation(p, 9, 50);
        gDiplomacyMgr->SetRelation(kId, 9, c.relation);
        gDiplomacyMgr->SetEmbassyLevel(2, kId, 9);
        gDiplomacyMgr->SetTreatyStateFully(kId, 9, kTreatyNormal);
        gCountries[9]->fStatus = c.status;
        fPower->fDiplomaticAction.fill(-1);
        fMinister->ProposeTreaties();
        EXPECT_EQ(fPower->fDiplomaticAction[9], c.action) << c.what;
        for (int m = kFirstMinor; m < kNumCountries; ++m)
            if (m != 9) EXPECT_EQ(fPower->fDiplomaticAction[size_t(m)], -1) << c.what << " nation " << m;
    }
}

TEST_F(ForeignMinisterTest, ANationIsAskedIntoTheEmpireWhenItsOwnTestWouldHaveItJoin)
{
    // The nation's relation toward this power must be 250 or more with no other great power's within 10 of it,
    // above or below, counting every great power there is, in play or not; a nation that would not join is
    // offered a pact.
    constexpr int kNation = 9, kRival = 5;
    struct Case {
        int toThis, toRival;
        bool rivalInPlay;
        int16_t action;
        const char* what;
    };
    const Case cases[] = {
        {260, 255, true, kActNonAggression, "a rival 5 below"},
        {260, 300, true, kActEmpire, "a rival 40 above"},
        {300, 260, true, kActEmpire, "a rival 40 below"},
        {260, 268, true, kActNonAggression, "a rival 8 above"},
        {250, 239, true, kActEmpire, "at 250, a rival 11 below"},
        {250, 260, true, kActEmpire, "at 250, a rival 10 above"},
        {249, 0, true, kActNonAggression, "below 250"},
        {260, 265, false, kActNonAggression, "a conquered power 5 above"},
    };
    gSimMgr->fTurn = 4; // not this power's season for the great powers' treaties
    gDiplomacyMgr->SetEmbassyLevel(2, kId, kNation);
    for (const Case& c : cases) {
        for (int p = 0; p < kNumGreatPowers; ++p) {
            gDiplomacyMgr->fRelation[kNation][size_t(p)] = 0;
            gDiplomacyMgr->fRelation[size_t(p)][kNation] = 0;
        }
        for (auto [p, value] : {std::pair{kId, c.toThis}, std::pair{kRival, c.toRival}}) {
            gDiplomacyMgr->fRelation[kNation][size_t(p)] = int16_t(value);
            gDiplomacyMgr->fRelation[size_t(p)][kNation] = int16_t(value);
        }
        gCountries[kRival]->fStatus = c.rivalInPlay ? kStatusIndependent : int16_t(kStatusConqueredBase + 1);
        gDiplomacyMgr->SetTreatyStateFully(kId, kNation, kTreatyNormal);
        fPower->fDiplomaticAction.fill(-1);
        fMinister->ProposeTreaties();
        EXPECT_EQ(fPower->fDiplomaticAction[kNation], c.action) << c.what;
        // The nation answers an offer to join by the same test.
        EXPECT_EQ(gMinors[kNation - kFirstMinor]->ConsidersJoining(kId, kActEmpire), c.action == kActEmpire)
            << c.what;
    }
    gCountries[kRival]->fStatus = kStatusIndependent;
}

// The minister's record through a memory block.
std::vector<uint8_t> WriteMinister(const TForeignMinister& minister)
{
    std::vector<uint8_t> block;
    auto* s = new THandleStream;
    s->Init(&block, 64);
    minister.Write(*s);
    s->Free();
    return block;
}

bool ReadMinister(TForeignMinister& minister, std::vector<uint8_t> block)
{
    auto* s = new THandleStream;
    s->Init(&block, 64);
    minister.Read(*s);
    const bool ok = !s->Failed();
    s->Free();
    return ok;
}

TEST_F(ForeignMinisterTest, TheRecordSavesAndLoadsAndAnOlderFileKeepsTheStart)
{
    TWendoForeignMinister wendo;
    wendo.Init(kId);
    wendo.fUrgentImport = kSteel;
    wendo.fUrgentQuantity = 4;
    wendo.fRoundsWithoutCargo = 3;
    wendo.fNeeds[kIron] = 7;
    wendo.fImportChoices = {kIron, kTimber, kCoal, TForeignMinister::kNoCommodity};
    wendo.fFirstOffer[2] = 0;
    wendo.fAidGiven[9] = 5000;
    wendo.fExtra = 1;
    const std::vector<uint8_t> bytes = WriteMinister(wendo);
    TWendoForeignMinister read;
    read.Init(kId);
    read.fPersonality = 0;
    ASSERT_TRUE(ReadMinister(read, bytes));
    EXPECT_EQ(read.fPersonality, 4);
    EXPECT_EQ(read.fUrgentImport, kSteel);
    EXPECT_EQ(read.fUrgentQuantity, 4);
    EXPECT_EQ(read.fRoundsWithoutCargo, 3);
    EXPECT_EQ(read.fShippingInterval, 4);
    EXPECT_EQ(read.fNeeds, wendo.fNeeds);
    EXPECT_EQ(read.fImportChoices, wendo.fImportChoices);
    EXPECT_EQ(read.fFirstOffer, wendo.fFirstOffer);
    EXPECT_EQ(read.fAidGiven, wendo.fAidGiven);
    EXPECT_EQ(read.fExtra, 1);
    EXPECT_EQ(read.fBuyIron, 1) << "the round's iron need shapes the cargo space";
    // A damaged commodity number fails the read.
    std::vector<uint8_t> damaged = bytes;
    damaged[2] = 0x7F; // the urgent import, little-endian
    TWendoForeignMinister bad;
    EXPECT_FALSE(ReadMinister(bad, damaged));
    // A file older than the record: only the kind is read, the rest stays as Init left it.
    TWendoForeignMinister older;
    older.Init(kId);
    {
        TReadVersionScope version(kVersionForeignMinister - 1);
        EXPECT_TRUE(ReadMinister(older, bytes));
    }
    EXPECT_EQ(older.fUrgentImport, TForeignMinister::kNoCommodity);
    EXPECT_EQ(older.fShippingInterval, 4);
    EXPECT_EQ(older.fExtra, 0);
}

} // namespace
