// Picture buttons driven by the mouse through the window: the picture or visibility each state shows, the
// events that climb, the click sounds and the immediate repaints.
#include "tests/framework/WidgetFixture.h"

#include "framework/UPictureButton.h"
#include "oslayer/WindowKeys.h"

#include <algorithm>

namespace {

using fwtest::Seen;
using wtest::Place;
using wtest::Plain;

// The frame is 60 by 24, the size of most test pictures. Cluster tests reach the same place from
// inside: a member at (10, 10) in a cluster at (90, 90) starts at (100, 100), so the click point
// (120, 110) hits it too.
constexpr Rect kButtonFrame{100, 100, 160, 124};
constexpr int32_t kInX = 120;
constexpr int32_t kInY = 110;

// Each picture is filled with palette indexes of its own, so one pixel read from the window tells
// which picture was drawn. Index 20 belongs to none of them: it is what the tests read where only
// the background shows.
class PictureButtonTest : public wtest::WidgetTest {
protected:
    std::vector<wtest::TestPicture> Pictures() const override
    {
        // The ids matter as pairs. 2000 and 2001, 2200 and 2201, and 3000 and 3001 are neighbours
        // for the buttons that go to the next picture, while 1234 and 1134 lie 100 apart for the
        // one that goes down. 4000 and 4001 differ in size, so a swap between them has to change
        // the frame.
        std::vector<wtest::TestPicture> p = {
            Plain(2000, 60, 24, 50), Plain(2001, 60, 24, 51), Plain(2100, 60, 24, 52),
            Plain(1134, 60, 24, 53), Plain(1234, 60, 24, 54), Plain(3000, 60, 24, 55),
            Plain(3001, 60, 24, 56), Plain(2200, 60, 24, 57), Plain(2201, 60, 24, 58),
            Plain(4000, 30, 20, 59), Plain(4001, 40, 30, 61)};
        // A two-cell strip: released on the left, pressed on the right.
        p.push_back(
            wtest::TestPicture{4500, 120, 24, [](int32_t x, int32_t) { return uint8_t(x < 60 ? 60 : 70); }});
        return p;
    }
};

// ---- The picture each state shows ----

struct LookCase {
    const char* fName;
    // Builds the button under the given root. The loop that runs the case frees it again.
    std::function<TPicture*(TView* root)> fMake;
    int16_t fNormal, fPressed, fAfter; // picture ids
    bool fShownNormal, fShownPressed, fShownAfter;
    // Compared as a whole and in order, so an extra event fails the case just as a missing one
    // does.
    std::vector<Seen> fEvents; // what climbs to the window after the click
    std::vector<int32_t> fSounds;
};

TEST_F(PictureButtonTest, EachMemberShowsItsStatesAndSendsItsEvents)
{
    // Every row places its button under this identifier, which is then expected as the source of
    // the event.
    const FourCC b = MakeFourCC("butn");
    const std::vector<LookCase> cases = {
        {"up-down: the next picture while pressed",
         [](TView* root) { return Place<TUpDownPictureButton>(root, "butn", kButtonFrame, 2000); },
         2000,
         2001,
         2000,
         true,
         true,
         true,
         {{kEvtPictureDefault, b}},
         {7000}},
        {"picture button: hidden until pressed",
         [](TView* root) {
             auto* v = Place<TPictureButton>(root, "butn", kButtonFrame, 2100);
             // The button starts hidden, so this row keeps one picture id throughout and only the
             // shown flag follows the press.
             v->SetShown(false, false);
             return v;
         },
         2100,
         2100,
         2100,
         false,
         true,
         false,
         {{kEvtPictureDefault, b}},
         {7000}},
        {"always shown: 100 below while pressed",
         [](TView* root) { return Place<TAlwaysPictureButton>(root, "butn", kButtonFrame, 1234); },
         1234,
         1134,
         1234,
         true,
         true,
         true,
         {{kEvtPictureDefault, b}},
         {7000}},
        {"colour-keyed button: the next picture while pressed",
         [](TView* root) { return Place<TColorKeyButton>(root, "butn", kButtonFrame, 2200); },
         2200,
         2201,
         2200,
         true,
         true,
         true,
         {{kEvtPictureDefault, b}},
         {}},
        {"check box: odd while pressed, odd when checked",
         [](TView* root) {
             auto* v = Place<TCzechBox>(root, "butn", kButtonFrame, 3000);
             // The post-create step is run by hand before the first click. From 3000 the press
             // shows 3001, and the release leaves 3001 because the box is now checked, so the
             // picture alone cannot tell pressed from checked; the fHilite check in the loop does
             // that.
             v->DoPostCreate(0);
             return v;
         },
         3000,
         3001,
         3001,
         true,
         true,
         true,
         {{kEvtCheckBox, b}},
         {7000}},
    };
    for (const LookCase& c : cases) {
        SCOPED_TRACE(c.fName);
        TPicture* button = c.fMake(fRoot);
        // Both logs are emptied after the button is made, so the comparisons below cover this one
        // press and release and nothing from an earlier row.
        fRoot->fSeen.clear();
        fSounds.clear();
        EXPECT_EQ(button->fPictureId, c.fNormal);
        EXPECT_EQ(button->fShown != 0, c.fShownNormal);
        // Press and release are sent separately so that the pressed look can be checked between
        // them.
        Press(kInX, kInY);
        EXPECT_EQ(button->fPictureId, c.fPressed);
        EXPECT_EQ(button->fShown != 0, c.fShownPressed);
        Release(kInX, kInY);
        EXPECT_EQ(button->fPictureId, c.fAfter);
        EXPECT_EQ(button->fShown != 0, c.fShownAfter);
        EXPECT_EQ(button->fHilite, 0) << "released, no button stays pressed";
        EXPECT_EQ(fRoot->fSeen, c.fEvents);
        EXPECT_EQ(fSounds, c.fSounds);
        // All rows use the same frame, so the button must be gone before the next one is placed
        // there, or two buttons would lie under the same click.
        button->Free();
    }
}

TEST_F(PictureButtonTest, ReleasingOutsideSendsNothingAndRestoresThePicture)
{
    auto* button = Place<TUpDownPictureButton>(fRoot, "okay", kButtonFrame, 2000);
    Press(kInX, kInY);
    EXPECT_EQ(button->fPictureId, 2001);
    // (300, 300) is well beyond the frame's right edge at 160 and its bottom at 124, while the
    // mouse button is still held.
    Move(300, 300);
    EXPECT_EQ(button->fPictureId, 2000) << "dragged out: released look";
    Move(kInX, kInY);
    EXPECT_EQ(button->fPictureId, 2001) << "back in: pressed again";
    // The drag ends outside, so the release finds the button already back in its released look and
    // no event may climb to the root.
    Move(300, 300);
    Release(300, 300);
    EXPECT_EQ(button->fPictureId, 2000);
    EXPECT_TRUE(fRoot->fSeen.empty());
}

TEST_F(PictureButtonTest, ACheckBoxTurnsOverAtEachClickAndIsNeverLeftPressed)
{
    // 3000 is the unchecked picture and 3001 the checked one. Three clicks go checked, unchecked,
    // checked, which leaves the box checked for the ToggleIfState calls.
    auto* box = Place<TCzechBox>(fRoot, "chek", kButtonFrame, 3000);
    box->DoPostCreate(0);
    struct Step {
        bool fChecked;
        int16_t fPicture;
    };
    const Step kAfterClicks[] = {{true, 3001}, {false, 3000}, {true, 3001}};
    for (const Step& s : kAfterClicks) {
        Click(kInX, kInY);
        EXPECT_EQ(box->IsChecked(), s.fChecked);
        EXPECT_EQ(box->fPictureId, s.fPicture);
        EXPECT_EQ(box->fHilite, 0);
    }
    // The first argument is the state the box must be in for the toggle to happen. The box is
    // checked here, so asking for false leaves it alone, and asking for true turns it over and
    // brings back 3000.
    box->ToggleIfState(false, true);
    EXPECT_TRUE(box->IsChecked()) << "not in that state: unchanged";
    box->ToggleIfState(true, true);
    EXPECT_FALSE(box->IsChecked());
    EXPECT_EQ(box->fPictureId, 3000);
}

TEST_F(PictureButtonTest, APressedPictureButtonPaintsAtOnceThroughItsHost)
{
    auto* button = Place<TPictureButton>(fRoot, "butn", kButtonFrame, 2100);
    button->SetShown(false, false);
    Repaint();
    EXPECT_EQ(Pixel(kInX, kInY), 20) << "released: the background shows the button";
    // The count is taken just before SetHilite, and neither Repaint nor Run comes between the call
    // and the check, so a paint left for a later update would not be counted.
    const int32_t paints = fView->PaintCount();
    button->SetHilite(true, true);
    EXPECT_EQ(fView->PaintCount(), paints + 1) << "painted before SetHilite returned";
    // Only the button's own rectangle is painted, not the whole window.
    EXPECT_EQ(fView->LastPaintClip(), kButtonFrame);
    // 52 is the fill of picture 2100, so the press made the hidden button visible on the screen
    // and not just in its flag.
    EXPECT_EQ(Pixel(kInX, kInY), 52);
    button->SetHilite(false, true);
    EXPECT_EQ(Pixel(kInX, kInY), 20);
}

// The button holds two picture ids, the one shown in fPictureId and the other in fUserValue, and
// SetState exchanges them. Active wants the lower id and inactive the higher: from 2000 with 2001
// kept, going inactive gives 2001 with 2000 kept, shown and disabled.
TEST_F(PictureButtonTest, TwoPictureButtonsSwapOnlyWhenTheStateChanges)
{
    struct Case {
        const char* fName;
        int16_t fShown;
        int32_t fKept;
        bool fActive;
        int16_t fShownAfter;
        int32_t fKeptAfter;
        bool fEnabledAfter;
        bool fVisibleAfter;
    };
    const Case kCases[] = {
        {"active on the lower id: nothing changes, not even the enabled flag", 2000, 2001, true, 2000, 2001,
         false, true},
        {"inactive: the higher id, shown and disabled", 2000, 2001, false, 2001, 2000, false, true},
        {"active again: the lower id, hidden and enabled", 2001, 2000, true, 2000, 2001, true, false},
        {"inactive on the higher id: nothing changes", 2001, 2000, false, 2001, 2000, true, false},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.fName);
        auto* button = Place<T2PictureButton>(fRoot, "two2", kButtonFrame, c.fShown);
        button->fUserValue = c.fKept;
        // Start from the opposite of the expected flags, so that an untouched button shows it.
        button->SetEnabledRedraw(!c.fEnabledAfter, false);
        button->SetShown(!c.fVisibleAfter, false);
        // Equal ids mean that no swap is expected, so the flags are first given the very values
        // that must survive. The first row stays disabled and visible, although a real change to
        // active would enable and hide the button.
        if (c.fShownAfter == c.fShown) {
            button->SetEnabledRedraw(c.fEnabledAfter, false);
            button->SetShown(c.fVisibleAfter, false);
        }
        button->SetState(c.fActive, false);
        EXPECT_EQ(button->fPictureId, c.fShownAfter);
        EXPECT_EQ(button->fUserValue, c.fKeptAfter);
        EXPECT_EQ(button->IsEnabled(), c.fEnabledAfter);
        EXPECT_EQ(button->fShown != 0, c.fVisibleAfter);
        button->Free();
    }
}

