// The great-power status screen on a small game: the exchange-sort ranking and its ties, the cut of the
// longest bar to 400 pixels (never in mode 0), the figures of the ten measures, powers out of play, and the
// tabs (a new measure sounds once, the measure shown again sounds nothing and recomputes nothing).
#include "screens/domestic/UStatusPicture.h"

#include "framework/UViewMgr.h"
#include "screens/shell/ShellTemplates.h"
#include "tests/support/GameFixture.h"
#include "tests/support/TemplateTree.h"
#include "world/industry/UPopulation.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

using namespace templatetest;

struct RankCase {
    StatusValues fValues;
    StatusCountries fCountries;
    StatusValues fRankedValues; // filled positions only are compared
    StatusCountries fRankedCountries;
};

const RankCase kRankCases[] = {
    // Equal values keep the order the exchanges leave them in.
    {{5, 5, 9, 0, 0, 0, 0}, {0, 1, 2, -1, -1, -1, -1}, {9, 5, 5}, {2, 1, 0, -1, -1, -1, -1}},
    // Empty positions go to the end whatever they hold; the rows close up.
    {{7, 99, 3, 50, 0, 0, 1}, {0, -1, 2, 3, -1, -1, 6}, {50, 7, 3, 1}, {3, 0, 2, 6, -1, -1, -1}},
    // Already in order: nothing moves.
    {{70, 60, 50, 40, 30, 20, 10},
     {0, 1, 2, 3, 4, 5, 6},
     {70, 60, 50, 40, 30, 20, 10},
     {0, 1, 2, 3, 4, 5, 6}},
    // Negative values rank below zero.
    {{-4, 0, -9, 2, 2, 2, 2}, {0, 1, 2, 3, 4, 5, 6}, {2, 2, 2, 2, 0, -4, -9}, {3, 4, 5, 6, 1, 0, 2}},
    // Nobody in play.
    {{1, 2, 3, 4, 5, 6, 7}, {-1, -1, -1, -1, -1, -1, -1}, {}, {-1, -1, -1, -1, -1, -1, -1}},
};

TEST(StatusRankingTest, TheExchangeSortRanksFilledPositionsFirstAndLargestFirst)
{
    for (const RankCase& c : kRankCases) {
        StatusValues values = c.fValues;
        StatusCountries countries = c.fCountries;
        RankStatusPositions(values, countries);
        EXPECT_EQ(countries, c.fRankedCountries);
        for (size_t i = 0; i < values.size(); ++i)
            if (countries[i] != -1) {
                EXPECT_EQ(values[i], c.fRankedValues[i]) << i;
            }
    }
}

struct ScaleCase {
    StatusValues fValues; // ranked already
    int32_t fFilled;
    StatusValues fScaled;
};

const ScaleCase kScaleCases[] = {
    {{400, 300, 1, 0, 0, 0, 0}, 3, {400, 300, 1}},           // exactly 400: nothing changes
    {{401, 400, 200, 1, 0, 0, 0}, 4, {400, 399, 199, 0}},    // 401 is cut; the others truncate
    {{800, 600, 399, -10, 0, 0, 0}, 4, {400, 300, 199, -5}}, // halved, toward zero
    {{100000, 50000, 1, 0, 0, 0, 0}, 3, {400, 200, 0}},
    {{2147483647, 2147483646, 0, 0, 0, 0, 0}, 2, {400, 399}}, // no overflow on the way
};

TEST(StatusRankingTest, TheLongestBarOfAMeasureIsCutTo400AndTheOthersFollow)
{
    for (const ScaleCase& c : kScaleCases) {
        StatusValues values = c.fValues;
        StatusCountries countries{-1, -1, -1, -1, -1, -1, -1};
        for (int32_t i = 0; i < c.fFilled; ++i) countries[size_t(i)] = int16_t(i);
        // The empty positions' values stay what they were.
        for (size_t i = size_t(c.fFilled); i < values.size(); ++i) values[i] = 12345;
        ScaleStatusBars(values, countries);
        for (int32_t i = 0; i < c.fFilled; ++i) EXPECT_EQ(values[size_t(i)], c.fScaled[size_t(i)]) << i;
        for (size_t i = size_t(c.fFilled); i < values.size(); ++i) EXPECT_EQ(values[i], 12345);
    }
}

class StatusPictureTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        fSavedHooks = GetViewMgrGameHooks();
        ViewMgrGameHooks hooks = fSavedHooks;
        hooks.fPlaySound = [this](int32_t sound) { fSounds.push_back(sound); };
        InstallViewMgrGameHooks(hooks);
    }
    void TearDown() override
    {
        fTree.reset();
        InstallViewMgrGameHooks(fSavedHooks);
    }
    // The status screen built and set up as the view factory does.
    TStatusPicture* Show()
    {
        fTree.reset(BuildShellTemplates(nullptr, 4300));
        if (!fTree) return nullptr;
        fTree->DoPostCreate(0);
        return dynamic_cast<TStatusPicture*>(fTree->FindSubView(MakeFourCC("main")));
    }
    TView* Tab(int32_t n) { return fTree->FindSubView(MakeFourCC("tab0") + FourCC(n)); }
    void Click(TStatusPicture* status, int32_t tab)
    {
        status->DoEvent(kEvtPictureDefault, Tab(tab), nullptr);
    }

    gametest::TGame fGame;
    std::unique_ptr<TView, TreeDeleter> fTree;
    std::vector<int32_t> fSounds;
    ViewMgrGameHooks fSavedHooks;
};

TEST_F(StatusPictureTest, EachMeasureReadsItsFigure)
{
    TGreatPower& power = fGame.Power(3);
    power.fMerchantCapacity = 21;
    power.fFinishedGoodsSold = 130;
    power.fCity->fOutputIndex = 987;
    power.fMinorTradeTotal = -1239; // a tenth, truncated toward zero
    power.fTransportCapacity = 17;
    StandingsTable standings{};
    standings[3] = {11, 22, 33, 44};
    struct FigureCase {
        int32_t fMode;
        int32_t fFigure;
    };
    const FigureCase cases[] = {
        {0, 110},    {1, 3 * 44},  {2, 3 * 22}, {3, 3 * 11},
        {4, 4 * 21}, {5, 4 * 130}, {6, 987},    {7, 4 * power.GetLaborValue()},
        {8, -123},   {9, 2 * 17},
    };
    for (const FigureCase& c : cases)
        EXPECT_EQ(StatusFigure(c.fMode, 3, standings), c.fFigure) << "mode " << c.fMode;
    // The standing sum is a 16-bit number.
    standings[3] = {30000, 30000, 5536, 0};
    EXPECT_EQ(StatusFigure(0, 3, standings), 0);
    // A power out of play has no figure at all.
    power.fStatus = 100;
    EXPECT_EQ(StatusFigure(4, 3, standings), 0);
    EXPECT_EQ(StatusFigure(4, -1, standings), 0);
    EXPECT_EQ(StatusFigure(4, 7, standings), 0);
}

