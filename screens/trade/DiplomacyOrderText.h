// What a click on a country of the diplomacy map orders, told in the information bar before the click: the
// action, the country and what it costs, the order it withdraws, or why it would be refused.
#pragma once

#include <cstdint>
#include <string>

constexpr int32_t kListTurnAndDiplomacyTexts = 10094;
constexpr int32_t kEndTurnBarHelpItem = 0;

// The text for the tool (a DiplomacyTool) of the great power `from` over `country`, with the tool index of
// the grant and trade-policy tools; empty off every country.
std::string DiplomacyOrderText(int32_t from, int32_t country, int32_t tool, int16_t toolIndex);
