// The military books' page view, the picture check box and the helpers their rows share.
#include "screens/map/UMilitaryPageView.h"

#include <algorithm>

#include "framework/DisplayMgr.h"
#include "framework/TWindow.h"
#include "framework/UPictureView.h"
#include "framework/USmallViews.h"
#include "framework/UToolBar.h"
#include "framework/UUtilities.h"
#include "oslayer/WindowKeys.h"
#include "platform/QuickDraw.h"
#include "platform/ResourceMgr.h"
#include "screens/map/UMacViewMgr.h"
#include "screens/map/UMapDialog.h"
#include "screens/map/UMapUberPicture.h"
#include "world/text/TextFormat.h"
#include "world/turn/TSimMgr.h"

// Gives the military books a world to draw their rows from, and supplies the check boxes, bars,
// texts and dialogs those rows use. DrawBackground takes the map view's tile strip on loan, or
// makes a world the page owns, and GiveBackBackground ends either arrangement; Close, Free and a
// further DrawBackground all go through it. A check box holds just a raw pointer to its source
// world, so it must not draw once that world is gone. Its look lives in fColumn and fShifted,
// which UpdateLook moves together from the checked and highlight state.
const os::RuntimeClass TMilitaryPageView::kRuntimeClass =
    os::DeclareClass<TMilitaryPageView, TPageView>("TMilitaryPageView");
const os::RuntimeClass TArmyCheckBox::kRuntimeClass =
    os::DeclareClass<TArmyCheckBox, TControl>("TArmyCheckBox");

namespace {

constexpr int32_t kListBookHelp = 10032;
constexpr int32_t kOkayHelpEntry = 34;
constexpr int16_t kPlainBackIndex = 19;

TMapDialog* MapViewOfFrame()
{
    TMapUberPicture* frame = CurrentMapFrame();
    return frame ? frame->fMapView : nullptr;
}

} // namespace

// ---- Shared helpers ----

TMapUberPicture* CurrentMapFrame()
{
    // The cast also gives none when the view manager's picture is of another kind, so callers need
    // only the one null test.
    return gViewMgr ? dynamic_cast<TMapUberPicture*>(gViewMgr->fMapPicture) : nullptr;
}

int32_t LocalGreatPowerId()
{
    return gSimMgr ? gSimMgr->fCurrentPower : -1;
}

std::string RosterListText(int32_t list, int32_t item)
{
    return ListItemText(list, item);
}

std::string RosterEntryText(int32_t list, int32_t entry)
{
    std::string text;
    if (gResourceMgr) gResourceMgr->GetIndString(text, list, entry);
    return text;
}

int32_t BarSegments(int32_t value, int32_t maximum)
{
    // A maximum of zero would divide by zero, so it yields the shortest bar.
    if (maximum <= 0) return 1;
    // The division truncates before 1 is added: 5 of 10 gives 10 + 1 = 11 segments, while 10 of 10
    // gives 21 and is cut to 20. A value of zero still shows one segment.
    return std::clamp(value * 20 / maximum + 1, 1, 20);
}

int32_t BarColorRow(int32_t segments)
{
    // The result is a pixel row: up to 4 segments take row 26, 5 to 14 row 18, and 15 or more row
    // 10. The rows lie 8 apart and DrawSegmentBar copies 7, so the strips do not overlap.
    return segments <= 4 ? 26 : segments <= 14 ? 18 : 10;
}

void DrawSegmentBar(int32_t segments, Point at, Point frameTopLeft, Point frameBottomRight)
{
    const int32_t row = BarColorRow(segments);
    // A segment is 4 pixels wide, so 11 segments copy 44 by 7 pixels from row 18. Without the
    // detail world the frame is still drawn.
    if (gMacViewMgr && gMacViewMgr->fDetailWorlds[0])
        CopyWorldToPort(gMacViewMgr->fDetailWorlds[0], Rect{0, row, 4 * segments, row + 7},
                        Rect{at.h, at.v, at.h + 4 * segments, at.v + 7}, true);
    BackColorIndex(kPlainBackIndex);
    ForeColorIndex(0);
    // The lines run down the left side, along the bottom and up the right side; the top stays
    // open.
    MoveTo(int16_t(frameTopLeft.h), int16_t(frameTopLeft.v));
    LineTo(int16_t(frameTopLeft.h), int16_t(frameBottomRight.v));
    LineTo(int16_t(frameBottomRight.h), int16_t(frameBottomRight.v));
    LineTo(int16_t(frameBottomRight.h), int16_t(frameTopLeft.v));
}

FourCC PoseAtDialogPosition(TWindow* window)
{
    if (gViewMgr) {
        Point at;
        gViewMgr->GetDialogPosition(window, at);
        window->SetLocation(at, false);
    }
    window->SetModal(true);
    window->GetDialogBehavior()->fDefaultButton = MakeFourCC("okay");
    // The window can be freed while it is posed, so a caller must check IsLiveWindow before
    // touching it again, as RunRenameDialog does.
    return window->PoseModally();
}

