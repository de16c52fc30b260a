// The texts the industry screen, its building windows and its dialogs show.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Entry n of string list `list` (the n-th text of the list).
std::string ListEntry(int32_t list, int32_t n);
// The template with "[1]", "[2]" ... replaced by the arguments in turn.
std::string FillText(const std::string& templ, const std::vector<std::string>& args);
// Building b's name (string b of list 10009) and commodity c's name (list 10001), the latter also as it
// reads inside a sentence (list 10011).
std::string BuildingName(int32_t building);
std::string CommodityName(int32_t commodity);
std::string CommodityNameInText(int32_t commodity);
// "$1,234" for an amount of money.
std::string MoneyText(int32_t amount);
