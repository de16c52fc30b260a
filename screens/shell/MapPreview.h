// The world in miniature (three pixels by three a tile, each great power in its colour, the minor nations in
// one colour, sea transparent, borders where owners meet) and the text radio lists several shell screens use.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "framework/UTextWidgets.h"
#include "platform/QuickDraw.h"

constexpr int32_t kPreviewWidth = 324;  // 108 columns x 3 and the half-tile shift of the odd rows
constexpr int32_t kPreviewHeight = 180; // 60 rows x 3
constexpr uint8_t kPreviewSea = 16;     // sea and uncovered pixels; skipped by the transparent copy
constexpr uint8_t kPreviewBorder = 0;
constexpr uint8_t kPreviewSelectedBorder = 19;
// On the screen: the game palette has white at both 0 and 19, so the plain borders are shown dark (the
// game palette's dark brown) and only the chosen power's outline stands white; the pixel values kept
// stay the ones above (a click reads them).
constexpr uint8_t kPreviewShownBorder = 20;
// The index a pixel value of the preview is shown in.
constexpr uint8_t PreviewShownIndex(uint8_t value)
{
    return value == kPreviewBorder ? kPreviewShownBorder : value;
}

using PreviewPixels = std::array<uint8_t, size_t(kPreviewWidth) * kPreviewHeight>; // row after row

// Draws the world into the pixels: owners holds one signed byte a tile (column + 108 x row); codes of 23 and
// above are sea zones. The colours are the view manager's palette indices of the colour codes.
void RenderPreviewPixels(const int8_t* owners, PreviewPixels& pixels);
// Recolours the borders next to the selected power (-1 none) in place, the outer pixel frame left alone.
void MarkPreviewBorders(int32_t selectedPower, PreviewPixels& pixels);

class TMapPreviewView : public TView {
public:
    static const os::RuntimeClass kRuntimeClass;
    const os::RuntimeClass* GetRuntimeClass() const override { return &kRuntimeClass; }

    GWorldPtr fImage = nullptr;   // owned: an 8-bit top-down world of the view's size
    int32_t fMarkedProvince = -1; // its capital gets the marker icon; -1 none
    int32_t fSelectedPower = -1;  // borders highlighted; -1 none
    int32_t fPickedPower = -1;    // the great power under the last click
    PreviewPixels fPixels{};      // what the image shows

    TMapPreviewView() = default;
    TMapPreviewView(const TMapPreviewView& other);
    ~TMapPreviewView() override;

    // From the owner table (6480 bytes) or, without one, the live map's owner bytes.
    virtual void RenderMap(const int8_t* owners);
    virtual void MarkSelectedCountry();

    void PostCreate(int32_t context) override;
    void Free() override;
    void Draw(const Rect& rect) override;
    void DoMouseDown(Point where, const MouseEventRec* event, int32_t b, int32_t c) override;
    TObject* Clone() const override { return new TMapPreviewView(*this); }

private:
    void CopyPixelsToImage();
};

// One item of a text radio list: selected, drawn on the cluster's bar; sends event 13 when clicked.
class TRadioText : public TDropShadowText {
public:
    static const os::RuntimeClass kRuntimeClass;
    const os::RuntimeClass* GetRuntimeClass() const override { return &kRuntimeClass; }

    uint8_t fSelected = 0;

    void Draw(const Rect& rect) override;
    virtual void RedrawNow();
    TObject* Clone() const override { return new TRadioText(*this); }
};

class TRadioTextCluster : public TCluster {
public:
    static const os::RuntimeClass kRuntimeClass;
    const os::RuntimeClass* GetRuntimeClass() const override { return &kRuntimeClass; }

    static constexpr FourCC kNone = MakeFourCC("nada");

    FourCC fItemSelection = kNone;
    int16_t fHiliteColor = 75;   // bar under a pressed item
    int16_t fSelectedColor = 73; // bar under the selected item
    int16_t fFrameColor = -1;    // no frame
    int16_t fMargin = 0;
    int16_t fSpacing = 2;

    // The bars under light items on a dark well (cream letters): the chosen item on mid brown, a pressed
    // one on dark brown. The common bars (light terracotta, bright green) hold only dark letters.
    static constexpr int16_t kLightTextSelectedColor = 85;
    static constexpr int16_t kLightTextHiliteColor = 69;
    void SetBarsForLightText()
    {
        fSelectedColor = kLightTextSelectedColor;
        fHiliteColor = kLightTextHiliteColor;
    }

    // Top -1: below the lowest item (and at least the margin).
    virtual TRadioText* AddItem(FourCC id, int32_t value, const std::string& text, int32_t height,
                                int32_t top);
    virtual void SelectItem(FourCC id, bool redraw);
    FourCC GetItemSelection() const { return fItemSelection; }
    // A cluster's selection is its selected item: set by a caller that knows only the cluster (the text-
    // entry dialog's two-way choice), it is drawn on the selected bar, not as a pressed item.
    FourCC GetSelection() const override { return fItemSelection; }
    void SetSelection(FourCC identifier) override;

    void PostCreate(int32_t context) override;
    int32_t DoEvent(int32_t number, TEventHandler* source, TEvent* event) override;
    void Draw(const Rect& rect) override;
    TObject* Clone() const override { return new TRadioTextCluster(*this); }
};

void RegisterMapPreviewClasses();
