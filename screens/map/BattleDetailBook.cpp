// The battle detail book, its pages and the views of its lines.
#include "screens/map/BattleDetailBook.h"

#include <algorithm>

#include "framework/DisplayMgr.h"
#include "framework/TextFit.h"
#include "framework/TWindow.h"
#include "framework/UPictureView.h"
#include "framework/UTextWidgets.h"
#include "framework/UUtilities.h"
#include "military/UArmyMgr.h"
#include "military/UNavy.h"
#include "platform/QuickDraw.h"
#include "platform/WAssetMgr.h"
#include "framework/ViewTemplates.h"
#include "screens/map/UMacViewMgr.h"
#include "screens/map/UOceanViews.h"
#include "screens/trade/DiplomacyTemplates.h"
#include "world/countries/UCountry.h"
#include "world/industry/UCommodity.h"
#include "world/text/TextFormat.h"
#include "world/turn/TSimMgr.h"

// Shows the details of one battle in a modal book, with one side's units on each of the two facing
// pages. PoseBattleDetailBook builds the window and gives the report to both pages; SetReport
// loads the picture sheets and adds one line for each entry. A line's MakeViews picks a view by
// the entry's tag, and that view draws name, bar, status or goods straight from the entry. Lines
// and views point into the report without copying it, so the report must stay unchanged while the
// book is open. The pages own their sheets, while the bars and goods icons come from worlds of the
// map view manager.
const os::RuntimeClass TBattleDetailBook::kRuntimeClass =
    os::DeclareClass<TBattleDetailBook, TBook>("TBattleDetailBook");
const os::RuntimeClass TBattleUnitsView::kRuntimeClass =
    os::DeclareClass<TBattleUnitsView, TMilitaryPageView>("TBattleUnitsView");
const os::RuntimeClass TBatRepDetLine::kRuntimeClass =
    os::DeclareClass<TBatRepDetLine, TLineData>("TBatRepDetLine");
const os::RuntimeClass TBattleEntryView::kRuntimeClass =
    os::DeclareClass<TBattleEntryView, TView>("TBattleEntryView");
const os::RuntimeClass TArmyBoyView::kRuntimeClass =
    os::DeclareClass<TArmyBoyView, TBattleEntryView>("TArmyBoyView");
const os::RuntimeClass TNavyBoyView::kRuntimeClass =
    os::DeclareClass<TNavyBoyView, TBattleEntryView>("TNavyBoyView");
const os::RuntimeClass TMerchantBoyView::kRuntimeClass =
    os::DeclareClass<TMerchantBoyView, TBattleEntryView>("TMerchantBoyView");
const os::RuntimeClass TItemBoyView::kRuntimeClass =
    os::DeclareClass<TItemBoyView, TBattleEntryView>("TItemBoyView");
const os::RuntimeClass TInterruptusView::kRuntimeClass =
    os::DeclareClass<TInterruptusView, TItemBoyView>("TInterruptusView");

