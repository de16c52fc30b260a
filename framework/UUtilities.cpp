// The screens' small helpers.
#include "framework/UUtilities.h"

#include <array>

#include "framework/DisplayMgr.h"
#include "framework/UTextWidgets.h"
#include "framework/UViewMgr.h"
#include "oslayer/File.h"
#include "oslayer/Fs.h"
#include "oslayer/GfxRegion.h"
#include "oslayer/ResMod.h"
#include "oslayer/Window.h"
#include "platform/ResourceMgr.h"
#include "platform/Toolbox.h"

namespace {

// The palette index of each text colour id, 11111 first.
constexpr std::array<int16_t, kLastTextColorId - kFirstTextColorId + 1> kTextColorIndices = {
    0, 19, 203, 92, 210, 40, 1, 1, 42, 201, 27, 48, 200, 227};

// Colour id 0 is the default text style's colour, black; read as a palette index it would be the white of
// entry 0 (text colour 11111).
constexpr int32_t kDefaultTextColorId = 0;
constexpr int16_t kBlackIndex = 255;
constexpr int16_t kLargeTextFont = 1; // 12 points and more
constexpr int16_t kSmallTextFont = 3;
constexpr int16_t kLargeTextSize = 12;
constexpr int32_t kRightButtonKey = 2;
constexpr int32_t kRightButtonStandIn = 'D';
constexpr const char* kEllipsis = "...";
constexpr size_t kShortestCutText = 4; // one character and the dots: never kept

// Flips a rectangle between rows counted from the top and rows counted from the bottom. The old
// bottom gives the new top, so top stays above bottom: with height 100, rows 10 to 30 become 70 to
// 90. Applying it twice gives the original back.
Rect MirrorRows(const Rect& r, int32_t height)
{
    return Rect{r.left, height - r.bottom, r.right, height - r.top};
}

// Null both for a null view and for a view of another class, so callers need only one test.
TStaticText* AsText(TView* view)
{
    return dynamic_cast<TStaticText*>(view);
}

} // namespace

// ---- Colours and styles ----

COLORREF ColorIdToColorRef(int32_t colorId)
{
    // The first id maps to entry 0 of the table: 11115 gives entry 4, palette index 210. The range
    // test keeps the subtraction inside the array.
    if (colorId >= kFirstTextColorId && colorId <= kLastTextColorId)
        return PaletteIndex(kTextColorIndices[size_t(colorId - kFirstTextColorId)]);
    if (colorId == kDefaultTextColorId) return PaletteIndex(kBlackIndex);
    // Masking drops the high half, so 0x10005 gives index 5.
    return PaletteIndex(colorId & 0xFFFF);
}

TextStyleRec MakeTextStyle(int16_t face, int16_t size, int32_t colorId)
{
    (void)face; // the game's texts are plain whatever the caller names
    return TextStyleRec{size >= kLargeTextSize ? kLargeTextFont : kSmallTextFont, 0, size,
                        ColorIdToColorRef(colorId)};
}

// Unlike MakeTextStyle, this passes the face and font through unchanged; only the colour is still
// translated from its id.
TextStyleRec MakeTextStyleEx(int16_t face, int16_t size, int32_t colorId, int16_t font)
{
    return TextStyleRec{font, face, size, ColorIdToColorRef(colorId)};
}

namespace {

// Changes the current port and saves nothing, so the style holds for later text drawing until
// someone sets another.
void ApplyPortStyle(const TextStyleRec& style)
{
    TextFont(style.fFamily);
    TextFace(style.fFace);
    TextSize(style.fSize);
    SetForeColor(style.fColor);
}

} // namespace

void SetPortTextStyle(int16_t face, int16_t size, int32_t colorId)
{
    ApplyPortStyle(MakeTextStyle(face, size, colorId));
}

void SetPortTextStyleEx(int16_t face, int16_t size, int32_t colorId, int16_t font)
{
    ApplyPortStyle(MakeTextStyleEx(face, size, colorId, font));
}

// ---- Text views ----

void SetupTextView(TView* view, int16_t face, int16_t size, int32_t colorId, int16_t justification,
                   const char* text)
{
    // A failed lookup in SetupTextViewById also arrives here as a null view, so a missing view and
    // one that is no static text end in the same report.
    TStaticText* textView = AsText(view);
    if (!textView) {
        ReportAssertion("UUtilities");
        return;
    }
    textView->SetTextStyle(MakeTextStyle(face, size, colorId), false);
    textView->SetJustification(justification, false);
    // Null leaves the view's present text alone, while an empty string replaces it.
    if (text) textView->SetText(text, false);
}

