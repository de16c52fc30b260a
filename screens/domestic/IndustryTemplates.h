// The industry screen's template (2011), the building windows (9200-9206, 9209, 9211-9215) and the
// construction and expansion dialogs (9220, 9221), as pane tables, and the two builders that answer them.
#pragma once

#include <cstdint>

#include "framework/ViewTemplates.h"

class CHostWindow;

const TemplateFamily& IndustryScreenTemplates();
const TemplateFamily& BuildingTemplates();

// The view factory's builders: each answers only its own numbers and builds nothing for any other.
TView* BuildCityProductionTemplate(CHostWindow* host, int32_t number);
TView* BuildIndustryTemplates(CHostWindow* host, int32_t number);
