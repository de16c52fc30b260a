// The stand-in managers: what start-up and shut-down need of them until the real ones exist.
#include "app/StandInManagers.h"

#include "framework/TView.h"
#include "framework/TWindow.h"
#include "framework/USmallViews.h"
#include "oslayer/Fs.h"
#include "platform/ResourceMgr.h"

#include <string>

namespace {
int32_t gStartGameRequests = 0;
} // namespace

void StartGame(int32_t kind)
{
    (void)kind;
    ++gStartGameRequests;
}

int32_t StartGameRequests()
{
    return gStartGameRequests;
}
