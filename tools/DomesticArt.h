// The domestic screens' pictures drawn to their templates: the technology store and its history window,
// the technologies' pictures, the building windows and the construction and expansion dialogs. The
// pictures are painted from the pane tables that are drawn over them, so every button, field and cluster
// of a template sits on a place of the picture made for it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "framework/ViewTemplates.h"

namespace tools {

// A pane of a template in the coordinates of the picture it is drawn over.
struct PaneBox {
    const PaneSpec* fPane = nullptr;
    int32_t fLeft = 0, fTop = 0, fWidth = 0, fHeight = 0;
    int fDepth = 0;   // below the picture's pane: 1 its direct subpanes
    int fParent = -1; // the box of the pane it lies in, -1 the picture's pane
};

// The panes drawn over the picture of a template: every pane below the first pane that shows `picture`
// (the template's background), placed in that pane's coordinates. Empty when no pane shows it.
std::vector<PaneBox> PanesOverPicture(const ViewTemplate& t, int32_t picture);

// The template that shows a domestic picture as its background (the building windows, the construction
// and expansion dialogs, the technology store and history window, the new town's name), or null; `shownAs` is the picture
// number the template names for it (one dialog template serves every building's picture).
const ViewTemplate* DomesticTemplateOf(int32_t picture, int32_t* shownAs);

// What each technology's picture shows.
enum class TechSubjectKind { kUnit, kShip, kGoods, kResource, kBuilding };
struct TechSubject {
    TechSubjectKind fKind;
    int fIndex;     // unit kind, ship class, commodity, resource group or building
    int fVariant;   // the resource's worked site (1) or the resource (0); the building's level
};
constexpr int kTechnologies = 29;
const TechSubject& TechnologySubject(int technology);

} // namespace tools
