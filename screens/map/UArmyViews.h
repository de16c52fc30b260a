// The army books of the strategic map screen: the garrison of a province (its units' lines, with the choice
// of the units for the next order, disbanding, upgrades and renaming) and the two overview rosters of the
// great power at the controls, its army units by province and its civilians, whose rows choose the
// province or tile the map goes to.
#pragma once

#include <cstdint>
#include <string>

#include "screens/map/UMilitaryPageView.h"

class TMilitaryUnit;
class TCivUnit;

// Unit orders the garrison sets or reads.
constexpr int32_t kOrderChosen = 0;   // takes part in the next army order
constexpr int32_t kOrderMoving = 1;   // not listed in the garrison
constexpr int32_t kOrderLeftOut = 3;  // left out of the next army order
constexpr int32_t kOrderDisband = 14; // disbanded when the garrison closes
constexpr int16_t kGarrisonBackground = 3512;
constexpr int16_t kUpgradeButtonPicture = 3502;
// The name a unit must carry, and the great power whose capital it must stand in, for the disbanding
// notice's own picture.
constexpr const char* kFarewellUnitName = "Brantic";
constexpr const char* kFarewellPowerName = "Ostr";
constexpr int16_t kFarewellPicture = 9424;

class TGarrisonView : public TMilitaryPageView {
public:
    static const os::RuntimeClass kRuntimeClass;
    const os::RuntimeClass* GetRuntimeClass() const override { return &kRuntimeClass; }

    int16_t fProvince = -1;

    // The province's units, one line each (units on the move left out), laid out from page 1.
    virtual void SetProvince(int32_t province);

    // The view manager hands the province as the first value.
    void SetUpDialog(const std::any& record, int32_t a, int32_t b) override;
    // Disbands the units marked for it, after the question when the hints are on.
    void Close() override;
    TObject* Clone() const override { return new TGarrisonView(*this); }

private:
    // The book's title: "Garrison of" the province.
    void ShowTitle();
};

class TArmyUnitLine : public TLineData {
public:
    static const os::RuntimeClass kRuntimeClass;
    const os::RuntimeClass* GetRuntimeClass() const override { return &kRuntimeClass; }

    TMilitaryUnit* fUnit = nullptr;

    void MakeViews(TPageView* page, Point topLeft) override;
    TObject* Clone() const override { return new TArmyUnitLine(*this); }
};

class TArmyUnitView : public TView {
public:
    static const os::RuntimeClass kRuntimeClass;
    const os::RuntimeClass* GetRuntimeClass() const override { return &kRuntimeClass; }

    TMilitaryUnit* fUnit = nullptr;

    void Draw(const Rect& rect) override;
    int32_t DoEvent(int32_t number, TEventHandler* source, TEvent* event) override;
    TObject* Clone() const override { return new TArmyUnitView(*this); }

private:
    void ChooseOrMark();
    void UpgradeUnit(TView* button);
    void Rename();
};

// ---- The army roster ----

class TSuperArmyRoster : public TPageView, public TDialogContent {
public:
    static const os::RuntimeClass kRuntimeClass;
    const os::RuntimeClass* GetRuntimeClass() const override { return &kRuntimeClass; }

    int16_t fChosenProvince = -1;

    // Fills the page with every unit of the power at the controls, under its province's name.
    virtual void Fill();
    void SetUpDialog(const std::any& record, int32_t a, int32_t b) override { Fill(); }
    TObject* Clone() const override { return new TSuperArmyRoster(*this); }
};

class TMiniArmyLine : public TLineData {
public:
    static const os::RuntimeClass kRuntimeClass;
    const os::RuntimeClass* GetRuntimeClass() const override { return &kRuntimeClass; }

    TMilitaryUnit* fUnit = nullptr;

    void MakeViews(TPageView* page, Point topLeft) override;
    TObject* Clone() const override { return new TMiniArmyLine(*this); }
};

class TMiniArmyView : public TControl {
public:
    static const os::RuntimeClass kRuntimeClass;
    const os::RuntimeClass* GetRuntimeClass() const override { return &kRuntimeClass; }

    TMilitaryUnit* fUnit = nullptr;

    TMiniArmyView() { fEventNumber = kEvtDismiss; }
    void Draw(const Rect& rect) override;
    int32_t DoEvent(int32_t number, TEventHandler* source, TEvent* event) override;
    TObject* Clone() const override { return new TMiniArmyView(*this); }
};

// The name as the army roster draws it: cut with "..." to 100 pixels in the current text style.
std::string FitUnitName(const std::string& name, int32_t width);

// ---- The civilian roster ----

class TSuperCivRoster : public TPageView, public TDialogContent {
public:
    static const os::RuntimeClass kRuntimeClass;
    const os::RuntimeClass* GetRuntimeClass() const override { return &kRuntimeClass; }

    int16_t fChosenTile = -1;

    // One row for each civilian of the power at the controls.
    virtual void Fill();
    void SetUpDialog(const std::any& record, int32_t a, int32_t b) override { Fill(); }
    TObject* Clone() const override { return new TSuperCivRoster(*this); }
};

class TMiniCivLine : public TLineData {
public:
    static const os::RuntimeClass kRuntimeClass;
    const os::RuntimeClass* GetRuntimeClass() const override { return &kRuntimeClass; }

    TCivUnit* fUnit = nullptr;

    void MakeViews(TPageView* page, Point topLeft) override;
    TObject* Clone() const override { return new TMiniCivLine(*this); }
};

class TMiniCivView : public TControl {
public:
    static const os::RuntimeClass kRuntimeClass;
    const os::RuntimeClass* GetRuntimeClass() const override { return &kRuntimeClass; }

    TCivUnit* fUnit = nullptr;
    std::string fStatus;

    TMiniCivView() { fEventNumber = kEvtDismiss; }
    void Draw(const Rect& rect) override;
    int32_t DoEvent(int32_t number, TEventHandler* source, TEvent* event) override;
    TObject* Clone() const override { return new TMiniCivView(*this); }
};

// What a civilian is doing, as its roster row says it.
std::string CivilianStatusText(const TCivUnit& unit);
