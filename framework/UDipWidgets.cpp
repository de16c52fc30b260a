// The diplomacy dialogs' cluster, the trade-policy cluster and the boycott toggle.
#include "framework/UDipWidgets.h"

#include "framework/TWindow.h"

// Keeps the toggles of the diplomacy dialogs and the trade-policy panel consistent. TDipDlgCluster
// decides whether a member may turn on by looking at two toggles beside it. TTradePolicyCluster
// and TBoycottButton both reach the window's 'clus' cluster through PolicyCluster and clear its
// selection, the one when a toggle goes off, the other when the boycott goes on.
const os::RuntimeClass TDipDlgCluster::kRuntimeClass =
    os::DeclareClass<TDipDlgCluster, TUberCluster>("TDipDlgCluster");
const os::RuntimeClass TTradePolicyCluster::kRuntimeClass =
    os::DeclareClass<TTradePolicyCluster, TUberCluster>("TTradePolicyCluster");
const os::RuntimeClass TBoycottButton::kRuntimeClass =
    os::DeclareClass<TBoycottButton, TToggleButton>("TBoycottButton");

void RegisterDipWidgetClasses()
{
    for (const os::RuntimeClass* cls : {&TDipDlgCluster::kRuntimeClass, &TTradePolicyCluster::kRuntimeClass,
                                        &TBoycottButton::kRuntimeClass})
        os::detail::RegisterClass(cls);
}

namespace {

bool ToggleIsOn(TView* view)
{
    auto* toggle = dynamic_cast<TToggleButton*>(view);
    return toggle && toggle->IsOn();
}

// The policy cluster of the view's window; its absence is reported.
TCluster* PolicyCluster(TView* view)
{
    TView* window = view->GetWindow();
    auto* cluster = dynamic_cast<TCluster*>(window ? window->FindSubView(MakeFourCC("clus")) : nullptr);
    if (!cluster) ReportAssertion("UDipWidgets");
    return cluster;
}

} // namespace

bool TDipDlgCluster::MayTurnOn(TView* member)
{
    (void)member;
    if (!fSuperView) {
        ReportAssertion("UDipWidgets");
        return false;
    }
    // Searches the cluster's siblings. A missing 'subs' is reported, yet 'sanc' alone can still
    // allow the turn-on; a missing 'sanc' just counts as off.
    TView* subsidy = FindViewById(fSuperView->fSubViews, MakeFourCC("subs"));
    if (!subsidy) ReportAssertion("UDipWidgets");
    TView* sanction = FindViewById(fSuperView->fSubViews, MakeFourCC("sanc"));
    return ToggleIsOn(subsidy) || ToggleIsOn(sanction);
}

int32_t TTradePolicyCluster::DoEvent(int32_t number, TEventHandler* source, TEvent* event)
{
    // Every event but toggle-off keeps TCluster's behaviour; toggle-off ends here with 0.
    if (number != kEvtToggleOff) return TCluster::DoEvent(number, source, event);
    SetSelection(kNoIdentifier);
    if (TCluster* policies = PolicyCluster(this)) policies->SetSelection(kNoIdentifier);
    return 0;
}

void TBoycottButton::SetOn(bool on, bool redraw)
{
    // Only switching on clears the policies; switching off does not touch them here.
    if (on)
        if (TCluster* policies = PolicyCluster(this)) policies->SetSelection(kNoIdentifier);
    TToggleButton::SetOn(on, redraw);
}
