// Raids on merchant shipping: a blockade off a power's home port catches its deals; a caught deal is
// refunded, its goods or cargo go as the rule says and both sides' records are marked; an escort that
// outmatches the raider drives it off.
#include <gtest/gtest.h>

#include "tests/military/NavyTestSupport.h"
#include "world/industry/UCity.h"

namespace {

using namespace navytest;

constexpr int kCommodity = 5;
constexpr int kQuantity = 400;
constexpr int kPrice = 10;

struct RaidOutcome {
    int flags = -1;
};

// B sells 400 units to C at 10 a unit; A, at war with B, blockades B's home port with three dreadnoughts
// (contact is certain); B has no escort. Pass 1 at B's port.
class RaidWorld {
public:
    NavyWorld fW;
    TTaskForce* fRaider = nullptr;
    TGreatPower* fB = gGreatPowers[kB];
    TGreatPower* fC = gGreatPowers[kC];
    TGreatPower* fA = gGreatPowers[kA];

    RaidWorld()
    {
        fRaider = NavyWorld::Force({NavyWorld::Ship(kDreadnought, fW.fSea[1], kA, "D1"),
                                    NavyWorld::Ship(kDreadnought, fW.fSea[1], kA, "D2"),
                                    NavyWorld::Ship(kDreadnought, fW.fSea[1], kA, "D3")},
                                   kMissionBlockade, fW.fPort);
        fB->fCity->fShipCounts[1] = 300; // traders, 2 cargo each
        fB->fMerchantCapacity = 600;
        fB->fFreeMerchantCapacity = 200;
        fB->AddCommodityOffer(0, kC, kQuantity, kCommodity, kPrice); // a sale to C
        fC->AddCommodityOffer(1, kB, kQuantity, kCommodity, kPrice); // C's purchase from B
        fB->fTreasury = fC->fTreasury = 10000;
    }

    const CommodityOfferRec& Record(TGreatPower* p) { return p->fCommodityOffers[kCommodity].front(); }
};

TEST(NavyRaidTest, ACaughtExportIsRefundedAndMarkedAsTheRuleSays)
{
    bool sawUntouched = false, sawLosses = false;
    for (uint32_t seed = 1; seed <= 60 && !(sawUntouched && sawLosses); ++seed) {
        SCOPED_TRACE(seed);
        RaidWorld w;
        RunTimeSrand(seed);
        InterceptRec probe;
        const uint32_t state = GetRunTimeRandState();
        ASSERT_TRUE(gNavyMgr->InterceptShipping(probe, w.fW.fPort, kB, kQuantity));
        EXPECT_EQ(probe.fRaider, w.fRaider);
        SetRunTimeRandState(state); // the raid draws the same interception again
        gNavyMgr->RaidMerchantShipping(1);
        ASSERT_EQ(w.fW.Reports(), 1);
        const BattleReportRec& report = gArmyMgr->fReports[0];
        EXPECT_EQ(report.fKind, kReportRaid);
        EXPECT_EQ(report.fWinner, 0);
        EXPECT_EQ(report.fSideCountry[0], kA);
        EXPECT_EQ(report.fSideCountry[1], kB);
        ASSERT_FALSE(report.fLines[1].empty());
        EXPECT_EQ(report.fLines[1][0].fTag, uint32_t('r' << 24 | 'u' << 16 | 'p' << 8 | 't'));
        EXPECT_EQ(report.fLines[0].size(), 3u);
        // Refunded either way: the seller pays back, the buyer gets its money.
        EXPECT_EQ(w.fB->fTreasury, 10000 - kQuantity * kPrice);
        EXPECT_EQ(w.fC->fTreasury, 10000 + kQuantity * kPrice);
        EXPECT_EQ(w.Record(w.fB).fQuantity, 0);
        EXPECT_EQ(w.Record(w.fC).fQuantity, 0);
        if (probe.fLossFlags == 0) {
            sawUntouched = true;
            EXPECT_EQ(w.fB->fTraded[kCommodity], kQuantity); // the goods come back
            EXPECT_EQ(w.Record(w.fB).fValue, kDealMarkReturnedSeller);
            EXPECT_EQ(w.Record(w.fC).fValue, kDealMarkReturnedBuyer);
            for (const ShipNode& n : w.fRaider->fShips) EXPECT_EQ(n.fShip->fExperience, 3 * kQuantity / 3);
        } else {
            sawLosses = true;
            const int lost = 300 - w.fB->fCity->fShipCounts[1];
            const int n = 2 * lost;
            EXPECT_GE(n, kQuantity);
            EXPECT_EQ(w.fC->fTraded[kCommodity], -n); // the buyer lost the cargo
            EXPECT_EQ(w.Record(w.fB).fValue, kDealMarkTaken);
            EXPECT_EQ(w.Record(w.fC).fValue, kDealMarkTaken);
            if (probe.fLossFlags & 2) {
                EXPECT_EQ(w.fA->fCity->fShipCounts[1], lost); // prizes
            }
            for (const ShipNode& n2 : w.fRaider->fShips)
                EXPECT_EQ(n2.fShip->fExperience, std::min(499, 3 * (kQuantity + 3 * n) / 3));
        }
    }
    EXPECT_TRUE(sawUntouched);
    EXPECT_TRUE(sawLosses);
}

TEST(NavyRaidTest, AnEscortThatOutmatchesTheRaiderDrivesItOff)
{
    RaidWorld w;
    // Fifteen battleships in B's port, undamaged: escorts for a shipment that fills all capacity in use.
    auto* escort = new TTaskForce(w.fW.fPort, kB);
    for (int i = 0; i < 15; ++i)
        escort->AddShip(NavyWorld::Ship(kBattleship, w.fW.fPort, kB, "E" + std::to_string(i)));
    escort->fMission = kMissionEscort;
    gNavyMgr->AddTaskForce(escort);
    RunTimeSrand(3);
    gNavyMgr->RaidMerchantShipping(1);
    ASSERT_EQ(w.fW.Reports(), 1);
    EXPECT_EQ(gArmyMgr->fReports[0].fKind, kReportNaval);
    EXPECT_EQ(gArmyMgr->fReports[0].fWinner, 1);
    EXPECT_EQ(w.fB->fTreasury, 10000); // nothing caught
    EXPECT_EQ(w.Record(w.fB).fQuantity, kQuantity);
}

} // namespace
