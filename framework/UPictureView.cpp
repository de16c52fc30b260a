// Background, colour-keyed, world-kept, off-limits and slider pictures.
#include "framework/UPictureView.h"

#include <algorithm>
#include <memory>

#include "framework/DisplayMgr.h"
#include "framework/TWindow.h"
#include "framework/UUtilities.h"
#include "platform/CDib.h"

// Gives several kinds of picture view their own way of reaching the port. A colour-keyed picture
// is merged with the window's background in a scratch bitmap at every draw, so it follows whatever
// background bitmap the window has at that moment. A mega picture does its conversion once, in
// SetPicture, and Draw copies from the resulting world. An off-limits picture passes a region
// along with its image. Worlds and regions belong to the view holding them, and both Free and the
// destructor give them up.
const os::RuntimeClass TNoHilitePicture::kRuntimeClass =
    os::DeclareClass<TNoHilitePicture, TPicture>("TNoHilitePicture");
const os::RuntimeClass TBackgroundPicture::kRuntimeClass =
    os::DeclareClass<TBackgroundPicture, TNoHilitePicture>("TBackgroundPicture");
const os::RuntimeClass TSliderPicture::kRuntimeClass =
    os::DeclareClass<TSliderPicture, TNoHilitePicture>("TSliderPicture");
const os::RuntimeClass TColorKeyPicture::kRuntimeClass =
    os::DeclareClass<TColorKeyPicture, TNoHilitePicture>("TColorKeyPicture");
const os::RuntimeClass TMegaPicture::kRuntimeClass =
    os::DeclareClass<TMegaPicture, TNoHilitePicture>("TMegaPicture");
const os::RuntimeClass TOffLimitsPicture::kRuntimeClass =
    os::DeclareClass<TOffLimitsPicture, TPicture>("TOffLimitsPicture");

void RegisterPictureViewClasses()
{
    for (const os::RuntimeClass* cls : {&TNoHilitePicture::kRuntimeClass, &TBackgroundPicture::kRuntimeClass,
                                        &TSliderPicture::kRuntimeClass, &TColorKeyPicture::kRuntimeClass,
                                        &TMegaPicture::kRuntimeClass, &TOffLimitsPicture::kRuntimeClass})
        os::detail::RegisterClass(cls);
}

namespace {

// Draw uses this index twice: to let the background through while merging, and to leave the port
// alone in the final copy.
constexpr int32_t kTransparentIndex = 16;

// The bitmap of the window's background view, the first of 'main', 'back' and 'DLOG' it has.
CDib* BackgroundBitmap(TView* view)
{
    TView* window = view->GetOwningWindow();
    // Without an owning window the search starts at the topmost superview instead.
    if (!window) {
        window = view;
        while (window->fSuperView) window = window->fSuperView;
    }
    // A view found under one of these names that is not a picture does not end the search; the
    // next name is tried. Finding the asking view itself does end it with null, since a picture
    // cannot be its own background.
    for (const char* id : {"main", "back", "DLOG"}) {
        char name[5] = {id[0], id[1], id[2], id[3], 0};
        if (TView* found = window->FindSubView(MakeFourCC(name)))
            if (auto* picture = dynamic_cast<TPicture*>(found))
                return picture == view ? nullptr : picture->fDib;
    }
    return nullptr;
}

// Merging by palette index needs one uncompressed byte per pixel. A null bitmap gives false, so
// callers may pass the result of BackgroundBitmap unchecked.
bool IsEightBit(const CDib* dib)
{
    return dib && dib->HasHeader() && dib->Header().fBitCount == 8 && dib->Header().fCompression == 0 &&
           dib->Bits();
}

} // namespace

// ---- TColorKeyPicture ----

TColorKeyPicture::~TColorKeyPicture()
{
    TDisplayMgr::DisposeWorld(&fWorld);
}

void TColorKeyPicture::SetPicture(int16_t pictureId, bool redraw)
{
    TDisplayMgr::DisposeWorld(&fWorld);
    TNoHilitePicture::SetPicture(pictureId, redraw);
}

void TColorKeyPicture::Free()
{
    TDisplayMgr::DisposeWorld(&fWorld);
    TNoHilitePicture::Free();
}

