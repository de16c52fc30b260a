// The movies: the writer's Ogg Theora files read back by the game's movie reader picture by picture, the same
// input giving the same bytes; damaged files refused or played without harm; and the movie window playing a
// file headless at its own rate, telling its parent when it stops.
#include "tests/support/MovieFixture.h"

#include "oslayer/App.h"
#include "oslayer/Audio.h"
#include "oslayer/MovieSound.h"
#include "oslayer/Clock.h"
#include "oslayer/MoviePlayer.h"
#include "oslayer/MovieReader.h"
#include "oslayer/Window.h"
#include "oslayer/FrameOverlay.h"
#include "tools/MediaSet.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <unistd.h>

namespace {

using testsupport::TestMovie;

// Within the error a lossy coding leaves on a flat colour.
bool Near(uint32_t a, uint32_t b)
{
    for (int shift : {0, 8, 16})
        if (std::abs(int(a >> shift & 0xFF) - int(b >> shift & 0xFF)) > 24) return false;
    return true;
}

// The movie with the sound track's first header saying it has no channels, its page's checksum made right
// again (a page whose checksum fails is dropped before any decoder sees it).
std::vector<uint8_t> WithSoundOfNoChannels(std::vector<uint8_t> bytes)
{
    static const std::string kIdHeader("\x01vorbis", 7);
    const auto at = std::search(bytes.begin(), bytes.end(), kIdHeader.begin(), kIdHeader.end());
    if (at == bytes.end()) return {};
    const size_t header = size_t(at - bytes.begin());
    bytes[header + 11] = 0; // the channel count, after the type, the name and the 32-bit version
    // The page holding it starts at the last "OggS" before it; its checksum covers the whole page.
    static const std::string kCapture = "OggS";
    size_t page = header;
    while (page > 0 && !std::equal(kCapture.begin(), kCapture.end(), bytes.begin() + ptrdiff_t(page))) --page;
    const size_t segments = bytes[page + 26];
    size_t length = 27 + segments;
    for (size_t i = 0; i < segments; ++i) length += bytes[page + 27 + i];
    for (size_t i = 22; i < 26; ++i) bytes[page + i] = 0;
    uint32_t crc = 0;
    for (size_t i = 0; i < length; ++i) {
        crc ^= uint32_t(bytes[page + i]) << 24;
        for (int bit = 0; bit < 8; ++bit) crc = crc & 0x80000000u ? (crc << 1) ^ 0x04C11DB7u : crc << 1;
    }
    for (size_t i = 0; i < 4; ++i) bytes[page + 22 + i] = uint8_t(crc >> (8 * i));
    return bytes;
}

TEST(MovieWriterTest, TheReaderGivesBackEveryPictureRightWayUpWithItsRateAndSound)
{
    const TestMovie recipe{48, 32, 10, 5, 0.5};
    const std::vector<uint8_t> bytes = testsupport::MakeTestMovie(recipe);
    ASSERT_FALSE(bytes.empty());
    EXPECT_EQ(testsupport::MakeTestMovie(recipe), bytes) << "the same input gives the same bytes";
    std::string error;
    auto movie = os::video::MovieReader::Open(bytes, &error);
    ASSERT_NE(movie, nullptr) << error;
    EXPECT_EQ(movie->Width(), 48);
    EXPECT_EQ(movie->Height(), 32);
    EXPECT_DOUBLE_EQ(movie->FramesPerSecond(), 10.0);
    EXPECT_EQ(movie->FrameCount(), 5u);
    // Half a second of sound, in the voices' format.
    EXPECT_NEAR(double(movie->Sound().size()), 0.5 * os::audio::kSampleRate, 0.05 * os::audio::kSampleRate);
    for (int i = 0; i < 5; ++i) {
        ASSERT_TRUE(movie->NextFrame()) << i;
        const std::vector<uint32_t>& p = movie->Picture();
        EXPECT_TRUE(Near(p[size_t(4 * 48 + 24)], testsupport::TestMovieTop(i))) << std::hex << p[4 * 48 + 24];
        EXPECT_TRUE(Near(p[size_t(28 * 48 + 24)], testsupport::kTestMovieBottom)) << std::hex << p[28 * 48 + 24];
    }
    EXPECT_FALSE(movie->NextFrame());
    EXPECT_EQ(movie->FramesRead(), 5u);
}

TEST(MovieWriterTest, DamagedMoviesAreRefusedOrPlayWithoutHarm)
{
    const std::vector<uint8_t> good = testsupport::MakeTestMovie(TestMovie{32, 32, 10, 4, 0.2});
    ASSERT_FALSE(good.empty());
    struct Case {
        const char* fWhat;
        std::vector<uint8_t> fBytes;
        bool fOpens;
    };
    std::vector<uint8_t> cutInHeaders(good.begin(), good.begin() + 60);
    std::vector<uint8_t> cutInPictures(good.begin(), good.begin() + ptrdiff_t(good.size() * 3 / 4));
    std::vector<uint8_t> scribbled = good;
    for (size_t i = good.size() / 2; i < good.size(); i += 7) scribbled[i] ^= 0x5A;
    const std::string riff = "RIFF\x10\0\0\0AVI LIST";
    const Case cases[] = {
        {"nothing", {}, false},
        {"an old movie's container", std::vector<uint8_t>(riff.begin(), riff.end()), false},
        {"cut in the headers", cutInHeaders, false},
        {"cut among the pictures", cutInPictures, true},
        {"scribbled over its second half", scribbled, true},
        {"a sound track of no channels", WithSoundOfNoChannels(good), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fWhat);
        std::string error;
        auto movie = os::video::MovieReader::Open(c.fBytes, &error);
        EXPECT_EQ(movie != nullptr, c.fOpens) << error;
        if (!movie) {
            EXPECT_FALSE(error.empty());
            continue;
        }
        while (movie->NextFrame()) ASSERT_EQ(movie->Picture().size(), size_t(32 * 32));
        EXPECT_LE(movie->FrameCount(), 4u);
    }
    // The broken sound track leaves the pictures whole and the movie silent.
    auto silent = os::video::MovieReader::Open(WithSoundOfNoChannels(good), nullptr);
    ASSERT_NE(silent, nullptr);
    int pictures = 0;
    while (silent->NextFrame()) ++pictures;
    EXPECT_EQ(pictures, 4);
    EXPECT_TRUE(silent->Sound().empty());
}

TEST(MovieWriterTest, AMovieTheEncodersCannotTakeIsRefusedWithItsSize)
{
    const auto draw = [](int, std::vector<uint32_t>& argb) { std::fill(argb.begin(), argb.end(), 0xFF204060u); };
    struct Case {
        int width, height, rate, frames;
        const char* error;
    };
    const Case cases[] = {
        {1, 32, 10, 2, "a movie of 1 x 32 pixels at 10 pictures a second"},
        {32, 3000, 10, 2, "a movie of 32 x 3000 pixels at 10 pictures a second"},
        {32, 32, 0, 2, "a movie of 32 x 32 pixels at 0 pictures a second"},
    };
    for (const Case& c : cases) {
        os::video::MovieInput input;
        input.fWidth = c.width;
        input.fHeight = c.height;
        input.fFramesPerSecond = c.rate;
        input.fFrameCount = c.frames;
        input.fDrawFrame = draw;
        std::vector<uint8_t> bytes{1, 2, 3};
        std::string error;
        EXPECT_FALSE(os::video::EncodeMovie(input, bytes, &error)) << c.error;
        EXPECT_EQ(error, c.error);
        EXPECT_TRUE(bytes.empty()) << c.error;
    }
}

class MoviePlayerTest : public ::testing::Test {
protected:
    static constexpr os::TargetId kParent = 0x7FFF7A70;
    void SetUp() override
    {
        char pattern[] = "/tmp/tv_movie_XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        fFolder = pattern;
        os::ResetApp();
        fClock = std::make_unique<os::ScopedVirtualClock>(1000);
        os::StartBackend(os::BackendKind::kHeadless);
        os::SetMessageHandler(kParent, [this](const os::Message& m) -> intptr_t {
            if (m.fMessage == kNotify) fModes.push_back(m.fLParam);
            return 0;
        });
        os::video::ClearMovieLog();
    }
    void TearDown() override
    {
        os::StopBackend();
        os::audio::CloseAudio();
        os::ResetApp();
        fClock.reset();
        std::filesystem::remove_all(fFolder);
    }
    static constexpr uint32_t kNotify = 0x400 + 200;
    std::string fFolder;
    std::unique_ptr<os::ScopedVirtualClock> fClock;
    std::vector<intptr_t> fModes;
};

TEST_F(MoviePlayerTest, AMoviePlaysToItsEndAtItsOwnRateInTheMiddleOfItsArea)
{
    const std::string path = fFolder + "/open.ogv";
    ASSERT_TRUE(testsupport::WriteTestMovie(path, TestMovie{48, 32, 10, 5, 0.5}));
    os::video::MoviePlayer player(kParent, kNotify);
    ASSERT_TRUE(player.Open(path, os::IntRect{200, 100, 484, 332}));
    const int overlaysBefore = os::FrameOverlayCount();
    ASSERT_TRUE(player.Play());
    // The first picture shows at once, centred in the area at the movie's own size; the sound plays.
    const os::FrameOverlay* shown = os::CurrentFrameOverlay();
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->fLeft, 200 + (284 - 48) / 2);
    EXPECT_EQ(shown->fTop, 100 + (232 - 32) / 2);
    EXPECT_EQ(shown->fWidth, 48);
    EXPECT_TRUE(os::audio::MovieSoundPlaying());
    // Five pictures at ten a second: three shown after a quarter of a second, all after half a second.
    os::RunLoopFor(250);
    EXPECT_EQ(player.FramesShown(), 3u);
    EXPECT_TRUE(player.IsPlaying());
    os::RunLoopFor(400);
    EXPECT_FALSE(player.IsPlaying());
    EXPECT_EQ(player.FramesShown(), 5u);
    EXPECT_EQ(os::FrameOverlayCount() - overlaysBefore, 5);
    EXPECT_EQ(fModes, (std::vector<intptr_t>{os::video::kModePlaying, os::video::kModeStopped}));
    ASSERT_EQ(os::video::MovieLog().size(), 1u);
    const os::video::MovieRecord& r = os::video::MovieLog().front();
    EXPECT_TRUE(r.fOpened);
    EXPECT_EQ(r.fFrameCount, 5u);
    EXPECT_EQ(r.fFramesShown, 5u);
    EXPECT_TRUE(r.fFinished);
    // Closing takes the picture away and tells the parent nothing more.
    player.Close();
    EXPECT_EQ(os::CurrentFrameOverlay(), nullptr);
    os::RunLoopFor(50);
    EXPECT_EQ(fModes.size(), 2u);
}

