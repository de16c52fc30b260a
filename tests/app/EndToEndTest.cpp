// A person's whole game through the screens, by scripted clicks and keys on the headless back end: from
// the start menu a random world of a seed text, a power picked, the capital placed, civilians ordered,
// production set, a bid on the board of trade and an offer of the trade round answered, the newspaper read,
// a treaty made, an army moved into a war and its battle resolved, the game saved into a slot and loaded
// back with the same state, and turns ended. The long form plays a century the same way; it runs when
// TV_END_TO_END_CENTURY is set (see the README).
#include "EndToEndScript.h"
#include "oslayer/MoviePlayer.h"
#include "tests/support/MovieFixture.h"
#include "world/diplomacy/TDiplomacyMgr.h"
#include "world/savedgame/USavedGame.h"
#include "world/turn/AutoPlay.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

constexpr const char* kSeed = "Harrowgate";

class EndToEndTest : public EndToEndScript {
protected:
    static constexpr testsupport::TestMovie kMovie{64, 48, 10, 15, 1.5};

    // Every movie asked for opened and showed its pictures (the opening first); the names played.
    std::vector<std::string> MoviesPlayed()
    {
        std::vector<std::string> names;
        for (const os::video::MovieRecord& r : os::video::MovieLog()) {
            EXPECT_TRUE(r.fOpened) << r.fPath;
            EXPECT_EQ(r.fFrameCount, size_t(kMovie.fFrames)) << r.fPath;
            EXPECT_GT(r.fFramesShown, 0u) << r.fPath;
            names.push_back(r.fPath.substr(r.fPath.rfind('/') + 1));
        }
        return names;
    }

    // The start menu's random world of the seed text, the power picked, the capital placed, the first
    // turn's map: the power played, or -1.
    int16_t StartAGame()
    {
        // The game folder's movies: short ones of the writer, with sound.
        os::MakeDirectories(fGame + "/Movies");
        for (const char* name : {"open", "vote", "win", "lose"})
            if (!testsupport::WriteTestMovie(fGame + "/Movies/" + name + ".ogv", kMovie)) return -1;
        os::video::ClearMovieLog();
        if (!StartWatched()) return -1;
        int16_t power = -1;
        if (!MakeWorldAndPickPower(kSeed, power)) return -1;
        const int32_t site = PlaceCapital(power);
        if (site < 0 || !PlayOnToMap()) return -1;
        EXPECT_EQ(gSimMgr->GetCurrentPower(), power);
        EXPECT_EQ(gGreatPowers[power]->fCapitalTile, site) << "the capital stands where it was placed";
        return power;
    }
};

