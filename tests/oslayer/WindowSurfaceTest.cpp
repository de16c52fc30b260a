// Child surfaces of the window, headless: z-order and composition, paints without erasing, routing of
// mouse input (hit test, disabled surfaces, capture) and keys (focus), and the layer's edit control.
#include "oslayer/WindowSurface.h"

#include "oslayer/App.h"
#include "oslayer/Clock.h"
#include "oslayer/Headless.h"
#include "oslayer/MessageBox.h"
#include "oslayer/Window.h"
#include "oslayer/WindowKeys.h"
#include "oslayer/WindowMessages.h"

#include <gtest/gtest.h>

#include "tests/support/SurfaceFixture.h"

#include <string>
#include <vector>

namespace {

namespace hl = os::headless;

using WindowSurfaceTest = SurfaceFixture;

uint8_t Pixel(int x, int y)
{
    return os::ComposedFrame()[size_t(y) * os::kFrameWidth + size_t(x)];
}

TEST_F(WindowSurfaceTest, ComposesBackToFrontWithTopmostLast)
{
    const os::SurfaceId game = MakeSurface({0, 0, 640, 480}, 10);
    const os::SurfaceId a = MakeSurface({100, 100, 200, 200}, 20);
    const os::SurfaceId b = MakeSurface({150, 150, 250, 250}, 30);
    os::RunLoopFor(10);
    EXPECT_EQ(Pixel(50, 50), 10);
    EXPECT_EQ(Pixel(120, 120), 20);
    EXPECT_EQ(Pixel(170, 170), 30); // b over a
    EXPECT_EQ(hl::PresentedFrame(), os::ComposedFrame());
    os::BringSurfaceToTop(a);
    os::RunLoopFor(10);
    EXPECT_EQ(Pixel(170, 170), 20);
    os::SetSurfaceTopmost(b, true);
    os::BringSurfaceToTop(a);
    os::RunLoopFor(10);
    EXPECT_EQ(Pixel(170, 170), 30); // topmost stays above a raised sibling
    EXPECT_EQ(os::SurfaceZOrder(), (std::vector<os::SurfaceId>{game, a, b}));
    os::ShowSurface(b, false);
    fPainted.clear();
    os::RunLoopFor(10);
    EXPECT_EQ(Pixel(170, 170), 20);
    EXPECT_TRUE(fPainted.empty()); // hiding needs no repaint: every surface keeps its pixels
    os::DestroySurface(a);
    os::RunLoopFor(10);
    EXPECT_EQ(Pixel(170, 170), 10);
}

TEST_F(WindowSurfaceTest, PaintsOnlyWhatWasInvalidatedWithoutErasing)
{
    const os::SurfaceId game = MakeSurface({0, 0, 640, 480}, 10);
    os::RunLoopFor(10);
    ASSERT_EQ(fPainted.size(), 1u);
    fPainted.clear();
    os::SetMessageHandler(game, [&](const os::Message& m) -> intptr_t {
        if (m.fMessage == os::WM_PAINT) fPainted.push_back({game, os::BeginSurfacePaint(game).Bounds()});
        return 0; // paints nothing: what was there stays
    });
    const os::IntRect r1{10, 10, 20, 20}, r2{30, 10, 40, 20};
    os::InvalidateSurface(game, &r1);
    os::InvalidateSurface(game, &r2);
    os::RunLoopFor(10);
    ASSERT_EQ(fPainted.size(), 1u); // both in one paint
    EXPECT_EQ(fPainted[0].fBounds, (os::IntRect{10, 10, 40, 20}));
    EXPECT_EQ(Pixel(15, 15), 10);
    EXPECT_TRUE(os::SurfaceUpdateRegion(game).IsEmpty());
    // Validated areas are not painted.
    os::InvalidateSurface(game, &r1);
    os::ValidateSurface(game, &r1);
    fPainted.clear();
    os::RunLoopFor(10);
    EXPECT_TRUE(fPainted.empty());
}

TEST_F(WindowSurfaceTest, MouseGoesToTheSurfaceUnderThePointerInItsCoordinates)
{
    const os::SurfaceId game = MakeSurface({0, 0, 640, 480}, 10);
    const os::SurfaceId dialog = MakeSurface({100, 100, 300, 200}, 20);
    os::RunLoopFor(10);
    struct Case {
        const char* fName;
        int fX, fY;
        bool fDialogEnabled;
        bool fCapture;
        os::SurfaceId fTo;
        int fClientX, fClientY;
    };
    const Case cases[] = {
        {"over the dialog", 150, 120, true, false, dialog, 50, 20},
        {"over the game view", 50, 60, true, false, game, 50, 60},
        {"disabled dialog: to the frame", 150, 120, false, false, os::kMainWindowId, 150, 120},
        {"captured by the dialog", 50, 60, true, true, dialog, -50, -40},
    };
    std::vector<os::Message> toFrame;
    os::SetMessageHandler(os::kMainWindowId, [&](const os::Message& m) -> intptr_t {
        toFrame.push_back(m);
        return 0;
    });
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fName);
        os::EnableSurface(dialog, c.fDialogEnabled);
        if (c.fCapture) os::SetSurfaceCapture(dialog);
        fSeen.clear();
        toFrame.clear();
        hl::QueueMouseDown(os::NowMs() + 1, c.fX, c.fY);
        os::RunLoopFor(10);
        std::vector<os::Message> got;
        for (const Seen& s : fSeen)
            if (s.fMessage == os::WM_LBUTTONDOWN) got.push_back({s.fId, s.fMessage, s.fWParam, s.fLParam});
        for (const os::Message& m : toFrame)
            if (m.fMessage == os::WM_LBUTTONDOWN) got.push_back(m);
        ASSERT_EQ(got.size(), 1u);
        EXPECT_EQ(got[0].fTarget, c.fTo);
        EXPECT_EQ(os::MouseX(got[0].fLParam), c.fClientX);
        EXPECT_EQ(os::MouseY(got[0].fLParam), c.fClientY);
        hl::QueueMouseUp(os::NowMs() + 1, c.fX, c.fY);
        os::RunLoopFor(10);
        os::ReleaseSurfaceCapture();
    }
    EXPECT_EQ(os::SurfaceAtFramePoint(150, 120), dialog);
    EXPECT_EQ(os::SurfaceAtFramePoint(50, 60), game);
}

