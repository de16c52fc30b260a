// Child surfaces: their order, pixels and update regions, the routing of input to them, capture and focus,
// and the composition of all of them into the presented frame.
#include "oslayer/WindowSurface.h"

#include "oslayer/WindowBackend.h"
#include "oslayer/WindowMessages.h"
#include "oslayer/WindowSurfaceState.h"

#include <algorithm>

namespace os {

namespace surface {

SurfaceState& State()
{
    static SurfaceState state;
    return state;
}

SurfaceRec* Find(SurfaceId id)
{
    if (id == 0) return nullptr;
    for (auto& s : State().fSurfaces)
        if (s->fId == id) return s.get();
    return nullptr;
}

// Siblings of a parent, back to front as composited: the others in creation and raise order, then the
// topmost ones.
std::vector<SurfaceRec*> Children(SurfaceId parent)
{
    std::vector<SurfaceRec*> out, top;
    for (auto& s : State().fSurfaces) {
        if (s->fParent != parent) continue;
        (s->fTopmost ? top : out).push_back(s.get());
    }
    out.insert(out.end(), top.begin(), top.end());
    return out;
}

IntPoint FrameOrigin(const SurfaceRec& rec)
{
    IntPoint p{rec.fRect.left, rec.fRect.top};
    for (const SurfaceRec* parent = Find(rec.fParent); parent; parent = Find(parent->fParent)) {
        p.x += parent->fRect.left;
        p.y += parent->fRect.top;
    }
    return p;
}

bool ShownAll(const SurfaceRec& rec)
{
    for (const SurfaceRec* s = &rec; s; s = Find(s->fParent))
        if (!s->fShown) return false;
    return true;
}

IntRect ClientRect(const SurfaceRec& rec)
{
    return IntRect{0, 0, int32_t(rec.fRect.Width()), int32_t(rec.fRect.Height())};
}

void ResizePixels(SurfaceRec& rec)
{
    const int32_t w = int32_t(std::max<int64_t>(0, rec.fRect.Width()));
    const int32_t h = int32_t(std::max<int64_t>(0, rec.fRect.Height()));
    if (rec.fPixels.Width() == w && rec.fPixels.Height() == h) return;
    Image fresh(w, h, true);
    if (!rec.fPixels.IsEmpty() && !fresh.IsEmpty())
        CopyBlock(rec.fPixels, 0, 0, fresh, 0, 0, std::min(w, rec.fPixels.Width()),
                  std::min(h, rec.fPixels.Height()));
    rec.fPixels = std::move(fresh);
}

} // namespace surface

using namespace surface;

namespace {

constexpr SurfaceId kFirstSurfaceId = 0x00010000u; // apart from the game's own receiver numbers

bool IsMouseMessage(uint32_t m)
{
    return m == WM_MOUSEMOVE || m == WM_LBUTTONDOWN || m == WM_LBUTTONUP || m == WM_LBUTTONDBLCLK ||
           m == WM_RBUTTONDOWN || m == WM_RBUTTONUP;
}

bool IsKeyMessage(uint32_t m)
{
    return m == WM_KEYDOWN || m == WM_KEYUP || m == WM_CHAR || m == WM_SYSKEYDOWN || m == WM_SYSKEYUP;
}

SurfaceRec* HitIn(SurfaceId parent, IntPoint p)
{
    const auto children = Children(parent);
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        SurfaceRec* rec = *it;
        if (!rec->fShown) continue;
        const IntPoint o = FrameOrigin(*rec);
        const int32_t top = rec->fCaption ? o.y - kCaptionHeight : o.y;
        if (p.x < o.x || p.y < top || p.x >= o.x + rec->fRect.Width() || p.y >= o.y + rec->fRect.Height())
            continue;
        if (SurfaceRec* child = HitIn(rec->fId, p)) return child;
        return rec;
    }
    return nullptr;
}

// Readdresses input taken off the queue: mouse to the capture or the surface under the pointer (a
// disabled one passes it to its parent; the frame drops what reaches it), keys to the focus.
void Route(Message& m)
{
    SurfaceState& st = State();
    const bool queuedBehindKey = st.fQueuedBehindKey > 0;
    if (queuedBehindKey) --st.fQueuedBehindKey;
    if (m.fTarget != kMainWindowId) return;
    if (IsMouseMessage(m.fMessage)) {
        IntPoint p{MouseX(m.fLParam), MouseY(m.fLParam)};
        st.fCursor = p;
        st.fCursorKnown = true;
        if (RouteCaptionMouse(m, p)) return;
        SurfaceRec* to = Find(st.fCapture);
        if (!to) {
            to = HitIn(0, p);
            while (to && !to->fEnabled) to = Find(to->fParent);
        }
        if (!to) return;
        const IntPoint o = FrameOrigin(*to);
        m.fTarget = to->fId;
        m.fLParam = MakeMouseLParam(p.x - o.x, p.y - o.y);
        return;
    }
    if (IsKeyMessage(m.fMessage)) {
        // A character already queued behind its key goes where the key went, as the host's key translation
        // addresses it: a key that opens a dialog does not type itself into the dialog's field.
        if (m.fMessage == WM_CHAR && queuedBehindKey) {
            m.fTarget = st.fKeyTarget;
            return;
        }
        if (SurfaceRec* focus = Find(st.fFocus)) m.fTarget = focus->fId;
        if (m.fMessage == WM_KEYDOWN || m.fMessage == WM_SYSKEYDOWN) {
            st.fKeyTarget = m.fTarget;
            st.fQueuedBehindKey = PostedMessageCount();
        }
    }
}

// Paints come when nothing is posted: the front-most surface with something to paint first, children
// after their parent. With nothing left to paint, a changed frame is composed and presented.
SurfaceRec* NextToPaint(SurfaceId parent)
{
    for (SurfaceRec* rec : Children(parent)) {
        if (!rec->fShown) continue;
        if (!rec->fUpdate.IsEmpty()) return rec;
        if (SurfaceRec* child = NextToPaint(rec->fId)) return child;
    }
    return nullptr;
}

bool ProducePaint(Message& out)
{
    SurfaceState& st = State();
    if (SurfaceRec* rec = NextToPaint(0)) {
        rec->fPainting = Region::Combine(rec->fPainting, rec->fUpdate, RegionOp::kOr);
        rec->fUpdate.SetEmpty();
        st.fChanged = true;
        out = Message{rec->fId, WM_PAINT, 0, 0};
        return true;
    }
    if (st.fChanged) ComposeAndPresent();
    return false;
}

void ComposeInto(std::vector<uint8_t>& frame, SurfaceId parent)
{
    for (SurfaceRec* rec : Children(parent)) {
        if (!rec->fShown) continue;
        const IntPoint o = FrameOrigin(*rec);
        if (rec->fEdit) {
            DrawEditControl(*rec, frame, o);
        } else if (!rec->fPixels.IsEmpty()) {
            Image target = Image::Wrap(frame.data(), kFrameWidth, kFrameHeight, kFrameWidth, true);
            CopyBlock(rec->fPixels, 0, 0, target, o.x, o.y, rec->fPixels.Width(), rec->fPixels.Height());
        }
        if (rec->fCaption) DrawCaption(*rec, frame, o);
        ComposeInto(frame, rec->fId);
    }
}

} // namespace

