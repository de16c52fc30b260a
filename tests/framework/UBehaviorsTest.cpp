// Behaviours attached to views: the hotspot's event 107, the info-bar help with its stand-in subview, and the
// drop shadow drawn over a text view's text; all made by class, as the screens make them.
#include "tests/framework/WidgetFixture.h"

#include <climits>

#include "framework/UBehaviors.h"
#include "framework/UTextWidgets.h"
#include "framework/UUtilities.h"
#include "framework/UWidgetEvents.h"

namespace {

using fwtest::Seen;
using wtest::Place;

// A view that notes the events it handles.
class TNotingView : public TView {
public:
    std::vector<Seen> fSeen;
    // Nothing is passed on to TView or to the superview, so an event taken by the owner does not
    // show up in its superview's list as well.
    int32_t DoEvent(int32_t number, TEventHandler* source, TEvent* event) override
    {
        fSeen.push_back(Seen{number, source ? source->fIdentifier : 0});
        return 0;
    }
};

// An unknown class name is reported and gives null instead of a crash; the cast also gives null
// when the class is not a Behavior. Callers therefore check the result with ASSERT_NE before using
// it.
template <class Behavior> Behavior* MakeByClass(const char* name)
{
    const os::RuntimeClass* cls = os::RuntimeClass::FromName(name);
    EXPECT_NE(cls, nullptr) << name;
    return cls ? dynamic_cast<Behavior*>(cls->CreateObject()) : nullptr;
}

using BehaviorTest = wtest::WidgetTest;

TEST_F(BehaviorTest, AHotspotPostsEvent107ToTheScreensViewOrToItsSuperview)
{
    struct Case {
        const char* fOwner;
        bool fToItself;
    };
    // The owner's identifier alone decides the receiver: 'DLOG' and 'main' get the event
    // themselves, while 'city' takes the other path, to the superview.
    const Case kCases[] = {{"DLOG", true}, {"main", true}, {"city", false}};
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.fOwner);
        auto* super = Place<TNotingView>(fRoot, "supr", Rect{0, 0, 300, 300});
        auto* owner = Place<TNotingView>(super, "    ", Rect{10, 10, 50, 50});
        // Four letters and a closing zero, copied into an array of the same size as the
        // four-letter literals given to MakeFourCC elsewhere.
        const char id[5] = {c.fOwner[0], c.fOwner[1], c.fOwner[2], c.fOwner[3], 0};
        owner->fIdentifier = MakeFourCC(id);
        auto* hotspot = MakeByClass<THotspotBehavior>("THotspotBehavior");
        ASSERT_NE(hotspot, nullptr);
        owner->AddBehavior(hotspot);
        // Activate returns false even though it has sent the event, so the result does not tell
        // whether anything was posted.
        EXPECT_FALSE(hotspot->Activate());
        // The source is the owner in both paths, not the behaviour and not the receiving view.
        const std::vector<Seen> expected{{kEvtHotspot, owner->fIdentifier}};
        EXPECT_EQ(owner->fSeen, c.fToItself ? expected : std::vector<Seen>{});
        EXPECT_EQ(super->fSeen, c.fToItself ? std::vector<Seen>{} : expected);
        super->Free();
    }
}