TEST_F(WindowSurfaceTest, KeysGoToTheFocusAndStateIsKept)
{
    const os::SurfaceId game = MakeSurface({0, 0, 640, 480}, 10);
    os::SetFocusSurface(game);
    hl::QueueKeyDown(1, os::VK_CONTROL);
    hl::QueueKeyDown(2, 'K');
    hl::QueueKeyUp(3, 'K');
    hl::QueueKeyUp(4, os::VK_CONTROL);
    bool ctrlSeenWithK = false;
    os::SetMessageHandler(game, [&](const os::Message& m) -> intptr_t {
        fSeen.push_back({game, m.fMessage, m.fWParam, m.fLParam});
        if (m.fMessage == os::WM_KEYDOWN && m.fWParam == 'K')
            ctrlSeenWithK = os::IsKeyDown(os::VK_CONTROL) && os::IsKeyDown('K');
        return 0;
    });
    os::RunLoopFor(20);
    EXPECT_TRUE(ctrlSeenWithK);
    std::vector<uint32_t> messages;
    for (const Seen& s : fSeen)
        if (s.fMessage >= os::WM_KEYDOWN && s.fMessage <= os::WM_CHAR) messages.push_back(s.fMessage);
    EXPECT_EQ(messages, (std::vector<uint32_t>{os::WM_KEYDOWN, os::WM_KEYDOWN, os::WM_CHAR, os::WM_KEYUP,
                                               os::WM_KEYUP}));
    EXPECT_FALSE(os::IsKeyDown(os::VK_CONTROL));
}

TEST_F(WindowSurfaceTest, TheKeyboardGoesBackWhenTheSurfaceThatHadItGoes)
{
    // The game's view has the keyboard; a dialog opens with a field that takes it, and closes.
    const os::SurfaceId game = MakeSurface({0, 0, 640, 480}, 10);
    os::SetFocusSurface(game);
    const os::SurfaceId dialog = MakeSurface({100, 100, 400, 300}, 20);
    os::SetFocusSurface(dialog);
    const os::SurfaceId field = os::CreateEditControl(dialog, 1, {10, 10, 200, 30}, os::EditAlign::kLeft);
    os::SetFocusSurface(field);
    os::DestroySurface(dialog);
    EXPECT_EQ(os::GetFocusSurface(), game);
    // A surface that goes without the keyboard leaves it where it is.
    const os::SurfaceId other = MakeSurface({0, 0, 10, 10}, 30);
    os::DestroySurface(other);
    EXPECT_EQ(os::GetFocusSurface(), game);
}

