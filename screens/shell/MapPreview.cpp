// The world in miniature and the text radio lists.
#include "screens/shell/MapPreview.h"

#include "framework/DisplayMgr.h"
#include "framework/UUtilities.h"
#include "framework/UViewMgr.h"
#include "platform/CDib.h"
#include "screens/map/UMacViewMgr.h"
#include "world/WorldHelpers.h"
#include "world/map/UMap.h"

// Draws a small picture of the world's ownership and runs lists of selectable text lines.
// RenderMap turns owner codes into palette values in fPixels, MarkSelectedCountry recolours
// borders there, and both then copy the pixels to fImage, which Draw puts on the screen. Clicks
// are answered from fPixels, not from the image, whose border colour differs. In the lists, a
// clicked item reports event 13 to its cluster, which keeps the chosen identifier and sets the
// fSelected flag that each item reads when it draws its bar.
const os::RuntimeClass TMapPreviewView::kRuntimeClass =
    os::DeclareClass<TMapPreviewView, TView>("TMapPreviewView");
const os::RuntimeClass TRadioText::kRuntimeClass =
    os::DeclareClass<TRadioText, TDropShadowText>("TRadioText");
const os::RuntimeClass TRadioTextCluster::kRuntimeClass =
    os::DeclareClass<TRadioTextCluster, TCluster>("TRadioTextCluster");

// Has to run before a template naming one of these classes is built, as BuildMultiplayerTemplates
// does.
void RegisterMapPreviewClasses()
{
    for (const os::RuntimeClass* cls :
         {&TMapPreviewView::kRuntimeClass, &TRadioText::kRuntimeClass, &TRadioTextCluster::kRuntimeClass})
        os::detail::RegisterClass(cls);
}

namespace {

constexpr int kNoOwner = -1;
constexpr int kBorder = -2;
constexpr int kMinorColorCode = 11;

// The palette index of an owner: the great powers their own colour, every minor nation one colour.
uint8_t OwnerPixel(int owner)
{
    if (owner == kNoOwner) return kPreviewSea;
    if (owner == kBorder) return kPreviewBorder;
    const int code = owner >= kNumGreatPowers ? kMinorColorCode : owner;
    return uint8_t(TViewMgr::GetPaletteIndex(code));
}

// Tiles off the map, sea zones and negative codes all become kNoOwner, so two different sea zones
// compare equal and get no border between them. The result is never kBorder, which keeps -2 free
// as a marker inside a block.
int OwnerOf(const int8_t* owners, int tile)
{
    if (tile < 0 || tile >= kNumTiles) return kNoOwner;
    const int owner = owners[tile];
    return owner >= kFirstSeaZoneOwner || owner < 0 ? kNoOwner : owner;
}

} // namespace

// Each tile fills a 3 by 3 block and draws borders only along its top row and left column. The
// neighbours to the east and south draw the shared edges on their own blocks, so a border is one
// pixel thick instead of two.
void RenderPreviewPixels(const int8_t* owners, PreviewPixels& pixels)
{
    pixels.fill(kPreviewSea);
    for (int tile = 0; tile < kNumTiles; ++tile) {
        int x2 = 0, row = 0;
        TileToHexCoords(tile, x2, row);
        // x2 counts half tiles, so an odd value is cut down to a whole pixel: x2 = 3 gives 9 / 2 =
        // 4.
        const int px = 3 * x2 / 2;
        const int py = 3 * row;
        int16_t around[kNumDirections];
        GetTileNeighbors(tile, around, true);
        const int own = OwnerOf(owners, tile);
        const int ne = OwnerOf(owners, around[kDirNorthEast]);
        const int e = OwnerOf(owners, around[kDirEast]);
        const int w = OwnerOf(owners, around[kDirWest]);
        const int nw = OwnerOf(owners, around[kDirNorthWest]);
        int block[3][3]; // [dy][dx]
        for (auto& line : block)
            for (int& v : line) v = own;
        // A shifted row lies one pixel to the right of the row above, so its first two top pixels
        // touch the north-west tile and the third the north-east one. In the other rows the first
        // pixel lies under the north-west tile and the other two under the north-east one.
        if (row % 2 == 1) {
            // Where both outer neighbours agree, the corner pixel goes to them: with own 3 and nw
            // and w both 5 it becomes 5, and the border turns diagonally past it.
            block[0][0] = own == nw ? own : (nw == w ? nw : kBorder);
            block[0][1] = own == nw ? own : kBorder;
            block[0][2] = own == ne || (own == e && own == nw) ? own : kBorder;
        } else {
            block[0][0] = own == nw ? own : (nw == ne && w == ne ? nw : kBorder);
            block[0][1] = own == ne || own == nw ? own : kBorder;
            block[0][2] = own == ne ? own : kBorder;
        }
        block[1][0] = block[2][0] = own == w ? own : kBorder;
        for (int dy = 0; dy < 3; ++dy)
            for (int dx = 0; dx < 3; ++dx) {
                const int x = px + dx, y = py + dy;
                // The last tile of a shifted row can start at x = 322, and its third pixel would
                // then fall at 324, beyond the row.
                if (x < kPreviewWidth && y < kPreviewHeight)
                    pixels[size_t(y) * kPreviewWidth + size_t(x)] = OwnerPixel(block[dy][dx]);
            }
    }
}

