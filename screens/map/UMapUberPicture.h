// The picture that frames the strategic map screen: it owns the detailed map and the fleet map that share
// one place on the screen and switches between them (zoom), keeps the map mode with its three unit
// toolbars, selects the next unit that needs orders, shows the navy panel of a task force, shows or hides
// the overview map and forwards map operations to whichever view is shown.
#pragma once

#include <cstdint>
#include <functional>

#include "framework/UAnimator.h"
#include "framework/UPictureView.h"
#include "framework/UScreenSetups.h"
#include "screens/map/UWorldView.h"

class TMapDialog;
class TOceanDialog;
class TMiniMapView;
class TTaskForce;
class TZone;

constexpr int16_t kMainMapTemplate = 2013;

// The base of every map frame: it registers with the application so that the edge-scroll timer scrolls it.
class TMapUberUberPicture : public TOffLimitsPicture {
public:
    static const os::RuntimeClass kRuntimeClass;
    const os::RuntimeClass* GetRuntimeClass() const override { return &kRuntimeClass; }

    void DoPostCreate(int32_t context) override;
    void Free() override;
    TObject* Clone() const override { return new TMapUberUberPicture(*this); }
    virtual void EdgeScroll(int32_t edges) { (void)edges; }

    // The application's map-frame link: set to the frame made, cleared (none) when it goes. The game
    // installs it; without it no edge scrolling reaches a frame.
    static std::function<void(TMapUberUberPicture* frame)> sSetMapFrameLink;
};

class TMapUberPicture : public TMapUberUberPicture,
                        public TMapFrame,
                        public TScreenContent,
                        public TBlinkTarget {
public:
    static const os::RuntimeClass kRuntimeClass;
    const os::RuntimeClass* GetRuntimeClass() const override { return &kRuntimeClass; }

    uint8_t fDetailedShown = 1;
    int16_t fMode = kMapModeNone;
    TZone* fSelectedZone = nullptr;
    TOceanDialog* fOceanView = nullptr;
    TMapDialog* fMapView = nullptr;
    TWorldView* fCurrentView = nullptr;
    TView* fToolbars[3] = {nullptr, nullptr, nullptr};
    TMiniMapView* fOverviewMap = nullptr;
    TView* fOpenRoster = nullptr; // the task-force roster page while it is open; not owned

    TObject* Clone() const override { return new TMapUberPicture(*this); }
    void Free() override;
    void DoPostCreate(int32_t context) override;
    int32_t DoEvent(int32_t number, TEventHandler* source, TEvent* event) override;
    int32_t DoCommand(int32_t command) override;
    int32_t DoKeyEvent(KeyEventRec& key) override;
    void EdgeScroll(int32_t edges) override;

    virtual void ForceRedrawMap();
    void RedrawTile(int32_t tile) override;
    virtual void RefreshTile(int32_t tile);
    virtual void CenterOnTile(int32_t tile);
    virtual void ScrollToColumnRow(int32_t column, int32_t row);
    virtual void BringTileIntoView(int32_t tile);
    bool HasSelection() override;
    virtual void SetSelectionShown(bool shown);
    virtual void ShowOverviewMap();
    virtual void HideOverviewMap();
    virtual void SetToolbarButtonsShown(bool shown);

    void SetMode(int32_t mode);
    void ZoomIn(TView* button);
    void ZoomOut(TView* button);
    void ShowTaskForce(TTaskForce* taskForce);
    void SelectSeaZone(TZone* zone);
    // The modal report of one of the local power's task forces; its Cancel button calls the orders off.
    void ShowTaskForceReport(TTaskForce* taskForce);
    TTaskForce* GetCurrentTaskForce() const;
    void SelectNextUnit() override;
    void RedrawOverviewMap();
    void ShowMapInfo();

    // TMapFrame: what the world views ask of the frame.
    int32_t GetMapMode() const override { return fMode; }
    void SetMapMode(int32_t mode) override { SetMode(mode); }
    bool ShowsDetailedMap() const override { return fDetailedShown != 0; }
    void ZoomIn() override { ZoomIn(nullptr); }
    void ZoomOut() override { ZoomOut(nullptr); }
    int32_t GetSelectedZone() const override;
    void SetSelectedZone(int32_t zone) override;
    void MoveZoneHighlight(int32_t from, int32_t to) override;
    void ShowTaskForce(void* taskForce) override { ShowTaskForce(static_cast<TTaskForce*>(taskForce)); }
    void* SelectTaskForceOfZone(int32_t zone) override;
    void RefreshOverview() override { RedrawOverviewMap(); }
    int32_t SelectedZoneMarkerTile() const override;

    // TBlinkTarget: the animator blinks the selection.
    void SetBlinkPhase(bool phase) override { SetSelectionShown(phase); }

    // TScreenContent: the map screen's set-up (also when the screen is shown again over itself, after the
    // view manager let go of its map picture).
    void BuildPanels() override;

private:
    void ResetOffLimitsToMap();
    void MoveToolbar(int32_t mode, bool shown);
    bool SearchCivilians(int32_t power);
    bool SearchArmies(int32_t power);
    bool SearchNavies();
};

// The fixed points of the frame.
constexpr Point kMapViewPlace{5, 27};
constexpr Point kHiddenPlace{-1000, -1000};

// Registers the map screen's view classes (frame, views, overview map) once.
void RegisterMapScreenClasses();