TEST_F(WindowSurfaceTest, RunLoopForLetsVirtualTimePass)
{
    const uint32_t start = os::NowMs();
    int ticks = 0;
    os::SetMessageHandler(7, [&](const os::Message& m) -> intptr_t {
        if (m.fMessage == os::WM_TIMER) ++ticks;
        return 0;
    });
    os::SetTimer(7, 1, 17);
    os::RunLoopFor(175);
    EXPECT_EQ(os::NowMs() - start, 175u);
    EXPECT_EQ(ticks, 10);
}

// ---- The edit control ----

class EditControlTest : public WindowSurfaceTest {
protected:
    void SetUp() override
    {
        WindowSurfaceTest::SetUp();
        fParent = MakeSurface({0, 0, 640, 480}, 10);
        os::SetMessageHandler(fParent, [this](const os::Message& m) -> intptr_t {
            if (m.fMessage == os::WM_COMMAND && (m.fWParam >> 16) == os::EN_UPDATE) ++fUpdates;
            if (m.fMessage == os::WM_KEYDOWN) fForwarded.push_back(int(m.fWParam));
            if (m.fMessage == os::WM_PARENTNOTIFY) ++fParentNotices;
            if (m.fMessage == os::WM_MOUSEMOVE)
                fMoves.push_back({os::MouseX(m.fLParam), os::MouseY(m.fLParam)});
            if (m.fMessage == os::WM_CTLCOLOREDIT) return intptr_t(0x01000000 + 77); // palette index 77
            if (m.fMessage == os::WM_PAINT) os::BeginSurfacePaint(fParent);
            return 0;
        });
        fEdit = os::CreateEditControl(fParent, 42, {100, 100, 300, 124}, os::EditAlign::kLeft);
        os::ShowSurface(fEdit, true);
        os::SetEditKeyForward(fEdit, fParent);
        os::SetFocusSurface(fEdit);
    }
    os::SurfaceId fParent = 0;
    os::SurfaceId fEdit = 0;
    int fUpdates = 0;
    int fParentNotices = 0;
    std::vector<std::pair<int, int>> fMoves; // the pointer's moves the parent saw, in its own coordinates
    std::vector<int> fForwarded;
};

TEST_F(EditControlTest, TypingEditingAndTheLimit)
{
    struct Case {
        const char* fName;
        std::string fStart;
        int fSelStart, fSelEnd;
        int32_t fLimit;
        std::vector<int> fKeys; // positive: a key press (with its control character); negative: -character
        std::string fText;
        int fCaret;
    };
    const Case cases[] = {
        {"typing appends", "", 0, 0, 0, {-'a', -'b', -'c'}, "abc", 3},
        {"typing replaces the selection", "hello", 1, 4, 0, {-'X'}, "hXo", 2},
        {"the limit stops typing", "abcd", 4, 4, 5, {-'e', -'f', -'g'}, "abcde", 5},
        {"a full selection can still be replaced at the limit", "abcde", 0, 5, 5, {-'z'}, "z", 1},
        {"backspace", "abc", 3, 3, 0, {os::VK_BACK}, "ab", 2},
        {"backspace at the start", "abc", 0, 0, 0, {os::VK_BACK}, "abc", 0},
        {"delete", "abc", 0, 0, 0, {os::VK_DELETE}, "bc", 0},
        {"left, home, end", "abc", 3, 3, 0, {os::VK_LEFT, os::VK_HOME, -'>', os::VK_END, -'<'}, ">abc<", 5},
        {"return and escape are not typed", "ab", 2, 2, 0, {os::VK_RETURN, os::VK_ESCAPE}, "ab", 2},
        {"control characters are not typed", "ab", 2, 2, 0, {-1, -7}, "ab", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fName);
        os::SetEditText(fEdit, c.fStart);
        os::SetEditSelection(fEdit, c.fSelStart, c.fSelEnd);
        os::SetEditLimit(fEdit, c.fLimit);
        uint32_t at = os::NowMs() + 1;
        for (int k : c.fKeys) {
            if (k < 0)
                hl::QueueChar(at++, uint32_t(-k));
            else
                hl::QueueKey(at++, k);
        }
        os::RunLoopFor(at - os::NowMs() + 5);
        EXPECT_EQ(os::GetEditText(fEdit), c.fText);
        EXPECT_EQ(os::GetEditSelection(fEdit).x, c.fCaret);
        EXPECT_EQ(os::GetEditSelection(fEdit).y, c.fCaret);
    }
}