TEST_F(StatusPictureTest, TheSetUpShowsTheOverallStandingOfThePowersInPlayUnscaled)
{
    fGame.Power(2).fStatus = 150; // conquered: out of play
    // The council's standings of its last vote, which a save holds: the screen reckons its own.
    StandingsTable council{};
    for (auto& row : council) row = {7, 7, 7, 7};
    gDiplomacyMgr->fStandings = council;
    TStatusPicture* status = Show();
    ASSERT_NE(status, nullptr);
    EXPECT_EQ(status->fMode, 0);
    EXPECT_EQ(gDiplomacyMgr->fStandings, council) << "the council's standings stay as its vote left them";
    EXPECT_EQ(status->fStandings, gDiplomacyMgr->StandingsNow());
    // Six portraits, in rank order, for the six powers in play; none for the seventh.
    int32_t filled = 0;
    for (int32_t j = 0; j < kStatusRanks; ++j) {
        const int16_t country = status->fRankCountries[size_t(j)];
        if (country == -1) continue;
        ++filled;
        EXPECT_NE(country, 2);
        int32_t sum = 0;
        for (int32_t figure : status->fStandings[size_t(country)]) sum += figure;
        EXPECT_EQ(status->fBarValues[size_t(j)], sum) << "mode 0 shows the sum as it is";
        if (j > 0) {
            EXPECT_LE(status->fBarValues[size_t(j)], status->fBarValues[size_t(j - 1)]);
        }
        auto* portrait = dynamic_cast<TPicture*>(fTree->FindSubView(MakeFourCC("pic0") + FourCC(j)));
        ASSERT_NE(portrait, nullptr);
        EXPECT_EQ(portrait->fPictureId, kStatusPortraitBase + country);
        EXPECT_EQ(portrait->fLocation, (Point{113, 80 + 55 * j}));
        EXPECT_EQ(portrait->fSize, (Point{35, 52}));
    }
    EXPECT_EQ(filled, 6);
    EXPECT_EQ(status->fRankCountries[6], -1);
    EXPECT_EQ(fTree->FindSubView(MakeFourCC("pic6")), nullptr);
    EXPECT_TRUE(fSounds.empty());
}

TEST_F(StatusPictureTest, ANewMeasureRanksScalesAndSoundsOnce)
{
    for (int p = 0; p < kNumGreatPowers; ++p) fGame.Power(p).fMerchantCapacity = int16_t(10 * p);
    fGame.Power(5).fMerchantCapacity = 250; // 4 x 250 = 1000: cut to 400
    TStatusPicture* status = Show();
    ASSERT_NE(status, nullptr);
    Click(status, 4);
    EXPECT_EQ(status->fMode, 4);
    EXPECT_EQ(fSounds, std::vector<int32_t>{kStatusTabSound});
    EXPECT_FALSE(Tab(0)->fShown);
    EXPECT_TRUE(Tab(4)->fShown);
    EXPECT_EQ(status->fRankCountries, (StatusCountries{5, 6, 4, 3, 2, 1, 0}));
    EXPECT_EQ(status->fBarValues, (StatusValues{400, 240 * 400 / 1000, 160 * 400 / 1000, 120 * 400 / 1000,
                                                80 * 400 / 1000, 40 * 400 / 1000, 0}));
    auto* first = dynamic_cast<TPicture*>(fTree->FindSubView(MakeFourCC("pic0")));
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->fPictureId, kStatusPortraitBase + 5);

    // The measure shown clicked again: no sound, nothing recomputed.
    fGame.Power(0).fMerchantCapacity = 1000;
    Click(status, 4);
    EXPECT_EQ(fSounds.size(), 1u);
    EXPECT_EQ(status->fRankCountries[0], 5);
    EXPECT_TRUE(Tab(4)->fShown);

    // Back to the overall standing: recomputed, unscaled, and a second sound.
    Click(status, 0);
    EXPECT_EQ(status->fMode, 0);
    EXPECT_EQ(fSounds.size(), 2u);
    EXPECT_TRUE(Tab(0)->fShown);
    EXPECT_FALSE(Tab(4)->fShown);
}

TEST_F(StatusPictureTest, OtherClicksAndEventsChangeNothing)
{
    TStatusPicture* status = Show();
    ASSERT_NE(status, nullptr);
    const StatusCountries before = status->fRankCountries;
    status->DoEvent(kEvtPictureDefault, fTree->FindSubView(MakeFourCC("pic0")), nullptr);
    status->DoEvent(kEvtPictureDefault, fTree->FindSubView(MakeFourCC("curs")), nullptr);
    status->DoEvent(kEvtPictureDefault, nullptr, nullptr);
    status->DoEvent(13, Tab(3), nullptr); // not a click
    EXPECT_EQ(status->fMode, 0);
    EXPECT_EQ(status->fRankCountries, before);
    EXPECT_TRUE(fSounds.empty());
}

} // namespace
