// The battle detail book (1352): the two sides' flags and names at the top and one page per side listing the
// side's units, ships or goods of one battle report, a line each with an icon, a name and a bar or a status
// text. The battle report screen opens it modally for a battle the power at the controls took part in.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "framework/UBook.h"
#include "screens/map/UMilitaryPageView.h"

struct BattleReportRec;
struct BattleUnitLineRec;

// The icon sheets of the lines.
constexpr int16_t kArmyUnitSheet = 3512;     // a 128-pixel column per unit kind
constexpr int16_t kWarshipSheet = 3514;      // 80 x 45 cells
constexpr int16_t kMerchantShipSheet = 3515; // 80 x 45 cells
constexpr Point kBattleLineSize{236, 49};
// The book's big flags: a great power's facing each side, a minor nation's one for both sides.
constexpr int16_t kLeftPowerFlag = 4423;
constexpr int16_t kRightPowerFlag = 4430;
constexpr int16_t kMinorNationFlag = 4437; // + country - 7
// The status texts of the lines (list 10044).
constexpr int32_t kShipSunkItem = 27;
constexpr int32_t kShipCapturedItem = 28;
constexpr int32_t kGoodsItem = 29;
constexpr int32_t kGoodsForItem = 30;
constexpr int32_t kUnitLostItem = 31;
constexpr int32_t kUnitLostAtSeaItem = 32;
constexpr int32_t kUnitFledItem = 33; // a unit that fled the field in rout (the battle's end names it)
constexpr int32_t kUnitWithdrewItem = 34; // a unit that withdrew from the field in good order (named alike)

// The flag picture of the country on side 0 (left) or 1 (right); -1 for no country.
int16_t DetailFlagPicture(int32_t side, int32_t country);
// Where a merchant ship's icon comes from: the cell's left edge in its sheet (warships take the navy
// roster's columns).
int32_t MerchantSheetX(int32_t shipClass);
// The class label that begins a warship's line (empty for other classes).
std::string WarshipClassLabel(int32_t shipClass);
// The strength bar's segments (1-20) and its colour row in the bar world.
int32_t StrengthSegments(int32_t strength);
int32_t HullSegments(int32_t condition, int32_t shipClass);
// The left edges of `quantity` goods icons in a line of that width (none for 0 or less).
std::vector<int32_t> GoodsIconPositions(int32_t quantity, int32_t lineWidth);

// Builds the book from its template, fills both pages and the flags and names, poses it modally and frees
// it; false when the template could not be built.
bool PoseBattleDetailBook(BattleReportRec& report);

class TBattleDetailBook : public TBook {
public:
    static const os::RuntimeClass kRuntimeClass;
    const os::RuntimeClass* GetRuntimeClass() const override { return &kRuntimeClass; }

    int32_t DoEvent(int32_t number, TEventHandler* source, TEvent* event) override;
    TObject* Clone() const override { return new TBattleDetailBook(*this); }
};

// One side's page: the page view's world is the first icon sheet (owned here), beside a second one.
class TBattleUnitsView : public TMilitaryPageView {
public:
    static const os::RuntimeClass kRuntimeClass;
    const os::RuntimeClass* GetRuntimeClass() const override { return &kRuntimeClass; }

    GWorldPtr fSecondWorld = nullptr; // owned

    TBattleUnitsView() = default;
    TBattleUnitsView(const TBattleUnitsView& other) : TMilitaryPageView(other) {}
    ~TBattleUnitsView() override;

    // The side's entries, one line each, and page 1 shown.
    void SetReport(BattleReportRec& report, int32_t side);

    void Close() override;
    TObject* Clone() const override { return new TBattleUnitsView(*this); }

private:
    void DisposeWorlds();
};

class TBatRepDetLine : public TLineData {
public:
    static const os::RuntimeClass kRuntimeClass;
    const os::RuntimeClass* GetRuntimeClass() const override { return &kRuntimeClass; }

    BattleReportRec* fReport = nullptr;     // not owned
    BattleUnitLineRec* fEntry = nullptr;    // not owned: an entry of the report

    void MakeViews(TPageView* page, Point topLeft) override;
    TObject* Clone() const override { return new TBatRepDetLine(*this); }
};

// The line views, one per entry tag.
class TBattleEntryView : public TView {
public:
    static const os::RuntimeClass kRuntimeClass;
    const os::RuntimeClass* GetRuntimeClass() const override { return &kRuntimeClass; }

    const BattleUnitLineRec* fEntry = nullptr; // not owned
    TObject* Clone() const override { return new TBattleEntryView(*this); }
};

class TArmyBoyView : public TBattleEntryView {
public:
    static const os::RuntimeClass kRuntimeClass;
    const os::RuntimeClass* GetRuntimeClass() const override { return &kRuntimeClass; }
    void Draw(const Rect& rect) override;
    TObject* Clone() const override { return new TArmyBoyView(*this); }
};

class TNavyBoyView : public TBattleEntryView {
public:
    static const os::RuntimeClass kRuntimeClass;
    const os::RuntimeClass* GetRuntimeClass() const override { return &kRuntimeClass; }
    void Draw(const Rect& rect) override;
    TObject* Clone() const override { return new TNavyBoyView(*this); }
};

class TMerchantBoyView : public TBattleEntryView {
public:
    static const os::RuntimeClass kRuntimeClass;
    const os::RuntimeClass* GetRuntimeClass() const override { return &kRuntimeClass; }
    void Draw(const Rect& rect) override;
    TObject* Clone() const override { return new TMerchantBoyView(*this); }
};

class TItemBoyView : public TBattleEntryView {
public:
    static const os::RuntimeClass kRuntimeClass;
    const os::RuntimeClass* GetRuntimeClass() const override { return &kRuntimeClass; }
    void Draw(const Rect& rect) override;
    // The text, then the goods' icons side by side below it.
    void DrawItemLine(const std::string& text);
    TObject* Clone() const override { return new TItemBoyView(*this); }
};

// Goods that did not reach their buyer: the item line naming the trade partner.
class TInterruptusView : public TItemBoyView {
public:
    static const os::RuntimeClass kRuntimeClass;
    const os::RuntimeClass* GetRuntimeClass() const override { return &kRuntimeClass; }
    void Draw(const Rect& rect) override;
    TObject* Clone() const override { return new TInterruptusView(*this); }
};

void RegisterBattleDetailClasses();
