// The high-score screen.
#include "screens/shell/HighScoresPicture.h"

#include <string>
#include <utility>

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
constexpr int32_t kNameLeft = 190;
constexpr int32_t kRankGap = 8;    // between a rank's full stop and its name
constexpr int32_t kScoreLeft = 430;
// A name wider than its column (up to a blank before the score) is set smaller, down to this size, so that
// it ends before the score: a table's names reach 32 characters, which at 24 points run past the score and
// off the screen. A name that is still too wide (of wide letters) takes two lines of the row, in the largest
// size up to kTwoLineSize whose lines fit, broken at a blank where one fits.
constexpr int32_t kNameGap = 10;
constexpr int16_t kSmallestNameSize = 11;
constexpr int16_t kTwoLineSize = 13; // two lines of it stand in a row's height
constexpr int32_t kNameRoom = kScoreLeft - kNameGap - kNameLeft;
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

// The name cut into two lines that each fit the column in the current type: after the last blank that leaves a
// first line that fits, else after the most letters that fit.
std::pair<std::string, std::string> TwoLines(const std::string& name)
{
    size_t cut = 0;
    for (size_t at = name.find(' '); at != std::string::npos; at = name.find(' ', at + 1)) {
        if (StringWidth(name.substr(0, at)) > kNameRoom) break;
        cut = at;
    }
    if (cut > 0 && StringWidth(name.substr(cut + 1)) <= kNameRoom) return {name.substr(0, cut), name.substr(cut + 1)};
    size_t letters = 1;
    while (letters < name.size() && StringWidth(name.substr(0, letters + 1)) <= kNameRoom) ++letters;
    return {name.substr(0, letters), name.substr(letters)};
}

// A rank's left end in the current type: the ranks end together, a gap before the names' column.
int32_t RankLeft(const std::string& rank)
{
    return kNameLeft - kRankGap - int32_t(StringWidth(rank));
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
        // The ranks end a blank before the names, right-aligned: "10." is wider than the room left of a name
        // that starts where "1." leaves it, and the name covered its full stop.
        const std::string rank = std::to_string(r + 1) + ".";
        DrawShadowed(rank, RankLeft(rank), y);
        for (int16_t size = kRowSize; size > kSmallestNameSize && StringWidth(name) > kNameRoom;)
            SetPortTextStyle(0, --size, kRowColor);
        if (StringWidth(name) <= kNameRoom) {
            DrawShadowed(name, kNameLeft, y);
        } else {
            std::pair<std::string, std::string> lines;
            for (int16_t size = kTwoLineSize; size >= kSmallestNameSize; --size) {
                SetPortTextStyle(0, size, kRowColor);
                lines = TwoLines(name);
                if (StringWidth(lines.second) <= kNameRoom) break;
            }
            // The two lines stand where the row's one line of the score stands, the second on its base line.
            const int32_t lineHeight = GetFontForStyle(GetTextStyle()).Height();
            DrawShadowed(lines.first, kNameLeft, y + 2 - lineHeight);
            DrawShadowed(lines.second, kNameLeft, y + 2);
        }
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
