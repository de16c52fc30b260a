// The technology store's page, lines and history window.
#include "screens/domestic/UTechStore.h"

#include <algorithm>
#include <cstdint>

#include "framework/TWindow.h"
#include "framework/UPictureButton.h"
#include "framework/UScrollView.h"
#include "framework/UTextWidgets.h"
#include "framework/UToolBar.h"
#include "framework/UUtilities.h"
#include "framework/UViewMgr.h"
#include "framework/ViewTemplates.h"
#include "platform/ResourceMgr.h"
#include "platform/WAssetMgr.h"
#include "screens/domestic/DomesticText.h"
#include "world/countries/UGreatPower.h"
#include "world/managers/TTechMgr.h"
#include "world/turn/TSimMgr.h"

// Builds the technology store as a paged list and lets a click buy, cancel or read about an item.
// FillItems makes lines that hold just a power and a technology, and MakeViews turns such a line
// into a view on the page. The view's Init asks the technology manager for the status to choose
// between a year, a button and the missing prerequisites. The identifiers given to the buttons
// there are what DoEvent uses to route a click to a purchase or to the modal history window.
const os::RuntimeClass TTechStorePage::kRuntimeClass =
    os::DeclareClass<TTechStorePage, TPageView>("TTechStorePage");
const os::RuntimeClass TTechItemLine::kRuntimeClass =
    os::DeclareClass<TTechItemLine, TLineData>("TTechItemLine");
const os::RuntimeClass TTechItemView::kRuntimeClass = os::DeclareClass<TTechItemView, TView>("TTechItemView");
const os::RuntimeClass TTechHistoryView::kRuntimeClass =
    os::DeclareClass<TTechHistoryView, TView>("TTechHistoryView");

namespace {

constexpr const char* kSource = "UTechStore";
// The names sit one entry higher than the descriptions: technology 5 has name entry 6 but
// description entry 5.
constexpr int32_t kListTechNames = 10002; // entry technology + 1
constexpr int32_t kListTechDescriptions = 10062;
constexpr int32_t kListMessages = 10053;
constexpr int32_t kTooExpensiveMessage = 9;
constexpr int32_t kAcquiredText = 1;
constexpr int32_t kTwoMissingText = 2;
constexpr int32_t kOneMissingText = 3;
constexpr int32_t kCancelCaption = 4;
constexpr int32_t kPictureHelp = 8;
constexpr int32_t kBuyHelp = 9;
constexpr int32_t kCancelHelp = 10;
constexpr int16_t kPurchaseButtonPicture = 2303;
constexpr int32_t kTextColor = 11114;
constexpr int32_t kShadowColor = 11112;
constexpr int16_t kLeftAligned = -2;
constexpr int16_t kCentred = 1;
constexpr int32_t kMessagePicture = 2;
constexpr int32_t kScrollBarWidth = 25;

FourCC Id(const char (&id)[5])
{
    return MakeFourCC(id);
}

std::string TechName(int32_t technology)
{
    return ListEntry(kListTechNames, technology + 1);
}

int32_t YearOfTurn(int32_t turn)
{
    return turn / kTurnsPerYear + kStartYear;
}

// A text of the line in the store's style: size 12, with a drop shadow, centred vertically.
TDeluxeText* AddText(TView* line, Point location, Point size, const std::string& text, int16_t justification)
{
    auto* view = new TDeluxeText;
    view->Init(line, location, size, Rect{}, MakeTextStyle(0, 12, kTextColor), justification);
    view->fShadowColor = ColorIdToColorRef(kShadowColor);
    view->fShadowFlag = 1;
    view->SetText(text, false);
    view->CentreVertically(false);
    return view;
}

// A template window made through the asset manager once it serves the view factory, else by the factory.
TWindow* MakeWindow(int32_t number)
{
    TObject* made = gAssetMgr && GetAssetMgrHooks().fMakeView
                        ? gAssetMgr->MakeView(number)
                        : (gViewFactory ? gViewFactory->MakeView(number, 0) : nullptr);
    auto* window = dynamic_cast<TWindow*>(made);
    // An object of another class is freed here, since the caller gets nothing back through which
    // to release it.
    if (!window && made) made->Free();
    return window;
}

} // namespace

int32_t TechnologyFunds(int32_t power)
{
    if (power < 0 || power >= kNumGreatPowers || !gGreatPowers[power]) return 0;
    const TGreatPower& gp = *gGreatPowers[power];
    // A hundredth of the credit limit counts as spendable: a treasury of 5000 and a limit of
    // 200000 give 7000. With a treasury of -3000 the sum is -1000 and the result 0. The 64-bit sum
    // cannot overflow before it is capped.
    const int64_t funds = int64_t(gp.fTreasury) + gp.fCreditLimit / 100;
    return funds > 0 ? int32_t(std::min<int64_t>(funds, INT32_MAX)) : 0;
}

