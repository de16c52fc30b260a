// The garrison book's page and unit lines, and the army and civilian rosters.
#include "screens/map/UArmyViews.h"

#include <algorithm>
#include <vector>

#include "framework/UPictureButton.h"
#include "framework/UPlacards.h"
#include "framework/USmallViews.h"
#include "framework/UUtilities.h"
#include "oslayer/WindowKeys.h"
#include "platform/QuickDraw.h"
#include "screens/map/UMacViewMgr.h"
#include "screens/map/UMapUberPicture.h"
#include "screens/shell/AdviserWarnings.h"
#include "world/countries/UCountry.h"
#include "world/countries/UGreatPower.h"
#include "world/industry/UCommodity.h"
#include "world/map/UMap.h"
#include "world/text/TextFormat.h"
#include "world/turn/TSimMgr.h"
#include "world/units/TCivUnit.h"
#include "world/units/TMilitaryUnit.h"

// Fills the garrison book and the army and civilian rosters with one line object per unit, turns
// the lines into row views, and acts on clicks in those rows. SetProvince or Fill adds the lines
// to a page; a line's MakeViews then creates the row, which draws its unit and handles its events.
// Lines and rows point at the game's live units, so the rows have to be gone before a unit is
// freed. Garrison rows change a unit's order at once, but units marked for disbanding are removed
// only when the book closes. Roster rows record the clicked unit's province or tile on the page,
// where it can be read as the player's choice.
const os::RuntimeClass TGarrisonView::kRuntimeClass =
    os::DeclareClass<TGarrisonView, TMilitaryPageView>("TGarrisonView");
const os::RuntimeClass TArmyUnitLine::kRuntimeClass =
    os::DeclareClass<TArmyUnitLine, TLineData>("TArmyUnitLine");
const os::RuntimeClass TArmyUnitView::kRuntimeClass = os::DeclareClass<TArmyUnitView, TView>("TArmyUnitView");
const os::RuntimeClass TSuperArmyRoster::kRuntimeClass =
    os::DeclareClass<TSuperArmyRoster, TPageView>("TSuperArmyRoster");
const os::RuntimeClass TMiniArmyLine::kRuntimeClass =
    os::DeclareClass<TMiniArmyLine, TLineData>("TMiniArmyLine");
const os::RuntimeClass TMiniArmyView::kRuntimeClass =
    os::DeclareClass<TMiniArmyView, TControl>("TMiniArmyView");
const os::RuntimeClass TSuperCivRoster::kRuntimeClass =
    os::DeclareClass<TSuperCivRoster, TPageView>("TSuperCivRoster");
const os::RuntimeClass TMiniCivLine::kRuntimeClass = os::DeclareClass<TMiniCivLine, TLineData>("TMiniCivLine");
const os::RuntimeClass TMiniCivView::kRuntimeClass =
    os::DeclareClass<TMiniCivView, TControl>("TMiniCivView");

