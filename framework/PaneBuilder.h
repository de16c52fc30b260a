// One pane row of a view template, written as the screens' template tables read: the place, the shown and
// enabled states and both tracking flags set, then the row's attributes in calls that each return the row.
#pragma once

#include <cstdint>
#include <string>

#include "framework/ViewTemplates.h"
#include "oslayer/Bytes.h"

namespace templates {

// Builds one PaneSpec by chained calls. A constructor fills in the place, identity and states,
// each attribute call overwrites its own part of the row's single spec, and the conversion at the
// end copies the spec out. Attributes that are not called keep what PaneSpec itself starts with.
// The order of calls matters only where two of them write the same field: the later one wins.
inline FourCC Id(const char (&id)[5])
{
    return MakeFourCC(id);
}

// A chain begun on a temporary row must become a PaneSpec within the same expression; a Pane& kept
// from it would dangle.
class Pane {
public:
    // The array of five is four characters and the terminator, so a literal of another length does
    // not compile.
    Pane(uint8_t depth, const char* cls, const char (&tag)[5], FourCC id, int32_t left, int32_t top,
         int32_t width, int32_t height, bool shown, bool enabled)
        : Pane(depth, cls, MakeFourCC(tag), id, left, top, width, height, shown, enabled)
    {
    }
    Pane(uint8_t depth, const char* cls, const char (&tag)[5], const char (&id)[5], int32_t left, int32_t top,
         int32_t width, int32_t height, bool shown, bool enabled)
        : Pane(depth, cls, MakeFourCC(tag), MakeFourCC(id), left, top, width, height, shown, enabled)
    {
    }
    Pane(uint8_t depth, const char* cls, FourCC tag, FourCC id, int32_t left, int32_t top, int32_t width,
         int32_t height, bool shown, bool enabled)
    {
        fSpec.fDepth = depth;
        fSpec.fClass = cls;
        fSpec.fTag = tag;
        fSpec.fIdentifier = id;
        fSpec.fLeft = left;
        fSpec.fTop = top;
        fSpec.fWidth = width;
        fSpec.fHeight = height;
        fSpec.fShown = shown;
        fSpec.fEnabled = enabled;
        fSpec.fFlags = PaneFlags{1, 1};
    }
    Pane& Flags(uint8_t cursor, uint8_t subviews)
    {
        fSpec.fFlags = PaneFlags{cursor, subviews};
        return *this;
    }
    Pane& NoFlags()
    {
        // Leaves the row with no flags at all, which is not the same as Flags(0, 0).
        fSpec.fFlags.reset();
        return *this;
    }
    Pane& Event(int32_t n, Rect inset = Rect{})
    {
        // Number and inset are replaced together: a second call without an inset drops the earlier
        // one.
        fSpec.fValues = PaneValues{n, inset};
        return *this;
    }
    Pane& Picture(int32_t n)
    {
        fSpec.fPicture = n;
        return *this;
    }
    // The cluster's selected member (a radio cluster's tag).
    Pane& Selected(FourCC tag)
    {
        fSpec.fClusterTag = tag;
        return *this;
    }
    Pane& NoSelection() { return Selected(kNoIdentifier); }
    Pane& Text(const std::string& text, int16_t font, int16_t face, int16_t size, int16_t justify,
               COLORREF color = 0)
    {
        // The colour is the last parameter so that it can default to black, but it precedes the
        // justification in PaneText.
        fSpec.fText = PaneText{text, font, face, size, color, justify};
        return *this;
    }
    Pane& MaxChars(int16_t n)
    {
        fSpec.fMaxChars = n;
        return *this;
    }
    Pane& Number(int32_t value, int32_t minimum, int32_t maximum)
    {
        fSpec.fNumberRange = PaneNumberRange{value, minimum, maximum};
        return *this;
    }
    Pane& Colors(COLORREF text, COLORREF second)
    {
        fSpec.fColors = PaneColors{text, second};
        return *this;
    }
    // The window's attribute and kind, then its six style bytes in the table's order.
    Pane& Window(int16_t attribute, int16_t kind, uint8_t e, uint8_t d, uint8_t c, uint8_t b, uint8_t a,
                 uint8_t f)
    {
        // Filled by position: two style bytes exchanged here would still compile.
        fSpec.fWindow = PaneWindowAttributes{attribute, kind, e, d, c, b, a, f};
        return *this;
    }
    Pane& Dialog(bool enabled, bool modal, FourCC defaultButton = kNoIdentifier,
                 FourCC cancelButton = kNoIdentifier)
    {
        fSpec.fDialog = PaneDialogBehavior{enabled, modal, defaultButton, cancelButton};
        return *this;
    }
    Pane& User(int32_t value)
    {
        fSpec.fUserValue = value;
        return *this;
    }
    operator PaneSpec() const { return fSpec; }

private:
    PaneSpec fSpec;
};

} // namespace templates
