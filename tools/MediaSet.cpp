// The music and the movies of the data set.
#include "tools/MediaSet.h"

#include "oslayer/AudioMixer.h"
#include "tools/ArtSources.h"
#include "tools/DataSet.h"
#include "tools/MapArt.h"
#include "oslayer/MovieWriter.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

namespace tools {

namespace fs = std::filesystem;

namespace {

// Returns false whatever the message, so a caller can report and leave in one statement: return
// Fail(...). A null error pointer is allowed and drops the message.
bool Fail(std::string* error, std::string message)
{
    if (error) *error = std::move(message);
    return false;
}

// Carriage returns count as blanks because lines are split at "\n" alone, so a table saved with
// CRLF endings would otherwise keep a "\r" on its last field. Text with nothing but blanks comes
// back empty.
std::string Trim(std::string s)
{
    const size_t a = s.find_first_not_of(" \t\r");
    if (a == std::string::npos) return {};
    return s.substr(a, s.find_last_not_of(" \t\r") - a + 1);
}

// Empty fields in the middle are kept as empty strings, but nothing is added after a trailing
// separator: "a|b|" gives two parts, not three. Both table parsers count the parts, so this
// decides which lines they accept.
std::vector<std::string> Split(const std::string& line, char separator)
{
    std::vector<std::string> parts;
    std::stringstream in(line);
    std::string part;
    while (std::getline(in, part, separator)) parts.push_back(Trim(part));
    return parts;
}

// Replaces what the buffer held, so one buffer can serve several files. When the file can't be
// opened the buffer keeps its old contents.
bool ReadBytes(const fs::path& path, std::vector<uint8_t>& out)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return true;
}

// The number is padded to two digits, so track 7 becomes "Track07.ogg". ParseMusicTable admits
// only 1 to 99, which keeps the names at one length.
std::string TrackName(int32_t track)
{
    char name[32];
    std::snprintf(name, sizeof name, "Track%02d.ogg", int(track));
    return name;
}

// The opening seconds of a track in the voices' format, faded in briefly and out over its last second and
// a half.
std::vector<int16_t> TrackOpening(const std::string& path, double seconds)
{
    std::unique_ptr<os::audio::MusicStream> music = os::audio::OpenOggMusic(path);
    if (!music) return {};
    std::vector<int16_t> sound(size_t(seconds * os::audio::kSampleRate));
    // Cut to what the stream delivered, so that the fade-out below is measured from the real end
    // when the track is shorter than the time asked for.
    sound.resize(music->Read(sound));
    const size_t fadeIn = size_t(0.3 * os::audio::kSampleRate), fadeOut = size_t(1.5 * os::audio::kSampleRate);
    for (size_t i = 0; i < sound.size(); ++i) {
        double gain = 1.0;
        if (i < fadeIn) gain = double(i) / double(fadeIn);
        // The distance to the end is at least 1, so the last sample keeps a gain of 1/fadeOut
        // rather than zero. Taking the smaller gain lets the two fades overlap in a very short
        // sound without a jump. No gain exceeds 1, so the result still fits 16 bits.
        if (sound.size() - i < fadeOut) gain = std::min(gain, double(sound.size() - i) / double(fadeOut));
        sound[i] = int16_t(double(sound[i]) * gain);
    }
    return sound;
}

// Calls `each(lineNo, line)` for every line of a table that is neither blank nor a '#' comment, trimmed;
// stops at the first false.
template <class Each>
bool ForEachTableLine(std::string_view text, Each&& each)
{
    std::stringstream in{std::string(text)};
    std::string line;
    // Skipped lines are counted too, so the number in an error message is the one an editor shows.
    for (int lineNo = 1; std::getline(in, line); ++lineNo) {
        line = Trim(line);
        if (line.empty() || line[0] == '#') continue;
        if (!each(lineNo, line)) return false;
    }
    return true;
}

} // namespace

// Lines are appended to the caller's list, which is not cleared; when a line is refused, those
// before it stay in the list.
bool ParseMusicTable(std::string_view text, const std::string& name, std::vector<MusicLine>& out,
                     std::string* error)
{
    return ForEachTableLine(text, [&](int lineNo, const std::string& line) {
        const std::vector<std::string> parts = Split(line, '|');
        MusicLine m;
        std::stringstream head(parts.empty() ? std::string() : parts[0]);
        std::string rest;
        // The second read must fail: a fourth word before the first "|" means a file name with a
        // space or a stray field. The licence may not be empty, since the notice quotes it for
        // each track.
        if (parts.size() != 5 || !(head >> m.fTrack >> m.fPackage >> m.fFile) || (head >> rest) ||
            m.fTrack < 1 || m.fTrack > 99 || parts[3].empty())
            return Fail(error, name + ":" + std::to_string(lineNo) +
                                   ": expected \"TRACK PACKAGE FILE | TITLE | AUTHORS | LICENCE | USE\"");
        // Track numbers must be unique because they name the copied files and are the key by which
        // a movie finds its sound.
        for (const MusicLine& o : out)
            if (o.fTrack == m.fTrack)
                return Fail(error, name + ":" + std::to_string(lineNo) + ": track " + std::to_string(m.fTrack) +
                                       " is named twice");
        m.fTitle = parts[1];
        m.fAuthors = parts[2];
        m.fLicence = parts[3];
        m.fUse = parts[4];
        out.push_back(std::move(m));
        return true;
    });
}

