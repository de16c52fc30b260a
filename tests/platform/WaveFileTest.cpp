// The WAVE reader: what a damaged wave gives, the conversion to the voices' format; and the sound buffers:
// where a sound is read from and the refusal of a wave the voices cannot take.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "oslayer/Audio.h"
#include "oslayer/Fs.h"
#include "oslayer/ResMod.h"
#include "oslayer/Window.h"
#include "platform/SoundBuffers.h"
#include "platform/WaveFile.h"

namespace {

// Appends the low byte first, as RIFF files store numbers. Bits above the lowest 16 are dropped:
// 0x1234 gives 34 12.
void Put16(std::vector<uint8_t>& b, uint32_t v)
{
    b.push_back(uint8_t(v));
    b.push_back(uint8_t(v >> 8));
}
// Writes the low half before the high one, so the four bytes also run from lowest to highest:
// 0x7FFFFFF0 gives F0 FF FF 7F.
void Put32(std::vector<uint8_t>& b, uint32_t v)
{
    Put16(b, v & 0xFFFF);
    Put16(b, v >> 16);
}
// Copies exactly four characters and no terminator, so a shorter tag has to be filled with spaces,
// as "odd " is.
void Tag(std::vector<uint8_t>& b, const char* tag)
{
    b.insert(b.end(), tag, tag + 4);
}

// A wave file built field by field, so a test can damage any of them.
struct WaveSpec {
    const char* fRiff = "RIFF";
    const char* fForm = "WAVE";
    int64_t fRiffSize = -1; // -1: the true size
    // Only the size the header claims. MakeWave writes the 16 fixed bytes whatever stands here, so
    // a larger size needs matching bytes in fFmtTail, unless the mismatch is what the case tests.
    uint32_t fFmtSize = 16;
    uint16_t fTag = 1;
    uint16_t fChannels = 1;
    uint32_t fRate = 22050;
    uint16_t fBits = 16;
    std::vector<uint8_t> fFmtTail; // bytes after the 16 of the format
    bool fData = true;
    int64_t fDataSize = -1; // -1: the true size
    std::vector<uint8_t> fSamples;
    // Copied in raw, so each chunk here brings its own tag, size and pad byte.
    std::vector<uint8_t> fBefore; // chunks before "fmt "
};

// Four 16-bit samples with the other fields at their defaults give 52 bytes: 12 of RIFF header, 24
// of format chunk, 8 of data header and 8 of samples.
std::vector<uint8_t> MakeWave(const WaveSpec& s)
{
    std::vector<uint8_t> b;
    Tag(b, s.fRiff);
    Put32(b, 0);
    Tag(b, s.fForm);
    b.insert(b.end(), s.fBefore.begin(), s.fBefore.end());
    Tag(b, "fmt ");
    Put32(b, s.fFmtSize);
    Put16(b, s.fTag);
    Put16(b, s.fChannels);
    Put32(b, s.fRate);
    // Bytes per second: 22050 * 1 * 16 / 8 = 44100. The product is taken before the division, and
    // a channel count or rate of 0 simply gives 0.
    Put32(b, s.fRate * s.fChannels * s.fBits / 8);
    Put16(b, uint16_t(s.fChannels * s.fBits / 8));
    Put16(b, s.fBits);
    b.insert(b.end(), s.fFmtTail.begin(), s.fFmtTail.end());
    if (s.fData) {
        Tag(b, "data");
        // A false size changes only this field; the samples that follow are written in full either
        // way. An odd number of sample bytes gets no pad byte.
        Put32(b, s.fDataSize >= 0 ? uint32_t(s.fDataSize) : uint32_t(s.fSamples.size()));
        b.insert(b.end(), s.fSamples.begin(), s.fSamples.end());
    }
    // The RIFF size leaves out its own tag and size field, hence the 8: a file of 52 bytes states
    // 44. It is known only now, so it replaces the zero written at the start.
    const uint32_t riff = s.fRiffSize >= 0 ? uint32_t(s.fRiffSize) : uint32_t(b.size() - 8);
    for (int i = 0; i < 4; ++i) b[size_t(4 + i)] = uint8_t(riff >> (8 * i));
    return b;
}

// The cast to unsigned keeps the two's complement bits: -5 becomes 0xFFFB and is stored as FB FF.
std::vector<uint8_t> Samples16(std::initializer_list<int16_t> values)
{
    std::vector<uint8_t> b;
    for (int16_t v : values) Put16(b, uint16_t(v));
    return b;
}

TEST(WaveFileTest, EveryChunkIsHeldToTheBytesThereAre)
{
    struct Case {
        const char* name;
        WaveSpec shape;
        int32_t result;
        // Stays 0 for the cases that fail, which thereby also check that a refused wave hands over
        // no samples.
        size_t sampleBytes = 0;
    };
    const std::vector<uint8_t> four = Samples16({1, 2, 3, 4});
    std::vector<Case> cases;
    cases.push_back({"sound", WaveSpec{.fSamples = four}, kWaveOk, 8});
    cases.push_back({"not RIFF", WaveSpec{.fRiff = "RIFX", .fSamples = four}, kWaveNotWave});
    cases.push_back({"not a WAVE form", WaveSpec{.fForm = "AVI ", .fSamples = four}, kWaveNotWave});
    cases.push_back({"a format chunk of 14 bytes", WaveSpec{.fFmtSize = 14, .fSamples = four}, kWaveNotWave});
    // The size counts from byte 8, so 20 ends the RIFF data at byte 28, while the body of the
    // format chunk runs from byte 20 to 36.
    cases.push_back({"a RIFF size that ends inside the format", WaveSpec{.fRiffSize = 20, .fSamples = four},
                     kWaveNotWave});
    cases.push_back({"a RIFF size too small for its form type", WaveSpec{.fRiffSize = 2, .fSamples = four},
                     kWaveNotWave});
    cases.push_back({"a RIFF size past the file: held to the file",
                     WaveSpec{.fRiffSize = 0x7FFFFFF0, .fSamples = four}, kWaveOk, 8});
    cases.push_back({"no data chunk", WaveSpec{.fData = false}, kWaveDataEnded});
    cases.push_back(
        {"data that runs past the end", WaveSpec{.fDataSize = 0x40000000, .fSamples = four}, kWaveDataEnded});
    // The tail begins with a count of 200 extra bytes, but a chunk of 18 has room only for the 16
    // fixed bytes and the count itself.
    cases.push_back({"extra format bytes past the chunk",
                     WaveSpec{.fFmtSize = 18, .fTag = 2, .fFmtTail = {200, 0}, .fSamples = four},
                     kWaveFormatFailed});
    // Here the count is 2 and the two bytes are there: 16 + 2 + 2 fills the chunk of 20 exactly.
    cases.push_back({"extra format bytes read",
                     WaveSpec{.fFmtSize = 20, .fTag = 2, .fFmtTail = {2, 0, 9, 9}, .fSamples = four}, kWaveOk,
                     8});
    {
        // A chunk before the format whose size reaches past everything: the search stops there.
        WaveSpec s{.fSamples = four};
        Tag(s.fBefore, "LIST");
        // The chunk's body would start at byte 20. Added to that in 32 bits, this size wraps round
        // to 4 and would send the search backwards.
        Put32(s.fBefore, 0xFFFFFFF0u);
        cases.push_back({"a chunk of a size past the end", s, kWaveNotWave});
    }
    {
        WaveSpec s{.fSamples = four};
        Tag(s.fBefore, "odd ");
        // The size of 3 leaves out the pad byte. A reader that forgot it would look for "fmt " at
        // byte 23 instead of 24.
        Put32(s.fBefore, 3);
        s.fBefore.insert(s.fBefore.end(), {1, 2, 3, 0}); // three bytes and the pad byte
        cases.push_back({"an odd chunk and its pad byte are skipped", s, kWaveOk, 8});
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WaveData wave;
        EXPECT_EQ(WaveLoadMemory(MakeWave(c.shape), wave), c.result);
        EXPECT_EQ(wave.fSamples.size(), c.sampleBytes);
    }
    // Empty input has no header to read and counts as not a wave, while a missing file has a
    // result of its own.
    WaveData none;
    EXPECT_EQ(WaveLoadMemory({}, none), kWaveNotWave);
    EXPECT_EQ(WaveLoadFile("no such sound.wav", none), kWaveCannotOpen);
}

// Every wave here must load, since the reader accepts formats the voices cannot use and leaves the
// refusal to ConvertToVoiceFormat. The target is one channel of 16 bits at 22050 a second.
TEST(WaveFileTest, PlainPcmIsConvertedToTheVoicesFormatAndAnythingElseRefused)
{
    struct Case {
        const char* name;
        WaveSpec shape;
        bool converts;
        std::vector<int16_t> samples;
    };
    std::vector<Case> cases;
    cases.push_back({"the voices' own format is kept as it is",
                     WaveSpec{.fSamples = Samples16({5, -5, 300})},
                     true,
                     {5, -5, 300}});
    // Each byte becomes (value - 128) * 256, so 255 gives 32512 and 0 gives -32768, the lowest a
    // 16-bit sample can hold.
    cases.push_back({"8 bits are unsigned around 128",
                     WaveSpec{.fBits = 8, .fSamples = {128, 255, 0}},
                     true,
                     {0, 127 * 256, -128 * 256}});
    cases.push_back({"two channels are averaged",
                     WaveSpec{.fChannels = 2, .fSamples = Samples16({100, 300, -50, 50})},
                     true,
                     {200, 0}});
    cases.push_back({"44100 a second gives every other frame",
                     WaveSpec{.fRate = 44100, .fSamples = Samples16({1, 2, 3, 4, 5, 6})},
                     true,
                     {1, 3, 5}});
    // The last frame has no following one to average with, so it is repeated: 0, (0 + 100) / 2,
    // 100, 100.
    cases.push_back({"11025 a second gives each frame twice, the second between",
                     WaveSpec{.fRate = 11025, .fSamples = Samples16({0, 100})},
                     true,
                     {0, 50, 100, 100}});
    // The count of extra format bytes is 0, so the chunk itself is sound and only the format tag
    // stands in the way.
    cases.push_back({"compressed",
                     WaveSpec{.fFmtSize = 18, .fTag = 2, .fFmtTail = {0, 0}, .fSamples = {1, 2}},
                     false,
                     {}});
    cases.push_back({"24 bits", WaveSpec{.fBits = 24, .fSamples = {1, 2, 3}}, false, {}});
    // The frame size in the header comes out as 0 too, so there is no frame length by which to
    // count the samples.
    cases.push_back({"no channel", WaveSpec{.fChannels = 0, .fSamples = {1, 2}}, false, {}});
    cases.push_back({"a rate of 0", WaveSpec{.fRate = 0, .fSamples = {1, 2}}, false, {}});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WaveData wave;
        ASSERT_EQ(WaveLoadMemory(MakeWave(c.shape), wave), kWaveOk);
        std::vector<int16_t> out;
        std::string why;
        EXPECT_EQ(ConvertToVoiceFormat(wave, out, &why), c.converts) << why;
        EXPECT_EQ(out, c.samples);
    }
}

class SoundBuffersTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The folder carries the test's name, so the tests of this fixture do not share files.
        fFolder =
            std::filesystem::temp_directory_path() /
            ("tv-sounds-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        std::filesystem::create_directories(fFolder / "Data");
        fKeptFolder = os::GameFolder();
        os::SetGameFolder(fFolder.string());
        os::StartBackend(os::BackendKind::kHeadless);
    }
    void TearDown() override
    {
        // The buffers and the game folder are global and would carry over into the next test.
        // Close may come a second time here, after a test that has already closed them.
        gSoundBuffers.Close();
        os::audio::CloseAudio();
        os::StopBackend();
        os::SetGameFolder(fKeptFolder);
        std::filesystem::remove_all(fFolder);
    }
    // The sound module with these waves as its "WAVE" resources.
    void WriteModule(const std::vector<std::pair<uint32_t, std::vector<uint8_t>>>& waves)
    {
        os::ResModWriter module;
        for (const auto& [id, bytes] : waves) module.Add(os::ResKey::Name("WAVE"), os::ResKey::Id(id), bytes);
        // A failed assertion leaves only this helper, not the test that called it; the module path
        // is then not set.
        ASSERT_TRUE(module.WriteFile((fFolder / "Data" / "Snd.gob").string()));
        // The path is relative to the game folder that SetUp chose. Both tests set it before they
        // call Open.
        gSoundBuffers.SetSoundModulePath("Data/Snd.gob");
    }
    void WriteFile(const std::string& name, const std::vector<uint8_t>& bytes)
    {
        ASSERT_TRUE(os::WriteWholeFile((fFolder / name).string(), bytes));
    }
    std::filesystem::path fFolder;
    std::string fKeptFolder;
};