namespace {

constexpr int32_t kListNavalTexts = 10044;
constexpr int32_t kListWarshipLabels = 10080;
constexpr int32_t kListBookHelp = 10032;
constexpr int32_t kCloseBookHelp = 34;
constexpr int32_t kBarWorld = 0; // the map view manager's detail world of picture 800
constexpr int32_t kGoodsIconWidth = 32;
constexpr int32_t kGoodsIconHeight = 23;
// The right edge of the first goods icon; less the icon's width of 32 this gives 26, where the
// line's text also starts.
constexpr int32_t kGoodsFirstRight = 58;
constexpr int16_t kPlainBackIndex = 19;
constexpr int32_t kStatusColor = 11111;
const COLORREF kStatusPlate = os::MakeRGB(40, 26, 14);
constexpr int32_t kCapturedColor = 11113;
constexpr int32_t kInkColor = 11114;
constexpr int32_t kReportBattleSides = 2;
constexpr int32_t kNameGap = 4; // between a side's name and its coat of arms
constexpr int16_t kSmallestNameSize = 10;

// The tags an entry may carry. MakeViews compares them to choose the view, so whatever fills a
// report has to use the same four letters.
constexpr FourCC kTagArmy = MakeFourCC("army");
constexpr FourCC kTagNavy = MakeFourCC("navy");
constexpr FourCC kTagMerchant = MakeFourCC("merc");
constexpr FourCC kTagItem = MakeFourCC("item");
constexpr FourCC kTagInterrupted = MakeFourCC("rupt");

GWorldPtr BarWorld()
{
    // Null as long as there is no map view manager, so code that reads the image's size has to
    // test the result first.
    return gMacViewMgr ? gMacViewMgr->fDetailWorlds[kBarWorld] : nullptr;
}

int32_t BarRow(int32_t segments)
{
    // The bar picture has three rows, chosen by length: 1 to 4 segments use the row at 26, 5 to 14
    // the one at 18, and 15 or more the one at 10.
    return segments < 5 ? 26 : segments < 15 ? 18 : 10;
}

// The bar of that many segments with its left end at `at`.
void CopyBar(int32_t segments, Point at)
{
    const int32_t top = BarRow(segments);
    // A segment is 4 pixels with its gap, and the last gap is left off: 20 segments give 79
    // pixels. Starting at 67, an army's longest bar ends at 146, just inside its frame's right
    // side at 147.
    CopyWorldToPort(BarWorld(), Rect{0, top, 4 * segments - 1, top + 7},
                    Rect{at.h, at.v, at.h + 4 * segments - 1, at.v + 7}, true);
}

void DrawStatus(int32_t item, int32_t colorId, int32_t centre, int32_t baseline)
{
    const std::string text = ListItemText(kListNavalTexts, item);
    // The status is written light, where the bar would stand: a dark plate lies under it, the bar's
    // place on the page's paper.
    SetPortTextStyle(0, 12, colorId);
    // Measured only after the style is set, since the width depends on the port's font. A text 60
    // wide gives 34, so the plate is 68 wide with 4 pixels to spare on each side.
    const int32_t half = StringWidth(text) / 2 + 4;
    SetForeColor(kStatusPlate);
    PaintRect(Rect{centre - half, baseline - 13, centre + half, baseline + 3});
    // Painting the plate has changed the foreground colour, so the style is set again or the text
    // would vanish into the plate.
    SetPortTextStyle(0, 12, colorId);
    MoveTo(int16_t(centre - StringWidth(text) / 2), int16_t(baseline));
    DrawString(text);
}

void DrawFrame(Point topLeft, Point bottomRight)
{
    // Draws the left, bottom and right sides and leaves the top open. The lines take the port's
    // current foreground colour, which the caller has to set.
    BackColorIndex(kPlainBackIndex);
    MoveTo(int16_t(topLeft.h), int16_t(topLeft.v));
    LineTo(int16_t(topLeft.h), int16_t(bottomRight.v));
    LineTo(int16_t(bottomRight.h), int16_t(bottomRight.v));
    LineTo(int16_t(bottomRight.h), int16_t(topLeft.v));
}

std::string CountryDisplayName(int32_t country)
{
    std::string name;
    // A number out of range or a country that does not exist gives an empty name, not an error.
    if (country >= 0 && country < kNumCountries && gCountries[country])
        TCountry::GetDisplayName(gCountries[country], name);
    return name;
}

std::string GoodsText(int32_t item, const BattleUnitLineRec& entry, std::string_view partner)
{
    const std::string goods = IsCommodity(entry.fKind) ? ListItemText(kListCommodityNamesInText, entry.fKind) : "";
    std::string text;
    // The arguments are the quantity, the goods and the partner, in that order. Plain goods lines
    // pass an empty partner, and a kind that is no commodity gives an empty goods name.
    FormatText(text, ListItemText(kListNavalTexts, item), {std::to_string(entry.fStrength), goods, partner});
    return text;
}

// The book's window from its template, not yet open: it is placed before it shows.
TWindow* MakeBookWindow()
{
    // The asset manager makes the window only if its hook is installed; otherwise the view factory
    // does, and with neither the result is null.
    TObject* made = gAssetMgr && GetAssetMgrHooks().fMakeView
                        ? gAssetMgr->MakeView(kScreenBattleDetail)
                        : (gViewFactory ? gViewFactory->MakeView(kScreenBattleDetail, 0) : nullptr);
    auto* window = dynamic_cast<TWindow*>(made);
    // An object that is not a window is released here, because the caller sees only null and could
    // not free it.
    if (!window && made) made->Free();
    return window;
}

} // namespace

// ---- Shared figures ----

