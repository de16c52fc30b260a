// Fonts and text through FreeType: monochrome glyphs (an 8-bit palette has no blending), cached per
// font, drawn and measured by the same code whatever back end presents the frame.
#include "oslayer/GfxText.h"
#include "oslayer/GfxTextObserver.h"
#include "oslayer/FontFiles.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <map>
#include <unordered_map>
#include <utility>
#include <vector>

#include "oslayer/CodePage.h"
#include "oslayer/GfxRegion.h"

#if defined(TV_HAVE_FREETYPE)
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H
#include FT_TRUETYPE_TABLES_H
#include FT_DRIVER_H
#include FT_MODULE_H
#endif

namespace os {

namespace {

uint32_t CodePoint(char c) { return Cp1252CodePoint(uint8_t(c)); }

std::string Lower(std::string_view s)
{
    std::string out(s);
    for (char& c : out) c = char(std::tolower(uint8_t(c)));
    return out;
}

// The book face's regular cut: its full hinting rounds the small sizes' letters to advances up to two pixels
// off their design (an 'a' of 5.4 pixels given 7, a 'y' given 5 whose ink is 6 wide), so that letters ran
// into the spaces and words fell apart ("playit", "w orld"). Below this cell height it is hinted vertically
// only and its letters are set at their design advances (the pen kept in 64ths of a pixel, each letter at
// the nearest pixel); from it on, its full hinting spaces evenly.
constexpr const char* kVerticallyHintedFile = "antqua.ttf";
constexpr const char* kVerticallyHintedSmallFile = "antquas.ttf";
constexpr int32_t kSmallBookFaceCell = 15;
// A face's small cut serves the cells up to this height (11 points of the book face): the book face's
// nineteenth-century letters lose their hairlines there and read as others ("Nontgomery", "Fabrie").
constexpr int32_t kSmallCutCell = 15;
constexpr uint8_t kLeastInkedCoverage = 64; // of 255: a quarter of the pixel

struct FaceFiles {
    std::string fRegular;
    std::string fBold;
    std::string fSmallRegular; // the small cut, when the folder has it (kSmallCutCell)
    std::string fSmallBold;
};

struct FontState {
    std::string fFolder;
    std::map<std::string, FaceFiles> fFaces;  // by lower-case face name
    std::map<std::string, std::shared_ptr<FontImpl>> fCache;
};

FontState& State()
{
    static FontState state = [] {
        FontState s;
        s.fFolder = "Data";
        s.fFaces["belwe bd bt"] = {"WeBeBd__.ttf", "", "", ""};
        s.fFaces["book antiqua"] = {"Antqua.ttf", "AntquaB.ttf", "AntquaS.ttf", "AntquaSB.ttf"};
        s.fFaces["system"] = {"AntquaB.ttf", "AntquaB.ttf", "AntquaSB.ttf", "AntquaSB.ttf"};
        s.fFaces["ms sans serif"] = {"Antqua.ttf", "AntquaB.ttf", "AntquaS.ttf", "AntquaSB.ttf"};
        s.fFaces["small fonts"] = {"Antqua.ttf", "AntquaB.ttf", "AntquaS.ttf", "AntquaSB.ttf"};
        return s;
    }();
    return state;
}

// The file of that name in the folder, matched case-insensitively (data sets come from systems that
// do not care about case); empty when there is none.
std::string FindFile(const std::string& folder, const std::string& name)
{
    if (name.empty()) return {};
    std::error_code ec;
    std::filesystem::path exact = std::filesystem::path(folder.empty() ? "." : folder) / name;
    if (std::filesystem::is_regular_file(exact, ec)) return exact.string();
    std::string wanted = Lower(name);
    for (std::filesystem::directory_iterator it(folder.empty() ? "." : folder, ec), end; !ec && it != end;
         it.increment(ec)) {
        if (Lower(it->path().filename().string()) == wanted && it->is_regular_file(ec)) return it->path().string();
    }
    return {};
}

struct Glyph {
    int32_t fLeft = 0;     // from the pen position to the bitmap's left column
    int32_t fTop = 0;      // from the baseline up to the bitmap's top row
    int32_t fWidth = 0;
    int32_t fRows = 0;
    int32_t fAdvance = 0;  // pixels
    int32_t fAdvance64 =
        0; // the same in 64ths of a pixel (a font set at its design advances keeps the fraction)
    std::vector<uint8_t> fBits;  // fRows x fWidth, 1 where the glyph is inked
};

#if defined(TV_HAVE_FREETYPE)
struct FtLibrary {
    FT_Library fLibrary = nullptr;
    FtLibrary()
    {
        if (FT_Init_FreeType(&fLibrary) != 0) {
            fLibrary = nullptr;
            return;
        }
        // Fixed here, so a FREETYPE_PROPERTIES setting of the environment cannot change the glyphs.
        FT_UInt interpreter = TT_INTERPRETER_VERSION_40;
        FT_Property_Set(fLibrary, "truetype", "interpreter-version", &interpreter);
    }
    ~FtLibrary()
    {
        if (fLibrary) FT_Done_FreeType(fLibrary);
    }
};

std::shared_ptr<FtLibrary> Library()
{
    static std::shared_ptr<FtLibrary> library = std::make_shared<FtLibrary>();
    return library;
}
#endif

}  // namespace

std::string FontLibraryVersion()
{
#if defined(TV_HAVE_FREETYPE)
    const std::shared_ptr<FtLibrary> library = Library();
    if (!library->fLibrary) return std::string();
    FT_Int major = 0, minor = 0, patch = 0;
    FT_Library_Version(library->fLibrary, &major, &minor, &patch);
    return std::to_string(major) + "." + std::to_string(minor) + "." + std::to_string(patch);
#else
    return std::string();
#endif
}

std::string FontFileRevision(const std::string& path)
{
#if defined(TV_HAVE_FREETYPE)
    const std::shared_ptr<FtLibrary> library = Library();
    FT_Face face = nullptr;
    if (!library->fLibrary || FT_New_Face(library->fLibrary, path.c_str(), 0, &face) != 0)
        return std::string();
    std::string revision;
    if (const auto* head = static_cast<const TT_Header*>(FT_Get_Sfnt_Table(face, FT_SFNT_HEAD))) {
        // A 16.16 fixed-point number; fonts write it to three decimals at most.
        const long thousandths = (long(head->Font_Revision) * 1000 + 0x8000) >> 16;
        char text[32];
        std::snprintf(text, sizeof text, "%ld.%02ld", thousandths / 1000, (thousandths % 1000 + 5) / 10);
        revision = text;
    }
    FT_Done_Face(face);
    return revision;
#else
    (void)path;
    return std::string();
#endif
}

class FontImpl {
public:
    explicit FontImpl(const FontSpec& request);
    ~FontImpl();