bool RunRenameDialog(const std::string& title, std::string& name, int16_t maxChars, bool cancelOnly)
{
    TWindow* window = gViewMgr ? gViewMgr->OpenTemplateWindow(kRenameDialogTemplate) : nullptr;
    if (!window) return false; // the view manager reported the missing template
    auto* titleView = dynamic_cast<TStaticText*>(window->FindSubView(MakeFourCC("titl")));
    auto* nameView = dynamic_cast<TEditText*>(window->FindSubView(MakeFourCC("name")));
    // The caller never sees this window, so it has to be closed and freed here on failure too.
    if (!titleView || !nameView) {
        ReportNilPointer("UArmyViews");
        window->Close();
        window->Free();
        return false;
    }
    const TextStyleRec style = MakeTextStyle(0, 12, 11114);
    titleView->SetTextStyle(style, false);
    titleView->SetText(title, false);
    nameView->fMaxChars = maxChars;
    nameView->SetTextStyle(style, false);
    nameView->SetText(name, false);
    const FourCC answer = PoseAtDialogPosition(window);
    if (!IsLiveWindow(window)) return false; // freed while posed: the name stays
    const bool accepted = cancelOnly ? answer != MakeFourCC("cncl") : answer == MakeFourCC("okay");
    // An empty name is no name: the old one stays.
    std::string edited = nameView->GetText();
    // The result is held to maxChars whatever the view returns: with a limit of 10, a 12-character
    // text loses its last 2.
    if (edited.size() > size_t(maxChars)) edited.resize(size_t(maxChars));
    const bool renamed = accepted && !edited.empty();
    // The caller's string is written nowhere else, so every false return leaves it as it was.
    if (renamed) name = edited;
    window->Close();
    window->Free();
    return renamed;
}

void RedrawTreasuryBar()
{
    if (auto* bar = dynamic_cast<TToolBarCluster*>(FindMainSubview(MakeFourCC("tbr1"))))
        bar->ShowReadouts(LocalGreatPowerId());
}

std::string UpgradeHelpText(int32_t arms, int32_t money, int32_t fuel)
{
    std::string moneyText;
    FormatMoney(money, moneyText);
    std::string out;
    // Without fuel the text comes from entry 2 and takes two values; otherwise entry 6 takes
    // three, with the fuel between arms and money.
    if (fuel == 0)
        FormatText(out, RosterEntryText(kListRosterTexts, 2), {std::to_string(arms), moneyText});
    else
        FormatText(out, RosterEntryText(kListRosterTexts, 6),
                   {std::to_string(arms), std::to_string(fuel), moneyText});
    return out;
}

// ---- TMilitaryPageView ----

TMilitaryPageView::~TMilitaryPageView()
{
    // A borrowed strip belongs to the map view and is left alone. The copy constructor does not
    // copy the world or its ownership, so a clone cannot dispose of it a second time.
    if (fOwnsBackground) TDisplayMgr::DisposeWorld(&fBackground);
}

void TMilitaryPageView::DoPostCreate(int32_t context)
{
    TPageView::DoPostCreate(context);
    if (fSuperView)
        if (TView* okay = fSuperView->FindSubView(MakeFourCC("okay")))
            SetHelpString(kListBookHelp, kOkayHelpEntry, okay);
    SetViewHelpText(std::string(), this);
}

void TMilitaryPageView::DrawBackground(int16_t pictureId)
{
    // An earlier world must be returned or disposed of first, because the fields that record it
    // are overwritten below.
    GiveBackBackground();
    TMapDialog* map = MapViewOfFrame();
    if (map && map->fTileStrip) {
        fBackground = map->fTileStrip;
        fBorrowedFrom = map;
        // The loan is marked and the cache reset before the picture goes over the strip's
        // contents. A missing picture does not undo the loan.
        map->fCacheBorrowed = 1;
        map->ResetTileCache();
        PicHandle picture = GetPicture(pictureId);
        if (picture && *picture) {
            const uint8_t state = HGetState(picture);
            GWorldPtr keptWorld = nullptr;
            GDHandle keptDevice = nullptr;
            // The current port and device are kept and put back after drawing; otherwise later
            // drawing would land in the strip.
            GetGWorld(&keptWorld, &keptDevice);
            SetGWorld(fBackground, nullptr);
            // Only the size of the picture's frame counts: one from (10, 20) to (110, 80) is drawn
            // at (0, 0), 100 by 60.
            const Rect frame = (*picture)->fFrame;
            DrawPicture(picture, Rect{0, 0, frame.right - frame.left, frame.bottom - frame.top});
            SetGWorld(keptWorld, keptDevice);
            HSetState(picture, state);
        }
        if (picture) DisposePicture(picture);
        return;
    }
    // No map screen is up (a book opened from elsewhere): the page keeps a world of its own.
    fBackground = MakeGWorldFromPicture(pictureId);
    fOwnsBackground = fBackground != nullptr;
}