int16_t DetailFlagPicture(int32_t side, int32_t country)
{
    // The result -1 means no flag. Great powers have a separate picture for each side, while a
    // minor nation has one for both, counted from the first minor nation.
    if (country < 0 || country >= kNumCountries) return -1;
    if (country >= kNumGreatPowers) return int16_t(kMinorNationFlag + country - kNumGreatPowers);
    return int16_t((side == 0 ? kLeftPowerFlag : kRightPowerFlag) + country);
}

int32_t MerchantSheetX(int32_t shipClass)
{
    // The sheet's cells are 80 wide, as is the box that MakeViews puts on a merchant line. A class
    // not listed shows the first cell.
    switch (shipClass) {
    case 2: return 80;
    case 5: return 160;
    case 6: return 240;
    case 10: return 320;
    default: return 0;
    }
}

std::string WarshipClassLabel(int32_t shipClass)
{
    // Classes 12 and 13 share one label, and a class without a label gives an empty text.
    int32_t item = -1;
    switch (shipClass) {
    case 3: item = 0; break;
    case 4: item = 1; break;
    case 7: item = 2; break;
    case 8: item = 3; break;
    case 9: item = 4; break;
    case 11: item = 5; break;
    case 12:
    case 13: item = 6; break;
    default: break;
    }
    return item < 0 ? std::string() : ListItemText(kListWarshipLabels, item);
}

int32_t StrengthSegments(int32_t strength)
{
    // Each 25 points fill a segment and the remainder counts as one more: 1 gives 1, 99 gives 4,
    // 100 gives 5. From 475 on the bar is full, and the limit of 20 keeps 500 from giving 21.
    return std::min(strength / 25 + 1, 20);
}

int32_t HullSegments(int32_t condition, int32_t shipClass)
{
    const int32_t hull = GetShipClassHull(shipClass);
    // A class without a hull value would divide by zero below, so it gets the shortest bar.
    if (hull <= 0) return 1;
    // A ship with 100 of 400 left shows 100 * 20 / 400 + 1 = 6 segments. An undamaged one would
    // come to 21, which the limit brings back to 20.
    return std::min(condition * 20 / hull + 1, 20);
}

std::vector<int32_t> GoodsIconPositions(int32_t quantity, int32_t lineWidth)
{
    std::vector<int32_t> rights;
    if (quantity <= 0) return rights;
    const int32_t spacing = std::min((lineWidth - kGoodsFirstRight) / quantity, kGoodsIconWidth);
    // With no room between them every icon lands on the first: one drawing shows the same.
    const int32_t drawn = spacing > 0 ? quantity : 1;
    for (int32_t i = 0; i < drawn; ++i) rights.push_back(kGoodsFirstRight + i * spacing);
    return rights;
}

// ---- The book ----

