// A picture check box of five pictures from its template picture (the base): base checked, base + 1 checked
// and pressed, base + 2 unchecked, base + 3 unchecked and pressed, base + 4 disabled.
#pragma once

#include <cstdint>

#include "framework/UPictureButton.h"

class TMadnessButton : public TCzechBox {
public:
    static const os::RuntimeClass kRuntimeClass;
    const os::RuntimeClass* GetRuntimeClass() const override { return &kRuntimeClass; }

    int32_t fBasePicture = 0;

    // The picture its state shows.
    int16_t PictureForState() const;

    void DoPostCreate(int32_t context) override;
    void UpdatePicture(bool redraw) override;
    TObject* Clone() const override { return new TMadnessButton(*this); }
};