TEST_F(EditControlTest, ShiftExtendsTheSelection)
{
    os::SetEditText(fEdit, "abcdef");
    os::SetEditSelection(fEdit, 1, 1);
    hl::QueueKeyDown(1, os::VK_SHIFT);
    hl::QueueKey(2, os::VK_RIGHT);
    hl::QueueKey(3, os::VK_RIGHT);
    hl::QueueKeyUp(4, os::VK_SHIFT);
    hl::QueueText(5, "Z");
    os::RunLoopFor(10);
    EXPECT_EQ(os::GetEditText(fEdit), "aZdef");
}

TEST_F(EditControlTest, NoticesForwardedKeysAndScriptedText)
{
    hl::QueueText(1, "Bob");
    hl::QueueKey(2, os::VK_RETURN);
    hl::QueueKey(3, os::VK_ESCAPE);
    os::RunLoopFor(10);
    EXPECT_EQ(os::GetEditText(fEdit), "Bob");
    EXPECT_EQ(fUpdates, 3); // one per change
    // Return and Escape reach the parent as key presses (the game's dialog keys).
    EXPECT_EQ(fForwarded, (std::vector<int>{13, 27}));
    // A click into the control tells its parent, takes the focus and moves the caret.
    os::SetFocusSurface(fParent);
    hl::QueueClick(20, 101, 110);
    os::RunLoopFor(10);
    EXPECT_EQ(fParentNotices, 1);
    EXPECT_EQ(os::GetFocusSurface(), fEdit);
    EXPECT_EQ(os::GetEditSelection(fEdit).x, 0);
    // The pointer moved over the control reaches the parent too, where it is (for the field's help).
    fMoves.clear();
    hl::QueueMouseMove(30, 150, 112);
    os::RunLoopFor(10);
    EXPECT_EQ(fMoves, (std::vector<std::pair<int, int>>{{150, 112}}));
}

// Keys the field leaves to its screen (a number field's step keys): pressed while the field has the focus,
// each reaches the key-forward receiver as the key, and the character it types is not typed; the field's
// other keys and characters are its own as before, also the character of a key pressed after a passed one.
TEST_F(EditControlTest, PassedKeysGoOnToTheScreenAndTypeNothing)
{
    os::SetEditPassedKeys(fEdit, {os::VK_OEM_COMMA, os::VK_OEM_PERIOD});
    os::SetEditText(fEdit, "12");
    os::SetEditSelection(fEdit, 2, 2);
    uint32_t at = os::NowMs() + 1;
    auto press = [&](int key, char typed) {
        hl::QueueKeyDown(at, key);
        hl::QueueChar(at, uint8_t(typed));
        hl::QueueKeyUp(++at, key);
        ++at;
    };
    press(os::VK_OEM_PERIOD, '.');
    press(os::VK_OEM_COMMA, '<');
    press('3', '3');
    press(os::VK_OEM_MINUS, '-');
    os::RunLoopFor(at - os::NowMs() + 5);
    EXPECT_EQ(fForwarded, (std::vector<int>{os::VK_OEM_PERIOD, os::VK_OEM_COMMA}));
    EXPECT_EQ(os::GetEditText(fEdit), "123-");
}

TEST_F(EditControlTest, DrawsItsTextCaretAndSelectionOverTheParent)
{
    os::RunLoopFor(10);
    // The border, the text colour the parent answers, the caret while focused.
    EXPECT_NE(Pixel(100, 100), 10);
    const auto frameWithCaret = os::ComposedFrame();
    os::SetFocusSurface(fParent);
    os::RunLoopFor(10);
    EXPECT_NE(os::ComposedFrame(), frameWithCaret); // the caret went
    hl::QueueText(30, "Ww");
    os::SetFocusSurface(fEdit);
    os::RunLoopFor(40);
    bool inked = false;
    for (int y = 101; y < 123; ++y)
        for (int x = 103; x < 140; ++x) inked |= Pixel(x, y) == 77;
    EXPECT_TRUE(inked);
    // The transparent background: the parent's pixels show right of the text.
    EXPECT_EQ(Pixel(290, 112), Pixel(50, 50));
    // Aligned right, the text moves to the right edge.
    os::SetEditAlign(fEdit, os::EditAlign::kRight);
    os::RunLoopFor(10);
    bool rightInked = false;
    for (int y = 101; y < 123; ++y)
        for (int x = 260; x < 299; ++x) rightInked |= Pixel(x, y) == 77;
    EXPECT_TRUE(rightInked);
    // Disabled: no typing.
    os::EnableSurface(fEdit, false);
    hl::QueueText(os::NowMs() + 1, "x");
    os::RunLoopFor(10);
    EXPECT_EQ(os::GetEditText(fEdit), "Ww");
}