namespace {

// The headers in the rows' ink, in bold: the light title colour does not show on the book's page.
constexpr int32_t kHeaderColor = 11114;
const COLORREF kNamePlate = os::MakeRGB(40, 26, 14);

constexpr const char* kSource = "UArmyViews";
constexpr int32_t kListUnitClasses = 10022;
constexpr int32_t kListOrders = 10028;
constexpr int32_t kListOrderMessages = 10053;
constexpr int32_t kUpgradeRefused = 3;
constexpr int32_t kListCivilianKinds = 10008;
constexpr int32_t kListCivilianReport = 10020;
constexpr int32_t kListCivilianWork = 10021;
// Entries of the roster texts (the help-text routine's numbering).
constexpr int32_t kUnitRenameEntry = 1;
constexpr int32_t kDisbandQuestionEntry = 9;
// Items of the roster texts (the game's text routine's numbering).
constexpr int32_t kDisbandOrderItem = 7;
constexpr int32_t kGarrisonTitleItem = 12;
constexpr FourCC kTitleId = MakeFourCC("titl");
constexpr int32_t kMaxUnitNameChars = 24;
// The heights follow what a row holds: 49 is the height of the garrison row's check box, and 64
// that of the civilian's picture. The rows share the width of 236.
constexpr Point kArmyLineSize{236, 49};
constexpr Point kMiniLineSize{236, 18};
constexpr Point kCivLineSize{236, 64};
// A roster name starts at 10, so a width of 100 ends it at 110, just before the upgrade button at
// 115.
constexpr int32_t kNameFitWidth = 100;

bool IsControlHeld()
{
    return IsKeyDown(os::VK_CONTROL);
}

bool IsClick(int32_t number)
{
    // Highlight changes arrive through the same DoEvent as clicks. Without this test, pressing or
    // releasing a button could already upgrade or rename a unit.
    return number != kEvtHiliteOn && number != kEvtHiliteOff && number != kEvtHiliteToggle;
}

FourCC IdOf(TEventHandler* source)
{
    // A null source, or a handler that is not a view, gives kNoIdentifier, so callers can compare
    // the result without a test of their own.
    auto* view = dynamic_cast<TView*>(source);
    return view ? view->fIdentifier : kNoIdentifier;
}

std::string OrderText(int32_t order)
{
    // The disband text is in a different list from the others, so this order is handled before the
    // range check. Orders 0 to 4 serve directly as item numbers; any other order gives an empty
    // text.
    if (order == kOrderDisband) return RosterListText(kListRosterTexts, kDisbandOrderItem);
    if (order < 0 || order > 4) return std::string();
    return RosterListText(kListOrders, order);
}

// The upgrade button of a unit row: picture 3502, its costs as help text.
void AddUpgradeButton(TView* row, Point at, const TMilitaryUnit& unit)
{
    auto* button = new TGWorldButton();
    button->Init(row, at, Point{19, 18}, kUpgradeButtonPicture);
    button->fIdentifier = MakeFourCC("upgr");
    button->SetEnabledRedraw(true, false);
    int kind = 0, arms = 0, money = 0, fuel = 0;
    // The call fills all four values, but the help text uses only arms, money and fuel.
    unit.GetUpgradeCosts(kind, arms, money, fuel);
    SetViewHelpText(UpgradeHelpText(arms, money, fuel), button);
}

void ShowUpgradeRefused()
{
    if (gViewMgr)
        gViewMgr->ShowMessageBox(RosterListText(kListOrderMessages, kUpgradeRefused), MessagePictureSpec{}, 2,
                                 false);
}

// The toolbar of the map frame's mode, none when the frame shows none.
TView* ModeToolbar()
{
    // The mode is the index into the frame's toolbars, so it is checked against 0 to 2 before use.
    // Callers must be ready for a null result.
    TMapUberPicture* frame = CurrentMapFrame();
    if (!frame || frame->fMode < 0 || frame->fMode > 2) return nullptr;
    return frame->fToolbars[frame->fMode];
}

bool IsMineral(int32_t commodity)
{
    return commodity == kCoal || commodity == kIron || commodity == kOil || commodity == kGems ||
           commodity == kGold;
}

std::string Formatted(const std::string& templ, std::initializer_list<std::string_view> args)
{
    std::string out;
    FormatText(out, templ, args);
    return out;
}

} // namespace

// ---- TGarrisonView ----

void TGarrisonView::SetProvince(int32_t province)
{
    DrawBackground(kGarrisonBackground);
    // Stored before ShowTitle, which reads it for the name; Close later uses it to find the units
    // to disband. A number outside the map still gives a page, with no lines and an empty name in
    // the title.
    fProvince = int16_t(province);
    ShowTitle();
    if (province >= 0 && province < kNumProvinces && gMapMgr) {
        for (TMilitaryUnit* unit : gMapMgr->ListProvinceUnits(province)) {
            // Units under a moving order get no row, so they can be neither chosen nor marked from
            // this book.
            if (!unit || unit->fOrder == kOrderMoving) continue;
            auto* line = new TArmyUnitLine();
            line->Init(0, 0, kArmyLineSize);
            line->fUnit = unit;
            AddLine(line);
        }
    }
    // Runs once, after the last line is in, so the page is laid out with its full content.
    Relayout();
}