// Checks each line by itself. Whether the track exists in the music table is not tested here;
// BuildMedia finds that out and makes the movie silent.
bool ParseMovieTable(std::string_view text, const std::string& name, std::vector<MovieLine>& out,
                     std::string* error)
{
    return ForEachTableLine(text, [&](int lineNo, const std::string& line) {
        const std::vector<std::string> parts = Split(line, ';');
        MovieLine m;
        std::stringstream head(parts.empty() ? std::string() : parts[0]);
        std::string rest;
        // At least two parts means at least one recipe, and makes the copy from the second part on
        // valid. The name becomes a file name under Movies, so only lower-case letters and digits
        // pass, which also keeps out path separators and dots.
        const bool ok = parts.size() >= 2 && (head >> m.fName >> m.fWidth >> m.fHeight >> m.fSecondsEach >> m.fTrack) &&
                        !(head >> rest) && m.fWidth >= 16 && m.fWidth <= 640 && m.fHeight >= 16 &&
                        m.fHeight <= 480 && m.fSecondsEach >= 1 && m.fSecondsEach <= 20 && m.fTrack >= 0 &&
                        m.fTrack <= 99 &&
                        m.fName.find_first_not_of("abcdefghijklmnopqrstuvwxyz0123456789") == std::string::npos;
        if (!ok)
            return Fail(error, name + ":" + std::to_string(lineNo) +
                                   ": expected \"NAME WIDTH HEIGHT SECONDS TRACK ; RECIPE ; ...\"");
        m.fRecipes.assign(parts.begin() + 1, parts.end());
        out.push_back(std::move(m));
        return true;
    });
}

