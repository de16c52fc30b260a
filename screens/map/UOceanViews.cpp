// The task-force roster, the navy toolbar's clusters and the fleet roster.
#include "screens/map/UOceanViews.h"

#include <algorithm>

#include "framework/UPlacards.h"
#include "framework/UUtilities.h"
#include "military/UNavy.h"
#include "oslayer/WindowKeys.h"
#include "platform/QuickDraw.h"
#include "screens/map/UMacViewMgr.h"
#include "screens/map/UMapUberPicture.h"
#include "world/map/TOcean.h"
#include "world/map/UOcean.h"
#include "world/turn/TSimMgr.h"

const os::RuntimeClass TNavyRoster::kRuntimeClass =
    os::DeclareClass<TNavyRoster, TMilitaryPageView>("TNavyRoster");
const os::RuntimeClass TShipLine::kRuntimeClass = os::DeclareClass<TShipLine, TLineData>("TShipLine");
const os::RuntimeClass TShipView::kRuntimeClass = os::DeclareClass<TShipView, TView>("TShipView");
const os::RuntimeClass TNavyToolbarCluster::kRuntimeClass =
    os::DeclareClass<TNavyToolbarCluster, TUberCluster>("TNavyToolbarCluster");
const os::RuntimeClass TShipFractionCluster::kRuntimeClass =
    os::DeclareClass<TShipFractionCluster, TCluster>("TShipFractionCluster");
const os::RuntimeClass TShipPlacard::kRuntimeClass =
    os::DeclareClass<TShipPlacard, TNoHilitePicture>("TShipPlacard");
const os::RuntimeClass TDisappearingButton::kRuntimeClass =
    os::DeclareClass<TDisappearingButton, TPicture>("TDisappearingButton");
const os::RuntimeClass TSuperNavyRoster::kRuntimeClass =
    os::DeclareClass<TSuperNavyRoster, TPageView>("TSuperNavyRoster");
const os::RuntimeClass TMiniShipLine::kRuntimeClass = os::DeclareClass<TMiniShipLine, TLineData>("TMiniShipLine");
const os::RuntimeClass TMiniShipView::kRuntimeClass =
    os::DeclareClass<TMiniShipView, TControl>("TMiniShipView");

namespace {

// The headers in the rows' ink, in bold: the light title colour does not show on the book's page.
constexpr int32_t kHeaderColor = 11114;

constexpr const char* kSource = "UOceanViews";
constexpr int32_t kShipNameEntry = 4;   // help of the name zone
constexpr int32_t kShipRenameEntry = 5; // the rename dialog's title
constexpr int16_t kShipNameChars = 16;
constexpr Point kShipLineSize{236, 49};
constexpr Point kMiniLineSize{236, 18};

// Pixel columns, indexed by ship class. Where a class also has an entry in kClassNameItems, the
// column is 160 times that item: class 7 has item 2 and column 320. Class 3 has item 0, so its 0
// is a real column, while the other zeros belong to classes without a name item. Keep the two
// tables in step.
constexpr std::array<int16_t, 14> kSheetColumns = {0, 0, 0, 0, 160, 0, 0, 320, 480, 640, 0, 800, 960, 1120};
constexpr std::array<int8_t, 14> kClassNameItems = {-1, -1, -1, 0, 1, -1, -1, 2, 3, 4, -1, 5, 6, 7};
// Zero stands for no icon, so cell 0 of the picture can't serve as a mission's icon.
constexpr std::array<int8_t, 10> kMissionIcons = {0, 4, 3, 5, 5, 6, 2, 3, 0, 0};

// A null source, or one that is not a view, gives kNoIdentifier, so callers can compare the result
// without a check of their own.
FourCC IdOf(TEventHandler* source)
{
    auto* view = dynamic_cast<TView*>(source);
    return view ? view->fIdentifier : kNoIdentifier;
}

// Highlight changes travel through DoEvent as well; without this filter they would count as clicks
// on a row's parts.
bool IsClick(int32_t number)
{
    return number != kEvtHiliteOn && number != kEvtHiliteOff && number != kEvtHiliteToggle;
}

// Builds the identifier that TShipFractionCluster::Category reads back: category 2 gives 'cls2'.
// The clamp keeps the last character a digit from 0 to 3, so category 7 would give 'cls3'.
FourCC ClusterId(int32_t category)
{
    const char id[5] = {'c', 'l', 's', char('0' + std::clamp(category, 0, 3)), 0};
    return MakeFourCC(id);
}

// With a map frame its answer is final, even when it is null; the ocean's own selection counts
// only when there is no frame.
TTaskForce* CurrentTaskForce()
{
    TMapUberPicture* frame = CurrentMapFrame();
    if (frame) return frame->GetCurrentTaskForce();
    return gOcean ? gOcean->fSelectedTaskForce : nullptr;
}

// The column is a pixel offset into the top row of 16 by 16 cells, not a cell index, so callers
// multiply by 16 first.
void DrawCell(GWorldPtr world, int32_t column, Point at)
{
    if (world) CopyWorldToPort(world, Rect{column, 0, column + 16, 16}, Rect{at.h, at.v, at.h + 16, at.v + 16}, true);
}

} // namespace

