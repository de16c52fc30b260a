// The grammatical-class question the language asks in the running program: the classes offered as sample
// forms, the first selected, the one a person clicks chosen.
#include "RunningGame.h"
#include "oslayer/Clock.h"
#include "oslayer/Headless.h"
#include "oslayer/WindowKeys.h"
#include "screens/shell/NameClassQuestion.h"

namespace {

class NameClassQuestionTest : public RunningGameTest {
protected:
    void SetUp() override
    {
        RunningGameTest::SetUp();
        fApp = std::make_unique<CGameApp>(std::vector<std::string>{});
        ASSERT_TRUE(fApp->InitInstance());
        Run(300);
    }
};

TEST_F(NameClassQuestionTest, TheFirstClassIsTakenWithReturnAndAClickedOneOtherwise)
{
    const std::vector<NameClassChoice> choices = {{1, "the Hanover"}, {3, "Hanover"}, {4, "of Hanover"}};
    namespace hl = os::headless;
    hl::QueueKey(os::NowMs() + 20, os::VK_RETURN);
    EXPECT_EQ(AskNameClassInDialog("Which form?", choices), 1);
    // The third item of the cluster: the window at (160, 138), its cluster at (18, 52), items 15 high.
    const int x = 160 + 18 + 145;
    const int y = 138 + 52 + 2 + 2 * 17 + 7;
    hl::QueueMouseDown(os::NowMs() + 20, x, y);
    hl::QueueMouseUp(os::NowMs() + 40, x, y);
    hl::QueueKey(os::NowMs() + 80, os::VK_RETURN);
    EXPECT_EQ(AskNameClassInDialog("Which form?", choices), 4);
    EXPECT_EQ(AskNameClassInDialog("Which form?", {}), -1);
}

} // namespace