void TGarrisonView::ShowTitle()
{
    // The book's title, where the rosters have theirs: the province whose garrison it lists.
    if (!fSuperView) return;
    std::string province;
    if (gMapMgr && fProvince >= 0 && fProvince < kNumProvinces) gMapMgr->GetProvinceName(fProvince, province);
    // The title belongs to the book around the page, not to the page itself. Looking it up by id
    // first lets a second SetProvince change the text instead of laying another title over it.
    auto* title = dynamic_cast<TStaticText*>(fSuperView->FindSubView(kTitleId));
    if (!title) {
        title = new TStaticText();
        title->Init(fSuperView, Point{77, 17}, Point{360, 18}, 0, 0, -1, 0);
        title->fIdentifier = kTitleId;
        title->SetTextStyle(MakeTextStyle(0, 14, kHeaderColor), false);
        title->SetJustification(-2, false);
    }
    title->SetText(Formatted(RosterListText(kListRosterTexts, kGarrisonTitleItem), {province}), true);
}

void TGarrisonView::SetUpDialog(const std::any& record, int32_t a, int32_t b)
{
    (void)record, (void)b;
    // The first number of the dialog's set-up is the province; the record and the second number
    // are not used.
    SetProvince(a);
}

void TGarrisonView::Close()
{
    // The marked units are gathered into a list of their own first, so that freeing them below
    // does not disturb a walk over the province's units.
    std::vector<TMilitaryUnit*> marked;
    if (fProvince >= 0 && fProvince < kNumProvinces && gMapMgr)
        for (TMilitaryUnit* unit : gMapMgr->ListProvinceUnits(fProvince))
            if (unit && unit->fOrder == kOrderDisband) marked.push_back(unit);
    // The question is asked only while the hints option is on; with it off, the marked units go
    // without asking. A refusal closes the page and leaves the units and their orders as they are.
    if (!marked.empty() && gSimMgr && gSimMgr->fOptions[size_t(kOptionHints)] != 0 && gViewMgr &&
        !gViewMgr->ShowMessageFromList(kListRosterTexts, kDisbandQuestionEntry, 1, true)) {
        TMilitaryPageView::Close();
        return;
    }
    // The rows go before the units they show.
    TMilitaryPageView::Close();
    // With no valid local country, power is null and the farewell test below is skipped; the units
    // are disbanded all the same.
    const int32_t local = LocalGreatPowerId();
    TCountry* power = local >= 0 && local < kNumCountries ? gCountries[size_t(local)] : nullptr;
    for (TMilitaryUnit* unit : marked) {
        // The farewell picture needs three matches: the unit's name, a garrison in the local
        // power's capital, and the power's own display name. The name is compared last because it
        // has to be fetched.
        if (power && unit->fName == kFarewellUnitName && power->GetCapitalProvince() == fProvince) {
            std::string name;
            TCountry::GetDisplayName(power, name);
            if (name == kFarewellPowerName) gMessagePictureOverride = kFarewellPicture;
        }
        unit->Detach();
        unit->Free();
    }
    fProvince = -1; // a second close disbands nothing
}

// ---- TArmyUnitLine ----

void TArmyUnitLine::MakeViews(TPageView* page, Point topLeft)
{
    // A line without a unit makes no row, so the row code can count on a unit being set.
    if (!fUnit) return;
    auto* row = new TArmyUnitView();
    row->Init(page->fContext, page, topLeft, Point{fWidth, fHeight});
    row->fUnit = fUnit;

    auto* military = dynamic_cast<TMilitaryPageView*>(page);
    auto* box = new TArmyCheckBox();
    // Each kind has two columns of 64 pixels in the picture, so kind 3 starts at 384. A page that
    // is not a military page gives the box no background.
    box->Init(row, Point{0, 0}, Point{63, 49}, military ? military->fBackground : nullptr, 128 * fUnit->fKind);
    box->fIdentifier = MakeFourCC("chec");
    const int32_t unitClass = fUnit->GetUnitClass();
    // Units of class 0 cannot be chosen: their box is disabled and stays unchecked. For the others
    // the check mark is taken from the order, so a rebuilt page shows the earlier choice again.
    if (unitClass != 0) {
        box->SetEnabledRedraw(true, false);
        box->SetEventNumber(kEvtCheckBox);
        box->SetChecked(fUnit->fOrder == kOrderChosen, false);
    } else {
        box->SetEnabledRedraw(false, false);
        box->SetChecked(false, false);
    }
    SetViewHelpText(ListItemText(kListUnitClasses, unitClass), box);

    if (fUnit->CanUpgrade()) AddUpgradeButton(row, Point{fWidth - 40, 0}, *fUnit);

    // The zone lies over the name that Draw writes at 64, 16, so a click on the text opens the
    // rename dialog.
    auto* name = new TClickZone();
    name->Init(page->fContext, row, Point{64, 0}, Point{128, 24});
    name->fIdentifier = MakeFourCC("name");
    SetHelpString(kListRosterTexts, kUnitRenameEntry, name);
}