// ---- Tables ----

int32_t ShipSheetColumn(int32_t shipClass)
{
    return shipClass >= 0 && shipClass < int32_t(kSheetColumns.size()) ? kSheetColumns[size_t(shipClass)] : 0;
}

std::string ShipClassTitle(int32_t shipClass)
{
    // The range test has to come before the lookup; a -1 in the table marks a class without a
    // title.
    if (shipClass < 0 || shipClass >= int32_t(kClassNameItems.size()) || kClassNameItems[size_t(shipClass)] < 0)
        return std::string();
    return RosterListText(kListShipClassNames, kClassNameItems[size_t(shipClass)]);
}

std::string ShipTitle(const TShip& ship)
{
    // A class without a title yields the bare name, with no leading space.
    const std::string classTitle = ShipClassTitle(ship.fClass);
    return classTitle.empty() ? ship.fName : classTitle + " " + ship.fName;
}

int32_t MissionIcon(int32_t mission)
{
    return mission >= 0 && mission < int32_t(kMissionIcons.size()) ? kMissionIcons[size_t(mission)] : 0;
}

void ShowTaskForceCounts(TView* navyToolbar, const TTaskForce* taskForce)
{
    if (!navyToolbar) return;
    for (int32_t c = 0; c < kNumShipCategories; ++c) {
        auto* cluster = dynamic_cast<TShipFractionCluster*>(navyToolbar->FindSubView(ClusterId(c)));
        if (!cluster) continue;
        // With no task force, a total of 0 makes SetCounts hide the placard and counter, and the
        // -1 then resolves to 0 selected.
        if (taskForce)
            cluster->SetCounts(taskForce->fCategoryCounts[size_t(c)], taskForce->CountSelectedOfCategory(c));
        else
            cluster->SetCounts(0, -1);
    }
}

// ---- TNavyRoster ----

void TNavyRoster::SetTaskForce(TTaskForce* taskForce)
{
    // A null task force leaves the roster as it was. Otherwise one line is added per ship node,
    // and the layout runs once at the end, when all the lines are in place.
    if (!taskForce) return;
    DrawBackground(kShipSheetPicture);
    fTaskForce = taskForce;
    TMapUberPicture* frame = CurrentMapFrame();
    for (int32_t c = 0; c < kNumShipCategories; ++c) {
        // Without a map screen there is no toolbar to follow the boxes.
        fClassClusters[size_t(c)] = frame ? frame->FindSubView(ClusterId(c)) : nullptr;
        if (!fClassClusters[size_t(c)] && frame) ReportNilPointer(kSource);
    }
    for (const ShipNode& node : taskForce->fShips) {
        if (!node.fShip) continue;
        auto* line = new TShipLine();
        line->Init(0, 0, kShipLineSize);
        line->fShip = node.fShip;
        line->fTaskForce = taskForce;
        AddLine(line);
    }
    // Registers this page so that a step on a toolbar counter can find it and show its boxes
    // again; Close takes the entry back.
    if (frame) frame->fOpenRoster = this;
    Relayout();
}

void TNavyRoster::SetUpDialog(const std::any& record, int32_t a, int32_t b)
{
    (void)a, (void)b;
    // The pointer form of any_cast gives null on a type mismatch instead of throwing. The record
    // must hold exactly a TTaskForce pointer; a pointer to const would not match and nothing would
    // be filled in.
    if (const auto* taskForce = std::any_cast<TTaskForce*>(&record)) SetTaskForce(*taskForce);
}