TEST_F(PictureButtonTest, ReturnAndEscapePressAWindowsPictureButtons)
{
    struct Case {
        const char* fName;
        int fKey;
        FourCC fAnswer;
    };
    const Case kCases[] = {{"Return: the default button", os::VK_RETURN, MakeFourCC("okay")},
                           {"Escape: the cancel button", os::VK_ESCAPE, MakeFourCC("cncl")}};
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.fName);
        auto* window = new TWindow();
        window->Init(0, nullptr, Point{100, 100}, Point{300, 200});
        window->fNextHandler = fRoot;
        // Both buttons send the same event, so only the identifier that PoseModally returns tells
        // which of them the key pressed.
        Place<TUpDownPictureButton>(window, "okay", Rect{200, 150, 260, 174}, 2000)->fEventNumber =
            kEvtDismiss;
        Place<TUpDownPictureButton>(window, "cncl", Rect{20, 150, 80, 174}, 2000)->fEventNumber = kEvtDismiss;
        window->SetDefaultAndCancel(MakeFourCC("okay"), MakeFourCC("cncl"));
        // The key has to be queued before PoseModally, because that call returns only once the
        // window has been answered. The time lies 50 ms ahead, so the key arrives while the window
        // is up.
        os::headless::QueueKey(os::NowMs() + 50, c.fKey);
        EXPECT_EQ(window->PoseModally(), c.fAnswer);
        window->Free();
    }
}

