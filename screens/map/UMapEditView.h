// The map editor's view: the strategic map in the frame's editing mode, showing every resource beside an
// open overview map. A right-click (or Shift-click) gives the clicked tile's province to the country the
// "prnu" number shows; the comma and period keys (and < >) step that number; Escape (and the toolbar's
// flag) leaves the editor for the map.
#pragma once

#include <functional>

#include "screens/map/UMapDialog.h"

constexpr int16_t kMapEditorTemplate = 951;

class TNumberText;

class TMapEditView : public TMapDialog {
public:
    // The maps' every-resource switch as the editor found it: it is the editor's alone, so it is given back
    // when the editor closes and a game played later shows only the resources its player has found.
    bool fEveryResourceShownBefore = false;
    bool fShowsEveryResource = false; // this view turned the switch on (a template's model never does)

    static const os::RuntimeClass kRuntimeClass;
    const os::RuntimeClass* GetRuntimeClass() const override { return &kRuntimeClass; }

    // The beep of a refused assignment, replaceable by tests.
    static std::function<void()> sBeep;

    // Gives the province of the tile to the country; any number but a country's (0-22) only beeps.
    void AssignProvince(int32_t tile, int32_t country);
    // Every land tile's first resource from its terrain class, and no second one.
    static void SetDefaultResources();
    // Rebuilds the derived map data the editor's changes leave stale (see SelectSeaTile).
    static void ResetDerivedMapData();

    int32_t DoKeyEvent(KeyEventRec& key) override;
    void PostCreate(int32_t context) override;
    void Free() override;
    void CenterOnClickedTile(int32_t tile, int32_t quadrant) override;
    void SelectSeaTile(int32_t tile, int32_t quadrant) override;
    void RequestTileInfo(int32_t tile, int32_t quadrant) override;
    void HandleMapClick(int32_t tile, int32_t quadrant) override;
    TObject* Clone() const override { return new TMapEditView(*this); }

private:
    TNumberText* CountryControl() const;
};

// The first resource the editor gives a land tile of the terrain class; -1 none.
int8_t DefaultResourceOfClass(int32_t terrainClass);
