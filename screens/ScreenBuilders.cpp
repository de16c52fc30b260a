// The screen builders the game registers.
#include "screens/ScreenBuilders.h"

#include "framework/TView.h"
#include "screens/domestic/IndustryTemplates.h"
#include "screens/domestic/TechnologyTemplates.h"
#include "screens/domestic/UnitWindowTemplates.h"
#include "screens/map/MapTemplates.h"
#include "screens/map/TacBattleTemplates.h"
#include "screens/shell/SetupTemplates.h"
#include "screens/shell/ShellTemplates.h"
#include "screens/trade/DiplomacyTemplates.h"
#include "screens/trade/TradeRoundTemplates.h"
#include "screens/trade/TradeTemplates.h"

namespace {

// A family whose screens are not written yet answers none for every number, as a builder does for numbers
// that are not its own.
TView* NotWrittenYet(CHostWindow* host, int32_t number)
{
    (void)host;
    (void)number;
    gRootPane = nullptr;
    return nullptr;
}

} // namespace

const std::vector<ScreenBuilderEntry>& ScreenBuilders()
{
    static const std::vector<ScreenBuilderEntry> builders = {
        {"BuildArmoryTemplate", BuildArmoryTemplate},
        {"BuildCityProductionTemplate", BuildCityProductionTemplate},
        {"BuildIndustryTemplates", BuildIndustryTemplates},
        {"BuildDiplomacyTemplates", BuildDiplomacyTemplates},
        {"BuildTradeRoundTemplates", BuildTradeRoundTemplates},
        {"BuildShellTemplates", BuildShellTemplates},
        {"BuildMapScreenTemplates", MapMilitaryTemplateBuilder},
        {"BuildNoticeTemplate", BuildNoticeTemplate},
        {"BuildMultiplayerTemplates", NotWrittenYet},
        {"BuildShipyardTemplate", BuildShipyardTemplate},
        {"BuildSetupTemplates", BuildSetupTemplates},
        {"BuildBattleTemplates", BuildBattleTemplates},
        {"BuildTextPageTemplate", BuildTextPageTemplate},
        {"BuildTechnologyTemplates", BuildTechnologyTemplates},
        {"BuildTradeTemplates", BuildTradeTemplates},
        {"BuildTransportTemplate", BuildTransportTemplate},
        {"BuildUniversityTemplate", BuildUniversityTemplate},
    };
    return builders;
}