void MarkPreviewBorders(int32_t selectedPower, PreviewPixels& pixels)
{
    const bool selected = selectedPower >= 0 && selectedPower < kNumGreatPowers;
    const uint8_t s = selected ? uint8_t(TViewMgr::GetPaletteIndex(selectedPower)) : 0;
    auto at = [&](int x, int y) -> uint8_t& { return pixels[size_t(y) * kPreviewWidth + size_t(x)]; };
    // Stopping one pixel short of each side keeps all four neighbour reads inside the array.
    for (int y = 1; y <= kPreviewHeight - 2; ++y)
        for (int x = 1; x <= kPreviewWidth - 2; ++x) {
            uint8_t& p = at(x, y);
            // Borders highlighted earlier are taken in too, so a second call with another power,
            // or with -1, turns the old outline back to plain.
            if (p != kPreviewBorder && p != kPreviewSelectedBorder) continue;
            const bool next = selected && (at(x - 1, y) == s || at(x + 1, y) == s || at(x, y - 1) == s ||
                                           at(x, y + 1) == s);
            p = next ? kPreviewSelectedBorder : kPreviewBorder;
        }
}

// ---- TMapPreviewView ----

TMapPreviewView::TMapPreviewView(const TMapPreviewView& other)
    : TView(other), fMarkedProvince(other.fMarkedProvince), fSelectedPower(other.fSelectedPower),
      fPickedPower(other.fPickedPower), fPixels(other.fPixels)
{
}

// The copy constructor leaves fImage null, so a clone never disposes of the original's image.
// Until PostCreate gives the clone its own, copying and drawing do nothing.
TMapPreviewView::~TMapPreviewView()
{
    TDisplayMgr::DisposeWorld(&fImage);
}

void TMapPreviewView::PostCreate(int32_t context)
{
    TView::PostCreate(context);
    fSelectedPower = -1;
    SetEnabled(true);
    TDisplayMgr::DisposeWorld(&fImage);
    // The orientation flag is global, so it is set only around the creation of this image and then
    // put back for other worlds.
    const int keptTopDown = gDibTopDown;
    gDibTopDown = 1;
    const Rect extent{0, 0, fSize.h, fSize.v};
    if (gDisplayMgr)
        gDisplayMgr->NewWorld(&fImage, 8, extent);
    else
        NewGWorld(&fImage, 8, extent);
    gDibTopDown = keptTopDown;
    fPixels.fill(kPreviewSea);
    CopyPixelsToImage();
}

void TMapPreviewView::Free()
{
    TDisplayMgr::DisposeWorld(&fImage);
    TView::Free();
}

void TMapPreviewView::CopyPixelsToImage()
{
    if (!fImage || !fImage->fImage) return;
    os::Image& image = *fImage->fImage;
    for (int y = 0; y < image.Height(); ++y) {
        uint8_t* line = image.Line(y);
        // The image has the view's size, which may differ from 324 by 180; pixels beyond the
        // preview are filled with the transparent sea value.
        for (int x = 0; x < image.Width(); ++x)
            line[x] = x < kPreviewWidth && y < kPreviewHeight
                          ? PreviewShownIndex(fPixels[size_t(y) * kPreviewWidth + size_t(x)])
                          : kPreviewSea;
    }
}

// Without a table and without an allocated map, every tile stays at -1 and the preview is all sea.
// Rendering writes plain borders only, so MarkSelectedCountry has to follow if a power is to stay
// outlined. Neither method asks for a redraw; that is left to the caller.
void TMapPreviewView::RenderMap(const int8_t* owners)
{
    std::array<int8_t, kNumTiles> live{};
    if (!owners) {
        live.fill(-1);
        if (gMapMgr && gMapMgr->IsAllocated())
            for (int t = 0; t < kNumTiles; ++t) live[size_t(t)] = gMapMgr->GetTile(t)->fOwner;
        owners = live.data();
    }
    RenderPreviewPixels(owners, fPixels);
    CopyPixelsToImage();
}

// Works from fSelectedPower, which must be set beforehand.
void TMapPreviewView::MarkSelectedCountry()
{
    MarkPreviewBorders(fSelectedPower, fPixels);
    CopyPixelsToImage();
}

