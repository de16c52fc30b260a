// The council of nations' vote screen (2016): the provinces' votes revealed one step at a time on the
// political map with a ticking sound, then the tally by kind of province; the game goes on, ends in victory
// or defeat, or a winning person in a game of one machine declines the victory and plays on.
#pragma once

#include <array>
#include <cstdint>

#include "framework/UAnimator.h"
#include "screens/trade/DiplomacyMapView.h"

constexpr int16_t kCouncilBackground = 4139;
constexpr int16_t kCoatOfArmsPicture = 4357; // + great power
constexpr int32_t kCouncilTickSound = 8001;
constexpr int32_t kCouncilNoWinnerSound = 8002;
constexpr int32_t kCouncilWonSound = 8003;
constexpr int32_t kCouncilLostSound = 8004;
constexpr int32_t kCouncilWaitCursor = 1026;
constexpr int32_t kFirstCouncilCursor = 995; // cursor ids count from 995, as on the map

// The tally's counts: per candidate (0 the first, 1 the second) the votes of the four rows (the candidates
// themselves, nations in their empires, other great powers, other nations).
using CouncilTally = std::array<std::array<int32_t, 4>, 2>;
CouncilTally CountCouncilTally();

class TCouncilView : public TDiplomacyMapView, public TVoteCounter {
public:
    static const os::RuntimeClass kRuntimeClass;
    const os::RuntimeClass* GetRuntimeClass() const override { return &kRuntimeClass; }

    int16_t fHighestStep = 0;
    int32_t fSoundsPlayed = 0; // tick sounds, for tests

    void StartVoteCount() override;
    void AdvanceVoteCount() override;
    void ShowVoteTally();
    bool IsCounting() const { return fTickCount < fHighestStep + 2; }

    void PostCreate(int32_t context) override;
    bool AdjustCursor(Point where, RgnHandle cursorRgn) override;
    void Free() override;

private:
    bool InOutcomePhase() const;
    bool fCounting = false;
};