// ---- Toggles and radio members ----

// A cluster that lets no member on and notes what its members tell it.
class TRefusingCluster : public TUberCluster {
public:
    // Members are refused until a test sets this, so a test can check the refusal first and the
    // permission afterwards on the same cluster.
    bool fAllow = false;
    std::vector<Seen> fSeen;
    // The member is not looked at: one answer holds for the whole cluster.
    bool MayTurnOn(TView* member) override { return fAllow; }
    int32_t DoEvent(int32_t number, TEventHandler* source, TEvent* event) override
    {
        // The event is noted before the base class handles it, so the log is complete whatever the
        // base class does with it. An event without a source is noted with identifier 0.
        fSeen.push_back(Seen{number, source ? source->fIdentifier : 0});
        return TUberCluster::DoEvent(number, source, event);
    }
};

TEST_F(PictureButtonTest, AToggleTurnsOnAndOffOnThePressAndTellsItsSuperview)
{
    auto* toggle = Place<TToggleButton>(fRoot, "togl", kButtonFrame, 2000);
    // Hidden is the toggle's off look here, so it starts off and the first press has to turn it
    // on.
    toggle->SetShown(false, false);
    Press(kInX, kInY);
    EXPECT_TRUE(toggle->IsOn());
    EXPECT_EQ(fRoot->fSeen, (std::vector<Seen>{{kEvtToggleOn, MakeFourCC("togl")}})) << "on the press";
    Release(kInX, kInY);
    // The second full click turns the toggle off. The root's log was not emptied after the first,
    // so only its last entry is compared.
    Click(kInX, kInY);
    EXPECT_FALSE(toggle->IsOn());
    EXPECT_EQ(fRoot->fSeen.back(), (Seen{kEvtToggleOff, MakeFourCC("togl")}));
    EXPECT_TRUE(fSounds.empty()) << "a toggle makes no click sound";
    toggle->SetEnabledRedraw(false, false);
    fRoot->fSeen.clear();
    Click(kInX, kInY);
    EXPECT_FALSE(toggle->IsOn()) << "disabled: the click is not its";
    EXPECT_TRUE(fRoot->fSeen.empty());
}

