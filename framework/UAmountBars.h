// Amount bars: thin gauges whose coloured line shows a quantity against a scale, set by a click at the
// quantity wanted; and the clusters that tie a bar, its number, its limit and its arrows to a game object:
// a trade row of the Board of Trade (what is offered for sale, with its bid and offer cards), the production
// order of one commodity, the labour and construction orders of the industry, and the ship order.
#pragma once

#include <cstdint>
#include <string>

#include "framework/UPictureButton.h"

struct OrderFacts;

// The commodity of a four-character tag of the game's commodity order ('cott' 0 .. 'gold' 22), -1 none.
int32_t CommodityOfTag(FourCC tag);
// The trade row of a commodity 0-16 ('rs0 ' .. 'gd3 '), and back (-1 for another id).
FourCC TradeRowId(int32_t commodity);
int32_t TradeRowCommodity(FourCC id);
constexpr int32_t kTradeRows = 17;

// What the panel around an industry or labour cluster implements to hear that an order's quantity changed.
class TOrderChangeNotice {
public:
    virtual ~TOrderChangeNotice() = default;
    virtual void NoteOrderChanged() = 0;
};

class TAmtBar : public TView {
public:
    static const os::RuntimeClass kRuntimeClass;
    const os::RuntimeClass* GetRuntimeClass() const override { return &kRuntimeClass; }

    int16_t fFill = 0;      // the coloured line's length in pixels
    int16_t fLimit = 0;     // the limit mark's position in pixels
    int16_t fFullScale = 0; // the quantity the whole width stands for
    int16_t fColorCode = 0; // the view manager's colour code of the line

    virtual int16_t ClampAmount(int16_t amount, int32_t x) { return amount; }
    // Stores both and repaints the bar at once.
    virtual void SetBar(int16_t fill, int16_t limit);
    virtual void DrawBar();

    void DoPostCreate(int32_t context) override {}
    void Draw(const Rect& rect) override { DrawBar(); }
    // The cluster's amount becomes the quantity at the point clicked.
    void DoMouseDown(Point where, const MouseEventRec* event, int32_t b, int32_t c) override;
    TObject* Clone() const override { return new TAmtBar(*this); }

protected:
    // The bar's cluster's number view: 'move', or 'Sell' on the trade screen.
    TView* AmountLabel();
    void DrawLine(int32_t penHeight, int32_t fromY, int32_t toX);
};

class TTraderAmtBar : public TAmtBar {
public:
    static const os::RuntimeClass kRuntimeClass;
    const os::RuntimeClass* GetRuntimeClass() const override { return &kRuntimeClass; }

    // A click inside the first unit's width of a row that sells sets 1.
    int16_t ClampAmount(int16_t amount, int32_t x) override;
    void DoPostCreate(int32_t context) override;
    void DrawBar() override;
    TObject* Clone() const override { return new TTraderAmtBar(*this); }
};

class TIndustryAmtBar : public TAmtBar {
public:
    static const os::RuntimeClass kRuntimeClass;
    const os::RuntimeClass* GetRuntimeClass() const override { return &kRuntimeClass; }

    int32_t fOrder = -1; // the production order's slot in the power's industry

    virtual void SetLimit(int16_t limit);
    void DoPostCreate(int32_t context) override;
    void DrawBar() override;
    TObject* Clone() const override { return new TIndustryAmtBar(*this); }
};

class TRailAmtBar : public TIndustryAmtBar {
public:
    static const os::RuntimeClass kRuntimeClass;
    const os::RuntimeClass* GetRuntimeClass() const override { return &kRuntimeClass; }

    void DoPostCreate(int32_t context) override;
    TObject* Clone() const override { return new TRailAmtBar(*this); }
};

class TShipAmtBar : public TAmtBar {
public:
    static const os::RuntimeClass kRuntimeClass;
    const os::RuntimeClass* GetRuntimeClass() const override { return &kRuntimeClass; }

    void DoPostCreate(int32_t context) override;
    void DrawBar() override;
    TObject* Clone() const override { return new TShipAmtBar(*this); }
};

class TAmtBarCluster : public TUberCluster {
public:
    static const os::RuntimeClass kRuntimeClass;
    const os::RuntimeClass* GetRuntimeClass() const override { return &kRuntimeClass; }

    virtual void SetAmount(int32_t amount) {}

    void DoPostCreate(int32_t context) override;
    // 100 one more while 'move' is below 'avai', 101 one less while 'move' is above 0.
    int32_t DoEvent(int32_t number, TEventHandler* source, TEvent* event) override;
    TObject* Clone() const override { return new TAmtBarCluster(*this); }

protected:
    TAmtBar* Bar();
    int32_t ValueOf(const char (&id)[5]);
};