TEST_F(MoviePlayerTest, StoppingEndsTheMovieAndItsSoundAndAMissingMovieDoesNotOpen)
{
    const std::string path = fFolder + "/vote.ogv";
    ASSERT_TRUE(testsupport::WriteTestMovie(path, TestMovie{320, 240, 10, 10, 1.0}));
    os::video::MoviePlayer player(kParent, kNotify);
    // Larger than its area: scaled down with its aspect kept.
    ASSERT_TRUE(player.Open(path, os::IntRect{0, 0, 160, 480}));
    ASSERT_TRUE(player.Play());
    EXPECT_EQ(os::CurrentFrameOverlay()->fWidth, 160);
    EXPECT_EQ(os::CurrentFrameOverlay()->fHeight, 120);
    os::RunLoopFor(300);
    EXPECT_TRUE(player.Stop());
    EXPECT_FALSE(player.Stop()) << "stopped once";
    EXPECT_FALSE(os::audio::MovieSoundPlaying());
    os::RunLoopFor(20);
    EXPECT_EQ(fModes.back(), os::video::kModeStopped);
    EXPECT_FALSE(os::video::MovieLog().back().fFinished);
    EXPECT_LT(os::video::MovieLog().back().fFramesShown, 10u);

    EXPECT_FALSE(player.Open(fFolder + "/missing.ogv", os::IntRect{0, 0, 160, 480}));
    EXPECT_FALSE(player.Play());
    EXPECT_FALSE(os::video::MovieLog().back().fOpened);
}

