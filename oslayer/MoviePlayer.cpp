// The movie window: its timer, the pictures shown as they fall due, its sound and its log.
#include "oslayer/MoviePlayer.h"

#include "oslayer/Audio.h"
#include "oslayer/MovieSound.h"
#include "oslayer/Clock.h"
#include "oslayer/Window.h"
#include "oslayer/FrameOverlay.h"
#include "oslayer/WindowMessages.h"

#include <algorithm>
#include <cmath>

namespace os::video {

namespace {

constexpr TargetId kFirstPlayerReceiver = 0x7FFF0160; // apart from the game's own receiver numbers
constexpr uint32_t kFrameTimer = 1;
constexpr size_t kLogLimit = 256;

TargetId gNextReceiver = kFirstPlayerReceiver;
std::vector<MovieRecord> gLog;

MovieRecord* Record(const std::string& path)
{
    for (auto it = gLog.rbegin(); it != gLog.rend(); ++it)
        if (it->fPath == path) return &*it;
    return nullptr;
}

void AddRecord(MovieRecord record)
{
    if (gLog.size() >= kLogLimit) gLog.erase(gLog.begin(), gLog.begin() + ptrdiff_t(kLogLimit / 2));
    gLog.push_back(std::move(record));
}

} // namespace

MoviePlayer::MoviePlayer(TargetId parent, uint32_t notifyMessage)
    : fParent(parent), fNotifyMessage(notifyMessage), fReceiver(gNextReceiver++)
{
    if (gNextReceiver >= kFirstPlayerReceiver + 0x20) gNextReceiver = kFirstPlayerReceiver;
    SetMessageHandler(fReceiver, [this](const Message& m) -> intptr_t {
        if (m.fMessage == WM_TIMER && m.fWParam == kFrameTimer) Step();
        return 0;
    });
}

MoviePlayer::~MoviePlayer()
{
    Close();
    SetMessageHandler(fReceiver, {});
}

bool MoviePlayer::Open(const std::string& path, const IntRect& area)
{
    Close();
    std::string error;
    fReader = MovieReader::OpenFile(path, &error);
    AddRecord(MovieRecord{path, fReader != nullptr, fReader ? fReader->FrameCount() : 0, 0, false});
    if (!fReader) return false;
    fPath = path;
    // At its own size, centred in the area; a larger movie is scaled down with its aspect kept.
    const int64_t areaW = std::max<int64_t>(1, area.Width()), areaH = std::max<int64_t>(1, area.Height());
    int64_t w = fReader->Width(), h = fReader->Height();
    if (w > areaW || h > areaH) {
        if (w * areaH > h * areaW) {
            h = std::max<int64_t>(1, h * areaW / w);
            w = areaW;
        } else {
            w = std::max<int64_t>(1, w * areaH / h);
            h = areaH;
        }
    }
    const int32_t left = int32_t(area.left + (areaW - w) / 2), top = int32_t(area.top + (areaH - h) / 2);
    fShownArea = IntRect{left, top, int32_t(left + w), int32_t(top + h)};
    return true;
}

bool MoviePlayer::Play()
{
    if (!fReader || fPlaying) return false;
    fPlaying = true;
    fStartMs = NowMs();
    if (!fReader->Sound().empty()) {
        audio::OpenAudio();
        audio::PlayMovieSound(fReader->Sound());
    }
    PostMessage(fParent, fNotifyMessage, 0, kModePlaying);
    const double interval = 1000.0 / fReader->FramesPerSecond();
    SetTimer(fReceiver, kFrameTimer, uint32_t(std::max(1.0, std::floor(interval / 2))));
    Step();
    return true;
}

bool MoviePlayer::Stop()
{
    if (!Halt()) return false;
    PostMessage(fParent, fNotifyMessage, 0, kModeStopped);
    return true;
}

bool MoviePlayer::Halt()
{
    if (!fPlaying) return false;
    fPlaying = false;
    KillTimer(fReceiver, kFrameTimer);
    audio::StopMovieSound();
    if (MovieRecord* r = Record(fPath)) {
        r->fFramesShown = fShown;
        r->fFinished = fReader && fReader->FramesRead() >= fReader->FrameCount();
    }
    return true;
}

void MoviePlayer::Close()
{
    Halt(); // closing tells the parent nothing: it is going away or opening another movie
    if (fReader) ClearFrameOverlay();
    fReader.reset();
    fPath.clear();
    fShown = 0;
}

void MoviePlayer::Step()
{
    if (!fPlaying || !fReader) return;
    // The picture due now: picture n falls due n / rate seconds after the start. Those passed over while
    // the loop was busy are decoded (each depends on the one before) but not shown.
    const double elapsed = double(MsBetween(fStartMs, NowMs())) / 1000.0;
    const size_t due = size_t(elapsed * fReader->FramesPerSecond()) + 1;
    bool decoded = false;
    while (fReader->FramesRead() < due && fReader->NextFrame()) decoded = true;
    if (decoded) ShowPicture();
    if (fReader->FramesRead() >= fReader->FrameCount() && MsBetween(fStartMs, NowMs()) >=
            int64_t(double(fReader->FrameCount()) * 1000.0 / fReader->FramesPerSecond()))
        Stop();
}

void MoviePlayer::ShowPicture()
{
    FrameOverlay overlay;
    overlay.fLeft = fShownArea.left;
    overlay.fTop = fShownArea.top;
    overlay.fWidth = int(fShownArea.Width());
    overlay.fHeight = int(fShownArea.Height());
    overlay.fPictureWidth = fReader->Width();
    overlay.fPictureHeight = fReader->Height();
    overlay.fArgb = fReader->Picture();
    if (ShowFrameOverlay(std::move(overlay))) ++fShown;
    if (MovieRecord* r = Record(fPath)) r->fFramesShown = fShown;
}

const std::vector<MovieRecord>& MovieLog()
{
    return gLog;
}

void ClearMovieLog()
{
    gLog.clear();
}

} // namespace os::video
