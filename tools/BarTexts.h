// The texts the game puts in its screens' information bars while the pointer moves and after a click (what
// a click on the map, the fleets' map, the battle field or the diplomacy map does, or why it is refused),
// filled with the longest names the data set makes: the screen audit shows each in its screen's bar, where
// it must stand whole.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tools {

// The widest names of each kind the data set makes, measured in the screens' body type: the historical
// lists' and the random name maker's (each country's style, drawn a fixed number of times from a fixed
// state of the name generator, which is put back after).
struct LongestNames {
    std::string fCountry;   // a country's name as the texts show it (a random one has at most 12 letters)
    std::string fProvince;  // a province's name (a ship takes a place name of its country too)
    std::string fSeaInText; // a sea zone's name as it reads in a sentence, with its article
    std::string fUnit;      // a land unit's name: an ordinal and its kind
    std::string fShip;      // a ship's class and name, as the sea battle names it
};
// How many names of each style are drawn: the longest come once in tens of thousands.
constexpr int32_t kNameSamplesPerStyle = 20000;
LongestNames FindLongestNames();

// Every text the screen (its number, as the view manager shows it) puts in its information bar from its
// string lists, filled with the names: its refusals with the places they name, figures at their widest.
std::vector<std::string> BarTextsOfScreen(int32_t screen, const LongestNames& names);

} // namespace tools
