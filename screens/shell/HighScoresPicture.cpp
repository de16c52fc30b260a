// The high-score screen.
#include "screens/shell/HighScoresPicture.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "framework/ScreenNumbers.h"
#include "platform/MainFrm.h"
#include "framework/UUtilities.h"
#include "oslayer/Bytes.h"
#include "oslayer/Fs.h"
#include "platform/WAssetMgr.h"
#include "screens/shell/ShellScreens.h"

const os::RuntimeClass THighScoresPicture::kRuntimeClass =
    os::DeclareClass<THighScoresPicture, TNoHilitePicture>("THighScoresPicture");

namespace {

constexpr size_t kRecordBytes = 36;
constexpr uint64_t kMaxScoresFileBytes = 1 << 16; // the file is 360 bytes; more is never read
constexpr int32_t kRowColor = 11112;
constexpr int32_t kRowShadow = 11111;
constexpr int32_t kFirstBaseline = 100;
constexpr int32_t kRowSpacing = 32;

void DrawShadowed(const std::string& text, int32_t x, int32_t y)
{
    SetForeColor(ColorIdToColorRef(kRowShadow));
    MoveTo(int16_t(x + 1), int16_t(y + 1));
    DrawString(text);
    SetForeColor(ColorIdToColorRef(kRowColor));
    MoveTo(int16_t(x), int16_t(y));
    DrawString(text);
}

} // namespace

int32_t HighScoreRows::ShownRows() const
{
    int32_t n = 0;
    while (n < int32_t(fScores.size()) && fScores[size_t(n)] > 0) ++n;
    return n;
}

std::string HighScoreRows::Name(int32_t row) const
{
    const std::array<char, 32>& name = fNames[size_t(row)];
    size_t n = 0;
    while (n < name.size() && name[n] != 0) ++n;
    return std::string(name.data(), n);
}

HighScoreRows ReadHighScoreRows(std::span<const uint8_t> bytes)
{
    HighScoreRows rows;
    size_t at = 0;
    for (size_t i = 0; i < rows.fScores.size(); ++i) {
        if (at + 4 > bytes.size()) break;
        rows.fScores[i] = int32_t(os::LoadU32LE(bytes.data() + at));
        at += 4;
        const size_t n = std::min<size_t>(32, bytes.size() - at);
        std::memcpy(rows.fNames[i].data(), bytes.data() + at, n);
        at += n;
        static_assert(kRecordBytes == 4 + 32);
    }
    return rows;
}

void THighScoresPicture::PostCreate(int32_t context)
{
    TNoHilitePicture::PostCreate(context);
    PlayShellTracks({kScoresTrack});
    std::string path;
    TAssetMgr::GetScoresPath(path);
    std::vector<uint8_t> bytes;
    if (!os::ReadWholeFile(path, bytes, nullptr, kMaxScoresFileBytes)) bytes.clear();
    fRows = ReadHighScoreRows(bytes);
}

void THighScoresPicture::Draw(const Rect& rect)
{
    TNoHilitePicture::Draw(rect);
    SetPortTextStyle(0, 24, kRowColor);
    for (int32_t r = 0; r < fRows.ShownRows(); ++r) {
        const int32_t y = kFirstBaseline + kRowSpacing * r;
        DrawShadowed(std::to_string(r + 1) + ". ", 150, y);
        DrawShadowed(fRows.Name(r), 190, y);
        DrawShadowed(std::to_string(fRows.fScores[size_t(r)]), 430, y);
    }
}

int32_t THighScoresPicture::DoEvent(int32_t number, TEventHandler* source, TEvent* event)
{
    (void)source, (void)event;
    if (number == kEvtPictureDefault) {
        PostShowScreen(kScreenStartMenu);
        PlayShellTracks({kScoresTrack});
    }
    return 0;
}
