// The battle screen's geometry: the hex under the pointer, the scroll that brings a hex into view, the
// fort pose of a garrison's hex and the experience strip of the toolbar.
#include <gtest/gtest.h>

#include "military/UTacViews.h"
#include "tests/military/TacticalTestSupport.h"
#include "tests/support/FrameworkFixture.h"

namespace {

constexpr int kViewWidth = 575;

int Hex(int row, int column)
{
    return row * kTacLandRowLength + column;
}

} // namespace

TEST(TacViewGeometry, ThePointerMapsToTheHexUnderItAndOutsidePointsToTheNearest)
{
    struct Case {
        Point point;
        int scroll;
        int width;
        int hex;
    };
    const Case cases[] = {
        {{0, 0}, 0, 29, Hex(0, 0)},
        {{49, 29}, 0, 29, Hex(0, 0)},
        {{50, 29}, 0, 29, Hex(0, 1)},
        {{24, 30}, 0, 29, Hex(1, 0)},   // odd rows sit half a hex right: left of the first hex
        {{74, 30}, 0, 29, Hex(1, 0)},
        {{75, 30}, 0, 29, Hex(1, 1)},
        {{10, 45}, 100, 29, Hex(1, 1)}, // scrolled two hexes: x 110 - 25 = 85
        // The right half of the last column of an odd row still selects that column.
        {{20 * 50 + 25 + 40, 30 * 5 + 5}, 0, 20, Hex(5, 19)},
        {{20 * 50 + 25 + 49, 30 * 5 + 5}, 0, 20, Hex(5, 19)},
        {{2000, 5}, 0, 11, Hex(0, 10)},
        {{-30, -30}, 0, 11, Hex(0, 0)},
        {{10, 10000}, 0, 11, Hex(14, 0)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TacPointToHex(c.point, c.scroll, c.width), c.hex) << c.point.h << "," << c.point.v;
    // The hex's rectangle holds the points that map to it.
    for (int hex : {Hex(0, 0), Hex(1, 3), Hex(7, 12), Hex(14, 28)}) {
        const Rect r = TacHexRect(hex, 150);
        EXPECT_EQ(TacPointToHex(Point{r.left + 25, r.top + 15}, 150, 29), hex);
        EXPECT_EQ(r.right - r.left, kTacHexWidth);
        EXPECT_EQ(r.bottom - r.top, kTacRowHeight);
    }
}

TEST(TacViewGeometry, ScrollingToAHexStaysWithinTheFieldOnWholeHexes)
{
    const int fieldPixels = kTacHexWidth * (29 + 1);
    for (int row : {0, 1, 8}) {
        for (int column = 0; column < 29; ++column) {
            for (int scroll : {0, 300, 900}) {
                const int s = TacScrollForHex(Hex(row, column), scroll, kViewWidth, fieldPixels);
                EXPECT_GE(s, 0);
                EXPECT_LE(s, fieldPixels - kViewWidth);
                EXPECT_EQ(s % kTacHexWidth, 0) << "scroll " << s;
                // The hex is then in view.
                const Rect r = TacHexRect(Hex(row, column), s);
                EXPECT_GE(r.right, 0);
                EXPECT_LE(r.left, kViewWidth);
            }
        }
    }
    // A hex well inside the view leaves the scroll as it is.
    EXPECT_EQ(TacScrollForHex(Hex(3, 5), 0, kViewWidth, fieldPixels), 0);
    EXPECT_EQ(TacScrollForHex(Hex(3, 12), 300, kViewWidth, fieldPixels), 300);
    // A narrow field never scrolls.
    EXPECT_EQ(TacScrollForHex(Hex(3, 10), 0, kViewWidth, kTacHexWidth * 12), 0);
}

// The field scrolls (by keys or the edge) far enough that the last column's hexes, the odd row's half a hex
// further right, stand wholly in view, and no further.
TEST(TacViewGeometry, TheLastScrollShowsTheLastColumnWhole)
{
    struct Case {
        int width; // played columns
        int lastScroll;
    };
    for (const Case c : {Case{11, 0}, Case{12, 50}, Case{20, 450}, Case{23, 600}, Case{29, 900}}) {
        const int fieldPixels = kTacHexWidth * (c.width + 1);
        EXPECT_EQ(TacLastScroll(kViewWidth, fieldPixels), c.lastScroll) << c.width;
        const Rect odd = TacHexRect(Hex(5, c.width - 1), c.lastScroll);
        const Rect even = TacHexRect(Hex(6, c.width - 1), c.lastScroll);
        EXPECT_EQ(odd.right, kViewWidth) << c.width << ": the odd row's last hex ends at the view's edge";
        EXPECT_LE(even.right, kViewWidth) << c.width;
    }
}

TEST(TacViewGeometry, TheFortPoseFollowsTheNeighbouringFortHexes)
{
    TTacticalBattle battle;
    battle.fHexes.assign(size_t(kTacLandHexCount), BattleHexRec{});
    auto fort = [&](int hex) { battle.fHexes[size_t(hex)].fFort = 1; };
    // Odd row: upper-left and lower-left neighbours share the column.
    const int odd = Hex(5, 10);
    EXPECT_EQ(TacFortPose(battle, odd), 6);
    fort(Hex(4, 10));
    EXPECT_EQ(TacFortPose(battle, odd), 5);
    fort(Hex(6, 10));
    EXPECT_EQ(TacFortPose(battle, odd), 1) << "both left neighbours of an odd-row hex";
    // Even row: the upper-right and lower-right neighbours share the column; the left ones do not count.
    const int even = Hex(8, 10);
    fort(Hex(7, 9));
    fort(Hex(9, 9));
    EXPECT_EQ(TacFortPose(battle, even), 6);
    fort(Hex(9, 10));
    EXPECT_EQ(TacFortPose(battle, even), 0);
    fort(Hex(7, 10));
    EXPECT_EQ(TacFortPose(battle, even), 4);
}

TEST(TacViewGeometry, TheExperienceStripGrowsByLevelAndHalfLevel)
{
    struct Case {
        int experience;
        int width;
    };
    for (const Case c : {Case{0, 0}, Case{49, 0}, Case{50, 5}, Case{100, 11}, Case{150, 16}, Case{399, 38}})
        EXPECT_EQ(TacExperienceStripWidth(c.experience / 100, c.experience), c.width) << c.experience;
}

// Every mouse handler of the field works in the view's own coordinates: wherever the view stands in its
// window, the hex the hover frame and the cursor describe is the hex a click there acts on. The pointer's
// moves and clicks come through the window's own dispatch, as a person's do.
class TacViewPointerTest : public fwtest::FrameworkTest {};

TEST_F(TacViewPointerTest, TheHoveredHexIsTheHexAClickActsOn)
{
    struct Case {
        const char* what;
        Point viewAt; // the view's place in its window
        int scroll;
        Point pointer; // in the window
        int hex;
    };
    const Case cases[] = {
        {"the battle screen's field, an even row", {5, 25}, 0, {5 + 3 * 50 + 10, 25 + 2 * 30 + 5}, Hex(2, 3)},
        {"an odd row, left half", {5, 25}, 0, {5 + 25 + 4 * 50 + 2, 25 + 3 * 30 + 2}, Hex(3, 4)},
        {"an odd row, right half", {5, 25}, 0, {5 + 25 + 4 * 50 + 48, 25 + 3 * 30 + 28}, Hex(3, 4)},
        {"an odd row's hex at its top-left corner", {5, 25}, 0, {5 + 25 + 50, 25 + 30}, Hex(1, 1)},
        {"scrolled three hexes", {5, 25}, 150, {5 + 60, 25 + 4 * 30 + 15}, Hex(4, 4)},
        {"a view at the window's corner", {0, 0}, 0, {2 * 50 + 25, 5 * 30 + 15}, Hex(5, 2)},
        {"a view further in", {40, 90}, 50, {40 + 4 * 50, 90 + 6 * 30 + 1}, Hex(6, 5)},
    };
    for (const Case& c : cases) {
        tactical_test::HandField f;
        f.SetLocalPower(0);
        TArmyTacUnit* unit = f.Add(0, 2, Hex(9, 0));
        f.Add(1, 2, Hex(9, 20));
        tactical_test::TFieldBattle& battle = f.Begin();
        battle.SelectUnit(unit, false);
        // Nothing stands in the way: the unit may go anywhere on the field in one move.
        unit->fMovesLeft = 999;
        battle.ComputeMoveRange(unit);

        auto* view = new TTacArmyView;
        view->Init(0, fRoot, c.viewAt, Point{575, 450});
        view->fBattle = &battle;
        view->fScroll = int16_t(c.scroll);
        view->fFieldPixelWidth = int16_t(kTacHexWidth * (battle.fFieldWidth + 1));
        ASSERT_EQ(battle.GetClickAction(c.hex), kTacClickMove) << c.what;

        os::headless::QueueMouseMove(os::NowMs() + 1, c.pointer.h, c.pointer.v);
        Run(20);
        EXPECT_EQ(view->fHoveredHex, c.hex) << c.what;
        os::headless::QueueClick(os::NowMs() + 1, c.pointer.h, c.pointer.v);
        Run(40);
        EXPECT_EQ(battle.fLastAction, kTacClickMove) << c.what;
        EXPECT_EQ(unit->fHex, c.hex) << c.what << ": the click moved the unit to the hovered hex";
        view->fBattle = nullptr;
        battle.fView = nullptr;
        view->Free();
    }
}

// What the person sees of the field: the enemy's front when the fight opens, the computer's shots from the
// shooter to the target, a routed unit marked as routed, and the field as it ends under the end dialog.
namespace {

class TacViewSightTest : public fwtest::FrameworkTest {
protected:
    void TearDown() override
    {
        gTacScreenHooks.fPresentFrame = nullptr;
        sFrames.clear();
        sView = nullptr;
        if (fView) {
            fView->fBattle = nullptr;
            fView->Free();
        }
        fwtest::FrameworkTest::TearDown();
    }
    // The battle's field view, 575 x 450 as on the battle screen, drawing the battle.
    TTacArmyView* ViewOf(TTacticalBattle& battle, TTacArmyView* view = nullptr)
    {
        fView = view ? view : new TTacArmyView;
        fView->Init(0, fRoot, Point{5, 25}, Point{kViewWidth, 450});
        fView->fBattle = &battle;
        fView->fFieldWidth = battle.fFieldWidth;
        fView->fFieldPixelWidth = int16_t(kTacHexWidth * (battle.fFieldWidth + 1));
        battle.fView = fView;
        return fView;
    }
    bool InView(int hex) const
    {
        const Rect r = fView->GetHexRect(hex);
        return r.left >= 0 && r.right <= fView->fSize.h;
    }
    // Every frame shown on the display: the hexes of interest in view, in order.
    struct Shown {
        bool fFirst;
        bool fSecond;
    };
    static inline std::vector<Shown> sFrames;
    static inline TacViewSightTest* sView = nullptr;
    static inline int sFirst = -1, sSecond = -1;
    void WatchFrames(int first, int second)
    {
        sView = this;
        sFirst = first;
        sSecond = second;
        gTacScreenHooks.fPresentFrame = [] { sFrames.push_back({sView->InView(sFirst), sView->InView(sSecond)}); };
    }

    TTacArmyView* fView = nullptr;
};

// The field is wider than the view and the fronts stand farther apart than it holds: when the fight
// opens, the enemy's front is in sight.
TEST_F(TacViewSightTest, TheFightOpensWithTheEnemysFrontInSight)
{
    for (const int side : {0, 1}) {
        SCOPED_TRACE(side);
        tactical_test::HandField f;
        f.Add(0, 7, Hex(7, 4));  // field guns: a wide field
        f.Add(0, 2, Hex(6, 5));
        f.Add(1, 2, Hex(7, 17));
        f.Add(1, 7, Hex(8, 18));
        tactical_test::TFieldBattle& battle = f.Begin();
        ASSERT_GE(battle.fFieldWidth, 20);
        TTacArmyView* view = ViewOf(battle);
        const int own = side == 0 ? Hex(6, 5) : Hex(7, 17);
        const int enemy = side == 0 ? Hex(7, 17) : Hex(6, 5);
        ASSERT_GT(std::abs(view->GetHexRect(own).left - view->GetHexRect(enemy).left) + kTacHexWidth, kViewWidth)
            << "both fronts must not fit";
        view->fScroll = int16_t(side == 0 ? 0 : TacLastScroll(kViewWidth, view->fFieldPixelWidth));
        battle.ShowFront(side);
        EXPECT_TRUE(InView(enemy)) << "the enemy's front, scroll " << view->fScroll;
        battle.fView = nullptr;
        view->fBattle = nullptr;
        view->Free();
        fView = nullptr;
    }
}

// A shot of the computer's side is shown from the shooter to the target: both in one sight where the view
// holds them, else the shooter first and then the target.
TEST_F(TacViewSightTest, TheComputersShotIsSeenFromTheShooterToTheTarget)
{
    struct Case {
        const char* what;
        int shooterColumn;
        int targetColumn;
        bool together;
    };
    for (const Case c : {Case{"near", 14, 5, true}, Case{"far", 24, 3, false}}) {
        SCOPED_TRACE(c.what);
        tactical_test::HandField f;
        f.SetLocalPower(0);
        TArmyTacUnit* target = f.Add(0, 2, Hex(7, c.targetColumn));
        TArmyTacUnit* shooter = f.Add(1, 23, Hex(7, c.shooterColumn)); // heavy guns: the widest field
        tactical_test::TFieldBattle& battle = f.Begin();
        battle.fSides[0]->fPerson = 1; // the target's side is the person's; the shooter's the computer's
        TTacArmyView* view = ViewOf(battle);
        view->fScroll = 0;
        sFrames.clear();
        WatchFrames(shooter->fHex, target->fHex);
        battle.ApplyFire(shooter, target, target->fHex, 10, 10, false, false);
        ASSERT_FALSE(sFrames.empty());
        size_t shooterSeen = sFrames.size(), targetSeen = sFrames.size(), both = sFrames.size();
        for (size_t i = 0; i < sFrames.size(); ++i) {
            if (sFrames[i].fFirst && shooterSeen == sFrames.size()) shooterSeen = i;
            if (sFrames[i].fSecond && i > shooterSeen && targetSeen == sFrames.size()) targetSeen = i;
            if (sFrames[i].fFirst && sFrames[i].fSecond && both == sFrames.size()) both = i;
        }
        if (c.together)
            EXPECT_LT(both, sFrames.size()) << "a sight of the shooter and the target together";
        else
            EXPECT_LT(targetSeen, sFrames.size()) << "the shooter, then the target";
        EXPECT_LT(shooterSeen, sFrames.size()) << "the shooter was seen";
        EXPECT_TRUE(sFrames.back().fSecond) << "the shot strikes in sight";
        battle.fView = nullptr;
        view->fBattle = nullptr;
        view->Free();
        fView = nullptr;
    }
}

// A routed unit looks routed: a white flag on a pole in the corner of its sprite, which a unit in good
// order does not have.
TEST_F(TacViewSightTest, ARoutedUnitIsDrawnUnderAWhiteFlag)
{
    for (const int side : {0, 1}) {
        SCOPED_TRACE(side);
        tactical_test::HandField f;
        TArmyTacUnit* unit = f.Add(side, 2, Hex(7, 6));
        f.Add(1 - side, 2, Hex(3, 14));
        tactical_test::TFieldBattle& battle = f.Begin();
        TTacArmyView* view = ViewOf(battle);
        view->Compose();
        const Rect sprite = view->GetSpriteRect(unit);
        const int pole = side == 0 ? sprite.left + 4 : sprite.right - 5;
        const int cloth = side == 0 ? pole + 6 : pole - 6;
        auto at = [&](int x, int y) { return view->fBuffer.Line(y)[x]; };
        const uint8_t clothBefore = at(cloth, sprite.top + 6);
        unit->fStatus = kTacRouted;
        unit->fMorale = 0;
        view->Compose();
        EXPECT_EQ(at(cloth, sprite.top + 6), 0) << "the flag's white cloth";
        EXPECT_EQ(at(pole, sprite.top + 15), 255) << "its black pole";
        EXPECT_NE(clothBefore, 0) << "no flag over a unit in good order";
        battle.fView = nullptr;
        view->fBattle = nullptr;
        view->Free();
        fView = nullptr;
    }
}

// The last unit of a side that flees off the field is drawn gone before the end dialog comes up over
// the field: what the view shows then is the field as it ends.
class EndWatchView : public TTacArmyView {
public:
    int fDialogs = 0;
    bool fShownAsItEnds = false;
    void ShowEndDialog(const TacEndDialog& dialog) override
    {
        (void)dialog;
        ++fDialogs;
        // What the screen shows (the buffer last drawn) against the field drawn anew.
        auto grab = [&] {
            std::vector<uint8_t> pixels;
            for (int y = 0; y < fBuffer.Height(); ++y) pixels.insert(pixels.end(), fBuffer.Line(y), fBuffer.Line(y) + fBuffer.Width());
            return pixels;
        };
        const std::vector<uint8_t> shown = grab();
        Compose();
        fShownAsItEnds = !shown.empty() && shown == grab();
    }
};

TEST_F(TacViewSightTest, TheLastUnitToFleeIsDrawnGoneUnderTheEndDialog)
{
    tactical_test::HandField f;
    TArmyTacUnit* runner = f.Add(0, 2, Hex(7, 1));
    f.Add(1, 2, Hex(7, 14));
    tactical_test::TFieldBattle& battle = f.Begin();
    auto* view = new EndWatchView;
    ViewOf(battle, view);
    runner->fStatus = kTacRouted;
    runner->fMorale = 0;
    battle.SelectUnit(runner, false);
    view->ForceRedraw();
    view->Update();
    ASSERT_FALSE(view->fBuffer.IsEmpty()) << "the field is drawn";
    battle.FleeTurn(runner);
    ASSERT_EQ(runner->fStatus, kTacLeftField);
    ASSERT_EQ(view->fDialogs, 1);
    EXPECT_TRUE(view->fShownAsItEnds) << "the hex it left is drawn empty under the dialog";
}

} // namespace
