// The sound and music player.
#include "framework/USoundPlayer.h"

#include "framework/UViewMgr.h"
#include "platform/RunTimeRandom.h"
#include "platform/SoundBuffers.h"
#include "platform/Toolbox.h"
#include "platform/WAssetMgr.h"

#include <algorithm>
#include <cmath>

// Plays sound effects through a rotation of buffers and music from a pool of track numbers, both
// obeying the volumes in the game options. Music changes in two stages: a request to fade records
// the start tick and what should follow, the timer callback lowers the volume, and a later idle
// call starts the pending track or carries out the stop. A start tick of 0 means that no fade
// runs, and the idle step waits for that before it acts. The buffer rotation, the idle counter and
// the music generator belong to the program, not to a player.
const os::RuntimeClass TSoundPlayer::kRuntimeClass =
    os::DeclareClass<TSoundPlayer, TEventHandler>("TSoundPlayer");
static const os::ClassRegistrar sRegisterTSoundPlayer(TSoundPlayer::kRuntimeClass);

TSoundPlayer* gSoundPlayer = nullptr;

namespace {

constexpr int32_t kFadeTimerSlot = 0;
constexpr uint32_t kFadeTimerMs = 6;
constexpr int32_t kDefaultEffectsVolume = 100;
constexpr int32_t kDefaultMusicVolume = 255;
constexpr int32_t kPollsPerRandomTrack = 4; // the idle counter goes round after this many

int32_t gNextBuffer = 0;
int16_t gMusicIdleCounter = 0; // shared by every player

int32_t OptionWord(int32_t word, int32_t fallback)
{
    const ViewMgrGameHooks& hooks = GetViewMgrGameHooks();
    return hooks.fOptionWord ? hooks.fOptionWord(word) : fallback;
}

int32_t EffectsVolume()
{
    return OptionWord(2, kDefaultEffectsVolume);
}

int32_t MusicVolumeOption()
{
    return OptionWord(3, kDefaultMusicVolume);
}

bool AutoPlayRunning()
{
    const ViewMgrGameHooks& hooks = GetViewMgrGameHooks();
    return hooks.fAutoPlayRunning && hooks.fAutoPlayRunning();
}

// Clamping first keeps the product within 16 bits: 255 gives 65280, and a negative volume gives 0.
uint16_t TrackVolume(int32_t volume)
{
    return uint16_t(std::clamp(volume, 0, 255) * 256);
}

} // namespace

int32_t EffectsVolumeToBufferVolume(int32_t volume)
{
    // Volume 100 gives -1, 50 gives -99 and 0 gives -9897, so the lower bound matters just for
    // volumes below 0. The comparison comes before the cast because a double outside the range of
    // int32_t has no defined conversion.
    const double level = -std::exp(0.092 * double(100 - volume));
    int32_t result = level <= -10000.0 ? -10000 : int32_t(level); // truncated toward zero
    if (result > 0) result = 0;
    if (result <= -10000) result = -9999;
    return result;
}

int32_t NextSoundBuffer()
{
    const int32_t buffer = gNextBuffer;
    gNextBuffer = gNextBuffer >= kSoundBufferCount - 1 ? 0 : gNextBuffer + 1;
    return buffer;
}

void ResetSoundBufferCounter()
{
    gNextBuffer = 0;
}

void SetMusicVolume(int32_t volume)
{
    gMusicTracks.SetVolume(TrackVolume(volume));
}

bool MusicFadeTimerProc()
{
    return gSoundPlayer && gSoundPlayer->FadeStep();
}

// ---- Effects ----

void TSoundPlayer::Init(int32_t idleFrequency)
{
    TEventHandler::Init(nullptr);
    // Must be set before SoundOn, which returns at once while it is 0.
    fSoundAvailable = gSoundBuffers.Open() ? 1 : 0;
    if (fSoundAvailable)
        SoundOn();
    else
        SoundOff();
    fPool.clear();
    fUnplayed.clear();
    fCurrentTrack = 0;
    if (!gMusicTracks.IsOpen()) gMusicTracks.Open();
    SetIdleFrequency(idleFrequency);
    if (gApplication) gApplication->InstallIdler(this, true);
}