void TNavyRoster::Close()
{
    TMilitaryPageView::Close();
    // The entry is cleared only while it still names this roster, so closing an old page can't
    // unregister another one opened since.
    if (TMapUberPicture* frame = CurrentMapFrame(); frame && frame->fOpenRoster == this)
        frame->fOpenRoster = nullptr;
}

// ---- TShipLine ----

void TShipLine::MakeViews(TPageView* page, Point topLeft)
{
    // Turns the line into live views: a TShipView row holding a check box and a click zone over
    // the name. Both children are told apart by identifier in TShipView::DoEvent, so 'chec' and
    // 'name' must match there.
    if (!fShip || !fTaskForce) return;
    auto* row = new TShipView();
    row->Init(page->fContext, page, topLeft, Point{fWidth, fHeight});
    row->fShip = fShip;
    row->fTaskForce = fTaskForce;

    auto* military = dynamic_cast<TMilitaryPageView*>(page);
    auto* box = new TArmyCheckBox();
    box->Init(row, Point{0, 0}, Point{80, 45}, military ? military->fBackground : nullptr,
              ShipSheetColumn(fShip->fClass));
    box->fIdentifier = MakeFourCC("chec");
    box->SetEventNumber(kEvtCheckBox);
    const ShipNode* node = fTaskForce->FindNode(fShip);
    // The box starts from the task force's own flag; a ship that has no node there shows as
    // unselected.
    box->SetChecked(node && node->fSelected, false);

    auto* name = new TClickZone();
    name->Init(page->fContext, row, Point{64, 0}, Point{128, 24});
    name->fIdentifier = MakeFourCC("name");
    SetHelpString(kListRosterTexts, kShipNameEntry, name);
}

// ---- TShipView ----

void TShipView::Draw(const Rect& rect)
{
    (void)rect;
    if (!fShip) return;
    SetPortTextStyleEx(2, 12, 11114, 3);
    SetForeColor(os::MakeRGB(0, 0, 0));
    MoveTo(80, 24);
    DrawString(ShipTitle(*fShip));
    // The admiral's line goes on baseline 12, above the title on baseline 24, and in a smaller
    // style, so the title has to be drawn before the style changes.
    if (fShip->fAdmiral) {
        SetPortTextStyle(0, 9, 11114);
        MoveTo(80, 12);
        DrawString("Adm. " + fShip->fAdmiral->fName);
    }
    DrawSegmentBar(BarSegments(fShip->fCondition, GetShipHull(fShip)), Point{82, 30}, Point{80, 32},
                   Point{162, 38});
}

int32_t TShipView::DoEvent(int32_t number, TEventHandler* source, TEvent* event)
{
    // Events from the row itself and highlight changes go straight to the base class. The box must
    // also send kEvtCheckBox, whereas the name zone opens the rename dialog on whatever other
    // number it sends.
    if (fShip && fTaskForce && source != this && IsClick(number)) {
        const FourCC id = IdOf(source);
        if (id == MakeFourCC("chec") && number == kEvtCheckBox) {
            ToggleSelection();
            return 0;
        }
        if (id == MakeFourCC("name")) {
            RunRenameDialog();
            return 0;
        }
    }
    return TView::DoEvent(number, source, event);
}

void TShipView::ToggleSelection()
{
    // The new state is the opposite of the task force's flag, not of the check box, so the task
    // force remains the authority. The toolbar counter is then brought into line, if there is one.
    const ShipNode* node = fTaskForce->FindNode(fShip);
    if (!node) return;
    const bool selecting = !node->fSelected;
    fTaskForce->SelectShip(fShip, selecting);
    TMapUberPicture* frame = CurrentMapFrame();
    // The mode indexes fToolbars, so it has to be within 0 to 2 before the lookup.
    if (!frame || frame->fMode < 0 || frame->fMode > 2 || !frame->fToolbars[frame->fMode]) return;
    auto* cluster =
        dynamic_cast<TShipFractionCluster*>(frame->fToolbars[frame->fMode]->FindSubView(ClusterId(fShip->GetCategory())));
    if (!cluster) return;
    // Moves the count by one and keeps it between 0 and fTotal: selecting a ship at 2 of 5 gives
    // 3, while at 5 of 5 the count stays.
    if (selecting && cluster->fSelected < cluster->fTotal)
        ++cluster->fSelected;
    else if (!selecting && cluster->fSelected > 0)
        --cluster->fSelected;
    if (cluster->fCounter) cluster->fCounter->SetNumber(cluster->fSelected, true);
}

