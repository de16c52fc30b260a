// Colours, the pen's size, text styles, fonts and text of the drawing layer.
#include <algorithm>

#include "platform/QuickDraw.h"
#include "platform/QuickDrawState.h"

using qd::State;

// Holds the current colours and text style and turns styles into fonts for drawing and measuring.
// The style setters only mark the font stale; the next call that draws or measures text builds it
// through CurrentFont. GetFontForStyle serves other styles from a separate one-slot cache and
// leaves the current font alone. Text colour is turned into an index of the target image at each
// draw, so changing colour never remakes a font.
COLORREF gForeColor = PaletteIndex(255);
COLORREF gBackColor = PaletteIndex(0);
TextStyleRec gDefaultTextStyle = {1, 0, 12, 0};

// ---- Colours ----

void SetForeColor(COLORREF color)
{
    gForeColor = color;
    if (gCurrentPort != nullptr) gCurrentPort->fForeColor = color;
    // Text takes its colour from the style, not from gForeColor, so the two must be changed
    // together.
    State().fStyle.fColor = color;
}

void SetForeColorValue(COLORREF color) { SetForeColor(color); }

void SetForeColorIfChanged(COLORREF color)
{
    if (color != gForeColor) SetForeColor(color);
}

void SetBackColor(COLORREF color)
{
    gBackColor = color;
    if (gCurrentPort != nullptr) gCurrentPort->fBackColor = color;
}

// Leaves the port record untouched, unlike SetBackColor; CopyBits still follows it because it
// reads gBackColor.
void SetBackColorValue(COLORREF color) { gBackColor = color; }

// The result depends on what is current, so select the world first. In a world the index is
// clamped and becomes the palette entry's RGB value, so 300 gives entry 255; on the screen port
// 255 is plain black, 0 and below plain white, and the rest stay palette indices.
void ForeColorIndex(int16_t index)
{
    COLORREF color;
    if (!qd::ScreenPortCurrent()) {
        const os::PaletteEntry& e = GetGamePalette().fEntries[size_t(std::clamp<int32_t>(index, 0, 255))];
        color = os::MakeRGB(e.fRed, e.fGreen, e.fBlue);
    } else if (index == 255) {
        color = kBlack;
    } else if (index <= 0) {
        color = kWhite;
    } else {
        color = PaletteIndex(index);
    }
    SetForeColor(color);
}

void BackColorIndex(int16_t index)
{
    int32_t i = index;
    // -1 asks for the palette entry closest to white.
    if (i == -1) i = GetGamePalette().NearestIndex(255, 255, 255);
    gBackColor = PaletteIndex(uint16_t(i));
}

// ---- Pen ----

void PenSize(int32_t width, int32_t height) { State().fPenSize = {width, height}; }

// Resets size and mode only; the pen keeps its position and colour.
void PenNormal()
{
    State().fPenSize = {1, 1};
    State().fPenMode = 0;
}


// ---- Text styles and fonts ----

namespace {

const char* const kFaceNames[5] = {"System", "Belwe Bd BT", "Book Antiqua", "Book Antiqua", "Small Fonts"};

// Cell heights of Book Antiqua by the style's size field, 0 to 24.
constexpr int32_t kAntiquaHeights[25] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 14, 14, 15, 16,
                                         17, 20, 20, 20, 20, 20, 20, 25, 25, 25, 25, 30};

// Keeps every lookup in kFaceNames in range: families such as 7 or -1 fall back to 0.
int32_t FamilyOf(int32_t family) { return (family >= 1 && family <= 4) ? family : 0; }

// Colour is left out on purpose of the comparison, as it plays no part in making a font.
bool SameFont(const TextStyleRec& a, const TextStyleRec& b)
{
    return a.fFamily == b.fFamily && a.fFace == b.fFace && a.fSize == b.fSize;
}

// The reference is to the one stored font, whose contents change at the first use after a style
// change. A font that is not valid is made again on every call, and each attempt counts as a
// remake.
const os::Font& CurrentFont()
{
    qd::DrawState& s = State();
    if (s.fStyleStale || !s.fStyleFont.IsValid()) {
        s.fStyleFont = MakeFont(s.fStyle);
        s.fStyleStale = false;
        ++s.fRemakes;
    }
    return s.fStyleFont;
}

}  // namespace

const char* FaceNameOfFamily(int32_t family) { return kFaceNames[FamilyOf(family)]; }

void TextFont(int16_t family)
{
    qd::DrawState& s = State();
    // Setting the same value again keeps the font that is already built.
    if (s.fStyle.fFamily == family) return;
    s.fStyle.fFamily = family;
    s.fStyleStale = true;
}

