// The high-score table "Data/scores.dat".
#include "world/savedgame/HighScores.h"

#include <algorithm>

#include "oslayer/Bytes.h"
#include "oslayer/File.h"
#include "oslayer/Fs.h"
#include "platform/WAssetMgr.h"
#include "world/countries/UGreatPower.h"
#include "world/turn/TSimMgr.h"

namespace {

std::string CutName(std::string_view name)
{
    name = name.substr(0, name.find('\0'));
    return std::string(name.substr(0, kHighScoreNameMax));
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
                CutName(std::string_view(reinterpret_cast<const char*>(bytes.data() + pos), nameBytes));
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

HighScoreTable ReadHighScores(std::string_view path, std::string_view defaultName)
{
    // Never more than the table's own size is read, whatever the file holds.
    std::vector<uint8_t> bytes(kHighScoreFileBytes);
    os::File file;
    int64_t got = 0;
    if (file.Open(path, os::FileMode::kRead)) {
        got = file.Read(bytes.data(), bytes.size());
        if (got < 0) got = 0;
    }
    bytes.resize(static_cast<size_t>(got));
    return ParseHighScores(bytes, defaultName);
}

bool WriteHighScores(std::string_view path, const HighScoreTable& table)
{
    const std::vector<uint8_t> bytes = SerialiseHighScores(table);
    return os::WriteWholeFile(path, bytes);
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

int RecordHighScore(std::string_view path, int32_t score, std::string_view name, std::string_view defaultName)
{
    HighScoreTable table = ReadHighScores(path, defaultName);
    const int place = EnterHighScore(table, score, name);
    if (place < 0) return -1;
    // A file that cannot be written is left alone and the game goes on.
    WriteHighScores(path, table);
    return place;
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
    ::RecordHighScore(path, power->fScore, name, defaultName);
}