// Works in three steps whose order matters: both tables are parsed before anything is written,
// then the tracks are copied, then the movies are made, taking their sound from the copies.
// Missing art only adds a note, and the notice is appended to as each item is finished.
bool BuildMedia(const std::string& sources, const std::string& gameFolder, const ArtSources& art,
                ArtBook& book, MediaNotice& notice, std::vector<std::string>* written,
                std::vector<std::string>* notes, std::string* error)
{
    auto note = [&](const std::string& n) {
        if (notes) notes->push_back(n);
    };
    std::vector<MusicLine> music;
    std::vector<MovieLine> movies;
    std::vector<uint8_t> bytes;
    const fs::path src(sources), out(gameFolder);
    for (const char* table : {"music.txt", "movies.txt"}) {
        if (!ReadBytes(src / table, bytes)) return Fail(error, "cannot read " + (src / table).string());
        const std::string text(bytes.begin(), bytes.end());
        // The table's path is passed as the name, so a parse error reads as path, line number and
        // reason.
        const bool ok = std::string(table) == "music.txt" ? ParseMusicTable(text, (src / table).string(), music, error)
                                                           : ParseMovieTable(text, (src / table).string(), movies, error);
        if (!ok) return false;
    }

    // The tracks: Ogg Vorbis already, copied as they are once they are known to decode.
    std::map<int32_t, std::string> trackFiles; // track number -> the file in the game folder
    for (const MusicLine& m : music) {
        // The file found is already under its package's root, relative when the art folder was given so.
        const std::optional<fs::path> file = art.Find(m.fPackage, m.fFile);
        if (!file) {
            note("music track " + std::to_string(m.fTrack) + " (" + m.fFile + ") not found: " + m.fPackage +
                 " is not installed; the track stays silent");
            continue;
        }
        const fs::path& from = *file;
        std::string why;
        // The stream is opened only as a test and closed again at once; the bytes copied below are
        // the untouched file.
        if (!os::audio::OpenOggMusic(from.string(), &why)) {
            note("music track " + std::to_string(m.fTrack) + ": " + from.string() + " " + why + "; left out");
            continue;
        }
        if (!ReadBytes(from, bytes)) return Fail(error, "cannot read " + from.string());
        const fs::path to = out / "Music" / TrackName(m.fTrack);
        if (!WriteIfChanged(to, bytes, written, error)) return false;
        trackFiles[m.fTrack] = to.string();
        const ArtPackage* package = art.Package(m.fPackage);
        // Several tracks may come from one package, which is listed once.
        if (std::find(notice.fPackagesUsed.begin(), notice.fPackagesUsed.end(), package->fName) ==
            notice.fPackagesUsed.end())
            notice.fPackagesUsed.push_back(package->fName);
        notice.fTracks.push_back("Music/" + TrackName(m.fTrack) + " (" + m.fUse + "): \"" + m.fTitle + "\" by " +
                                 m.fAuthors + "\n  from " + package->fName + " " + package->fVersion + ", " +
                                 file->filename().string() + "; licence: " + m.fLicence);
    }

    // The movies: each picture drawn a quarter larger than the movie and panned across slowly, faded in
    // from black and out again, over the opening of its track.
    for (const MovieLine& m : movies) {
        std::vector<RgbaImage> cards;
        // The extra quarter is the room for panning: a 320 x 240 movie gets 400 x 300 pictures,
        // leaving 80 pixels of travel across and 60 down.
        const int32_t bigW = m.fWidth + m.fWidth / 4, bigH = m.fHeight + m.fHeight / 4;
        for (const std::string& recipe : m.fRecipes) {
            std::string why;
            // A recipe that fails is dropped and the movie becomes shorter, since its length
            // follows from the pictures in hand, not from the table's line.
            std::optional<RgbaImage> card = book.Make(recipe, bigW, bigH, &why);
            if (!card) {
                note("movie " + m.fName + ": picture \"" + recipe + "\" left out: " + why);
                continue;
            }
            cards.push_back(std::move(*card));
        }
        // Without this the movie would have no frames, and the frame callback no picture to read.
        if (cards.empty()) {
            note("movie " + m.fName + " not made: none of its pictures could be drawn");
            continue;
        }
        // With 5 seconds a picture at 15 frames a second this is 75 frames, so three pictures make
        // 225 frames or 15 seconds.
        const int framesEach = m.fSecondsEach * kMovieFramesPerSecond;
        os::video::MovieInput input;
        input.fWidth = m.fWidth;
        input.fHeight = m.fHeight;
        input.fFramesPerSecond = kMovieFramesPerSecond;
        input.fFrameCount = framesEach * int(cards.size());
        // The callback holds references to this iteration's pictures and table line, so the input
        // may not be used after the iteration ends. It writes by index and does not size the
        // buffer, which must already hold width times height pixels.
        input.fDrawFrame = [&](int index, std::vector<uint32_t>& argb) {
            // At 75 frames a picture, frame 160 is the third picture (k = 2) at its local frame
            // 10.
            const size_t k = size_t(index / framesEach);
            const int local = index % framesEach;
            const RgbaImage& card = cards[k];
            // Dividing by one less than the frame count makes the last frame reach exactly 1, so
            // the pan covers the whole spare margin.
            const double u = framesEach > 1 ? double(local) / double(framesEach - 1) : 0.0;
            const double along = k % 2 == 0 ? u : 1.0 - u; // every other picture pans back
            const int dx = int(along * (card.fWidth - m.fWidth)), dy = int(along * (card.fHeight - m.fHeight));
            // A fade lasts one second at most and never more than a third of the picture's time,
            // so some frames stay at full light: 15 of 75 frames, but 5 of 15 for a one-second
            // picture.
            const int fade = std::min(kMovieFramesPerSecond, framesEach / 3);
            // Counts frames from the nearer end, starting at 1, so the first and last frames are
            // very dark but not black: with a fade of 15 they get 256 / 15 = 17 of 256.
            const int edge = std::min(local + 1, framesEach - local);
            const int light = fade > 0 ? std::min(256, edge * 256 / fade) : 256;
            for (int y = 0; y < m.fHeight; ++y)
                for (int x = 0; x < m.fWidth; ++x) {
                    const Rgba p = card.At(std::min(card.fWidth - 1, x + dx), std::min(card.fHeight - 1, y + dy));
                    // Light 256 leaves a channel unchanged, while 17 turns 200 into 13. The alpha
                    // byte is set to opaque whatever the picture's own alpha.
                    argb[size_t(y) * size_t(m.fWidth) + size_t(x)] =
                        0xFF000000u | uint32_t(p.r * light / 256) << 16 | uint32_t(p.g * light / 256) << 8 |
                        uint32_t(p.b * light / 256);
                }
        };
        std::string soundFrom;
        // Track 0 asks for silence and gets no note; a track that is named but was not copied gets
        // one.
        if (m.fTrack > 0) {
            auto it = trackFiles.find(m.fTrack);
            if (it != trackFiles.end()) {
                // The length is taken from the frame count, so dropped pictures shorten the sound
                // as well and its fade-out ends with the last frame.
                input.fSound = TrackOpening(it->second, double(input.fFrameCount) / kMovieFramesPerSecond);
                for (const MusicLine& line : music)
                    if (line.fTrack == m.fTrack)
                        soundFrom = "the opening of \"" + line.fTitle + "\" by " + line.fAuthors + " (" +
                                    line.fLicence + "), faded";
            } else {
                note("movie " + m.fName + " is silent: its music track " + std::to_string(m.fTrack) +
                     " is missing");
            }
        }
        std::vector<uint8_t> movie;
        if (!os::video::EncodeMovie(input, movie, error)) return Fail(error, "movie " + m.fName + ": " + *error);
        if (!WriteIfChanged(out / "Movies" / (m.fName + ".ogv"), movie, written, error)) return false;
        std::string pictures;
        for (const std::string& recipe : m.fRecipes) pictures += "\n    " + recipe;
        notice.fMovies.push_back("Movies/" + m.fName + ".ogv: " + std::to_string(input.fFrameCount) +
                                 " pictures drawn by the builder from the art recipes" + pictures +
                                 "\n  sound: " + (soundFrom.empty() ? std::string("none") : soundFrom));
    }
    return true;
}

} // namespace tools