std::string TechStoreText(int32_t list, int32_t entry, const std::string& first, const std::string& second)
{
    std::string text = ListEntry(list, entry);
    const std::string* args[2] = {&first, &second};
    for (int32_t n = 0; n < 2; ++n) {
        const std::string mark = "[" + std::to_string(n) + "]";
        const std::string& value = *args[n];
        // The search resumes behind the inserted value, so a value that contains the mark itself
        // is not expanded again and the loop ends. With "Steel" and "Coal", "[0] and [1]" becomes
        // "Steel and Coal".
        for (size_t at = text.find(mark); at != std::string::npos; at = text.find(mark, at + value.size()))
            text.replace(at, mark.size(), value);
    }
    return text;
}

// ---- The page ----

void TTechStorePage::FillItems(int32_t power)
{
    // A screen shown again is filled again: the lines of the last visit go first.
    Clear();
    // Runs from the highest number down to 1, so technology 0 gets no line. That fits the line's
    // view, where 0 as the second missing prerequisite stands for none.
    for (int32_t technology = kNumTechnologies - 1; technology >= 1; --technology) {
        if (!gTechMgr || !gTechMgr->ExistsInWorld(technology)) continue;
        auto* line = new TTechItemLine;
        line->Init(0, 0, kTechLineSize);
        line->fPower = power;
        line->fTechnology = technology;
        AddLine(line);
    }
    // The lines must be in place before they are divided into pages, and page 1 is shown before
    // the corners are updated from fCurrentPage.
    Paginate();
    ShowPage(1);
    if (auto* book = dynamic_cast<TBook*>(fSuperView)) book->UpdatePageCorners(fCurrentPage);
    SetViewHelpText(std::string(), this);
}

void TTechItemLine::MakeViews(TPageView* page, Point topLeft)
{
    auto* view = new TTechItemView;
    view->Init(page, topLeft, Point{fWidth, fHeight}, fPower, fTechnology);
}

// ---- A line ----

void TTechItemView::Init(TView* superView, Point location, Point size, int32_t power, int32_t technology)
{
    TView::Init(superView ? superView->fContext : 0, superView, location, size);
    fPower = power;
    fTechnology = technology;

    auto* picture = new TUpDownPictureButton;
    picture->Init(this, Point{0, 0}, Point{64, 63}, 0, 0, int16_t(kTechPictureBase + 2 * technology));
    picture->fIdentifier = Id("desc");
    picture->SetEnabledRedraw(true, false);
    SetHelpString(kListTechStore, kPictureHelp, picture);

    const int32_t invented = gTechMgr ? gTechMgr->GetInventionTurn(technology) : 0;
    AddText(this, Point{77, 0}, Point{105, 63},
            TechName(technology) + "\n" + std::to_string(YearOfTurn(invented)), kLeftAligned);
    AddText(this, Point{295, 0}, Point{269, 63}, ListEntry(kListTechDescriptions, technology), kLeftAligned);

    if (!gTechMgr) return;
    const uint8_t status = gTechMgr->GetStatus(power, technology);
    if (status == kTechOwned) {
        // The acquisition date counts years from kStartYear, whereas the invention date above is a
        // turn and has to go through YearOfTurn.
        const int32_t year = gTechMgr->GetYearAcquired(power, technology) + kStartYear;
        AddText(this, Point{186, 0}, Point{83, 63},
                TechStoreText(kListTechStore, kAcquiredText, std::to_string(year)), kCentred);
    } else if (gTechMgr->HasPrerequisites(technology, power)) {
        // With the prerequisites met, the status picks the caption: a bought technology offers the
        // cancellation, otherwise the price is shown.
        const bool bought = status == kTechBought;
        auto* button = new TTextPictureButton;
        button->Init(this, Point{186, 18}, Point{83, 24}, kPurchaseButtonPicture,
                     bought ? ListEntry(kListTechStore, kCancelCaption)
                            : MoneyText(TTechMgr::GetPrice(technology)),
                     12, kTextColor, kShadowColor);
        button->fIdentifier = Id("purc");
        button->SetEnabledRedraw(true, false);
        SetHelpString(kListTechStore, bought ? kCancelHelp : kBuyHelp, button);
    } else {
        int16_t first = 0, second = 0;
        gTechMgr->GetMissingPrerequisites(technology, power, first, second);
        // A second number of 0 means that a single prerequisite is missing, which selects the text
        // for one name.
        const std::string text =
            second != 0 ? TechStoreText(kListTechStore, kTwoMissingText, TechName(first), TechName(second))
                        : TechStoreText(kListTechStore, kOneMissingText, TechName(first));
        AddText(this, Point{189, 0}, Point{83, 63}, text, kCentred);
    }
}

