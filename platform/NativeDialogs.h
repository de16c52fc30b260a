// The program's own small dialogs, for where the framework is not running yet or a blank blocking window is
// needed: the display-mode setup question, the disk-space message, the input blocker, and the splash window
// that shows the title picture while start-up finishes.
#pragma once

#include <cstdint>
#include <string>

#include "platform/ViewHost.h"

class CMainFrame;

// A modal dialog split into steps: begin (the caller may fill it in), run, finish.
class CStagedDialog {
public:
    uint8_t fBegun = 0;          // BeginModal made the window
    uint8_t fCreated = 0;        // creation succeeded
    uint8_t fParentDisabled = 0; // kept for the class library's order; the host shows the box over everything
    uint8_t fDone = 0;           // DoModal returned

    virtual ~CStagedDialog();
    virtual bool BeginModal();
    // The modal result: 1 OK, 2 Cancel (also Escape and closing the box), -1 when nothing could be shown.
    virtual int32_t DoModal();
    virtual void FinishModal();

protected:
    virtual int32_t Run() = 0; // shows the box and answers
};

// "Switch to 640x480 resolution when starting game": the value is 0 (no) or 1 (yes); filled in, a value other
// than 0, 1 and 2 becomes 0. The host's box asks it as a Yes / No / Cancel question; Cancel keeps the value.
class CSetupDialog : public CStagedDialog {
public:
    int32_t fValue = 0;
    std::string fCaption = "Talvorensia Setup";
    std::string fText = "Switch to 640x480 resolution when starting game";

    // Takes the texts from string list 10083 (entries 17 and 19) where it has them.
    void OnInitDialog();
    void FillBox(); // the check-box exchange when filling: out-of-range values become 0

protected:
    int32_t Run() override;
};

// A message with OK and Cancel under the caption of string list 10076 entry 1.
class CMessageDialog : public CStagedDialog {
public:
    std::string fText;
    std::string fCaption = "Talvorensia";
    void OnInitDialog();

protected:
    int32_t Run() override;
};

// The input blocker behind WaitForClickOrKey: a modal wait until a key or a mouse button is pressed, with no
// pointer shown. Installed once by start-up.
void InstallInputBlocker();

// The splash window: picture 950 over the frame for 750 ms or until the first key or button press; then the
// frame goes into game mode. Shown when the main frame exists and gShowSplash is set.
constexpr uint32_t kSplashTimerMs = 750;
extern int32_t gShowSplash;
void ShowSplash(CMainFrame* frame);
bool SplashShown();
// Ends the splash at once (the first key or button press does it too).
void CloseSplash();
// Drops the splash without going on to game mode (shut-down).
void DiscardSplash();
