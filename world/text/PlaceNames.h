// Names for a new world: country names, place names in a country's style and province names.
// The new-world generator installs its own generator through InstallPlaceNameHooks; until then
// a plain syllable generator of this file answers, drawn from its own seed.
// The new-world generator's own functions read the game's choices (historical names, a saved game being
// opened) as they stand when each name is made.
#pragma once

#include <cstdint>
#include <string>

struct TPlaceNameHooks {
    // The name of a country for a new world (string list 10005 or generated, at most 12 characters).
    void (*fMakeCountryName)(std::string& out, int country) = nullptr;
    // A generated place name in the country's naming style.
    void (*fMakeNameForCountry)(std::string& out, int country) = nullptr;
    // A province name in the style of its owner (its historical list, or generated); country -1
    // starts the per-country counters of the historical lists again and leaves `out` alone.
    void (*fMakeProvinceName)(std::string& out, int country) = nullptr;
    // The name generator's seed around the naming of a world: the hash of the map name (the clock
    // when the hash is 0), and the clock.
    void (*fSeedFromMapName)(const std::string& mapName) = nullptr;
    void (*fSeedFromClock)() = nullptr;
    // The name generator's whole state, which a saved game keeps so that a loaded game names on as the
    // game it was saved from would have.
    uint32_t (*fNameState)() = nullptr;
    void (*fSetNameState)(uint32_t state) = nullptr;
};

void InstallPlaceNameHooks(const TPlaceNameHooks& generator);
const TPlaceNameHooks& InstalledPlaceNameHooks();
void MakeCountryName(std::string& out, int country);
void MakeNameForCountry(std::string& out, int country);
// Through the installed generator; the plain generator names provinces in its own syllables and
// seeds nothing.
void MakeProvinceNameFor(std::string& out, int country);
void SeedPlaceNamesFromMapName(const std::string& mapName);
void SeedPlaceNamesFromClock();
// The state the next names are drawn from (the installed generator's, else the plain one's), and its return.
uint32_t PlaceNameState();
void RestorePlaceNameState(uint32_t state);
// Seeds the plain generator (tests and replays); its state, whether or not another generator is installed.
void SeedPlainPlaceNames(uint32_t seed);
uint32_t PlainPlaceNameState();
// The plain generator's state when the program starts.
constexpr uint32_t kPlainPlaceNameSeed = 12345;

constexpr int kMaxGeneratedCountryName = 12;
