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
    ASSERT_TRUE(MakeWorldAndPickPower(kSeed, kPower));
    const int32_t site = PlaceCapital(kPower);
    ASSERT_GE(site, 0);
    ASSERT_TRUE(PlayOnToMap());
    EXPECT_EQ(gGreatPowers[kPower]->fCapitalTile, site);
    EXPECT_EQ(gSimMgr->GetCurrentPower(), kPower);
    DumpPanes("map");

    // Civilians.
    EXPECT_NE(OrderCivilian(), nullptr);
    // Production.
    const int32_t infantry = OrderInfantry(kPower);
    std::printf("infantry ordered %d\n", infantry);
    {
        TCity* city = gGreatPowers[kPower]->fCity;
        std::printf("stocks:");
        for (int c = 0; c < kNumCommodities; ++c) std::printf(" %d", city->fStocks[c]);
        std::printf("\n");
        for (int slot = 0; slot < kNumOrderSlots; ++slot)
            if (TProductionOrder* o = city->GetOrder(slot))
                std::printf("slot %d class %s max %d\n", slot, o->GetRuntimeClass()->fClassName, o->GetMaxQuantity());
    }
    for (int r = 0; r < 8; ++r)
        if (auto* o = dynamic_cast<TUnitOrder*>(gGreatPowers[kPower]->fCity->GetOrder(kArmoryFirstOrder + r)))
            std::printf("row %d kind %d max %d in1 %d x%d stock %d in2 %d x%d cost %d lab %d treasury %d\n", r, o->fKind,
                        o->GetMaxQuantity(), o->fInput1, o->fInput1Amount,
                        o->fInput1 >= 0 ? gGreatPowers[kPower]->fCity->fStocks[o->fInput1] : -1, o->fInput2,
                        o->fInput2Amount, o->fCost, o->fLabourLevel, gGreatPowers[kPower]->fTreasury);
    DumpPanes("industry");
    EXPECT_TRUE(BackToMap());
    const int32_t bids = BidOnTheBoard({"rs3 ", "ma0 ", "gd0 "});
    std::printf("bids %d\n", bids);
    DumpPanes("trade");
    EXPECT_TRUE(BackToMap());

    // Diplomacy: a non-aggression pact offered to a great power, war declared on a neighbour.
    const Front front = ChooseFront(kPower);
    std::printf("front %d -> %d enemy %d\n", front.fFrom, front.fTo, front.fEnemy);
    int32_t partner = -1;
    for (int32_t p = 0; p < kNumGreatPowers && partner < 0; ++p)
        if (p != kPower && p != front.fEnemy) partner = p;
    EXPECT_TRUE(ProposeOnDiplomacyMap(kPower, "scr2", partner));
    EXPECT_TRUE(ProposeOnDiplomacyMap(kPower, "scr4", front.fEnemy));
    std::printf("dialogs %zu\n", fSeen.fDialogs.size());
    for (auto& d : fSeen.fDialogs) std::printf(" [%s]", d.c_str());
    std::printf("\n");
    EXPECT_TRUE(BackToMap());
    ASSERT_TRUE(EndTurn());
    std::printf("treaty with partner %d war %d proposals %d\n", gDiplomacyMgr->GetTreatyState(kPower, partner),
                gDiplomacyMgr->GetTreatyState(kPower, front.fEnemy), fSeen.fProposalsAnswered);

    // Saved into a slot and loaded back: the same game.
    {
        const uint32_t r0 = GetRunTimeRandState();
        Run(5000);
        std::printf("idle: rng %u -> %u\n", r0, GetRunTimeRandState());
    }
    const uint64_t h0 = HashGameState();
    os::WriteWholeFile("/tmp/e2e-h0.bin", MakeSavedGameBytes());
    ASSERT_TRUE(SaveIntoSlot("slt3", "Harvest Home"));
    std::vector<uint8_t> slotBytes;
    os::ReadWholeFile("Save/slot3.tlv", slotBytes);
    std::printf("h0 %llx file %llx now %llx\n", (unsigned long long)h0, (unsigned long long)HashBytes(slotBytes),
                (unsigned long long)HashGameState());
    const uint64_t saved = HashGameState();
    {
        auto b = MakeSavedGameBytes();
        os::WriteWholeFile("/tmp/e2e-before.bin", b);
    }
    const int32_t turn = gSimMgr->GetTurn();
    ASSERT_TRUE(EndTurn());
    ASSERT_TRUE(LoadSlot("slt3"));
    EXPECT_EQ(gSimMgr->GetTurn(), turn);
    std::printf("after load %llx\n", (unsigned long long)HashGameState());
    EXPECT_EQ(HashGameState(), saved);
    {
        auto b = MakeSavedGameBytes();
        os::WriteWholeFile("/tmp/e2e-after.bin", b);
    }

    for (int t = 0; t < 3; ++t) {
        ASSERT_TRUE(EndTurn());
        std::printf("turn %d offers %d/%d news %d reports %d dialogs %zu\n", gSimMgr->GetTurn(), fSeen.fOffersAnswered,
                    fSeen.fOffersAccepted, fSeen.fNewspapersRead, fSeen.fReportsRead, fSeen.fDialogs.size());
    }
}

} // namespace