// The scratch starts as a copy of the picture, gets the background over it, then the picture again
// without its key pixels. The whole picture is drawn whatever part was asked for.
void TColorKeyPicture::Draw(const Rect& rect)
{
    (void)rect;
    if (!IsEightBit(fDib)) return;
    // One scratch bitmap, made for this draw only.
    auto scratch = std::make_unique<CDib>(*fDib);
    if (!scratch->Bits()) return;
    const Point origin = GetGlobalOrigin();
    const int32_t width = fSize.h;
    const int32_t height = fSize.v;
    if (CDib* background = BackgroundBitmap(this); IsEightBit(background)) {
        // The part of the background under the picture that both bitmaps hold.
        const DibSize back = background->GetSize();
        const DibSize own = scratch->GetSize();
        // Clips to both bitmaps, taking the background's top left corner as global (0, 0). With a
        // 100 wide picture and a 640 wide background, origin -5 copies columns 5 to 100 from
        // background column 0, and origin 600 copies 40 columns.
        const int32_t left = std::max(0, -origin.h);
        const int32_t top = std::max(0, -origin.v);
        const int32_t right = std::min({width, own.cx, back.cx - origin.h});
        const int32_t bottom = std::min({height, own.cy, back.cy - origin.v});
        if (right > left && bottom > top)
            background->CopyTo(*scratch, origin.h + left, origin.v + top, right - left, bottom - top, left,
                               top, -1);
        fDib->CopyTo(*scratch, 0, 0, std::min(width, own.cx), std::min(height, own.cy), 0, 0,
                     kTransparentIndex);
    }
    // Where no background lay under it, what the port shows stays.
    os::Image image = scratch->WrapImage();
    DrawImageInFrame(image, GetGlobalFrame(), kTransparentIndex);
}

// ---- TMegaPicture ----

TMegaPicture::~TMegaPicture()
{
    TDisplayMgr::DisposeWorld(&fWorld);
}

void TMegaPicture::InitWithFlags(TView* superView, Point location, Point size, int16_t pictureId,
                                 int16_t drawFlags)
{
    Init(superView, location, size, 0, 0, pictureId);
    SetDrawFlags(drawFlags, false);
}

void TMegaPicture::SetDrawFlags(int16_t flags, bool redraw)
{
    fDrawFlags = flags;
    if (redraw) ForceRedraw();
}

void TMegaPicture::ChangeDrawFlags(int16_t bits, bool set, bool redraw)
{
    fDrawFlags = set ? int16_t(fDrawFlags & bits) : int16_t(fDrawFlags & ~bits);
    if (redraw) ForceRedraw();
}

void TMegaPicture::SetPicture(int16_t pictureId, bool redraw)
{
    TDisplayMgr::DisposeWorld(&fWorld);
    ReleasePicture();
    fWorld = MakeGWorldFromPicture(pictureId);
    // If no world could be made, fWorld is null and Draw paints nothing.
    if (!fWorld) return;
    fPictureFrame = Rect{0, 0, fWorld->fImage->Width(), fWorld->fImage->Height()};
    TNoHilitePicture::SetPicture(pictureId, redraw);
}

void TMegaPicture::Draw(const Rect& rect)
{
    if (!fWorld) return;
    PenNormal();
    Rect source = rect;
    Rect destination = rect;
    // Normally the updated part is copied one to one from the same place in the world. With
    // kMegaWhole the copy covers the full frame, and the updated part is first cleared to white
    // unless the picture is transparent.
    if (fDrawFlags & kMegaWhole) {
        if (!(fDrawFlags & kMegaTransparent)) {
            SetForeColor(kWhite);
            PaintRect(rect);
        }
        source = fPictureFrame;
        destination = fPictureFrame;
    }
    // Replaces the white that the fill above may have left as the fore colour.
    SetForeColor(kBlack);
    CopyWorldToPort(fWorld, source, destination, (fDrawFlags & kMegaTransparent) != 0);
}

void TMegaPicture::Free()
{
    TDisplayMgr::DisposeWorld(&fWorld);
    TNoHilitePicture::Free();
}

// ---- TOffLimitsPicture ----

TOffLimitsPicture::~TOffLimitsPicture()
{
    fOffLimits = DisposeRgn(fOffLimits);
}

// Copies the region's contents, so the caller keeps its own handle.
void TOffLimitsPicture::SetOffLimits(RgnHandle region)
{
    if (!fOffLimits) fOffLimits = NewRgn();
    CopyRgn(region, fOffLimits);
}

void TOffLimitsPicture::DoPostCreate(int32_t context)
{
    TPicture::DoPostCreate(context);
    if (!fOffLimits) fOffLimits = NewRgn();
    // Empties a region set earlier, so limits have to be set after this call to last.
    SetEmptyRgn(fOffLimits);
}

void TOffLimitsPicture::Draw(const Rect& rect)
{
    // With nothing to spare, no bitmap, or a world image as the current target, the plain picture
    // drawing does the work.
    if (!fOffLimits || EmptyRgn(fOffLimits) || GetCurrentWorldImage() || !fDib) {
        TPicture::Draw(rect);
        return;
    }
    DrawImageInFrame(fDib->WrapImage(), GetGlobalFrame(), -1, fOffLimits);
}

void TOffLimitsPicture::Free()
{
    fOffLimits = DisposeRgn(fOffLimits);
    TPicture::Free();
}
