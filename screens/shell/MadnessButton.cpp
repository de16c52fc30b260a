// The five-picture check box.
#include "screens/shell/MadnessButton.h"

// Shows a check box's enabled, pressed and checked state as one of five consecutive pictures
// counted from the template's own.
const os::RuntimeClass TMadnessButton::kRuntimeClass =
    os::DeclareClass<TMadnessButton, TCzechBox>("TMadnessButton");

int16_t TMadnessButton::PictureForState() const
{
    if (!fEnabled) return int16_t(fBasePicture + 4);
    return int16_t(fBasePicture + (fHilite ? 1 : 0) + (fChecked ? 0 : 2));
}

void TMadnessButton::DoPostCreate(int32_t context)
{
    TCzechBox::DoPostCreate(context);
    // Kept here because UpdatePicture later changes the shown picture, which then no longer gives
    // the base.
    fBasePicture = fPictureId;
    fChecked = 1;
}

void TMadnessButton::UpdatePicture(bool redraw)
{
    const int16_t id = PictureForState();
    if (id == fPictureId) return;
    SetPicture(id, redraw);
    if (redraw) UpdateNow();
}
