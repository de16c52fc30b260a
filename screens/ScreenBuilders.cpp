// The screen builders the game registers.
#include "screens/ScreenBuilders.h"

#include "framework/TView.h"
#include "screens/domestic/IndustryTemplates.h"
#include "screens/domestic/TechnologyTemplates.h"
#include "screens/domestic/UnitWindowTemplates.h"
#include "screens/map/MapTemplates.h"
#include "screens/map/TacBattleTemplates.h"
#include "screens/shell/MultiplayerTemplates.h"
#include "screens/shell/SetupTemplates.h"
#include "screens/shell/ShellTemplates.h"
#include "screens/trade/DiplomacyTemplates.h"
#include "screens/trade/TradeRoundTemplates.h"
#include "screens/trade/TradeTemplates.h"

// Pairs each builder's name with the function that makes its family of screens and hands the whole
// list out by constant reference. Callers walk the entries in the order written here and can call
// any builder through its entry, so adding a line is all this list needs to take in a new family.
// The name is a separate text beside the function: the map entry is listed as
// BuildMapScreenTemplates but calls MapMilitaryTemplateBuilder.
const std::vector<ScreenBuilderEntry>& ScreenBuilders()
{
    // Built on the first call and kept until the program ends, so the reference and the literal
    // names in it may be held.
    static const std::vector<ScreenBuilderEntry> builders = {
        {"BuildArmoryTemplate", BuildArmoryTemplate},
        {"BuildCityProductionTemplate", BuildCityProductionTemplate},
        {"BuildIndustryTemplates", BuildIndustryTemplates},
        {"BuildDiplomacyTemplates", BuildDiplomacyTemplates},
        {"BuildTradeRoundTemplates", BuildTradeRoundTemplates},
        {"BuildShellTemplates", BuildShellTemplates},
        {"BuildMapScreenTemplates", MapMilitaryTemplateBuilder},
        {"BuildNoticeTemplate", BuildNoticeTemplate},
        {"BuildMultiplayerTemplates", BuildMultiplayerTemplates},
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
