// The strategic map screen's template (2013) as a pane table, and the builder the game document registers
// for the map and military family.
#pragma once

#include <cstdint>
#include <vector>

#include "framework/ViewTemplates.h"

const TemplateFamily& MapScreenTemplates();
// The military screens' small modal windows: reports, the garrison and roster books, the rename dialog.
std::vector<ViewTemplate> MilitaryReportTemplates();

// The view factory's builder of the map and military family: answers only its own numbers.
TView* MapMilitaryTemplateBuilder(CHostWindow* host, int32_t number);