void SetupTextViewFromList(TView* view, int16_t face, int16_t size, int32_t colorId, int16_t justification,
                           int32_t list, int32_t index)
{
    std::string text;
    // Without a resource manager the text stays empty and is still passed on as a non-null string,
    // so the view's old text is cleared.
    if (gResourceMgr) gResourceMgr->GetIndString(text, list, index);
    SetupTextView(view, face, size, colorId, justification, text.c_str());
}

void SetupTextViewById(FourCC identifier, int16_t face, int16_t size, int32_t colorId, int16_t justification,
                       const char* text)
{
    SetupTextView(FindMainSubview(identifier), face, size, colorId, justification, text);
}

TView* FindMainSubview(FourCC identifier)
{
    TView* main = gDisplayMgr ? gDisplayMgr->GetMainView() : nullptr;
    return main ? main->FindSubView(identifier) : nullptr;
}

// The second colour's id comes before the style's. Both are plain integers, so swapped arguments
// compile without complaint.
void SetDropShadowTextStyle(TDropShadowText* view, int16_t face, int16_t size, int32_t secondColorId,
                            int32_t styleColorId)
{
    if (!view) {
        ReportAssertion("UUtilities");
        return;
    }
    view->SetTextStyle(MakeTextStyle(face, size, styleColorId), false);
    view->fSecondColor = ColorIdToColorRef(secondColorId);
}

void SetDropShadowNumberTextStyle(TDropShadowNumberText* view, int16_t face, int16_t size,
                                  int32_t secondColorId, int32_t styleColorId)
{
    if (!view) {
        ReportAssertion("UUtilities");
        return;
    }
    view->SetTextStyle(MakeTextStyle(face, size, styleColorId), false);
    view->fSecondColor = ColorIdToColorRef(secondColorId);
}

// ---- Help texts ----

void SetViewHelpText(const std::string& text, TView* view)
{
    if (!view) {
        ReportAssertion("UUtilities");
        return;
    }
    view->SetHelpText(text);
}

void SetViewHelpText2(const std::string& text, TView* view)
{
    SetViewHelpText(text, view);
}

void SetHelpString(int32_t list, int32_t index, TView* view)
{
    std::string text;
    // The index is passed on as it is, whereas ListItemText adds one to its item number.
    if (gResourceMgr) gResourceMgr->GetIndString(text, list, index);
    SetViewHelpText(text, view);
}

void SetHelpString2(int32_t list, int32_t index, TView* view)
{
    SetHelpString(list, index, view);
}

void SetHelpStringById(int32_t list, int32_t index, FourCC identifier)
{
    SetHelpString(list, index, FindMainSubview(identifier));
}

void SetHelpStringById2(int32_t list, int32_t index, FourCC identifier)
{
    SetHelpStringById(list, index, identifier);
}

TView* SetHelpTextById(const char* text, FourCC identifier)
{
    TView* view = FindMainSubview(identifier);
    // A std::string must not be built from a null pointer, so null becomes an empty help text. A
    // view that was not found is reported by SetViewHelpText and returned as null.
    SetViewHelpText(text ? text : "", view);
    return view;
}

TView* SetHelpTextById2(const char* text, FourCC identifier)
{
    return SetHelpTextById(text, identifier);
}

// ---- Pictures, events, timing, keys ----

bool PictureExists(int16_t pictureId)
{
    // Asked of the modules themselves: the cache also holds the blanks made for missing numbers.
    if (!gResourceMgr || pictureId < 0) return false;
    const os::ResKey type = os::ResKey::Id(os::kResTypeBitmap);
    // A module may hold the picture under a name or a number: picture 123 is sought as "123.BMP"
    // and then as id 123. The cast keeps the value because negative ids have already been turned
    // away.
    const os::ResKey keys[2] = {os::ResKey::Name(std::to_string(pictureId) + ".BMP"),
                                os::ResKey::Id(uint16_t(pictureId))};
    for (int32_t slot = 0; slot < kNumPictureSlots; ++slot) {
        const os::ResModule* module = gResourceMgr->PictureModule(slot);
        // An empty slot is skipped and does not end the search, since later slots may still hold a
        // module.
        if (!module) continue;
        for (const os::ResKey& key : keys)
            if (module->Find(type, key)) return true;
    }
    return false;
}

GWorldPtr NewWidgetWorld(const Rect& bounds)
{
    GWorldPtr world = nullptr;
    if (gDisplayMgr)
        gDisplayMgr->NewWorld(&world, 8, bounds);
    else
        NewGWorld(&world, 8, bounds);
    return world;
}

