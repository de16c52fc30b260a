// The overview map in the strategic map screen's toolbar: a window of the map view manager's overview
// picture (two pixels a tile) centred on the part of the world the map shows, with a white frame marking the
// visible area; dragging the frame and releasing it scrolls the big map there.
#pragma once

#include <cstdint>

#include "framework/TControl.h"

class TMapUberPicture;

constexpr int32_t kMiniMapDetailedRows = 8;
constexpr Point kMiniMapPlace{4, 49};
constexpr Point kMiniMapSize{113, 65};

class TMiniMapView : public TControl {
public:
    static const os::RuntimeClass kRuntimeClass;
    const os::RuntimeClass* GetRuntimeClass() const override { return &kRuntimeClass; }

    TMapUberPicture* fOwner = nullptr;
    int32_t fLeftColumn = 0;
    int32_t fTopRow = 0;
    int32_t fMarkerLeft = 0;
    int32_t fMarkerTop = 0;
    int32_t fMarkerWidth = 9;
    int32_t fMarkerHeight = 8;
    int32_t fYShift = 0; // the frame's shift where the picture stops at the first or last row

    TObject* Clone() const override { return new TMiniMapView(*this); }
    // Placed in the toolbar at (4, 49), 113 x 65, with the marker of the detailed or the fleet map.
    void InitIn(TView* toolbar, TMapUberPicture* owner, bool detailed);
    // The marker's size in tiles, centred; by a zoom it sits two pixels further up and left.
    void SetMarker(int32_t width, int32_t height, bool byZoom);

    void Draw(const Rect& rect) override;
    void TrackMouse(int32_t phase, TMouseTracker& tracker, Point previous, Point current,
                    bool moved) override;

    // False only while the frame is being dragged.
    static bool sTrackingDone;
};
