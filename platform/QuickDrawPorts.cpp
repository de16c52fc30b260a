// Ports and off-screen worlds, the view focus, CopyBits with its copy modes, and pictures.
#include <algorithm>

#include "oslayer/Window.h"
#include "platform/CDib.h" // gDibTopDown
#include "platform/QuickDraw.h"
#include "platform/QuickDrawState.h"

using qd::State;

// Keeps track of where drawing goes and moves pixels there. SetGWorld makes a world or the screen
// port current, and on the screen port a PortFocus or SetPortView must also be active, because
// without a focus there is no image to draw into. DrawPicture and the screen or masked paths of
// CopyBits ask CurrentTarget for the image and clip at the moment of the call, while a plain copy
// between worlds writes straight to the destination it is given. Worlds and blank pictures copy
// the game palette when they are made, so the palette has to be installed first.
GWorldRec gScreenPort;
GWorldPtr gCurrentWorld = &gScreenPort;
GWorldPtr gCurrentPort = &gScreenPort;
GDHandle gCurrentDevice = nullptr;

os::Image& ScreenImage() { return State().fScreen; }

void PresentScreenImage()
{
    const os::Image& screen = State().fScreen;
    // The frame goes out as one run of stride times height bytes, so rows must be packed without
    // padding and the size must match exactly; otherwise nothing is presented.
    if (screen.Width() != os::kFrameWidth || screen.Height() != os::kFrameHeight || screen.Stride() != os::kFrameWidth)
        return;
    os::FramePalette palette{};
    for (size_t i = 0; i < palette.size(); ++i) {
        const os::PaletteEntry& e = screen.fPalette.fEntries[i];
        palette[i] = {e.fRed, e.fGreen, e.fBlue};
    }
    os::PresentFrame(std::span<const uint8_t>(screen.Bits(), size_t(screen.Stride()) * size_t(screen.Height())), palette);
}

void SetGamePalette(const os::Palette& palette)
{
    // Worlds that already exist keep the palette they copied at creation; only the shared palette
    // and the screen image change here.
    State().fPalette = palette;
    State().fScreen.fPalette = palette;
}

const os::Palette& GetGamePalette() { return State().fPalette; }

// ---- Focus ----

void PortFocus::Begin(const void* view, const Rect& clip)
{
    qd::DrawState& s = State();
    // The old focus has to be saved before SetPortView overwrites it. Keeping just the bounds of
    // the clip is enough, because SetPortView stores a single rectangle.
    fHadFocus = s.fFocused;
    fPreviousView = s.fFocusedView;
    fPreviousClip = qd::ToRect(s.fFocusClip.Bounds());
    SetPortView(view, clip);
}

PortFocus::~PortFocus()
{
    // Focus ends here; a focus that was active before (a paint around an immediate draw) comes back.
    qd::DrawState& s = State();
    // Each focus restores what it saved, so nested focuses must end in the reverse order of their
    // start.
    if (fHadFocus) {
        SetPortView(fPreviousView, fPreviousClip);
    } else {
        s.fFocused = false;
        s.fFocusedView = nullptr;
        s.fFocusClip.SetEmpty();
    }
}

bool SetPortView(const void* view, const Rect& clipRect)
{
    qd::DrawState& s = State();
    s.fFocused = true;
    s.fFocusedView = view;
    // Cutting the clip to the screen image keeps later drawing inside its pixels: a clip from 600
    // to 700 across ends at 640.
    s.fFocusClip = os::Region(os::Intersect(qd::ToIntRect(clipRect), s.fScreen.Bounds()));
    return true;
}

void ReleasePortDC(const void* view, bool lent)
{
    (void)view;
    (void)lent;
    qd::DrawState& s = State();
    s.fFocused = false;
    s.fFocusedView = nullptr;
    s.fFocusClip.SetEmpty();
}

const void* GetFocusedView() { return State().fFocusedView; }

// ---- Worlds ----

namespace {

// Rows of a world are addressed with a 16-bit row-bytes word.
constexpr int64_t kMaxWorldWidth = 32764;
constexpr int64_t kMaxWorldHeight = 32767;
// 67,108,864 pixels. The side limits alone would let through about a thousand million, so a world
// of the full width 32764 can be at most 2048 rows high.
constexpr int64_t kMaxWorldPixels = int64_t(64) << 20;

}  // namespace

