// The great-power status screen's picture (template 4300's 'main'): the powers still in play ranked by one of
// ten measures, one row each with portrait, name and a bar in the power's colour; the tabs on both edges
// choose the measure.
#pragma once

#include <array>
#include <cstdint>

#include "framework/USmallViews.h"
#include "world/diplomacy/TDiplomacyMgr.h"

constexpr int32_t kStatusRanks = 7;           // one rank position for each great power
constexpr int32_t kStatusModes = 10;          // the measures, by the digit of their tab
constexpr int32_t kLongestStatusBar = 400;    // pixels; the longest bar of modes 1-9 is cut to this
constexpr int16_t kStatusPortraitBase = 4311; // + country
constexpr int32_t kStatusTabSound = 5104;     // a new measure chosen
constexpr int32_t kListStatusTexts = 10071;   // entry 9 + mode: the measure's title and its tab's help

using StatusValues = std::array<int32_t, kStatusRanks>;    // bar length in pixels by rank position
using StatusCountries = std::array<int16_t, kStatusRanks>; // country 0-6 by rank position, -1 empty

// The exchange sort of the ranking: filled positions first, then larger values before smaller; equal values
// end in the order the exchanges leave them (values 5, 5, 9 of countries 0, 1, 2 end as 2, 1, 0).
void RankStatusPositions(StatusValues& values, StatusCountries& countries);
// Modes 1-9 after ranking: a largest value above 400 becomes 400 and every other filled position is scaled by
// the same ratio (truncating toward zero).
void ScaleStatusBars(StatusValues& values, const StatusCountries& countries);
// The figure of a measure for a great power before ranking and scaling (modes 0-3 read the standing
// figures given, as they are); 0 for a power that is not there.
int32_t StatusFigure(int32_t mode, int32_t country, const StandingsTable& standings);

class TStatusPicture : public TPicture {
public:
    static const os::RuntimeClass kRuntimeClass;
    const os::RuntimeClass* GetRuntimeClass() const override { return &kRuntimeClass; }

    int32_t fMode = -1; // the measure shown, 0-9; -1 until set up
    // The standing figures as the screen reckoned them for mode 0, which modes 1-3 read; the council's own,
    // which a save holds, stay as its last vote left them.
    StandingsTable fStandings{};
    StatusValues fBarValues{};
    StatusCountries fRankCountries{-1, -1, -1, -1, -1, -1, -1};

    // Mode 0: the standing figures recomputed and summed, not scaled.
    void ComputeStandingValues();
    // Modes 1-9: the figures of the mode, ranked and scaled.
    void ComputeModeValues();
    // Ranks the positions and shows the portraits in rank order.
    void RankPowers();

    void PostCreate(int32_t context) override;
    int32_t DoEvent(int32_t number, TEventHandler* source, TEvent* event) override;
    void Draw(const Rect& rect) override;
    TObject* Clone() const override { return new TStatusPicture(*this); }
};

void RegisterStatusScreenClasses();