TEST_F(EndToEndTest, APersonPlaysTurnsFromTheStartMenuAndALoadedGameIsTheSavedOne)
{
    const int16_t power = StartAGame();
    ASSERT_GE(power, 0);
    TGreatPower* self = gGreatPowers[power];
    // The opening played to its end before the start menu.
    ASSERT_EQ(MoviesPlayed(), std::vector<std::string>{"open.ogv"});
    EXPECT_EQ(os::video::MovieLog().front().fFramesShown, size_t(kMovie.fFrames));

    // The first turn: a civilian ordered, a prospector trained at the university, bids on the board of
    // trade, a consulate in one minor nation and war on a neighbouring one.
    EXPECT_NE(OrderCivilian(), nullptr) << "a civilian was ordered";
    EXPECT_EQ(OrderInBuilding(power, kUniversity, kUniversityFirstOrder, 2), 1) << "production was set";
    EXPECT_TRUE(BackToMap());
    EXPECT_GE(BidOnTheBoard({"gd3 ", "rs1 ", "rs2 "}), 1) << "a bid was placed";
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

    // The turns after, until each has happened: an embassy, then a non-aggression pact with the partner
    // (a refused order is read and tried the other way); the army marched into the enemy's province and
    // its battle resolved; the trade round's offers answered on the desk; the newspaper read.
    bool marched = false;
    for (int turn = 0; turn < 12; ++turn) {
        if (gDiplomacyMgr->GetTreatyState(power, partner) != kTreatyNonAggression) {
            for (const char* tool : {"scr2", "scr6"})
                if (ProposeQuietly(power, tool, partner)) break;
            EXPECT_TRUE(BackToMap());
        }
        const Front now = ChooseFront(power);
        if (!marched && now.fEnemy >= 0 && gDiplomacyMgr->AreAtWar(power, now.fEnemy) &&
            Marching(power, now.fFrom) > 0)
            marched = MarchArmy(now.fFrom, now.fTo);
        ASSERT_TRUE(EndTurn());
        if (marched && fSeen.fOwnBattlesReported > 0 && fSeen.fOffersAnswered > 0 &&
            gDiplomacyMgr->GetTreatyState(power, partner) == kTreatyNonAggression)
            break;
    }
    EXPECT_GT(fSeen.fOffersAnswered, 0) << "an offer of the trade round was answered";
    EXPECT_GT(fSeen.fOffersAccepted, 0) << "and the deal made";
    EXPECT_NE(std::find(fSeen.fScreens.begin(), fSeen.fScreens.end(), kScreenTradeRound), fSeen.fScreens.end())
        << "on the offer desk";
    EXPECT_GT(fSeen.fNewspapersRead, 0) << "the newspaper was read";
    EXPECT_EQ(gDiplomacyMgr->GetTreatyState(power, partner), kTreatyNonAggression) << "a treaty was made";
    EXPECT_TRUE(marched) << "an army marched into the war";
    EXPECT_GT(fSeen.fOwnBattlesReported, 0) << "its battle was resolved and reported";
    EXPECT_GT(self->fTreasury, 0);

    // Saved into a slot and loaded back after another turn: the same game.
    ASSERT_TRUE(SaveIntoSlot("slt3", "Harvest Home"));
    const uint64_t saved = HashGameState();
    const int32_t turn = gSimMgr->GetTurn();
    ASSERT_TRUE(EndTurn());
    EXPECT_NE(HashGameState(), saved);
    ASSERT_TRUE(LoadSlot("slt3"));
    EXPECT_EQ(gSimMgr->GetTurn(), turn);
    EXPECT_EQ(HashGameState(), saved) << "the loaded game is the one saved";
    EXPECT_EQ(std::string(gSaveTitle.data()), "Harvest Home");
    // Waiting on the map leaves the game as it is (the music's choices are not the game's).
    Run(5000);
    EXPECT_EQ(HashGameState(), saved);

    // And the game goes on.
    EXPECT_EQ(EndTurns(2), 2);
    EXPECT_EQ(gSimMgr->GetTurn(), turn + 2);
}

// The long form, outside CI: a century of turns ended by the same person, to its end or the game's.
TEST_F(EndToEndTest, APersonPlaysACentury)
{
    if (!std::getenv("TV_END_TO_END_CENTURY")) GTEST_SKIP() << "set TV_END_TO_END_CENTURY to play the century";
    const int16_t power = StartAGame();
    ASSERT_GE(power, 0);
    EXPECT_NE(OrderCivilian(), nullptr);
    const int32_t ended = EndTurns(400);
    std::printf("turns ended %d, game over %d, turn %d, newspapers %d, offers %d, battles %d\n", ended,
                int(fGameOver), gSimMgr ? gSimMgr->GetTurn() : -1, fSeen.fNewspapersRead, fSeen.fOffersAnswered,
                fSeen.fOwnBattlesReported);
    EXPECT_TRUE(ended == 400 || fGameOver) << "the turns stopped at turn " << gSimMgr->GetTurn();
    // The opening, and the council's and the ending's movies as the century reached them.
    const std::vector<std::string> movies = MoviesPlayed();
    for (const std::string& m : movies) std::printf("movie %s\n", m.c_str());
    ASSERT_FALSE(movies.empty());
    EXPECT_EQ(movies.front(), "open.ogv");
}

} // namespace