// ---- TArmyUnitView ----

void TArmyUnitView::Draw(const Rect& rect)
{
    (void)rect;
    if (!fUnit) return;
    const COLORREF ink = os::MakeRGB(75, 71, 28);
    SetPortTextStyle(0, 12, 0);
    SetForeColor(ink);
    MoveTo(64, 16);
    DrawString(fUnit->fName);
    SetPortTextStyle(0, 9, 0);
    SetForeColor(ink);
    MoveTo(64, 31);
    // ChooseOrMark redraws only the strip from 24 to 36 down, so this text has to stay within it.
    DrawString(OrderText(fUnit->fOrder));
    SetForeColor(os::MakeRGB(0, 0, 0));
    DrawSegmentBar(BarSegments(fUnit->fStrength, kNewUnitStrength), Point{67, 38}, Point{65, 40},
                   Point{147, 46});
    // Every full 100 of experience is worth 11 pixels, and a remainder of 50 or more adds 5.
    // Experience 260 gives 22 + 5 = 27, while 240 gives 22.
    const int32_t marks = 11 * (fUnit->fExperience / 100) + (fUnit->fExperience % 100 > 49 ? 5 : 0);
    // Copies only the first marks pixels of the strip, at their own size, so more experience
    // uncovers more of it. Zero marks are skipped because the rectangle would be empty.
    if (marks > 0 && gMacViewMgr && gMacViewMgr->fDetailWorlds[0])
        CopyWorldToPort(gMacViewMgr->fDetailWorlds[0], Rect{0, 0, marks, 10}, Rect{148, 24, 148 + marks, 34},
                        true);
}

int32_t TArmyUnitView::DoEvent(int32_t number, TEventHandler* source, TEvent* event)
{
    const FourCC id = IdOf(source);
    // Only events from the row's own children are taken here, told apart by their ids. A handled
    // event returns 0 and goes no further; the rest go to TView.
    if (fUnit && source != this && IsClick(number)) {
        if (id == MakeFourCC("chec") && number == kEvtCheckBox) {
            ChooseOrMark();
            return 0;
        }
        if (id == MakeFourCC("upgr")) {
            UpgradeUnit(dynamic_cast<TView*>(source));
            return 0;
        }
        if (id == MakeFourCC("name")) {
            Rename();
            return 0;
        }
    }
    return TView::DoEvent(number, source, event);
}

void TArmyUnitView::ChooseOrMark()
{
    // The old order is kept because the toolbar's count depends on the change: a unit that becomes
    // chosen adds 1, one that stops being chosen takes away 1.
    const int32_t old = fUnit->fOrder;
    int32_t change = 0;
    // With Control held the click marks the unit for disbanding, and a second such click leaves
    // the mark in place. Only a chosen unit lowers the count here, since a left-out one was not in
    // it. A plain click on a marked unit makes it chosen again.
    if (IsControlHeld()) {
        if (old != kOrderDisband) fUnit->SetOrder(kOrderDisband, -1);
        change = old == kOrderChosen ? -1 : 0;
    } else if (old != kOrderChosen) {
        fUnit->SetOrder(kOrderChosen, -1);
        change = 1;
    } else {
        fUnit->SetOrder(kOrderLeftOut, -1);
        change = -1;
    }
    const Rect orderArea{64, 24, 264, 36};
    InvalidateRect(&orderArea);
    if (TView* toolbar = ModeToolbar()) {
        // The arrow's id ends in the unit's class, so class 3 looks for 'arr3'. The clamp keeps
        // the class to one digit, as the id has room for only one.
        const char id[5] = {'a', 'r', 'r', char('0' + std::clamp(fUnit->GetUnitClass(), 0, 9)), 0};
        // The count is held at 0 or above, even if the arrow's number and the orders have drifted
        // apart.
        if (auto* arrow = dynamic_cast<TNumberedArrowButton*>(toolbar->FindSubView(MakeFourCC(id))))
            arrow->SetNumber(int16_t(std::max(0, arrow->fNumber + change)), true);
        if (gViewMgr) gViewMgr->RefreshToolbar();
    }
}

