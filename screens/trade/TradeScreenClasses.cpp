// The Board of Trade's picture.
#include "screens/trade/TradeScreenClasses.h"

#include <algorithm>
#include <array>
#include <string>

#include "framework/UAmountBars.h"
#include "framework/UUtilities.h"
#include "platform/QuickDraw.h"
#include "screens/trade/TradeBook.h"
#include "world/countries/UGreatPower.h"
#include "world/industry/UCommodity.h"
#include "world/managers/TTechMgr.h"
#include "world/managers/TTradeMgr.h"
#include "world/text/TextFormat.h"
#include "world/turn/TSimMgr.h"

const os::RuntimeClass TTradeScreenPicture::kRuntimeClass =
    os::DeclareClass<TTradeScreenPicture, TPicture>("TTradeScreenPicture");

void RegisterTradeScreenClasses()
{
    static const bool registered = [] {
        os::detail::RegisterClass(&TTradeScreenPicture::kRuntimeClass);
        RegisterTradeBookClasses();
        return true;
    }();
    (void)registered;
}

namespace {

constexpr int32_t kPriceColorId = 11112;
constexpr int32_t kNoteColorId = 11116; // the info bar's light text, on a slate
constexpr int32_t kListBoardOfTrade = 10033;
constexpr int32_t kBidLimitNote = 33;
constexpr int32_t kMostOpenBids = 4;
constexpr int32_t kNoteGap = 8;     // between the last row and the note
constexpr int32_t kNoteHeight = 20;
constexpr int16_t kPictureWithOil = 2102;       // the board whose rows take oil's place at the bottom
constexpr int32_t kLastRowBottomWithOil = 438; // its seventeenth row's

// The rows in commodity order 0-16.
constexpr std::array<const char (*)[5], 17> kRows = {&"rs0 ", &"rs1 ", &"rs2 ", &"rs3 ", &"rs4 ", &"rs5 ",
                                                     &"rs6 ", &"ma0 ", &"ma1 ", &"ma2 ", &"ma3 ", &"ma4 ",
                                                     &"ma5 ", &"gd0 ", &"gd1 ", &"gd2 ", &"gd3 "};

bool OilKnown()
{
    return gTechMgr && gTechMgr->ExistsInWorld(kTechOil);
}

int32_t StockOf(int32_t commodity)
{
    const int32_t power = gSimMgr ? gSimMgr->GetCurrentPower() : -1;
    if (power < 0 || power >= kNumGreatPowers || !gGreatPowers[size_t(power)]) return 0;
    return gGreatPowers[size_t(power)]->GetStock(commodity);
}

// Pixels round a figure's box that its ink may reach.
constexpr int32_t kFigureInkSlack = 6;

bool Meets(const Rect& a, const Rect& b)
{
    Rect common;
    return SectRect(a, b, common) != 0;
}

} // namespace

void TTradeScreenPicture::Draw(const Rect& rect)
{
    // The picture draws itself even while the shared world holds a copy of this screen: the world's copy
    // keeps the texts and the pictures on rows that disagree, so it cannot stand in for the picture.
    TPicture::Draw(rect);
    SetPortTextStyleEx(0, 14, kPriceColorId, 2);
    const bool oil = OilKnown();
    int32_t openBids = 0;
    Rect rows{0, 0, 0, 0};
    for (int32_t i = 0; i < int32_t(kRows.size()); ++i) {
        // The oil and fuel rows are freed while oil is unknown: they are not looked for.
        if (!oil && (i == kOil || i == kFuel)) continue;
        TView* row = FindSubView(MakeFourCC(*kRows[size_t(i)]));
        if (!row) {
            ReportNilPointer("UTradeScreenPicture");
            continue;
        }
        const int32_t l = row->fLocation.h;
        const int32_t t = row->fLocation.v;
        if (auto* cluster = dynamic_cast<TTradeCluster*>(row); cluster && cluster->IsBidOpen()) ++openBids;
        rows = Rect{l, rows.top, l + row->fSize.h, std::max<int32_t>(rows.bottom, t + row->fSize.v)};
        // The figures stand within their row, so redrawing one row never touches its neighbour's, and their
        // boxes reach left to the order signs: a price runs to "$32,767", a stock to five digits. A box
        // outside the part being redrawn is left alone.
        const Rect stockBox{l + 246, t, l + 300, t + 14};
        const Rect priceBox{l + 180, t, l + 238, t + 14};
        // A figure's ink reaches past its box (the dollar sign's stroke, the descent of the face): it is
        // drawn again wherever the part being redrawn meets its ink's reach.
        const auto inkReach = [](const Rect& box) {
            return Rect{box.left - kFigureInkSlack, box.top - kFigureInkSlack, box.right + kFigureInkSlack,
                        box.bottom + kFigureInkSlack};
        };
        const int32_t stock = StockOf(i);
        if (Meets(inkReach(stockBox), rect))
            TextBox(stock == 0 ? std::string("--") : std::to_string(stock), stockBox, -1);
        std::string price;
        FormatMoney(gTradeMgr ? gTradeMgr->GetPrice(i) : 0, price);
        if (Meets(inkReach(priceBox), rect)) TextBox(price, priceBox, -1);
    }
    // The buy cards of the other rows are gone at the limit of open bids: the screen says why under the rows
    // (under the place of the last row of the picture with oil even where oil's rows are freed).
    if (fPictureId == kPictureWithOil) rows.bottom = std::max<int32_t>(rows.bottom, kLastRowBottomWithOil);
    const Rect note{rows.left, rows.bottom + kNoteGap, rows.right, rows.bottom + kNoteGap + kNoteHeight};
    if (openBids >= kMostOpenBids && Meets(note, rect)) {
        PaintSlate(note);
        SetPortTextStyleEx(0, 12, kNoteColorId, 0);
        TextBox(ListItemText(kListBoardOfTrade, kBidLimitNote), Rect{note.left, note.top + 2, note.right, note.bottom},
                1);
    }
    SetForeColor(os::MakeRGB(0, 0, 0));
}