class TTradeCluster : public TAmtBarCluster {
public:
    static const os::RuntimeClass kRuntimeClass;
    const os::RuntimeClass* GetRuntimeClass() const override { return &kRuntimeClass; }

    int16_t fCommodity = 0; // 0-16

    virtual int32_t GetSellAmount();
    virtual bool IsBidOpen();
    virtual bool IsOfferOpen();
    virtual void ShowBidIdle();
    virtual void OpenBid();
    virtual void OpenOffer();
    virtual void ShowOfferIdle();

    // A member turns on only while nothing is offered and fewer than four bids are open.
    bool MayTurnOn(TView* member) override;
    // The amount offered for sale, at most the stock.
    void SetAmount(int32_t amount) override;
    int32_t DoEvent(int32_t number, TEventHandler* source, TEvent* event) override;
    void DoPostCreate(int32_t context) override;
    TObject* Clone() const override { return new TTradeCluster(*this); }

private:
    TAmtBar* TradeBar(); // 'bar ' or ' bar'
    int32_t Stock();
    // The fleet's whole cargo space: each offer may ask for all of it.
    int32_t MerchantCapacity();
    bool IsGoodsRow() const { return fIdentifier == MakeFourCC("gd0 "); }
    void CountBid(int32_t change);
    // What is left of the fleet's cargo space with every open offer taken from it, in the window's cargo box
    // ('mCap'), and the help of every open offer's quantity: its share and what is left for purchases,
    // which share it.
    void ShowCargoShares();
    // A card's or quantity arrow's help text: item `item` of the Board of Trade's list with the row's
    // commodity.
    void SetCardHelp(TView* card, int32_t item);
};

class TIndustryCluster : public TAmtBarCluster {
public:
    static const os::RuntimeClass kRuntimeClass;
    const os::RuntimeClass* GetRuntimeClass() const override { return &kRuntimeClass; }

    int32_t fOrder = -1;   // the production order's slot in the power's industry
    int16_t fCapacity = 0; // of the order's building

    // The order asked to take the amount; the bar, its colour and 'move' follow what it took.
    virtual void SetAmountEx(int32_t amount, bool force);
    virtual void UpdateLimit();
    // Why the order takes no more than its maximum (what the facts name as its bound), for the info bar.
    static std::string LimitText(const OrderFacts& facts);

    void SetAmount(int32_t amount) override { SetAmountEx(amount, false); }
    int32_t DoEvent(int32_t number, TEventHandler* source, TEvent* event) override;
    void DoPostCreate(int32_t context) override;
    TObject* Clone() const override { return new TIndustryCluster(*this); }

protected:
    // The bar, its colour and 'move' for the order's quantity and maximum against the full scale.
    void ShowOrder(int32_t quantity, int32_t maximum, int32_t fullScale);
};

class TRailCluster : public TIndustryCluster {
public:
    static const os::RuntimeClass kRuntimeClass;
    const os::RuntimeClass* GetRuntimeClass() const override { return &kRuntimeClass; }

    int16_t fFullScale = 0;
    int16_t fStep = 1;

    // The amount rounded to a multiple of the step before the order is asked.
    void SetAmountEx(int32_t amount, bool force) override;
    void UpdateLimit() override;
    int32_t DoEvent(int32_t number, TEventHandler* source, TEvent* event) override;
    void DoPostCreate(int32_t context) override;
    TObject* Clone() const override { return new TRailCluster(*this); }
};

class TShipyardCluster : public TAmtBarCluster {
public:
    static const os::RuntimeClass kRuntimeClass;
    const os::RuntimeClass* GetRuntimeClass() const override { return &kRuntimeClass; }

    int16_t fValue = 999;

    // Whatever is asked, the ship order shows 0.
    void SetAmount(int32_t amount) override;
    int32_t DoEvent(int32_t number, TEventHandler* source, TEvent* event) override;
    TObject* Clone() const override { return new TShipyardCluster(*this); }
};

// The bid card ('card') or offer card ('offr') of a trade row.
class TTradeOrderPicture : public TPicture {
public:
    static const os::RuntimeClass kRuntimeClass;
    const os::RuntimeClass* GetRuntimeClass() const override { return &kRuntimeClass; }

    void DoPostCreate(int32_t context) override;
    void DoMouseDown(Point where, const MouseEventRec* event, int32_t b, int32_t c) override;
    // A card acts only while shown: a row hides it where no order can be opened.
    bool ActsWhileHidden() const override { return false; }
    TObject* Clone() const override { return new TTradeOrderPicture(*this); }
};

// The labour and construction orders of the rail clusters, by the cluster's id.
struct RailOrderSpec {
    FourCC fId;
    int32_t fOrder;
    int16_t fStep;
};
const RailOrderSpec* FindRailOrder(FourCC id);

void RegisterAmountBarClasses();
