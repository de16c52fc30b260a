// The drawing layer's rectangles, regions, clipping, pen and primitives, and its shared state.
#include "platform/QuickDraw.h"

#include <algorithm>

#include "oslayer/MessageBox.h"
#include "platform/QuickDrawState.h"

// Draws rectangles, lines and region edges into palette-indexed images and does the region
// arithmetic behind them. A primitive asks CurrentTarget for the image and clip of the current
// world and draws nothing when there is no image. On the screen port, rectangles and pen positions
// are first shifted by the origin; gForeColor is matched to the image's own palette. Pen, origin,
// clips, the spare region and an open region recording live in one shared DrawState. Combined,
// copied and polygon regions go into their handles through Store, which also refreshes the bounds.
int32_t gDrawingEnabled = 1;

namespace qd {

namespace {

// A stand-in until the game palette is installed: 0 white, 255 black, a colour cube and greys between.
os::Palette BuiltInPalette()
{
    os::Palette p;
    p.fCount = 256;
    for (int i = 0; i < 256; ++i) {
        os::PaletteEntry e;
        // Entries 20 to 235 are a 6 x 6 x 6 cube in steps of 51: entry 100 has k = 80, so red 2,
        // green 1 and blue 2 steps, that is 102, 51, 102.
        if (i >= 20 && i < 236) {
            int k = i - 20;
            e = {uint8_t((k / 36) * 51), uint8_t(((k / 6) % 6) * 51), uint8_t((k % 6) * 51), 0};
        } else {
            uint8_t grey = uint8_t(i < 20 ? 255 - i * 6 : 255 - (i - 236) * 13);
            e = {grey, grey, grey, 0};
        }
        p.fEntries[size_t(i)] = e;
    }
    p.fEntries[0] = {255, 255, 255, 0};
    // The grey ramp ends at 255 - 19 * 13 = 8 here, so true black has to be set by hand.
    p.fEntries[255] = {0, 0, 0, 0};
    return p;
}

}  // namespace

DrawState& State()
{
    // Built on first use and shared from then on; ResetState repeats these starting values, so a
    // change belongs in both.
    static DrawState state = [] {
        DrawState s;
        s.fPalette = BuiltInPalette();
        s.fScreen = os::Image(640, 480, true);
        s.fScreen.fPalette = s.fPalette;
        s.fStyle = {12, 12, 12, 12};
        s.fCacheStyle = {12, 12, 12, 0};
        s.fMainDevice = {0, {0, 0, 640, 480}};
        return s;
    }();
    return state;
}

void ResetState()
{
    DrawState& s = State();
    // The assignment below overwrites fSpare, so the spare region is freed first or it would leak.
    if (s.fSpare != nullptr) s.fSpare = DisposeRgn(s.fSpare);
    os::Palette palette = s.fPalette;
    // This also drops the wait handler, so WaitForClickOrKey returns at once until one is set
    // again.
    s = DrawState{};
    s.fPalette = palette;
    s.fScreen = os::Image(640, 480, true);
    s.fScreen.fPalette = palette;
    s.fStyle = {12, 12, 12, 12};
    s.fCacheStyle = {12, 12, 12, 0};
    s.fMainDevice = {0, {0, 0, 640, 480}};
}

bool ScreenPortCurrent() { return gCurrentWorld == &gScreenPort || gCurrentWorld == nullptr; }

Target CurrentTarget()
{
    Target t;
    if (!ScreenPortCurrent()) {
        t.fImage = gCurrentWorld->fImage.get();
        return t;
    }
    DrawState& s = State();
    if (!s.fFocused) return t;
    t.fImage = &s.fScreen;
    t.fClip = &s.fFocusClip;
    t.fScreen = true;
    return t;
}

uint8_t IndexOf(COLORREF color, const os::Image& image) { return os::ColorToIndex(color, image.fPalette); }

os::IntRect ToIntRect(const Rect& r) { return {r.left, r.top, r.right, r.bottom}; }
Rect ToRect(const os::IntRect& r) { return {r.left, r.top, r.right, r.bottom}; }

}  // namespace qd

using qd::State;

// ---- Rectangles ----

int32_t SectRect(const Rect& a, const Rect& b, Rect& out)
{
    os::IntRect r = os::Intersect(qd::ToIntRect(a), qd::ToIntRect(b));
    out = qd::ToRect(r);
    return r.IsEmpty() ? 0 : 1;
}

bool EmptyRect(const Rect& r) { return r.right <= r.left || r.bottom <= r.top; }

