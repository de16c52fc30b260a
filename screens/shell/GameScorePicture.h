// The final score: how the local great power's score was made up at the end of its game, the nine figures,
// their total, the difficulty's multiplier and the final score, under a headline naming the country.
// 'done' starts afresh and shows the high scores.
#pragma once

#include <cstdint>
#include <string>

#include "framework/UPictureView.h"

constexpr int32_t kGameScorePicture = 4595;
constexpr int32_t kScoreRows = 12;

// The multiplier row's number: "x" and the multiplier in tenths as a decimal (x1, x1.5, x2, x2.5, x3).
std::string MultiplierText(int32_t tenths);

// Keeps the final score of the person's power as it stands when its game is lost (conquered or ruined):
// the screen shows it after the ending's movie, when a power conquered in its last province has already
// left the game. The score of a power still in play is computed when the screen shows it.
void KeepLostGameScore(int power);

class TGameScorePicture : public TNoHilitePicture {
public:
    static const os::RuntimeClass kRuntimeClass;
    const os::RuntimeClass* GetRuntimeClass() const override { return &kRuntimeClass; }

    void PostCreate(int32_t context) override;
    int32_t DoEvent(int32_t number, TEventHandler* source, TEvent* event) override;
    TObject* Clone() const override { return new TGameScorePicture(*this); }
};
