// The set-up screens' view templates as data: the start menu (1500), the random-map set-up (1501), the
// scenario chooser (1503), the name-class question (966), the capital-site screen (952) with its place-city
// dialog (953) and the full-screen text page (2200).
#pragma once

#include <cstdint>

#include "framework/ViewTemplates.h"

const TemplateFamily& SetupTemplates();
const TemplateFamily& TextPageTemplates();

// The builders the game document registers: each answers only its own template numbers. The first
// registers the set-up screens' view classes on first use.
TView* BuildSetupTemplates(CHostWindow* host, int32_t number);
TView* BuildTextPageTemplate(CHostWindow* host, int32_t number);
