// The text views screens place over their pictures: number texts, the plain text classes the templates name,
// texts with a drop shadow, the styled multi-line deluxe text and the info bar that shows the help text of
// the view under the pointer.
#pragma once

#include <cstdint>
#include <string>

#include "framework/USmallViews.h"

// A number text whose value is read from its text each time.
class TMyNumberText : public TNumberText {
public:
    static const os::RuntimeClass kRuntimeClass;
    const os::RuntimeClass* GetRuntimeClass() const override { return &kRuntimeClass; }

    // The text read as a decimal number (0 when it holds no digits); the value field is left alone.
    int32_t GetValue() override;
    TObject* Clone() const override { return new TMyNumberText(*this); }
};

// Classes the templates name separately; they behave as their bases.
class TPictureNumberText : public TNumberText {
public:
    static const os::RuntimeClass kRuntimeClass;
    const os::RuntimeClass* GetRuntimeClass() const override { return &kRuntimeClass; }
    TObject* Clone() const override { return new TPictureNumberText(*this); }
};
class TPictureText : public TStaticText {
public:
    static const os::RuntimeClass kRuntimeClass;
    const os::RuntimeClass* GetRuntimeClass() const override { return &kRuntimeClass; }
    TObject* Clone() const override { return new TPictureText(*this); }
};
class TMyStaticText : public TStaticText {
public:
    static const os::RuntimeClass kRuntimeClass;
    const os::RuntimeClass* GetRuntimeClass() const override { return &kRuntimeClass; }
    TObject* Clone() const override { return new TMyStaticText(*this); }
};
class TNoHiliteText : public TStaticText {
public:
    static const os::RuntimeClass kRuntimeClass;
    const os::RuntimeClass* GetRuntimeClass() const override { return &kRuntimeClass; }
    TObject* Clone() const override { return new TNoHiliteText(*this); }
};

// The text in its style colour, then again one pixel up and left in the second colour: the style colour
// shows as a shadow below and right.
class TDropShadowText : public TPictureText {
public:
    static const os::RuntimeClass kRuntimeClass;
    const os::RuntimeClass* GetRuntimeClass() const override { return &kRuntimeClass; }

    COLORREF fSecondColor = 0;

    void Draw(const Rect& rect) override;
    TObject* Clone() const override { return new TDropShadowText(*this); }
};

// The second colour a new drop-shadow number text takes (black).
extern COLORREF gDropShadowNumberColor;

class TDropShadowNumberText : public TPictureNumberText {
public:
    static const os::RuntimeClass kRuntimeClass;
    const os::RuntimeClass* GetRuntimeClass() const override { return &kRuntimeClass; }

    COLORREF fSecondColor = gDropShadowNumberColor;

    void Draw(const Rect& rect) override;
    TObject* Clone() const override { return new TDropShadowNumberText(*this); }
};

// A styled, word-wrapped text with an optional shadow one pixel below and right, in colours of its own.
class TDeluxeText : public TTEView {
public:
    static const os::RuntimeClass kRuntimeClass;
    const os::RuntimeClass* GetRuntimeClass() const override { return &kRuntimeClass; }

    uint8_t fActive = 0;
    uint8_t fSecondByte = 0;   // 0 after creation, not read
    COLORREF fTextColor = 0;   // the colour the text is drawn in
    COLORREF fShadowColor = 0; // and its shadow
    uint8_t fShadowFlag = 0;

    void Init(TView* superView, Point location, Point size, const Rect& inset, const TextStyleRec& style,
              int16_t justification);
    // Stores the flag and enables the view by it (without redraw): an inactive text takes no clicks.
    virtual void SetActive(bool active);
    // The string resource of that number from the string module.
    virtual void SetTextFromStringId(int32_t stringId);
    virtual void SetStyle(int16_t face, int16_t size, int32_t colorId);
    // The style, and its colour as the text colour.
    virtual void SetTextStyleRec(const TextStyleRec& style, bool redraw);
    // Item index - 1 of the string list (the index counts from 1).
    virtual void SetTextFromList(int32_t list, int32_t index);
    // Stored; redrawn when asked even when the text is the same.
    void SetText(const std::string& text, bool redraw) override;
    virtual void SetTextChars(const char* text);
    // Top and bottom insets that centre the wrapped text in the view's height; the text's height.
    virtual int32_t CentreVertically(bool redraw);

