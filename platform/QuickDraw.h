// The game's drawing layer in the manner of QuickDraw: rectangles, regions, clipping, the pen and the
// primitives; ports, off-screen worlds, CopyBits and pictures; colours, text styles, fonts and text.
// Everything draws into 8-bit images of the stand-in layer: the current off-screen world, or the screen
// image (the frame the window presents) through the focused view's clip.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "oslayer/Gfx.h"
#include "oslayer/GfxRegion.h"
#include "oslayer/GfxText.h"
#include "platform/McAppStream.h" // Point, Rect

using COLORREF = os::ColorRef;
constexpr COLORREF kWhite = 0xFFFFFF;
constexpr COLORREF kBlack = 0x000000;
constexpr COLORREF PaletteIndex(int32_t index) { return os::PaletteIndexColor(uint32_t(index)); }

// ---- Rectangles and regions ----

// A region record: its bounding box, whether a host region is attached, and the host region.
struct RgnRec {
    Rect fBounds;             // recomputed by the operations that change the region, except SetRectRgn
    int32_t fHasRegion = 0;   // 1 while fRegion is attached
    os::Region fRegion;

    void UpdateBounds();
};
using RgnPtr = RgnRec*;
using RgnHandle = RgnRec**;  // null means no region: every query treats it as empty

int32_t SectRect(const Rect& a, const Rect& b, Rect& out);  // non-zero when they meet; else out is empty
bool EmptyRect(const Rect& r);
// Moves the rectangle inside the bounds without changing its size: down, then up, then right, then left
// (a rectangle larger than the bounds ends at their bottom and right).
void ClampRectInto(Rect& rect, const Rect& bounds);

RgnHandle NewRgn();
RgnHandle DisposeRgn(RgnHandle h);  // null handle or record allowed; returns null
void RectRgn(RgnHandle h, const Rect& rect);
void SetRectRgn(RgnHandle h, int16_t left, int16_t top, int16_t right, int16_t bottom);  // bounds unchanged
void SetEmptyRgn(RgnHandle h);
void CopyRgn(RgnHandle src, RgnHandle dst);
void UnionRgn(RgnHandle a, RgnHandle b, RgnHandle dst);
void SectRgn(RgnHandle a, RgnHandle b, RgnHandle dst);
void DiffRgn(RgnHandle a, RgnHandle b, RgnHandle dst);
void XorRgn(RgnHandle a, RgnHandle b, RgnHandle dst);
void OffsetRgn(RgnHandle h, int32_t dh, int32_t dv);
bool EmptyRgn(RgnHandle h);
bool PtInRgn(Point point, RgnHandle h);
// The polygon of points, filled by the winding rule (the host's polygon regions).
void PolygonRgn(RgnHandle h, const std::vector<Point>& points);

struct PixMapRec;
using PixMapHandle = PixMapRec**;
// Replaces the region by the outline polygon of the pixel map's image (background: its first pixel),
// filled by the winding rule. Returns 0 (no error).
int16_t BitMapToRegion(RgnHandle h, PixMapHandle pixMap);
// The outline tracer behind it: 8-bit images sample every second buffer row, 1-bit worlds every eighth;
// point 0 holds the number of polygon points in its h; see the definition for the order.
std::vector<Point> TraceOutline(const os::Image& image, int32_t depth, int32_t background);

void OpenRgn();               // FrameRect now records rectangles (by exclusive-or) instead of drawing
void CloseRgn(RgnHandle h);   // h becomes the recorded shape; recording ends

// A scoped temporary region, taken from a one-slot spare cache when it holds one.
class TempRgn {
public:
    TempRgn();
    ~TempRgn();
    TempRgn(const TempRgn&) = delete;
    TempRgn& operator=(const TempRgn&) = delete;
    operator RgnHandle() const { return fRgn; }
    RgnHandle Get() const { return fRgn; }

private:
    RgnHandle fRgn = nullptr;
};
void ReleaseSpareRgn();  // at exit
bool HasSpareRgn();

// ---- Clipping ----
void GetClip(RgnHandle h);
void SetClip(RgnHandle h);   // keeps a copy; later drawing is not clipped by it
void ClipRect(const Rect& rect);  // no effect on later drawing

// ---- Pen and primitives ----
// Drawing switched off as a whole: no view draws while it is 0 (the view framework owns the switch).
extern int32_t gDrawingEnabled;

