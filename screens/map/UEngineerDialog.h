// The engineer's construction dialog: what an engineer may build on a tile (a fort in a province capital
// whose forts lag the nation's technology, a railway depot, a port) and, for the depot and the port, the
// resources the nation would gain there as rows of commodity icons. The pressed button ('fort', 'rail',
// 'port' or 'cncl') closes the window and is its answer.
#pragma once

#include <any>
#include <array>
#include <cstdint>

#include "framework/UViewMgr.h"
#include "world/industry/UCommodity.h"
#include "world/units/EngineerWorks.h"

class TEngineerDialog : public TView, public TDialogContent {
public:
    static const os::RuntimeClass kRuntimeClass;
    const os::RuntimeClass* GetRuntimeClass() const override { return &kRuntimeClass; }

    // The background: its top (328 x 56), the bottom strip and the middle strip repeated between them
    // (328 x 14 each); owned.
    GWorldPtr fTopWorld = nullptr;
    GWorldPtr fBottomWorld = nullptr;
    GWorldPtr fMiddleWorld = nullptr;

    TEngineerDialog() = default;
    TEngineerDialog(const TEngineerDialog& other) : TView(other) {}
    ~TEngineerDialog() override;

    // Lays the dialog out for the tile and the player's power; sizes the window to its rows.
    virtual void Setup(int32_t tile);

    // The view manager hands the tile as the first value.
    void SetUpDialog(const std::any& record, int32_t a, int32_t b) override;
    void Free() override;
    void Draw(const Rect& rect) override;
    TObject* Clone() const override { return new TEngineerDialog(*this); }

private:
    void DisposeWorlds();
    int32_t AddGainRows(const std::array<int16_t, kNumCommodities>& gains, int32_t y);
    void AddOption(const char (&id)[5], int16_t picture, int32_t y, int32_t textItem);
};
