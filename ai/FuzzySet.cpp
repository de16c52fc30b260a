// Fuzzy variables and the weighted random choice among them.
#include "ai/FuzzySet.h"

#include "platform/RunTimeRandom.h"

// Rates a number against trapezoids; Choose then scales the memberships to a total of 1 and draws
// one index in proportion to them.
void TFuzzyVar::Set(float a, float b, float c, float d)
{
    fA = a;
    fB = b;
    fC = c;
    fD = d;
}

float TFuzzyVar::Membership(float x) const
{
    if (x <= fA) return 0.0f;
    // Reached only with fA < x < fB, so the divisor cannot be zero.
    if (x < fB) return (x - fA) / (fB - fA);
    if (x <= fC) return 1.0f;
    if (x < fD) return (fD - x) / (fD - fC);
    return 0.0f;
}

int32_t TFuzzySet::AddVar(float a, float b, float c, float d)
{
    if (fCount >= kMaxVars) return fCount;
    fVars[size_t(fCount)].Set(a, b, c, d);
    return ++fCount;
}

int32_t TFuzzySet::Choose(float x) const
{
    std::array<float, kMaxVars> weights{};
    float sum = 0.0f;
    for (int i = 0; i < fCount; ++i) {
        weights[size_t(i)] = fVars[size_t(i)].Membership(x);
        sum += weights[size_t(i)];
    }
    if (sum == 0.0f) return -1;
    const float scale = 1.0f / sum;
    for (int i = 0; i < fCount; ++i) weights[size_t(i)] *= scale;
    // With weights 0.25 and 0.75, a draw of 0.5 passes the first, drops to 0.25 and settles on the
    // second.
    float r = float(RunTimeRand() & 0x3fff) / 16384.0f;
    int i = 0;
    while (i < kMaxVars && r > weights[size_t(i)]) {
        r -= weights[size_t(i)];
        ++i;
    }
    return i < kMaxVars ? i : -1;
}
