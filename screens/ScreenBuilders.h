// The screen builders the game registers, in their order: one list that the game document registers with
// the view factory and that the tools (the picture check) walk, so a family added to the game is checked
// too.
#pragma once

#include <vector>

#include "framework/ViewTemplates.h"

// A family whose screens are not written yet has a builder that answers none (its numbers then build
// nothing) until its screens are written.
struct ScreenBuilderEntry {
    const char* fName;
    TemplateBuilder fBuilder;
};
const std::vector<ScreenBuilderEntry>& ScreenBuilders();
