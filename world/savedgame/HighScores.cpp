// The high-score table "Data/scores.dat".
#include "world/savedgame/HighScores.h"

#include <algorithm>

#include "oslayer/Bytes.h"
#include "oslayer/File.h"
#include "oslayer/Fs.h"
#include "platform/WAssetMgr.h"
#include "world/countries/UGreatPower.h"
#include "world/hooks/WorldPromptHooks.h"
#include "world/text/TextFormat.h"
#include "world/turn/TSimMgr.h"

namespace {

constexpr int kHighScoreFailurePicture = 2; // the warning's picture, as a failed save's

// A name as the file holds it: up to its first zero, all 32 bytes when it has none.
std::string StoredName(std::string_view bytes)
{
    return std::string(bytes.substr(0, bytes.find('\0')));
}

// A name as a win writes it: 31 characters at most, so that its zero fits the 32 bytes.
std::string CutName(std::string_view name)
{
    return StoredName(name).substr(0, kHighScoreNameMax);
}

} // namespace

HighScoreTable ParseHighScores(std::span<const uint8_t> bytes, std::string_view defaultName)
{
    HighScoreTable table;
    size_t pos = 0;
    for (HighScoreRec& rec : table) {
        if (pos + 4 <= bytes.size()) {
            rec.fScore = os::LoadI32LE(bytes.data() + pos);
            pos += 4;
            // A name cut short by the end of the file is taken as far as it goes.
            const size_t nameBytes = std::min<size_t>(kHighScoreNameBytes, bytes.size() - pos);
            rec.fName =
                StoredName(std::string_view(reinterpret_cast<const char*>(bytes.data() + pos), nameBytes));
            pos += nameBytes;
        } else {
            rec.fScore = 0;
            rec.fName = CutName(defaultName);
            pos = bytes.size();
        }
    }
    return table;
}

int ShownHighScores(const HighScoreTable& table)
{
    int n = 0;
    while (n < kNumHighScores && table[size_t(n)].fScore > 0) ++n;
    return n;
}

std::vector<uint8_t> SerialiseHighScores(const HighScoreTable& table)
{
    std::vector<uint8_t> bytes(kHighScoreFileBytes, 0);
    uint8_t* p = bytes.data();
    for (const HighScoreRec& rec : table) {
        os::StoreU32LE(p, static_cast<uint32_t>(rec.fScore));
        const std::string name = CutName(rec.fName);
        std::copy(name.begin(), name.end(), p + 4); // the rest of the 32 bytes stays zero
        p += kHighScoreRecBytes;
    }
    return bytes;
}

HighScoreTable ReadHighScores(std::string_view path, std::string_view defaultName, HighScoreFileState* state)
{
    // Never more than the table's own size is read: a larger file is no table, and whatever it holds past
    // the table would be lost when a win wrote the table over it.
    std::vector<uint8_t> bytes;
    os::ReadFailure why = os::ReadFailure::kNone;
    HighScoreFileState found = HighScoreFileState::kRead;
    if (!os::ReadWholeFile(path, bytes, nullptr, kHighScoreFileBytes, &why)) {
        bytes.clear();
        found = why == os::ReadFailure::kCannotOpen && !os::PathExists(path)
                    ? HighScoreFileState::kNoFile
                    : HighScoreFileState::kUnreadable;
    }
    if (state) *state = found;
    return ParseHighScores(bytes, defaultName);
}

bool WriteHighScores(std::string_view path, const HighScoreTable& table, os::WriteFailure* why)
{
    const std::vector<uint8_t> bytes = SerialiseHighScores(table);
    if (os::WriteWholeFile(path, bytes, nullptr, why)) return true;
    if (why && *why == os::WriteFailure::kNone) *why = os::WriteFailure::kOther;
    return false;
}

int EnterHighScore(HighScoreTable& table, int32_t score, std::string_view name)
{
    int place = 0;
    while (place < kNumHighScores && table[place].fScore >= score) ++place;
    if (place == kNumHighScores) return -1;
    for (int i = kNumHighScores - 1; i > place; --i) table[i] = std::move(table[i - 1]);
    table[place].fScore = score;
    table[place].fName = CutName(name);
    return place;
}

int RecordHighScore(std::string_view path, int32_t score, std::string_view name, std::string_view defaultName,
                    HighScoreRecording* outcome)
{
    HighScoreRecording result;
    HighScoreFileState state = HighScoreFileState::kRead;
    HighScoreTable table = ReadHighScores(path, defaultName, &state);
    int place = -1;
    if (state == HighScoreFileState::kUnreadable) {
        // What the file holds is not known: entering into ten default records would write over it.
        result.fEntry = HighScoreEntry::kFileKept;
    } else if ((place = EnterHighScore(table, score, name)) < 0) {
        result.fEntry = HighScoreEntry::kNotAmongBest;
    } else {
        // A file that cannot be written is left alone; the person is told and the game goes on.
        result.fEntry = WriteHighScores(path, table, &result.fWhy) ? HighScoreEntry::kEntered
                                                                   : HighScoreEntry::kWriteFailed;
    }
    if (outcome) *outcome = result;
    return place;
}

std::string HighScoreFailureText(const HighScoreRecording& outcome, int32_t score, std::string_view path,
                                 const std::function<std::string(int)>& entry)
{
    const std::string scoreText = std::to_string(score);
    std::string text;
    if (outcome.fEntry == HighScoreEntry::kFileKept) {
        FormatText(text, entry(kHighScoreNotEnteredUnread), {scoreText, path});
    } else if (outcome.fEntry == HighScoreEntry::kWriteFailed) {
        int reason = kHighScoreWriteOther;
        switch (outcome.fWhy) {
        case os::WriteFailure::kDiskFull:
            reason = kHighScoreWriteDiskFull;
            break;
        case os::WriteFailure::kNotWritable:
            reason = kHighScoreWriteNotWritable;
            break;
        case os::WriteFailure::kNoFolder:
            reason = kHighScoreWriteNoFolder;
            break;
        case os::WriteFailure::kTooLarge:
            reason = kHighScoreWriteTooLarge;
            break;
        case os::WriteFailure::kNone:
        case os::WriteFailure::kOther:
        // A folder, a pipe or a device in the table's place is kept as unreadable, so the table is never
        // written over it.
        case os::WriteFailure::kIsFolder:
        case os::WriteFailure::kNotAFile:
            break;
        }
        FormatText(text, entry(kHighScoreNotEnteredUnwritten), {scoreText, path, entry(reason)});
    }
    return text;
}

void TSimMgr::RecordHighScore()
{
    TGreatPower* power =
        fCurrentPower >= 0 && fCurrentPower < kNumGreatPowers ? gGreatPowers[fCurrentPower] : nullptr;
    if (!power) return; // a game nobody at this machine played has no winner to enter
    std::string defaultName;
    GetListString(kListHighScoreTexts, kHighScoreDefaultNameItem, defaultName);
    power->ComputeScore();
    std::string name;
    TCountry::GetDisplayName(power, name);
    std::string path;
    TAssetMgr::GetScoresPath(path);
    HighScoreRecording outcome;
    ::RecordHighScore(path, power->fScore, name, defaultName, &outcome);
    const std::string failure =
        HighScoreFailureText(outcome, power->fScore, os::ResolvePath(path), [this](int entry) {
            std::string text;
            GetListString(kListHighScoreTexts, entry - 1, text);
            return text;
        });
    // The person learns that the score is not kept, and why, before the game's end is shown.
    if (!failure.empty()) WorldPromptHooks().ShowMessageBox(failure, kHighScoreFailurePicture);
}
