// The high-score screen: the ten best winning scores of the high-score file, best first, each with its
// country's name; the list stops at the first score that is not above 0 (an empty table says so). A click
// returns to the start menu, as a hint under the table says.
// The file is read as the game reads it to enter a winner's score, so the screen shows what is entered into;
// a file that cannot be read is named, and the screen says that it is kept and nothing is entered into it.
#pragma once

#include <cstdint>

#include "framework/UPictureView.h"
#include "world/savedgame/HighScores.h"

constexpr int32_t kHighScoresPicture = 4590;
constexpr int16_t kScoresTrack = 11;

class THighScoresPicture : public TNoHilitePicture {
public:
    static const os::RuntimeClass kRuntimeClass;
    const os::RuntimeClass* GetRuntimeClass() const override { return &kRuntimeClass; }

    HighScoreTable fTable; // read by the same reader as the end of a won game's entry
    HighScoreFileState fFileState = HighScoreFileState::kNoFile;

    void PostCreate(int32_t context) override;
    void Draw(const Rect& rect) override;
    int32_t DoEvent(int32_t number, TEventHandler* source, TEvent* event) override;
    TObject* Clone() const override { return new THighScoresPicture(*this); }
};
