// The technology store (screen 2300): a book page listing every invented technology from the newest to the
// oldest, each line with its picture, name and year, description and either the year the power acquired it,
// a button that buys it (or cancels the purchase) or the prerequisites still missing; and the history window
// (template 2370) a click on a technology's picture opens.
#pragma once

#include <cstdint>
#include <string>

#include "framework/UBook.h"
#include "framework/UScreenSetups.h"

constexpr Point kTechLineSize{562, 63};
constexpr int32_t kTechHistoryWindow = 2370;
constexpr int16_t kTechPictureBase = 2303;        // + 2 x technology; pressed: the next picture
constexpr int16_t kTechHistoryPictureBase = 2372; // + technology
constexpr int32_t kTechHistoryTextBase = 2300;    // + technology: the history text's string resource
constexpr int32_t kListTechStore = 10063;

// The page of the store: one line for each technology in the world, newest first; never technology 0.
class TTechStorePage : public TPageView, public TScreenContent {
public:
    static const os::RuntimeClass kRuntimeClass;
    const os::RuntimeClass* GetRuntimeClass() const override { return &kRuntimeClass; }

    // Fills the page for the power and shows page 1 (what was on the page before goes).
    void FillItems(int32_t power) override;
    TObject* Clone() const override { return new TTechStorePage(*this); }
};

class TTechItemLine : public TLineData {
public:
    static const os::RuntimeClass kRuntimeClass;
    const os::RuntimeClass* GetRuntimeClass() const override { return &kRuntimeClass; }

    int32_t fPower = 0;      // country 0-6
    int32_t fTechnology = 0; // 1-28

    void MakeViews(TPageView* page, Point topLeft) override;
    TObject* Clone() const override { return new TTechItemLine(*this); }
};

class TTechItemView : public TView {
public:
    static const os::RuntimeClass kRuntimeClass;
    const os::RuntimeClass* GetRuntimeClass() const override { return &kRuntimeClass; }

    int32_t fPower = 0;
    int32_t fTechnology = 0;

    // The line's picture button 'desc', its name and year, its description and the middle column.
    void Init(TView* superView, Point location, Point size, int32_t power, int32_t technology);
    // 'purc' buys or cancels; 'desc' opens the history window.
    int32_t DoEvent(int32_t number, TEventHandler* source, TEvent* event) override;
    TObject* Clone() const override { return new TTechItemView(*this); }

private:
    void BuyOrCancel(TView* button);
    void ShowHistory();
};

// The history window's 'DLOG': title, picture and the scrolling history of a technology.
class TTechHistoryView : public TView {
public:
    static const os::RuntimeClass kRuntimeClass;
    const os::RuntimeClass* GetRuntimeClass() const override { return &kRuntimeClass; }

    void ShowTechnology(int32_t technology);
    TObject* Clone() const override { return new TTechHistoryView(*this); }
};

// The money the power at the controls may spend on a technology: treasury + credit limit / 100, 0 when that
// is not positive.
int32_t TechnologyFunds(int32_t power);
// Entry `entry` of the store's texts with "[0]", "[1]" replaced by the arguments.
std::string TechStoreText(int32_t list, int32_t entry, const std::string& first = std::string(),
                          const std::string& second = std::string());

void RegisterTechnologyClasses();