    void DoPostCreate(int32_t context) override;
    void Draw(const Rect& rect) override;
    TObject* Clone() const override { return new TDeluxeText(*this); }
};

// The info bar: shows the help text of the view under the pointer in the screen's colours, replacing it
// only when the pointer moves on to another view.
class TInfoBarText : public TDeluxeText {
public:
    static const os::RuntimeClass kRuntimeClass;
    const os::RuntimeClass* GetRuntimeClass() const override { return &kRuntimeClass; }

    Rect fSourceRect; // the frame of the view whose help text shows; empty for a text shown directly
    // The text was given outside the pointer's passes over the views (what a click did, why it was refused):
    // it stays until the pointer moves, whatever changes under a still pointer.
    bool fOwnWords = false;
    int16_t fFullSize = 0; // the type size the bar was given; a long text is set smaller to fit, 0 not yet known
    int16_t fFullFamily = 0; // and its face
    bool fCompact = false;   // the text is set in the compact type (FitTextCompactly), without its shadow
    bool fWhole = true;      // the text fits the bar (else it is cut: too long for the bar)

    TInfoBarText() = default;
    TInfoBarText(const TInfoBarText& other) = default;
    ~TInfoBarText() override;

    virtual void ShowText(const std::string& text);
    // Replaces the text only when the rectangle differs from the stored one.
    virtual void ShowTextFor(const std::string& text, const Rect& source);
    // Empties the bar (nothing is redrawn when it is empty already).
    void ClearText();
    // 12 points right-aligned in the text colour over a shadow, both by colour id.
    virtual void SetColors(int32_t textColorId, int32_t shadowColorId);
    virtual void SetDefaultColors();
    // The type back at the bar's own size and face where the word-wrapped text fits the bar's height, its
    // margins kept; else the bar's one smaller type for longer texts: the screens' body type (kBodyTextSize
    // in its face) where two of its lines fit the bar (BodyTypeTakesTwoLines), else the compact type
    // (kCompactTextSize), which also takes a text the body type cannot hold. A text that does not fit even
    // so is cut (fWhole false): it is too long for the bar.
    void FitTextToBar();
    // Whether two lines of the body type stand in the bar with their margins: the bar's type for texts
    // longer than its own type holds.
    bool BodyTypeTakesTwoLines() const;
    // Whether the bar gives its longer texts the body type and the body type holds the text, its margins
    // kept (a text it holds is never set smaller).
    bool HoldsInBodyType(const std::string& text) const;

    // The bar's own type (and its colour); the text it shows is fitted to the bar anew in it.
    void SetTextStyleRec(const TextStyleRec& style, bool redraw) override;
    void Free() override;
    TObject* Clone() const override { return new TInfoBarText(*this); }
};

// An info bar over a picture: the picture behind it is repainted before the new text is drawn.
class TInfoBarPictureText : public TInfoBarText {
public:
    static const os::RuntimeClass kRuntimeClass;
    const os::RuntimeClass* GetRuntimeClass() const override { return &kRuntimeClass; }

    void ShowText(const std::string& text) override;
    void ShowTextFor(const std::string& text, const Rect& source) override;
    TObject* Clone() const override { return new TInfoBarPictureText(*this); }
};

// The info bar of the screen now shown; cleared when that info bar goes.
extern TInfoBarText* gInfoBar;
// How many texts the info bars were given (every ShowText and ShowTextFor, a text given again included):
// a pass of the pointer over the views that leaves it unchanged found no view with a text to show.
extern uint32_t gInfoBarTextsGiven;

void RegisterTextWidgetClasses();
