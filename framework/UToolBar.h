// The game toolbar, the player's road through every turn: its end-of-turn button hands control back to the
// turn engine, its screen buttons ask for the management screens, and its readouts show the treasury, the
// season and year or the transport the selected forces need. Beside it the small generic controls many
// screens use: the unit toolbars' base, a status button that closes panels, three closing buttons and a
// toggle that swaps two pictures.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "framework/UPictureButton.h"

class TButton;

// What the toolbar asks of the game; each may be left empty and then answers as if there were no game.
struct ToolbarGameHooks {
    std::function<int32_t()> fRunningPhase; // the phase the turn engine's latest step ran
    std::function<int32_t()> fCurrentPower; // the great power at the controls, -1 none
    std::function<bool(int32_t country)> fIsCountryActive;
    std::function<int32_t(int32_t country)> fTreasury;
    std::function<std::string(int32_t amount)> fFormatMoney; // "$55,555"
    std::function<std::string()> fSeasonText;                // the season of the turn now played
    std::function<int32_t()> fTurn;                          // 0 the first season of 1815
    // The template with "[1]", "[2]" ... replaced by the arguments, as the game's texts are formatted.
    std::function<std::string(const std::string& templ, const std::vector<std::string>& args)> fFormatText;
    std::function<bool()> fHasArmySelection; // the army manager has a selected province
    std::function<int32_t()> fTransportNeed; // the transport the selected province's idle units need
    std::function<void()> fPostStep;         // the turn engine runs its next step
    std::function<void(int32_t phase)> fRequestScreen;
    std::function<void(int32_t kind)> fStartGame;
    std::function<int32_t(int32_t power)> fGrantNextTech; // the technology granted, -1 none waiting
    std::function<void(int32_t tech)> fShowTechPage;      // the full-screen page of a technology gained
    std::function<void()> fShowScreenHelp;                // the next help topic of the screen shown
};
void InstallToolbarGameHooks(ToolbarGameHooks link);
ToolbarGameHooks& GetToolbarGameHooks();

constexpr int32_t kStartYear = 1815;
constexpr int32_t kTurnsPerYear = 4;
constexpr int32_t kScreenGameScore = 1515;

class TToolBarCluster : public TCluster {
public:
    static const os::RuntimeClass kRuntimeClass;
    const os::RuntimeClass* GetRuntimeClass() const override { return &kRuntimeClass; }

    // The buttons' info-bar help texts and the readouts' styles.
    virtual void SetHelpTexts();
    // The treasury and the season and year (or the army toolbar's transport need) of the country.
    virtual void ShowReadouts(int32_t country);
    virtual void EmptyHook() {}

    int32_t DoEvent(int32_t number, TEventHandler* source, TEvent* event) override;
    bool AdjustCursor(Point where, RgnHandle cursorRgn) override;
    TObject* Clone() const override { return new TToolBarCluster(*this); }
};

// The base of the unit toolbars: its members' clicks go to the window's 'main' view, its selection to the
// window's 'DLOG' view.
class TUnitToolbarCluster : public TUberCluster {
public:
    static const os::RuntimeClass kRuntimeClass;
    const os::RuntimeClass* GetRuntimeClass() const override { return &kRuntimeClass; }

    void SetSelection(FourCC identifier) override;
    int32_t DoEvent(int32_t number, TEventHandler* source, TEvent* event) override;
    TObject* Clone() const override { return new TUnitToolbarCluster(*this); }
};

// Closes its panel: frees the sibling 'back'; with the id 'Clos' it closes its window too.
class TStatusButton : public TButton {
public:
    static const os::RuntimeClass kRuntimeClass;
    const os::RuntimeClass* GetRuntimeClass() const override { return &kRuntimeClass; }

    int32_t DoEvent(int32_t number, TEventHandler* source, TEvent* event) override;
};

// Closes its window on its click and lets no event past.
class TCloseParentButton : public TButton {
public:
    static const os::RuntimeClass kRuntimeClass;
    const os::RuntimeClass* GetRuntimeClass() const override { return &kRuntimeClass; }

    int32_t DoEvent(int32_t number, TEventHandler* source, TEvent* event) override;
};

// Leaves the screen on the press.
class TCloseButton : public TPictureButton {
public:
    static const os::RuntimeClass kRuntimeClass;
    const os::RuntimeClass* GetRuntimeClass() const override { return &kRuntimeClass; }

    bool HandleMouseDown(Point where, const MouseEventRec* event, int32_t b, int32_t c) override;
    TObject* Clone() const override { return new TCloseButton(*this); }
};

// Dismisses its window with its own id on the release, so a modal window answers the picture that closed it.
class TClosePicture : public TPictureButton {
public:
    static const os::RuntimeClass kRuntimeClass;
    const os::RuntimeClass* GetRuntimeClass() const override { return &kRuntimeClass; }

    bool HandleMouseUp(Point where, const MouseEventRec* event, int32_t b, int32_t c) override;
    TObject* Clone() const override { return new TClosePicture(*this); }
};

// A toggle of two pictures, the second kept in the user value: the larger id is the on picture.
class T2PictToggleButton : public TToggleButton {
public:
    static const os::RuntimeClass kRuntimeClass;
    const os::RuntimeClass* GetRuntimeClass() const override { return &kRuntimeClass; }

    bool IsOn() override;
    void SetOn(bool on, bool redraw) override;
    TObject* Clone() const override { return new T2PictToggleButton(*this); }
};

// What every screen's set-up does with the widgets it shares, for a screen without a set-up of its own (after
// its toolbar has shown the readouts): its 'curs' view becomes the info bar in the screen's colours and its
// toolbars get their help texts.
void SetUpScreenWidgets(int32_t screen);

void RegisterToolbarClasses();