void SetOrigin(int32_t h, int32_t v);
Point GetPenLocation();
void MoveTo(int16_t h, int16_t v);
void LineTo(int16_t h, int16_t v);
void FrameRect(const Rect& rect);
void PaintRect(const Rect& rect);
void FrameRgn(RgnHandle h);
// Waits for a key or a mouse button under a blank modal cover. The application installs how (its modal
// loop); without one it returns at once.
void WaitForClickOrKey();
void SetWaitForClickOrKeyHandler(std::function<void()> handler);
// Kept for callers: they do nothing.
void ToolboxNoOp1();
void ToolboxNoOp2();
void SetColorTripleNoOp(uint8_t red, uint8_t green, uint8_t blue);
using CursHandle = void*;
void SetCursor(CursHandle cursor);  // nothing

// ---- Ports, off-screen worlds and copying ----

// Port bits: the pixels a port draws into.
struct BitMap {
    uint8_t* fBaseAddr = nullptr;  // the first byte of the pixel buffer
    int16_t fRowBytes = 0;
    Rect fBounds;                  // 0, 0, width, height
    int16_t fPixelSize = 0;
    os::Image* fImage = nullptr;   // the bitmap behind the bits (none on the screen port)
};

struct PixMapRec {
    uint8_t* fBaseAddr = nullptr;
    int16_t fRowBytes = 0;         // the width rounded up to a multiple of 4
    Rect fBounds;
    int16_t fPixelDepth = 8;
    os::Image* fImage = nullptr;
};

struct GWorldRec {
    int32_t fReserved = 0;
    BitMap fPortBits;
    PixMapHandle fPixMap = nullptr;
    COLORREF fForeColor = 0;
    COLORREF fBackColor = 0;
    // The world's own storage (null for the screen port).
    std::unique_ptr<os::Image> fImage;
    std::unique_ptr<PixMapRec> fPixMapRec;
    PixMapRec* fPixMapPtr = nullptr;
};
using GWorldPtr = GWorldRec*;
using GDHandle = void*;

struct GDevice {
    int32_t fReserved = 0;
    Rect fBounds;
};
using GDeviceHandle = GDevice**;

extern GWorldRec gScreenPort;     // stands for the screen; every field zero
extern GWorldPtr gCurrentWorld;   // the world drawn into; &gScreenPort for the screen
extern GWorldPtr gCurrentPort;    // the same record
extern GDHandle gCurrentDevice;

constexpr int16_t kSrcCopyMode = 0;
constexpr int16_t kTransparentMode = 36;

// The image the screen port draws into: a top-down 640 x 480 frame owned by the drawing layer, which
// the game view presents (os::PresentFrame) after drawing.
os::Image& ScreenImage();
// Hands the screen image to the window through the game palette.
void PresentScreenImage();

// The game palette every world copies and every colour is taken from. The resource manager installs
// the palette of picture 950; until then a built-in palette stands in (0 white, 255 black).
void SetGamePalette(const os::Palette& palette);
const os::Palette& GetGamePalette();

// Focus: drawing on the screen port goes to the screen image, clipped to the focused rectangle (window
// coordinates), with the drawing origin added by the primitives that say so. Any view type with
// SetDrawingOrigin() and GetGlobalRect(Rect&) can be focused.
class PortFocus {
public:
    template <typename View>
    explicit PortFocus(View* view)
    {
        Rect global;
        view->SetDrawingOrigin();
        view->GetGlobalRect(global);
        Begin(view, global);
    }
    template <typename View>
    PortFocus(View* view, const Rect& clipRect)
    {
        view->SetDrawingOrigin();
        Begin(view, clipRect);
    }
    // Focus on a rectangle of the screen without a view.
    explicit PortFocus(const Rect& clipRect) { Begin(nullptr, clipRect); }
    ~PortFocus();
    PortFocus(const PortFocus&) = delete;
    PortFocus& operator=(const PortFocus&) = delete;

private:
    void Begin(const void* view, const Rect& clip);
    const void* fPreviousView = nullptr;
    bool fHadFocus = false;
    Rect fPreviousClip;
};
// Makes the view focused with its clip rectangle; returns true (a context is always available).
bool SetPortView(const void* view, const Rect& clipRect);
void ReleasePortDC(const void* view, bool lent);
const void* GetFocusedView();

