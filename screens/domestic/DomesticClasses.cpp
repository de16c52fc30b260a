// Registration of the industry screen's view classes.
#include "screens/domestic/DomesticClasses.h"

#include "screens/domestic/UBuildingDialogs.h"
#include "screens/domestic/UBuildingViews.h"
#include "screens/domestic/UCityProductionView.h"

void RegisterDomesticClasses()
{
    static const bool registered = [] {
        for (const os::RuntimeClass* cls :
             {&TCityProductionView::kRuntimeClass, &TBuildingView::kRuntimeClass,
              &TIndustryView::kRuntimeClass, &TTradeSchoolView::kRuntimeClass,
              &TBuildingConstructionView::kRuntimeClass, &TBuildingExpansionView::kRuntimeClass})
            os::detail::RegisterClass(cls);
        return true;
    }();
    (void)registered;
}