bool PoseBattleDetailBook(BattleReportRec& report)
{
    // Without a view manager no window is built, because its placing further down needs one; the
    // result is then false, as when the template cannot be made.
    TWindow* window = gViewMgr ? MakeBookWindow() : nullptr;
    if (!window) {
        ReportNilPointer("BattleDetailBook");
        return false;
    }
    auto* book = dynamic_cast<TBattleDetailBook*>(window->FindSubView(MakeFourCC("DLOG")));
    auto* left = dynamic_cast<TBattleUnitsView*>(window->FindSubView(MakeFourCC("page")));
    auto* right = dynamic_cast<TBattleUnitsView*>(window->FindSubView(MakeFourCC("pagf")));
    if (!book || !left || !right) {
        ReportNilPointer("BattleDetailBook");
        // The window has not been posed yet, so nothing else will close it.
        window->CloseAndFree();
        return false;
    }
    window->SetModal(true);
    // SetReport also divides the lines into pages, so the page counts can be compared only after
    // both calls.
    left->SetReport(report, 0);
    right->SetReport(report, 1);
    // Both pages turn together: each counts as many pages as the longer side has.
    const int16_t pages = std::max(left->fPageCount, right->fPageCount);
    left->fPageCount = right->fPageCount = pages;
    book->UpdatePageCorners(1);

    for (int32_t side = 0; side < kReportBattleSides; ++side) {
        const int32_t country = report.fSideCountry[size_t(side)];
        if (auto* flag = dynamic_cast<TPicture*>(window->FindSubView(MakeFourCC(side == 0 ? "flgL" : "flgR")))) {
            const int16_t picture = DetailFlagPicture(side, country);
            if (picture >= 0) flag->SetPicture(picture, false);
            // A side without a flag picture has its pane hidden, so the template's own picture
            // does not show.
            flag->SetShown(picture >= 0, false);
        }
        if (auto* name = dynamic_cast<TDropShadowText*>(window->FindSubView(MakeFourCC(side == 0 ? "natL" : "natR")))) {
            SetDropShadowTextStyle(name, 0, 14, 11115, 11116); // the text 11115 over its shadow 11116
            name->SetJustification(1, false);
            name->SetText(FieldText(report.fTitle[size_t(side)]), false);
            // The name ends before its side's coat of arms, which the pane reaches into, and a long one is
            // set smaller rather than cut.
            if (TView* flag = window->FindSubView(MakeFourCC(side == 0 ? "flgL" : "flgR"))) {
                // The name's pane is only ever narrowed. With the name at 40 and the flag at 200
                // the room is 200 - 4 - 40 = 156; a pane already narrower keeps its width.
                const int32_t room = flag->fLocation.h - kNameGap - name->fLocation.h;
                if (room > 0 && room < name->fSize.h) name->SetSize(Point{room, name->fSize.v}, false);
            }
            // This comes last because the fitting depends on the final text, style and width.
            ShrinkTextToFit(*name, kSmallestNameSize);
        }
    }
    SetViewHelpText(std::string(), book);
    if (TView* okay = window->FindSubView(MakeFourCC("okay"))) SetHelpString(kListBookHelp, kCloseBookHelp, okay);

    Point at;
    gViewMgr->GetDialogPosition(window, at);
    window->SetLocation(at, false);
    window->GetDialogBehavior()->fDefaultButton = MakeFourCC("okay");
    // Control stays here until the book is dismissed, which DoEvent does for the 'okay' button.
    // The report reference therefore has to stay good for the whole call.
    window->PoseModally();
    // The window may have been destroyed while it was modal, so it is closed only if it still
    // exists; otherwise it would be freed twice.
    if (IsLiveWindow(window)) window->CloseAndFree();
    return true;
}

int32_t TBattleDetailBook::DoEvent(int32_t number, TEventHandler* source, TEvent* event)
{
    // The source need not be a view; in that case the cast gives null and the event goes on to the
    // book.
    auto* view = dynamic_cast<TView*>(source);
    if (number == 10 && view && view->fIdentifier == MakeFourCC("okay")) {
        if (TWindow* window = GetWindow()) window->Dismiss(MakeFourCC("okay"), true);
        return 0;
    }
    return TBook::DoEvent(number, source, event);
}

// ---- The pages ----

TBattleUnitsView::~TBattleUnitsView()
{
    TDisplayMgr::DisposeWorld(&fSecondWorld);
}

void TBattleUnitsView::DisposeWorlds()
{
    // A background that the page does not own is only forgotten. Clearing pointer and flag in both
    // cases lets a later call pass over it, as when Close follows SetReport.
    if (fOwnsBackground) TDisplayMgr::DisposeWorld(&fBackground);
    fBackground = nullptr;
    fOwnsBackground = false;
    TDisplayMgr::DisposeWorld(&fSecondWorld);
}

void TBattleUnitsView::SetReport(BattleReportRec& report, int32_t side)
{
    DisposeWorlds();
    // The sheets' places matter to MakeViews: army and merchant lines draw from the background,
    // warships from the second world. A raid puts merchant ships where the other reports have army
    // units, and only naval reports and raids load the warships.
    switch (report.fKind) {
    case kReportNaval:
        fBackground = MakeGWorldFromPicture(kArmyUnitSheet);
        fSecondWorld = MakeGWorldFromPicture(kWarshipSheet);
        break;
    case kReportRaid:
        fBackground = MakeGWorldFromPicture(kMerchantShipSheet);
        fSecondWorld = MakeGWorldFromPicture(kWarshipSheet);
        break;
    default:
        fBackground = MakeGWorldFromPicture(kArmyUnitSheet);
        break;
    }
    // The page owns the sheet only if the picture could be loaded.
    fOwnsBackground = fBackground != nullptr;
    // A side other than 0 or 1 gives a page without lines.
    if (side == 0 || side == 1)
        for (BattleUnitLineRec& entry : report.fLines[size_t(side)]) {
            auto* line = new TBatRepDetLine();
            line->Init(0, 0, kBattleLineSize);
            // Both pointers lead into the caller's report. The loop goes by reference for that
            // reason: a copy of the entry would be gone after each pass, and adding to the list
            // later could move the entries away.
            line->fReport = &report;
            line->fEntry = &entry;
            AddLine(line);
        }
    fPagesShown = 1;
    // Runs after the last line is added, since the pages are counted from the lines; only then can
    // the first one be shown.
    Paginate();
    ShowPage(1);
}