int16_t NewGWorld(GWorldPtr* out, int16_t depth, const Rect& bounds, GDHandle device = nullptr, int32_t flags = 0);
void DisposeGWorld(GWorldPtr world);
void SetGWorld(GWorldPtr world, GDHandle device);
void GetGWorld(GWorldPtr* outWorld, GDHandle* outDevice);
PixMapHandle GetGWorldPixMap(GWorldPtr world);
uint8_t* GetPixBaseAddr(PixMapHandle pixMap);
bool LockPixels(PixMapHandle pixMap);
void UnlockPixels(PixMapHandle pixMap);
GDHandle FindGDevice(int32_t number);  // the device query: always none
GDeviceHandle GetMainDevice();
os::Image* GetCurrentWorldImage();     // null on the screen port

// Keeps the game palette selected while it lives (the frame is always shown through it).
class PaletteSelector {
public:
    PaletteSelector() = default;
};

// Copies srcRect of the source bits to the destination. Mode 0 copies; a mode with bits 0x04 and 0x20
// (kTransparentMode) skips source pixels: of the back colour's low byte between worlds, of index 16 on
// the screen or through a mask. Between worlds without a mask both rectangles count buffer rows and no
// scaling happens; to the screen or with a mask the copy goes to the current port and stretches.
void CopyBits(const BitMap& srcBits, const BitMap& dstBits, const Rect& srcRect, const Rect& dstRect,
              int16_t mode, RgnHandle maskRgn);

// ---- Pictures ----
struct PictureRec {
    uint8_t fState = 0;     // bit 0 set while the picture is held
    Rect fFrame;            // 0, 0, width, height
    std::shared_ptr<const os::Image> fImage;  // none until loaded
    int16_t fId = 0;

    void Load();
    void Release();
};
using PicHandle = PictureRec**;

// Where pictures come from: the loader answers a picture by number (null when none exists); the
// releaser is told when a loaded picture is released. The resource manager installs both.
using PictureLoader = std::function<std::shared_ptr<const os::Image>(int16_t id)>;
using PictureReleaser = std::function<void(int16_t id)>;
void SetPictureHooks(PictureLoader loader, PictureReleaser releaser);

PicHandle GetPicture(int16_t id);
void DisposePicture(PicHandle pic);
uint8_t HGetState(PicHandle pic);
void HSetState(PicHandle pic, uint8_t state);
int32_t PreparePicture(PicHandle pic);
void DrawPicture(PicHandle pic, const Rect& rect);

// ---- Colours, pen, text styles and text ----
extern COLORREF gForeColor;
extern COLORREF gBackColor;

void SetForeColor(COLORREF color);
void SetForeColorValue(COLORREF color);
void SetForeColorIfChanged(COLORREF color);
void SetBackColor(COLORREF color);
void SetBackColorValue(COLORREF color);
void ForeColorIndex(int16_t index);
void BackColorIndex(int16_t index);

void PenSize(int32_t width, int32_t height);
void PenNormal();

struct TextStyleRec {
    int16_t fFamily = 1;   // 0 "System", 1 "Belwe Bd BT", 2 and 3 "Book Antiqua", 4 "Small Fonts"
    int16_t fFace = 0;     // bit 0 bold, bit 1 italic, bit 2 underline
    int16_t fSize = 12;    // points; 0 the default
    COLORREF fColor = 0;
    bool operator==(const TextStyleRec&) const = default;
};
constexpr int16_t kFaceBold = 1;
constexpr int16_t kFaceItalic = 2;
constexpr int16_t kFaceUnderline = 4;

extern TextStyleRec gDefaultTextStyle;
const char* FaceNameOfFamily(int32_t family);

void TextFont(int16_t family);
void TextFace(int16_t face);
void TextSize(int16_t size);
const TextStyleRec& GetTextStyle();
// The cell height a style asks for (0: the default height).
int32_t FontHeightForStyle(const TextStyleRec& style);
os::FontSpec FontSpecForStyle(const TextStyleRec& style);
os::Font MakeFont(const TextStyleRec& style);
const os::Font& GetFontForStyle(const TextStyleRec& style);
int32_t CurrentFontRemakes();  // how often the current style's font was made (for tests)

void DrawChar(char ch);
void DrawString(std::string_view text);
void TextBox(std::string_view text, const Rect& rect, int32_t justification);
int16_t TextWidth(std::string_view text, int16_t offset, int16_t count);
int16_t StringWidth(std::string_view text);

// Restores every global of the drawing layer to its start-up state (tests, and the application's
// start); worlds and regions made by callers are theirs to dispose.
void ResetDrawingLayer();
