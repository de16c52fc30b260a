// Names for a new world: country names, place names in a country's style and province names.
// The new-world generator installs its own generator through SetPlaceNameGenerator; until then
// a plain syllable generator of this file answers, drawn from its own seed.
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
void MakeCountryName(std::string& out, int country);
void MakeNameForCountry(std::string& out, int country);
// Seeds the plain generator (tests and replays).
void SeedPlainPlaceNames(uint32_t seed);

constexpr int kMaxGeneratedCountryName = 12;
