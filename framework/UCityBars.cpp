// The workforce bars and the production counter.
#include "framework/UCityBars.h"

#include "framework/UPanelHooks.h"
#include "framework/UWidgetEvents.h"

// Fills a cluster of number views with a power's labour pool and treasury, and lets a production
// counter hand its step events to the view that contains it. The figures come through the panel
// hooks, and a hook that is not set reads as zero. RegisterCityBarClasses passes both runtime
// classes to the class registry.
const os::RuntimeClass TCityBarCluster::kRuntimeClass =
    os::DeclareClass<TCityBarCluster, TUberCluster>("TCityBarCluster");
const os::RuntimeClass TProductionCluster::kRuntimeClass =
    os::DeclareClass<TProductionCluster, TUberCluster>("TProductionCluster");

void RegisterCityBarClasses()
{
    for (const os::RuntimeClass* cls : {&TCityBarCluster::kRuntimeClass, &TProductionCluster::kRuntimeClass})
        os::detail::RegisterClass(cls);
}

namespace {

TNumberText* NumberView(TView* cluster, const char (&id)[5], bool required)
{
    auto* view = dynamic_cast<TNumberText*>(cluster->FindSubView(MakeFourCC(id)));
    if (!view && required) ReportNilPointer("UCityBars");
    return view;
}

} // namespace

void TCityBarCluster::ShowCity(int32_t power)
{
    const PanelGameHooks& hooks = GetPanelGameHooks();
    const LabourCounts pool = hooks.fLabourPool ? hooks.fLabourPool(power) : LabourCounts{};
    if (TNumberText* view = NumberView(this, "untr", true)) view->SetValue(pool.fUntrained, true);
    if (TNumberText* view = NumberView(this, "trai", true)) view->SetValue(pool.fTrained, true);
    if (TNumberText* view = NumberView(this, "prof", true)) view->SetValue(pool.fExperts, true);
    // The treasury view may be absent without a report, unlike the three skill counts; where it
    // exists it is filled and then hidden.
    if (TNumberText* treasury = NumberView(this, "trea", false)) {
        treasury->SetValue(hooks.fTreasury ? hooks.fTreasury(power) : 0, false);
        treasury->SetShown(false, true);
    }
}

void TProductionCluster::DoPostCreate(int32_t context)
{
    TUberCluster::DoPostCreate(context);
    if (!FindSubView(MakeFourCC("valu"))) ReportNilPointer("UCityBars");
}

int32_t TProductionCluster::DoEvent(int32_t number, TEventHandler* source, TEvent* event)
{
    // The superview gets the step first, with this cluster as its source, and the base handling
    // still follows. While either value is 0, or without a superview, the step goes to the base
    // class alone.
    if (fPairFirst != 0 && fReference != 0 && (number == kEvtStepUp || number == kEvtStepDown) && fSuperView)
        fSuperView->HandleEvent(number, this, event);
    return TCluster::DoEvent(number, source, event);
}
