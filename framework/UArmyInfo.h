// The army report's texts for a province, a row of the transport ledger (a gauge of what the player ships of
// a commodity this turn against the supply and the transport capacity, with arrows that move one unit at a
// time; the row 'tota' shows the capacity used in all), and the panel of the departments still waiting for
// the player's orders, with the button that ends the turn.
#pragma once

#include <array>
#include <cstdint>

#include "framework/UPanelHooks.h"
#include "framework/USmallViews.h"
#include "framework/UViewMgr.h"

// What the army report is given: the province and the units there by unit class.
struct ArmyReportRec {
    int16_t fProvince = -1;
    std::array<int32_t, kPanelUnitClasses> fCounts{};
};

// The departments whose ministers ask for orders, as bits of the word the warning panel reads.
constexpr uint32_t kDeptDiplomacy = 0x1;
constexpr uint32_t kDeptIndustry = 0x10;
constexpr uint32_t kDeptTrade = 0x100;
constexpr uint32_t kDeptTransport = 0x1000;
constexpr uint32_t kAllDepartments = kDeptDiplomacy | kDeptIndustry | kDeptTrade | kDeptTransport;

class TArmyInfoView : public TPicture, public TDialogContent {
public:
    static const os::RuntimeClass kRuntimeClass;
    const os::RuntimeClass* GetRuntimeClass() const override { return &kRuntimeClass; }

    virtual void ShowArmy(const ArmyReportRec& record);
    // "3 Infantry, 1 Artillery": the classes with units.
    static std::string UnitsText(const ArmyReportRec& record);

    // The record, or the counts with the province as the first value.
    void SetUpDialog(const std::any& record, int32_t a, int32_t b) override;
    TObject* Clone() const override { return new TArmyInfoView(*this); }

private:
    TView* Part(const char (&id)[5]);
};

class TTransportPicture : public TPicture {
public:
    static const os::RuntimeClass kRuntimeClass;
    const os::RuntimeClass* GetRuntimeClass() const override { return &kRuntimeClass; }

    int16_t fColorCode = 58;
    int16_t fCommodity = 0; // 0 stands for cotton and wool, 19 for fish and livestock
    int16_t fAmount = 0;    // shipped this turn
    int16_t fMaximum = 0;   // the most that can be shipped
    int16_t fLimit = -1;    // -1 none

    virtual void DrawGauge();
    // The row's amount and supply from the power at the controls (the total row keeps what it was given).
    void ReadFigures(int32_t& amount, int32_t& supply);
    bool IsTotalRow() const { return fIdentifier == MakeFourCC("tota"); }
    // The gauge's filled end for the amount and maximum; the start itself for a maximum of 0.
    static int32_t FilledEnd(int32_t x0, int32_t amount, int32_t maximum);

    void Draw(const Rect& rect) override;
    // 100 ships one more, 101 one less, when the power can.
    int32_t DoEvent(int32_t number, TEventHandler* source, TEvent* event) override;
    TObject* Clone() const override { return new TTransportPicture(*this); }

private:
    void Ship(int32_t amount);
};

class TWarningView : public TPicture {
public:
    static const os::RuntimeClass kRuntimeClass;
    const os::RuntimeClass* GetRuntimeClass() const override { return &kRuntimeClass; }

    void DoPostCreate(int32_t context) override;
    // A button of a department asks for its screen; 'pic5' ends the turn.
    int32_t DoEvent(int32_t number, TEventHandler* source, TEvent* event) override;
    TObject* Clone() const override { return new TWarningView(*this); }

private:
    TView* Part(const char (&id)[5]);
};

void RegisterArmyInfoClasses();
