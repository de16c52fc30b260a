// Books: rosters, reports and ledgers shown as a picture of an open book with one or two page views and two
// page-turn corners. A page view holds line objects, splits them into pages by height (repeating section
// headers) and, when a page is shown, makes ordinary views for the lines that fit.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "framework/UPictureView.h"

class TPageView;

// A line of a page: its size and the room it needs below it.
class TLineData : public TObject {
public:
    static const os::RuntimeClass kRuntimeClass;
    const os::RuntimeClass* GetRuntimeClass() const override { return &kRuntimeClass; }

    int16_t fReserve = 0;       // pixels that must be free below the line besides its height
    int16_t fSectionHeader = 0; // 0 none, else the 1-based place of its header in the page view's list
    int32_t fWidth = 0;
    int32_t fHeight = 0;

    void Init(int16_t sectionHeader, int16_t reserve, Point size);
    // Makes the line's views in the page view at the point; the base makes none.
    virtual void MakeViews(TPageView* page, Point topLeft)
    {
        (void)page;
        (void)topLeft;
    }
    virtual void EmptyHook() {}
    TObject* Clone() const override { return new TLineData(*this); }
};

class TPictureLine : public TLineData {
public:
    static const os::RuntimeClass kRuntimeClass;
    const os::RuntimeClass* GetRuntimeClass() const override { return &kRuntimeClass; }

    int16_t fPictureId = -1;

    void Init(int16_t sectionHeader, int16_t reserve, Point size, int16_t pictureId);
    void MakeViews(TPageView* page, Point topLeft) override;
    TObject* Clone() const override { return new TPictureLine(*this); }
};

class TTextLine : public TLineData {
public:
    static const os::RuntimeClass kRuntimeClass;
    const os::RuntimeClass* GetRuntimeClass() const override { return &kRuntimeClass; }

    std::string fText;
    TextStyleRec fStyle;
    int16_t fJustification = -2; // 1 centred, -1 right, others left

    // With a list id other than -1 the text is item index - 1 of that string list (the index counts from 1).
    void Init(int16_t sectionHeader, int16_t reserve, Point size, int32_t listId, int32_t index);
    void SetText(const std::string& text) { fText = text; }
    void SetTextStyle(const TextStyleRec& style) { fStyle = style; }
    // Colour components of 16 bits: the high byte of each is kept.
    void SetStyleParts(int16_t font, int16_t face, int16_t size, uint16_t red, uint16_t green, uint16_t blue);
    void SetJustification(int16_t justification) { fJustification = justification; }
    void MakeViews(TPageView* page, Point topLeft) override;
    TObject* Clone() const override { return new TTextLine(*this); }
};

class TPageView : public TView {
public:
    static const os::RuntimeClass kRuntimeClass;
    const os::RuntimeClass* GetRuntimeClass() const override { return &kRuntimeClass; }

    int16_t fPageCount = 0;
    int16_t fCurrentPage = -1;
    int16_t fPagesShown = 1; // pages side by side
    int32_t fLeftMargin = 0;
    int32_t fTopMargin = 0;
    int32_t fRightMargin = 0;
    int32_t fBottomMargin = 0;        // the usable height
    std::vector<TLineData*> fHeaders; // owned
    std::vector<TLineData*> fLines;   // owned
    std::vector<int32_t> fPageStarts; // entry n - 1: the 1-based number of page n's first line

    TPageView() = default;
    TPageView(const TPageView& other); // no lines of its own
    ~TPageView() override;

    // From code: a view of the superview with the margins of a new page view.
    void Init(TView* superView, Point location, Point size);
    // The page view takes the line (owned from now on).
    virtual void AddLine(TLineData* line);
    virtual void AddSectionHeader(TLineData* header);
    virtual void RemovePageViews();
    virtual void Paginate();
    virtual void ShowPage(int16_t page);
    // Removes the page's views and frees every line and header; no page afterwards.
    virtual void Clear();

    void DoPostCreate(int32_t context) override;
    void Free() override;
    TObject* Clone() const override { return new TPageView(*this); }

private:
    void SetMargins();
    void FreeLines();
    int32_t HeaderHeight(int16_t header) const;
    TLineData* Header(int16_t header) const;
};

// The book: a picture with the page views 'page' and 'pagf' and the corners 'lcor' and 'rcor'.
class TBook : public TPicture {
public:
    static const os::RuntimeClass kRuntimeClass;
    const os::RuntimeClass* GetRuntimeClass() const override { return &kRuntimeClass; }

    TView* fLeftCorner = nullptr; // not owned: subviews
    TView* fRightCorner = nullptr;

    // The corners that lead somewhere enabled and shown, from the page view 'page'.
    virtual void UpdatePageCorners(int16_t page);

    void DoPostCreate(int32_t context) override;
    int32_t DoEvent(int32_t number, TEventHandler* source, TEvent* event) override;
    TObject* Clone() const override { return new TBook(*this); }
};

// A page-turn corner: a triangle that takes a click only on its own half.
class TPageCorner : public TColorKeyPicture {
public:
    static const os::RuntimeClass kRuntimeClass;
    const os::RuntimeClass* GetRuntimeClass() const override { return &kRuntimeClass; }

    bool HandleMouseDown(Point where, const MouseEventRec* event, int32_t b, int32_t c) override;
    TObject* Clone() const override { return new TPageCorner(*this); }
};

void RegisterBookClasses();