void TMapPreviewView::Draw(const Rect& rect)
{
    (void)rect;
    if (!fImage) return;
    const Rect extent{0, 0, fSize.h, fSize.v};
    CopyWorldToPort(fImage, extent, extent, true);
    if (fMarkedProvince >= 0 && gMapMgr && gMapMgr->IsAllocated() && gMacViewMgr &&
        gMacViewMgr->fSmallIconStrip) {
        const ProvinceRec* province = gMapMgr->GetProvince(fMarkedProvince);
        if (province && IsValidTile(province->fCapitalTile)) {
            int x2 = 0, row = 0;
            TileToHexCoords(province->fCapitalTile, x2, row);
            // Centres the 18-pixel icon on the tile's top left pixel: x2 = 10 and row = 4 give
            // pixel (15, 12), hence left 6 and top 3.
            const int left = 3 * x2 / 2 - 9, top = 3 * row - 9;
            CopyWorldToPort(gMacViewMgr->fSmallIconStrip, Rect{72, 0, 90, 18},
                            Rect{left, top, left + 18, top + 18}, true);
        }
    }
    BackColorIndex(0);
}

void TMapPreviewView::DoMouseDown(Point where, const MouseEventRec* event, int32_t b, int32_t c)
{
    (void)event, (void)b, (void)c;
    // The view can be larger than the preview, so the point is checked before it indexes fPixels.
    if (where.h < 0 || where.v < 0 || where.h >= kPreviewWidth || where.v >= kPreviewHeight) return;
    const uint8_t pixel = fPixels[size_t(where.v) * kPreviewWidth + size_t(where.h)];
    for (int power = 0; power < kNumGreatPowers; ++power) {
        // A colour that belongs to no great power, such as the sea's, ends the loop without an
        // event.
        if (TViewMgr::GetPaletteIndex(power) != pixel) continue;
        // Stored before the event goes out, so that the superview can read the choice while
        // handling it.
        fPickedPower = power;
        if (fSuperView) fSuperView->DoEvent(MakeFourCC("pick"), this, nullptr);
        return;
    }
}

// ---- Text radio lists ----

namespace {

TRadioTextCluster* ClusterOf(TView* item)
{
    return item ? dynamic_cast<TRadioTextCluster*>(item->fSuperView) : nullptr;
}

} // namespace

void TRadioText::Draw(const Rect& rect)
{
    TRadioTextCluster* cluster = ClusterOf(this);
    // A pressed item takes the highlight bar even when it is also selected. Outside a cluster
    // there are no bar colours to read, and only the text is drawn.
    if ((fSelected || fHilite) && cluster && gViewMgr) {
        gViewMgr->SetColor(fHilite ? cluster->fHiliteColor : cluster->fSelectedColor, true);
        PaintRect(Rect{0, 0, fSize.h, fSize.v});
        SetForeColor(0);
    }
    TDropShadowText::Draw(rect);
}

void TRadioText::RedrawNow()
{
    ForceRedraw();
    Update();
}

TRadioText* TRadioTextCluster::AddItem(FourCC id, int32_t value, const std::string& text, int32_t height,
                                       int32_t top)
{
    // All subviews count here, not just text items. With margin 0, spacing 2 and height 18,
    // successive items land at 0, 20 and 40.
    if (top == -1) {
        top = fMargin;
        for (TView* item : fSubViews)
            top = std::max<int32_t>(top, item->fLocation.v + item->fSize.v + fSpacing);
    }
    auto* item = new TRadioText;
    item->Init(this, Point{fMargin, top}, Point{fSize.h - 2 * fMargin, height}, 0, 0, -1, 0);
    item->fIdentifier = id;
    item->fUserValue = value;
    item->SetText(text, true);
    item->SetEnabled(true);
    return item;
}

// An identifier that no subview has leaves the selection as it was, while kNone clears it. Only
// items whose flag changes are redrawn.
void TRadioTextCluster::SelectItem(FourCC id, bool redraw)
{
    if (id == fItemSelection) return;
    if (id != kNone && !FindSubView(id)) return;
    fItemSelection = id;
    for (TView* view : fSubViews) {
        auto* item = dynamic_cast<TRadioText*>(view);
        if (!item) continue;
        const uint8_t selected = item->fIdentifier == id ? 1 : 0;
        if (selected == item->fSelected) continue;
        item->fSelected = selected;
        if (redraw) item->RedrawNow();
    }
}

void TRadioTextCluster::SetSelection(FourCC identifier)
{
    SelectItem(identifier, true);
    // Copied from fItemSelection rather than the argument, so a refused identifier does not get
    // into fSelection.
    fSelection = fItemSelection;
}

void TRadioTextCluster::PostCreate(int32_t context)
{
    TCluster::PostCreate(context);
    fItemSelection = kNone;
}

int32_t TRadioTextCluster::DoEvent(int32_t number, TEventHandler* source, TEvent* event)
{
    // The selection moves before the base class handles the event, so whatever it triggers already
    // finds the new item. Items that are not direct children are ignored.
    if (number == 13)
        if (auto* item = dynamic_cast<TRadioText*>(source); item && item->fSuperView == this)
            SelectItem(item->fIdentifier, true);
    return TCluster::DoEvent(number, source, event);
}

void TRadioTextCluster::Draw(const Rect& rect)
{
    (void)rect;
    if (fFrameColor < 0 || !gViewMgr) return;
    gViewMgr->SetColor(fFrameColor, true);
    FrameRect(Rect{0, 0, fSize.h, fSize.v});
    SetForeColor(0);
}