// Makes a world owned by the caller, who ends it with DisposeGWorld; it does not become current.
// The result is 0 in every case, so a refused size shows only as empty bounds. The depth is
// recorded and sets the palette count, but does not change how the image is created.
int16_t NewGWorld(GWorldPtr* out, int16_t depth, const Rect& bounds, GDHandle device, int32_t flags)
{
    (void)device;
    (void)flags;
    if (out == nullptr) return 0;
    auto world = new GWorldRec;
    // Taken in 64 bits so that extreme edges cannot overflow before the size is checked.
    int64_t width = int64_t(bounds.right) - bounds.left, height = int64_t(bounds.bottom) - bounds.top;
    // A size no screen can have makes an empty world: every drawing into it does nothing.
    if (width > 0 && height > 0 && width <= kMaxWorldWidth && height <= kMaxWorldHeight &&
        width * height <= kMaxWorldPixels) {
        // The row order is fixed here from gDibTopDown; CopyBits later asks the image itself, so
        // changing the flag does not disturb existing worlds.
        world->fImage = std::make_unique<os::Image>(int32_t(width), int32_t(height), gDibTopDown >= 1);
    } else {
        world->fImage = std::make_unique<os::Image>();
        width = height = 0;
    }
    os::Image& image = *world->fImage;
    image.fPalette = GetGamePalette();
    // This smaller count is what makes NeedsColourMatch ask for a conversion when an image with a
    // full palette is drawn into the world.
    if (depth == 1) image.fPalette.fCount = 2;  // a 1-bit table holds the first two entries
    world->fPixMapRec = std::make_unique<PixMapRec>();
    PixMapRec& pm = *world->fPixMapRec;
    pm.fBaseAddr = image.Bits();
    // Rounds up to a multiple of 4: a width of 66 gives 68. The widest world allowed, 32764, still
    // fits the 16-bit field, while 32765 would round to 32768 and overflow it.
    pm.fRowBytes = int16_t((width + 3) & ~int64_t(3));
    pm.fBounds = {0, 0, int32_t(width), int32_t(height)};
    pm.fPixelDepth = depth;
    pm.fImage = &image;
    world->fPixMapPtr = &pm;
    // The handle is the address of a field inside the world record, so it stays good exactly as
    // long as the world does and is never disposed separately.
    world->fPixMap = &world->fPixMapPtr;
    world->fPortBits = {pm.fBaseAddr, pm.fRowBytes, pm.fBounds, 0, &image};
    *out = world;
    return 0;
}

void DisposeGWorld(GWorldPtr world)
{
    // The screen port is a static record and must never reach delete.
    if (world == nullptr || world == &gScreenPort) return;
    // Disposing the current world leaves the screen port current rather than a dangling port.
    if (gCurrentWorld == world) SetGWorld(&gScreenPort, nullptr);
    delete world;
}

void SetGWorld(GWorldPtr world, GDHandle device)
{
    if (world == nullptr) world = &gScreenPort;
    // Selecting the world that is already current changes nothing, the recorded device included.
    if (world == gCurrentWorld) return;
    gCurrentWorld = world;
    gCurrentPort = world;
    gCurrentDevice = device;
}

void GetGWorld(GWorldPtr* outWorld, GDHandle* outDevice)
{
    if (outWorld) *outWorld = gCurrentWorld;
    if (outDevice) *outDevice = gCurrentDevice;
}

PixMapHandle GetGWorldPixMap(GWorldPtr world) { return world != nullptr ? world->fPixMap : nullptr; }
uint8_t* GetPixBaseAddr(PixMapHandle pixMap) { return (pixMap && *pixMap) ? (*pixMap)->fBaseAddr : nullptr; }
bool LockPixels(PixMapHandle) { return true; }
void UnlockPixels(PixMapHandle) {}
GDHandle FindGDevice(int32_t) { return nullptr; }

GDeviceHandle GetMainDevice()
{
    qd::DrawState& s = State();
    // The pointer starts out null, so it is set before its address is handed out. The handle leads
    // into the drawing state and is not the caller's to free.
    s.fMainDevicePtr = &s.fMainDevice;
    return &s.fMainDevicePtr;
}

os::Image* GetCurrentWorldImage() { return qd::ScreenPortCurrent() ? nullptr : gCurrentWorld->fImage.get(); }

// ---- CopyBits ----

