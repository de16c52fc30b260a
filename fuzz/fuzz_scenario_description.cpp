// Fuzz target: what the scenario chooser reads of a scenario from arbitrary bytes: the title line and the
// description file, and the owners of the tiles of the map file. Every text keeps within its limit, every
// difficulty is one the set-up knows, and the power shown first is one that may be chosen.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <vector>

#include "oslayer/MessageBox.h"
#include "screens/shell/ScenarioChooser.h"
#include "world/map/UMap.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    os::ClearShownMessageBoxes(); // what a message box of the last input left recorded
    const std::vector<uint8_t> bytes(data, data + size);
    if (ScenarioTitle(bytes).size() > size_t(kScenarioTitleChars)) std::abort();

    const ScenarioDescription d = ParseScenarioDescription(bytes);
    if (d.fGeneral.size() > size_t(kScenarioGeneralChars)) std::abort();
    for (const std::string& power : d.fPowers)
        if (power.size() > size_t(kScenarioPowerChars)) std::abort();
    bool anyChoosable = false;
    for (int32_t level : d.fDifficulty) {
        if (level < -1 || level > 4) std::abort();
        anyChoosable = anyChoosable || level != -1;
    }
    if (d.fFirstPower < -1 || d.fFirstPower >= int32_t(d.fPowers.size())) std::abort();
    if ((d.fFirstPower == -1) == anyChoosable) std::abort();
    if (d.fFirstPower >= 0 && d.fDifficulty[size_t(d.fFirstPower)] == -1) std::abort();

    // The same bytes as a map file: short ones are refused, longer ones give one owner per tile.
    std::vector<int8_t> owners;
    const bool read = ParseScenarioOwners(bytes, owners);
    if (read != (size >= size_t(kScenarioMapBytes))) std::abort();
    if (read && owners.size() != size_t(kNumTiles)) std::abort();
    return 0;
}