void TShipView::RunRenameDialog()
{
    // The dialog edits a copy, so the ship keeps its old name unless the call returns true. The
    // leading :: is needed because this method hides the free function of the same name.
    std::string name = fShip->fName;
    if (::RunRenameDialog(RosterEntryText(kListRosterTexts, kShipRenameEntry), name, kShipNameChars, false))
        fShip->fName = name;
    ForceRedraw();
}

// ---- TNavyToolbarCluster ----

int32_t TNavyToolbarCluster::DoEvent(int32_t number, TEventHandler* source, TEvent* event)
{
    const FourCC id = IdOf(source);
    TMapUberPicture* frame = CurrentMapFrame();
    if (number == kEvtRadioSelect) {
        // The three posture buttons map to 0, 1 and 2; another radio button gives -1 and changes
        // no posture. There is no return here, so the base cluster still gets the event.
        const int32_t posture = id == MakeFourCC("agr0") ? 0 : id == MakeFourCC("agr1") ? 1 : id == MakeFourCC("agr2") ? 2 : -1;
        if (posture >= 0)
            if (TTaskForce* taskForce = CurrentTaskForce()) taskForce->SetPosture(posture);
    } else if (number == kEvtPictureDefault) {
        if (id == MakeFourCC("bomb")) {
            // With Control held the button opens the navy roster, which needs no task force;
            // otherwise it opens the page of the current task force, passed as the exact pointer
            // type that SetUpDialog unpacks.
            if (IsKeyDown(os::VK_CONTROL)) {
                if (gViewMgr) gViewMgr->ShowNavyRoster();
            } else if (TTaskForce* taskForce = CurrentTaskForce(); taskForce && gViewMgr) {
                gViewMgr->ShowFleetRosterPage(std::any(taskForce));
            }
            return 0;
        }
        if (id == MakeFourCC("done") || id == MakeFourCC("dfnd")) {
            // 'done' sets the flags and 'dfnd' clears them. This comes before SelectNextUnit,
            // because the current task force may be a different one afterwards.
            if (TTaskForce* taskForce = CurrentTaskForce()) taskForce->SetSelectedFlags(id == MakeFourCC("done"));
            if (frame) frame->SelectNextUnit();
            return 0;
        }
        if (id == MakeFourCC("next")) {
            if (frame) frame->SelectNextUnit();
            return 0;
        }
    }
    return TCluster::DoEvent(number, source, event);
}

void TNavyToolbarCluster::SetSelection(FourCC identifier)
{
    TView* matched = nullptr;
    // The loop walks a copy of the list, so a member's handler may add or remove subviews without
    // invalidating the iteration.
    const std::vector<TView*> members = fSubViews;
    for (TView* member : members) {
        const bool on = member->fIdentifier == identifier;
        if (on) matched = member;
        member->DoEvent(on ? kEvtHiliteOn : kEvtHiliteOff, this, nullptr);
    }
    fSelection = identifier;
    TWindow* window = GetOwningWindow();
    // The map is told only when a member carries the identifier, and that member is passed as the
    // source. With no match, the members are just unhighlighted and the identifier is stored.
    if (matched && window)
        if (TView* oceanMap = window->FindSubView(MakeFourCC("DOOG")))
            oceanMap->DoEvent(kEvtRadioSelect, matched, nullptr);
}

// ---- TShipFractionCluster ----

int32_t TShipFractionCluster::Category() const
{
    // The category is the digit in the identifier's lowest byte: 'cls2' ends in 0x32, and 0x32 -
    // '0' is 2. Other endings are clamped to 0 to 3.
    return std::clamp(int32_t(fIdentifier & 0xFF) - '0', 0, 3);
}

int32_t TShipFractionCluster::BestClass() const
{
    return BestShipClassOfCategory(Category());
}

void TShipFractionCluster::ShowBestClassHelp()
{
    const int32_t best = BestClass();
    // A best class of 0 means the category has none. Help entries sit one past the class number,
    // so class 4 uses entry 5.
    if (best != 0) SetHelpString(kListShipClasses, best + 1, this);
}