// Shifts the rectangle without resizing it: 600 to 700 in bounds 0 to 640 becomes 540 to 640. The
// right and bottom checks come last, so a rectangle larger than the bounds ends flush there and
// sticks out at the left or top.
void ClampRectInto(Rect& rect, const Rect& bounds)
{
    const int32_t w = rect.right - rect.left, h = rect.bottom - rect.top;
    if (rect.top < bounds.top) rect.top = bounds.top;
    if (rect.top + h > bounds.bottom) rect.top = bounds.bottom - h;
    rect.bottom = rect.top + h;
    if (rect.left < bounds.left) rect.left = bounds.left;
    if (rect.left + w > bounds.right) rect.left = bounds.right - w;
    rect.right = rect.left + w;
}

// ---- Regions ----

void RgnRec::UpdateBounds() { fBounds = fHasRegion ? qd::ToRect(fRegion.Bounds()) : Rect{}; }

namespace {

RgnRec* Record(RgnHandle h) { return h != nullptr ? *h : nullptr; }

// The region a handle holds, or an empty one.
const os::Region& RegionOf(RgnHandle h)
{
    static const os::Region kEmpty;
    RgnRec* r = Record(h);
    return (r != nullptr && r->fHasRegion) ? r->fRegion : kEmpty;
}

void Store(RgnHandle h, os::Region region)
{
    RgnRec* r = Record(h);
    if (r == nullptr) return;
    r->fRegion = std::move(region);
    r->fHasRegion = 1;
    r->UpdateBounds();
}

void Combine(RgnHandle a, RgnHandle b, RgnHandle dst, os::RegionOp op)
{
    // The result is complete before Store replaces anything, so dst may be one of the sources.
    Store(dst, os::Region::Combine(RegionOf(a), RegionOf(b), op));
}

}  // namespace

// A handle is a heap cell that points to the record, both owned by the caller until DisposeRgn;
// the region starts empty but counts as present.
RgnHandle NewRgn()
{
    RgnHandle h = new RgnRec*(new RgnRec);
    (*h)->fHasRegion = 1;
    return h;
}

RgnHandle DisposeRgn(RgnHandle h)
{
    if (h == nullptr) return nullptr;
    delete *h;
    delete h;
    return nullptr;
}

void RectRgn(RgnHandle h, const Rect& rect) { Store(h, os::Region(qd::ToIntRect(rect))); }

void SetRectRgn(RgnHandle h, int16_t left, int16_t top, int16_t right, int16_t bottom)
{
    RgnRec* r = Record(h);
    if (r == nullptr) return;
    r->fRegion = os::Region(os::IntRect{left, top, right, bottom});
    r->fHasRegion = 1;
}

void SetEmptyRgn(RgnHandle h) { Store(h, os::Region()); }
void CopyRgn(RgnHandle src, RgnHandle dst)
{
    if (src == dst) return;
    Store(dst, RegionOf(src));
}
void UnionRgn(RgnHandle a, RgnHandle b, RgnHandle dst) { Combine(a, b, dst, os::RegionOp::kOr); }
void SectRgn(RgnHandle a, RgnHandle b, RgnHandle dst) { Combine(a, b, dst, os::RegionOp::kAnd); }
void DiffRgn(RgnHandle a, RgnHandle b, RgnHandle dst) { Combine(a, b, dst, os::RegionOp::kDiff); }
void XorRgn(RgnHandle a, RgnHandle b, RgnHandle dst) { Combine(a, b, dst, os::RegionOp::kXor); }

void OffsetRgn(RgnHandle h, int32_t dh, int32_t dv)
{
    RgnRec* r = Record(h);
    if (r == nullptr || !r->fHasRegion) return;
    r->fRegion.Offset(dh, dv);
    r->UpdateBounds();
}

bool EmptyRgn(RgnHandle h)
{
    RgnRec* r = Record(h);
    if (r == nullptr || !r->fHasRegion) return true;
    r->UpdateBounds();
    return EmptyRect(r->fBounds);
}

bool PtInRgn(Point point, RgnHandle h)
{
    // This also catches a null handle, which the next line would dereference.
    if (EmptyRgn(h)) return false;
    return (*h)->fRegion.Contains(point.h, point.v);
}

void PolygonRgn(RgnHandle h, const std::vector<Point>& points)
{
    std::vector<os::IntPoint> poly;
    poly.reserve(points.size());
    for (const Point& p : points) poly.push_back({p.h, p.v});
    Store(h, os::Region::FromPolygon(poly));
}