    const Glyph& GetGlyph(uint32_t code);
    // The pen's advance over the text in 64ths of a pixel, and the pixel a glyph starts at from it.
    int64_t Advance64(std::string_view text);
    int64_t PixelOf(int64_t pen64) const { return fDesignAdvances ? (pen64 + 32) >> 6 : pen64 >> 6; }
    int32_t fAscent = 0;
    int32_t fDescent = 0;
    int32_t fUnderlineOffset = 1;     // rows below the baseline
    int32_t fUnderlineThickness = 1;
    bool fHasFace = false;
    // Hinted only vertically, its glyphs set at their design advances (kVerticallyHintedFile).
    bool fDesignAdvances = false;

private:
    Glyph MakeGlyph(uint32_t code);
    Glyph MakeBoxGlyph(uint32_t code) const;

    int32_t fHeight = 0;
    bool fEmbolden = false;
    bool fSlant = false;
    std::unordered_map<uint32_t, Glyph> fGlyphs;
#if defined(TV_HAVE_FREETYPE)
    std::shared_ptr<FtLibrary> fLibrary;
    FT_Face fFace = nullptr;
    int32_t fPpem = 0;
#endif
};

FontImpl::FontImpl(const FontSpec& request)
{
    fHeight = request.fHeight > 0 ? std::min(request.fHeight, 1000) : kDefaultFontHeight;
    bool bold = request.fWeight >= 600;
    fSlant = request.fItalic;
    // Box glyphs when no face can be loaded: the layout still works, the text is legible as blocks.
    fAscent = (fHeight * 4 + 2) / 5;
    fDescent = fHeight - fAscent;
    fUnderlineOffset = std::max(1, fDescent / 2);
#if defined(TV_HAVE_FREETYPE)
    FontState& state = State();
    auto it = state.fFaces.find(Lower(request.fFaceName));
    if (it == state.fFaces.end()) it = state.fFaces.find("system");
    if (it == state.fFaces.end()) return;
    const FaceFiles& files = it->second;
    const bool small = fHeight <= kSmallCutCell;
    std::string path;
    if (bold) path = FindFile(state.fFolder, small ? files.fSmallBold : std::string());
    if (bold && path.empty()) path = FindFile(state.fFolder, files.fBold);
    if (path.empty()) {
        if (small) path = FindFile(state.fFolder, files.fSmallRegular);
        if (path.empty()) path = FindFile(state.fFolder, files.fRegular);
        fEmbolden = bold;
    }
    if (path.empty()) return;
    const std::string file = Lower(std::filesystem::path(path).filename().string());
    fDesignAdvances =
        fHeight < kSmallBookFaceCell && (file == kVerticallyHintedFile || file == kVerticallyHintedSmallFile);
    fLibrary = Library();
    if (fLibrary->fLibrary == nullptr || FT_New_Face(fLibrary->fLibrary, path.c_str(), 0, &fFace) != 0) {
        fFace = nullptr;
        return;
    }
    if (!FT_IS_SCALABLE(fFace) || fFace->units_per_EM == 0) {
        FT_Done_Face(fFace);
        fFace = nullptr;
        return;
    }
    // The cell height is the host's: the Windows ascent plus descent of the face, scaled.
    int64_t asc = fFace->ascender, desc = -int64_t(fFace->descender);
    if (auto* os2 = static_cast<TT_OS2*>(FT_Get_Sfnt_Table(fFace, FT_SFNT_OS2));
        os2 != nullptr && os2->version != 0xFFFF && os2->usWinAscent + os2->usWinDescent > 0) {
        asc = os2->usWinAscent;
        desc = os2->usWinDescent;
    }
    if (asc + desc <= 0) {
        asc = fFace->units_per_EM;
        desc = 0;
    }
    fPpem = int32_t(std::max<int64_t>(1, (int64_t(fHeight) * fFace->units_per_EM + (asc + desc) / 2) / (asc + desc)));
    FT_Set_Pixel_Sizes(fFace, 0, FT_UInt(fPpem));
    fAscent = int32_t((int64_t(fHeight) * asc + (asc + desc) / 2) / (asc + desc));
    fDescent = fHeight - fAscent;
    int64_t upem = fFace->units_per_EM;
    fUnderlineOffset = std::max<int32_t>(1, int32_t((-int64_t(fFace->underline_position) * fPpem + upem / 2) / upem));
    fUnderlineThickness = std::max<int32_t>(1, int32_t((int64_t(fFace->underline_thickness) * fPpem + upem / 2) / upem));
    fHasFace = true;
#else
    (void)bold;
#endif
}

FontImpl::~FontImpl()
{
#if defined(TV_HAVE_FREETYPE)
    if (fFace) FT_Done_Face(fFace);
#endif
}

const Glyph& FontImpl::GetGlyph(uint32_t code)
{
    auto it = fGlyphs.find(code);
    if (it != fGlyphs.end()) return it->second;
    return fGlyphs.emplace(code, MakeGlyph(code)).first->second;
}

int64_t FontImpl::Advance64(std::string_view text)
{
    int64_t pen = 0;
    for (char c : text) pen += GetGlyph(CodePoint(c)).fAdvance64;
    return pen;
}

Glyph FontImpl::MakeBoxGlyph(uint32_t code) const
{
    Glyph g;
    g.fAdvance = std::max(1, fHeight / 2);
    g.fAdvance64 = g.fAdvance * 64;
    if (code == ' ' || code < 0x20) return g;
    g.fLeft = 0;
    g.fTop = fAscent;
    g.fWidth = std::max(1, g.fAdvance - 1);
    g.fRows = std::max(1, fAscent);
    g.fBits.assign(size_t(g.fWidth) * size_t(g.fRows), 0);
    for (int32_t y = 0; y < g.fRows; ++y)
        for (int32_t x = 0; x < g.fWidth; ++x)
            if (y == 0 || y == g.fRows - 1 || x == 0 || x == g.fWidth - 1) g.fBits[size_t(y * g.fWidth + x)] = 1;
    return g;
}

Glyph FontImpl::MakeGlyph(uint32_t code)
{
    // Line breaks and other controls take no room.
    if (code < 0x20) return Glyph{};
#if defined(TV_HAVE_FREETYPE)
    if (fFace == nullptr) return MakeBoxGlyph(code);
    Glyph g;
    FT_UInt index = FT_Get_Char_Index(fFace, code);
    int32_t loadFlags = fDesignAdvances ? FT_LOAD_TARGET_LIGHT : FT_LOAD_TARGET_MONO;
    if (fEmbolden || fSlant) loadFlags |= FT_LOAD_NO_BITMAP;
    if (FT_Load_Glyph(fFace, index, loadFlags) != 0) return MakeBoxGlyph(code);
    FT_GlyphSlot slot = fFace->glyph;
    FT_Pos extra = 0;
    if (slot->format == FT_GLYPH_FORMAT_OUTLINE) {
        if (fEmbolden) {
            extra = std::max<FT_Pos>(64, FT_Pos(fPpem) * 64 / 24) & ~63;
            FT_Outline_EmboldenXY(&slot->outline, extra, 0);
        }
        if (fSlant) {
            FT_Matrix shear{0x10000, 0x0366A, 0, 0x10000};
            FT_Outline_Transform(&slot->outline, &shear);
        }
    }
    // The small book face is rendered in grey levels and inked where a quarter of a pixel is covered: its
    // hairlines (a t's bar, a 1's flag, the serifs) then keep a pixel, which a plain monochrome rendering of
    // its vertically hinted outlines drops.
    if (FT_Render_Glyph(slot, fDesignAdvances ? FT_RENDER_MODE_NORMAL : FT_RENDER_MODE_MONO) != 0)
        return MakeBoxGlyph(code);
    g.fAdvance = int32_t((slot->advance.x + extra + 32) >> 6);
    // The design advance (16.16) in 64ths, widened as the outline was.
    g.fAdvance64 =
        fDesignAdvances ? int32_t(((slot->linearHoriAdvance + 512) >> 10) + extra) : g.fAdvance * 64;
    // Its word space is as wide as three eighths of the letters' size at least: the face's own quarter of
    // it stood no wider than the gaps its letters leave at these sizes ("thisscreen").
    if (fDesignAdvances && code == ' ') g.fAdvance64 = std::max(g.fAdvance64, fPpem * 64 * 3 / 8);
    const FT_Bitmap& bm = slot->bitmap;
    g.fLeft = slot->bitmap_left;
    g.fTop = slot->bitmap_top;
    g.fWidth = int32_t(bm.width);
    g.fRows = int32_t(bm.rows);
    g.fBits.assign(size_t(g.fWidth) * size_t(g.fRows), 0);
    for (int32_t y = 0; y < g.fRows; ++y) {
        const unsigned char* row = bm.buffer + int64_t(y) * bm.pitch;
        for (int32_t x = 0; x < g.fWidth; ++x) {
            const uint8_t least = fDesignAdvances ? kLeastInkedCoverage : 128;
            uint8_t on = bm.pixel_mode == FT_PIXEL_MODE_MONO ? ((row[x >> 3] >> (7 - (x & 7))) & 1)
                                                             : (row[x] >= least ? 1 : 0);
            g.fBits[size_t(y * g.fWidth + x)] = on;
        }
    }
    return g;
#else
    return MakeBoxGlyph(code);
#endif
}

Font::Font(const FontSpec& request) : fSpec(request)
{
    FontState& state = State();
    std::string key = Lower(request.fFaceName) + '\x1f' + std::to_string(request.fHeight) + '\x1f' +
                      std::to_string(request.fWeight >= 600 ? 700 : 400) + (request.fItalic ? "i" : "");
    auto it = state.fCache.find(key);
    if (it == state.fCache.end()) it = state.fCache.emplace(key, std::make_shared<FontImpl>(request)).first;
    fImpl = it->second;
}

int32_t Font::Ascent() const { return fImpl ? fImpl->fAscent : 0; }
int32_t Font::Descent() const { return fImpl ? fImpl->fDescent : 0; }
bool Font::HasFace() const { return fImpl && fImpl->fHasFace; }

int32_t Font::MeasureWidth(std::string_view text) const
{
    if (!fImpl) return 0;
    return int32_t(std::clamp<int64_t>(fImpl->PixelOf(fImpl->Advance64(text)), 0, INT32_MAX));
}

void SetFontFolder(std::string folder)
{
    State().fFolder = std::move(folder);
    FlushFonts();
}

const std::string& FontFolder() { return State().fFolder; }

void MapFace(std::string faceName, std::string regularFile, std::string boldFile)
{
    State().fFaces[Lower(faceName)] = {std::move(regularFile), std::move(boldFile), "", ""};
    FlushFonts();
}

void MapSmallCut(std::string faceName, std::string regularFile, std::string boldFile)
{
    FaceFiles& files = State().fFaces[Lower(faceName)];
    files.fSmallRegular = std::move(regularFile);
    files.fSmallBold = std::move(boldFile);
    FlushFonts();
}

void MapDefaultFaces()
{
    State().fFaces.clear();
    MapFace("Belwe Bd BT", "WeBeBd__.ttf");
    MapFace("Book Antiqua", "Antqua.ttf", "AntquaB.ttf");
    MapFace("System", "AntquaB.ttf", "AntquaB.ttf");
    MapFace("MS Sans Serif", "Antqua.ttf", "AntquaB.ttf");
    MapFace("Small Fonts", "Antqua.ttf", "AntquaB.ttf");
    for (const char* face : {"Book Antiqua", "MS Sans Serif", "Small Fonts"})
        MapSmallCut(face, "AntquaS.ttf", "AntquaSB.ttf");
    MapSmallCut("System", "AntquaSB.ttf", "AntquaSB.ttf");
}

void FlushFonts() { State().fCache.clear(); }

std::vector<std::string> UnusableFontFiles()
{
    std::vector<std::string> unusable;
#if defined(TV_HAVE_FREETYPE)
    const FontState& state = State();
    std::vector<std::string> names;
    for (const auto& [face, files] : state.fFaces)
        for (const std::string* name : {&files.fRegular, &files.fBold, &files.fSmallRegular, &files.fSmallBold})
            if (!name->empty() && std::find(names.begin(), names.end(), Lower(*name)) == names.end())
                names.push_back(Lower(*name));
    const std::shared_ptr<FtLibrary> library = Library();
    std::error_code ec;
    const std::string folder = state.fFolder.empty() ? std::string(".") : state.fFolder;
    for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (std::find(names.begin(), names.end(), Lower(name)) == names.end()) continue;
        bool usable = false;
        std::error_code typeError;
        if (it->is_regular_file(typeError) && library->fLibrary) {
            FT_Face face = nullptr;
            if (FT_New_Face(library->fLibrary, it->path().c_str(), 0, &face) == 0) {
                usable = FT_IS_SCALABLE(face) && face->units_per_EM != 0;
                FT_Done_Face(face);
            }
        }
        if (!usable) unusable.push_back(name);
    }
    std::sort(unusable.begin(), unusable.end());
#endif
    return unusable;
}

