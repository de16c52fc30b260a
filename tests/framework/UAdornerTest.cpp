// The two bases without behaviour: an adorner made as such reports a check, does nothing and saves nothing;
// a dialog view never makes a colour pair, so its texts keep their style's colour.
#include <gtest/gtest.h>

#include "framework/UAdorner.h"
#include "platform/McAppStream.h"

namespace {

TEST(Adorners, DoNothingSaveNothingAndReportBeingMade)
{
    const int32_t reports = ReportedAssertionCount();
    TAdorner adorner;
    EXPECT_EQ(ReportedAssertionCount(), reports + 1);
    adorner.Hook1(1);
    adorner.Hook4(1, 2, 3, 4);
    EXPECT_FALSE(adorner.Hook7(1));
    TCountingStream counter;
    adorner.Write(counter);
    EXPECT_EQ(counter.GetSize(), 0);
    const os::RuntimeClass* fill = os::RuntimeClass::FromName("TColorFill");
    ASSERT_NE(fill, nullptr);
    EXPECT_TRUE(fill->IsDerivedFrom(&TAdorner::kRuntimeClass));
}

TEST(DialogViews, NeverMakeAColourPair)
{
    const int32_t reports = ReportedAssertionCount();
    TDialogView view;
    EXPECT_EQ(ReportedAssertionCount(), reports + 1);
    view.EnsureColors();
    EXPECT_EQ(view.fColors, nullptr);
    TView plain;
    plain.EnsureColors();
    EXPECT_NE(plain.fColors, nullptr) << "as a plain view would";
}

} // namespace
