// The high-score screen: the ten best winning scores of the high-score file, best first, each with its
// country's name; the list stops at the first score that is not above 0. A click returns to the start menu.
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "framework/UPictureView.h"

constexpr int32_t kHighScoresPicture = 4590;
constexpr int16_t kScoresTrack = 11;

// The scores and names the screen shows, read from the file's bytes: a record is taken while its 4-byte
// score can be read (its name as far as the bytes go); after the first record that cannot be, every score
// is 0.
struct HighScoreRows {
    std::array<int32_t, 10> fScores{};
    std::array<std::array<char, 32>, 10> fNames{};
    // The rows shown: records up to the first whose score is not positive.
    int32_t ShownRows() const;
    std::string Name(int32_t row) const; // up to the first zero, at most 32 characters
};
HighScoreRows ReadHighScoreRows(std::span<const uint8_t> bytes);

class THighScoresPicture : public TNoHilitePicture {
public:
    static const os::RuntimeClass kRuntimeClass;
    const os::RuntimeClass* GetRuntimeClass() const override { return &kRuntimeClass; }

    HighScoreRows fRows;

    void PostCreate(int32_t context) override;
    void Draw(const Rect& rect) override;
    int32_t DoEvent(int32_t number, TEventHandler* source, TEvent* event) override;
    TObject* Clone() const override { return new THighScoresPicture(*this); }
};