void TBattleUnitsView::Close()
{
    // The lines go before the sheets they draw from.
    TPageView::Close();
    RemovePageViews();
    DisposeWorlds();
}

// ---- The lines ----

void TBatRepDetLine::MakeViews(TPageView* page, Point topLeft)
{
    if (!fEntry || !page) return;
    const FourCC tag = fEntry->fTag;
    TBattleEntryView* view = nullptr;
    if (tag == kTagArmy)
        view = new TArmyBoyView();
    else if (tag == kTagNavy)
        view = new TNavyBoyView();
    else if (tag == kTagMerchant)
        view = new TMerchantBoyView();
    else if (tag == kTagItem)
        view = new TItemBoyView();
    else if (tag == kTagInterrupted)
        view = new TInterruptusView();
    if (!view) return; // an entry of no known kind gives an empty line
    view->Init(page->fContext, page, topLeft, Point{fWidth, fHeight});
    view->fEntry = fEntry;

    // On a page of another class the cast gives null, and the box is then made without a sheet.
    auto* units = dynamic_cast<TBattleUnitsView*>(page);
    Point size{};
    GWorldPtr world = nullptr;
    int32_t column = 0;
    bool checked = false;
    if (tag == kTagArmy) {
        size = Point{64, 49};
        world = units ? units->fBackground : nullptr;
        // Kinds lie 128 pixels apart although a cell is only 64 wide, so kind 3 starts at 384.
        column = 128 * fEntry->fKind;
        checked = true;
    } else if (tag == kTagNavy) {
        size = Point{80, 45};
        world = units ? units->fSecondWorld : nullptr;
        column = ShipSheetColumn(fEntry->fKind); // the navy roster's columns
        checked = true;
    } else if (tag == kTagMerchant) {
        size = Point{80, 45};
        world = units ? units->fBackground : nullptr;
        column = MerchantSheetX(fEntry->fKind);
    } else {
        // Goods lines get no box, as their views draw the icons themselves.
        return;
    }
    auto* box = new TArmyCheckBox();
    box->Init(view, Point{0, 0}, size, world, column);
    // The box serves as a picture only, so it is disabled and its checked state is set once from
    // the kind of line.
    box->SetEnabledRedraw(false, false);
    box->SetChecked(checked, false);
}

// ---- The line views ----

void TArmyBoyView::Draw(const Rect& rect)
{
    (void)rect;
    if (!fEntry) return;
    SetPortTextStyle(0, 12, 0);
    SetForeColor(os::MakeRGB(75, 71, 28));
    MoveTo(64, 23);
    // A unit raised without a name reads as its kind.
    const std::string name = FieldText(fEntry->fName);
    DrawString(name.empty() ? ListItemText(kListUnitKinds, fEntry->fKind) : name);

    SetForeColor(os::MakeRGB(0, 0, 0));
    // Strength and fLeftField together give the cases: a unit with strength left that did not
    // stand shows words, one that stood shows its bar, and one at zero or below reads as lost. The
    // value kLostAtSeaStrength selects the words for a loss at sea.
    if (fEntry->fStrength > 0 && fEntry->fLeftField != kLineStood) {
        // The words are wider than the bar's frame: the frame first, their plate over it.
        DrawFrame(Point{65, 33}, Point{147, 39});
        DrawStatus(fEntry->fLeftField == kLineFled ? kUnitFledItem : kUnitWithdrewItem, kStatusColor, 106, 38);
    } else {
        if (fEntry->fStrength > 0)
            CopyBar(StrengthSegments(fEntry->fStrength), Point{67, 31});
        else
            DrawStatus(fEntry->fStrength == kLostAtSeaStrength ? kUnitLostAtSeaItem : kUnitLostItem,
                       kStatusColor, 106, 38);
        // DrawStatus may have left its own colour in the port, so black is set again before the
        // frame.
        SetForeColor(os::MakeRGB(0, 0, 0));
        DrawFrame(Point{65, 33}, Point{147, 39});
    }

    GWorldPtr bars = BarWorld();
    // Each level is 11 pixels of the strip, so level 3 copies 33. The clamp turns a negative level
    // into none and keeps the copy inside the image; without an image nothing is drawn.
    const int32_t marks = std::clamp(11 * int32_t(fEntry->fLevel), 0, bars && bars->fImage ? bars->fImage->Width() : 0);
    if (marks != 0) CopyWorldToPort(bars, Rect{0, 0, marks, 10}, Rect{148, 31, 148 + marks, 41}, true);
    BackColorIndex(kPlainBackIndex);
}

