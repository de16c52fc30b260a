// The templates of the diplomacy screen (2008), the council screen (2016), the battle-report screen (1351)
// and the battle detail window (1352), as pane tables, and the builder that answers them.
#pragma once

#include <cstdint>

#include "framework/ViewTemplates.h"
#include "screens/trade/BattleReportView.h"
#include "screens/trade/DiplomacyMapView.h"

class CHostWindow;

constexpr int32_t kScreenBattleDetail = 1352;

const TemplateFamily& DiplomacyTemplates();

// The view factory's builder: the root pane of template 2008, 2016, 1351 or 1352; none for any other number.
TView* BuildDiplomacyTemplates(CHostWindow* host, int32_t number);
