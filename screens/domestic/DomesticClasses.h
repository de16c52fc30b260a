// The class names the industry templates use for the screen's own views, and their registration with the
// class registry the template interpreter makes panes from.
#pragma once

inline constexpr const char* kCityProductionViewClass = "TCityProductionView";
inline constexpr const char* kIndustryViewClass = "TIndustryView";
inline constexpr const char* kTradeSchoolViewClass = "TTradeSchoolView";
inline constexpr const char* kWarehouseViewClass = "TWarehouseView";
inline constexpr const char* kArmoryViewClass = "TArmoryView";
inline constexpr const char* kShipyardViewClass = "TShipyardView";
inline constexpr const char* kUniversityViewClass = "TUniversityView";
inline constexpr const char* kConstructionViewClass = "TBuildingConstructionView";
inline constexpr const char* kExpansionViewClass = "TBuildingExpansionView";

// Registers the industry screen's, the building windows' and the dialogs' view classes (once).
void RegisterDomesticClasses();
