// The game's framework application: the end of every handler chain, owner of the long-lived managers, the
// language code saved games carry, edge scrolling of the map screens, and the deferred new-game command.
#pragma once

#include <cstdint>

#include "framework/McAppUI.h"

class TView;

// The view that scrolls when the pointer rests at an edge: the map screens' frame picture registers itself
// with the operation that scrolls its map one step (edge flags 1 top, 2 bottom, 4 right, 8 left).
using ScrollByEdgeFunc = void (*)(TView* target, int32_t flags);

class TKelvoApplication : public TApplication {
public:
    static const os::RuntimeClass kRuntimeClass;
    const os::RuntimeClass* GetRuntimeClass() const override { return &kRuntimeClass; }

    TView* fScrollTarget = nullptr;           // the map frame picture now on screen; none at start
    ScrollByEdgeFunc fScrollByEdge = nullptr; // its scroll operation
    int32_t fLanguageCode = 0;                // the application shell's, saved with the game

    // Makes the long-lived managers, in their fixed order. Once, right after construction.
    void CreateManagers(int32_t languageCode);
    // Frees the long-lived managers still present, then itself.
    void Free() override;

    void Write(TStream& s) const override;
    void Read(TStream& s) override;
    int32_t DoKeyEvent(KeyEventRec& key) override;

    void SetScrollTarget(TView* target, ScrollByEdgeFunc scroll);
    // (x, y) in the coordinates of the window that saw the pointer.
    virtual void TrackEdgeScroll(int32_t x, int32_t y, int32_t ignored);
    virtual void CloseWindow(TWindow* window);
};

extern TKelvoApplication* gKelvoApplication;

// The deferred start of a new game.
class TNewGameCommand : public TCommand {
public:
    static const os::RuntimeClass kRuntimeClass;
    const os::RuntimeClass* GetRuntimeClass() const override { return &kRuntimeClass; }
    void DoIt() override;
};

constexpr FourCC kCmdNewGame = MakeFourCC("newg");
void PostNewGameCommand();
