// A map frame of the tests' own, in mode 3 with nothing selected and nothing shown: the least a world view
// asks of its frame. A test overrides what it watches.
#pragma once

#include "screens/map/UWorldView.h"

class TStubMapFrame : public TMapFrame {
public:
    int32_t GetMapMode() const override { return kMapModeNone; }
    void SetMapMode(int32_t) override {}
    void SelectNextUnit() override {}
    bool ShowsDetailedMap() const override { return true; }
    void ZoomIn() override {}
    void ZoomOut() override {}
    int32_t GetSelectedZone() const override { return -1; }
    void SetSelectedZone(int32_t) override {}
    void MoveZoneHighlight(int32_t, int32_t) override {}
    void ShowTaskForce(void*) override {}
    void* SelectTaskForceOfZone(int32_t) override { return nullptr; }
    void RedrawTile(int32_t) override {}
    void RefreshOverview() override {}
    int32_t SelectedZoneMarkerTile() const override { return -1; }
};
