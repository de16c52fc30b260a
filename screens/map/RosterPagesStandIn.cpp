// Stand-in roster pages: empty pages that report nothing chosen.
#include "screens/map/RosterPagesStandIn.h"

#include "framework/UViewMgr.h"

const os::RuntimeClass TRosterPageStandIn::kRuntimeClass =
    os::DeclareClass<TRosterPageStandIn, TView>("TRosterPageStandIn");
static const os::ClassRegistrar sRegisterTRosterPageStandIn(TRosterPageStandIn::kRuntimeClass);

void InstallRosterPageStandIns()
{
    RosterHooks hooks;
    hooks.fMakePage = [](RosterKind) -> TView* { return new TRosterPageStandIn(); };
    hooks.fReadChoice = [](RosterKind, TView* page) {
        RosterChoice choice;
        if (auto* standIn = dynamic_cast<TRosterPageStandIn*>(page)) {
            choice.fItem = standIn->fChoice;
            choice.fItemFlag = standIn->fChoiceFlag;
            choice.fSeaZone = standIn->fSeaZone;
        }
        return choice;
    };
    // The map that would show the choice is not written yet: nothing to show it on.
    InstallRosterHooks(std::move(hooks));
}