void TArmyUnitView::UpgradeUnit(TView* button)
{
    if (!fUnit->Upgrade()) {
        ShowUpgradeRefused();
        return;
    }
    // The button goes after one successful upgrade; CanUpgrade is asked again only when the row is
    // next made.
    if (button) button->SetShown(false, true);
    auto* box = dynamic_cast<TArmyCheckBox*>(FindSubView(MakeFourCC("chec")));
    if (!box) {
        ReportNilPointer(kSource);
    } else {
        // The kind is read again because the upgrade may have changed it. This is the same column
        // as in MakeViews, plus 64 when the box is shifted: kind 5 gives 640, or 704 shifted.
        box->fColumn = 64 * (2 * fUnit->fKind + box->fShifted);
        box->ForceRedraw();
    }
    RedrawTreasuryBar();
}

void TArmyUnitView::Rename()
{
    // The dialog edits a copy, so the unit keeps its name unless the dialog is confirmed.
    std::string name = fUnit->fName;
    if (RunRenameDialog(RosterEntryText(kListRosterTexts, kUnitRenameEntry), name, kMaxUnitNameChars, true))
        fUnit->fName = name;
    ForceRedraw();
}

// ---- The army roster ----

std::string FitUnitName(const std::string& name, int32_t width)
{
    // StringWidth measures in the port's current text style, so the caller must set the style of
    // the drawing first, as TMiniArmyView::Draw does.
    if (StringWidth(name) <= width) return name;
    // Characters are dropped from the end until the name and its dots fit. If even the dots are
    // too wide, the loop stops at the empty name and the dots are returned alone.
    std::string cut = name;
    while (!cut.empty() && StringWidth(cut + "...") > width) cut.pop_back();
    return cut + "...";
}

void TSuperArmyRoster::Fill()
{
    TPageView::DoPostCreate(fContext);
    // Cleared on each fill, so the page reports no province until a row is clicked.
    fChosenProvince = -1;
    const int32_t power = LocalGreatPowerId();
    if (gMapMgr && power >= 0) {
        for (int32_t p = 0; p < kNumProvinces; ++p) {
            // The list goes by who rules the province, so units standing in a province under
            // another ruler do not appear.
            if (gMapMgr->GetProvinceRuler(p) != power) continue;
            const std::vector<TMilitaryUnit*> units = gMapMgr->ListProvinceUnits(p);
            // Checked before the header is made, so a province without units leaves no heading
            // behind.
            if (units.empty()) continue;
            auto* header = new TTextLine();
            header->Init(0, 0, kMiniLineSize, -1, 0);
            std::string name;
            gMapMgr->GetProvinceName(p, name);
            header->SetText(name);
            header->SetTextStyle(MakeTextStyleEx(1, 12, kHeaderColor, 3));
            // A province's name never ends a page alone: its first unit must fit below it.
            header->fReserve = int16_t(kMiniLineSize.v);
            AddLine(header);
            // Unlike the garrison book, the roster also lists units that are moving.
            for (TMilitaryUnit* unit : units) {
                auto* line = new TMiniArmyLine();
                line->Init(0, 0, kMiniLineSize);
                line->fUnit = unit;
                AddLine(line);
            }
        }
    }
    fPagesShown = 2;
    // The lines are divided into pages first, then the first page is shown, and only then are the
    // book's corners updated, since they depend on the current page.
    Paginate();
    ShowPage(1);
    if (auto* book = dynamic_cast<TBook*>(fSuperView)) book->UpdatePageCorners(fCurrentPage);
}

