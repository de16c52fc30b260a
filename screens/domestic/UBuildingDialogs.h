// The construction dialog (a building on an empty site of the industry screen) and the expansion dialog (a
// producing building's next capacity): both show the work and its cost, test whether the nation can pay,
// and place or withdraw the building's construction order.
#pragma once

#include <any>
#include <cstdint>

#include "framework/USmallViews.h"
#include "framework/UViewMgr.h"

class TCity;
class TCityProductionView;

// What the expansion dialog is handed through the view manager's building dialog.
struct ExpansionDialogArgs {
    int16_t fBuilding = 0;
    TCity* fCity = nullptr;
    TCityProductionView* fOwner = nullptr;
};

constexpr int32_t kPowerPlantConstructionCost = 5000;
constexpr int32_t kBuildingDialogPictureBase = 9250; // + 5 building (+ the next level for an expansion)
constexpr int32_t kConstructionTextGroup = 9250;     // + building

// Whether the city can pay for building b's next capacity: the order is asked for it and put back.
bool CanAffordNextCapacity(TCity* city, int16_t building);
// The capacity building b's construction or expansion adds.
int32_t CapacityToAdd(const TCity* city, int16_t building);
// Places (okay) or withdraws (anything else) building b's construction order, or the power plant's.
void ConcludeConstruction(TCity* city, int16_t building, FourCC button);

class TBuildingConstructionView : public TPicture, public TDialogContent {
public:
    static const os::RuntimeClass kRuntimeClass;
    const os::RuntimeClass* GetRuntimeClass() const override { return &kRuntimeClass; }

    TCity* fCity = nullptr;
    int16_t fBuilding = 0;
    int16_t fNewCapacity = 0;
    TCityProductionView* fOwner = nullptr;

    virtual void Setup(int16_t building, TCity* city, TCityProductionView* owner);
    virtual void Conclude(FourCC button);

    // The map view manager hands the building as the first value; the city is the industry screen's.
    void SetUpDialog(const std::any& record, int32_t a, int32_t b) override;
    void TakeClosingButton(FourCC button) override { Conclude(button); }
    void Draw(const Rect& rect) override;
    TObject* Clone() const override { return new TBuildingConstructionView(*this); }
};

class TBuildingExpansionView : public TPicture, public TDialogContent {
public:
    static const os::RuntimeClass kRuntimeClass;
    const os::RuntimeClass* GetRuntimeClass() const override { return &kRuntimeClass; }

    int16_t fBuilding = 0;
    TCity* fCity = nullptr;
    TCityProductionView* fOwner = nullptr;

    virtual void Setup(int16_t building, TCity* city, TCityProductionView* owner);
    virtual void Conclude(FourCC button);

    void SetUpDialog(const std::any& record, int32_t a, int32_t b) override;
    void TakeClosingButton(FourCC button) override { Conclude(button); }
    void Draw(const Rect& rect) override;
    TObject* Clone() const override { return new TBuildingExpansionView(*this); }
};