// Lists the left edges of the sampled rows in order, then the right edges in reverse, so gaps
// inside a row are filled in. The first element is no corner: its h counts the points that follow.
// In a 16 x 16 image of depth 1, pixels 3 to 9 set in rows 0 and 8 give a count of 5, then (3,15),
// (3,7), (10,7), (10,15) and (3,15) again.
std::vector<Point> TraceOutline(const os::Image& image, int32_t depth, int32_t background)
{
    std::vector<Point> points;
    if (image.IsEmpty()) return {{1, 0}, {0, 0}};
    const int32_t height = image.Height();
    struct Row {
        int32_t fRow, fLeft, fRight;
    };
    std::vector<Row> rows;
    if (depth == 1) {
        // Whole bytes of eight pixels only, every eighth row; the right point is the column after the
        // last set pixel.
        int32_t columns = (image.Width() / 8) * 8;
        for (int32_t row = 0; row < height; row += 8) {
            const uint8_t* p = image.BufferRow(row);
            int32_t left = -1, right = -1;
            for (int32_t x = 0; x < columns; ++x) {
                if (p[x] != 0) {
                    if (left < 0) left = x;
                    right = x + 1;
                }
            }
            if (left >= 0) rows.push_back({row, left, right});
        }
    } else {
        // A background of -1 means the colour of the first pixel in buffer row 0.
        int32_t bg = background == -1 ? image.BufferRow(0)[0] : background;
        for (int32_t row = 0; row < height; row += 2) {
            const uint8_t* p = image.BufferRow(row);
            int32_t left = -1, right = -1;
            for (int32_t x = 0; x < image.Width(); ++x) {
                if (int32_t(p[x]) != bg) {
                    if (left < 0) left = x;
                    right = x;
                }
            }
            if (left >= 0) rows.push_back({row, left, right});
        }
    }
    int32_t count = int32_t(rows.size());
    points.reserve(size_t(2 * count + 2));
    points.push_back({2 * count + 1, 0});
    // Buffer row 0 becomes y = height - 1, so the outline is upside down against the buffer.
    for (const Row& r : rows) points.push_back({r.fLeft, height - r.fRow - 1});
    for (auto it = rows.rbegin(); it != rows.rend(); ++it) points.push_back({it->fRight, height - it->fRow - 1});
    points.push_back(count > 0 ? points[1] : Point{0, 0});
    return points;
}

int16_t BitMapToRegion(RgnHandle h, PixMapHandle pixMap)
{
    if (h == nullptr) return 0;
    if (pixMap == nullptr || *pixMap == nullptr || (*pixMap)->fImage == nullptr) {
        SetEmptyRgn(h);
        return 0;
    }
    std::vector<Point> outline = TraceOutline(*(*pixMap)->fImage, (*pixMap)->fPixelDepth, -1);
    // The leading count is dropped, since PolygonRgn would take it for a corner.
    std::vector<Point> polygon(outline.begin() + 1, outline.end());
    PolygonRgn(h, polygon);
    return 0;
}

void OpenRgn()
{
    State().fRecording = true;
    State().fRecorded.SetEmpty();
}

void CloseRgn(RgnHandle h)
{
    qd::DrawState& s = State();
    Store(h, s.fRecorded);
    s.fRecording = false;
    s.fRecorded.SetEmpty();
}

// Takes the spare out of the shared state, so a nested TempRgn gets its own region. The spare
// still holds what its last user left: set the region before reading it.
TempRgn::TempRgn()
{
    qd::DrawState& s = State();
    if (s.fSpare != nullptr) {
        fRgn = s.fSpare;
        s.fSpare = nullptr;
    } else {
        fRgn = NewRgn();
    }
    if (fRgn == nullptr) os::ShowMessageBox("Failure", "Nil Pointer", os::BoxKind::kWarning);
}

TempRgn::~TempRgn()
{
    qd::DrawState& s = State();
    if (fRgn == nullptr) return;
    // One region is kept for reuse: of two nested ones the inner becomes the spare and the outer
    // is freed.
    if (s.fSpare == nullptr) {
        s.fSpare = fRgn;
    } else {
        DisposeRgn(fRgn);
    }
}

void ReleaseSpareRgn()
{
    qd::DrawState& s = State();
    s.fSpare = DisposeRgn(s.fSpare);
}

bool HasSpareRgn() { return State().fSpare != nullptr; }

// ---- Clipping ----

void GetClip(RgnHandle h)
{
    if (Record(h) == nullptr) return;
    qd::DrawState& s = State();
    Store(h, s.fSavedClip);
    if (qd::ScreenPortCurrent() && s.fFocused) Store(h, s.fFocusClip);
}

// Sets the saved clip that GetClip can return; screen drawing is clipped by fFocusClip, which
// CurrentTarget hands out, so it does not change.
void SetClip(RgnHandle h) { State().fSavedClip = RegionOf(h); }

