// The random-map set-up: a world made at once from a seed text and shown in miniature; the player picks a
// great power on it, names the country, chooses the difficulty and the kind of place names, may ask for
// another world or type a seed text, and accepts or cancels. Also the flag cell view and the command that
// builds the world once the screen has been drawn.
#pragma once

#include <cstdint>
#include <string>

#include "framework/McAppUI.h"
#include "framework/UPictureView.h"
#include "platform/QuickDraw.h"

class TMapPreviewView;

constexpr int32_t kSetupBackground = 4540;
constexpr int32_t kSetupBuildingBackground = 4501; // while a world is built
constexpr int32_t kSetupCoatBase = 4550;           // + power
constexpr int32_t kSetupCoatBuilding = 4557;
constexpr int32_t kGlobeFirstFrame = 4560;
constexpr int32_t kGlobeFrames = 24;
constexpr int32_t kCountryNameChars = 12;
constexpr int32_t kDifficultyLevels = 5;
constexpr int32_t kDefaultDifficulty = 0; // the option word's own default, taken for a value out of range

// The great power last accepted on the set-up screen; -1 before the first.
extern int32_t gLastChosenPower;

// One cell of a strip of equal cells (the nations' flags, 32 x 24 each) in the view's own size.
class TGWorldPartView : public TView {
public:
    static const os::RuntimeClass kRuntimeClass;
    const os::RuntimeClass* GetRuntimeClass() const override { return &kRuntimeClass; }

    Rect fSource{};             // the cell in the strip
    GWorldPtr fOwnStrip = nullptr; // owned: the flag strip when the map screens' one is not loaded

    TGWorldPartView() = default;
    TGWorldPartView(const TGWorldPartView& other) : TView(other), fSource(other.fSource) {}
    ~TGWorldPartView() override;

    virtual void SelectCell(int32_t column, int32_t row);
    void Draw(const Rect& rect) override;
    void Free() override;
    TObject* Clone() const override { return new TGWorldPartView(*this); }
};

class TSetupRandomMapPicture : public TNoHilitePicture {
public:
    static const os::RuntimeClass kRuntimeClass;
    const os::RuntimeClass* GetRuntimeClass() const override { return &kRuntimeClass; }

    std::string fSeedText;       // the world's seed text, also its name
    uint8_t fFlat = 0;           // 1: the next world does not wrap east-west
    int16_t fChosenPower = 0;    // the great power the player will play
    uint32_t fLastProgressTick = 0;
    int32_t fProgressFrame = 0;  // the globe's frame 0-23

    void PostCreate(int32_t context) override;
    int32_t DoEvent(int32_t number, TEventHandler* source, TEvent* event) override;
    int32_t DoKeyEvent(KeyEventRec& key) override;
    virtual void Accept();
    virtual void Cancel();
    // Builds a new world from the seed text and the flat flag, the globe turning meanwhile.
    virtual void BuildWorld(bool redraw);
    // Posts the build, so that it runs after the screen has been drawn once.
    virtual void PostBuildWorld(bool redraw);
    virtual void ShowProgress();
    // The seed-entry dialog: a new seed text builds a new world.
    virtual void AskSeedText();
    void Free() override;
    TObject* Clone() const override { return new TSetupRandomMapPicture(*this); }

private:
    TMapPreviewView* Preview();
    void ShowPower(int16_t power);
};

// Builds the target's world when performed (command id 'NASA'); nothing when the screen has been left
// meanwhile.
class TSpaceCommand : public TCommand {
public:
    static const os::RuntimeClass kRuntimeClass;
    const os::RuntimeClass* GetRuntimeClass() const override { return &kRuntimeClass; }

    TSetupRandomMapPicture* fSetup = nullptr;
    uint8_t fRedraw = 0;

    void DoIt() override;
};

// The set-up picture while a world is built (its globe turns), none otherwise.
extern TSetupRandomMapPicture* gProgressView;

// The country name as typed, with historical names on: another country's historical name becomes the
// chosen power's own.
std::string CheckCountryName(const std::string& typed, int32_t chosenPower, bool historicalNames);
// A difficulty read from the settings or a file: itself when it is a level 0-4, else the default.
int32_t CheckedDifficulty(int32_t value);

void RegisterRandomMapSetupClasses();
