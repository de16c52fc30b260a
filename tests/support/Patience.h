// How long a test waits for what comes at once on any machine (a message over the loop-back, a link the other
// side closes, a reader's refusal). A passing test never waits it out, so it can be long enough that a loaded
// machine does not reach it either; only a failing test pays it.
#pragma once

#include <chrono>

namespace testpatience {

inline constexpr std::chrono::seconds kPatience{30};

} // namespace testpatience
