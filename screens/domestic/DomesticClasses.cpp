// Registration of the industry screen's view classes.
#include "screens/domestic/DomesticClasses.h"

#include "screens/domestic/UBuildingDialogs.h"
#include "screens/domestic/UBuildingViews.h"
#include "screens/domestic/UCityProductionView.h"
#include "screens/domestic/UUnitWindows.h"

// Hands the runtime class records of eleven views to the class registry, so that templates naming
// those views by text can have them made. The work hangs on a static's initialiser, so repeated
// calls cost nothing and every builder may call it first.
void RegisterDomesticClasses()
{
    // The value is a dummy; only the single run of the initialiser matters.
    static const bool registered = [] {
        for (const os::RuntimeClass* cls :
             {&TCityProductionView::kRuntimeClass, &TBuildingView::kRuntimeClass,
              &TIndustryView::kRuntimeClass, &TTradeSchoolView::kRuntimeClass,
              &TBuildingConstructionView::kRuntimeClass, &TBuildingExpansionView::kRuntimeClass,
              &TArmoryView::kRuntimeClass, &TUniversityView::kRuntimeClass, &TShipyardView::kRuntimeClass,
              &TOverlayRadioButton::kRuntimeClass, &TWarehouseView::kRuntimeClass})
            os::detail::RegisterClass(cls);
        return true;
    }();
    (void)registered;
}