void TShipFractionCluster::PostCreate(int32_t context)
{
    TCluster::PostCreate(context);
    TWindow* window = GetOwningWindow();
    fMainView = window ? window->FindSubView(MakeFourCC("main")) : nullptr;
    const int32_t best = BestClass();
    if (best != 0) {
        // The placard picture is chosen by class: class 4 shows picture 1510 + 4 = 1514.
        if (auto* placard = dynamic_cast<TPicture*>(FindSubView(MakeFourCC("ship"))))
            placard->SetPicture(int16_t(kShipPlacardPicture + best), false);
        SetShown(true, true);
        ShowBestClassHelp();
    } else {
        SetShown(false, true);
        SetViewHelpText(std::string(), this);
    }
    fCounter = dynamic_cast<TNumberedArrowButton*>(FindSubView(MakeFourCC("arro")));
    // SetCounts hides the parts only when the total goes from non-zero to zero. Starting from 1
    // forces that change; with 0 the placard and counter would stay visible. fCounter must be
    // found before this, or it would not be hidden.
    fTotal = 1;
    SetCounts(0, -1);
}

void TShipFractionCluster::SetCounts(int32_t total, int32_t selected)
{
    // Visibility changes only when the total crosses zero, so the new total is compared with the
    // old fTotal before that is overwritten.
    TView* placard = FindSubView(MakeFourCC("ship"));
    if (total >= 1 && fTotal == 0) {
        if (placard) placard->SetShown(true, true);
        if (fCounter) fCounter->SetShown(true, true);
        ShowBestClassHelp();
    } else if (total == 0 && fTotal != 0) {
        if (placard) placard->SetShown(false, true);
        if (fCounter) fCounter->SetShown(false, true);
        SetViewHelpText(std::string(), this);
    }
    ForceRedraw();
    fTotal = int16_t(std::max(total, 0));
    // A negative selection means all: (5, -1) stores 5, (5, 2) stores 2, and (5, 9) is cut to 5.
    fSelected = int16_t(selected >= 0 ? std::min(selected, int32_t(fTotal)) : fTotal);
    if (fTotal >= 1 && fCounter) fCounter->SetNumber(fSelected, true);
}

int32_t TShipFractionCluster::DoEvent(int32_t number, TEventHandler* source, TEvent* event)
{
    if (number != kEvtStepUp && number != kEvtStepDown) return TCluster::DoEvent(number, source, event);
    const bool up = number == kEvtStepUp;
    // A step past either end is swallowed: with 3 of 3 selected, a step up changes neither the
    // counter nor the task force.
    if (up ? fSelected >= fTotal : fSelected <= 0) return 0;
    fSelected = int16_t(fSelected + (up ? 1 : -1));
    if (fCounter) fCounter->SetNumber(fSelected, true);
    // Here the counter leads and the task force picks which ship to flip;
    // TShipView::ToggleSelection works the other way, from a ship's box to the counter. Both paths
    // must update both sides to keep them equal.
    if (TTaskForce* taskForce = CurrentTaskForce()) taskForce->SelectOneOfCategory(Category(), up);
    // An open task-force roster shows the boxes anew.
    if (TMapUberPicture* frame = CurrentMapFrame())
        if (auto* roster = dynamic_cast<TPageView*>(frame->fOpenRoster)) roster->ShowPage(roster->fCurrentPage);
    return 0;
}

// ---- TShipPlacard ----

void TShipPlacard::Draw(const Rect& rect)
{
    TNoHilitePicture::Draw(rect);
    auto* cluster = dynamic_cast<TShipFractionCluster*>(fSuperView);
    if (!cluster || cluster->fTotal <= 0) return;
    const std::string count = std::to_string(cluster->fTotal);
    SetPortTextStyle(0, 10, 11111);
    const int32_t width = StringWidth(count);
    // The count is drawn twice, first one pixel right and down as a shadow, then in its own colour
    // on top. Both are centred: a width of 12 starts the text at 74 and its shadow at 75.
    MoveTo(int16_t(81 - width / 2), 47);
    DrawString(count);
    SetPortTextStyle(0, 10, 11116);
    MoveTo(int16_t(80 - width / 2), 46);
    DrawString(count);
}

// ---- TDisappearingButton ----

