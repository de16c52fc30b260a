// The armory (9208), shipyard (9207) and university (9210) windows of the industry screen, as pane tables,
// and the three builders that answer them.
#pragma once

#include <cstdint>

#include "framework/ViewTemplates.h"

class CHostWindow;

const TemplateFamily& ArmoryTemplates();
const TemplateFamily& ShipyardTemplates();
const TemplateFamily& UniversityTemplates();

// The view factory's builders: each answers only its own number and builds nothing for any other.
TView* BuildArmoryTemplate(CHostWindow* host, int32_t number);
TView* BuildShipyardTemplate(CHostWindow* host, int32_t number);
TView* BuildUniversityTemplate(CHostWindow* host, int32_t number);