namespace {

// Copies through a device context drop this index whatever the back colour says.
constexpr int32_t kScreenTransparentIndex = 16;

// Both bits are required: 36 and 37 are transparent, 32 or 4 alone is not.
bool IsTransparentMode(int16_t mode) { return (mode & 0x24) == 0x24; }

// A source with a smaller colour table (a 1-bit world) gets colours by nearest match; the game's 8-bit
// worlds share the game palette and copy indices unchanged.
bool NeedsColourMatch(const os::Image& src, const os::Image& dst) { return dst.fPalette.fCount < 256 && src.fPalette.fCount != dst.fPalette.fCount; }

// Works on a copy, so the source keeps its pixels and palette. The nearest match is searched once
// for each of the 256 indices and then looked up per pixel; the map must be built before the
// palette is replaced.
os::Image MatchColours(const os::Image& src, const os::Image& dst)
{
    os::Image out = src;
    uint8_t map[256];
    for (int i = 0; i < 256; ++i) {
        const os::PaletteEntry& e = src.fPalette.fEntries[size_t(i)];
        map[i] = dst.fPalette.NearestIndex(e.fRed, e.fGreen, e.fBlue);
    }
    for (int32_t r = 0; r < out.Height(); ++r) {
        uint8_t* row = out.BufferRow(r);
        for (int32_t x = 0; x < out.Width(); ++x) row[x] = map[row[x]];
    }
    out.fPalette = dst.fPalette;
    return out;
}

void CopyThroughContext(const os::Image& src, os::IntRect srcRect, os::IntRect dstRect, bool transparent,
                        RgnHandle maskRgn)
{
    qd::Target t = qd::CurrentTarget();
    if (t.fImage == nullptr) return;
    os::Region clip;
    const os::Region* useClip = t.fClip;
    // A mask record without an attached region does not restrict the copy. An attached one is
    // intersected with the focus clip, so a mask can narrow the drawing area but never widen it.
    if (maskRgn != nullptr && *maskRgn != nullptr && (*maskRgn)->fHasRegion) {
        clip = (*maskRgn)->fRegion;
        if (t.fClip != nullptr) clip = os::Region::Combine(clip, *t.fClip, os::RegionOp::kAnd);
        useClip = &clip;
    }
    const os::Image* from = &src;
    os::Image matched;
    if (NeedsColourMatch(src, *t.fImage)) {
        matched = MatchColours(src, *t.fImage);
        from = &matched;
    }
    os::StretchCopy(*from, srcRect, *t.fImage, dstRect,
                    transparent ? os::RasterOp::kTransparent : os::RasterOp::kCopy,
                    transparent ? kScreenTransparentIndex : -1, useClip);
}

}  // namespace

void CopyBits(const BitMap& srcBits, const BitMap& dstBits, const Rect& srcRect, const Rect& dstRect,
              int16_t mode, RgnHandle maskRgn)
{
    const os::Image* src = srcBits.fImage;
    if (src == nullptr || src->IsEmpty()) return;
    bool transparent = IsTransparentMode(mode);
    // The screen port is recognised by the address of its bits, so a copy of that record counts as
    // the screen only because its image is null.
    bool toScreen = &dstBits == &gScreenPort.fPortBits || dstBits.fImage == nullptr;
    if (!toScreen && maskRgn == nullptr) {
        // Both rectangles count buffer rows; no scaling; clipped to both worlds.
        int64_t width = int64_t(srcRect.right) - srcRect.left;
        int64_t height = int64_t(srcRect.bottom) - srcRect.top;
        // A rectangle with its bottom above its top still copies: top 40 and bottom 10 give 30
        // rows, with row 40 passed as the start.
        if (height < 0) height = -height;
        if (width <= 0 || height <= 0) return;
        // The low byte of gBackColor is read now, so the back colour must be set before the call;
        // -1 means no index is skipped.
        os::CopyBlock(*src, srcRect.left, srcRect.top, *dstBits.fImage, dstRect.left, dstRect.top,
                      int32_t(std::min<int64_t>(width, INT32_MAX)), int32_t(std::min<int64_t>(height, INT32_MAX)),
                      transparent ? int32_t(gBackColor & 0xFF) : -1);
        return;
    }
    // From here the pixels go to the current target, not to dstBits. The origin applies only while
    // the screen port is current.
    Point o = qd::ScreenPortCurrent() ? State().fOrigin : Point{};
    auto add = [](int32_t a, int32_t b) { return int32_t(std::clamp<int64_t>(int64_t(a) + b, INT32_MIN, INT32_MAX)); };
    if (transparent) {
        // The source rectangle counts buffer rows here too (the host's DIB drawing counts a bottom-up
        // bitmap's rows from the bottom); the block is stretched onto the destination rectangle.
        int32_t top = std::min(srcRect.top, srcRect.bottom), bottom = std::max(srcRect.top, srcRect.bottom);
        os::IntRect s{srcRect.left, top, srcRect.right, bottom};
        // Turns buffer rows into image rows for a bottom-up source: with a height of 100, rows 10
        // to 30 become 70 to 90.
        if (!src->IsTopDown()) s = {srcRect.left, add(src->Height(), -bottom), srcRect.right, add(src->Height(), -top)};
        os::IntRect d{add(dstRect.left, o.h), add(dstRect.top, o.v), add(dstRect.right, o.h), add(dstRect.bottom, o.v)};
        CopyThroughContext(*src, s, d, true, maskRgn);
        return;
    }
    // A source-sized block from image position to image position.
    int64_t width = int64_t(srcRect.right) - srcRect.left, height = int64_t(srcRect.bottom) - srcRect.top;
    if (width <= 0 || height <= 0) return;
    os::IntRect s = qd::ToIntRect(srcRect);
    // Only the left and top of dstRect count here; the size comes from the source. A block 50 wide
    // at left 10 with an origin of 20 covers 30 to 80.
    int32_t left = add(dstRect.left, o.h), top = add(dstRect.top, o.v);
    os::IntRect d{left, top, add(left, int32_t(std::min<int64_t>(width, INT32_MAX))),
                  add(top, int32_t(std::min<int64_t>(height, INT32_MAX)))};
    if (d.Width() != width || d.Height() != height) {
        // Clamped at the end of the coordinate range: shrink the source the same way, never stretch.
        s.right = int32_t(s.left + d.Width());
        s.bottom = int32_t(s.top + d.Height());
    }
    CopyThroughContext(*src, s, d, false, maskRgn);
}