int32_t TTechItemView::DoEvent(int32_t number, TEventHandler* source, TEvent* event)
{
    // Picture events end here with 0, even from a source that is not recognised; other events go
    // on to the base handler.
    if (number != kEvtPictureDefault) return TEventHandler::DoEvent(number, source, event);
    const FourCC id = source ? source->fIdentifier : 0;
    if (id == Id("purc"))
        BuyOrCancel(dynamic_cast<TView*>(source));
    else if (id == Id("desc"))
        ShowHistory();
    return 0;
}

void TTechItemView::BuyOrCancel(TView* view)
{
    auto* button = dynamic_cast<TTextPictureButton*>(view);
    if (!button || !gTechMgr) return;
    const int32_t price = TTechMgr::GetPrice(fTechnology);
    const int32_t current = gSimMgr ? gSimMgr->GetCurrentPower() : -1;
    // The status is read afresh at the click, since the line stays up while its technology is
    // bought and cancelled. A status other than these two changes nothing.
    switch (gTechMgr->GetStatus(fPower, fTechnology)) {
    case kTechBought:
        gTechMgr->CancelTechnology(fTechnology, fPower);
        // Caption and help are switched together because the line is not rebuilt, and the next
        // click takes the opposite branch.
        button->fCaption = MoneyText(price);
        button->ForceRedraw();
        SetHelpString(kListTechStore, kBuyHelp, button);
        break;
    case kTechNotOwned:
        // A price equal to the funds still passes: 7000 against 7000 goes ahead, while 7001 brings
        // up the message box and buys nothing.
        if (price > TechnologyFunds(current)) {
            if (gViewMgr)
                gViewMgr->ShowMessageBox(TechStoreText(kListMessages, kTooExpensiveMessage, MoneyText(price)),
                                         MessagePictureSpec{}, kMessagePicture, false);
        } else {
            gTechMgr->BuyTechnology(fTechnology, fPower);
            button->fCaption = ListEntry(kListTechStore, kCancelCaption);
            button->ForceRedraw();
            SetHelpString(kListTechStore, kCancelHelp, button);
        }
        break;
    default:
        break;
    }
    if (auto* tool = dynamic_cast<TToolBarCluster*>(TViewMgr::FindMainSubview(Id("tool"))))
        tool->ShowReadouts(current);
}

void TTechItemView::ShowHistory()
{
    TWindow* window = MakeWindow(kTechHistoryWindow);
    if (!window) {
        ReportNilPointer(kSource);
        return;
    }
    // The contents go in before the window is posed, as the last call below runs it to its close.
    // Without this view the window still opens, but unfilled.
    if (auto* history = dynamic_cast<TTechHistoryView*>(window->FindSubView(Id("DLOG"))))
        history->ShowTechnology(fTechnology);
    if (gViewMgr) {
        Point at;
        gViewMgr->GetDialogPosition(window, at);
        window->SetLocation(at, false);
    }
    window->SetModal(true);
    window->SetDefaultAndCancel(Id("okay"), kNoIdentifier);
    // This call closes and frees the window, so the pointer must not be used afterwards.
    PoseThenCloseAndFree(window);
}

// ---- The history window ----

void TTechHistoryView::ShowTechnology(int32_t technology)
{
    if (auto* title = dynamic_cast<TDropShadowText*>(FindSubView(Id("titl")))) {
        title->SetText(TechName(technology), true);
        SetDropShadowTextStyle(title, 0, 18, kTextColor, kShadowColor);
    }
    if (auto* picture = dynamic_cast<TPicture*>(FindSubView(Id("pict"))))
        picture->SetPicture(int16_t(kTechHistoryPictureBase + technology), true);
    auto* scroll = dynamic_cast<TScrollView*>(FindSubView(Id("scvw")));
    if (!scroll) return;
    auto* text = new TDeluxeText;
    // The width leaves 25 pixels for the scroll bar: a scroll view 400 wide gives a text 375 wide.
    // The height is provisional until the text is loaded.
    text->Init(scroll, Point{0, 0}, Point{scroll->fSize.h - kScrollBarWidth, fSize.v}, Rect{},
               MakeTextStyle(0, 12, kTextColor), kLeftAligned);
    text->SetTextFromStringId(kTechHistoryTextBase + technology);
    // The height depends on the wording and the width, so it can be measured at this point but not
    // before.
    text->SetFrame(Rect{0, 0, text->fSize.h, text->GetTextHeight()}, true);
    scroll->AdoptContent(text);
    scroll->UpdateScrollBar();
}

void RegisterTechnologyClasses()
{
    // The initialiser of a local static runs once, so repeated calls do not register the classes
    // again.
    static const bool registered = [] {
        for (const os::RuntimeClass* cls : {&TTechStorePage::kRuntimeClass, &TTechItemLine::kRuntimeClass,
                                            &TTechItemView::kRuntimeClass, &TTechHistoryView::kRuntimeClass})
            os::detail::RegisterClass(cls);
        return true;
    }();
    (void)registered;
}