GWorldPtr MakeGWorldFromPicture(int16_t pictureId)
{
    // Must come before GetPicture, which could otherwise deliver a blank for a missing number and
    // hide that the picture does not exist.
    if (!PictureExists(pictureId)) return nullptr;
    PicHandle picture = GetPicture(pictureId);
    if (!picture || !*picture) return nullptr;
    // The same frame serves as the world's bounds and as the drawing rectangle, so the picture is
    // drawn unscaled.
    const Rect frame = (*picture)->fFrame;
    GWorldPtr world = NewWidgetWorld(frame);
    if (world) {
        GWorldPtr keptWorld = nullptr;
        GDHandle keptDevice = nullptr;
        // The caller's world and device are kept and put back after drawing; otherwise the
        // caller's next drawing would land in the new world.
        GetGWorld(&keptWorld, &keptDevice);
        SetGWorld(world, nullptr);
        PenNormal();
        DrawPicture(picture, frame);
        SetGWorld(keptWorld, keptDevice);
    }
    // Outside the test above, so the picture is released even when no world could be made.
    DisposePicture(picture);
    return world;
}

void CopyWorldToPort(GWorldPtr world, const Rect& source, const Rect& destination, bool transparent)
{
    if (!world || !world->fImage || !gCurrentPort) return;
    const os::Image& from = *world->fImage;
    // A port without an image of its own counts as the screen too.
    const bool toScreen = gCurrentPort == &gScreenPort || !gCurrentPort->fPortBits.fImage;
    Rect src = source;
    Rect dst = destination;
    if (toScreen) {
        // The transparent copy to the screen counts the source's buffer rows, the plain one its image rows.
        if (transparent && !from.IsTopDown()) src = MirrorRows(source, from.Height());
    } else {
        // Between worlds both rectangles count buffer rows.
        if (!from.IsTopDown()) src = MirrorRows(source, from.Height());
        const os::Image* to = gCurrentPort->fPortBits.fImage;
        // Each side is mirrored by its own height, as the two images may differ in size and row
        // order. In a bottom-up image of 480 rows, rows 0 to 20 become 460 to 480.
        if (!to->IsTopDown()) dst = MirrorRows(destination, to->Height());
    }
    // The transparent mode leaves out pixels of the back colour, so it has to be set before the
    // copy.
    if (transparent) BackColorIndex(16);
    CopyBits(world->fPortBits, gCurrentPort->fPortBits, src, dst,
             transparent ? kTransparentMode : kSrcCopyMode, nullptr);
    // The back colour ends at index 19 whatever it was before; a caller needing another must set
    // it again.
    if (transparent) BackColorIndex(19);
}

void DrawImageInFrame(const os::Image& image, const Rect& frameRect, int32_t transparent, RgnHandle excluded)
{
    if (image.IsEmpty()) return;
    const os::IntRect to{frameRect.left, frameRect.top, frameRect.right, frameRect.bottom};
    // Index 0 is a valid transparent index, so only negative values ask for a plain copy.
    const os::RasterOp op = transparent >= 0 ? os::RasterOp::kTransparent : os::RasterOp::kCopy;
    // A current world takes the image directly; the focus clip and the excluded region apply only
    // to drawing on the screen.
    if (os::Image* world = GetCurrentWorldImage()) {
        os::StretchCopy(image, image.Bounds(), *world, to, op, transparent);
        return;
    }
    const Rect& focus = GetFocusClip();
    os::Region clip(os::IntRect{focus.left, focus.top, focus.right, focus.bottom});
    // The region is subtracted only when the handle, what it points to and its region flag are all
    // set; otherwise the focus clip stands alone.
    if (excluded && *excluded && (*excluded)->fHasRegion)
        clip = os::Region::Combine(clip, (*excluded)->fRegion, os::RegionOp::kDiff);
    os::StretchCopy(image, image.Bounds(), ScreenImage(), to, op, transparent, &clip);
}

void PostViewEvent(TView* view, int32_t number, TEventHandler* source)
{
    if (!view) {
        ReportAssertion("UUtilities");
        return;
    }
    auto* event = new TEvent();
    // The number goes into both fields, so a handler reading either one sees the same value.
    event->fValue = number;
    event->fNumber = number;
    event->fSource = source;
    event->fTarget = view;
    // The event is neither used nor freed here after this call.
    view->PostEvent(event);
}

void WaitTicks(int32_t ticks)
{
    Delay(ticks, nullptr);
}

