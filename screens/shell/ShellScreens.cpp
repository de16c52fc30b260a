// The shell screens' shared hooks and music, and the registration of their classes.
#include "screens/shell/ShellScreens.h"

#include "framework/USoundPlayer.h"
#include "screens/shell/CreditsPicture.h"
#include "screens/shell/GameMenu.h"
#include "screens/shell/GameScorePicture.h"
#include "screens/shell/HighScoresPicture.h"
#include "screens/shell/LoadSavePicture.h"
#include "screens/shell/MadnessButton.h"
#include "screens/shell/PreferencesPicture.h"
#include "screens/shell/QueryFloater.h"
#include "screens/shell/TwoPicSlider.h"

// Keeps the one set of hooks that the shell screens share, empty until the application fills it,
// changes the music playlist and registers the screens' classes for the template builders.
ShellScreenHooks& GetShellScreenHooks()
{
    static ShellScreenHooks hooks;
    return hooks;
}

void PlayShellTracks(std::initializer_list<int16_t> tracks)
{
    // Without a sound player the request is dropped. With one, the old playlist is cleared first,
    // or its tracks could still be picked at random among the new ones.
    if (!gSoundPlayer) return;
    gSoundPlayer->ClearPlaylist();
    for (int16_t track : tracks) gSoundPlayer->AddTrack(track);
    gSoundPlayer->PlayRandomTrack();
}

void RegisterShellScreenClasses()
{
    // A screen class missing from this list cannot be made by name from a template.
    for (const os::RuntimeClass* cls :
         {&TLoadSavePicture::kRuntimeClass, &TGamePreferencesPicture::kRuntimeClass, &TTwoPicSlider::kRuntimeClass,
          &TMadnessButton::kRuntimeClass, &TFlagOptionsPicture::kRuntimeClass, &TQueryFloater::kRuntimeClass,
          &TCreditsPicture::kRuntimeClass, &THighScoresPicture::kRuntimeClass, &TGameScorePicture::kRuntimeClass})
        os::detail::RegisterClass(cls);
}
