// Lines, page views, books and their corners.
#include "framework/UBook.h"

#include "framework/UUtilities.h"

#include <algorithm>

// Lays out line objects as pages and turns those pages when a corner reports a click. Lines and
// headers are added to a TPageView first, Paginate then records where each page begins, and
// ShowPage replaces the views of the last page with views for the lines of the new one. A TBook
// catches the event of its corners, moves its page views by the number of pages shown and
// refreshes the corners. Adding lines does not paginate, so Paginate has to run again before the
// page count takes them in.
const os::RuntimeClass TLineData::kRuntimeClass = os::DeclareClass<TLineData, TObject>("TLineData");
const os::RuntimeClass TPictureLine::kRuntimeClass =
    os::DeclareClass<TPictureLine, TLineData>("TPictureLine");
const os::RuntimeClass TTextLine::kRuntimeClass = os::DeclareClass<TTextLine, TLineData>("TTextLine");
const os::RuntimeClass TPageView::kRuntimeClass = os::DeclareClass<TPageView, TView>("TPageView");
const os::RuntimeClass TBook::kRuntimeClass = os::DeclareClass<TBook, TPicture>("TBook");
const os::RuntimeClass TPageCorner::kRuntimeClass =
    os::DeclareClass<TPageCorner, TColorKeyPicture>("TPageCorner");

namespace {
const FourCC kLeftCorner = MakeFourCC("lcor");
const FourCC kRightCorner = MakeFourCC("rcor");
const FourCC kOkay = MakeFourCC("okay");
const FourCC kKeep = MakeFourCC("dont"); // a view of this user value stays on a page change
constexpr int32_t kCornerHelpList = 10032;
constexpr int32_t kNextPageHelp = 11;
constexpr int32_t kPreviousPageHelp = 12;
} // namespace

void RegisterBookClasses()
{
    for (const os::RuntimeClass* cls :
         {&TLineData::kRuntimeClass, &TPictureLine::kRuntimeClass, &TTextLine::kRuntimeClass,
          &TPageView::kRuntimeClass, &TBook::kRuntimeClass, &TPageCorner::kRuntimeClass})
        os::detail::RegisterClass(cls);
}

// ---- Lines ----

void TLineData::Init(int16_t sectionHeader, int16_t reserve, Point size)
{
    fSectionHeader = sectionHeader;
    fReserve = reserve;
    fWidth = size.h;
    fHeight = size.v;
}

void TPictureLine::Init(int16_t sectionHeader, int16_t reserve, Point size, int16_t pictureId)
{
    TLineData::Init(sectionHeader, reserve, size);
    fPictureId = pictureId;
}

void TPictureLine::MakeViews(TPageView* page, Point topLeft)
{
    auto* picture = new TPicture();
    picture->Init(page, topLeft, Point{fWidth, fHeight}, 0, 0, fPictureId);
}

void TTextLine::Init(int16_t sectionHeader, int16_t reserve, Point size, int32_t listId, int32_t index)
{
    TLineData::Init(sectionHeader, reserve, size);
    // A list id of -1 leaves fText alone for a later SetText; index 1 reads item 0 of the list.
    if (listId != -1) fText = ListItemText(listId, index - 1);
    fStyle = MakeTextStyle(0, 12, kFirstTextColorId);
    fJustification = -2;
}

void TTextLine::SetStyleParts(int16_t font, int16_t face, int16_t size, uint16_t red, uint16_t green,
                              uint16_t blue)
{
    fStyle.fFamily = font;
    fStyle.fFace = face;
    fStyle.fSize = size;
    // COLORREF keeps red in the lowest byte: red 0xFFFF, green 0x8000 and blue 0 give 0x0080FF.
    fStyle.fColor = COLORREF(red >> 8) | COLORREF(green >> 8) << 8 | COLORREF(blue >> 8) << 16;
}

void TTextLine::MakeViews(TPageView* page, Point topLeft)
{
    auto* text = new TStaticText();
    text->Init(page, topLeft, Point{fWidth, fHeight}, 0, 0, -1, 0);
    text->SetText(fText, false);
    text->SetTextStyle(fStyle, false);
    text->SetJustification(fJustification, false);
    text->ForceRedraw();
}

