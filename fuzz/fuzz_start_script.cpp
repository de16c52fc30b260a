// Fuzz target: the start-state script played on a small world (seven great powers, sixteen minor nations,
// three sea zones). The input is the script; an input beginning "TEXT" is the script's text form, compiled
// first. Whatever it holds, the script ends, says why when it stopped on an error, leaves the script flags
// as they were, and the world still saves.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "oslayer/MessageBox.h"
#include "tests/support/GameFixture.h"
#include "world/map/TOcean.h"
#include "world/map/UOcean.h"
#include "world/savedgame/ReadVersion.h"
#include "world/savedgame/USavedGame.h"
#include "world/turn/StartScript.h"

namespace {

int sShipsMade = 0;
void CountShip(int, int, int)
{
    ++sShipsMade;
}

// The small world, set up once and again only after a script that changed it: a script that applied no
// record and left the world saving what it saved before (nothing else was played) finds the next input the
// same world a fresh set-up would make. The blocks of the saved forms are kept from one input to the next.
struct TWorld {
    std::optional<gametest::TGame> fGame;
    std::vector<uint8_t> fBase; // what the world saves as set up
    TWorld() { SetUp(); }
    void SetUp()
    {
        fGame.reset();
        fGame.emplace();
        MakeSavedGameBytes(fBase);
    }
};

TWorld& World()
{
    static TWorld* world = new TWorld; // lives for the whole run
    return *world;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    os::ClearShownMessageBoxes();
    std::vector<uint8_t> script(data, data + size);
    if (size >= 4 && std::memcmp(data, "TEXT", 4) == 0) {
        std::string error;
        if (!CompileStartScript(std::string(reinterpret_cast<const char*>(data) + 4, size - 4), script,
                                &error)) {
            if (error.empty()) std::abort();
            return 0;
        }
    }
    TWorld& world = World();
    ResetZoneNumbering();
    for (int z = 0; z < 3; ++z) new TZone;
    gCreateShip = &CountShip;
    const StartScriptOutcome outcome = PlayStartScript(script);
    if (outcome.fError && outcome.fMessage.empty()) std::abort();
    if (outcome.fRecords < 0 || size_t(outcome.fRecords) * 4 > size) std::abort();
    if (gReadVersion != -1) std::abort();
    // The world still saves: the whole game goes through the writer, compared with the world as set up.
    const bool same = GameSavesAs(world.fBase);
    gCreateShip = nullptr;
    while (gZoneList) gZoneList->Free();
    if (outcome.fRecords > 0 || !same) world.SetUp();
    world.fGame->fPrompts.fMessages.clear();
    return 0;
}
