// Icon bars: the spacing of the icons, the slider's steps by click and drag, the order panel between its
// slider and the production order, and the numbered icons.
#include "WidgetFixture.h"

#include "framework/UArtWorlds.h"
#include "framework/UIconBar.h"
#include "framework/UTextWidgets.h"

namespace {

using wtest::Plain;
using wtest::TestPicture;

// The test pictures 700, 701 and so on are each filled with one palette index, counted up from
// this one, so a pixel read back from the frame tells which icon was drawn there: picture 702
// shows as 63.
constexpr uint8_t kIconIndex = 61;

// A superview that notes the events its children send.
class TEventNotes : public TView {
public:
    std::vector<std::pair<int32_t, TEventHandler*>> fEvents;
    int32_t DoEvent(int32_t number, TEventHandler* source, TEvent* event) override
    {
        // The event is noted before the base class passes it on, so the list holds the order in
        // which events reached this view.
        fEvents.push_back({number, source});
        return TView::DoEvent(number, source, event);
    }
};

class IconBarTest : public wtest::WidgetTest {
protected:
    std::vector<TestPicture> Pictures() const override
    {
        std::vector<TestPicture> pictures;
        for (int16_t i = 0; i < kIconCount; ++i)
            pictures.push_back(Plain(int16_t(700 + i), 32, 24, uint8_t(kIconIndex + i)));
        // The thumb's 8 x 20 size is what the slider tests count on: its width gives the maximum x
        // of 160 - 8, and its half width the 4 on either side of the centre.
        pictures.push_back(Plain(1003, 8, 20, 90)); // the slider's thumb
        return pictures;
    }
    void SetUp() override
    {
        WidgetTest::SetUp();
        LoadSharedArtWorlds();
        fNotes = new TEventNotes();
        // The view starts at the root's origin and fills the frame, so the places given to its
        // children are also the frame coordinates used for pixels and clicks.
        fNotes->Init(0, fRoot, Point{0, 0}, Point{640, 480});
    }
    void TearDown() override
    {
        FreeSharedArtWorlds();
        WidgetTest::TearDown();
    }
    TIconBar* MakeBar(int16_t count, int32_t width = 160, int16_t picture = 702)
    {
        auto* bar = new TIconBar();
        bar->InitWithCount(fNotes, Point{100, 100}, Point{width, 24}, 0, 0, picture, count);
        return bar;
    }
    TIconSlider* MakeSlider(int16_t count)
    {
        auto* slider = new TIconSlider();
        slider->InitWithCount(fNotes, Point{100, 200}, Point{160, 24}, 0, 0, 705, count);
        slider->DoPostCreate(0);
        return slider;
    }
    TEventNotes* fNotes = nullptr;
};

TEST_F(IconBarTest, TheIconsSpreadOverTheBarsWidthAtMostThirtyTwoApart)
{
    struct Case {
        int16_t count;
        int32_t width;
        int16_t spacing;
    };
    // Nine icons 32 wide in 160 pixels leave 160 - 32 = 128 for eight gaps, hence 16, and the last
    // icon ends exactly at 160. Four would have 128 / 3 = 42 and are held to 32. A count of 0 or 1
    // leaves no gap to divide by, and a negative count or a bar without width comes out as 0.
    for (const Case& c : {Case{4, 160, 32}, Case{9, 160, 16}, Case{1, 160, 32}, Case{0, 160, 32},
                          Case{-1, 160, 0}, Case{3, 0, 0}}) {
        SCOPED_TRACE(std::to_string(c.count) + " in " + std::to_string(c.width));
        TIconBar* bar = MakeBar(c.count, c.width);
        EXPECT_EQ(bar->ComputeSpacing(), c.spacing);
        // The bars of the cases are made at the same place, so each is freed before the next one
        // and before the one that is drawn below.
        bar->Free();
    }
    TIconBar* bar = MakeBar(9);
    EXPECT_EQ(bar->fIconIndex, 2);
    Repaint();
    // Icon i of nine starts 16 i pixels in; each is 32 wide, so they overlap.
    EXPECT_EQ(bar->fSpacing, 16);
    EXPECT_EQ(Pixel(100, 110), kIconIndex + 2);
    EXPECT_EQ(Pixel(100 + 8 * 16 + 31, 110), kIconIndex + 2);
    EXPECT_NE(Pixel(100 + 8 * 16 + 32, 110), kIconIndex + 2);
    bar->SetCountRedraw(0, true);
    EXPECT_EQ(CountIndex(Rect{100, 100, 260, 124}, kIconIndex + 2), 0) << "a count of 0 draws nothing";
}

TEST_F(IconBarTest, AClickAwayFromTheThumbJumpsToItsStepAndTellsTheSuperview)
{
    TIconSlider* slider = MakeSlider(9); // spacing 16
    EXPECT_EQ(slider->fThumbWidth, 8);
    EXPECT_EQ(slider->fMaximumX, 160 - 8);
    // Never drawn: the spacing comes from the width and count when it is needed.
    slider->SetMaxSteps(6);
    // The maximum now comes from the steps: 6 steps of 16 pixels, less than the 152 that the width
    // alone would allow.
    EXPECT_EQ(slider->fMaximumX, 96);
    Click(100 + 50, 210);
    // The click lies 50 pixels into the slider, and 50 / 16 gives step 3.
    EXPECT_EQ(slider->fStep, 3);
    ASSERT_EQ(fNotes->fEvents.size(), 1u);
    EXPECT_EQ(fNotes->fEvents[0], (std::pair<int32_t, TEventHandler*>{kEvtIconSliderChanged, slider}));
    // Beyond the maximum x the step stops at the maximum's.
    Click(100 + 150, 210);
    EXPECT_EQ(slider->fStep, 96 / 16);
    // The thumb sits over the middle of its step's icon.
    EXPECT_EQ(slider->GetThumbRect(), (Rect{6 * 16 + 8 - 4, 0, 6 * 16 + 8 + 4, 20}));
}

TEST_F(IconBarTest, DraggingTheThumbStopsAtTheMaximumAndTheStepComesFromItsCentre)
{
    TIconSlider* slider = MakeSlider(9);
    slider->SetMaxSteps(6);
    // Setting the field moves the thumb without sending an event. At step 1 the icon's middle is
    // 16 + 8 = 24, so the thumb covers 20 to 28.
    slider->fStep = 1;
    const Rect thumb = slider->GetThumbRect(); // 20 .. 28
    // The press must land on the thumb, here 2 pixels inside its left edge. Anywhere else it would
    // count as a click and jump to that step.
    Press(100 + thumb.left + 2, 205);
    Move(100 + thumb.left + 2 + 200, 205);
    Release(100 + thumb.left + 2 + 200, 205);
    // The thumb's left end stops at 96, so its centre is at 96 + 4 = 100, and 100 / 16 gives step
    // 6.
    EXPECT_EQ(slider->fStep, (96 + 4) / 16);
    ASSERT_FALSE(fNotes->fEvents.empty());
    EXPECT_EQ(fNotes->fEvents.back().first, kEvtIconSliderChanged);
    // A drag of 30 pixels to the right from step 1: the centre at 24 + 30 = 54 gives step 3.
    slider->fStep = 1;
    Press(100 + thumb.left + 2, 205);
    Release(100 + thumb.left + 32, 205);
    EXPECT_EQ(slider->fStep, 3);
}

TEST_F(IconBarTest, TheOrderPanelShowsTheOrderAndHandsTheSlidersStepToIt)
{
    OrderFacts facts;
    facts.fExists = true;
    facts.fCapacity = 8;
    facts.fInput1 = 4;
    facts.fInput2 = -1;
    facts.fStock1 = 12;
    facts.fLabour = 30;
    facts.fNeed1 = 4;
    facts.fQuantity = 2;
    facts.fMaxQuantity = 6;
    std::vector<std::pair<int32_t, int32_t>> asked;
    // The facts are captured by reference and returned as they stand at each call, so the panel
    // sees a changed order as soon as it asks again. Another power or order gets empty facts.
    GetOrderViewHooks().fFacts = [&](int32_t power, int32_t order) {
        return power == 3 && order == 9 ? facts : OrderFacts{};
    };
    GetOrderViewHooks().fSetQuantity = [&](int32_t power, int32_t order, int32_t quantity) {
        // Power and order are packed into one number, so order 9 of power 3 is noted as 309.
        asked.push_back({power * 100 + order, quantity});
        facts.fQuantity = int16_t(quantity);
        // The need changes together with the quantity. The bars can therefore reach 10 below only
        // if the panel reads the facts again after it has set the quantity.
        facts.fNeed1 = int16_t(2 * quantity);
        return true;
    };
    auto* panel = new TOrderView();
    panel->Init(0, fRoot, Point{0, 0}, Point{400, 300});
    auto* slider = new TIconSlider();
    // Slider and bars start with a count of 0 and picture 700, so the counts and pictures checked
    // after Setup come from the order's facts.
    slider->InitWithCount(panel, Point{10, 10}, Point{160, 24}, 0, 0, 700, 0);
    slider->fIdentifier = MakeFourCC("slid");
    slider->DoPostCreate(0);
    for (const FourCC id : {MakeFourCC("sup1"), MakeFourCC("supl"), MakeFourCC("use1"), MakeFourCC("usel")}) {
        auto* bar = new TIconBar();
        bar->InitWithCount(panel, Point{10, 50}, Point{160, 24}, 0, 0, 700, 0);
        bar->fIdentifier = id;
    }
    wtest::Place<TPicture>(panel, "ico1", Rect{0, 0, 10, 10});
    wtest::Place<TPicture>(panel, "ico2", Rect{0, 0, 10, 10});
    wtest::Place<TPicture>(panel, "ico3", Rect{0, 0, 10, 10});
    panel->Setup(3, 9);
    EXPECT_EQ(slider->fCount, 8);
    // The picture is 700 plus the number shown: order 9 gives 709, input 4 gives 704 in 'sup1',
    // and the missing second input, -1, gives 699 in 'ico2'.
    EXPECT_EQ(slider->fPictureId, 709);
    EXPECT_EQ(slider->fStep, 2);
    auto bar = [&](const char(&id)[5]) {
        return dynamic_cast<TIconBar*>(panel->FindSubView(MakeFourCC(id)));
    };
    EXPECT_EQ(bar("sup1")->fCount, 12);
    EXPECT_EQ(bar("sup1")->fPictureId, 704);
    EXPECT_EQ(bar("supl")->fCount, 30);
    EXPECT_EQ(bar("use1")->fCount, 4);
    EXPECT_EQ(bar("usel")->fCount, 4);
    EXPECT_EQ(dynamic_cast<TPicture*>(panel->FindSubView(MakeFourCC("ico2")))->fPictureId, 699);
    // The slider moved: the order takes the step and the panel shows what it needs now.
    slider->fStep = 5;
    // A step written into the field sends nothing by itself, so the event is handed to the panel
    // directly with the slider as its source.
    panel->HandleEvent(kEvtIconSliderChanged, slider, nullptr);
    EXPECT_EQ(asked, (std::vector<std::pair<int32_t, int32_t>>{{309, 5}}));
    EXPECT_EQ(bar("use1")->fCount, 10);
    EXPECT_EQ(bar("usel")->fCount, 10);
    // The hooks are shared by the whole program and hold references to this test's locals, so they
    // are cleared before those locals go.
    GetOrderViewHooks() = OrderViewHooks{};
}

TEST_F(IconBarTest, ANumberedIconCarriesItsNumberInItsLowerRightCorner)
{
    auto* icon = new TNumberedIcon();
    icon->InitWithCount(fRoot, Point{300, 300}, Point{44, 32}, 0, 0, 703, 17);
    ASSERT_NE(icon->fNumberText, nullptr);
    // The number takes the last 16 x 16 pixels of the 44 x 32 icon: 44 - 16 = 28 across and 32 -
    // 16 = 16 down.
    EXPECT_EQ(icon->fNumberText->GetFrame(), (Rect{28, 16, 44, 32}));
    EXPECT_EQ(icon->fNumberText->GetValue(), 17);
    EXPECT_EQ(icon->fDrawFlags, 5);
    // The number follows the count even when no redraw is asked for.
    icon->SetCount(230, false);
    EXPECT_EQ(icon->fNumberText->GetValue(), 230);
}

} // namespace
