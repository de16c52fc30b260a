// The Board of Trade's two templates (2009 without the oil technology in the world, 2010 with it) and the
// transport ledger's template (2014), as pane tables, and the two builders that answer them.
#pragma once

#include <cstdint>

#include "framework/ViewTemplates.h"

class CHostWindow;

constexpr int16_t kBoardOfTradeTemplate = 2009;
constexpr int16_t kBoardOfTradeOilTemplate = 2010;
constexpr int16_t kTransportLedgerTemplate = 2014;

const TemplateFamily& BoardOfTradeTemplates();
const TemplateFamily& TransportLedgerTemplates();

// The view factory's builders: each answers only its own numbers and builds nothing for any other.
TView* BuildTradeTemplates(CHostWindow* host, int32_t number);
TView* BuildTransportTemplate(CHostWindow* host, int32_t number);