void TSoundPlayer::Free()
{
    if (gApplication) gApplication->InstallIdler(this, false);
    fPool.clear();
    fUnplayed.clear();
    gSoundBuffers.Close();
    gMusicTracks.Stop();
    gMusicTracks.Close();
    if (gSoundPlayer == this) gSoundPlayer = nullptr;
    TEventHandler::Free();
}

void TSoundPlayer::SoundOn()
{
    if (!fSoundAvailable) return;
    fEffectsEnabled = 1;
    gSoundBuffers.Open();
}

void TSoundPlayer::SoundOff()
{
    fEffectsEnabled = 0;
    gSoundBuffers.Close();
}

void TSoundPlayer::StopAllSounds()
{
    for (int32_t i = 0; i < kSoundBufferCount; ++i) gSoundBuffers.StopBuffer(i);
}

void TSoundPlayer::SetSoundVolume(int32_t volume)
{
    if (!fEffectsEnabled) return;
    gSoundBuffers.SetVolumeAll(EffectsVolumeToBufferVolume(volume));
}

void TSoundPlayer::PlaySound(int32_t id, int32_t a, int32_t b, int32_t c)
{
    (void)a, (void)b, (void)c;
    // Tested before a buffer is taken, so a muted effect does not advance the rotation. A sound
    // that fails to load does use up its turn.
    if (EffectsVolume() == 0) return;
    const int32_t buffer = NextSoundBuffer();
    if (gSoundBuffers.LoadSound(id, buffer)) gSoundBuffers.PlayBuffer(buffer);
}

void TSoundPlayer::PlaySoundDefault(int32_t id, int32_t a, int32_t b)
{
    PlaySound(id, a, b, 1);
}

// ---- Music ----

void TSoundPlayer::StartTrack(int16_t track)
{
    fCurrentTrack = track;
    gMusicTracks.PlayTrack(track);
    // Also undoes a fade, which leaves the volume at 0.
    gMusicTracks.SetVolume(TrackVolume(MusicVolumeOption()));
    fMusicPlaying = 1;
}

void TSoundPlayer::StartFade()
{
    // A fade already running keeps its start tick, so a second request does not lengthen it.
    if (fFadeStart != 0) return;
    fFadeStart = TickCount();
    if (gAssetMgr) gAssetMgr->SetAppTimer(&MusicFadeTimerProc, kFadeTimerMs, kFadeTimerSlot);
}

void TSoundPlayer::ClearPlaylist()
{
    fPool.clear();
    fUnplayed.clear();
}

void TSoundPlayer::AddTrack(int16_t track)
{
    // Goes into both lists, so the track can be drawn in the current round. A track added twice is
    // drawn twice a round.
    fPool.push_back(track);
    fUnplayed.push_back(track);
}

void TSoundPlayer::PlayTrack(int16_t track, bool fade)
{
    if (MusicVolumeOption() == 0 || AutoPlayRunning() || track == fCurrentTrack) return;
    if (fade && fCurrentTrack > 0) {
        fPendingTrack = track;
        StartFade();
    } else {
        StartTrack(track);
    }
}

namespace {
RunTimeRandom gMusicRandom;
} // namespace

int32_t MusicRand()
{
    return gMusicRandom.Next();
}

void ResetMusicRand()
{
    gMusicRandom = RunTimeRandom{};
}

