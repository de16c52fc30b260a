// Names for a new world: country names, place names in a country's style and province names.
// The new-world generator installs its own generator through SetPlaceNameGenerator; until then
// a plain syllable generator of this file answers, drawn from its own seed. The application lets the
// generator hear the game through SetPlaceNameListener.
#pragma once

#include <cstdint>
#include <string>

struct TPlaceNameGenerator {
    // The name of a country for a new world (string list 10005 or generated, at most 12 characters).
    void (*fMakeCountryName)(std::string& out, int country) = nullptr;
    // A generated place name in the country's naming style.
    void (*fMakeNameForCountry)(std::string& out, int country) = nullptr;
};

void SetPlaceNameGenerator(const TPlaceNameGenerator& generator);
// Called before each name the two entry points below make, so that the installed generator hears the game
// as it stands (the set-up's historical-names choice, whether a saved game is being opened). Kept apart from
// the generator: installing a generator leaves it in place.
void SetPlaceNameListener(void (*hearGame)());
void MakeCountryName(std::string& out, int country);
void MakeNameForCountry(std::string& out, int country);
// Seeds the plain generator (tests and replays).
void SeedPlainPlaceNames(uint32_t seed);

constexpr int kMaxGeneratedCountryName = 12;
