// The network screens' view templates as data: the provider pick dialog (260), the join dialog (1507), the
// lounge (1508) and the floating message window (1511).
#pragma once

#include <cstdint>

#include "framework/ViewTemplates.h"

const TemplateFamily& MultiplayerTemplates();

// The builder the game document registers: it answers only 260, 1507, 1508 and 1511 and registers the network
// screens' view classes on first use.
TView* BuildMultiplayerTemplates(CHostWindow* host, int32_t number);
