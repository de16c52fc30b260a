// The provider pick dialog's background. The fields sit under the panes of the dialog's template
// (screens/shell/MultiplayerTemplates.cpp): the caption 'capt', the list 'prov' and the buttons 'okay' and
// 'canc'.
#include "tools/ProviderPickArt.h"

#include "tools/ArtDraw.h"

#include <algorithm>

namespace tools {

using namespace draw;

namespace {

constexpr Rgba kPaper{226, 208, 164, 255};
constexpr Rgba kBrass{196, 160, 82, 255};
constexpr Rgba kDarkWood{58, 36, 22, 255};

// The panes' places in the template.
struct Field {
    int32_t left, top, width, height;
};
constexpr Field kCaption{12, 8, 322, 18};
constexpr Field kList{12, 34, 241, 204};
constexpr Field kButtons[2] = {{273, 34, 61, 24}, {273, 64, 61, 24}};
constexpr int32_t kMinWidth = 346;
constexpr int32_t kMinHeight = 250;

void Fill(RgbaImage& img, const Field& f, Rgba colour)
{
    for (int32_t y = std::max(0, f.top); y < std::min(img.fHeight, f.top + f.height); ++y)
        for (int32_t x = std::max(0, f.left); x < std::min(img.fWidth, f.left + f.width); ++x)
            img.At(x, y) = colour;
}

// A sunk field: a dark edge inside a brass rim, the field's colour within.
void Sunk(RgbaImage& img, const Field& f, Rgba inside)
{
    Fill(img, f, inside);
    FrameRectangle(img, f.left - 1, f.top - 1, f.left + f.width, f.top + f.height, Shade(kDarkWood, 60));
    FrameRectangle(img, f.left - 2, f.top - 2, f.left + f.width + 1, f.top + f.height + 1, kBrass);
}

} // namespace

RgbaImage ProviderPickArt(const std::string&, int32_t width, int32_t height)
{
    if (width < kMinWidth || height < kMinHeight) return RgbaImage();
    RgbaImage img(width, height, kPaper);
    for (int32_t y = 0; y < height; ++y)
        for (int32_t x = 0; x < width; ++x) {
            const double grain = Noise(x * 0.02, y * 0.35, 260, 24);
            img.At(x, y) = Shade(kPaper, int(88 + 24 * grain));
        }
    FrameRectangle(img, 0, 0, width - 1, height - 1, kInk);
    FrameRectangle(img, 3, 3, width - 4, height - 4, kBrass);
    // The caption's plate runs the dialog's width, a rule under it.
    Sunk(img, Field{kCaption.left - 2, kCaption.top - 2, kCaption.width + 4, kCaption.height + 4},
         Shade(kDarkWood, 90));
    Sunk(img, kList, Lighter(kPaper, 80));
    for (const Field& f : kButtons) Sunk(img, Field{f.left - 1, f.top - 1, f.width + 2, f.height + 2}, kInk);
    return img;
}

} // namespace tools
