// The paged report of one land battle (a summary page, then each side's units four to a page with their
// strength bars), the strategic map's army toolbar (per unit class the units of the selected province and
// how many will move; their orders), and the summary of a battle on the strategic battle report.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "framework/UToolBar.h"
#include "framework/UViewMgr.h"

constexpr uint8_t kCombatEntryEnd = 255; // a unit kind that ends a side's list
constexpr int32_t kCombatEntriesPerPage = 4;

// One unit of a side of a land battle.
struct CombatUnitEntry {
    std::string fName; // up to 20 characters
    uint8_t fKind = kCombatEntryEnd;
    uint8_t fFlag = 0;
    uint8_t fLevel = 0;
    int32_t fStrength = 0;
    int32_t fLosses = 0;
};

// What the battle's caller hands the report: both sides' countries and units (a side's list may end at an
// entry of kind 255 or at its end).
struct CombatReportRec {
    uint8_t fFirstSide = 0;
    uint8_t fSecondSide = 0;
    std::array<std::vector<CombatUnitEntry>, 2> fSides;
};

// The summary of a battle: winner, loser, the province, and each side's units by kind.
struct BattleSummaryRec {
    uint8_t fWinner = 0;
    uint8_t fLoser = 0;
    int16_t fProvince = -1;
    std::array<int16_t, 30> fWinnerCounts{};
    std::array<int16_t, 30> fLoserCounts{};
};

class TCombatReportView : public TPicture, public TDialogContent {
public:
    static const os::RuntimeClass kRuntimeClass;
    const os::RuntimeClass* GetRuntimeClass() const override { return &kRuntimeClass; }

    CombatReportRec fRecord;
    int16_t fPage = 0; // 0 the summary
    int16_t fLastPage = 0;
    std::array<int16_t, 2> fEntryCounts{};
    int16_t fSecondSidePage = 1;

    // Fills the summary page and counts the pages.
    virtual void ShowReport(const CombatReportRec& record);

    // The title, narrative and losses of the summary (the narrative draws its words at random).
    static std::string TitleText(const CombatReportRec& record);
    static int32_t LossClass(int32_t losses, int32_t strength); // -1: no class (no strength)

    void SetUpDialog(const std::any& record, int32_t a, int32_t b) override;
    void Draw(const Rect& rect) override;
    // 'pgup' and 'pgdn' turn the page.
    int32_t DoEvent(int32_t number, TEventHandler* source, TEvent* event) override;
    TObject* Clone() const override { return new TCombatReportView(*this); }

private:
    TView* Part(const char (&id)[5], bool required);
    void ShowPageNumber();
    void DrawEntry(const CombatUnitEntry& entry, int32_t y);
};

class TArmyToolbar : public TUnitToolbarCluster {
public:
    static const os::RuntimeClass kRuntimeClass;
    const os::RuntimeClass* GetRuntimeClass() const override { return &kRuntimeClass; }

    int16_t fProvince = -1;

    // The placards and arrows of the province's units.
    virtual void ShowProvince(int32_t province);

    int32_t DoEvent(int32_t number, TEventHandler* source, TEvent* event) override;
    TObject* Clone() const override { return new TArmyToolbar(*this); }
};

class TStratReportView : public TView, public TDialogContent {
public:
    static const os::RuntimeClass kRuntimeClass;
    const os::RuntimeClass* GetRuntimeClass() const override { return &kRuntimeClass; }

    BattleSummaryRec fReport;

    virtual void SetReport(const BattleSummaryRec& record);

    void SetUpDialog(const std::any& record, int32_t a, int32_t b) override;
    void Draw(const Rect& rect) override;
    TObject* Clone() const override { return new TStratReportView(*this); }
};

// The army toolbar of the screen shown now (the strategic map's 'uarm'), none when there is none.
TArmyToolbar* FindArmyToolbar();

void RegisterCombatReportClasses();