// ---- Pictures ----

void SetPictureHooks(PictureLoader loader, PictureReleaser releaser)
{
    State().fLoader = std::move(loader);
    State().fReleaser = std::move(releaser);
}

void PictureRec::Load()
{
    if (fImage) return;
    qd::DrawState& s = State();
    if (s.fLoader) fImage = s.fLoader(fId);
    if (!fImage) {
        // A picture the loader cannot supply gets a 66 by 66 blank, kept by number so that
        // repeated failures share one image.
        auto it = s.fBlanks.find(fId);
        if (it == s.fBlanks.end()) {
            auto blank = std::make_shared<os::Image>(66, 66);
            blank->fPalette = GetGamePalette();
            it = s.fBlanks.emplace(fId, std::move(blank)).first;
        }
        fImage = it->second;
    }
    fFrame = {0, 0, fImage->Width(), fImage->Height()};
}

void PictureRec::Release()
{
    if (!fImage) return;
    qd::DrawState& s = State();
    // The releaser hears of each loaded picture once, blanks included, since the image is dropped
    // right afterwards and a second call returns early.
    if (s.fReleaser) s.fReleaser(fId);
    fImage.reset();
}

PicHandle GetPicture(int16_t id)
{
    // Two allocations, the record and the pointer to it; DisposePicture frees both.
    auto pic = new PictureRec*(new PictureRec);
    (*pic)->fId = id;
    (*pic)->Load();
    return pic;
}

void DisposePicture(PicHandle pic)
{
    if (pic == nullptr) return;
    // Must come before the delete, because destroying the record alone would not tell the
    // releaser.
    if (*pic != nullptr) (*pic)->Release();
    delete *pic;
    delete pic;
}

uint8_t HGetState(PicHandle pic) { return (pic && *pic) ? (*pic)->fState : 0; }

void HSetState(PicHandle pic, uint8_t state)
{
    if (pic == nullptr || *pic == nullptr) return;
    uint8_t previous = (*pic)->fState;
    (*pic)->fState = state;
    // Only a change from non-zero to 0 releases the image; setting 0 on a picture that already has
    // 0 keeps it. After a release DrawPicture draws nothing until Load runs again.
    if (previous != 0 && state == 0) (*pic)->Release();
}

int32_t PreparePicture(PicHandle) { return 0; }

void DrawPicture(PicHandle pic, const Rect& rect)
{
    if (pic == nullptr || *pic == nullptr) return;
    PictureRec& p = **pic;
    if (!p.fImage) return;
    qd::Target t = qd::CurrentTarget();
    if (t.fImage == nullptr) return;
    const os::Image& image = *p.fImage;
    // The picture keeps its own size: at left 100 a 66-wide picture ends at 166, whatever
    // rect.right says. The drawing origin is not added.
    os::IntRect d{rect.left, rect.top, int32_t(std::min<int64_t>(int64_t(rect.left) + image.Width(), INT32_MAX)),
                  int32_t(std::min<int64_t>(int64_t(rect.top) + image.Height(), INT32_MAX))};
    const os::Image* from = &image;
    os::Image matched;
    if (NeedsColourMatch(image, *t.fImage)) {
        matched = MatchColours(image, *t.fImage);
        from = &matched;
    }
    // Sized from the destination, so an edge cut at the coordinate limit crops the picture instead
    // of scaling it.
    os::IntRect s{0, 0, int32_t(d.Width()), int32_t(d.Height())};
    os::StretchCopy(*from, s, *t.fImage, d, os::RasterOp::kCopy, -1, t.fClip);
}
