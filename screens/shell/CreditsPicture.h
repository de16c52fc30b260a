// The credits: two pages of two text columns over one picture; a click turns to the second page, the next
// click leaves, as the second column's last line says.
#pragma once

#include <cstdint>

#include "framework/USmallViews.h"

constexpr int32_t kCreditsFirstPage = 4016; // string resources 4016 and 4017, then 4018 and 4019

// 1 while the second page shows; 0 again once the credits are left.
extern int16_t gCreditsPage;

class TCreditsPicture : public TPicture {
public:
    static const os::RuntimeClass kRuntimeClass;
    const os::RuntimeClass* GetRuntimeClass() const override { return &kRuntimeClass; }

    void PostCreate(int32_t context) override;
    int32_t DoEvent(int32_t number, TEventHandler* source, TEvent* event) override;
    virtual void EmptyHook() {}
    TObject* Clone() const override { return new TCreditsPicture(*this); }

private:
    void ShowPage(int32_t firstString);
};