TEST(MediaTablesTest, TheMusicAndMovieTablesOfTheDataSetReadAndBadLinesAreNamed)
{
    std::vector<tools::MusicLine> music;
    std::vector<tools::MovieLine> movies;
    std::string error;
    for (const char* table : {"music.txt", "movies.txt"}) {
        std::ifstream in(std::string(TV_SOURCE_DIR) + "/data/" + table);
        const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        const bool ok = std::string(table) == "music.txt" ? tools::ParseMusicTable(text, table, music, &error)
                                                           : tools::ParseMovieTable(text, table, movies, &error);
        EXPECT_TRUE(ok) << error;
    }
    // Every track the game plays has a piece of music, and every movie the turn engine asks for is made.
    std::vector<int32_t> tracks;
    for (const tools::MusicLine& m : music) tracks.push_back(m.fTrack);
    EXPECT_EQ(tracks, (std::vector<int32_t>{2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}));
    std::vector<std::string> names;
    for (const tools::MovieLine& m : movies) names.push_back(m.fName);
    EXPECT_EQ(names, (std::vector<std::string>{"open", "vote", "win", "lose"}));

    struct Bad {
        const char* fText;
        bool fMusic;
    };
    const Bad bad[] = {
        {"2 freecol a.ogg | T | A | CC-BY-4.0\n", true},            // no use
        {"0 freecol a.ogg | T | A | CC-BY-4.0 | x\n", true},        // no such track
        {"2 freecol a.ogg | T | A |  | x\n", true},                 // no licence
        {"2 freecol a.ogg | T | A | L | x\n2 freecol b.ogg | T | A | L | x\n", true}, // twice
        {"open 284 232 4 6\n", false},                              // no picture
        {"open 284 232 0 6 ; screen paper\n", false},               // no seconds
        {"Open 284 232 4 6 ; screen paper\n", false},               // not a file name of ours
        {"open 2000 232 4 6 ; screen paper\n", false},              // too large
    };
    for (const Bad& b : bad) {
        SCOPED_TRACE(b.fText);
        std::vector<tools::MusicLine> m;
        std::vector<tools::MovieLine> v;
        error.clear();
        const bool ok = b.fMusic ? tools::ParseMusicTable(b.fText, "t.txt", m, &error)
                                 : tools::ParseMovieTable(b.fText, "t.txt", v, &error);
        EXPECT_FALSE(ok);
        EXPECT_NE(error.find("t.txt:"), std::string::npos) << error;
    }
}

} // namespace
