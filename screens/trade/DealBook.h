// The deal book (screen 8800): after the trade round, a two-page ledger of what one great power bought and
// sold this turn, commodity by commodity in the order the trade round put them, with refused offers and lost
// shipments, the money traded with the minor nations and a closing statement of money. The commodity tabs
// switch the book to the market pages of one commodity (who offered it, who bid for it); the bookmark
// switches back.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "framework/UBook.h"
#include "framework/UScreenSetups.h"

inline constexpr const char* kDealBookPictureClass = "TDealBookPicture";

constexpr int16_t kDealBookPicture = 8800;
constexpr int16_t kDealBookMarketPicture = 8803;
constexpr int16_t kNoShownPower = 8;

// A commodity's section header: its picture and its name with the current market price.
class TCommodityLine : public TLineData {
public:
    static const os::RuntimeClass kRuntimeClass;
    const os::RuntimeClass* GetRuntimeClass() const override { return &kRuntimeClass; }

    int16_t fCommodity = 0;

    void Init(int16_t sectionHeader, int16_t reserve, Point size, int16_t commodity);
    std::string Text() const;
    void MakeViews(TPageView* page, Point topLeft) override;
    TObject* Clone() const override { return new TCommodityLine(*this); }
};

// A dark slate under a light heading of a ledger page, as the screens' wells lie under their light texts:
// the page's paper is too pale for them.
class TLedgerSlate : public TView {
public:
    static const os::RuntimeClass kRuntimeClass;
    const os::RuntimeClass* GetRuntimeClass() const override { return &kRuntimeClass; }

    void Draw(const Rect& rect) override;
    TObject* Clone() const override { return new TLedgerSlate(*this); }
};

// A heading line of a ledger page (the minor nations' title): its text on a slate.
class TSlateTextLine : public TTextLine {
public:
    static const os::RuntimeClass kRuntimeClass;
    const os::RuntimeClass* GetRuntimeClass() const override { return &kRuntimeClass; }

    void MakeViews(TPageView* page, Point topLeft) override;
    TObject* Clone() const override { return new TSlateTextLine(*this); }
};

// One trade record of a power: a purchase, a sale, a refused offer or a lost shipment.
class TDealLine : public TLineData {
public:
    static const os::RuntimeClass kRuntimeClass;
    const os::RuntimeClass* GetRuntimeClass() const override { return &kRuntimeClass; }

    int16_t fCommodity = 0;
    int16_t fPower = 0;
    int16_t fEntry = 1; // 1-based place in the power's records of the commodity

    void Init(int16_t sectionHeader, int16_t reserve, Point size, int16_t commodity, int16_t power, int16_t entry);
    // The record's text; empty when the record does not exist.
    std::string Text() const;
    // The line's height for a record's text: the record's lines in the body type, set whole, and a gap below
    // them; never less than the ledger's line.
    static int32_t HeightFor(const std::string& text);
    void MakeViews(TPageView* page, Point topLeft) override;
    TObject* Clone() const override { return new TDealLine(*this); }
};

// The statement of money at the end of the sold page.
class TTradeTotalsLine : public TLineData {
public:
    static const os::RuntimeClass kRuntimeClass;
    const os::RuntimeClass* GetRuntimeClass() const override { return &kRuntimeClass; }

    int16_t fPower = 0;

    void Init(int16_t sectionHeader, int16_t reserve, Point size, int16_t power);
    void MakeViews(TPageView* page, Point topLeft) override;
    TObject* Clone() const override { return new TTradeTotalsLine(*this); }
};

// One row of the statement: label, amount (none for the result and credit rows' own drawing) and the y of
// its baseline.
struct TradeTotalsRow {
    std::string fLabel;
    int32_t fAmount = 0;
    int32_t fY = 0;
};

class TTradeTotalsView : public TView {
public:
    static const os::RuntimeClass kRuntimeClass;
    const os::RuntimeClass* GetRuntimeClass() const override { return &kRuntimeClass; }

    int16_t fPower = 0;

    void Init(TView* superView, Point location, Point size, int16_t power);
    // The labelled rows above the rule: sales, purchases, upkeep, minor nations and, in debt, interest, a
    // line of the statement's type apart.
    static std::vector<TradeTotalsRow> Rows(int16_t power);
    // The baselines' distance: the statement's type's height and a pixel between the lines.
    static int32_t RowPitch();
    void Draw(const Rect& rect) override;
    TObject* Clone() const override { return new TTradeTotalsView(*this); }
};

class TDealBookPicture : public TPicture, public TScreenContent {
public:
    static const os::RuntimeClass kRuntimeClass;
    const os::RuntimeClass* GetRuntimeClass() const override { return &kRuntimeClass; }

    int16_t fShownPower = kNoShownPower;
    int16_t fLastPage = 0;
    int16_t fPageIndex = 0;
    TView* fBoughtPage = nullptr; // subviews, not owned
    TView* fSoldPage = nullptr;
    TView* fMarketBuyPage = nullptr;
    TView* fMarketSellPage = nullptr;
    TView* fLeftPage = nullptr;
    TView* fRightPage = nullptr;
    uint8_t fMarketMode = 0;

    TDealBookPicture() = default;
    TDealBookPicture(const TDealBookPicture& other);

    virtual void SetUp(int16_t country);
    virtual void ShowPage(int16_t pageIndex, int16_t power);
    virtual void BuildPages();
    void ToggleMarket();

    void SetUpForPower(int32_t power) override { SetUp(int16_t(power)); }
    int32_t DoEvent(int32_t number, TEventHandler* source, TEvent* event) override;
    TObject* Clone() const override { return new TDealBookPicture(*this); }

private:
    TView* Sub(const char* id);
    int16_t LargerPageCount() const;
};
