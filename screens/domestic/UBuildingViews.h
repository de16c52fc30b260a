// The building windows' content views: the common base that knows the industry, the building and who
// opened the window; the producing buildings' view with its shortage markers; the trade school's.
#pragma once

#include <any>
#include <cstdint>
#include <string>

#include "framework/UPictureView.h"
#include "framework/UViewMgr.h"

class TCity;
class TCityProductionView;

// Building b's production order (the order its main cluster controls), -1 none.
int32_t ProductOrderOf(int32_t building);
// The money a power can spend on the industry: treasury + credit limit / 100, not below 0.
int32_t SpendableMoney(const TCity* city);

class TBuildingView : public TNoHilitePicture, public TDialogContent {
public:
    static const os::RuntimeClass kRuntimeClass;
    const os::RuntimeClass* GetRuntimeClass() const override { return &kRuntimeClass; }

    TCity* fCity = nullptr;                // not owned
    TCityProductionView* fOwner = nullptr; // not owned
    uint8_t fOpenedByOwner = 0;
    int16_t fBuilding = 0;

    virtual void Init(TCity* city, bool openedByOwner, TCityProductionView* owner, int16_t building);
    virtual void Setup() {}
    // The building's own update of its figures and markers. It is not the view's Update (paint now), which
    // every bar of the window calls through its superviews when it changes.
    virtual void UpdateBuilding() {}
    virtual void SetPaneValue(TView* pane, int32_t value, int32_t argument);
    virtual void SetPaneText(TView* pane, const std::string& text);

    // The map view manager hands the building (the industry screen's city is the city shown).
    void SetUpDialog(const std::any& record, int32_t a, int32_t b) override;
    void Close() override;
    TObject* Clone() const override { return new TBuildingView(*this); }
};

class TIndustryView : public TBuildingView {
public:
    static const os::RuntimeClass kRuntimeClass;
    const os::RuntimeClass* GetRuntimeClass() const override { return &kRuntimeClass; }

    int32_t fSpare = 0;
    int16_t fProduct = -1;

    void Setup() override;
    void UpdateBuilding() override;
    int32_t DoEvent(int32_t number, TEventHandler* source, TEvent* event) override;
    TObject* Clone() const override { return new TIndustryView(*this); }
};

class TTradeSchoolView : public TIndustryView {
public:
    static const os::RuntimeClass kRuntimeClass;
    const os::RuntimeClass* GetRuntimeClass() const override { return &kRuntimeClass; }

    void Setup() override;
    void UpdateBuilding() override;
    TObject* Clone() const override { return new TTradeSchoolView(*this); }
};
