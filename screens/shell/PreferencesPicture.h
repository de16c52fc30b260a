// The preferences screen: the music and sound volumes on two sliders, the turn-start hints, the screen
// briefings and the battle option as check boxes, and whether the game switches the display to 640 by 480.
// Everything is stored in the settings when 'okay' is pressed; the screen has no cancel.
#pragma once

#include <array>
#include <cstdint>

#include "framework/USmallViews.h"

// The option word each control 'opta' + k shows (k = 0-4); template 4150 has controls for k = 2, 3 and 4.
constexpr std::array<int32_t, 5> kPrefOptionWords = {3, 2, 8, 10, 0};
constexpr int32_t kSoundOptionWord = 2;
constexpr int32_t kMusicOptionWord = 3;

class TGamePreferencesPicture : public TPicture {
public:
    static const os::RuntimeClass kRuntimeClass;
    const os::RuntimeClass* GetRuntimeClass() const override { return &kRuntimeClass; }

    // Set once the screen is left: a second OK or Escape before the next screen comes (a key held down, a
    // double click) would ask the turn for a second step.
    bool fLeaving = false;

    void PostCreate(int32_t context) override;
    int32_t DoEvent(int32_t number, TEventHandler* source, TEvent* event) override;
    // Escape goes back as OK does (the screen has no cancel: what is set is kept), as it leaves every other
    // screen.
    int32_t DoKeyEvent(KeyEventRec& key) override;
    // Stores the controls and sliders into the option words and the settings, and leaves the screen (once).
    virtual void Accept();
    TObject* Clone() const override { return new TGamePreferencesPicture(*this); }

private:
    void LabelOption(int32_t k, bool on, bool redraw);
};