namespace {

// Draws one line; underline is drawn under the whole advance.
int32_t DrawLineOfText(Image& dst, const Font& font, int32_t x, int32_t baseline, std::string_view text,
                       uint8_t value, const Region* clip)
{
    FontImpl* impl = font.Impl();
    if (impl == nullptr || dst.IsEmpty()) return 0;
    int64_t pen64 = 0;
    const int32_t w = dst.Width(), h = dst.Height();
    for (char c : text) {
        const Glyph& g = impl->GetGlyph(CodePoint(c));
        int64_t gx = x + impl->PixelOf(pen64) + g.fLeft, gy = int64_t(baseline) - g.fTop;
        pen64 += g.fAdvance64;
        if (g.fBits.empty() || gx >= w || gy >= h || gx + g.fWidth <= 0 || gy + g.fRows <= 0) continue;
        int32_t r0 = int32_t(std::max<int64_t>(0, -gy)), r1 = int32_t(std::min<int64_t>(g.fRows, h - gy));
        int32_t c0 = int32_t(std::max<int64_t>(0, -gx)), c1 = int32_t(std::min<int64_t>(g.fWidth, w - gx));
        for (int32_t r = r0; r < r1; ++r) {
            int32_t y = int32_t(gy + r);
            uint8_t* line = dst.Line(y);
            const uint8_t* bits = g.fBits.data() + size_t(r) * size_t(g.fWidth);
            for (int32_t cc = c0; cc < c1; ++cc) {
                if (!bits[cc]) continue;
                int32_t px = int32_t(gx + cc);
                if (clip == nullptr || clip->Contains(px, y)) line[px] = value;
            }
        }
    }
    const int64_t pen = x + impl->PixelOf(pen64);
    if (font.Request().fUnderline && pen > x) {
        int32_t top = baseline + impl->fUnderlineOffset;
        IntRect bar{x, top, int32_t(std::min<int64_t>(pen, INT32_MAX)), top + impl->fUnderlineThickness};
        FillRect(dst, bar, value, clip);
    }
    return int32_t(std::clamp<int64_t>(pen - x, 0, INT32_MAX));
}

// Splits the text into the lines the flags give.
std::vector<std::string_view> LayOut(const Font& font, int32_t width, std::string_view text, uint32_t flags)
{
    std::vector<std::string_view> lines;
    if (flags & kTextSingleLine) {
        lines.push_back(text);
        return lines;
    }
    size_t start = 0;
    while (true) {
        // A line feed, a carriage return (the game's texts break lines with it) or the pair ends a line.
        size_t end = text.find_first_of("\r\n", start);
        std::string_view para = text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
        if (!(flags & kTextWordBreak)) {
            lines.push_back(para);
        } else {
            // Greedy: words go on the line while they fit; a word wider than the line stands alone.
            size_t lineStart = 0;
            while (true) {
                size_t pos = lineStart;
                size_t lastFit = std::string_view::npos;
                while (pos < para.size()) {
                    size_t wordEnd = para.find(' ', pos);
                    if (wordEnd == std::string_view::npos) wordEnd = para.size();
                    int32_t w = font.MeasureWidth(para.substr(lineStart, wordEnd - lineStart));
                    if (w > width && lastFit != std::string_view::npos) break;
                    lastFit = wordEnd;
                    pos = wordEnd;
                    while (pos < para.size() && para[pos] == ' ') ++pos;
                }
                if (lastFit == std::string_view::npos) lastFit = para.size();
                lines.push_back(para.substr(lineStart, lastFit - lineStart));
                size_t next = lastFit;
                while (next < para.size() && para[next] == ' ') ++next;
                if (next >= para.size()) break;
                lineStart = next;
            }
        }
        if (end == std::string_view::npos) break;
        start = end + 1;
        if (text[end] == '\r' && start < text.size() && text[start] == '\n') ++start;
    }
    return lines;
}

}  // namespace