// A text wider than its field, typed a letter at a time as a person types it, shows where the caret is at
// whatever the field's alignment: its end while typing, its start after Home, as a field aligned left shows
// it. A text that fits is centred again. (A centred field showed the middle of a long game name, the caret
// and the letters typed at its end out of sight.)
TEST_F(EditControlTest, ATextWiderThanItsFieldScrollsToTheCaretWhateverItsAlignment)
{
    const std::string typed = "Sixteen Oarsmen of Hallowmere Bay and the Lamplighters";
    struct Seen {
        std::vector<uint8_t> fEnd, fHome, fShort;
    };
    const auto see = [this, &typed](os::EditAlign align) {
        os::SetEditText(fEdit, "");
        os::SetEditAlign(fEdit, align);
        uint32_t at = os::NowMs() + 1;
        for (const char c : typed) hl::QueueChar(at++, uint8_t(c));
        os::RunLoopFor(at - os::NowMs() + 5);
        Seen seen;
        seen.fEnd = os::ComposedFrame();
        hl::QueueKey(os::NowMs() + 1, os::VK_HOME);
        os::RunLoopFor(5);
        seen.fHome = os::ComposedFrame();
        hl::QueueKey(os::NowMs() + 1, os::VK_END);
        at = os::NowMs() + 2;
        for (size_t i = 7; i < typed.size(); ++i) hl::QueueKey(at++, os::VK_BACK);
        os::RunLoopFor(at - os::NowMs() + 5);
        seen.fShort = os::ComposedFrame();
        EXPECT_EQ(os::GetEditText(fEdit), "Sixteen");
        return seen;
    };
    const Seen left = see(os::EditAlign::kLeft);
    EXPECT_TRUE(left.fEnd != left.fHome); // the text scrolled (frames compared whole: not printed)
    for (const os::EditAlign align : {os::EditAlign::kCenter, os::EditAlign::kRight}) {
        SCOPED_TRACE(int(align));
        const Seen seen = see(align);
        EXPECT_TRUE(seen.fEnd == left.fEnd);
        EXPECT_TRUE(seen.fHome == left.fHome);
        EXPECT_TRUE(seen.fShort != left.fShort); // short again: centred or to the right
    }
}

TEST_F(EditControlTest, AKeyThatGivesTheFieldTheFocusDoesNotTypeItselfIntoIt)
{
    // The parent opens the field on P, as the map opens its search; the key's character (queued behind the
    // key, as a real keyboard gives it) goes to the parent, what is typed afterwards into the field.
    os::SetEditText(fEdit, "");
    os::SetFocusSurface(fParent);
    std::vector<uintptr_t> parentChars;
    os::SetMessageHandler(fParent, [&](const os::Message& m) -> intptr_t {
        if (m.fMessage == os::WM_KEYDOWN && m.fWParam == 'P') os::SetFocusSurface(fEdit);
        if (m.fMessage == os::WM_CHAR) parentChars.push_back(m.fWParam);
        if (m.fMessage == os::WM_PAINT) os::BeginSurfacePaint(fParent);
        return 0;
    });
    hl::QueueKeyDown(1, 'P');
    hl::QueueChar(1, 'p');
    hl::QueueKeyUp(2, 'P');
    hl::QueueText(5, "Zz");
    os::RunLoopFor(10);
    EXPECT_EQ(os::GetEditText(fEdit), "Zz");
    EXPECT_EQ(parentChars, (std::vector<uintptr_t>{'p'}));
    // A key pressed in the field types into it as before.
    hl::QueueKeyDown(20, 'Q');
    hl::QueueChar(20, 'q');
    hl::QueueKeyUp(21, 'Q');
    os::RunLoopFor(30);
    EXPECT_EQ(os::GetEditText(fEdit), "Zzq");
}

TEST_F(EditControlTest, DestroyingTheParentTakesTheControlAndTheFocus)
{
    os::DestroySurface(fParent);
    EXPECT_FALSE(os::SurfaceExists(fEdit));
    EXPECT_EQ(os::GetFocusSurface(), 0u);
    hl::QueueText(1, "abc"); // goes to the frame, which ignores it
    os::RunLoopFor(10);
}

} // namespace
