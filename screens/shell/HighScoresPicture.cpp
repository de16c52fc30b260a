// The high-score screen.
#include "screens/shell/HighScoresPicture.h"

#include <string>

#include "framework/ScreenNumbers.h"
#include "framework/UUtilities.h"
#include "platform/MainFrm.h"
#include "platform/ResourceMgr.h"
#include "platform/WAssetMgr.h"
#include "screens/shell/ShellScreens.h"
#include "world/text/TextFormat.h"

const os::RuntimeClass THighScoresPicture::kRuntimeClass =
    os::DeclareClass<THighScoresPicture, TNoHilitePicture>("THighScoresPicture");

namespace {

constexpr int32_t kRowColor = 11112;
constexpr int32_t kRowShadow = 11111;
constexpr int32_t kFirstBaseline = 100;
constexpr int32_t kRowSpacing = 32;
// The words around the table (list 10039): an empty table says so; the hint right of the engraving under
// the table tells how to leave.
constexpr int32_t kListShellTexts = 10039;
constexpr int32_t kNoScoresEntry = 61;
constexpr int32_t kLeaveHintEntry = 62;
constexpr int16_t kWordsSize = 14;
constexpr int32_t kWordsSpacing = 22;
constexpr int16_t kHintSize = 12;
constexpr int32_t kTableCentre = 320;
constexpr int32_t kHintLeft = 420; // right of the engraving
constexpr int32_t kHintBaseline = 446;

std::string Entry(int32_t entry)
{
    std::string text;
    if (gResourceMgr) gResourceMgr->GetIndString(text, kListShellTexts, entry);
    return text;
}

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

void THighScoresPicture::PostCreate(int32_t context)
{
    TNoHilitePicture::PostCreate(context);
    PlayShellTracks({kScoresTrack});
    std::string path;
    TAssetMgr::GetScoresPath(path);
    fTable = ReadHighScores(path, "", &fFileState); // the places nobody has won are not shown
}

void THighScoresPicture::Draw(const Rect& rect)
{
    TNoHilitePicture::Draw(rect);
    SetPortTextStyle(0, 24, kRowColor);
    const int32_t shown = ShownHighScores(fTable);
    for (int32_t r = 0; r < shown; ++r) {
        const int32_t y = kFirstBaseline + kRowSpacing * r;
        DrawShadowed(std::to_string(r + 1) + ". ", 150, y);
        DrawShadowed(fTable[size_t(r)].fName, 190, y);
        DrawShadowed(std::to_string(fTable[size_t(r)].fScore), 430, y);
    }
    SetPortTextStyle(0, kWordsSize, kRowColor);
    if (fFileState == HighScoreFileState::kUnreadable) {
        // The file is named as the game folder holds it: the whole path may be wider than the screen.
        std::string unread;
        FormatText(unread, Entry(kHighScoresUnreadableEntry), {kScoresPath});
        const std::string kept = Entry(kHighScoresKeptEntry);
        DrawShadowed(unread, kTableCentre - StringWidth(unread) / 2, kFirstBaseline);
        DrawShadowed(kept, kTableCentre - StringWidth(kept) / 2, kFirstBaseline + kWordsSpacing);
    } else if (shown == 0) {
        const std::string none = Entry(kNoScoresEntry);
        DrawShadowed(none, kTableCentre - StringWidth(none) / 2, kFirstBaseline);
    }
    SetPortTextStyle(0, kHintSize, kRowColor);
    DrawShadowed(Entry(kLeaveHintEntry), kHintLeft, kHintBaseline);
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