void ClipRect(const Rect& rect)
{
    // The host's clip is not changed: drawing stays clipped by the view focus alone.
    (void)rect;
}

// ---- Pen and primitives ----

void SetOrigin(int32_t h, int32_t v) { State().fOrigin = {h, v}; }
// The pen is stored with the origin already added, so a later SetOrigin does not move it.
Point GetPenLocation() { return State().fPen; }

namespace {

Point WithOrigin(int32_t h, int32_t v)
{
    if (!qd::ScreenPortCurrent()) return {h, v};
    Point o = State().fOrigin;
    return {int32_t(int64_t(h) + o.h), int32_t(int64_t(v) + o.v)};
}

Rect OffsetForPort(const Rect& r)
{
    if (!qd::ScreenPortCurrent()) return r;
    Point o = State().fOrigin;
    // Adding in 64 bits and clamping keeps an edge at the limit from wrapping: INT32_MAX plus 10
    // stays INT32_MAX.
    auto add = [](int32_t a, int32_t b) { return int32_t(std::clamp<int64_t>(int64_t(a) + b, INT32_MIN, INT32_MAX)); };
    return {add(r.left, o.h), add(r.top, o.v), add(r.right, o.h), add(r.bottom, o.v)};
}

}  // namespace

void MoveTo(int16_t h, int16_t v)
{
    if (!gDrawingEnabled) return;
    State().fPen = WithOrigin(h, v);
}

void LineTo(int16_t h, int16_t v)
{
    if (!gDrawingEnabled) return;
    qd::DrawState& s = State();
    int32_t width = std::max(s.fPenSize.h, s.fPenSize.v);
    Point half{s.fPenSize.h >> 1, s.fPenSize.v >> 1};
    // Taken before the pen moves. The line runs through the middle of the pen: size 3 at 10 gives
    // a centre of 11.
    Point from{s.fPen.h + half.h, s.fPen.v + half.v};
    s.fPen = WithOrigin(h, v);
    Point to{s.fPen.h + half.h, s.fPen.v + half.v};
    qd::Target t = qd::CurrentTarget();
    if (t.fImage == nullptr) return;
    os::DrawLine(*t.fImage, {from.h, from.v}, {to.h, to.v}, width, qd::IndexOf(gForeColor, *t.fImage), t.fClip);
}

void FrameRect(const Rect& rect)
{
    qd::DrawState& s = State();
    if (s.fRecording) {
        // Xor lets a rectangle inside another cut a hole; the coordinates are recorded as given,
        // without the origin.
        s.fRecorded = os::Region::Combine(s.fRecorded, os::Region(qd::ToIntRect(rect)), os::RegionOp::kXor);
        return;
    }
    qd::Target t = qd::CurrentTarget();
    if (t.fImage == nullptr) return;
    os::FrameRect(*t.fImage, qd::ToIntRect(OffsetForPort(rect)), qd::IndexOf(gForeColor, *t.fImage), t.fClip);
}

void PaintRect(const Rect& rect)
{
    qd::Target t = qd::CurrentTarget();
    if (t.fImage == nullptr) return;
    os::FillRect(*t.fImage, qd::ToIntRect(OffsetForPort(rect)), qd::IndexOf(gForeColor, *t.fImage), t.fClip);
}

void FrameRgn(RgnHandle h)
{
    qd::Target t = qd::CurrentTarget();
    if (t.fImage == nullptr || EmptyRgn(h)) return;
    os::FillRegion(*t.fImage, RegionOf(h).Frame(1, 1), qd::IndexOf(gForeColor, *t.fImage), t.fClip);
}

void SetWaitForClickOrKeyHandler(std::function<void()> handler) { State().fWaitHandler = std::move(handler); }

void WaitForClickOrKey()
{
    if (State().fWaitHandler) State().fWaitHandler();
}

void ToolboxNoOp1() {}
void ToolboxNoOp2() {}
void SetColorTripleNoOp(uint8_t, uint8_t, uint8_t) {}
void SetCursor(CursHandle) {}

void ResetDrawingLayer()
{
    qd::ResetState();
    gDrawingEnabled = 1;
    gCurrentWorld = &gScreenPort;
    gCurrentPort = &gScreenPort;
    gCurrentDevice = nullptr;
    // In the built-in palette 255 is black and 0 is white; the reset keeps whatever palette is
    // installed.
    gForeColor = PaletteIndex(255);
    gBackColor = PaletteIndex(0);
    gDefaultTextStyle = {1, 0, 12, 0};
}
