// The navy's books and toolbar on the strategic map screen: the task-force roster (one line per ship, with
// its selection box, name and condition), the navy toolbar with its four ship-category clusters, and the
// fleet roster of every ship of the great power at the controls, grouped by sea zone.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "framework/UPictureButton.h"
#include "framework/UPictureView.h"
#include "framework/USmallViews.h"
#include "screens/map/UMilitaryPageView.h"

class TShip;
class TTaskForce;
class TZone;
class TNumberedArrowButton;

constexpr int16_t kShipSheetPicture = 3514;
constexpr int16_t kShipPlacardPicture = 1510; // + ship class
constexpr int32_t kListShipClassNames = 10080;
constexpr int32_t kListShipClasses = 10006;

// The ship class's cell in the ship sheet (unselected; the selected one follows), by class 0-13.
int32_t ShipSheetColumn(int32_t shipClass);
// The class's name for a ship's title: warships only, empty for the merchant classes.
std::string ShipClassTitle(int32_t shipClass);
// The class name and the ship's name.
std::string ShipTitle(const TShip& ship);
// The mission's icon among the country picture's cells, 0 none, by mission 0-9.
int32_t MissionIcon(int32_t mission);

class TNavyRoster : public TMilitaryPageView {
public:
    static const os::RuntimeClass kRuntimeClass;
    const os::RuntimeClass* GetRuntimeClass() const override { return &kRuntimeClass; }

    TTaskForce* fTaskForce = nullptr;
    std::array<TView*, 4> fClassClusters{}; // the navy toolbar's 'cls0'-'cls3'; none without a map screen

    virtual void SetTaskForce(TTaskForce* taskForce);

    // The view manager hands the task force (a TTaskForce pointer).
    void SetUpDialog(const std::any& record, int32_t a, int32_t b) override;
    void Close() override;
    TObject* Clone() const override { return new TNavyRoster(*this); }
};

class TShipLine : public TLineData {
public:
    static const os::RuntimeClass kRuntimeClass;
    const os::RuntimeClass* GetRuntimeClass() const override { return &kRuntimeClass; }

    TShip* fShip = nullptr;
    TTaskForce* fTaskForce = nullptr;

    void MakeViews(TPageView* page, Point topLeft) override;
    TObject* Clone() const override { return new TShipLine(*this); }
};

class TShipView : public TView {
public:
    static const os::RuntimeClass kRuntimeClass;
    const os::RuntimeClass* GetRuntimeClass() const override { return &kRuntimeClass; }

    TShip* fShip = nullptr;
    TTaskForce* fTaskForce = nullptr;

    void Draw(const Rect& rect) override;
    int32_t DoEvent(int32_t number, TEventHandler* source, TEvent* event) override;
    virtual void RunRenameDialog();
    TObject* Clone() const override { return new TShipView(*this); }

private:
    void ToggleSelection();
};

// ---- The navy toolbar ----

class TNavyToolbarCluster : public TUberCluster {
public:
    static const os::RuntimeClass kRuntimeClass;
    const os::RuntimeClass* GetRuntimeClass() const override { return &kRuntimeClass; }

    int32_t DoEvent(int32_t number, TEventHandler* source, TEvent* event) override;
    void SetSelection(FourCC identifier) override;
    TObject* Clone() const override { return new TNavyToolbarCluster(*this); }
};

class TShipFractionCluster : public TCluster {
public:
    static const os::RuntimeClass kRuntimeClass;
    const os::RuntimeClass* GetRuntimeClass() const override { return &kRuntimeClass; }

    int16_t fTotal = 0;
    TView* fMainView = nullptr;
    TNumberedArrowButton* fCounter = nullptr;
    int16_t fSelected = 0;

    int32_t Category() const;
    // The shown task force's ships of the category and how many of them are selected (-1: all).
    virtual void SetCounts(int32_t total, int32_t selected);

    void PostCreate(int32_t context) override;
    int32_t DoEvent(int32_t number, TEventHandler* source, TEvent* event) override;
    TObject* Clone() const override { return new TShipFractionCluster(*this); }

private:
    int32_t BestClass() const;
    void ShowBestClassHelp();
};

class TShipPlacard : public TNoHilitePicture {
public:
    static const os::RuntimeClass kRuntimeClass;
    const os::RuntimeClass* GetRuntimeClass() const override { return &kRuntimeClass; }

    void Draw(const Rect& rect) override;
    TObject* Clone() const override { return new TShipPlacard(*this); }
};

class TDisappearingButton : public TPicture {
public:
    static const os::RuntimeClass kRuntimeClass;
    const os::RuntimeClass* GetRuntimeClass() const override { return &kRuntimeClass; }

    void SetHilite(bool on, bool redraw) override;
    virtual void RedrawNow();
    TObject* Clone() const override { return new TDisappearingButton(*this); }
};

// ---- The fleet roster ----

class TSuperNavyRoster : public TPageView, public TDialogContent {
public:
    static const os::RuntimeClass kRuntimeClass;
    const os::RuntimeClass* GetRuntimeClass() const override { return &kRuntimeClass; }

    TZone* fChosenZone = nullptr;
    TTaskForce* fChosenTaskForce = nullptr;
    TShip* fChosenShip = nullptr; // the row clicked

    virtual void Fill();
    void SetUpDialog(const std::any& record, int32_t a, int32_t b) override { Fill(); }
    TObject* Clone() const override { return new TSuperNavyRoster(*this); }
};

class TMiniShipLine : public TLineData {
public:
    static const os::RuntimeClass kRuntimeClass;
    const os::RuntimeClass* GetRuntimeClass() const override { return &kRuntimeClass; }

    TShip* fShip = nullptr;

    void MakeViews(TPageView* page, Point topLeft) override;
    TObject* Clone() const override { return new TMiniShipLine(*this); }
};

class TMiniShipView : public TControl {
public:
    static const os::RuntimeClass kRuntimeClass;
    const os::RuntimeClass* GetRuntimeClass() const override { return &kRuntimeClass; }

    TShip* fShip = nullptr;

    TMiniShipView() { fEventNumber = kEvtDismiss; }
    void Draw(const Rect& rect) override;
    void DoMouseDown(Point where, const MouseEventRec* event, int32_t b, int32_t c) override;
    TObject* Clone() const override { return new TMiniShipView(*this); }
};

// The navy toolbar's clusters follow the task force shown (none clears them).
void ShowTaskForceCounts(TView* navyToolbar, const TTaskForce* taskForce);
