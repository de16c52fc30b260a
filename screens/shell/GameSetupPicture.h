// The start menu: one painted picture with invisible click zones for a random world, a scenario, a saved
// game, a network game, the high scores, the preferences and quitting.
#pragma once

#include <cstdint>

#include "framework/UPictureView.h"

constexpr int32_t kScreenMultiplayerSetup = 1509;
constexpr int32_t kSetupClickSound = 7000;
constexpr int32_t kEvtHotZone = 20;     // an invisible click zone (a hidden, enabled control)
constexpr int32_t kEvtUpDownButton = 34; // an up-down picture button

// The clicks the set-up screens act on: picture buttons (10), click zones (20), up-down buttons (34).
constexpr bool IsSetupClick(int32_t number)
{
    return number == 10 || number == kEvtHotZone || number == kEvtUpDownButton;
}

class TGameSetupPicture : public TNoHilitePicture {
public:
    static const os::RuntimeClass kRuntimeClass;
    const os::RuntimeClass* GetRuntimeClass() const override { return &kRuntimeClass; }

    int32_t DoEvent(int32_t number, TEventHandler* source, TEvent* event) override;
    TObject* Clone() const override { return new TGameSetupPicture(*this); }
};

// The multiplayer set-up: a protocol list and zones to host a random-map, scenario or saved game, to join
// one, to go back (also Escape), and to delete the client copies of network saves. The screen's picture
// shows the delete button only while there are copies to delete.
constexpr int16_t kPictureMultiplayerSetup = 4200;
constexpr int16_t kPictureMultiplayerSetupWithDelete = 4201;

class TGameSetupMultiplayerPicture : public TNoHilitePicture {
public:
    static const os::RuntimeClass kRuntimeClass;
    const os::RuntimeClass* GetRuntimeClass() const override { return &kRuntimeClass; }

    void PostCreate(int32_t context) override;
    int32_t DoEvent(int32_t number, TEventHandler* source, TEvent* event) override;
    int32_t DoKeyEvent(KeyEventRec& key) override;
    TObject* Clone() const override { return new TGameSetupMultiplayerPicture(*this); }
};

// Whether some builder makes the screen's template (the tree made to find out is freed again). A zone
// whose screen no builder makes yet leaves the player where they are.
bool SetupScreenExists(int32_t screen);

void RegisterGameSetupClasses();
