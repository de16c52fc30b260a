// A person's whole game through the screens, by scripted clicks and keys on the headless back end: from
// the start menu a random world of a seed text, a power picked, the capital placed, civilians ordered,
// production set, a bid on the board of trade and an offer of the trade round answered, the newspaper read,
// a treaty made, an army moved into a war and its battle fought, the game saved into a slot and loaded
// back with the same state, and turns ended. The long form plays a century the same way; it runs when
// TV_END_TO_END_CENTURY is set (see the README).
#include "EndToEndScript.h"
#include "platform/RunTimeRandom.h"
#include "world/diplomacy/TDiplomacyMgr.h"
#include "world/turn/AutoPlay.h"
#include "world/savedgame/USavedGame.h"
#include "oslayer/Fs.h"

#include <cstdio>
#include <cstdlib>
#include <functional>

namespace {

constexpr const char* kSeed = "Harrowgate";
constexpr int16_t kPower = 2;

class EndToEndTest : public EndToEndScript {
protected:
    static void DumpPanes(const char* what)
    {
        std::printf("-- %s screen %d:", what, gViewMgr->fCurrentScreen);
        std::function<void(TView*, int)> dump = [&](TView* v, int depth) {
            if (depth > 4) return;
            for (TView* sub : v->fSubViews) {
                const FourCC id = sub->fIdentifier;
                std::printf(" %c%c%c%c", char(id >> 24), char(id >> 16), char(id >> 8), char(id));
                dump(sub, depth + 1);
            }
        };
        dump(gDisplayMgr->GetMainView(), 0);
        std::printf("\n");
    }
};

TEST_F(EndToEndTest, APersonPlaysTurnsFromTheStartMenuAndALoadedGameIsTheSavedOne)
{
    ASSERT_TRUE(StartWatched());
    int16_t power = -1;
    ASSERT_TRUE(MakeWorldAndPickPower(kSeed, power));
    const int32_t site = PlaceCapital(power);
    ASSERT_GE(site, 0);
    ASSERT_TRUE(PlayOnToMap());
    EXPECT_EQ(gGreatPowers[power]->fCapitalTile, site);
    EXPECT_EQ(gSimMgr->GetCurrentPower(), power);
    TGreatPower* self = gGreatPowers[power];

    // The first turn: a civilian ordered, a prospector trained at the university, bids for arms and
    // materials on the board of trade, a consulate in one minor nation and war on a neighbouring one.
    EXPECT_NE(OrderCivilian(), nullptr);
    EXPECT_EQ(OrderInBuilding(power, kUniversity, kUniversityFirstOrder, 2), 1) << "production set";
    EXPECT_TRUE(BackToMap());
    EXPECT_GE(BidOnTheBoard({"gd3 ", "rs1 ", "rs2 "}), 1);
    EXPECT_TRUE(BackToMap());
    const Front front = ChooseFront(power);
    ASSERT_GE(front.fEnemy, 0) << "the power borders a minor nation";
    int32_t partner = -1;
    for (int32_t c = kNumGreatPowers; c < kDipMapCountries && partner < 0; ++c)
        if (c != front.fEnemy && gCountries[c] && gSimMgr->IsCountryActive(c)) partner = c;
    ASSERT_GE(partner, 0);
    EXPECT_TRUE(ProposeOnDiplomacyMap(power, "scr5", partner)) << "a consulate";
    EXPECT_TRUE(ProposeOnDiplomacyMap(power, "scr4", front.fEnemy)) << "war";
    EXPECT_TRUE(BackToMap());
    ASSERT_TRUE(EndTurn());
    EXPECT_TRUE(gDiplomacyMgr->AreAtWar(power, front.fEnemy));

    // The turns after: an embassy, then a non-aggression pact with the partner; infantry once arms have
    // come in from the trade round; the army marched into the enemy's province; until each has happened.
    bool marched = false;
    for (int turn = 0; turn < 12; ++turn) {
        if (gCivMgr->CurrentUnit()) OrderCivilian();
        const int16_t treaty = int16_t(gDiplomacyMgr->GetTreatyState(power, partner));
        if (treaty != kTreatyNonAggression) {
            for (const auto* tool : {"scr2", "scr6"}) {
                if (ProposeQuietly(power, tool, partner)) break;
            }
            BackToMap();
        }
        if (self->fCity->fStocks[kArms] > 0 && !marched) {
            OrderInBuilding(power, kArmory, kArmoryFirstOrder, 1);
            BackToMap();
        }
        const Front now = ChooseFront(power);
        if (!marched && now.fEnemy >= 0 && Marching(power, now.fFrom) > 0) {
            const int32_t target = now.fTo;
            marched = MarchArmy(now.fFrom, target);
        }
        std::printf("bids:");
        for (int c = 0; c < kNumTradedCommodities; ++c) {
            int sellers = 0;
            for (int p = 0; p < kNumGreatPowers; ++p) sellers += gGreatPowers[p] && gGreatPowers[p]->GetTradeBid(c) > 0;
            std::printf(" %d/%d/%d", self->GetTradeBid(c), self->fStandingBid[c], sellers);
        }
        std::printf(" cap %d\n", self->GetFreeMerchantCapacity());
        std::printf("turn %d treaty %d arms %d offers %d/%d battles %d marched %d\n", gSimMgr->GetTurn(),
                    gDiplomacyMgr->GetTreatyState(power, partner), self->fCity->fStocks[kArms], fSeen.fOffersAnswered,
                    fSeen.fOffersAccepted, fSeen.fOwnBattlesReported, int(marched));
        ASSERT_TRUE(EndTurn());
        if (marched && fSeen.fOwnBattlesReported > 0 && fSeen.fOffersAnswered > 0 &&
            gDiplomacyMgr->GetTreatyState(power, partner) == kTreatyNonAggression)
            break;
    }
    EXPECT_GT(fSeen.fOffersAnswered, 0) << "an offer of the trade round was answered";
    EXPECT_GT(fSeen.fNewspapersRead, 0) << "the newspaper was read";
    EXPECT_EQ(gDiplomacyMgr->GetTreatyState(power, partner), kTreatyNonAggression) << "a treaty was made";
    EXPECT_TRUE(marched) << "an army marched into the war";
    EXPECT_GT(fSeen.fOwnBattlesReported, 0) << "its battle was fought";
    for (int32_t sc : fSeen.fScreens) std::printf(" %d", sc);
    std::printf("\n");

    // Saved into a slot and loaded back after another turn: the same game.
    ASSERT_TRUE(SaveIntoSlot("slt3", "Harvest Home"));
    const uint64_t saved = HashGameState();
    const int32_t turn = gSimMgr->GetTurn();
    ASSERT_TRUE(EndTurn());
    EXPECT_NE(HashGameState(), saved);
    ASSERT_TRUE(LoadSlot("slt3"));
    EXPECT_EQ(gSimMgr->GetTurn(), turn);
    EXPECT_EQ(HashGameState(), saved);
    EXPECT_EQ(std::string(gSaveTitle.data()), "Harvest Home");

    // And the game goes on.
    for (int t = 0; t < 2; ++t) ASSERT_TRUE(EndTurn());
    EXPECT_EQ(gSimMgr->GetTurn(), turn + 2);
}

} // namespace