void TSoundPlayer::PlayRandomTrack()
{
    if (MusicVolumeOption() == 0 || AutoPlayRunning()) return;
    if (fUnplayed.empty()) {
        if (fPool.empty()) return;
        fUnplayed = fPool;
        // Forgetting the current track lets a new round begin with the one just played. With a
        // pool of one track, the comparison below would otherwise reject every draw.
        fCurrentTrack = 0;
    }
    const size_t i = size_t(MusicRand()) % fUnplayed.size();
    const int16_t track = fUnplayed[i];
    // Removed before the checks below, so a rejected draw is used up too. After PlayOnlyTrack the
    // first draw matches the current track and is skipped; the next refills the list and starts it
    // again.
    fUnplayed.erase(fUnplayed.begin() + ptrdiff_t(i));
    if (MusicVolumeOption() == 0 || AutoPlayRunning() || track == fCurrentTrack) return;
    if (fCurrentTrack != 0) {
        fPendingTrack = track;
        StartFade();
    } else {
        StartTrack(track);
    }
}

void TSoundPlayer::PlayOnlyTrack(int16_t track, bool fade)
{
    if (track == fCurrentTrack) return;
    // Settles a fade that has ended but not been acted on. A stop left over from it would
    // otherwise clear the new pool at the next idle call.
    MusicStep(false);
    fPool.assign(1, track);
    fUnplayed.assign(1, track);
    PlayTrack(track, fade);
}

void TSoundPlayer::StopMusic(bool fade)
{
    // Done even when nothing plays, so that idle calls find no track to start.
    if (!fPool.empty()) ClearPlaylist();
    if (!fMusicPlaying) return;
    if (fade) {
        StartFade();
        fStopAfterFade = 1;
    } else {
        gMusicTracks.Stop();
        fMusicPlaying = 0;
        fCurrentTrack = 0;
    }
}

bool TSoundPlayer::FadeStep()
{
    if (fFadeStart == 0) return false;
    const uint32_t now = TickCount();
    // Falls by one per tick, whatever the timer's rate: from volume 200 and start tick 1000, tick
    // 1050 gives 150 and tick 1200 ends the fade.
    int32_t volume = MusicVolumeOption() + int32_t(fFadeStart) - int32_t(now);
    bool goOn = true;
    // The second test ends the fade if the tick count has wrapped round to below its start.
    if (volume < 1 || now < fFadeStart) {
        volume = 0;
        fFadeStart = 0;
        // With a track pending, the old one runs on at volume 0 until the idle step replaces it.
        if (fPendingTrack == 0) gMusicTracks.Stop();
        goOn = false;
    }
    gMusicTracks.SetVolume(TrackVolume(volume));
    return goOn;
}

void TSoundPlayer::MusicStep(bool testVolume)
{
    if (testVolume && MusicVolumeOption() == 0) {
        if (fMusicPlaying) {
            if (gMusicTracks.IsPlaying()) gMusicTracks.Stop();
            fMusicPlaying = 0;
        }
        return;
    }
    if (fStopAfterFade && fFadeStart == 0) {
        if (!fPool.empty()) ClearPlaylist();
        if (fMusicPlaying) {
            gMusicTracks.Stop();
            fMusicPlaying = 0;
            fCurrentTrack = 0;
        }
        fStopAfterFade = 0;
        return;
    }
    if (fPendingTrack != 0 && fFadeStart == 0) {
        const int16_t pending = fPendingTrack;
        PlayTrack(pending, false);
        // Cleared even if PlayTrack declined the track, so the request is not repeated.
        fPendingTrack = 0;
        return;
    }
    // While a fade runs the next track is chosen already: a poll now would choose again over it, and the
    // track it replaced would be lost from the round of the pool.
    if (!fPool.empty() && fFadeStart == 0) {
        // Acts on every fifth call that gets here: the count passes 4 and returns to 0.
        if (++gMusicIdleCounter > kPollsPerRandomTrack) {
            gMusicIdleCounter = 0;
            if (!gMusicTracks.IsPlaying()) PlayRandomTrack();
        }
    }
}

bool TSoundPlayer::DoIdle(int32_t phase)
{
    if (phase != 1) return false; // the idle period's start is not a poll
    MusicStep(true);
    return false;
}
