// The frame of the land battle screen (3800): the map frames' picture that hands its keys and its
// edge-scroll requests to the battlefield view it holds, and takes the screen's clip region.
#pragma once

#include "framework/UScreenSetups.h"
#include "screens/map/UMapUberPicture.h"

class TTacticalBattleView;

class TTacMapUberPicture : public TMapUberUberPicture, public TScreenContent {
public:
    static const os::RuntimeClass kRuntimeClass;
    const os::RuntimeClass* GetRuntimeClass() const override { return &kRuntimeClass; }

    TTacticalBattleView* fBattleView = nullptr; // the 'DLOG' subview

    TObject* Clone() const override { return new TTacMapUberPicture(*this); }
    // The 'DLOG' subview, found once the tree is built.
    TTacticalBattleView* BattleView();
    void DoPostCreate(int32_t context) override;
    int32_t DoKeyEvent(KeyEventRec& key) override;
    // Bit 8 the left edge, bit 4 the right: one hex width that way.
    void EdgeScroll(int32_t edges) override;
};

// Registers the battle screen's frame and the battlefield views once.
void RegisterTacScreenClasses();
