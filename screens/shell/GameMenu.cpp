// The game menu.
#include "screens/shell/GameMenu.h"

#include <iterator>

#include "net/NetBuilders.h"

#include "framework/TWindow.h"
#include "framework/TextFit.h"
#include "framework/UTextWidgets.h"
#include "framework/UUtilities.h"
#include "framework/UViewMgr.h"
#include "platform/MainFrm.h"
#include "platform/ResourceMgr.h"
#include "screens/shell/ShellScreens.h"
#include "world/turn/TSimMgr.h"

// Runs the buttons of the game menu. PostCreate fills and styles the eight labels, gives the
// buttons their help and ties them to their labels; DoEvent then tells the buttons apart by the
// four-letter identifier of the event's source. A branch that leaves the menu dismisses the window
// through CloseOwningWindow before it asks gSimMgr for a screen or ends the game. The network role
// from Role decides how save, load, new game and quit behave. A button without a branch, such as
// cncl, is left to TPicture.
const os::RuntimeClass TFlagOptionsPicture::kRuntimeClass =
    os::DeclareClass<TFlagOptionsPicture, TPicture>("TFlagOptionsPicture");

namespace {

constexpr int32_t kListOptions = 10051;
constexpr int32_t kListStartMenu = 10039;
constexpr int32_t kListNetwork = 10050;
constexpr int32_t kNoNetworkLoadEntry = 52;
constexpr int32_t kNoClientSaveEntry = 19;
constexpr int16_t kRoleClient = 2;
constexpr int16_t kSmallestLabelSize = 8;
constexpr int32_t kFirstButtonHelp = 10; // the help of save, new game, load, preferences, credits, quit, back

int16_t Role()
{
    // Without a simulation manager the role is 0, the value under which the load branch lets a
    // game be loaded.
    return gSimMgr ? gSimMgr->fNetworkRole : 0;
}

void Request(int32_t phase)
{
    if (gSimMgr) gSimMgr->RequestScreen(phase);
}

} // namespace

void CloseOwningWindow(TView* view)
{
    // The view's own identifier goes to Dismiss with the call; a null view, or one that no window
    // owns, makes this do nothing.
    if (TWindow* window = view ? view->GetOwningWindow() : nullptr) window->Dismiss(view->fIdentifier, true);
}

void TFlagOptionsPicture::PostCreate(int32_t context)
{
    TPicture::PostCreate(context);
    for (int32_t i = 0; i < 8; ++i) {
        // The index is added to the code's last character, so i = 3 turns txt0 into txt3. This
        // works for single digits only.
        auto* text = dynamic_cast<TDropShadowText*>(FindSubView(MakeFourCC("txt0") + FourCC(i)));
        if (!text) continue;
        std::string entry;
        // Entries count from 1: txt0 takes entry 1 and txt7 entry 8.
        if (gResourceMgr) gResourceMgr->GetIndString(entry, kListOptions, 1 + i);
        text->SetText(entry, false);
        if (i == 0)
            SetDropShadowTextStyle(text, 0, 14, 11116, 11115);
        else
            SetDropShadowTextStyle(text, 0, 12, 11114, 11116);
        text->SetJustification(i <= 1 ? 1 : 0, false);
        // The labels beside the buttons are one line each: a long one ("Back to the game") is set smaller.
        ShrinkTextToFit(*text, kSmallestLabelSize);
    }
    // Each button says in the information bar what it does.
    constexpr char kButtons[][5] = {"save", "newg", "load", "pref", "cred", "quit", "cncl"};
    // The array's order is the order of the help entries: save takes 10, quit 15 and cncl 16.
    // Moving a name here moves its help.
    for (int32_t i = 0; i < int32_t(std::size(kButtons)); ++i)
        if (TView* button = FindSubView(MakeFourCC(kButtons[i]))) SetHelpString(kListOptions, kFirstButtonHelp + i, button);
    // The label beside a button is read as the control: a click on it presses the button, and resting on it
    // tells the button's help.
    constexpr char kLabels[][5] = {"txt1", "txt3", "txt2", "txt4", "txt5", "txt6", "txt7"};
    // The two arrays are paired by index and the label numbers do not run in step: newg belongs to
    // txt3 and load to txt2. A button added to one array needs its label at the same place in the
    // other.
    for (int32_t i = 0; i < int32_t(std::size(kButtons)); ++i) {
        auto* button = dynamic_cast<TControl*>(FindSubView(MakeFourCC(kButtons[i])));
        const TView* label = FindSubView(MakeFourCC(kLabels[i]));
        if (button && label) button->TakeLabel(*label);
    }
}

int32_t TFlagOptionsPicture::DoEvent(int32_t number, TEventHandler* source, TEvent* event)
{
    const FourCC id = source ? source->fIdentifier : 0;
    // Only the default picture event of another view counts as a button press; the picture's own
    // goes straight to the base class.
    if (number != kEvtPictureDefault || source == this) return TPicture::DoEvent(number, source, event);
    if (id == MakeFourCC("save")) {
        CloseOwningWindow(this);
        if (Role() == kRoleClient) {
            std::string text;
            if (gResourceMgr) gResourceMgr->GetIndString(text, kListNetwork, kNoClientSaveEntry);
            if (gViewMgr) gViewMgr->ShowMessageBox(text, MessagePictureSpec{}, 0, false);
        } else {
            Request(kOptPhSaveGame);
        }
        return 1;
    }
    if (id == MakeFourCC("load")) {
        // Host and client are both refused, and the menu is not dismissed, so the player can
        // choose something else.
        if (Role() != 0) {
            if (gViewMgr) gViewMgr->ShowMessageFromList(kListStartMenu, kNoNetworkLoadEntry, 0, false);
        } else {
            CloseOwningWindow(this);
            Request(kOptPhLoadGame);
        }
        return 1;
    }
    if (id == MakeFourCC("newg") || id == MakeFourCC("quit")) {
        // Asked before anything is closed: when the player declines, the menu stays as it was.
        if (!ConfirmLeaveGame(id)) return 1;
        CloseOwningWindow(this);
        if (Role() == 1) {
            // The host ends the game for everybody; the message's handling quits or starts anew everywhere.
            const ShellScreenHooks& hooks = GetShellScreenHooks();
            bool saved = hooks.fNetworkSaveFlag && hooks.fNetworkSaveFlag();
            // The attempt's result replaces the flag, so a save that fails sends 0 with the
            // message below but does not stop the ending.
            if (saved && hooks.fTrySaveNetworkGame) saved = hooks.fTrySaveNetworkGame(161, nullptr, false);
            SendGameControl(id, saved ? 1 : 0, kDestAllAndLocal);
        } else if (id == MakeFourCC("quit")) {
            // Reached with any role but the host's: a client quits alone, and no game control
            // message is sent from here.
            PostCloseMainWindow();
        } else if (GetShellScreenHooks().fPostNewGame) {
            GetShellScreenHooks().fPostNewGame();
        }
        return 1;
    }
    if (id == MakeFourCC("pref")) {
        CloseOwningWindow(this);
        Request(kOptPhGameOptions);
        return 1;
    }
    if (id == MakeFourCC("cred")) {
        CloseOwningWindow(this);
        Request(kOptPhCredits);
        return 1;
    }
    return TPicture::DoEvent(number, source, event);
}