void InstallSurfaceRouting()
{
    State().fQueuedBehindKey = 0;
    // The pointer of a window shown before is not this one's: it stands where a fresh start has it (an
    // earlier game's pointer, left at an edge, would scroll this game's map or light what lies under it).
    State().fCursor = IntPoint{};
    State().fCursorKnown = false;
    SetMessageRouter(Route);
    SetPaintHook(ProducePaint);
}

void RemoveSurfaceRouting()
{
    SetMessageRouter({});
    SetPaintHook({});
    State().fQueuedBehindKey = 0;
    DestroyAllSurfaces();
    State().fComposed.clear();
}

SurfaceId CreateSurface(const IntRect& rect, SurfaceId parent)
{
    SurfaceState& st = State();
    if (parent != 0 && !Find(parent)) return 0;
    auto rec = std::make_unique<SurfaceRec>();
    rec->fId = kFirstSurfaceId + st.fNextId++;
    rec->fParent = parent;
    rec->fRect = rect;
    ResizePixels(*rec);
    const SurfaceId id = rec->fId;
    st.fSurfaces.push_back(std::move(rec));
    return id;
}

void DestroySurface(SurfaceId id)
{
    SurfaceState& st = State();
    if (!Find(id)) return;
    // Children first.
    std::vector<SurfaceId> children;
    for (auto& s : st.fSurfaces)
        if (s->fParent == id) children.push_back(s->fId);
    for (SurfaceId child : children) DestroySurface(child);
    if (st.fCapture == id) st.fCapture = 0;
    const bool hadFocus = st.fFocus == id;
    if (hadFocus) st.fFocus = 0;
    if (st.fTrack.fSurface == id) st.fTrack = CaptionTrack{};
    SurfaceRec* rec = Find(id);
    if (rec && rec->fEdit) SetMessageHandler(id, {});
    std::erase_if(st.fSurfaces, [id](const std::unique_ptr<SurfaceRec>& s) { return s->fId == id; });
    std::erase(st.fFocusBefore, id);
    st.fChanged = true;
    // The keyboard goes back to the surface that had it before, as the host gives it back to the window
    // under a closed dialog: after a search field the map takes its keys again without a click.
    if (hadFocus) {
        while (!st.fFocusBefore.empty() && !Find(st.fFocusBefore.back())) st.fFocusBefore.pop_back();
        if (!st.fFocusBefore.empty()) {
            const SurfaceId back = st.fFocusBefore.back();
            st.fFocusBefore.pop_back();
            SetFocusSurface(back);
            // Taking the focus back is no new change of focus to remember.
            std::erase(st.fFocusBefore, back);
        }
    }
}