namespace {
TextDrawObserver gTextDrawObserver = nullptr;
}  // namespace

TextDrawObserver SetTextDrawObserver(TextDrawObserver observer)
{
    return std::exchange(gTextDrawObserver, observer);
}

int32_t DrawTextLine(Image& dst, const Font& font, int32_t x, int32_t baseline, std::string_view text,
                     uint8_t value, const Region* clip)
{
    if (gTextDrawObserver && font.IsValid()) {
        const int32_t top = baseline - font.Ascent();
        gTextDrawObserver(TextDrawn{&dst, &font, IntRect{x, top, x + font.MeasureWidth(text), top + font.Height()},
                                    text, kTextSingleLine, value, clip, true});
    }
    return DrawLineOfText(dst, font, x, baseline, text, value, clip);
}

int32_t DrawTextBox(Image& dst, const Font& font, IntRect rect, std::string_view text, uint32_t flags,
                    uint8_t value, const Region* clip)
{
    if (!font.IsValid()) return 0;
    if (gTextDrawObserver) gTextDrawObserver(TextDrawn{&dst, &font, rect, text, flags, value, clip, false});
    int32_t width = int32_t(std::clamp<int64_t>(rect.Width(), 0, INT32_MAX));
    std::vector<std::string_view> lines = LayOut(font, width, text, flags);
    int64_t y = rect.top;
    for (std::string_view line : lines) {
        if (y > dst.Height() + font.Height()) break;
        int64_t lineWidth = font.MeasureWidth(line);
        int64_t x = rect.left;
        if (flags & kTextCenter) x = rect.left + (int64_t(width) - lineWidth) / 2;
        else if (flags & kTextRight) x = rect.right - lineWidth;
        int64_t baseline = y + font.Ascent();
        if (baseline >= -font.Height()) {
            DrawLineOfText(dst, font, int32_t(std::clamp<int64_t>(x, INT32_MIN / 2, INT32_MAX / 2)),
                           int32_t(std::clamp<int64_t>(baseline, INT32_MIN / 2, INT32_MAX / 2)), line, value, clip);
        }
        y += font.Height();
    }
    return int32_t(std::min<int64_t>(int64_t(lines.size()) * font.Height(), INT32_MAX));
}

IntPoint MeasureTextBox(const Font& font, int32_t width, std::string_view text, uint32_t flags)
{
    if (!font.IsValid()) return {};
    std::vector<std::string_view> lines = LayOut(font, std::max(width, 0), text, flags);
    int32_t widest = 0;
    for (std::string_view line : lines) widest = std::max(widest, font.MeasureWidth(line));
    return {widest, int32_t(std::min<int64_t>(int64_t(lines.size()) * font.Height(), INT32_MAX))};
}

}  // namespace os
