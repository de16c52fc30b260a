// The trade book: for one commodity, on two facing pages, the nations that offer it for sale this turn (with
// the buyers of their deals) and the nations that bid for it (with the free cargo space of a great power
// while the trade round runs). The offer desk shows it as its 'book' view; the deal book shows the two pages
// directly as its market pages.
#pragma once

#include <cstdint>
#include <string>

#include "framework/UBook.h"

inline constexpr const char* kTradeBookViewClass = "TTradeBookView";
inline constexpr const char* kTradePageSellViewClass = "TTradePageSellView";
inline constexpr const char* kTradePageBuyViewClass = "TTradePageBuyView";

// The page of the sellers of a commodity: a header and one line a seller, from nation 22 down to 0; or one
// text when the power at the controls neither offers nor bids for it.
class TTradePageSellView : public TPageView {
public:
    static const os::RuntimeClass kRuntimeClass;
    const os::RuntimeClass* GetRuntimeClass() const override { return &kRuntimeClass; }

    int16_t fCommodity = -1; // the commodity the page lists, -1 none

    // Lists the commodity (-1 empties the page); the commodity already listed changes nothing.
    virtual void Fill(int16_t commodity);
    TObject* Clone() const override { return new TTradePageSellView(*this); }
};

// The page of the bidders of a commodity: a header and one line a bidder, from nation 0 up to 22.
class TTradePageBuyView : public TPageView {
public:
    static const os::RuntimeClass kRuntimeClass;
    const os::RuntimeClass* GetRuntimeClass() const override { return &kRuntimeClass; }

    int16_t fCommodity = -1;

    virtual void Fill(int16_t commodity);
    TObject* Clone() const override { return new TTradePageBuyView(*this); }
};

// A seller's line: what it offers and the flags of up to seven buyers of its deals.
class TTradeOfferNationView : public TView {
public:
    static const os::RuntimeClass kRuntimeClass;
    const os::RuntimeClass* GetRuntimeClass() const override { return &kRuntimeClass; }

    int16_t fCommodity = 0;
    int16_t fCountry = 0;

    void Init(TPageView* page, Point location, Point size, int16_t commodity, int16_t country);
    // "[1] offers 1 unit" or "[1] offers [2] units" for the nation's offer of the commodity.
    static std::string OfferText(int16_t commodity, int16_t country);
    void Draw(const Rect& rect) override;
    TObject* Clone() const override { return new TTradeOfferNationView(*this); }
};

// A bidder's line: its flag, its name and, for a great power while the trade round runs, its free cargo
// space.
class TTradeBidNationView : public TView {
public:
    static const os::RuntimeClass kRuntimeClass;
    const os::RuntimeClass* GetRuntimeClass() const override { return &kRuntimeClass; }

    int16_t fCommodity = 0;
    int16_t fCountry = 0;

    void Init(TPageView* page, Point location, Point size, int16_t commodity, int16_t country);
    void Draw(const Rect& rect) override;
    TObject* Clone() const override { return new TTradeBidNationView(*this); }
};

class TTradeOfferNationLine : public TLineData {
public:
    static const os::RuntimeClass kRuntimeClass;
    const os::RuntimeClass* GetRuntimeClass() const override { return &kRuntimeClass; }

    int16_t fCommodity = 0;
    int16_t fCountry = 0;

    void Init(int16_t commodity, int16_t country, int16_t sectionHeader, int16_t reserve, Point size);
    void MakeViews(TPageView* page, Point topLeft) override;
    TObject* Clone() const override { return new TTradeOfferNationLine(*this); }
};

class TTradeBidNationLine : public TLineData {
public:
    static const os::RuntimeClass kRuntimeClass;
    const os::RuntimeClass* GetRuntimeClass() const override { return &kRuntimeClass; }

    int16_t fCommodity = 0;
    int16_t fCountry = 0;

    void Init(int16_t commodity, int16_t country, int16_t sectionHeader, int16_t reserve, Point size);
    void MakeViews(TPageView* page, Point topLeft) override;
    TObject* Clone() const override { return new TTradeBidNationLine(*this); }
};

// The book of the offer desk: the two pages 'tbou' and 'tsol', the corners 'lcor' and 'rcor' and the titles
// 'titL' and 'rtil'.
class TTradeBookView : public TView {
public:
    static const os::RuntimeClass kRuntimeClass;
    const os::RuntimeClass* GetRuntimeClass() const override { return &kRuntimeClass; }

    TView* fLeftCorner = nullptr; // subviews, not owned
    TView* fRightCorner = nullptr;
    TView* fBuyPage = nullptr;
    TView* fSellPage = nullptr;
    int32_t fPageCount = 0;
    int32_t fCurrentPage = 0; // 1-based

    // Both pages list the commodity (-1 empties them), from their first page.
    virtual void ShowCommodity(int16_t commodity);
    virtual void ShowPage(int32_t page);

    // The corners turn the pages.
    int32_t DoEvent(int32_t number, TEventHandler* source, TEvent* event) override;
    void DoPostCreate(int32_t context) override;
    // A copy has no subviews of its own to point at.
    TObject* Clone() const override;
};

void RegisterTradeBookClasses();
