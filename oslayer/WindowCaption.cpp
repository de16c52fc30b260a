// Captions of top-level surfaces: the title bar above the client area, its close box, dragging the window
// by it, and its drawing into the composed frame.
#include "oslayer/WindowBackend.h"
#include "oslayer/WindowMessages.h"
#include "oslayer/WindowSurface.h"
#include "oslayer/WindowSurfaceState.h"

#include <algorithm>

namespace os {

namespace {

using namespace surface;

// Gives parentless surfaces a caption band that lies directly above the client rectangle, outside
// fRect, and places it from the surface's frame origin. A left press on the band starts a track in
// State().fTrack, either a drag or a held close box. While the track lasts, RouteCaptionMouse
// takes the mouse messages it is given, and the left button's release ends it. The surface learns
// the outcome through WM_NCLBUTTONDOWN, WM_MOVE and WM_CLOSE.
constexpr int32_t kCloseBoxWidth = 13;

CaptionRec* CaptionOf(SurfaceId id)
{
    SurfaceRec* rec = Find(id);
    return rec ? rec->fCaption.get() : nullptr;
}

IntRect CaptionBand(const SurfaceRec& rec)
{
    const IntPoint o = FrameOrigin(rec);
    return IntRect{o.x, o.y - kCaptionHeight, o.x + int32_t(rec.fRect.Width()), o.y};
}

// Two pixels of bar stay free above, below and to the right. A window spanning x 100 to 300 gets a
// box from 285 to 298.
IntRect CloseBox(const SurfaceRec& rec)
{
    const IntRect band = CaptionBand(rec);
    return IntRect{band.right - 2 - kCloseBoxWidth, band.top + 2, band.right - 2, band.bottom - 2};
}

// Right and bottom edges are outside, so a point on the client area's first row does not count as
// caption.
bool Contains(const IntRect& r, IntPoint p)
{
    return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom;
}

// The client area's new corner for a drag to `pointer`, the whole window kept inside the bounds (its
// top-left corner wins when the window is larger than they are).
IntPoint DragTarget(const SurfaceRec& rec, const CaptionRec& caption, IntPoint pointer)
{
    IntRect bounds = caption.fSpec.fDragBounds;
    if (bounds.IsEmpty()) bounds = IntRect{0, 0, kFrameWidth, kFrameHeight};
    // The height includes the caption, because the bounds hold for the whole window and not just
    // its client area.
    const int32_t width = int32_t(rec.fRect.Width()), height = int32_t(rec.fRect.Height()) + kCaptionHeight;
    const IntPoint grab = State().fTrack.fGrab;
    int32_t left = pointer.x - grab.x, top = pointer.y - grab.y; // the window's corner
    // The lower bound is applied last and so wins. In bounds 0 to 640, a 200 wide window dragged
    // to 580 stops at 440; a 700 wide one gets min -60, then max 0.
    left = std::max(bounds.left, std::min(left, bounds.right - width));
    top = std::max(bounds.top, std::min(top, bounds.bottom - height));
    return IntPoint{left, top + kCaptionHeight};
}

void EndTrack()
{
    CaptionTrack& track = State().fTrack;
    // The press flag is cleared first, while the track still names its surface. The lookup gives
    // null when that surface or its caption is gone.
    if (CaptionRec* caption = CaptionOf(track.fSurface)) caption->fClosePressed = false;
    track = CaptionTrack{};
    State().fChanged = true;
}

// The message goes to the surface as nothing: the caption has done what it meant.
void Swallow(Message& m, SurfaceId id)
{
    m = Message{id, WM_NULL, 0, 0};
}

} // namespace

namespace surface {

// True means the caption took the message and rewrote m; false leaves m unchanged for the caller
// to route.
bool RouteCaptionMouse(Message& m, IntPoint p)
{
    SurfaceState& st = State();
    if (st.fTrack.fSurface != 0) {
        SurfaceRec* rec = Find(st.fTrack.fSurface);
        CaptionRec* caption = rec ? rec->fCaption.get() : nullptr;
        if (!caption) {
            EndTrack(); // the window went away while it was held
            return false;
        }
        const SurfaceId id = rec->fId;
        if (st.fTrack.fDragging) {
            const IntPoint corner = DragTarget(*rec, *caption, p);
            const IntPoint now = FrameOrigin(*rec);
            // Pointer moves that the bounds absorb leave the corner where it was and post no
            // WM_MOVE.
            if (corner.x != now.x || corner.y != now.y) {
                // A top-level surface: its parent's coordinates are the frame's.
                SetSurfaceRect(id, IntRect{corner.x, corner.y, corner.x + int32_t(rec->fRect.Width()),
                                           corner.y + int32_t(rec->fRect.Height())});
                PostMessage(id, WM_MOVE, 0, MakeMouseLParam(corner.x, corner.y));
            }
        } else {
            const bool over = Contains(CloseBox(*rec), p);
            // The box follows the pointer while held: it rises when the pointer leaves and sinks
            // again on return, so a release outside cancels the close.
            if (over != caption->fClosePressed) {
                caption->fClosePressed = over;
                st.fChanged = true;
            }
            // Posted rather than sent, so the surface handles the close after this track has
            // ended.
            if (m.fMessage == WM_LBUTTONUP && over) PostMessage(id, WM_CLOSE, 0, 0);
        }
        if (m.fMessage == WM_LBUTTONUP) EndTrack();
        Swallow(m, id);
        return true;
    }
    // A surface that captured the mouse keeps receiving it, even over a caption.
    if (st.fCapture != 0) return false;
    // The front-most shown top-level surface whose caption is under the pointer, unless a surface in front
    // of it covers the point.
    const SurfaceId under = SurfaceAtFramePoint(p.x, p.y);
    SurfaceRec* rec = Find(under);
    if (!rec || !rec->fCaption || !Contains(CaptionBand(*rec), p)) return false;
    // Other mouse messages over the band stop here, since their point lies outside the client
    // area.
    if (m.fMessage != WM_LBUTTONDOWN) {
        Swallow(m, rec->fId);
        return true;
    }
    const bool onClose = rec->fCaption->fSpec.fCloseBox && Contains(CloseBox(*rec), p);
    const IntPoint o = FrameOrigin(*rec);
    // The grab point is measured from the window's corner, caption included, as DragTarget
    // expects. A press 30 right of the client corner and 5 above it stores (30, kCaptionHeight -
    // 5).
    st.fTrack = CaptionTrack{rec->fId, !onClose, IntPoint{p.x - o.x, p.y - o.y + kCaptionHeight}};
    if (onClose) {
        rec->fCaption->fClosePressed = true;
        st.fChanged = true;
    }
    // The press arrives as a non-client message: the first parameter tells close box from bar, and
    // the position stays in frame coordinates.
    m = Message{rec->fId, WM_NCLBUTTONDOWN, onClose ? HTCLOSE : HTCAPTION, MakeMouseLParam(p.x, p.y)};
    return true;
}

// The surface must have a caption, as it is dereferenced unchecked. The origin must match
// FrameOrigin, from which CloseBox places the box.
void DrawCaption(const SurfaceRec& rec, std::vector<uint8_t>& frame, IntPoint origin)
{
    const CaptionRec& caption = *rec.fCaption;
    const FramePalette& palette = State().fPalette;
    Image target = Image::Wrap(frame.data(), kFrameWidth, kFrameHeight, kFrameWidth, true);
    const IntRect band{origin.x, origin.y - kCaptionHeight, origin.x + int32_t(rec.fRect.Width()), origin.y};
    // Colours are matched against the current palette at each drawing, so they follow palette
    // changes.
    const uint8_t bar = NearestIndex(palette, 0, 0, 128);
    const uint8_t ink = NearestIndex(palette, 255, 255, 255);
    const uint8_t face = NearestIndex(palette, 192, 192, 192);
    const uint8_t black = NearestIndex(palette, 0, 0, 0);
    FillRect(target, band, bar);
    IntRect titleArea{band.left + 3, band.top, band.right - 3, band.bottom};
    if (caption.fSpec.fCloseBox) {
        const IntRect box = CloseBox(rec);
        titleArea.right = box.left - 2;
        FillRect(target, box, face);
        // A raised button, sunken while held.
        const bool down = caption.fClosePressed;
        FillRect(target, IntRect{box.left, box.top, box.right, box.top + 1}, down ? black : ink);
        FillRect(target, IntRect{box.left, box.top, box.left + 1, box.bottom}, down ? black : ink);
        FillRect(target, IntRect{box.left, box.bottom - 1, box.right, box.bottom}, down ? ink : black);
        FillRect(target, IntRect{box.right - 1, box.top, box.right, box.bottom}, down ? ink : black);
        const int32_t shift = down ? 1 : 0;
        const int32_t cx = (box.left + box.right) / 2 + shift, cy = (box.top + box.bottom) / 2 + shift;
        // Two strokes, each two pixels wide, cross over seven rows. At d = -3 they cover cx-4 to
        // cx-2 and cx+2 to cx+4; at d = 0 both cover cx-1 to cx+1.
        for (int32_t d = -3; d <= 3; ++d) {
            FillRect(target, IntRect{cx + d - 1, cy + d, cx + d + 1, cy + d + 1}, black);
            FillRect(target, IntRect{cx - d - 1, cy + d, cx - d + 1, cy + d + 1}, black);
        }
    }
    const Font& font = caption.fSpec.fFont;
    if (!font.IsValid() || caption.fSpec.fTitle.empty() || titleArea.IsEmpty()) return;
    // Centres the font's height in the band, then goes down by the ascent to reach the baseline.
    // The clip region below cuts a long title off before the close box.
    const int32_t baseline = band.top + (kCaptionHeight - font.Height()) / 2 + font.Ascent();
    const Region clip(titleArea);
    DrawTextLine(target, font, titleArea.left, baseline, caption.fSpec.fTitle, ink, &clip);
}

} // namespace surface

void SetSurfaceCaption(SurfaceId id, const CaptionSpec& look)
{
    SurfaceRec* rec = Find(id);
    // Child surfaces and edit fields are silently refused; dragging relies on the parent's
    // coordinates being the frame's.
    if (!rec || rec->fParent != 0 || rec->fEdit) return;
    // An existing record is kept and only its look replaced, so a close box being held stays
    // pressed.
    if (!rec->fCaption) rec->fCaption = std::make_unique<CaptionRec>();
    rec->fCaption->fSpec = look;
    State().fChanged = true;
}

void RemoveSurfaceCaption(SurfaceId id)
{
    SurfaceRec* rec = Find(id);
    if (!rec || !rec->fCaption) return;
    // The track ends while the caption still exists, so the next mouse message is routed afresh.
    if (State().fTrack.fSurface == id) EndTrack();
    rec->fCaption.reset();
    State().fChanged = true;
}

bool HasSurfaceCaption(SurfaceId id)
{
    return CaptionOf(id) != nullptr;
}

void SetSurfaceCaptionTitle(SurfaceId id, std::string_view title)
{
    CaptionRec* caption = CaptionOf(id);
    // An unchanged title returns early and asks for no new composition.
    if (!caption || caption->fSpec.fTitle == title) return;
    caption->fSpec.fTitle.assign(title);
    State().fChanged = true;
}

std::string SurfaceCaptionTitle(SurfaceId id)
{
    const CaptionRec* caption = CaptionOf(id);
    return caption ? caption->fSpec.fTitle : std::string();
}

IntRect SurfaceCaptionRect(SurfaceId id)
{
    const SurfaceRec* rec = Find(id);
    return rec && rec->fCaption ? CaptionBand(*rec) : IntRect{};
}

IntRect SurfaceCloseBoxRect(SurfaceId id)
{
    const SurfaceRec* rec = Find(id);
    return rec && rec->fCaption && rec->fCaption->fSpec.fCloseBox ? CloseBox(*rec) : IntRect{};
}

IntRect SurfaceWindowFrameRect(SurfaceId id)
{
    const SurfaceRec* rec = Find(id);
    if (!rec) return IntRect{};
    const IntPoint o = FrameOrigin(*rec);
    // Without a caption, the result is just the client area in frame coordinates.
    const int32_t top = rec->fCaption ? o.y - kCaptionHeight : o.y;
    return IntRect{o.x, top, o.x + int32_t(rec->fRect.Width()), o.y + int32_t(rec->fRect.Height())};
}

} // namespace os