void TNavyBoyView::Draw(const Rect& rect)
{
    (void)rect;
    if (!fEntry) return;
    SetPortTextStyleEx(2, 12, kInkColor, 3);
    MoveTo(80, 24);
    DrawString(WarshipClassLabel(fEntry->fKind) + " " + FieldText(fEntry->fName));

    // For a ship fStrength is the condition of the hull, measured against its class's full hull;
    // zero or less means sunk.
    if (fEntry->fStrength > 0)
        CopyBar(HullSegments(fEntry->fStrength, fEntry->fKind), Point{82, 30});
    else
        DrawStatus(kShipSunkItem, kStatusColor, 136, 37);
    // The frame in the last text colour set.
    DrawFrame(Point{80, 32}, Point{162, 38});
}

void TMerchantBoyView::Draw(const Rect& rect)
{
    (void)rect;
    if (!fEntry) return;
    SetPortTextStyleEx(0, 12, kInkColor, 3);
    std::string name;
    FormatShipCount(name, fEntry->fKind, -1);
    MoveTo(80, 24);
    DrawString(name);
    // On a merchant line fStrength is no amount but a flag: any value other than zero means
    // captured, zero means sunk.
    const bool captured = fEntry->fStrength != 0;
    SetPortTextStyle(0, 12, captured ? kCapturedColor : kStatusColor);
    MoveTo(80, 38);
    DrawString(ListItemText(kListNavalTexts, captured ? kShipCapturedItem : kShipSunkItem));
    BackColorIndex(kPlainBackIndex);
}

void TItemBoyView::Draw(const Rect& rect)
{
    (void)rect;
    if (!fEntry) return;
    DrawItemLine(GoodsText(kGoodsItem, *fEntry, {}));
}

void TInterruptusView::Draw(const Rect& rect)
{
    (void)rect;
    if (!fEntry) return;
    // On an interrupted line fLevel holds the number of the partner country, not a level.
    DrawItemLine(GoodsText(kGoodsForItem, *fEntry, CountryDisplayName(fEntry->fLevel)));
}

void TItemBoyView::DrawItemLine(const std::string& text)
{
    SetPortTextStyle(0, 10, kInkColor);
    MoveTo(26, 20);
    DrawString(text);
    GWorldPtr strip = gMacViewMgr ? gMacViewMgr->fCommodityIconStrip : nullptr;
    // An entry whose kind is no commodity keeps its text but gets no icons, as its column would
    // lie outside the strip's goods.
    if (IsCommodity(fEntry->fKind))
        for (const int32_t right : GoodsIconPositions(fEntry->fStrength, fSize.h)) {
            // The strip has one 32-pixel column a commodity, so kind 5 is cut from 160 to 192.
            // Where icons overlap, later ones lie over earlier ones.
            const int32_t x = kGoodsIconWidth * fEntry->fKind;
            CopyWorldToPort(strip, Rect{x, 0, x + kGoodsIconWidth, kGoodsIconHeight},
                            Rect{right - kGoodsIconWidth, 25, right, 25 + kGoodsIconHeight}, true);
        }
    BackColorIndex(kPlainBackIndex);
}

void RegisterBattleDetailClasses()
{
    // The static is initialised at the first call only, so later calls register nothing twice.
    static const bool registered = [] {
        for (const os::RuntimeClass* cls :
             {&TBattleDetailBook::kRuntimeClass, &TBattleUnitsView::kRuntimeClass, &TBatRepDetLine::kRuntimeClass,
              &TBattleEntryView::kRuntimeClass, &TArmyBoyView::kRuntimeClass, &TNavyBoyView::kRuntimeClass,
              &TMerchantBoyView::kRuntimeClass, &TItemBoyView::kRuntimeClass, &TInterruptusView::kRuntimeClass})
            os::detail::RegisterClass(cls);
        return true;
    }();
    (void)registered;
}
