// The strategic map's toolbar for civilian units: the selected unit's portrait, its order buttons and a
// description of what the unit's kind can do in the player's country (the resources it works, how many tiles
// of each kind the country has, each count a click that centres the map on the next such tile, and what its
// work yields now); and the report of what a unit is doing.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "framework/UPanelHooks.h"
#include "framework/USmallViews.h"
#include "framework/UViewMgr.h"

constexpr int32_t kCivCategories = 5;
constexpr int32_t kTerrainClassAreas = 16;

class TCivToolbar : public TCluster {
public:
    static const os::RuntimeClass kRuntimeClass;
    const os::RuntimeClass* GetRuntimeClass() const override { return &kRuntimeClass; }

    int16_t fKind = -1;

    // The unit's portrait and description; none hides the portrait.
    virtual void ShowUnit(const CivilianFacts* unit);

    int32_t DoEvent(int32_t number, TEventHandler* source, TEvent* event) override;
    TObject* Clone() const override { return new TCivToolbar(*this); }
};

// A place of the civilian panel the pointer tells of: its rectangle in the panel and the information bar's
// text there.
struct CivPanelSpot {
    Rect fArea;
    std::string fHelp;
};

class TCivDescription : public TView {
public:
    static const os::RuntimeClass kRuntimeClass;
    const os::RuntimeClass* GetRuntimeClass() const override { return &kRuntimeClass; }

    int16_t fKind = -1;
    int16_t fCountry = -1; // the owner of the unit's tile
    std::array<int16_t, kCivCategories> fCounts{};
    bool fAreasRecorded = false;
    std::array<Rect, kTerrainClassAreas> fAreas{};

    // How many matching tiles each terrain class's count has already taken the player to (all descriptions).
    static std::array<int16_t, kTerrainClassAreas> sClickCounters;

    // A unit of another kind recounts and redraws; the same kind leaves the view as it is.
    virtual void SetUnit(const CivilianFacts* unit);
    virtual void DrawKind1(const Rect& rect);
    virtual void DrawKind4(const Rect& rect);
    virtual void DrawOther(const Rect& rect);
    // The terrain classes a kind's counts stand for, -1 none.
    static std::array<int16_t, kCivCategories> CategoriesOf(int32_t kind);

    void Draw(const Rect& rect) override;
    // A click on a count centres the map on the next tile of its class.
    void DoMouseDown(Point where, const MouseEventRec* event, int32_t b, int32_t c) override;
    // The pointer on a count's icon: the information bar names the land it counts, the count, and what a
    // click does; on an engineer's work, its price and what it does; on a land still to learn, the
    // technology that opens it; on a prospector's mineral, where it lies and who works it.
    bool ShowHelpAndCursor(Point where, RgnHandle cursorRgn) override;
    // The places of the kind shown that tell the bar what they are (the counts' icons aside).
    std::vector<CivPanelSpot> HelpSpots() const;
    // The panel follows the pointer while it shows a kind with such places, clicks or none.
    bool WantsCursor() override;
    // The class of the count whose icon holds the point (in the view), -1 none; and that count's help text.
    int32_t CountAt(Point where) const;
    std::string CountHelp(int32_t category) const;
    TObject* Clone() const override { return new TCivDescription(*this); }

private:
    void Recount(const CivilianFacts& unit);
    void DrawCountIcon(int32_t category, int32_t count, const Rect& icon, Point text, bool plain);
    void DrawCentred(const std::string& text, int32_t y);
    Point WindowToView(Point p);
};

class TCivReport : public TPicture, public TDialogContent {
public:
    static const os::RuntimeClass kRuntimeClass;
    const os::RuntimeClass* GetRuntimeClass() const override { return &kRuntimeClass; }

    virtual void ShowUnit(const CivilianFacts& unit);
    // The report's text for a unit.
    static std::string ReportText(const CivilianFacts& unit);

    void SetUpDialog(const std::any& record, int32_t a, int32_t b) override;
    TObject* Clone() const override { return new TCivReport(*this); }
};

// What a resource of the commodity yields at a development level 0-3 (levels outside are held at the ends).
int32_t YieldAt(int32_t commodity, int32_t level);

// The civilian toolbar of the screen shown now (the strategic map's 'uciv'), none when there is none.
TCivToolbar* FindCivToolbar();

void RegisterCivToolbarClasses();
