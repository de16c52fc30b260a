// The technology store's template (2300) and the technology history window (2370), as pane tables, and the
// builder that answers them.
#pragma once

#include <cstdint>

#include "framework/ViewTemplates.h"

class CHostWindow;

const TemplateFamily& TechnologyTemplates();

// The view factory's builder: only 2300 and 2370; none and nothing built for any other number.
TView* BuildTechnologyTemplates(CHostWindow* host, int32_t number);
