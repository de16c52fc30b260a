// The developer's dialogs, our own in place of dialogs the host system would have drawn: a dialog of labels,
// number fields ('n' and the control's last three digits, 1057 is 'n057'), and steppers that choose a value
// from a range or a line from a list (the value shown in 'v...', stepped by the area 's...' beside it), with
// OK and Cancel; and the window that shows a picture for a look at it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "framework/USmallViews.h"
#include "framework/ViewTemplates.h"

// The dialogs' template numbers.
constexpr int32_t kDevWarpDialog = 194;
constexpr int32_t kDevDiplomacyDialog = 210;
constexpr int32_t kDevSwitchPowerDialog = 219;
constexpr int32_t kDevRunOffDialog = 220;
constexpr int32_t kDevPictureWindow = 221;
constexpr int32_t kDevBequeathDialog = 222;
constexpr int32_t kDevPeekDialog = 223;

// The dialogs' controls by the numbers their fields have.
constexpr int32_t kDevTurnsField = 1057;      // run off turns; bequeath: goods; peek: the picture
constexpr int32_t kDevWorkersField = 1058;    // bequeath: workers
constexpr int32_t kDevPowerSlider = 1016;     // bequeath and switch: the great power
constexpr int32_t kDevWarpPowerSlider = 1020; // warp: the great power
constexpr int32_t kDevWarpScreenList = 1034;  // warp: the screens
constexpr int32_t kDevCountryList = 1054;     // diplomacy: the countries
constexpr int32_t kDevDrawingChoice = 1060;   // peek: plain, stretched, through a device copy
constexpr int32_t kDevOutlineChoice = 1061;   // peek: no outline, a red line, a red line and its area

// The string list of the developer dialogs' texts.
constexpr int32_t kDevTextList = 10090;

// The 'DLOG' of a developer dialog.
class TDeveloperDialogView : public TView {
public:
    static const os::RuntimeClass kRuntimeClass;
    const os::RuntimeClass* GetRuntimeClass() const override { return &kRuntimeClass; }

    struct Stepper {
        int32_t fControl = 0;
        int32_t fValue = 0; // the value, or the line chosen
        int32_t fMinimum = 0;
        int32_t fMaximum = 0;
        std::vector<std::string> fLines; // a list's lines; empty for a range
        std::vector<int32_t> fData;      // each line's item data
    };
    std::vector<Stepper> fSteppers;

    // A range from minimum to maximum, starting at value.
    void SetSlider(int32_t control, int32_t minimum, int32_t maximum, int32_t value);
    // Lines with their item data, the line `selected` chosen.
    void SetList(int32_t control, std::vector<std::string> lines, std::vector<int32_t> data,
                 int32_t selected);
    // The slider's value or the list's chosen line (-1 when the control is not there).
    int32_t GetValue(int32_t control) const;
    // The chosen line's item data (-1 when none).
    int32_t GetItemData(int32_t control) const;
    // A removed line (the list's first line is chosen afterwards).
    void RemoveLine(int32_t control, int32_t line);
    void SetNumber(int32_t control, int32_t value);
    int32_t GetNumber(int32_t control);
    void SetLabel(FourCC identifier, const std::string& text);

    void Draw(const Rect& rect) override;
    int32_t DoEvent(int32_t number, TEventHandler* source, TEvent* event) override;
    TObject* Clone() const override { return new TDeveloperDialogView(*this); }

private:
    Stepper* Find(int32_t control);
    const Stepper* Find(int32_t control) const;
    void ShowValue(const Stepper& stepper, bool redraw);
};

// The 'DLOG' of the picture window: the picture drawn plainly, stretched to the view or through a device
// copy, with its outline as a red line and, on request, the outline's area red.
class TPicturePeekView : public TView {
public:
    static const os::RuntimeClass kRuntimeClass;
    const os::RuntimeClass* GetRuntimeClass() const override { return &kRuntimeClass; }

    int16_t fPictureId = -1;
    int32_t fDrawing = 0; // 0 plain, 1 stretched, 2 through a device copy
    int32_t fOutline = 0; // 0 none, 1 a red line, 2 a red line and its area
    Point fPictureSize;

    void Draw(const Rect& rect) override;
    TObject* Clone() const override { return new TPicturePeekView(*this); }
};

// Control number to the identifiers of its field ('n'), stepper area ('s') and shown value ('v').
FourCC DevFieldId(char kind, int32_t control);

const TemplateFamily& DeveloperTemplates();
void RegisterDeveloperDialogClasses();