void DestroyAllSurfaces()
{
    SurfaceState& st = State();
    st.fFocusBefore.clear();
    while (!st.fSurfaces.empty()) DestroySurface(st.fSurfaces.front()->fId);
    st.fCapture = 0;
    st.fFocus = 0;
}

bool SurfaceExists(SurfaceId id)
{
    return Find(id) != nullptr;
}

void SetSurfaceRect(SurfaceId id, const IntRect& rect)
{
    SurfaceRec* rec = Find(id);
    if (!rec || rec->fRect == rect) return;
    const bool resized = rec->fRect.Width() != rect.Width() || rec->fRect.Height() != rect.Height();
    rec->fRect = rect;
    if (resized) {
        ResizePixels(*rec);
        InvalidateSurface(id, nullptr);
    }
    State().fChanged = true;
}

IntRect GetSurfaceRect(SurfaceId id)
{
    const SurfaceRec* rec = Find(id);
    return rec ? rec->fRect : IntRect{};
}

IntPoint SurfaceFrameOrigin(SurfaceId id)
{
    const SurfaceRec* rec = Find(id);
    return rec ? FrameOrigin(*rec) : IntPoint{};
}

void ShowSurface(SurfaceId id, bool show)
{
    SurfaceRec* rec = Find(id);
    if (!rec || rec->fShown == show) return;
    rec->fShown = show;
    if (show) InvalidateSurface(id, nullptr);
    State().fChanged = true;
}

bool IsSurfaceShown(SurfaceId id)
{
    const SurfaceRec* rec = Find(id);
    return rec && rec->fShown;
}

void EnableSurface(SurfaceId id, bool enable)
{
    SurfaceRec* rec = Find(id);
    if (!rec || rec->fEnabled == enable) return;
    rec->fEnabled = enable;
    if (!enable && State().fCapture == id) State().fCapture = 0;
    SendMessage(id, WM_ENABLE, enable ? 1 : 0, 0);
    if (rec->fEdit) State().fChanged = true;
}

bool IsSurfaceEnabled(SurfaceId id)
{
    const SurfaceRec* rec = Find(id);
    return rec && rec->fEnabled;
}

void SetSurfaceTopmost(SurfaceId id, bool topmost)
{
    SurfaceRec* rec = Find(id);
    if (!rec || rec->fTopmost == topmost) return;
    rec->fTopmost = topmost;
    State().fChanged = true;
}

bool IsSurfaceTopmost(SurfaceId id)
{
    const SurfaceRec* rec = Find(id);
    return rec && rec->fTopmost;
}

void BringSurfaceToTop(SurfaceId id)
{
    auto& list = State().fSurfaces;
    auto it = std::find_if(list.begin(), list.end(), [id](const auto& s) { return s->fId == id; });
    if (it == list.end()) return;
    std::unique_ptr<SurfaceRec> rec = std::move(*it);
    list.erase(it);
    list.push_back(std::move(rec));
    State().fChanged = true;
}

std::vector<SurfaceId> SurfaceZOrder()
{
    std::vector<SurfaceId> out;
    for (SurfaceRec* rec : Children(0)) out.push_back(rec->fId);
    return out;
}

SurfaceId SurfaceAtFramePoint(int x, int y)
{
    SurfaceRec* rec = HitIn(0, IntPoint{x, y});
    while (rec && !rec->fEnabled) rec = Find(rec->fParent);
    return rec ? rec->fId : 0;
}

Image* SurfacePixels(SurfaceId id)
{
    SurfaceRec* rec = Find(id);
    return rec ? &rec->fPixels : nullptr;
}

void InvalidateSurface(SurfaceId id, const IntRect* rect)
{
    SurfaceRec* rec = Find(id);
    if (!rec) return;
    const IntRect area = rect ? Intersect(*rect, ClientRect(*rec)) : ClientRect(*rec);
    if (area.IsEmpty()) return;
    rec->fUpdate = Region::Combine(rec->fUpdate, Region(area), RegionOp::kOr);
}

void InvalidateSurfaceRegion(SurfaceId id, const Region& region)
{
    SurfaceRec* rec = Find(id);
    if (!rec) return;
    const Region clipped = Region::Combine(region, Region(ClientRect(*rec)), RegionOp::kAnd);
    rec->fUpdate = Region::Combine(rec->fUpdate, clipped, RegionOp::kOr);
}

