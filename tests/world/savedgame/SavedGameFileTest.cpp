// Saved games as files on the disk: what stands at the path is looked at before a byte is read, so a
// pipe or a file larger than any saved game is refused at once with the damaged-file message.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <unistd.h>

#include "oslayer/File.h"
#include "oslayer/Fs.h"
#include "tests/support/GameFixture.h"
#include "tests/support/PipeRescuer.h"

using gametest::TGame;

namespace {

class SavedGameFileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        fFolder = std::filesystem::temp_directory_path() / ("tv_savedfile_" + std::to_string(::getpid()));
        std::filesystem::create_directories(fFolder);
    }
    void TearDown() override { std::filesystem::remove_all(fFolder); }
    std::string Path(const std::string& name) const { return (fFolder / name).string(); }

    std::filesystem::path fFolder;
};

TEST_F(SavedGameFileTest, APipeOrAFileLargerThanAnySaveIsRefusedUnread)
{
    TGame game;
    const std::vector<uint8_t> before = MakeSavedGameBytes();
    // Sparse: a file that claims gigabytes holds none, as a damaged disk or a hostile file can.
    const std::string huge = Path("huge.tlv");
    {
        os::File make(huge, os::FileMode::kCreate);
        ASSERT_TRUE(make.SetSize(int64_t(3) << 30));
    }
    const std::string justOver = Path("over.tlv");
    {
        os::File make(justOver, os::FileMode::kCreate);
        ASSERT_TRUE(make.SetSize(int64_t(kMaxSavedGameSize) + 1));
    }
    testpipe::PipeRescuer pipe(Path("pipe.tlv"));
    ASSERT_TRUE(pipe.Made());
    for (const std::string& path : {huge, justOver, Path("pipe.tlv"), Path("missing.tlv")}) {
        SCOPED_TRACE(path);
        game.fPrompts.fMessages.clear();
        EXPECT_EQ(LoadGameFromFile(path), LoadResult::kNoFile);
        EXPECT_EQ(game.fPrompts.fMessages, std::vector<std::string>{"damaged"});
        EXPECT_TRUE(MakeSavedGameBytes() == before); // the running game stands
        std::vector<uint8_t> bytes;
        EXPECT_FALSE(ReadSavedGameFile(path, bytes));
        EXPECT_EQ(bytes.capacity(), 0u); // nothing was allocated for it
    }
    EXPECT_FALSE(pipe.Stop()); // nothing waited on the pipe for a writer

    // A real save still loads from its file.
    ASSERT_TRUE(SaveGameToFile(Path("good.tlv")));
    game.fPrompts.fMessages.clear();
    EXPECT_EQ(LoadGameFromFile(Path("good.tlv")), LoadResult::kLoaded);
    EXPECT_TRUE(game.fPrompts.fMessages.empty());
    // The bytes read are read where they are, not copied a second time, and left to the caller as they were.
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(ReadSavedGameFile(Path("good.tlv"), bytes));
    const std::vector<uint8_t> read = bytes;
    EXPECT_EQ(LoadGameFromBytes(bytes), LoadResult::kLoaded);
    EXPECT_EQ(bytes, read);
}

} // namespace