void TextFace(int16_t face)
{
    qd::DrawState& s = State();
    if (s.fStyle.fFace == face) return;
    s.fStyle.fFace = face;
    s.fStyleStale = true;
}

void TextSize(int16_t size)
{
    qd::DrawState& s = State();
    if (s.fStyle.fSize == size) return;
    s.fStyle.fSize = size;
    s.fStyleStale = true;
}

const TextStyleRec& GetTextStyle() { return State().fStyle; }
int32_t CurrentFontRemakes() { return State().fRemakes; }

int32_t FontHeightForStyle(const TextStyleRec& style)
{
    int32_t size = style.fSize != 0 ? style.fSize : 12;
    int32_t family = FamilyOf(style.fFamily);
    if ((family == 2 || family == 3) && size >= 1 && size <= 24) {
        // The table is indexed by the style's own size field, so a size of 0 asks for the default height.
        return kAntiquaHeights[std::clamp<int32_t>(style.fSize, 0, 24)];
    }
    // Integer division drops the fraction: size 12 gives 123 / 8 = 15 and size 10 gives 12.
    // Families 2 and 3 come here only above 24 or below 0; at size 12 the table gives them 16.
    return (size * 10 + 3) / 8;
}

os::FontSpec FontSpecForStyle(const TextStyleRec& style)
{
    os::FontSpec request;
    request.fHeight = FontHeightForStyle(style);
    request.fWeight = (style.fFace & kFaceBold) ? 700 : 400;
    request.fItalic = (style.fFace & kFaceItalic) != 0;
    request.fUnderline = (style.fFace & kFaceUnderline) != 0;
    request.fFaceName = std::string(FaceNameOfFamily(style.fFamily)).substr(0, 31);
    return request;
}

os::Font MakeFont(const TextStyleRec& style) { return os::Font(FontSpecForStyle(style)); }

// There is a single slot, so a call with a different font replaces what an earlier returned
// reference shows; finish with one before asking for the next.
const os::Font& GetFontForStyle(const TextStyleRec& style)
{
    qd::DrawState& s = State();
    if (s.fCacheStale || !s.fCacheFont.IsValid() || !SameFont(s.fCacheStyle, style)) {
        s.fCacheFont = MakeFont(style);
        s.fCacheStyle = style;
        s.fCacheStale = false;
    }
    return s.fCacheFont;
}

// ---- Text ----

void DrawChar(char ch) { DrawString(std::string_view(&ch, 1)); }

void DrawString(std::string_view text)
{
    const os::Font& font = CurrentFont();
    qd::Target t = qd::CurrentTarget();
    if (t.fImage == nullptr) return;
    // The pen is read but not advanced, so a second string starts at the same place unless MoveTo
    // comes between. Its position already includes the origin.
    Point pen = State().fPen;
    os::DrawTextLine(*t.fImage, font, pen.h, pen.v, text, qd::IndexOf(State().fStyle.fColor, *t.fImage), t.fClip);
}

void TextBox(std::string_view text, const Rect& rect, int32_t justification)
{
    const os::Font& font = CurrentFont();
    qd::Target t = qd::CurrentTarget();
    if (t.fImage == nullptr) return;
    uint32_t flags = os::kTextSingleLine;
    // 1 centres and -1 aligns right; other values add no flag. The rectangle is used as given,
    // without the drawing origin.
    if (justification == 1) flags |= os::kTextCenter;
    else if (justification == -1) flags |= os::kTextRight;
    os::DrawTextBox(*t.fImage, font, qd::ToIntRect(rect), text, flags, qd::IndexOf(State().fStyle.fColor, *t.fImage),
                    t.fClip);
}

int16_t TextWidth(std::string_view text, int16_t offset, int16_t count)
{
    // Only characters inside the text are measured, whatever offset and count say.
    int32_t start = std::clamp<int32_t>(offset, 0, int32_t(std::min<size_t>(text.size(), INT32_MAX)));
    // The count is limited to what follows the start: for 5 characters, offset 3 and count 10
    // measure the last 2, and a negative count measures none.
    int32_t n = std::clamp<int32_t>(count, 0, int32_t(std::min<size_t>(text.size(), INT32_MAX)) - start);
    int32_t width = CurrentFont().MeasureWidth(text.substr(size_t(start), size_t(n)));
    // Without the cap a width of 40000 would turn negative in 16 bits.
    return int16_t(std::min(width, 32767));
}

int16_t StringWidth(std::string_view text)
{
    return int16_t(std::min(CurrentFont().MeasureWidth(text), 32767));
}
