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
constexpr int16_t kRowSize = 24;
constexpr int32_t kRankLeft = 150;
constexpr int32_t kNameLeft = 190;
constexpr int32_t kScoreLeft = 430;
// A name wider than its column (up to a blank before the score) is set smaller, down to this size, so that
// it ends before the score: a table's names reach 32 characters, which at 24 points run past the score and
// off the screen.
constexpr int32_t kNameGap = 10;
constexpr int16_t kSmallestNameSize = 11;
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
    const int32_t shown = ShownHighScores(fTable);
    for (int32_t r = 0; r < shown; ++r) {
        const int32_t y = kFirstBaseline + kRowSpacing * r;
        const std::string& name = fTable[size_t(r)].fName;
        SetPortTextStyle(0, kRowSize, kRowColor);
        DrawShadowed(std::to_string(r + 1) + ". ", kRankLeft, y);
        for (int16_t size = kRowSize;
             size > kSmallestNameSize && StringWidth(name) > kScoreLeft - kNameGap - kNameLeft;)
            SetPortTextStyle(0, --size, kRowColor);
        DrawShadowed(name, kNameLeft, y);
        SetPortTextStyle(0, kRowSize, kRowColor);
        DrawShadowed(std::to_string(fTable[size_t(r)].fScore), kScoreLeft, y);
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
