// The query window.
#include "screens/shell/QueryFloater.h"

#include "framework/TextFit.h"
#include "framework/UUtilities.h"
#include "framework/UViewMgr.h"
#include "military/UArmyMgr.h"
#include "platform/ResourceMgr.h"
#include "screens/shell/GameMenu.h"
#include "screens/shell/HelpMgr.h"
#include "world/WorldHelpers.h"
#include "world/managers/TNewsMgr.h"
#include "world/turn/TSimMgr.h"

// Sets up the query window's title, labels and help, and turns a click on one of its seven buttons
// into a help call, a screen request or a message. PostCreate takes the texts from list 10071,
// shrinks long labels and ties each label to its button. DoEvent closes the owning window before
// it opens help or requests a screen. Deals and battles with nothing to show put up a message over
// the open window, while the newspaper button closes the window first in either case.
const os::RuntimeClass TQueryFloater::kRuntimeClass = os::DeclareClass<TQueryFloater, TPicture>("TQueryFloater");

namespace {

constexpr int32_t kListQuery = 10071;
constexpr int32_t kFirstButtonHelp = 21; // of the screen's help, reference, newspaper, deals, battles, status, back
constexpr int32_t kListNewspaper = 10078;
constexpr int32_t kListDealBook = 10049;
constexpr int32_t kListBattles = 10045;
constexpr int32_t kNoNewspaperEntry = 6;
constexpr int32_t kNoDealsYetEntry = 10;
constexpr int32_t kNoBattleFirstTurnEntry = 31;
constexpr int32_t kNoBattleEntry = 19;
constexpr int16_t kSmallestLabelSize = 9;

std::string Entry(int32_t list, int32_t entry)
{
    std::string text;
    if (gResourceMgr) gResourceMgr->GetIndString(text, list, entry);
    return text;
}

void Request(int32_t phase)
{
    if (gSimMgr) gSimMgr->RequestScreen(phase);
}

// The first turn of a game: nothing has been traded or fought yet.
bool FirstTurn()
{
    // Without gSimMgr this counts as the first turn, so the deals button gives its message instead
    // of asking for a screen.
    return !gSimMgr || gSimMgr->GetTurn() <= 1;
}

} // namespace

bool NewspaperPageExists(int32_t power)
{
    // The range test must come before the index below: DoEvent passes -1 when there is no gSimMgr.
    if (!gNewsMgr || !gNewsMgr->fPagesMade || power < 0 || power >= kNumGreatPowers) return false;
    // One filled slot is enough to make a page; a page whose slots are all empty counts as none.
    for (const NewsSlotRec& slot : gNewsMgr->fPages[size_t(power)])
        if (!slot.IsEmpty()) return true;
    return false;
}

void TQueryFloater::PostCreate(int32_t context)
{
    TPicture::PostCreate(context);
    if (auto* title = dynamic_cast<TStaticText*>(FindSubView(MakeFourCC("titl")))) {
        title->SetTextStyle(MakeTextStyle(0, 12, 11114), false);
        title->SetJustification(1, false);
        title->SetText(Entry(kListQuery, 1), true);
    }
    // 'tex0' takes entry 2 and so on up to 'tex6' with entry 8. The style and text are set without
    // a redraw and then shrunk, so the one redraw at the end shows the final size.
    for (int32_t i = 0; i < 7; ++i)
        if (auto* text = dynamic_cast<TStaticText*>(FindSubView(MakeFourCC("tex0") + FourCC(i)))) {
            text->SetTextStyle(MakeTextStyle(0, 12, 11116), false);
            // 'tex6' is the label of the 'advi' button, and the one label centred here.
            if (i == 6) text->SetJustification(1, false);
            text->SetText(Entry(kListQuery, 2 + i), false);
            // Each label is one line beside or under its button: a long one is set smaller.
            ShrinkTextToFit(*text, kSmallestLabelSize);
            text->ForceRedraw();
        }
    // Each button tells the bar where it leads, as the game menu's do.
    constexpr char kButtons[7][5] = {"advi", "oref", "news", "deal", "batt", "char", "cncl"};
    // Help entries follow the order of kButtons, from 21 for 'advi' to 27 for 'cncl', so a button
    // moved in the array changes its help.
    for (int32_t i = 0; i < 7; ++i)
        if (TView* button = FindSubView(MakeFourCC(kButtons[i]))) SetHelpString(kListQuery, kFirstButtonHelp + i, button);
    // The label beside or under a button is read as the control, as in the game menu.
    constexpr char kLabels[7][5] = {"tex6", "tex0", "tex1", "tex2", "tex3", "tex4", "tex5"};
    // The two arrays are matched by place, and the numbers are shifted: 'advi' goes with 'tex6'
    // and 'oref' with 'tex0'. This loop comes after the one that sets the texts, so TakeLabel
    // finds the labels complete.
    for (int32_t i = 0; i < 7; ++i) {
        auto* button = dynamic_cast<TControl*>(FindSubView(MakeFourCC(kButtons[i])));
        const TView* label = FindSubView(MakeFourCC(kLabels[i]));
        if (button && label) button->TakeLabel(*label);
    }
}

int32_t TQueryFloater::DoEvent(int32_t number, TEventHandler* source, TEvent* event)
{
    // Only button clicks count here; the window's own events end nothing.
    if (number != kEvtPictureDefault || !source || source == this) return 0;
    const FourCC id = source->fIdentifier;
    // The id and the power are read before any branch closes the window, and nothing after a close
    // uses this view. Keep it so, since the view belongs to the window being closed.
    const int16_t power = gSimMgr ? gSimMgr->GetCurrentPower() : -1;
    if (id == MakeFourCC("advi")) {
        CloseOwningWindow(this);
        if (gHelpMgr) gHelpMgr->ShowScreenHelp();
    } else if (id == MakeFourCC("oref")) {
        CloseOwningWindow(this);
        if (gHelpMgr) gHelpMgr->ShowGameHelp();
    } else if (id == MakeFourCC("news")) {
        CloseOwningWindow(this);
        if (NewspaperPageExists(power))
            Request(kOptPhNewspaper);
        else if (gViewMgr)
            gViewMgr->ShowMessageFromList(kListNewspaper, kNoNewspaperEntry, 2, false);
    } else if (id == MakeFourCC("deal")) {
        // The window is closed only on the branch that requests the deal book, so the player can
        // choose another button after the message.
        if (FirstTurn()) {
            if (gViewMgr)
                gViewMgr->ShowMessageBox(Entry(kListDealBook, kNoDealsYetEntry), MessagePictureSpec{}, 0, false);
        } else {
            CloseOwningWindow(this);
            Request(kOptPhDealBook);
        }
    } else if (id == MakeFourCC("batt")) {
        if (CountryHasBattleReport(power)) {
            CloseOwningWindow(this);
            Request(kOptPhStratBatReport);
        } else if (gViewMgr) {
            // Entry 31 is used on the first turn and entry 19 on later ones.
            gViewMgr->ShowMessageFromList(kListBattles, FirstTurn() ? kNoBattleFirstTurnEntry : kNoBattleEntry, 1,
                                          false);
        }
    } else if (id == MakeFourCC("char")) {
        CloseOwningWindow(this);
        Request(kOptPhGameStatus);
    } else if (id == MakeFourCC("cncl")) {
        CloseOwningWindow(this);
    }
    (void)event;
    // Any button click that gets this far is reported as handled, even one whose id matches no
    // branch.
    return 1;
}
