// Two small pictures of the map screens' dialogs: the body of the dialog that asks for a new town's name
// (it proposes one of eight names, selected so that typing replaces it), and the picture the map's
// information windows are made of.
#pragma once

#include "framework/UPictureView.h"

class TTownNameDialog : public TNoHilitePicture {
public:
    static const os::RuntimeClass kRuntimeClass;
    const os::RuntimeClass* GetRuntimeClass() const override { return &kRuntimeClass; }

    void PostCreate(int32_t context) override;
    void Draw(const Rect& rect) override;
    TObject* Clone() const override { return new TTownNameDialog(*this); }
};

class TTerrainInfoDialog : public TNoHilitePicture {
public:
    static const os::RuntimeClass kRuntimeClass;
    const os::RuntimeClass* GetRuntimeClass() const override { return &kRuntimeClass; }

    TObject* Clone() const override { return new TTerrainInfoDialog(*this); }
};