void TMiniArmyLine::MakeViews(TPageView* page, Point topLeft)
{
    if (!fUnit) return;
    auto* row = new TMiniArmyView();
    row->Init(page->fContext, page, topLeft, Point{fWidth, fHeight});
    row->fUnit = fUnit;
    // The row's own click sends this event; DoEvent compares against the stored number to tell it
    // from the upgrade button's events.
    row->SetEventNumber(kEvtDismiss);
    SetViewHelpText(std::string(), row);
    if (fUnit->CanUpgrade()) AddUpgradeButton(row, Point{115, 0}, *fUnit);
}

void TMiniArmyView::Draw(const Rect& rect)
{
    (void)rect;
    if (!fUnit) return;
    SetPortTextStyleEx(0, 12, 11114, 3);
    MoveTo(10, 12);
    DrawString(FitUnitName(fUnit->fName, kNameFitWidth));
    // The bar's frame starts at 138, clear of the upgrade button, which covers 115 to 134.
    DrawSegmentBar(BarSegments(fUnit->fStrength, kNewUnitStrength), Point{140, 4}, Point{138, 6},
                   Point{220, 12});
}

int32_t TMiniArmyView::DoEvent(int32_t number, TEventHandler* source, TEvent* event)
{
    if (fUnit && IsClick(number)) {
        // An upgrade click ends here with 0, so it neither records a province nor passes on as a
        // dismissal, whether the upgrade succeeds or is refused.
        if (source != this && IdOf(source) == MakeFourCC("upgr")) {
            auto* button = dynamic_cast<TView*>(source);
            if (fUnit->Upgrade()) {
                if (button) {
                    button->SetShown(false, true);
                    // The costs no longer apply, so the hidden button's help text is emptied too.
                    SetViewHelpText(std::string(), button);
                }
                RedrawTreasuryBar();
            } else {
                ShowUpgradeRefused();
            }
            return 0;
        }
        // The province is stored before the event goes on to TControl, so the choice is already on
        // the page when the dismissal is handled.
        if (source == this && number == fEventNumber)
            if (auto* roster = dynamic_cast<TSuperArmyRoster*>(fSuperView))
                roster->fChosenProvince = fUnit->fLocation;
    }
    return TControl::DoEvent(number, source, event);
}

// ---- The civilian roster ----

std::string CivilianStatusText(const TCivUnit& unit)
{
    const auto item = [](int32_t n) { return RosterListText(kListCivilianReport, n); };
    switch (unit.fOrder) {
    case 1:
        return item(8);
    case 5:
    case 6:
    case 7:
    case 8:
        // Orders 5 to 8 map to items 1 to 4, so order 7 reads item 3. Order 10 leaves the switch
        // and has its text put together below; orders not listed give an empty text.
        return item(unit.fOrder - 4) + "\n";
    case 10:
        break;
    default:
        return std::string();
    }
    const std::string kindName = RosterListText(kListCivilianWork, unit.fKind);
    // A unit of kind 0 on a tile whose resource level is 0 names the minerals found there instead
    // of its work.
    if (unit.fKind == 0 && gMapMgr && gMapMgr->GetResourceLevel(unit.fLocation, true) == 0) {
        std::vector<std::string> minerals;
        if (const TileRec* tile = gMapMgr->GetTile(unit.fLocation))
            for (const int8_t resource : tile->fResource)
                if (IsMineral(resource)) minerals.push_back(RosterListText(kListCommodityNamesInText, resource));
        // Only the first two minerals are named, in the tile's order. With one mineral or none the
        // other sentence is used, its name left empty when there is none.
        if (minerals.size() >= 2) return Formatted(item(6), {minerals[0], minerals[1]}) + "\n";
        return Formatted(item(10), {minerals.empty() ? std::string() : minerals[0]}) + "\n";
    }
    if (unit.fKind == 7) return Formatted(item(5), {kindName}) + "\n";
    return Formatted(item(7), {kindName}) + "\n";
}

