// The building windows in which a person orders units, ships and specialists, and the warehouse: the
// armory (military units), the university (civilian specialists), the shipyard (ships of up to eight
// classes) and the warehouse (the national stocks). Every change of a quantity goes through the city's
// production order of the row, which commits or returns materials, money and workers at once.
#pragma once

#include <array>
#include <cstdint>

#include "framework/UPictureButton.h"
#include "screens/domestic/UBuildingViews.h"
#include "world/industry/UCommodity.h"

class TProductionOrder;
class TUnitOrder;

// Colours of the order windows' figures: covered and not covered.
constexpr int32_t kNormalTextColor = 11115;
constexpr int32_t kWarningTextColor = 11113;

constexpr int kArmoryRows = 8;     // orders 25-32
constexpr int kUniversityRows = 9; // orders 34-42; rows 6 and 7 have no cell
constexpr int kShipyardRows = 8;   // orders 43-50
constexpr int kArmoryFirstOrder = 25;
constexpr int kUniversityFirstOrder = 34;
constexpr int kShipyardFirstOrder = 43;

// The armory's four figures of a military unit kind 0-26 (the plaque's 'sta0'-'sta2' and the flag whose
// text 'sta3' shows).
struct ArmoryFigures {
    int16_t fFirst, fSecond, fThird, fFlag;
};
ArmoryFigures ArmoryFiguresOf(int kind);
// The picture of a military kind's row button (the pressed look is the next picture).
int16_t ArmoryRowPicture(int kind);
// The commodities whose development a civilian row works (-1 ends a row).
const std::array<int16_t, 4>& UniversityRowResources(int row);
// Up to four building materials of a ship class in the order the shipyard lists them (-1 none) and their
// amounts.
struct ShipCostList {
    std::array<int16_t, 4> fCommodity{-1, -1, -1, -1};
    std::array<int16_t, 4> fAmount{};
};
ShipCostList ShipCostsOf(int shipClass);
// The shipyard's six figures of a ship class: attack / 100, gunnery, 100 - damage percent, the fixed
// figure, tactical speed, cargo.
std::array<int32_t, 6> ShipFiguresOf(int shipClass);
// Workers of the order's grade the city can still give it: min(labour, untrained), min(labour / 2,
// trained) or min(labour / 4, experts).
int32_t AvailableWorkers(const TCity* city, int grade);
// The great power whose industry the city is (-1 none).
int32_t PowerOfCity(const TCity* city);
// Whether the warehouse shows its oil layout (oil, fuel and power).
bool WarehouseShowsOil();

// The common frame of the three order windows: the rows' orders, the cells found by their identifiers, and
// the event handling that selects a row and changes its quantity.
class TOrderWindowView : public TBuildingView {
public:
    static const os::RuntimeClass kRuntimeClass;
    const os::RuntimeClass* GetRuntimeClass() const override { return &kRuntimeClass; }

    int16_t fSelectedRow = -1;
    TProductionOrder* fCurrentOrder = nullptr; // not owned; the order of the row shown

    // The row's production order (none outside the rows).
    TProductionOrder* RowOrder(int row) const;
    // Asks the row's order for quantity + 1 or - 1; on acceptance the row's number shows the new quantity.
    bool StepRow(int row, bool up);
    int32_t DoEvent(int32_t number, TEventHandler* source, TEvent* event) override;
    void Free() override;

protected:
    virtual int FirstOrder() const = 0;
    virtual int RowCount() const = 0;
    virtual const char* ButtonPrefix() const { return "civ"; }
    virtual int32_t TemplateNumber() const = 0;
    // Shows a row (ShowRow, or the shipyard's class); called when a row is picked.
    virtual void PickRow(int row) = 0;
    // The number text of a row's cell.
    virtual TView* RowNumber(int row);
    // After an accepted change.
    virtual void AfterStep(int row) { (void)row; }
    // A pane of the window, reported with the internal-failure message when the template lacks it.
    TView* Pane(const char* id);
    TView* CellPane(const char* prefix, int row);
    void SelectCell(int row);
    // The row's number: styled (and disabled), showing the order's quantity.
    void SetUpRowNumber(int row, bool disable);
    // A figure pane in the normal colour, its justification kept.
    void StyleFigure(const char* id);
    // A figure in the normal or the warning colour.
    void SetFigure(const char* id, int32_t value, bool warning);
    void SetFigureText(const char* id, const std::string& text, bool warning);
};