// ---- TPageView ----

TPageView::TPageView(const TPageView& other) : TView(other)
{
    // The lines, headers and page starts stay behind, since both views would otherwise free the
    // same lines. A copy needs its own lines and a Paginate call before ShowPage can lay anything
    // out.
    fPageCount = other.fPageCount;
    fCurrentPage = other.fCurrentPage;
    fPagesShown = other.fPagesShown;
    fLeftMargin = other.fLeftMargin;
    fTopMargin = other.fTopMargin;
    fRightMargin = other.fRightMargin;
    fBottomMargin = other.fBottomMargin;
}

TPageView::~TPageView()
{
    FreeLines();
}

void TPageView::SetMargins()
{
    fLeftMargin = 0;
    fTopMargin = 0;
    // Worked out from fSize as it is now, so this has to follow whatever sets the size. A height
    // of 200 gives a bottom margin of 199.
    fRightMargin = fSize.h - 1;
    fBottomMargin = fSize.v - 1;
}

void TPageView::Init(TView* superView, Point location, Point size)
{
    TView::Init(superView ? superView->fContext : 0, superView, location, size);
    SetMargins();
}

void TPageView::DoPostCreate(int32_t context)
{
    TView::DoPostCreate(context);
    FreeLines();
    fPageStarts.clear();
    SetMargins();
}

void TPageView::FreeLines()
{
    for (TLineData* line : fLines) line->Free();
    for (TLineData* header : fHeaders) header->Free();
    // Emptying the lists keeps the destructor from freeing the lines again after Free or Clear.
    fLines.clear();
    fHeaders.clear();
}

void TPageView::Free()
{
    FreeLines();
    fPageStarts.clear();
    TView::Free();
}

void TPageView::AddLine(TLineData* line)
{
    if (line) fLines.push_back(line);
}

void TPageView::AddSectionHeader(TLineData* header)
{
    if (header) fHeaders.push_back(header);
}

TLineData* TPageView::Header(int16_t header) const
{
    return header >= 1 && size_t(header) <= fHeaders.size() ? fHeaders[size_t(header) - 1] : nullptr;
}

int32_t TPageView::HeaderHeight(int16_t header) const
{
    const TLineData* line = Header(header);
    return line ? line->fHeight : 0;
}

void TPageView::Paginate()
{
    fPageStarts.clear();
    int32_t y = fTopMargin;
    fPageStarts.push_back(1);
    int16_t pages = 1;
    int16_t section = 0;
    for (size_t i = 1; i <= fLines.size(); ++i) {
        const TLineData* line = fLines[i - 1];
        if (line->fSectionHeader != 0 && line->fSectionHeader != section) {
            y += HeaderHeight(line->fSectionHeader);
            section = line->fSectionHeader;
        }
        // The reserve takes part in the fit test only.
        if (fBottomMargin < y + line->fReserve + line->fHeight) {
            fPageStarts.push_back(int32_t(i));
            y = fTopMargin + line->fHeight;
            // The page may open with the header repeated, so its height counts here even when the
            // section has not changed.
            if (line->fSectionHeader != 0) y += HeaderHeight(line->fSectionHeader);
            ++pages;
        } else {
            y += line->fHeight;
        }
    }
    fPageCount = pages;
}