void TSuperCivRoster::Fill()
{
    TPageView::DoPostCreate(fContext);
    // Stays -1 until a row is clicked, which tells the reader of the page that no tile was chosen.
    fChosenTile = -1;
    const int32_t power = LocalGreatPowerId();
    // The civilians are read from the great power's own list, so a local id outside that range
    // leaves the roster empty.
    if (power >= 0 && power < kNumGreatPowers && gGreatPowers[size_t(power)]) {
        for (TCivUnit* unit : gGreatPowers[size_t(power)]->fCivilians) {
            if (!unit) continue;
            auto* line = new TMiniCivLine();
            line->Init(0, 0, kCivLineSize);
            line->fUnit = unit;
            AddLine(line);
        }
    }
    fPagesShown = 2;
    Paginate();
    ShowPage(1);
    if (auto* book = dynamic_cast<TBook*>(fSuperView)) book->UpdatePageCorners(fCurrentPage);
}

void TMiniCivLine::MakeViews(TPageView* page, Point topLeft)
{
    if (!fUnit) return;
    auto* row = new TMiniCivView();
    row->Init(page->fContext, page, topLeft, Point{fWidth, fHeight});
    row->fUnit = fUnit;
    row->SetEventNumber(kEvtDismiss);
    // The status is worked out once, when the row is made, and Draw reuses it; a later change of
    // order shows only after the rows are made again.
    row->fStatus = CivilianStatusText(*fUnit);
}

void TMiniCivView::Draw(const Rect& rect)
{
    (void)rect;
    if (!fUnit) return;
    // The kind's name is written light: a dark plate lies under it on the page's paper.
    const std::string kind = RosterListText(kListCivilianKinds, fUnit->fKind);
    // The style comes first because StringWidth below measures in it.
    SetPortTextStyleEx(0, 12, 11111, 3);
    SetForeColor(kNamePlate);
    // The plate starts 4 before the name and ends 4 after it, but never past the row's edge: a
    // name 50 wide gives 60 to 118.
    PaintRect(Rect{60, 11, std::min<int32_t>(fSize.h, 64 + StringWidth(kind) + 4), 28});
    // Set again because the plate's colour has replaced the text's ink.
    SetPortTextStyleEx(0, 12, 11111, 3);
    MoveTo(64, 24);
    DrawString(kind);
    SetPortTextStyleEx(0, 12, 11114, 3);
    std::string place;
    if (gMapMgr)
        if (const TileRec* tile = gMapMgr->GetTile(fUnit->fLocation)) {
            gMapMgr->GetProvinceName(tile->fProvince, place);
            const int32_t owner = tile->fOwner;
            // The owner is added after the province as 'province, country'. An owner outside the
            // countries leaves the province alone, and a missing tile leaves the whole line empty.
            if (owner >= 0 && owner < kNumCountries && gCountries[size_t(owner)]) {
                std::string country;
                TCountry::GetDisplayName(gCountries[size_t(owner)], country);
                place += ", " + country;
            }
        }
    MoveTo(64, 38);
    DrawString(place);
    // The status ends with a line break; one line is drawn.
    std::string status = fStatus;
    if (const size_t end = status.find('\n'); end != std::string::npos) status.resize(end);
    MoveTo(64, 52);
    DrawString(status);
    if (gMacViewMgr && gMacViewMgr->fOverlayStrip) {
        // The strip holds the pictures side by side, and the column is the left edge of this
        // unit's 64 by 64 cell.
        const int32_t column = TMapMgr::GetUnitPictureOf(*fUnit);
        CopyWorldToPort(gMacViewMgr->fOverlayStrip, Rect{column, 0, column + 64, 64}, Rect{0, 0, 64, 64}, true);
    }
}

int32_t TMiniCivView::DoEvent(int32_t number, TEventHandler* source, TEvent* event)
{
    // Only the row's own event sets the tile; the event then goes on to TControl whether or not it
    // was recorded.
    if (fUnit && source == this && number == fEventNumber)
        if (auto* roster = dynamic_cast<TSuperCivRoster*>(fSuperView)) roster->fChosenTile = fUnit->fLocation;
    return TControl::DoEvent(number, source, event);
}