TEST_F(BehaviorTest, AnInfoBarBehaviourGivesAViewTheCursorCodeWouldPassOverAStandInSubview)
{
    auto* bar = new TInfoBarText();
    bar->Init(fRoot, Point{0, 440}, Point{640, 30}, Rect{}, MakeTextStyle(0, 12, 11111), 0);
    // ShowHelp is not handed a bar; the text reaches this one through the global, which must be
    // set before help is shown.
    gInfoBar = bar;
    struct Case {
        const char* fName;
        bool fCursorFlag;
        bool fStandIn;
    };
    const Case kCases[] = {{"a view that tracks the cursor", true, false},
                           {"a view the cursor code passes over", false, true}};
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.fName);
        auto* view = Place<TView>(fRoot, "pane", Rect{100, 100, 160, 140});
        view->fCursorFlag = c.fCursorFlag ? 1 : 0;
        auto* help = MakeByClass<TInfoBarBehavior>("TInfoBarBehavior");
        ASSERT_NE(help, nullptr);
        help->Attach("What this pane is for.", view);
        EXPECT_EQ(help->fIdentifier, MakeFourCC("infB"));
        EXPECT_EQ(help->fOwnerFrame, (Rect{100, 100, 160, 140}));
        EXPECT_EQ(view->fBehavior, help);
        TView* standIn = view->FindSubView(MakeFourCC("dumy"));
        EXPECT_EQ(standIn != nullptr, c.fStandIn);
        if (standIn) {
            EXPECT_EQ(view->fSubViews.size(), 1u);
            EXPECT_FALSE(standIn->IsEnabled());
            EXPECT_FALSE(standIn->fShown);
            EXPECT_EQ(standIn->fSize, (Point{60, 40}));
        }
        // A new region is empty, which is the case that ShowHelp widens to the whole screen.
        RgnHandle region = NewRgn();
        EXPECT_FALSE(help->ShowHelp(0, region));
        EXPECT_EQ(bar->GetText(), "What this pane is for.");
        EXPECT_EQ(bar->fSourceRect, help->fOwnerFrame);
        EXPECT_EQ((*region)->fBounds, (Rect{0, 0, 640, 480})) << "an empty region: the whole screen";
        // A region that already has an area must come back unchanged, so this one is tiny and
        // easily told from the screen or the pane.
        RectRgn(region, Rect{5, 5, 6, 6});
        help->ShowHelp(0, region);
        EXPECT_EQ((*region)->fBounds, (Rect{5, 5, 6, 6}));
        DisposeRgn(region);
        // The bar is shared by both cases; without clearing it, the second could pass on the text
        // left by the first.
        bar->ShowText("");
        view->Free();
    }
}

TEST_F(BehaviorTest, ADropShadowBehaviourDrawsTheOwnersTextAgainUpAndLeft)
{
    auto* text = Place<TStaticText>(fRoot, "capt", Rect{100, 100, 300, 140});
    text->SetTextStyle(MakeTextStyle(0, 12, 11123), false); // 200: the shadow
    text->SetJustification(1, false);
    text->fInset = Rect{0, 2, 0, 0}; // the hook draws inside the view's frame
    text->SetText("Centred", false);
    auto* shadow = MakeByClass<TDropShadowTextBehavior>("TDropShadowTextBehavior");
    ASSERT_NE(shadow, nullptr);
    // A palette index different from the owner's 200, so that the two drawings can be told apart
    // in the frame.
    shadow->SetColor(PaletteIndex(201));
    EXPECT_EQ(shadow->fIdentifier, MakeFourCC("drop"));
    text->AddBehavior(shadow);
    Repaint();
    const std::vector<uint8_t> frame = Frame();
    // Both boxes start inside out, so the first pixel found sets all four sides: one at (150, 110)
    // gives 150, 110, 151, 111.
    Rect under{INT_MAX, INT_MAX, INT_MIN, INT_MIN}, over = under;
    for (int32_t y = 100; y < 140; ++y)
        for (int32_t x = 100; x < 300; ++x) {
            // The frame holds one byte per pixel, row after row, so a row starts at y times the
            // frame width.
            const uint8_t p = frame[size_t(y) * os::kFrameWidth + size_t(x)];
            Rect* box = p == 200 ? &under : p == 201 ? &over : nullptr;
            // Pixels of other colours are skipped. Right and bottom lie one past the last pixel,
            // hence the + 1 on both.
            if (box)
                *box = Rect{std::min(box->left, x), std::min(box->top, y), std::max(box->right, x + 1),
                            std::max(box->bottom, y + 1)};
        }
    // A left side still at INT_MAX would mean that no pixel of index 201 was found.
    ASSERT_NE(over.left, INT_MAX);
    EXPECT_EQ(over.left, under.left - 1) << "the same centring, one pixel to the left";
    EXPECT_EQ(over.top, under.top - 1);
}

} // namespace
