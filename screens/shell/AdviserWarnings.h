// The advisers' warnings when the player ends a turn: threats to the capital and the home port, a reminder
// of diplomacy, idle mills, idle transport and hungry workers, each in an adviser's message box.
#pragma once

#include <cstdint>

constexpr int32_t kListAdviserTexts = 10067; // title n and text n + 1, counted from 0
constexpr int32_t kOptionHints = 8;          // the option word that turns the advisers' hints on

// Shows the warnings that hold for the power at the controls, once a turn (not in turn 1, not while turns
// are run off, not with hints off); true when any was shown, and the turn then does not end at that request.
bool ShowTurnWarnings();
// The turn whose warnings were shown last (0 at program start); tests put it back.
void ResetTurnWarnings();