void TDisappearingButton::SetHilite(bool on, bool redraw)
{
    // Highlighting hides the button and unhighlighting shows it again. A call that changes nothing
    // returns early and so causes no window update.
    if ((fHilite != 0) == on) return;
    fHilite = on ? 1 : 0;
    SetShown(!on, redraw);
    if (redraw) RedrawNow();
}

void TDisappearingButton::RedrawNow()
{
    if (TWindow* window = GetOwningWindow()) window->Update();
}

// ---- The fleet roster ----

void TSuperNavyRoster::Fill()
{
    // Rebuilds the roster with the zones in the outer loop and the ships in the inner one, which
    // groups ships under their zone. Earlier choices are cleared first, so a stale click can't
    // carry over. A negative power id adds no lines.
    TPageView::DoPostCreate(fContext);
    fChosenZone = nullptr;
    fChosenTaskForce = nullptr;
    fChosenShip = nullptr;
    const int32_t power = LocalGreatPowerId();
    for (TZone* zone = gZoneList; zone && power >= 0; zone = zone->fNext) {
        bool headed = false;
        for (TShip* ship = gFirstShip; ship; ship = ship->fNext) {
            if (ship->fZone != zone || ship->fOwner != power) continue;
            // The header waits for the zone's first matching ship, so a zone without ships of this
            // power gets no heading.
            if (!headed) {
                auto* header = new TTextLine();
                header->Init(0, 0, kMiniLineSize, -1, 0);
                std::string name;
                zone->GetName(name);
                header->SetText(name);
                header->SetTextStyle(MakeTextStyleEx(1, 12, kHeaderColor, 3));
                AddLine(header);
                headed = true;
            }
            auto* line = new TMiniShipLine();
            line->Init(0, 0, kMiniLineSize);
            line->fShip = ship;
            AddLine(line);
        }
    }
    // The two-page spread is set before the lines are paginated, and the book's corners are
    // updated last because they depend on the page then shown.
    fPagesShown = 2;
    Paginate();
    ShowPage(1);
    if (auto* book = dynamic_cast<TBook*>(fSuperView)) book->UpdatePageCorners(fCurrentPage);
}

void TMiniShipLine::MakeViews(TPageView* page, Point topLeft)
{
    if (!fShip) return;
    auto* row = new TMiniShipView();
    row->Init(page->fContext, page, topLeft, Point{fWidth, fHeight});
    row->fShip = fShip;
    // A click on the row sends the dismiss event; TMiniShipView::DoMouseDown records the choice
    // before that happens.
    row->SetEventNumber(kEvtDismiss);
}

void TMiniShipView::Draw(const Rect& rect)
{
    (void)rect;
    if (!fShip) return;
    SetPortTextStyleEx(2, 12, 11114, 3);
    std::string title = ShipTitle(*fShip);
    // The title starts at 10 and is cut to 90 pixels, so it ends at 100 where the admiral's cell
    // begins. The mission icon takes 120 to 136, just before the condition bar at 139.
    TruncateTextToWidth(title, 90);
    MoveTo(10, 12);
    DrawString(title);
    DrawSegmentBar(BarSegments(fShip->fCondition, GetShipHull(fShip)), Point{140, 4}, Point{139, 6},
                   Point{221, 12});
    GWorldPtr cells = gMacViewMgr ? gMacViewMgr->fCountryPictureA : nullptr;
    // The admirals' cells begin at 112, the eighth cell, right after the highest mission icon, 6.
    // Power 2 reads column 16 * 2 + 112 = 144.
    if (fShip->fAdmiral) DrawCell(cells, 16 * LocalGreatPowerId() + 112, Point{100, 0});
    if (fShip->fTaskForce)
        if (const int32_t icon = MissionIcon(fShip->fTaskForce->fMission); icon != 0)
            DrawCell(cells, 16 * icon, Point{120, 0});
}

void TMiniShipView::DoMouseDown(Point where, const MouseEventRec* event, int32_t b, int32_t c)
{
    // The choice is stored before the base class handles the click, since that may end the dialog.
    // The zone is filled in only for a ship without a task force, so zone and task force are not
    // both set.
    if (auto* roster = dynamic_cast<TSuperNavyRoster*>(fSuperView); roster && fShip) {
        roster->fChosenShip = fShip;
        roster->fChosenTaskForce = fShip->fTaskForce;
        roster->fChosenZone = fShip->fTaskForce ? nullptr : fShip->fZone;
    }
    TControl::DoMouseDown(where, event, b, c);
}
