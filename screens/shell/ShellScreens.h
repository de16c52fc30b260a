// What the shell's own screens (load and save, preferences, the game menu, the query window, the credits,
// the high scores and the final score) share: the application services they reach through hooks, and the
// music they set.
#pragma once

#include <cstdint>
#include <functional>
#include <initializer_list>

constexpr int32_t kEvtClickZone = 20; // an invisible click zone was clicked
constexpr int32_t kEvtUpDown = 34;    // a button that dismisses its dialog

// What the shell screens ask of the application; each may be left empty (nothing happens then).
struct ShellScreenHooks {
    std::function<bool(bool on)> fSetAutoRes; // the display-mode setting; false when it cannot be had
    std::function<void()> fPostNewGame;       // a new game is started from the message loop
    // A network game's save: only when every remote player's machine answers (the player told otherwise
    // when ask is set); whether it saved.
    std::function<bool(int32_t slot, const char* prefix, bool ask)> fTrySaveNetworkGame;
    std::function<bool()> fNetworkSaveFlag; // the multiplayer manager's save flag
};
ShellScreenHooks& GetShellScreenHooks();

// The music playlist becomes these CD tracks, and one of them plays.
void PlayShellTracks(std::initializer_list<int16_t> tracks);
// The in-game music: tracks 2 and 3.
inline void PlayGameTracks()
{
    PlayShellTracks({2, 3});
}

// Registers the runtime classes of the shell screens with the template runtime.
void RegisterShellScreenClasses();