bool IsKeyDown(int32_t virtualKey)
{
    return os::IsKeyDownNow(virtualKey == kRightButtonKey ? kRightButtonStandIn : virtualKey);
}

int32_t FindBucket(std::span<const int32_t> widths, int32_t value)
{
    // Kept in 64 bits so that repeated subtraction cannot overflow. With widths 10, 20, 30, value
    // 9 gives 0, 10 and 29 give 1, 30 gives 2 and 60 gives 3, which is one past the last bucket.
    // Callers must check for that before using the result as an index.
    int64_t left = value;
    int32_t index = 0;
    for (const int32_t width : widths) {
        left -= width;
        if (left < 0) return index;
        ++index;
    }
    return index;
}

std::string ListItemText(int32_t list, int32_t item)
{
    const ViewMgrGameHooks& link = GetViewMgrGameHooks();
    // The game's link gets the item number unshifted; only the string list below counts from 1.
    if (link.fListString) return link.fListString(list, item);
    std::string text;
    if (gResourceMgr) gResourceMgr->GetIndString(text, list, item + 1);
    return text;
}

void PlayWidgetSound(int32_t soundId)
{
    const ViewMgrGameHooks& link = GetViewMgrGameHooks();
    if (link.fPlaySound) link.fPlaySound(soundId);
}

// ---- Files and texts ----

int32_t ReadTextLine(char* buffer, int32_t count, os::File& file)
{
    if (!buffer) return 0;
    int32_t stored = 0;
    // The count is tested before reading, so when the buffer is full the next character stays in
    // the file for the next call.
    while (stored < count) {
        char c = 0;
        if (file.Read(&c, 1) != 1) break;
        // Only one end character is consumed: "ab", CR, LF, "cd" gives lengths 2, 0 and 2 on
        // successive calls. A result of 0 can therefore mean an empty line as well as the end of
        // the file.
        if (c == 0 || c == '\n' || c == '\r') break;
        buffer[stored++] = c;
    }
    buffer[stored] = 0;
    return stored;
}

bool FileExists(const std::string& path)
{
    return os::FileExists(path);
}

bool DeleteFileAt(const std::string& path)
{
    return os::RemoveFile(path);
}

void PaintSlate(const Rect& rect)
{
    // The fill comes first because the frame is drawn inside the same rectangle and would be
    // painted over.
    SetForeColor(os::MakeRGB(34, 26, 20)); // the wells' colour
    PaintRect(rect);
    SetForeColor(os::MakeRGB(186, 140, 84)); // and their bevel's
    FrameRect(rect);
    SetForeColor(os::MakeRGB(0, 0, 0));
}

void TruncateTextToWidth(std::string& text, int32_t width)
{
    if (StringWidth(text) <= width) return;
    std::string kept = text;
    std::string candidate;
    // The whole text is already known to be too wide, so one character goes before the first
    // measurement: "Hello" is tried as "Hell...", then "Hel...". The dots are measured along with
    // the rest.
    do {
        if (kept.empty()) break;
        kept.pop_back();
        candidate = kept + kEllipsis;
    } while (StringWidth(candidate) > width && candidate.size() > kShortestCutText);
    // A candidate of four characters, such as "H...", is dropped even if it fits; the shortest
    // result kept has two characters before the dots.
    text = candidate.size() <= kShortestCutText ? std::string() : candidate;
}

std::string MakeErrorReport(int32_t codeA, int32_t codeB, int32_t where, const char* sourceFile, int32_t line,
                            const char* compileDate, const char* compileTime)
{
    // The place comes first although it is the third parameter: codes 5 and 7 at place 3 give
    // "ERROR (3,5,7)". Null strings are replaced by empty ones, since appending a null pointer is
    // undefined.
    return "ERROR (" + std::to_string(where) + "," + std::to_string(codeA) + "," + std::to_string(codeB) +
           ")\n\nPlease record this information:\n'" + (sourceFile ? sourceFile : "") + "' (line " +
           std::to_string(line) + ") compiled " + (compileDate ? compileDate : "") + " at " +
           (compileTime ? compileTime : "");
}

void ReportError(int32_t codeA, int32_t codeB, int32_t where, const char* sourceFile, int32_t line,
                 const char* compileDate, const char* compileTime)
{
    // Without a view manager the report is dropped silently.
    if (gViewMgr)
        gViewMgr->ShowMessage(
            MakeErrorReport(codeA, codeB, where, sourceFile, line, compileDate, compileTime),
            MessagePictureSpec{});
}