// Each source holds a different number of samples, so the log's last number tells which was read:
// for 7000 the file has 2 and the resource 3, for 7001 the file has 1 and the resource 5.
TEST_F(SoundBuffersTest, TheFileInTheGameFolderComesBeforeTheModulesResource)
{
    WriteModule({{7000, MakeWave(WaveSpec{.fSamples = Samples16({1, 2, 3})})},
                 {7001, MakeWave(WaveSpec{.fSamples = Samples16({1, 2, 3, 4, 5})})}});
    WriteFile("7000.wav", MakeWave(WaveSpec{.fSamples = Samples16({9, 9})}));
    // A file whose form is not WAVE: the resource is read instead.
    WriteFile("7001.wav", MakeWave(WaveSpec{.fForm = "AVI ", .fSamples = Samples16({9})}));
    ASSERT_TRUE(gSoundBuffers.Open());
    // Cleared after Open, so that the comparison below sees only what the loads put in the log.
    os::audio::ClearAudioLog();
    EXPECT_TRUE(gSoundBuffers.LoadSound(7000, 0));
    EXPECT_TRUE(gSoundBuffers.LoadSound(7001, 1));
    EXPECT_EQ(os::audio::AudioLog(), (std::vector<std::string>{"fill 0 2", "fill 1 5"}));
    // Neither a file nor a resource: nothing.
    EXPECT_FALSE(gSoundBuffers.LoadSound(7002, 2));
    // Closed, nothing is read.
    gSoundBuffers.Close();
    EXPECT_FALSE(gSoundBuffers.LoadSound(7000, 0));
}

TEST_F(SoundBuffersTest, AWaveTheVoicesCannotTakeIsRefusedNotPlayedAsNoise)
{
    WriteModule(
        {{3000,
          MakeWave(WaveSpec{.fFmtSize = 18, .fTag = 0x11, .fFmtTail = {0, 0}, .fSamples = {1, 2, 3, 4}})},
         {3001, MakeWave(WaveSpec{.fChannels = 2, .fRate = 44100, .fSamples = Samples16({8, 8, 8, 8})})}});
    ASSERT_TRUE(gSoundBuffers.Open());
    os::audio::ClearAudioLog();
    // The refusal must come before the buffer is filled: the log below holds no entry for buffer
    // 0.
    EXPECT_FALSE(gSoundBuffers.LoadSound(3000, 0));
    EXPECT_TRUE(gSoundBuffers.LoadSound(3001, 1)); // converted: one sample of the two frames
    EXPECT_EQ(os::audio::AudioLog(), (std::vector<std::string>{"fill 1 1"}));
}

} // namespace