// Whether the cluster hears of the switch-off depends on the toggle's identifier: 'war ' and
// 'alli' are reported, 'move' and 'plai' are not. The event is handed straight to the toggle, with
// no mouse involved, and a report arrives in the cluster's log with the toggle as its source.
TEST_F(PictureButtonTest, SwitchingOffByEvent32ReportsAndHidesByTheToggleId)
{
    struct Case {
        const char* fToggle;
        const char* fCluster;
        bool fReported;
    };
    const Case kCases[] = {
        {"war ", "    ", true},
        {"alli", "uClu", true},
        {"move", "uClu", false},
        {"plai", "    ", false},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.fToggle);
        auto* cluster = Place<TRefusingCluster>(fRoot, "    ", Rect{90, 90, 300, 200});
        // The table holds plain pointers, so the four characters are copied into a five-byte array
        // with a closing zero for MakeFourCC. The views are placed under a blank name and get
        // their real identifiers afterwards.
        char clusterId[5] = {c.fCluster[0], c.fCluster[1], c.fCluster[2], c.fCluster[3], 0};
        cluster->fIdentifier = MakeFourCC(clusterId);
        char id[5] = {c.fToggle[0], c.fToggle[1], c.fToggle[2], c.fToggle[3], 0};
        auto* toggle = Place<TToggleButton>(cluster, "    ", Rect{10, 10, 70, 34}, 2000);
        toggle->fIdentifier = MakeFourCC(id);
        toggle->DoEvent(kEvtHiliteOff, cluster, nullptr);
        EXPECT_FALSE(toggle->IsOn());
        // The empty check must come first, since the first entry is read right after it. Only that
        // entry counts as the report, and it must carry both the event number and the toggle's own
        // identifier.
        const bool reported =
            !cluster->fSeen.empty() && cluster->fSeen[0] == Seen{kEvtHiliteOff, toggle->fIdentifier};
        EXPECT_EQ(reported, c.fReported);
        cluster->Free();
    }
}