void TMilitaryPageView::GiveBackBackground()
{
    // Every field is cleared on the way out, so a second call, such as Free after Close, does
    // nothing.
    if (fOwnsBackground) {
        TDisplayMgr::DisposeWorld(&fBackground);
        fOwnsBackground = false;
    }
    // The map view may have gone meanwhile: only the one still shown gets its strip back.
    if (fBorrowedFrom && MapViewOfFrame() == fBorrowedFrom) {
        fBorrowedFrom->fCacheBorrowed = 0;
        // The strip now holds the book's picture instead of tiles, so the map's cache must start
        // afresh.
        fBorrowedFrom->ResetTileCache();
    }
    fBorrowedFrom = nullptr;
    fBackground = nullptr;
}

void TMilitaryPageView::Relayout()
{
    fPagesShown = 2;
    Paginate();
    ShowPage(1);
    // The corners come last because they are set from fCurrentPage, read after page 1 is shown.
    if (auto* book = dynamic_cast<TBook*>(fSuperView)) book->UpdatePageCorners(fCurrentPage);
}

void TMilitaryPageView::Close()
{
    TPageView::Close();
    // The rows go first: none may draw from the strip once it is given back.
    RemovePageViews();
    GiveBackBackground();
}

void TMilitaryPageView::Free()
{
    // This covers a page freed without Close, and must run before the base class frees the object
    // whose fields it uses.
    GiveBackBackground();
    TPageView::Free();
}

// ---- TArmyCheckBox ----

void TArmyCheckBox::Init(TView* superView, Point location, Point size, GWorldPtr source, int32_t column)
{
    TView::Init(superView ? superView->fContext : 0, superView, location, size, 4, 4);
    fSource = source;
    // This is the column of the unchecked cell. fShifted is not reset here, so the box must not be
    // shifted when Init runs.
    fColumn = column;
}

void TArmyCheckBox::DoPostCreate(int32_t context)
{
    TControl::DoPostCreate(context);
    fEventNumber = 4;
}

void TArmyCheckBox::SetChecked(bool checked, bool redraw)
{
    if (IsChecked() == checked) return;
    fChecked = checked ? 1 : 0;
    UpdateLook(redraw);
}

void TArmyCheckBox::FlipIf(bool state, bool redraw)
{
    // Only a box in the named state is turned over: FlipIf(true) unchecks a checked box and leaves
    // an unchecked one as it is.
    if (IsChecked() == state) SetChecked(!state, redraw);
}

void TArmyCheckBox::UpdateLook(bool redraw)
{
    const bool lit = IsChecked() || fHilite != 0;
    bool changed = false;
    // The chosen cell lies one cell pitch to the right: the box's width, rounded up to an even pitch so
    // that a 63-pixel box over 64-pixel cells shows its chosen cell whole.
    const int32_t pitch = fSize.h + (fSize.h % 2);
    // fShifted records that the pitch is already added, so repeated calls cannot move the column
    // twice. A 63-pixel box at column 128 goes to 192 and later back to 128, provided its width
    // stays the same in between.
    if (lit && !fShifted) {
        fShifted = 1;
        fColumn += pitch;
        changed = true;
    } else if (!lit && fShifted) {
        fShifted = 0;
        fColumn -= pitch;
        changed = true;
    }
    if (!changed) return;
    // With redraw false the window is not updated here, so a caller can change several boxes
    // before one update.
    ForceRedraw();
    if (redraw) UpdateWindow();
}

void TArmyCheckBox::UpdateWindow()
{
    if (TWindow* window = GetOwningWindow()) window->Update();
}

void TArmyCheckBox::SetHilite(bool on, bool redraw)
{
    if ((fHilite != 0) == on) return;
    fHilite = on ? 1 : 0;
    UpdateLook(redraw);
}

void TArmyCheckBox::Draw(const Rect& rect)
{
    if (!fSource) return;
    Rect r;
    if (!SectRect(rect, GetExtent(), r)) return;
    // Only the part to be redrawn is copied, moved by fColumn: pixels 10 to 20 of a box at column
    // 192 come from 202 to 212. Rows are not moved, so the cells must start at the top of the
    // source.
    CopyWorldToPort(fSource, Rect{r.left + fColumn, r.top, r.right + fColumn, r.bottom}, r, true);
    BackColorIndex(kPlainBackIndex);
}

int32_t TArmyCheckBox::DoEvent(int32_t number, TEventHandler* source, TEvent* event)
{
    if (number == kEvtHiliteToggle && source == this) {
        // A Ctrl-click on an unchosen box marks its unit without choosing it.
        if (!(IsKeyDown(os::VK_CONTROL) && !IsChecked())) Toggle(true);
        // The look follows the state alone once the click is over.
        fHilite = 0;
        // This is needed even after Toggle: while fHilite was set the box looked chosen either
        // way, so an unchecked box goes back to its plain cell only now.
        UpdateLook(true);
        return 0;
    }
    return TControl::DoEvent(number, source, event);
}
