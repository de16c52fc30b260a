/*
 * Builds and paints the dialog that offers an engineer a fort, a depot or a port on one tile.
 * SetUpDialog finds the tile and Setup stacks the permitted options downwards, passing a running y
 * from one block to the next, then sizes the view and its window to fit. Draw fills that height
 * from three pictures which the dialog owns and must dispose of.
 */
#include "screens/map/UEngineerDialog.h"

#include <algorithm>
#include <vector>

#include "framework/DisplayMgr.h"
#include "framework/PaneBuilder.h"
#include "framework/TWindow.h"
#include "framework/UArtWorlds.h"
#include "framework/UIconBar.h"
#include "framework/UPictureButton.h"
#include "framework/USmallViews.h"
#include "framework/UUtilities.h"
#include "world/countries/UGreatPower.h"
#include "world/managers/TTechMgr.h"
#include "world/map/UMap.h"
#include "world/turn/TSimMgr.h"

const os::RuntimeClass TEngineerDialog::kRuntimeClass =
    os::DeclareClass<TEngineerDialog, TView>("TEngineerDialog");

namespace {

using templates::Id;

constexpr const char* kSource = "UEngineerDialog";
constexpr int32_t kListEngineer = 7200;
constexpr int32_t kTitleItem = 6;
constexpr int32_t kDepotItem = 1;
constexpr int32_t kPortItem = 2;
constexpr int32_t kFortItemBase = 3; // + the province's fort level
constexpr int16_t kTopPicture = 7216;
constexpr int16_t kBottomPicture = 7217;
constexpr int16_t kMiddlePicture = 7218;
constexpr int16_t kFortPicture = 7210;
constexpr int16_t kDepotPicture = 7212;
constexpr int16_t kPortPicture = 7214;
constexpr int16_t kCancelPicture = 9412;
constexpr int32_t kCloseEvent = 34;
constexpr int32_t kTextColour = 11114;
constexpr int32_t kWidth = 328;
constexpr int32_t kTopHeight = 56;
constexpr int32_t kStripHeight = 14;
} // namespace

TEngineerDialog::~TEngineerDialog()
{
    DisposeWorlds();
}

// Runs from Setup, Free and the destructor, so the fields are left null rather than pointing at
// disposed pictures.
void TEngineerDialog::DisposeWorlds()
{
    TDisplayMgr::DisposeWorld(&fTopWorld);
    TDisplayMgr::DisposeWorld(&fBottomWorld);
    TDisplayMgr::DisposeWorld(&fMiddleWorld);
    fTopWorld = fBottomWorld = fMiddleWorld = nullptr;
}

void TEngineerDialog::Free()
{
    DisposeWorlds();
    TView::Free();
}

// The tile is taken from the record only if it holds exactly an int32_t; otherwise the first
// number stands in for it.
void TEngineerDialog::SetUpDialog(const std::any& record, int32_t a, int32_t b)
{
    (void)b;
    const auto* tile = std::any_cast<int32_t>(&record);
    Setup(tile ? *tile : a);
}

// The array parameter admits only four-character identifiers, checked at compile time. The options
// and the cancel button send the same event number, so the identifier is what tells them apart.
void TEngineerDialog::AddOption(const char (&id)[5], int16_t picture, int32_t y, int32_t textItem)
{
    auto* button = new TUpDownPictureButton;
    button->Init(this, Point{17, y}, Point{38, 32}, 0, 0, picture);
    button->fIdentifier = Id(id);
    button->SetEventNumber(kCloseEvent);
    button->SetEnabledRedraw(true, false);

    auto* text = new TStaticText;
    text->InitWithStyle(this, Point{62, y}, Point{kWidth - 70, 32}, 0, 0, Rect{0, 0, 0, 0},
                        MakeTextStyle(0, 10, kTextColour), 0);
    text->SetText(ListItemText(kListEngineer, textItem), false);
}