// The same click is made three times with different results: refused by the cluster, accepted,
// then ignored because the radio is already on.
TEST_F(PictureButtonTest, ARadioPictureIsTurnedOnOnceAndOnlyWhenItsClusterAllows)
{
    auto* cluster = Place<TRefusingCluster>(fRoot, "clus", Rect{90, 90, 300, 200});
    auto* radio = Place<TPictureRadioButton>(cluster, "rad1", Rect{10, 10, 70, 34}, 2000);
    radio->SetShown(false, false);
    Click(kInX, kInY);
    EXPECT_FALSE(radio->IsOn()) << "the cluster refuses";
    EXPECT_TRUE(fRoot->fSeen.empty()) << "yet the click counts as handled";
    cluster->fAllow = true;
    Click(kInX, kInY);
    EXPECT_TRUE(radio->IsOn());
    EXPECT_EQ(cluster->fSelection, MakeFourCC("rad1"));
    ASSERT_FALSE(cluster->fSeen.empty());
    EXPECT_EQ(cluster->fSeen.back(), (Seen{kEvtToggleOn, MakeFourCC("rad1")}));
    Click(kInX, kInY);
    EXPECT_TRUE(radio->IsOn()) << "a click never turns it off";
    // The cluster's log is never emptied in this test, so a count of one covers all three clicks.
    EXPECT_EQ(
        std::count(cluster->fSeen.begin(), cluster->fSeen.end(), Seen{kEvtToggleOn, MakeFourCC("rad1")}), 1)
        << "and the click on a radio that is on is not the radio's";
}

TEST_F(PictureButtonTest, ADisabledRadioShowsItsSecondPictureAtThatPicturesSize)
{
    // The frame is 30 by 20, the size of picture 4000, and fUserValue then gets 4001 as the
    // picture for the disabled state. Disabling exchanges the two ids and fits the frame to 40 by
    // 30 with its top left corner unmoved; enabling undoes both.
    auto* radio = Place<TPictureRadioButton>(fRoot, "rad1", Rect{100, 100, 130, 120}, 4000);
    radio->SetShown(false, false);
    radio->fUserValue = 4001;
    radio->SetEnabledWithPicture(false, false);
    EXPECT_EQ(radio->fPictureId, 4001);
    EXPECT_EQ(radio->fUserValue, 4000);
    EXPECT_EQ(radio->GetFrame(), (Rect{100, 100, 140, 130})) << "fitted to picture 4001";
    EXPECT_TRUE(radio->fShown) << "shown while disabled";
    EXPECT_FALSE(radio->IsEnabled());
    radio->SetEnabledWithPicture(true, false);
    EXPECT_EQ(radio->fPictureId, 4000);
    EXPECT_EQ(radio->GetFrame(), (Rect{100, 100, 130, 120}));
    EXPECT_FALSE(radio->fShown);
    EXPECT_TRUE(radio->IsEnabled());
    // Zero in fUserValue means that there is no second picture, so disabling must not swap it in.
    radio->fUserValue = 0;
    radio->SetEnabledWithPicture(false, false);
    EXPECT_EQ(radio->fPictureId, 4000) << "without a second picture only the flag changes";
    EXPECT_FALSE(radio->IsEnabled());
}

struct RadioFamilyCase {
    const char* fName;
    // The identifier is passed as a reference to an array of five so that it keeps its literal
    // size, four characters and a zero, on its way to Place. The frame is in the cluster's
    // coordinates.
    std::function<TPicture*(TView* cluster, const char (&id)[5], Rect frame)> fMake;
    // Each family shows its on state differently, one by the picture id and the other by being
    // visible, so each row brings its own test for it.
    std::function<bool(TPicture*)> fIsOn;
};

