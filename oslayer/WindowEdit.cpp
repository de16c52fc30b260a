// The layer's own edit control: one line of text with caret, selection, alignment and a character limit,
// typed into through WM_CHAR (SDL text input, or scripted characters headless) and drawn over its parent.
#include "oslayer/WindowBackend.h"
#include "oslayer/WindowKeys.h"
#include "oslayer/WindowMessages.h"
#include "oslayer/WindowSurface.h"
#include "oslayer/WindowSurfaceState.h"

#include <algorithm>
#include <utility>

namespace os {

using namespace surface;

namespace {

// Runs a one-line text field as a child surface with an EditRec and its own message handler.
// Characters, keys and clicks change the text and the selection, whose fSelStart is the fixed end
// and fSelEnd the caret, both as byte offsets. After a text change the caret is scrolled into
// view, the frame is marked changed and the parent is sent WM_COMMAND with EN_UPDATE. The field is
// painted straight into the composed frame, with a text colour asked from the parent.
constexpr int32_t kEditMargin = 2; // pixels between the border and the text

EditRec* EditOf(SurfaceId id)
{
    SurfaceRec* rec = Find(id);
    return rec ? rec->fEdit.get() : nullptr;
}

const Font& FontOf(EditRec& e)
{
    // A field without a valid font gets the default one on first use, which is why the measuring
    // helpers take a non-const record.
    if (!e.fFont.IsValid()) e.fFont = Font(FontSpec{});
    return e.fFont;
}

int32_t Length(const EditRec& e)
{
    return int32_t(e.fText.size());
}

int32_t SelLow(const EditRec& e)
{
    // A selection can run backwards: start 5 and end 2 cover bytes 2 to 4, with the caret at 2.
    return std::min(e.fSelStart, e.fSelEnd);
}

int32_t SelHigh(const EditRec& e)
{
    return std::max(e.fSelStart, e.fSelEnd);
}

// Whether the text is wider than the field holds: it then starts at the left and scrolls, whatever the
// field's alignment, so that the caret stays in view (centred, it showed its middle and the caret typed at
// its end went out of sight).
bool Overflows(EditRec& e, int32_t width)
{
    // A field 100 pixels wide holds 96 pixels of text; at 97 it overflows.
    return FontOf(e).MeasureWidth(e.fText) > width - 2 * kEditMargin;
}

// Where the text starts, in client pixels, before scrolling.
int32_t TextLeft(EditRec& e, int32_t width)
{
    if (Overflows(e, width)) return kEditMargin;
    const int32_t textWidth = FontOf(e).MeasureWidth(e.fText);
    switch (e.fAlign) {
    case EditAlign::kCenter:
        return (width - textWidth) / 2;
    case EditAlign::kRight:
        return width - kEditMargin - textWidth;
    case EditAlign::kLeft:
    default:
        return kEditMargin;
    }
}

// The client x just before the character at index, scrolling included. An index equal to the
// length gives the end of the text.
int32_t CharX(EditRec& e, int32_t width, int32_t index)
{
    index = std::clamp(index, 0, Length(e));
    return TextLeft(e, width) - e.fScroll +
           FontOf(e).MeasureWidth(std::string_view(e.fText).substr(0, index));
}

void ScrollCaretIntoView(SurfaceRec& rec)
{
    EditRec& e = *rec.fEdit;
    const int32_t width = int32_t(rec.fRect.Width());
    // Centred or right-aligned text that fits is not scrolled, so an offset left from longer text
    // is dropped.
    if (e.fAlign != EditAlign::kLeft && !Overflows(e, width)) {
        e.fScroll = 0;
        return;
    }
    // Adding the scroll back gives a position that stays fixed while fScroll changes below. With
    // width 100, a caret at 150 sets the scroll to 52 and shows at 98; moved back to 30, it sets
    // 28 and shows at 2.
    const int32_t x = CharX(e, width, e.fSelEnd) + e.fScroll; // unscrolled
    if (x - e.fScroll > width - kEditMargin) e.fScroll = x - (width - kEditMargin);
    if (x - e.fScroll < kEditMargin) e.fScroll = std::max(0, x - kEditMargin);
}

// The parent's handler runs inside SendMessage and may destroy the field, so callers make this
// their last step and do not touch the record afterwards.
void NotifyChanged(SurfaceRec& rec)
{
    ScrollCaretIntoView(rec);
    State().fChanged = true;
    SendMessage(rec.fParent, WM_COMMAND, MakeCommandWParam(rec.fEdit->fControlId, EN_UPDATE),
                static_cast<intptr_t>(rec.fId));
}

// Serves typing and deleting alike: an empty selection makes it an insertion, an empty text a
// deletion. The caret ends up behind the new text. The character limit is not checked here but in
// TypeChar.
void ReplaceSelection(SurfaceRec& rec, std::string_view with)
{
    EditRec& e = *rec.fEdit;
    const int32_t low = SelLow(e), high = SelHigh(e);
    e.fText.replace(size_t(low), size_t(high - low), with);
    e.fSelStart = e.fSelEnd = low + int32_t(with.size());
}

int32_t NearestChar(EditRec& e, int32_t width, int32_t x)
{
    int32_t best = 0, bestDistance = 0x7FFFFFFF;
    for (int32_t i = 0; i <= Length(e); ++i) {
        const int32_t d = std::abs(CharX(e, width, i) - x);
        // The strict comparison gives a tie to the character further left. A click beyond the end
        // of the text yields its length.
        if (d < bestDistance) {
            best = i;
            bestDistance = d;
        }
    }
    return best;
}

void TypeChar(SurfaceRec& rec, uint32_t code)
{
    EditRec& e = *rec.fEdit;
    // Line feed, carriage return and escape stay out of the text even when no receiver is set.
    if (code == 10 || code == 13 || code == 27) {
        // The game's dialog keys keep working while the player types: the code goes on as a key press.
        if (e.fKeyForward) SendMessage(e.fKeyForward, WM_KEYDOWN, code, kKeyDownLParam);
        return;
    }
    if (code == 8) {
        // With nothing selected, backspace first selects the character before the caret. In "abc"
        // with the caret at 3 it selects 2 to 3, leaving "ab" and the caret at 2. At position 0
        // nothing happens and no notice is sent.
        if (SelLow(e) == SelHigh(e)) {
            if (e.fSelEnd == 0) return;
            e.fSelStart = e.fSelEnd - 1;
        }
        ReplaceSelection(rec, {});
        NotifyChanged(rec);
        return;
    }
    // Codes 128 to 255 pass, as the text holds single code page bytes.
    if (code < 32 || code > 255 || code == 127) return;
    // Selected characters are about to be replaced, so they do not count. With limit 5 and five
    // characters, typing over two selected ones gives 5 - 2 + 1 = 4 and fits; with none selected
    // it gives 6 and beeps.
    if (Length(e) - (SelHigh(e) - SelLow(e)) + 1 > e.fLimit) {
        Beep(); // full, as the host's edit control answers
        return;
    }
    const char c = static_cast<char>(code);
    ReplaceSelection(rec, std::string_view(&c, 1));
    NotifyChanged(rec);
}

void PressKey(SurfaceRec& rec, int vk)
{
    EditRec& e = *rec.fEdit;
    // Shift is read as of the message being handled, so a later release still in the queue does
    // not affect this key.
    const bool extend = IsKeyDown(VK_SHIFT);
    int32_t caret = e.fSelEnd;
    switch (vk) {
    case VK_LEFT:
        // Without Shift, an existing selection collapses to its edge instead of the caret
        // stepping: from 2 to 5, Left goes to 2 and Right to 5.
        caret = (!extend && SelLow(e) != SelHigh(e)) ? SelLow(e) : std::max(0, caret - 1);
        break;
    case VK_RIGHT:
        caret = (!extend && SelLow(e) != SelHigh(e)) ? SelHigh(e) : std::min(Length(e), caret + 1);
        break;
    case VK_HOME:
        caret = 0;
        break;
    case VK_END:
        caret = Length(e);
        break;
    case VK_DELETE:
        // With nothing selected, Delete selects the character after the caret; ReplaceSelection
        // then leaves the caret where it was.
        if (SelLow(e) == SelHigh(e)) {
            if (e.fSelEnd >= Length(e)) return;
            e.fSelEnd = e.fSelStart + 1;
        }
        ReplaceSelection(rec, {});
        NotifyChanged(rec);
        return;
    default:
        return;
    }
    e.fSelEnd = caret;
    // With Shift held the start stays put, so the selection grows or shrinks with the caret.
    if (!extend) e.fSelStart = caret;
    ScrollCaretIntoView(rec);
    State().fChanged = true;
}

intptr_t EditHandler(const Message& m)
{
    SurfaceRec* rec = Find(m.fTarget);
    if (!rec || !rec->fEdit) return DefaultMessageHandling(m);
    switch (m.fMessage) {
    case WM_CHAR:
        // Reading the flag also clears it, so one passed key drops at most one character.
        if (std::exchange(rec->fEdit->fCharPassed, false)) return 0; // the character of a key passed on
        if (rec->fEnabled) TypeChar(*rec, uint32_t(m.fWParam));
        return 0;
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN: {
        EditRec& e = *rec->fEdit;
        const int vk = int(m.fWParam);
        // Worked out anew at each key press, so a passed key that produced no character cannot
        // swallow that of a later key. Presses with Alt held are not passed on.
        e.fCharPassed = e.fKeyForward != 0 && m.fMessage == WM_KEYDOWN &&
                        std::find(e.fPassedKeys.begin(), e.fPassedKeys.end(), vk) != e.fPassedKeys.end();
        if (e.fCharPassed) {
            SendMessage(e.fKeyForward, WM_KEYDOWN, m.fWParam, m.fLParam);
            return 0;
        }
        // Passing on comes before this check, so a disabled field still forwards its listed keys
        // but does no editing.
        if (rec->fEnabled) PressKey(*rec, vk);
        return 0;
    }
    case WM_LBUTTONDOWN: {
        const IntPoint o = IntPoint{rec->fRect.left, rec->fRect.top};
        const int32_t x = MouseX(m.fLParam), y = MouseY(m.fLParam);
        // The parent gets the point in its own coordinates: in a field at (40, 10), a click at (5,
        // 3) is reported as (45, 13).
        SendMessage(rec->fParent, WM_PARENTNOTIFY, WM_LBUTTONDOWN, MakeMouseLParam(x + o.x, y + o.y));
        if (!Find(m.fTarget)) return 0; // the parent may have destroyed it
        SetFocusSurface(rec->fId);
        EditRec& e = *rec->fEdit;
        e.fSelStart = e.fSelEnd = NearestChar(e, int32_t(rec->fRect.Width()), x);
        State().fChanged = true;
        return 0;
    }
    case WM_MOUSEMOVE: {
        // The window the field stands in follows the pointer over it too: its help and cursor are the
        // field's view's, as over any other view.
        const int32_t x = MouseX(m.fLParam) + rec->fRect.left, y = MouseY(m.fLParam) + rec->fRect.top;
        SendMessage(rec->fParent, WM_MOUSEMOVE, m.fWParam, MakeMouseLParam(x, y));
        return 0;
    }
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
        // The caret is drawn only with the focus, so gaining or losing it needs a new composition.
        State().fChanged = true;
        return 0;
    default:
        return 0;
    }
}

} // namespace

namespace surface {

// Compares squared distances over the three channels. Among equally near entries the lowest index
// wins.
uint8_t NearestIndex(const FramePalette& palette, uint8_t red, uint8_t green, uint8_t blue)
{
    int best = 0;
    int bestDistance = 0x7FFFFFFF;
    for (int i = 0; i < 256; ++i) {
        const int dr = palette[i].fRed - red, dg = palette[i].fGreen - green, db = palette[i].fBlue - blue;
        const int d = dr * dr + dg * dg + db * db;
        if (d < bestDistance) {
            best = i;
            bestDistance = d;
        }
    }
    return uint8_t(best);
}

uint8_t IndexOfColour(const FramePalette& palette, ColorRef colour)
{
    // A top byte of 1 marks a palette index instead of a colour: 0x01000010 gives entry 16, and
    // indexes above 255 become 255. Other values are matched by their red, green and blue.
    if ((colour >> 24) == 1) return uint8_t(std::min<uint32_t>(colour & 0xFFFF, 255));
    return NearestIndex(palette, RedOf(colour), GreenOf(colour), BlueOf(colour));
}

void DrawEditControl(SurfaceRec& rec, std::vector<uint8_t>& frame, IntPoint origin)
{
    EditRec& e = *rec.fEdit;
    const FramePalette& palette = State().fPalette;
    Image target = Image::Wrap(frame.data(), kFrameWidth, kFrameHeight, kFrameWidth, true);
    const int32_t width = int32_t(rec.fRect.Width()), height = int32_t(rec.fRect.Height());
    const IntRect box{origin.x, origin.y, origin.x + width, origin.y + height};
    // The parent's handler runs in the middle of drawing, and the record is used after it, so that
    // handler must not destroy the field.
    const ColorRef asked = static_cast<ColorRef>(
        SendMessage(rec.fParent, WM_CTLCOLOREDIT, e.fControlId, static_cast<intptr_t>(rec.fId)));
    // A disabled field is grey whatever colour the parent answered.
    const uint8_t ink = IndexOfColour(palette, rec.fEnabled ? asked : MakeRGB(128, 128, 128));
    const uint8_t black = NearestIndex(palette, 0, 0, 0);
    const uint8_t highlight = NearestIndex(palette, 0, 0, 128);
    const uint8_t white = NearestIndex(palette, 255, 255, 255);
    FrameRect(target, box, black);
    // Clipping one pixel inside the box keeps scrolled text off the border.
    const Region inside(IntRect{box.left + 1, box.top + 1, box.right - 1, box.bottom - 1});
    const Font& font = FontOf(e);
    const int32_t baseline = box.top + 1 + font.Ascent();
    const int32_t left = box.left + CharX(e, width, 0);
    // The whole text is drawn first; the selected part is then covered by a bar and drawn again in
    // white.
    DrawTextLine(target, font, left, baseline, e.fText, ink, &inside);
    const int32_t low = SelLow(e), high = SelHigh(e);
    const bool focused = State().fFocus == rec.fId;
    if (low != high) {
        const int32_t x0 = box.left + CharX(e, width, low), x1 = box.left + CharX(e, width, high);
        FillRect(target, IntRect{x0, box.top + 1, x1, box.top + 1 + font.Height()}, highlight, &inside);
        DrawTextLine(target, font, x0, baseline,
                     std::string_view(e.fText).substr(size_t(low), size_t(high - low)), white, &inside);
    } else if (focused && rec.fEnabled) {
        // A steady caret: frames stay the same from one composition to the next.
        const int32_t x = box.left + CharX(e, width, e.fSelEnd);
        FillRect(target, IntRect{x, box.top + 1, x + 1, box.top + 1 + font.Height()}, ink, &inside);
    }
}

} // namespace surface

SurfaceId CreateEditControl(SurfaceId parent, uint32_t controlId, const IntRect& rect, EditAlign align)
{
    // A missing parent gives 0 and creates nothing, since the field reports to its parent.
    if (!Find(parent)) return 0;
    const SurfaceId id = CreateSurface(rect, parent);
    SurfaceRec* rec = Find(id);
    rec->fEdit = std::make_unique<EditRec>();
    rec->fEdit->fControlId = controlId;
    rec->fEdit->fAlign = align;
    rec->fPixels = Image(); // drawn straight into the frame
    SetMessageHandler(id, EditHandler);
    return id;
}

// The caret and the scroll go back to the start, and the character limit is not applied. The
// parent is notified here too, even for the same text, so calling this unconditionally from its
// EN_UPDATE handling would recurse.
void SetEditText(SurfaceId id, std::string_view text)
{
    SurfaceRec* rec = Find(id);
    if (!rec || !rec->fEdit) return;
    EditRec& e = *rec->fEdit;
    e.fText.assign(text);
    e.fSelStart = e.fSelEnd = 0;
    e.fScroll = 0;
    NotifyChanged(*rec);
}

std::string GetEditText(SurfaceId id)
{
    const EditRec* e = EditOf(id);
    return e ? e->fText : std::string();
}

void SetEditLimit(SurfaceId id, int32_t maxChars)
{
    // Zero or less lifts the limit. Lowering it does not shorten text already there; it only makes
    // TypeChar refuse more.
    if (EditRec* e = EditOf(id)) e->fLimit = maxChars <= 0 ? 0x7FFFFFFE : maxChars;
}

int32_t GetEditLimit(SurfaceId id)
{
    const EditRec* e = EditOf(id);
    return e ? e->fLimit : 0;
}

void SetEditAlign(SurfaceId id, EditAlign align)
{
    SurfaceRec* rec = Find(id);
    if (!rec || !rec->fEdit) return;
    rec->fEdit->fAlign = align;
    ScrollCaretIntoView(*rec);
    State().fChanged = true;
}

void SetEditSelection(SurfaceId id, int32_t start, int32_t end)
{
    SurfaceRec* rec = Find(id);
    if (!rec || !rec->fEdit) return;
    EditRec& e = *rec->fEdit;
    const int32_t length = Length(e);
    e.fSelStart = std::clamp(start, 0, length);
    // An end that is negative or too large means the end of the text, so 0 and -1 select
    // everything, while a negative start becomes 0.
    e.fSelEnd = (end < 0 || end > length) ? length : end;
    ScrollCaretIntoView(*rec);
    State().fChanged = true;
}

// Returns the low end in x and the high end in y; which of them holds the caret is not told.
IntPoint GetEditSelection(SurfaceId id)
{
    const EditRec* e = EditOf(id);
    return e ? IntPoint{SelLow(*e), SelHigh(*e)} : IntPoint{};
}

void SetEditFont(SurfaceId id, const Font& font)
{
    SurfaceRec* rec = Find(id);
    if (!rec || !rec->fEdit) return;
    rec->fEdit->fFont = font;
    // A new font changes the text's widths, so the old scroll offset may no longer show the caret.
    ScrollCaretIntoView(*rec);
    State().fChanged = true;
}

void SetEditUserData(SurfaceId id, intptr_t data)
{
    if (EditRec* e = EditOf(id)) e->fUserData = data;
}

intptr_t GetEditUserData(SurfaceId id)
{
    const EditRec* e = EditOf(id);
    return e ? e->fUserData : 0;
}

// Receives both the dialog codes from TypeChar and the listed keys; 0 turns off both.
void SetEditKeyForward(SurfaceId id, TargetId receiver)
{
    if (EditRec* e = EditOf(id)) e->fKeyForward = receiver;
}

// Replaces the whole list. Listed keys take effect only with a receiver set, and then no longer
// edit here: a listed VK_LEFT does not move the caret.
void SetEditPassedKeys(SurfaceId id, std::vector<int> keys)
{
    if (EditRec* e = EditOf(id)) e->fPassedKeys = std::move(keys);
}

} // namespace os