// Places one 24-pixel bar every 28 pixels for each positive gain and returns the y below the last.
// With no gains y comes back unchanged. Icon pictures must be numbered in commodity order.
int32_t TEngineerDialog::AddGainRows(const std::array<int16_t, kNumCommodities>& gains, int32_t y)
{
    for (int32_t c = 0; c < kNumCommodities; ++c) {
        if (gains[size_t(c)] <= 0) continue;
        auto* bar = new TIconBar;
        bar->InitWithCount(this, Point{84, y}, Point{fSize.h - 96, 24}, 0, 0, int16_t(kFirstIconPicture + c),
                           gains[size_t(c)]);
        y += 28;
    }
    return y;
}

void TEngineerDialog::Setup(int32_t tile)
{
    const int32_t power = gSimMgr ? gSimMgr->GetCurrentPower() : -1;
    // The old pictures go first, since the next lines overwrite the only pointers to them.
    DisposeWorlds();
    fTopWorld = MakeGWorldFromPicture(kTopPicture);
    fBottomWorld = MakeGWorldFromPicture(kBottomPicture);
    fMiddleWorld = MakeGWorldFromPicture(kMiddlePicture);
    if (!fTopWorld || !fBottomWorld || !fMiddleWorld) ReportNilPointer(kSource);

    if (TView* title = FindSubView(Id("titl")))
        SetupTextView(title, 0, 14, kTextColour, 1, ListItemText(kListEngineer, kTitleItem).c_str());

    const EngineerOptions options = ComputeEngineerOptions(tile, power);
    int32_t y = 40;
    if (options.fFort) {
        // Level 0 reads item 3 and level 2 reads item 5; item 6 is already the title.
        AddOption("fort", kFortPicture, 41, kFortItemBase + options.fFortLevel);
        y = 82;
    }
    // With a fort, y is 82: the depot button stands at 83 and two gain rows at 124 and 152,
    // leaving y at 180 for the port.
    if (options.fDepot) {
        AddOption("rail", kDepotPicture, y + 1, kDepotItem);
        y = AddGainRows(options.fDepotGains, y + 42);
    }
    if (options.fPort) {
        AddOption("port", kPortPicture, y + 1, kPortItem);
        y = AddGainRows(options.fPortGains, y + 42);
    }
    auto* cancel = new TUpDownPictureButton;
    cancel->Init(this, Point{17, y - 2}, Point{61, 24}, 0, 0, kCancelPicture);
    cancel->fIdentifier = Id("cncl");
    cancel->SetEventNumber(kCloseEvent);
    cancel->SetEnabledRedraw(true, false);

    // A final y of 180 gives a height of 210 and a cancel button at 178. The window takes the same
    // height but keeps its own width and default button.
    SetSize(Point{fSize.h, y + 30}, false);
    if (auto* window = dynamic_cast<TWindow*>(fSuperView)) {
        window->SetSize(Point{window->fSize.h, y + 30}, false);
        window->SetDefaultAndCancel(window->fDialogBehavior.fDefaultButton, Id("cncl"));
    }
}

void TEngineerDialog::Draw(const Rect& rect)
{
    (void)rect;
    if (!fTopWorld || !fBottomWorld || !fMiddleWorld) return;
    PenNormal();
    SetBackColor(0xFFFFFF);
    SetForeColor(0);
    CopyWorldToPort(fTopWorld, Rect{0, 0, kWidth, kTopHeight}, Rect{0, 0, kWidth, kTopHeight}, false);
    int32_t y = kTopHeight;
    // The 70 is the top picture plus one bottom strip. An option adds 42 to the height and a gain
    // row 28, both multiples of 14, so whole strips fill the gap exactly: height 210 gives 10
    // strips, ending at 196, where the bottom picture starts. Changing those steps would leave a
    // bare band below.
    const int32_t strips = std::max<int32_t>(0, (fSize.v - 70) / kStripHeight);
    for (int32_t i = 0; i < strips; ++i, y += kStripHeight)
        CopyWorldToPort(fMiddleWorld, Rect{0, 0, kWidth, kStripHeight}, Rect{0, y, kWidth, y + kStripHeight},
                        false);
    CopyWorldToPort(fBottomWorld, Rect{0, 0, kWidth, kStripHeight}, Rect{0, y, kWidth, y + kStripHeight}, false);
}