TEST_F(PictureButtonTest, RadioMembersTurnEachOtherOffThroughTheirCluster)
{
    const std::vector<RadioFamilyCase> cases = {
        {"radio pictures: on shows the next picture",
         [](TView* c, const char(&id)[5], Rect f) { return Place<TRadioPictureButton>(c, id, f, 2000); },
         [](TPicture* p) { return p->fPictureId == 2001; }},
        {"on-off radios: on shows the picture",
         [](TView* c, const char(&id)[5], Rect f) {
             auto* v = Place<TOnOffRadioButton>(c, id, f, 2100);
             v->SetShown(false, false);
             return v;
         },
         [](TPicture* p) { return p->fShown != 0; }},
    };
    for (const RadioFamilyCase& c : cases) {
        SCOPED_TRACE(c.fName);
        // With the cluster at (90, 90) the members cover the window's columns 100 to 160 and 190
        // to 250, so clicks at 120 and 210 each hit one of them.
        auto* cluster = Place<TCluster>(fRoot, "clus", Rect{90, 90, 400, 200});
        TPicture* first = c.fMake(cluster, "one1", Rect{10, 10, 70, 34});
        TPicture* second = c.fMake(cluster, "two2", Rect{100, 10, 160, 34});
        fRoot->fSeen.clear();
        Click(120, 110);
        EXPECT_TRUE(c.fIsOn(first));
        EXPECT_FALSE(c.fIsOn(second));
        EXPECT_EQ(cluster->GetSelection(), MakeFourCC("one1"));
        EXPECT_EQ(fRoot->fSeen, (std::vector<Seen>{{kEvtRadioSelect, MakeFourCC("one1")}}));
        Click(210, 110);
        EXPECT_FALSE(c.fIsOn(first));
        EXPECT_TRUE(c.fIsOn(second));
        EXPECT_EQ(cluster->GetSelection(), MakeFourCC("two2"));
        cluster->Free();
    }
}

// ---- Buttons drawn their own way ----

TEST_F(PictureButtonTest, AWorldButtonDrawsTheCellOfItsState)
{
    auto* button = new TGWorldButton();
    // The button is 60 wide and the strip 120, one cell for each state. Column 120 of the window
    // is the button's column 20: released it reads strip column 20, index 60; pressed, with an
    // offset of 60, it reads column 80, index 70.
    button->Init(fRoot, Point{100, 100}, Point{60, 24}, 4500);
    button->fIdentifier = MakeFourCC("wbtn");
    button->fEventNumber = 77;
    Repaint();
    EXPECT_EQ(Pixel(kInX, kInY), 60);
    Press(kInX, kInY);
    EXPECT_EQ(button->fStripOffset, 60);
    EXPECT_EQ(Pixel(kInX, kInY), 70);
    Release(kInX, kInY);
    EXPECT_EQ(Pixel(kInX, kInY), 60);
    EXPECT_EQ(fRoot->fSeen, (std::vector<Seen>{{77, MakeFourCC("wbtn")}}));

    auto* empty = new TGWorldButton();
    // 9999 is not among the fixture's pictures, so there is nothing to build a world from, and
    // drawing has to cope with the null.
    empty->Init(fRoot, Point{200, 200}, Point{30, 20}, 9999);
    EXPECT_EQ(empty->fWorld, nullptr) << "no picture, no world";
    Repaint();
    EXPECT_EQ(Pixel(210, 210), 20) << "and nothing drawn";
}

TEST_F(PictureButtonTest, AClickZoneIsInvisibleButClicks)
{
    auto* zone = Place<TClickZone>(fRoot, "zone", kButtonFrame);
    zone->fEventNumber = 88;
    Repaint();
    // The pixel is read while the zone is held down, since a pressed look would show then. The
    // sound and the event prove that the click still arrived.
    Press(kInX, kInY);
    EXPECT_EQ(Pixel(kInX, kInY), 20);
    Release(kInX, kInY);
    EXPECT_EQ(fSounds, (std::vector<int32_t>{7000}));
    EXPECT_EQ(fRoot->fSeen, (std::vector<Seen>{{88, MakeFourCC("zone")}}));
}

TEST_F(PictureButtonTest, ATextButtonDrawsItsCaptionOverAShadowAndMovesItWhenPressed)
{
    auto* button = new TTextPictureButton();
    button->Init(fRoot, Point{100, 100}, Point{60, 24}, 2000, "Go", 12, 11123, 11111);
    Repaint();
    // Indexes 200 and 0 occur in neither 2000, filled with 50, nor 2001, filled with 51, so the
    // counts take in only the caption and its shadow.
    const int32_t text = CountIndex(kButtonFrame, 200); // 11123
    EXPECT_GT(text, 0) << "the caption in its colour";
    EXPECT_GT(CountIndex(kButtonFrame, 0), 0) << "its shadow (11111) one pixel right and down";
    const std::vector<uint8_t> released = Frame();
    button->SetHilite(true, true);
    EXPECT_EQ(button->fPictureId, 2001);
    EXPECT_NE(Frame(), released);
    EXPECT_EQ(CountIndex(kButtonFrame, 200), text) << "the same caption, moved";
}

} // namespace
