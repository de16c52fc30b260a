// A small fuzzy-logic toolkit for the computer players: a trapezoid membership over a real number, and
// a set of up to ten of them that picks one at random, weighted by how strongly a value belongs to each.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

class TFuzzyVar {
public:
    float fA = 0; // left foot: membership 0 at and below
    float fB = 0; // left shoulder: membership reaches 1
    float fC = 0; // right shoulder: membership 1 up to here
    float fD = 0; // right foot: membership 0 at and above

    void Set(float a, float b, float c, float d);
    float Membership(float x) const;
    float Membership(int32_t x) const { return Membership(float(x)); }
};

class TFuzzySet {
public:
    static constexpr int kMaxVars = 10;

    void Init() { fCount = 0; }
    // Appends a variable with those corners and returns the new count; an eleventh is refused (the count
    // stays 10 and the set is unchanged).
    int32_t AddVar(float a, float b, float c, float d);
    // The index 0-9 of a variable chosen with the run-time generator, each weighted by its share of the
    // value's membership; -1 when the value belongs to no variable (or rounding leaves the draw above
    // the weights' total).
    int32_t Choose(float x) const;
    int32_t Choose(int32_t x) const { return Choose(float(x)); }
    int32_t GetCount() const { return fCount; }

private:
    int32_t fCount = 0;
    std::array<TFuzzyVar, kMaxVars> fVars{};
};
