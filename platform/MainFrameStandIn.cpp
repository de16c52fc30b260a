// The main frame's stand-in: posted commands and the class library's command numbers.
#include "platform/MainFrameStandIn.h"

#include "oslayer/App.h"
#include "oslayer/Window.h"
#include "platform/PrivateMessages.h"
#include "platform/ViewHost.h"

namespace {

// The main window's handler runs posted events through the framework's hook and only notes command
// numbers in this one list, without carrying them out.
std::vector<uint32_t> gCommands;

} // namespace

void InstallMainFrameStandIn()
{
    // Each install starts an empty list; removal leaves it, so the numbers stay readable
    // afterwards.
    gCommands.clear();
    os::SetMessageHandler(os::kMainWindowId, [](const os::Message& m) -> intptr_t {
        if (m.fMessage == kMsgPostedEvent) {
            if (auto& perform = GetFrameworkHooks().fPerformPosted) perform(m.fLParam);
            return 0;
        }
        if (m.fMessage == os::WM_COMMAND) {
            // Only the low 16 bits are kept: 0x10005 is noted as 5.
            gCommands.push_back(uint32_t(m.fWParam & 0xFFFF));
            return 0;
        }
        return os::DefaultMessageHandling(m);
    });
}

void RemoveMainFrameStandIn()
{
    os::SetMessageHandler(os::kMainWindowId, {});
}

const std::vector<uint32_t>& MainFrameCommands()
{
    // This is the live list, not a copy: later commands may move its elements, and a new install
    // empties it.
    return gCommands;
}
