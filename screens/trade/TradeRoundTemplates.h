// The templates of the trade round's screens: the newspaper page (8451), the offer desk (8500) and the deal
// book (8800), as pane tables, and the builder that answers them.
#pragma once

#include <cstdint>

#include "framework/ViewTemplates.h"

class CHostWindow;

constexpr int16_t kNewspaperTemplate = 8451;
constexpr int16_t kOfferDeskTemplate = 8500;
constexpr int16_t kDealBookTemplate = 8800;

const TemplateFamily& TradeRoundTemplates();

// Registers the three screens' view classes with the class registry (once).
void RegisterTradeRoundClasses();

// The view factory's builder: the root pane of template 8451, 8500 or 8800; none for any other number.
TView* BuildTradeRoundTemplates(CHostWindow* host, int32_t number);