void ValidateSurface(SurfaceId id, const IntRect* rect)
{
    SurfaceRec* rec = Find(id);
    if (!rec) return;
    if (!rect)
        rec->fUpdate.SetEmpty();
    else
        rec->fUpdate = Region::Combine(rec->fUpdate, Region(*rect), RegionOp::kDiff);
}

Region SurfaceUpdateRegion(SurfaceId id)
{
    const SurfaceRec* rec = Find(id);
    return rec ? rec->fUpdate : Region();
}

Region BeginSurfacePaint(SurfaceId id)
{
    SurfaceRec* rec = Find(id);
    if (!rec) return Region();
    // A WM_PAINT sent at once (UpdateSurfaceNow) finds its region still waiting.
    Region out = Region::Combine(rec->fPainting, rec->fUpdate, RegionOp::kOr);
    rec->fPainting.SetEmpty();
    rec->fUpdate.SetEmpty();
    State().fChanged = true;
    return out;
}

void UpdateSurfaceNow(SurfaceId id)
{
    SurfaceRec* rec = Find(id);
    if (!rec || rec->fUpdate.IsEmpty() || !ShownAll(*rec)) return;
    SendMessage(id, WM_PAINT, 0, 0);
    // A receiver that did not paint leaves nothing waiting, as the host's default validates.
    if (SurfaceRec* again = Find(id)) again->fPainting.SetEmpty();
}

void PaintAndPresentNow()
{
    // Bounded: a receiver that invalidates while it paints would otherwise keep this going.
    constexpr int kMostPaints = 64;
    Message paint;
    for (int i = 0; i < kMostPaints && ProducePaint(paint); ++i) DispatchMessage(paint);
    if (State().fChanged) ComposeAndPresent();
}

void MarkSurfacesChanged()
{
    State().fChanged = true;
}

void ComposeAndPresent()
{
    SurfaceState& st = State();
    st.fChanged = false;
    st.fComposed.assign(size_t(kFrameWidth) * kFrameHeight, 0);
    ComposeInto(st.fComposed, 0);
    PresentFrame(st.fComposed, st.fPalette);
}

const std::vector<uint8_t>& ComposedFrame()
{
    return State().fComposed;
}

void SetSurfacePalette(const FramePalette& palette)
{
    if (State().fPalette.size() == palette.size() &&
        std::equal(palette.begin(), palette.end(), State().fPalette.begin(),
                   [](const FrameColour& a, const FrameColour& b) {
                       return a.fRed == b.fRed && a.fGreen == b.fGreen && a.fBlue == b.fBlue;
                   }))
        return;
    State().fPalette = palette;
    State().fChanged = true;
}

const FramePalette& SurfacePalette()
{
    return State().fPalette;
}

void SetSurfaceCapture(SurfaceId id)
{
    State().fCapture = Find(id) ? id : 0;
}

void ReleaseSurfaceCapture()
{
    State().fCapture = 0;
}

SurfaceId GetSurfaceCapture()
{
    return State().fCapture;
}

void SetFocusSurface(SurfaceId id)
{
    SurfaceState& st = State();
    if (id != 0 && !Find(id)) return;
    if (st.fFocus == id) return;
    const SurfaceId old = st.fFocus;
    if (old != 0) {
        std::erase(st.fFocusBefore, old);
        st.fFocusBefore.push_back(old);
    }
    st.fFocus = id;
    if (Find(old)) SendMessage(old, WM_KILLFOCUS, id, 0);
    if (id != 0 && Find(id) && st.fFocus == id) SendMessage(id, WM_SETFOCUS, old, 0);
    st.fChanged = true;
}

SurfaceId GetFocusSurface()
{
    return State().fFocus;
}

IntPoint GetCursorFramePos()
{
    // A pointer that has left the window is followed where it went, so the edge scrolling goes on while it
    // rests just beyond the window's edge.
    if (const WindowBackend* backend = ActiveWindowBackend())
        if (const std::optional<IntPoint> beyond = backend->PointerBeyondWindow()) return *beyond;
    return State().fCursor;
}

std::optional<IntPoint> PointerOverWindow()
{
    if (!State().fCursorKnown) return std::nullopt;
    if (const WindowBackend* backend = ActiveWindowBackend(); backend && backend->PointerBeyondWindow())
        return std::nullopt;
    return State().fCursor;
}

IntPoint FrameToSurface(SurfaceId id, IntPoint framePoint)
{
    const IntPoint o = SurfaceFrameOrigin(id);
    return IntPoint{framePoint.x - o.x, framePoint.y - o.y};
}

} // namespace os
