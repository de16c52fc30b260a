// The screen audit's frames: a relative folder is the working folder's and is made; a name kept twice keeps
// both frames; a folder that cannot be made, and a frame that cannot be written, are errors that name the
// path, and nothing is written after.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include <unistd.h>

#include "oslayer/App.h"
#include "oslayer/Fs.h"
#include "oslayer/Window.h"
#include "tools/AuditFrames.h"

namespace {

namespace fs = std::filesystem;

class AuditFramesTest : public testing::Test {
protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/tv_audit_frames_XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        fFolder = pattern;
        fs::create_directories(fFolder + "/game");
        fs::create_directories(fFolder + "/work");
        fWorkingBefore = fs::current_path();
        fs::current_path(fFolder + "/work");
        // The game reads its paths from its own folder, as the audit's game does.
        os::SetGameFolder(fFolder + "/game");
        os::ResetApp();
        os::StartBackend(os::BackendKind::kHeadless);
        std::vector<uint8_t> pixels(size_t(os::kFrameWidth) * os::kFrameHeight, 7);
        os::PresentFrame(pixels, os::FramePalette{});
    }
    void TearDown() override
    {
        os::StopBackend();
        os::ResetApp();
        os::SetGameFolder("");
        fs::current_path(fWorkingBefore);
        fs::permissions(fFolder, fs::perms::owner_all, fs::perm_options::add);
        fs::remove_all(fFolder);
    }
    std::string fFolder;
    fs::path fWorkingBefore;
};

TEST_F(AuditFramesTest, ARelativeFolderIsTheWorkingFoldersAndIsMade)
{
    tools::TAuditFrames frames;
    std::string error;
    ASSERT_TRUE(frames.Open("frames/deep", error)) << error;
    EXPECT_EQ(frames.Folder(), fFolder + "/work/frames/deep");
    EXPECT_TRUE(frames.Keep("2013"));
    EXPECT_TRUE(frames.Keep("2013-civ1"));
    EXPECT_TRUE(frames.Keep("9480-modal"));
    EXPECT_TRUE(frames.Keep("9480-modal"));
    EXPECT_EQ(frames.Kept(), 4);
    EXPECT_TRUE(frames.Failure().empty());
    EXPECT_GT(fs::file_size(fFolder + "/work/frames/deep/2013.bmp"), 300000u);
    EXPECT_TRUE(fs::exists(fFolder + "/work/frames/deep/2013-civ1.bmp"));
    // Two states kept under one name are two files, not one written over.
    EXPECT_TRUE(fs::exists(fFolder + "/work/frames/deep/9480-modal.bmp"));
    EXPECT_TRUE(fs::exists(fFolder + "/work/frames/deep/9480-modal-2.bmp"));
    EXPECT_FALSE(fs::exists(fFolder + "/game/frames")) << "written into the game's folder";

    tools::TAuditFrames none;
    ASSERT_TRUE(none.Open("", error));
    EXPECT_FALSE(none.Wanted());
    EXPECT_FALSE(none.Keep("2013"));
    EXPECT_TRUE(none.Failure().empty());
}

TEST_F(AuditFramesTest, AFolderThatCannotBeMadeIsAnErrorNamingIt)
{
    ASSERT_TRUE(os::WriteWholeFile(fFolder + "/work/plain", std::vector<uint8_t>{1}));
    tools::TAuditFrames frames;
    std::string error;
    EXPECT_FALSE(frames.Open("plain/frames", error));
    EXPECT_NE(error.find(fFolder + "/work/plain/frames"), std::string::npos) << error;
    EXPECT_FALSE(frames.Wanted());
    error.clear();
    EXPECT_FALSE(frames.Open("plain", error)) << "a file is no folder";
    EXPECT_NE(error.find(fFolder + "/work/plain"), std::string::npos) << error;
}

// A frame that cannot be written (a folder stands in its file's place; a folder that became unwritable) is
// told with its path, and the frames after it are not tried.
TEST_F(AuditFramesTest, AFrameThatCannotBeWrittenIsAnErrorNamingItsFile)
{
    tools::TAuditFrames frames;
    std::string error;
    ASSERT_TRUE(frames.Open(fFolder + "/out", error)) << error;
    fs::create_directories(fFolder + "/out/966.bmp");
    EXPECT_TRUE(frames.Keep("2013"));
    EXPECT_FALSE(frames.Keep("966"));
    EXPECT_NE(frames.Failure().find(fFolder + "/out/966.bmp"), std::string::npos) << frames.Failure();
    const std::string first = frames.Failure();
    EXPECT_FALSE(frames.Keep("2014"));
    EXPECT_EQ(frames.Failure(), first);
    EXPECT_FALSE(fs::exists(fFolder + "/out/2014.bmp"));
    EXPECT_EQ(frames.Kept(), 1);

    if (::geteuid() == 0) return; // root writes into any folder
    tools::TAuditFrames locked;
    ASSERT_TRUE(locked.Open(fFolder + "/locked", error)) << error;
    fs::permissions(fFolder + "/locked", fs::perms::owner_read | fs::perms::owner_exec);
    EXPECT_FALSE(locked.Keep("2013"));
    EXPECT_NE(locked.Failure().find(fFolder + "/locked/2013.bmp"), std::string::npos) << locked.Failure();
    fs::permissions(fFolder + "/locked", fs::perms::owner_all);
}

} // namespace
