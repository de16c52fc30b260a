// The load and save screen: the eight save slots by their titles, the autosave entry, and a preview panel
// with the saved world in miniature, the player's country, the difficulty and the year. Opened to load when
// gReadVersion holds -2 at its set-up, to save otherwise. Saving asks for a title in place of the slot's
// label (an empty title becomes a generated place name); loading shows only the slots that exist and
// preselects the autosave. A slot file that cannot be read is shown as unusable and cannot be loaded.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "framework/USmallViews.h"
#include "screens/shell/SlotFiles.h"

constexpr int32_t kLoadSaveBackground = 4520;
constexpr int32_t kLoadSavePanel = 4521;
constexpr int32_t kLoadSaveOkay = 4522;
constexpr int32_t kLoadSaveLoadButton = 4524; // the OK button's picture in load mode
constexpr int32_t kLoadModeReadVersion = -2;  // gReadVersion when the screen opens to load
constexpr int32_t kSaveModeReadVersion = -1;
constexpr int32_t kNoSlot = -1;
constexpr int32_t kSaveTitleChars = 31;

// The preview's text of a slot head: title, country, difficulty and year, on three lines.
std::string SlotPreviewText(const SlotHead& head);
// The difficulty's name, entry 14 + difficulty of the start menu's list; the difficulty kept to 0-4.
std::string DifficultyName(int32_t difficulty);

class TLoadSavePicture : public TPicture {
public:
    static const os::RuntimeClass kRuntimeClass;
    const os::RuntimeClass* GetRuntimeClass() const override { return &kRuntimeClass; }

    uint8_t fLoadMode = 0;
    int16_t fSelectedSlot = kNoSlot; // -1, 0-7 or the autosave slot
    TextStyleRec fHighlightStyle{};
    TextStyleRec fNormalStyle{};
    std::array<SlotState, kNumSaveSlots> fSlotStates{}; // as the set-up found the files

    void PostCreate(int32_t context) override;
    int32_t DoEvent(int32_t number, TEventHandler* source, TEvent* event) override;
    int32_t DoKeyEvent(KeyEventRec& key) override;
    virtual void DoOkay();
    virtual void DoCancel();
    virtual void ShowSlotPreview(int32_t slot);
    // The screen, and an inked frame around the chosen slot: the slots' two text colours alone hardly
    // tell it from the others.
    void Draw(const Rect& rect) override;
    TObject* Clone() const override { return new TLoadSavePicture(*this); }

private:
    TStaticText* Label(int32_t slot);
    void Unhighlight(int32_t slot);
    void OpenTitleEditor(TStaticText* label, int32_t slot);
    // The preview's text in its type, a point smaller at a time until its three lines fit.
    void SetPreviewText(const std::string& text);
};