void TPageView::ShowPage(int16_t page)
{
    // Pages outside 1 to fPageCount change nothing, which lets DoEvent pass a number beyond either
    // end. In a new view the count is 0 until Paginate has run.
    if (page < 1 || page > fPageCount) return;
    RemovePageViews();
    const int32_t shown = std::max<int32_t>(1, fPagesShown);
    const int32_t columnWidth = fSize.h / shown;
    int16_t lastHeader = 0; // none laid out yet in this call
    for (int32_t c = page; c < page + shown; ++c) {
        // With 5 pages shown in pairs, page 5 has no partner and the second column stays empty.
        if (c < 1 || size_t(c) > fPageStarts.size()) continue;
        const int32_t x = fLeftMargin + columnWidth * (c - page);
        int32_t y = fTopMargin;
        size_t i = size_t(fPageStarts[size_t(c) - 1]);
        while (i >= 1 && i <= fLines.size()) {
            TLineData* line = fLines[i - 1];
            // The line's section header goes first where the section changes; the line follows next.
            TLineData* header = line->fSectionHeader != 0 && line->fSectionHeader != lastHeader
                                    ? Header(line->fSectionHeader)
                                    : nullptr;
            TLineData* next = header ? header : line;
            // The column ends at the first item that does not fit, not at the recorded start of
            // the next page; an item ending exactly on fBottomMargin still fits.
            if (fBottomMargin < y + next->fReserve + next->fHeight) break; // this column is full
            next->MakeViews(this, Point{x, y});
            y += next->fHeight;
            // Laying out a header does not advance i, so the next round places the line itself
            // under it; remembering the section keeps the header from coming round again.
            if (header)
                lastHeader = line->fSectionHeader;
            else
                ++i;
        }
    }
    fCurrentPage = page;
    ForceRedraw();
}

void TPageView::RemovePageViews()
{
    // Loops over a copy, as freeing a view can take it out of fSubViews.
    const std::vector<TView*> subs = fSubViews;
    for (TView* view : subs) {
        if (view->fIdentifier == kLeftCorner || view->fIdentifier == kOkay ||
            view->fIdentifier == kRightCorner || view->fUserValue == int32_t(kKeep))
            continue;
        view->Free();
    }
}

void TPageView::Clear()
{
    RemovePageViews();
    FreeLines();
    fPageStarts.clear();
    fCurrentPage = 0;
    fPageCount = 0;
}

// ---- TBook ----

void TBook::DoPostCreate(int32_t context)
{
    TPicture::DoPostCreate(context);
    fLeftCorner = FindSubView(kLeftCorner);
    fRightCorner = FindSubView(kRightCorner);
    if (fLeftCorner) SetHelpString(kCornerHelpList, kPreviousPageHelp, fLeftCorner);
    if (fRightCorner) SetHelpString(kCornerHelpList, kNextPageHelp, fRightCorner);
}

int32_t TBook::DoEvent(int32_t number, TEventHandler* source, TEvent* event)
{
    if (number == kEvtPictureDefault && source && (source == fLeftCorner || source == fRightCorner)) {
        for (const FourCC id : {MakeFourCC("page"), MakeFourCC("pagf")}) {
            auto* page = dynamic_cast<TPageView*>(FindSubView(id));
            if (!page) continue;
            if (source == fRightCorner)
                page->ShowPage(int16_t(page->fCurrentPage + page->fPagesShown));
            else
                page->ShowPage(int16_t(page->fCurrentPage - page->fPagesShown));
            // ShowPage may have refused the number, so the corners follow fCurrentPage rather than
            // the page asked for.
            UpdatePageCorners(page->fCurrentPage);
        }
    }
    return TControl::DoEvent(number, source, event);
}

void TBook::UpdatePageCorners(int16_t page)
{
    auto* pages = dynamic_cast<TPageView*>(FindSubView(MakeFourCC("page")));
    if (!pages) return;
    if (fLeftCorner) {
        const bool back = page != 1;
        fLeftCorner->SetEnabledRedraw(back, false);
        fLeftCorner->SetShown(back, true);
    }
    if (fRightCorner) {
        // With 5 pages, 2 shown at a time, page 3 still leads on (5 >= 5) but page 5 does not (5
        // >= 7 fails).
        const bool forward = pages->fPageCount >= page + pages->fPagesShown;
        fRightCorner->SetEnabledRedraw(forward, false);
        fRightCorner->SetShown(forward, true);
    }
}

// ---- TPageCorner ----

bool TPageCorner::HandleMouseDown(Point where, const MouseEventRec* event, int32_t b, int32_t c)
{
    // The corner is a triangle: the left one takes the lower-left half, the others the lower-right half.
    const bool onCorner = fIdentifier == kLeftCorner ? where.h < where.v : fSize.v - where.v < where.h;
    // On a right corner 40 high, a click at h 30, v 20 passes since 20 < 30, and one at h 10, v 20
    // does not; points on the diagonal itself are refused.
    if (!onCorner) return false;
    return TView::HandleMouseDown(where, event, b, c);
}
