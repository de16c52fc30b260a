// The framework's concrete controls: pictures by number, static texts, edit and number texts over the
// layer's edit control, the templates' text panes, and clusters of radio-like controls.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "framework/TControl.h"

class CDib;

class TPicture : public TControl {
public:
    static const os::RuntimeClass kRuntimeClass;
    const os::RuntimeClass* GetRuntimeClass() const override { return &kRuntimeClass; }

    int16_t fPictureId = -1;  // -1 (0xFFFF) none
    int16_t fSecondWord = -1; // copied along, not interpreted
    CDib* fDib = nullptr;     // shared with the resource manager's cache

    TPicture() { fEventNumber = kEvtPictureDefault; }
    TPicture(const TPicture& other); // shares the bitmap, with a reference of its own
    ~TPicture() override;

    void Init(TView* superView, Point location, Point size, int32_t a, int32_t b, int16_t pictureId);
    virtual void ReleasePicture();
    virtual void SetPicture(int16_t pictureId, bool redraw);
    void Draw(const Rect& rect) override;
    // Copies a band of the picture's rows, unstretched, to the view's rows from `top` on (view
    // coordinates): a view taller than its picture repeats a band instead of stretching the whole.
    void DrawRows(int32_t firstRow, int32_t endRow, int32_t top);
    TObject* Clone() const override;
};

class TStaticText : public TControl {
public:
    static const os::RuntimeClass kRuntimeClass;
    const os::RuntimeClass* GetRuntimeClass() const override { return &kRuntimeClass; }

    std::string fText;
    int32_t fListId = -1; // string list, -1 none
    int32_t fListIndex = 0;
    int16_t fJustification = 0; // 0 left, 1 centred, -1 right

    TStaticText() { fEventNumber = kEvtStaticTextDefault; }
    TStaticText(const TStaticText&) = default;

    void Init(TView* superView, Point location, Point size, int32_t a, int32_t b, int32_t list,
              int32_t index);
    void InitWithStyle(TView* superView, Point location, Point size, int32_t a, int32_t b, const Rect& inset,
                       const TextStyleRec& style, int16_t justification);
    virtual void SetJustification(int16_t justification, bool redraw);
    virtual void SetText(const std::string& text, bool redraw);
    virtual void SetTextFromResource(int32_t list, int32_t index, bool redraw);
    virtual std::string GetText();
    virtual void DrawTextAt(const std::string& text, const Rect& rect, int16_t justification);
    void SetTextNoRedraw(const std::string& text) { SetText(text, false); }
    // The height the text needs word-wrapped into the view's width less the inset.
    int32_t GetTextHeight();
    void Draw(const Rect& rect) override;
    TObject* Clone() const override;

protected:
    void DrawWrapped(const std::string& text, const Rect& frameRect, int16_t justification, COLORREF color);
};

class TTEView : public TStaticText {
public:
    static const os::RuntimeClass kRuntimeClass;
    const os::RuntimeClass* GetRuntimeClass() const override { return &kRuntimeClass; }

    int32_t fUnused = 0;
    TObject* Clone() const override;
};

class TEditText : public TStaticText {
public:
    static const os::RuntimeClass kRuntimeClass;
    const os::RuntimeClass* GetRuntimeClass() const override { return &kRuntimeClass; }

    os::SurfaceId fEditControl = 0; // none until the view opens
    os::Font fFont;                 // made for the edit control
    int16_t fMaxChars = 255;
    std::vector<int> fPassedKeys; // keys the field leaves to its screen while it has the keyboard (PassKeys)

    TEditText()
    {
        fEventNumber = kEvtEditTextDefault;
        fSubviewCursorFlag = 0;
    }
    TEditText(const TEditText& other); // no edit control or font of its own
    ~TEditText() override;

    void Init(TView* superView, Point location, Point size, int16_t maxChars);
    virtual void SetSelection(int32_t start, int32_t end, int32_t unused = 0);
    // Keys (virtual-key codes) that act on the screen, not in the field: pressed while the field has the
    // keyboard they go on to the screen's key handling, and what they type is not typed into the field.
    void PassKeys(std::vector<int> keys);
    std::string GetText() override;
    void SetText(const std::string& text, bool redraw) override;

    void Free() override;
    void Close() override;
    bool IsEnabled() const override { return fEnabled != 0; }
    void SetEnabled(bool enabled) override;
    void SetShown(bool shown, bool redraw) override;
    void Open() override;
    void Draw(const Rect& rect) override;
    bool HandleMouseDown(Point where, const MouseEventRec* event, int32_t b, int32_t c) override;
    void UpdateGlobalOrigin() override;
    void SetJustification(int16_t justification, bool redraw) override;
    void FocusGained() override;
    bool BecomeTarget() override;
    void ActivateInWindow(bool redraw) override;
    TObject* Clone() const override;
    COLORREF HostTextColor() override;

protected:
    void DestroyEditControl();
};

class TNumberText : public TEditText {
public:
    static const os::RuntimeClass kRuntimeClass;
    const os::RuntimeClass* GetRuntimeClass() const override { return &kRuntimeClass; }

    int32_t fValue = 0;
    int32_t fMinimum = 0; // kept for the caller; nothing clamps to them
    int32_t fMaximum = 0;

    void Init(TView* superView, Point location, Point size, int32_t value, int32_t minimum, int32_t maximum);
    virtual void SetValue(int32_t value, bool redraw);
    virtual int32_t GetValue();
    TObject* Clone() const override;
};

class TCluster : public TControl {
public:
    static const os::RuntimeClass kRuntimeClass;
    const os::RuntimeClass* GetRuntimeClass() const override { return &kRuntimeClass; }

    FourCC fSelection = kNoIdentifier;

    TCluster() { fEventNumber = kEvtClusterDefault; }
    TCluster(const TCluster&) = default;

    void Init(TView* superView, Point location, Point size);
    virtual FourCC GetSelection() const { return fSelection; }
    virtual void SetSelection(FourCC identifier);
    int32_t DoEvent(int32_t number, TEventHandler* source, TEvent* event) override;
    TObject* Clone() const override;
};

// A number as the game's text entry reads it: leading blanks, an optional sign, the digits up to the first
// other character; 0 when there are none.
int32_t ParseDecimal(const std::string& text);

