// Fonts and text: faces chosen by name, height, weight, italic and underline, rendered through FreeType
// into 8-bit images with the same metrics in every back end (the window only presents the frame).
// Text is in the game's code page (Windows-1252).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "oslayer/Gfx.h"

namespace os {

// What a font is asked for by, as the host's logical font record says it.
struct FontSpec {
    int32_t fHeight = 0;     // cell height in pixels (ascent + descent); 0 the default height
    int32_t fWeight = 400;   // 400 normal, 700 bold
    bool fItalic = false;
    bool fUnderline = false;
    std::string fFaceName;   // "System", "Belwe Bd BT", "Book Antiqua", "Small Fonts", "MS Sans Serif"
    bool operator==(const FontSpec&) const = default;
};

constexpr int32_t kDefaultFontHeight = 16;  // what a height of 0 draws at

class FontImpl;

// A font made from a FontSpec; cheap to copy (shared).
class Font {
public:
    Font() = default;
    explicit Font(const FontSpec& request);

    const FontSpec& Request() const { return fSpec; }
    int32_t Ascent() const;   // pixels above the baseline
    int32_t Descent() const;  // pixels below it
    int32_t Height() const { return Ascent() + Descent(); }
    // Advance of the text in pixels (no kerning, as the host's plain text output).
    int32_t MeasureWidth(std::string_view text) const;
    bool IsValid() const { return fImpl != nullptr; }
    // True when a real font file stands behind it (false: the built-in box glyphs).
    bool HasFace() const;

    FontImpl* Impl() const { return fImpl.get(); }

private:
    FontSpec fSpec;
    std::shared_ptr<FontImpl> fImpl;
};

// Face names to font files. The folder is where the files are looked for (the game's "Data/" folder);
// each face has a regular and optionally a bold file. Weight 700 without a bold file is emboldened, and
// italic is slanted, by the renderer. An unmapped face draws with the "System" mapping.
void SetFontFolder(std::string folder);
const std::string& FontFolder();
void MapFace(std::string faceName, std::string regularFile, std::string boldFile = "");
// A face's small cut: the files its text of cells up to 15 pixels is set in, where the folder has them (a face
// drawn for larger sizes can lose its hairlines there). MapFace drops it.
void MapSmallCut(std::string faceName, std::string regularFile, std::string boldFile);
// The game's own mapping: "Belwe Bd BT" to WeBeBd__.ttf, "Book Antiqua" to Antqua.ttf and AntquaB.ttf,
// "System", "MS Sans Serif" and "Small Fonts" to the Antiqua files, the book faces' small cut to AntquaS.ttf
// and AntquaSB.ttf. Made at start, restorable.
void MapDefaultFaces();
// Drops every loaded font (after the folder or the mapping changed).
void FlushFonts();

// What text is rendered with, for pinned pictures to name: the FreeType version ("2.12.1"; "" without
// FreeType) and a font file's revision from its header table ("2.37"; "" when it cannot be read).
std::string FontLibraryVersion();
std::string FontFileRevision(const std::string& path);

enum TextFlags : uint32_t {
    kTextLeft = 0,
    kTextCenter = 1,
    kTextRight = 2,
    kTextSingleLine = 0x20,  // one line; line breaks in the text are not honoured
    kTextWordBreak = 0x10,   // break lines between words to fit the rectangle's width
};

// Draws the text with its baseline at y, starting at x, in palette index `value`, with a transparent
// background; clipped to the image and to clip. Returns the advance drawn.
int32_t DrawTextLine(Image& dst, const Font& font, int32_t x, int32_t baseline, std::string_view text,
                     uint8_t value, const Region* clip = nullptr);
// Draws the text into the rectangle, top-aligned, by the flags (justification, single line or word
// break); without clipping to the rectangle. Returns the height of the text drawn.
int32_t DrawTextBox(Image& dst, const Font& font, IntRect rect, std::string_view text, uint32_t flags,
                    uint8_t value, const Region* clip = nullptr);
// The size the same call would draw: width of the widest line, height of all lines.
IntPoint MeasureTextBox(const Font& font, int32_t width, std::string_view text, uint32_t flags);

}  // namespace os
