// Every widget class can be named in a pane table: the template interpreter and the view factory make it,
// and the classes that are no views are made by name as the screens make them.
#include <gtest/gtest.h>

#include "framework/UTextWidgets.h"
#include "framework/ViewTemplates.h"

namespace {

// One row of the table below: the runtime class name to ask for and the tag its pane carries. The
// tag needs at least four characters, since the test reads fTag[0] to fTag[3].
struct ViewClass {
    const char* fName;
    const char* fTag;
};
// A new row is all a further view class needs; its name must equal the runtime class name exactly,
// as the test compares the two as strings.
const ViewClass kViewClasses[] = {
    {"TPictureButton", "pict"},
    {"TAlwaysPictureButton", "pict"},
    {"T2PictureButton", "pict"},
    {"TToggleButton", "pict"},
    {"TPictureRadioButton", "pict"},
    {"TUberCluster", "clus"},
    {"TUpDownPictureButton", "pict"},
    {"TRadioPictureButton", "pict"},
    {"TOnOffRadioButton", "pict"},
    {"TCzechBox", "pict"},
    {"TColorKeyButton", "pict"},
    {"TGWorldButton", "cntl"},
    {"TClickZone", "cntl"},
    {"TTextPictureButton", "pict"},
    {"TNoHilitePicture", "pict"},
    {"TBackgroundPicture", "pict"},
    {"TColorKeyPicture", "pict"},
    {"TMegaPicture", "pict"},
    {"TOffLimitsPicture", "pict"},
    {"TSliderPicture", "pict"},
    {"TMyNumberText", "nmbr"},
    {"TPictureNumberText", "nmbr"},
    {"TPictureText", "stat"},
    {"TMyStaticText", "stat"},
    {"TNoHiliteText", "stat"},
    {"TDropShadowText", "stat"},
    {"TDropShadowNumberText", "nmbr"},
    {"TDeluxeText", "tevw"},
    {"TInfoBarText", "tevw"},
    {"TInfoBarPictureText", "tevw"},
    {"TArrowsControl", "pict"},
    {"TSidewaysArrow", "pict"},
    {"TUpDownView", "cntl"},
    {"TRightLeftView", "cntl"},
    {"TDipDlgCluster", "clus"},
    {"TTradePolicyCluster", "clus"},
    {"TBoycottButton", "pict"},
    {"TToolBarCluster", "clus"},
    {"TUnitToolbarCluster", "clus"},
    {"TStatusButton", "cntl"},
    {"TCloseParentButton", "cntl"},
    {"TCloseButton", "pict"},
    {"TClosePicture", "pict"},
    {"T2PictToggleButton", "pict"},
    {"TDialogView", "view"},
};

TEST(WidgetClasses, EveryWidgetViewClassIsMadeByThePaneTableThatNamesIt)
{
    for (const ViewClass& c : kViewClasses) {
        SCOPED_TRACE(c.fName);
        // The template's number must match the one given to MakeView below.
        ViewTemplate t{7777, {}};
        PaneSpec root;
        root.fClass = "TView";
        root.fTag = MakeFourCC("view");
        root.fWidth = 640;
        root.fHeight = 480;
        PaneSpec pane;
        // Depth 1 puts the pane under the root before it, where FindSubView can reach it.
        pane.fDepth = 1;
        pane.fClass = c.fName;
        // MakeFourCC takes an array of five characters, not a pointer, so "pict" is copied to
        // {'p','i','c','t',0}.
        const char tag[5] = {c.fTag[0], c.fTag[1], c.fTag[2], c.fTag[3], 0};
        pane.fTag = MakeFourCC(tag);
        pane.fIdentifier = MakeFourCC("wdgt");
        pane.fWidth = 40;
        pane.fHeight = 20;
        pane.fEnabled = false; // no edit control for the number texts
        t.fPanes = {root, pane};
        // Through the view factory, as a screen's builder is asked.
        TViewFactory factory;
        const TemplateFamily family({t});
        // The builder holds the family by reference, so MakeView may be called only while the
        // family lives.
        factory.AddBuilder(
            [&family](CHostWindow* host, int32_t number) { return family.Build(host, number); });
        TView* tree = factory.MakeView(7777, 0);
        ASSERT_NE(tree, nullptr);
        TView* made = tree->FindSubView(MakeFourCC("wdgt"));
        ASSERT_NE(made, nullptr);
        // Comparing the runtime class catches a pane that was made as some other class, which a
        // null check would let through.
        EXPECT_STREQ(made->GetRuntimeClass()->fClassName, c.fName);
        // For other classes the cast gives null and the check is skipped.
        if (auto* deluxe = dynamic_cast<TDeluxeText*>(made)) {
            EXPECT_FALSE(deluxe->IsEnabled()) << "inactive";
        }
        // Freeing the root takes the made view along, so neither pointer may be used afterwards.
        tree->Free();
    }
}

TEST(WidgetClasses, TheWidgetObjectsThatAreNoViewsAreMadeByName)
{
    for (const char* name :
         {"THotspotBehavior", "TInfoBarBehavior", "TDropShadowTextBehavior", "TAnimation", "TCivAnimation",
          "TCivAnimation2", "TOneTimeAnimation", "TCouncilTickerAnimation", "TFocusAnimation", "TAnimator",
          "TAdorner", "TColorFill"}) {
        const os::RuntimeClass* cls = os::RuntimeClass::FromName(name);
        // Stops the test here, because the next line dereferences the class.
        ASSERT_NE(cls, nullptr) << name;
        os::Object* object = cls->CreateObject();
        ASSERT_NE(object, nullptr) << name;
        EXPECT_STREQ(object->GetRuntimeClass()->fClassName, name);
        // The test owns what CreateObject returns.
        delete object;
    }
    // Looked up but not created, so this shows only that the name is registered.
    EXPECT_NE(os::RuntimeClass::FromName("TTransFocusAnimation"), nullptr);
}

} // namespace