// What a unit order lacks for one unit more (workers, a material, money), as the information bar says it
// when the order refuses a "+".
std::string RefusedOrderText(const TCity* city, const TProductionOrder* order);

class TArmoryView : public TOrderWindowView {
public:
    static const os::RuntimeClass kRuntimeClass;
    const os::RuntimeClass* GetRuntimeClass() const override { return &kRuntimeClass; }

    void Setup() override;
    void UpdateBuilding() override;
    virtual void ShowRow(int row);
    TObject* Clone() const override { return new TArmoryView(*this); }

protected:
    int FirstOrder() const override { return kArmoryFirstOrder; }
    int RowCount() const override { return kArmoryRows; }
    int32_t TemplateNumber() const override { return 9208; }
    void PickRow(int row) override { ShowRow(row); }
};

class TUniversityView : public TOrderWindowView {
public:
    static const os::RuntimeClass kRuntimeClass;
    const os::RuntimeClass* GetRuntimeClass() const override { return &kRuntimeClass; }

    void Setup() override;
    void UpdateBuilding() override;
    void Draw(const Rect& rect) override;
    virtual void ShowRow(int row);
    // Whether the person's power may train the row's kind.
    bool IsRowAvailable(int row) const;
    TObject* Clone() const override { return new TUniversityView(*this); }

protected:
    int FirstOrder() const override { return kUniversityFirstOrder; }
    int RowCount() const override { return kUniversityRows; }
    int32_t TemplateNumber() const override { return 9210; }
    void PickRow(int row) override { ShowRow(row); }
};

// A radio picture button that lays a cell of a second picture over its own.
class TOverlayRadioButton : public TRadioPictureButton {
public:
    static const os::RuntimeClass kRuntimeClass;
    const os::RuntimeClass* GetRuntimeClass() const override { return &kRuntimeClass; }

    GWorldPtr fOverlay = nullptr; // not owned; none draws only the button
    Rect fSource{};
    Rect fDestination{};

    void Draw(const Rect& rect) override;
    TObject* Clone() const override { return new TOverlayRadioButton(*this); }
};

class TShipyardView : public TOrderWindowView {
public:
    static const os::RuntimeClass kRuntimeClass;
    const os::RuntimeClass* GetRuntimeClass() const override { return &kRuntimeClass; }

    std::array<int16_t, kShipyardRows> fRowClasses{};
    int32_t fSpare = 0;
    GWorldPtr fSpriteWorld = nullptr; // owned: picture 9807, one 80 x 45 cell a class
    ShipCostList fCosts;

    TShipyardView() = default;
    TShipyardView(const TShipyardView& other); // the copy makes its own sprite world when set up

    void Setup() override;
    void UpdateBuilding() override;
    void Draw(const Rect& rect) override;
    void Free() override;
    virtual void ShowRowDetails() {}
    virtual void ShowClassDetails() {}
    virtual void GetCostText() {}
    virtual void ShowShipClass(int shipClass);
    TObject* Clone() const override { return new TShipyardView(*this); }

protected:
    int FirstOrder() const override { return kShipyardFirstOrder; }
    int RowCount() const override { return kShipyardRows; }
    const char* ButtonPrefix() const override { return "but"; }
    int32_t TemplateNumber() const override { return 9207; }
    void PickRow(int row) override;
    TView* RowNumber(int row) override;
    void AfterStep(int row) override;
};

class TWarehouseView : public TBuildingView {
public:
    static const os::RuntimeClass kRuntimeClass;
    const os::RuntimeClass* GetRuntimeClass() const override { return &kRuntimeClass; }

    std::array<TView*, kNumCommodities> fCommodityPanes{}; // not owned; none where the template has none
    TView* fLabourPane = nullptr;
    TView* fPowerPane = nullptr;

    void Setup() override;
    void UpdateBuilding() override;
    void DoMouseDown(Point where, const MouseEventRec* event, int32_t b, int32_t c) override;
    TObject* Clone() const override { return new TWarehouseView(*this); }

private:
    void AddHotspot(TView* pane, const std::string& help);
};
