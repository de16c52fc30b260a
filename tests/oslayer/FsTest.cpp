// Files and folders: case-insensitive resolution, '\' paths, pattern search order, safe whole-file writes.
#include "oslayer/Fs.h"
#include "oslayer/File.h"
#include "oslayer/ReadAccess.h"
#include "oslayer/ResMod.h"
#include "tests/support/FileSizeLimit.h"
#include "tests/support/PipeRescuer.h"
#include "tests/support/Unprivileged.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Runs the file layer against a real temporary folder that each fixture test gets for itself and
// that is set as the game folder, so relative paths resolve inside it. A test lays out files with
// Make, calls the os functions, often in another letter case or with backslashes, and then checks
// the disk through Read, FindFiles or direct system calls. The game folder is state shared by the
// whole process, so SetUp keeps the old one and TearDown puts it back. The pattern and error-kind
// tests work on plain values and use no folder.
class FsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // mkdtemp writes the chosen name over the six X's, so this has to be a writable array and
        // not a pointer to a literal.
        char pattern[] = "/tmp/tv_fs_test_XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        fRoot = pattern;
        // Read before the next line replaces it; in the other order TearDown would restore the
        // temporary folder instead of the caller's.
        fOldGameFolder = os::GameFolder();
        os::SetGameFolder(fRoot);
    }
    void TearDown() override
    {
        // Some tests set the game folder again themselves, to "" for example. This line undoes
        // that too, and it comes before the deletion so that the setting does not outlast the
        // folder it names.
        os::SetGameFolder(fOldGameFolder);
        std::string command = "rm -rf '" + fRoot + "'";
        ASSERT_EQ(std::system(command.c_str()), 0);
    }
    // Takes a path with '/' separators, as the folder part is cut off at the last '/'. The folders
    // are made first because WriteWholeFile refuses a path whose folder is absent. The write goes
    // through the resolver, so a name that differs only in case from an existing file overwrites
    // that file. A failed ASSERT here leaves only this helper, and the calling test runs on.
    void Make(const std::string& relative, std::string_view text = "x")
    {
        const std::string full = fRoot + "/" + relative;
        ASSERT_TRUE(os::MakeDirectories(full.substr(0, full.rfind('/'))));
        const std::vector<uint8_t> bytes(text.begin(), text.end());
        ASSERT_TRUE(os::WriteWholeFile(full, bytes));
    }
    // Uses EXPECT because the ASSERT macros return without a value and cannot stand in a function
    // that returns a string. A file that is missing is recorded as a failure and reads as empty
    // text.
    std::string Read(std::string_view path)
    {
        std::vector<uint8_t> bytes;
        EXPECT_TRUE(os::ReadWholeFile(path, bytes));
        return std::string(bytes.begin(), bytes.end());
    }

    std::string fRoot;
    std::string fOldGameFolder;
};

TEST_F(FsTest, ResolvesCaseInsensitivelyWithBackslashes)
{
    Make("Data/PictUniv.gob", "univ");
    Make("Save/game1.sav", "save");
    Make("Scenario/Europe/Start.txt", "start");
    struct Case {
        const char* asked;
        const char* found; // relative to the game folder
    };
    // Each part of the path is matched on its own. A doubled separator counts as one and a
    // trailing one is dropped. In "data\missing.gob" the first part finds "Data", and the second
    // finds nothing and keeps its spelling.
    const Case kCases[] = {
        {"Data/PictUniv.gob", "Data/PictUniv.gob"},
        {"data\\pictuniv.GOB", "Data/PictUniv.gob"},
        {"DATA\\\\PictUniv.gob", "Data/PictUniv.gob"},
        {"save/GAME1.SAV", "Save/game1.sav"},
        {"scenario\\EUROPE\\start.TXT", "Scenario/Europe/Start.txt"},
        {"Data/", "Data"},
        {"data\\missing.gob", "Data/missing.gob"}, // what exists is resolved, the rest kept as asked
        {"nothere\\Sub\\File.txt", "nothere/Sub/File.txt"},
    };
    for (const Case& c : kCases) EXPECT_EQ(os::ResolvePath(c.asked), fRoot + "/" + c.found) << c.asked;
    EXPECT_EQ(Read("DATA\\PICTUNIV.GOB"), "univ");
    // Absolute paths are not taken from the game folder.
    EXPECT_EQ(os::ResolvePath(fRoot + "\\DATA\\pictuniv.gob"), fRoot + "/Data/PictUniv.gob");
}

TEST_F(FsTest, ExactNamePreferredOverOtherCase)
{
    // Made behind the resolver's back: through it, "A.txt" would name the existing "a.txt", as on the
    // game's own host.
    ASSERT_TRUE(os::MakeDirectories("Data"));
    // The three names can stand side by side only on a file system that tells case apart, which
    // the test needs.
    for (const char* name : {"a.txt", "A.txt", "b.TXT"}) {
        std::FILE* f = std::fopen((fRoot + "/Data/" + name).c_str(), "w");
        ASSERT_NE(f, nullptr);
        // The text follows from the first letter, so the contents read back tell which of the
        // files was opened.
        std::fputs(name[0] == 'a' ? "lower" : name[0] == 'A' ? "upper" : "mixed", f);
        std::fclose(f);
    }
    EXPECT_EQ(Read("data/a.txt"), "lower");
    EXPECT_EQ(Read("data/A.txt"), "upper");
    // No file is spelled "B.txt", so the search falls back to the one that differs only in case.
    // For "a.txt" and "A.txt" above both files would fit, and the exact spelling has to win.
    EXPECT_EQ(os::ResolvePath("data/B.txt"), fRoot + "/Data/b.TXT");
    ASSERT_TRUE(os::WriteWholeFile("DATA/B.Txt", std::vector<uint8_t>{'n'})); // writes the file that is there
    // One name in the list shows that the write made no second file "B.Txt" and that the old
    // spelling on disk stayed.
    EXPECT_EQ(os::FindFiles("Data", "b*"), std::vector<std::string>{"b.TXT"});
    EXPECT_EQ(Read("data/b.txt"), "n");
}

TEST_F(FsTest, FindFilesMatchesPatternsInStableOrder)
{
    for (const char* name : {"b.irg", "A.IRG", "c.irg", "a2.irg", "notes.txt", "readme", "Zed.Irg"})
        Make(std::string("Data/") + name);
    // The folder's name fits "*.irg", so its absence from the lists below shows that the kind is
    // checked and not just the name.
    ASSERT_TRUE(os::MakeDirectories(fRoot + "/Data/sub.irg")); // folders are not files
    struct Case {
        const char* pattern;
        std::vector<std::string> names;
    };
    // The expected order ignores case: "A.IRG" comes before "a2.irg" because '.' sorts below '2',
    // and "Zed.Irg" comes last, where a plain byte order would put it ahead of "a2.irg". "*.*"
    // also takes "readme", which has no dot.
    const Case kCases[] = {
        {"*.irg", {"A.IRG", "a2.irg", "b.irg", "c.irg", "Zed.Irg"}},
        {"?.IRG", {"A.IRG", "b.irg", "c.irg"}},
        {"a*", {"A.IRG", "a2.irg"}},
        {"*.*", {"A.IRG", "a2.irg", "b.irg", "c.irg", "notes.txt", "readme", "Zed.Irg"}},
        {"*", {"A.IRG", "a2.irg", "b.irg", "c.irg", "notes.txt", "readme", "Zed.Irg"}},
        {"*.wav", {}},
    };
    for (const Case& c : kCases) EXPECT_EQ(os::FindFiles("data", c.pattern), c.names) << c.pattern;
    EXPECT_EQ(os::FindFolders("DATA", "*"), std::vector<std::string>{"sub.irg"});
    // The pattern may carry a folder part of its own, which is resolved without regard to case as
    // well. The names returned leave that part out. An empty folder argument means the game
    // folder.
    EXPECT_EQ(os::FindFiles("", "data\\?.irg"), (std::vector<std::string>{"A.IRG", "b.irg", "c.irg"}));
    EXPECT_EQ(os::FindFiles(fRoot, "DATA/z*"), std::vector<std::string>{"Zed.Irg"});
    EXPECT_TRUE(os::FindFiles("no such folder", "*").empty());
}

TEST(FsPatternTest, Wildcards)
{
    struct Case {
        const char* name;
        const char* pattern;
        bool match;
    };
    // '*' may stand for nothing, as in "ac", while '?' needs exactly one character. "mississippi"
    // against "*sip*" needs a second try: at the "sis" in the middle 's' and 'i' fit and the third
    // letter fails, so the search must move on to the later "sip". "*." also takes a name that
    // ends in a dot.
    const Case kCases[] = {
        {"PictWv1.gob", "pictwv?.GOB", true},
        {"PictWv12.gob", "pictwv?.gob", false},
        {"abc", "a*c", true},
        {"ac", "a*c", true},
        {"ab", "a*c", false},
        {"aXbXc", "a*b*c", true},
        {"", "*", true},
        {"", "?", false},
        {"file", "*.*", true},
        {"file.", "*.", true},
        {"x.tab", "*.tab*", true},
        {"mississippi", "*sip*", true},
    };
    for (const Case& c : kCases)
        EXPECT_EQ(os::MatchPattern(c.name, c.pattern), c.match) << c.name << " ~ " << c.pattern;
}

TEST_F(FsTest, WriteReplacesAndReadsBack)
{
    const std::vector<uint8_t> first{1, 2, 3}, second{9, 8};
    // WriteWholeFile creates the file but not its folder. Callers have to make the folder first,
    // as Make does.
    EXPECT_FALSE(os::WriteWholeFile("Save/g.sav", first)); // no Save folder yet
    ASSERT_TRUE(os::MakeDirectories("Save"));
    ASSERT_TRUE(os::WriteWholeFile("save\\G.sav", first));
    ASSERT_TRUE(os::WriteWholeFile("SAVE/g.SAV", second)); // replaces the same file, whatever the case
    // The name keeps the spelling of the first write, "G.sav"; the second write, asked for as
    // "g.SAV", changed the contents alone.
    EXPECT_EQ(os::FindFiles("Save", "*"), std::vector<std::string>{"G.sav"});
    std::vector<uint8_t> back;
    ASSERT_TRUE(os::ReadWholeFile("save/g.sav", back));
    EXPECT_EQ(back, second);
    EXPECT_EQ(os::FileSize("Save/G.sav"), 2);
}

TEST_F(FsTest, FailedWriteKeepsTheOldFile)
{
    Make("Save/old.sav", "old contents");
    // Far more than the 4096 bytes allowed below, so the write is sure to hit the limit before it
    // ends.
    const std::vector<uint8_t> big(100000, 0xAB);
    std::string error;
    os::WriteFailure why = os::WriteFailure::kNone;
    // Starts as true, so the false expected below can only come from the call.
    bool written = true;
    {
        // The limit object lives only for this block, and the checks and the reading back happen
        // after it is gone.
        FileSizeLimit limit(4096); // the write fails part way
        ASSERT_TRUE(limit.InForce());
        written = os::WriteWholeFile("save/OLD.sav", big, &error, &why);
    }

    EXPECT_FALSE(written);
    EXPECT_EQ(why, os::WriteFailure::kTooLarge); // not "the disk is full": the disk has room
    // The search minds case: the path was asked for as "OLD.sav", so finding "old.sav" shows that
    // the message names the file as it is spelled on disk.
    EXPECT_NE(error.find("old.sav"), std::string::npos) << error;
    EXPECT_EQ(Read("Save/old.sav"), "old contents");
    EXPECT_EQ(os::FindFiles("Save", "*"), std::vector<std::string>{"old.sav"}); // no temporary left behind
}

TEST_F(FsTest, AFolderIsSyncedSoARenameIntoItLasts)
{
    Make("Save/g.sav");
    // Only a folder that exists can be synced. Its name is resolved without regard to case; a
    // plain file and a missing name both give false.
    const std::pair<const char*, bool> kCases[] = {
        {"Save", true}, {"sAVE", true}, {"Save/g.sav", false}, {"Gone", false}};
    for (const auto& [folder, synced] : kCases) EXPECT_EQ(os::SyncFolder(folder), synced) << folder;
}

TEST_F(FsTest, MissingFilesReportErrors)
{
    // Holds one byte beforehand, so that finding it empty later proves a failed read clears what
    // the caller passed in.
    std::vector<uint8_t> bytes{1};
    std::string error;
    EXPECT_FALSE(os::ReadWholeFile("Data/none.gob", bytes, &error));
    EXPECT_TRUE(bytes.empty());
    EXPECT_NE(error.find("none.gob"), std::string::npos);
    Make("Data/x.gob");
    EXPECT_FALSE(os::ReadWholeFile("data", bytes, &error)); // a folder is no file
    EXPECT_FALSE(os::FileExists("data"));
    EXPECT_TRUE(os::DirectoryExists("DATA"));
    EXPECT_TRUE(os::FileExists("data/X.GOB"));
    // A missing file gives -1, which keeps it apart from an empty file, whose size is 0.
    EXPECT_EQ(os::FileSize("Data/none.gob"), -1);
}

// A file, or a folder on the way to one, whose permissions forbid this user to read it is told apart from a
// missing or damaged one (run as "nobody" where the tests run as root, who may read anything).
TEST_F(FsTest, WhatThisUserMayNotReadIsToldApart)
{
    Make("Save/locked.tlv");
    Make("Closed/inner.gob");
    Make("Data/open.gob");
    // mkdtemp makes a folder that only its owner may enter. Without the change of owner the
    // unprivileged user could not get into the root folder at all, and the files meant to be
    // readable would look forbidden too.
    if (::geteuid() == 0) ASSERT_EQ(std::system(("chown -R 65534:65534 '" + fRoot + "'").c_str()), 0);
    ASSERT_EQ(::chmod((fRoot + "/Save/locked.tlv").c_str(), 0), 0);
    // Taking all rights from the folder leaves the mode of inner.gob alone but makes it
    // unreachable. The files had to be made before this, and the rights are given back at the end
    // because an ordinary user's "rm -rf" in TearDown could not empty a closed folder.
    ASSERT_EQ(::chmod((fRoot + "/Closed").c_str(), 0), 0);
    TV_EXPECT_PASSES_UNPRIVILEGED([] {
        std::string report;
        // Failures are gathered as words and returned instead of being checked on the spot; the
        // text stays empty when every check holds.
        const auto check = [&report](bool ok, const char* what) {
            if (!ok) report += std::string(what) + "; ";
        };
        check(os::ReadForbidden("Save/locked.tlv"), "the file's own permissions");
        check(os::ReadForbidden("Closed/inner.gob"), "the folder on the way");
        check(os::ReadForbidden("Closed"), "the folder itself");
        check(!os::ReadForbidden("Data/open.gob") && !os::ReadForbidden("Data"), "what may be read");
        // Absence must not count as forbidden, or a save that is simply not there would be
        // reported as a matter of permissions.
        check(!os::ReadForbidden("Save/none.tlv"), "a missing file");
        std::vector<uint8_t> bytes;
        check(!os::ReadWholeFile("Save/locked.tlv", bytes) && !os::ReadWholeFile("Closed/inner.gob", bytes),
              "the reader's refusal");
        return report;
    });
    ::chmod((fRoot + "/Closed").c_str(), 0755);
    ::chmod((fRoot + "/Save/locked.tlv").c_str(), 0644);
}

TEST_F(FsTest, RenameRemoveAndFreeSpace)
{
    Make("Save/a.sav", "A");
    Make("Save/b.sav", "B");
    // Both names are resolved without regard to case. The target keeps its name and takes the
    // source's contents, so "b.sav" reads "A" afterwards.
    EXPECT_TRUE(os::RenameFile("SAVE/A.SAV", "save/b.sav")); // replaces the existing target
    EXPECT_EQ(os::FindFiles("Save", "*"), std::vector<std::string>{"b.sav"});
    EXPECT_EQ(Read("Save/b.sav"), "A");
    EXPECT_TRUE(os::RemoveFile("save/B.SAV"));
    // The first call removed the file, so the same call now finds nothing and reports false.
    EXPECT_FALSE(os::RemoveFile("save/B.SAV"));
    EXPECT_FALSE(os::RenameFile("Save/none", "Save/other"));
    EXPECT_GT(os::FreeDiskSpace("Save"), 0);
    EXPECT_EQ(os::FreeDiskSpace("/no/such/folder/at/all"), -1);
}

TEST_F(FsTest, FileReadsWritesSeeksAndSizes)
{
    os::File file;
    // Opening to read never creates the file. The same object can be opened again after the
    // failure, as the next lines do.
    ASSERT_FALSE(file.Open("Data/f.bin", os::FileMode::kRead));
    ASSERT_TRUE(os::MakeDirectories("Data"));
    ASSERT_TRUE(file.Open("data\\F.bin", os::FileMode::kCreate));
    EXPECT_EQ(file.Write("hello world", 11), 11);
    EXPECT_EQ(file.Tell(), 11);
    EXPECT_EQ(file.Size(), 11);
    // The write left the position at 11, so it is moved back to 6, where "world" starts, before
    // reading. A file opened with kCreate can be read as well as written.
    EXPECT_EQ(file.Seek(6), 6);
    char buffer[16] = {};
    EXPECT_EQ(file.Read(buffer, sizeof buffer), 5); // short at the end
    EXPECT_EQ(std::string(buffer, 5), "world");
    // Counted from the end: 11 - 5 = 6, and Seek returns the new position from the start of the
    // file.
    EXPECT_EQ(file.Seek(-5, os::SeekFrom::kEnd), 6);
    // Cuts "hello world" to "hello". Growing it to 8 afterwards adds three zero bytes and does not
    // bring "wor" back.
    EXPECT_TRUE(file.SetSize(5));
    EXPECT_EQ(file.Size(), 5);
    EXPECT_TRUE(file.SetSize(8)); // extends with zeros
    // The move hands the open file over and leaves the source closed, so only one object is left
    // to close it.
    os::File moved(std::move(file));
    EXPECT_FALSE(file.IsOpen());
    EXPECT_TRUE(moved.IsOpen());
    moved.Close();
    EXPECT_EQ(moved.Read(buffer, 1), -1);
    // The length is given because the text holds zero bytes; without it the string would end after
    // "hello".
    EXPECT_EQ(Read("Data/F.bin"), std::string("hello\0\0\0", 8));

    os::File reader("DATA/f.BIN", os::FileMode::kRead);
    ASSERT_TRUE(reader.IsOpen());
    EXPECT_EQ(reader.Write("x", 1), -1); // opened for reading only
    // Takes all 8 bytes of the file, so the single byte asked for next is past the end and
    // ReadExact reports false.
    EXPECT_TRUE(reader.ReadExact(buffer, 8));
    EXPECT_FALSE(reader.ReadExact(buffer, 1));

    os::File keep("Data/f.bin", os::FileMode::kOpenOrCreate);
    EXPECT_EQ(keep.Size(), 8);                                    // contents kept
    EXPECT_FALSE(os::File("Data", os::FileMode::kRead).IsOpen()); // a folder is no file
}

TEST_F(FsTest, APipeOrDeviceInPlaceOfAFileIsRefusedAtOnce)
{
    ASSERT_TRUE(os::MakeDirectories("Data"));
    // Opening a named pipe for reading normally waits until something opens it for writing, so
    // code that did not check the kind of the file first would hang here. "/dev/zero" is the other
    // danger: it opens at once, but reading it never comes to an end.
    testpipe::PipeRescuer pipe(fRoot + "/Data/Pipe.gob");
    ASSERT_TRUE(pipe.Made());
    for (const char* path : {"data/pipe.gob", "/dev/zero"}) {
        SCOPED_TRACE(path);
        std::vector<uint8_t> bytes;
        std::string error;
        os::ReadFailure why = os::ReadFailure::kNone;
        EXPECT_FALSE(os::ReadWholeFile(path, bytes, &error, os::kNoSizeLimit, &why));
        EXPECT_EQ(why, os::ReadFailure::kNotAFile);
        EXPECT_NE(error.find("not a plain file"), std::string::npos) << error;
        // The refusal has to hold for a File opened directly as well as for the whole-file reader,
        // even in the mode that may create a file.
        for (const os::FileMode mode :
             {os::FileMode::kRead, os::FileMode::kReadWrite, os::FileMode::kOpenOrCreate})
            EXPECT_FALSE(os::File(path, mode).IsOpen());
        os::ResModule module;
        EXPECT_FALSE(module.LoadFile(path));
    }
    EXPECT_FALSE(pipe.Stop()); // nothing waited on the pipe for a writer
}

TEST_F(FsTest, AFileLargerThanTheLimitIsRefusedByItsSizeUnread)
{
    ASSERT_TRUE(os::MakeDirectories("Data"));
    // Sparse: it claims gigabytes and holds none, as a damaged or hostile file can.
    const std::string huge = fRoot + "/Data/Huge.gob";
    os::File make(huge, os::FileMode::kCreate);
    // The cast stands before the multiplication so that the product is worked out in 64 bits.
    ASSERT_TRUE(make.SetSize(int64_t(os::ResModule::kMaxFileSize) * 3));
    make.Close();
    std::vector<uint8_t> bytes;
    std::string error;
    os::ReadFailure why = os::ReadFailure::kNone;
    // The limit passed here is 1 << 20, or 1048576 bytes, far below the size the file claims. The
    // module further down is given no limit and applies its own.
    EXPECT_FALSE(os::ReadWholeFile("Data/huge.gob", bytes, &error, 1 << 20, &why));
    EXPECT_EQ(why, os::ReadFailure::kTooLarge);
    EXPECT_TRUE(bytes.empty());
    EXPECT_EQ(bytes.capacity(), 0u); // nothing was allocated for it
    os::ResModule module;
    EXPECT_FALSE(module.LoadFile("Data/huge.gob", &error));
    EXPECT_NE(error.find("too large"), std::string::npos) << error;
    EXPECT_NE(error.find("cannot read"), std::string::npos)
        << error; // refused before reading, by the file's size
    // At the limit it is read.
    Make("Data/small.bin", "12345");
    // The limit is inclusive: the five bytes of "12345" pass with a limit of 5 and are refused
    // with 4.
    EXPECT_TRUE(os::ReadWholeFile("Data/small.bin", bytes, nullptr, 5));
    EXPECT_FALSE(os::ReadWholeFile("Data/small.bin", bytes, nullptr, 4));
}

TEST_F(FsTest, AWriteRemovesTheTemporariesACutOffWriteOfTheSameFileLeft)
{
    // A temporary is named after its file, then ".tmp-" and exactly six characters. "a1B2c3" fits;
    // "a1B2c34" has seven and must be left alone, as must the temporary of other.sav.
    Make("Save/g.sav.tmp-a1B2c3", "left by a write that was cut off");
    Make("Save/g.sav.tmp-zzzzzz", "and another");
    Make("Save/other.sav.tmp-a1B2c3", "another file's");
    Make("Save/g.sav.tmp-a1B2c34", "not a temporary name");
    Make("Save/g.sav.bak", "not a temporary name either");
    const std::vector<uint8_t> bytes{1, 2, 3};
    ASSERT_TRUE(os::WriteWholeFile("Save/g.sav", bytes));
    EXPECT_EQ(os::FindFiles("Save", "*"),
              (std::vector<std::string>{"g.sav", "g.sav.bak", "g.sav.tmp-a1B2c34", "other.sav.tmp-a1B2c3"}));
    EXPECT_TRUE(os::IsTemporaryFileOf("x.tmp-123456", "x"));
    EXPECT_FALSE(os::IsTemporaryFileOf("x.tmp-12345", "x"));
    EXPECT_FALSE(os::IsTemporaryFileOf("y.tmp-123456", "x"));
}

// What stands at a path, links not followed: "file", "link", "pipe", "folder" or "none".
std::string KindAt(const std::string& path)
{
    struct stat st;
    // lstat looks at the link itself; stat would follow it and report what it leads to, and a link
    // whose target is missing would look like nothing at all.
    if (::lstat(path.c_str(), &st) != 0) return "none";
    return S_ISREG(st.st_mode)    ? "file"
           : S_ISLNK(st.st_mode)  ? "link"
           : S_ISFIFO(st.st_mode) ? "pipe"
           : S_ISDIR(st.st_mode)  ? "folder"
                                  : "other";
}

TEST_F(FsTest, AWriteFollowsLinksAndLeavesWhatIsNoPlainFileStanding)
{
    Make("Elsewhere/real.tlv", "old save");
    ASSERT_TRUE(os::MakeDirectories("Save"));
    ASSERT_TRUE(os::MakeDirectories("Empty"));
    ASSERT_EQ(::mkfifo((fRoot + "/Save/pipe.tlv").c_str(), 0600), 0);
    // The links are made as they stand here, since a link may name something that does not exist.
    // "/ROOT" marks where the temporary folder goes, as its name is known only at run time.
    const std::pair<const char*, const char*> kLinks[] = {
        {"Save/slot0.tlv", "../Elsewhere/real.tlv"},    // relative: from the link's own folder
        {"Save/slot1.tlv", "slot2.tlv"},                // a chain of two
        {"Save/slot2.tlv", "/ROOT/Elsewhere/real.tlv"}, // absolute
        {"Save/slot3.tlv", "../Empty/new.tlv"},         // names no file, in a folder that is there
        {"Save/slot4.tlv", "../Gone/new.tlv"},          // names no file, in no folder
        {"Save/slot5.tlv", "pipe.tlv"},                 // to a pipe
        {"Save/slot6.tlv", "slot7.tlv"},                // a loop
        {"Save/slot7.tlv", "slot6.tlv"},
        {"Save/slot8.tlv", "../Empty"}, // to a folder
    };
    for (const auto& [link, target] : kLinks) {
        std::string to = target;
        // Replaces the five characters of "/ROOT" and keeps the rest of the target.
        if (to.starts_with("/ROOT")) to.replace(0, 5, fRoot);
        ASSERT_EQ(::symlink(to.c_str(), (fRoot + "/" + link).c_str()), 0) << link;
    }
    const struct {
        const char* fPath;
        os::WriteFailure fWhy;
        const char* fWritten; // the file that holds the new bytes afterwards, or null
        const char* fWhat;    // in the error, when refused
    } kCases[] = {
        {"Save/slot0.tlv", os::WriteFailure::kNone, "Elsewhere/real.tlv", nullptr},
        {"Save/slot1.tlv", os::WriteFailure::kNone, "Elsewhere/real.tlv", nullptr},
        {"Save/slot3.tlv", os::WriteFailure::kNone, "Empty/new.tlv", nullptr},
        {"Save/slot4.tlv", os::WriteFailure::kNoFolder, nullptr, nullptr},
        {"Save/pipe.tlv", os::WriteFailure::kNotAFile, nullptr, "a named pipe"},
        {"Save/slot5.tlv", os::WriteFailure::kNotAFile, nullptr, "a named pipe"},
        {"Save/slot6.tlv", os::WriteFailure::kNotAFile, nullptr, "a chain of links"},
        {"Save/slot8.tlv", os::WriteFailure::kIsFolder, nullptr, "a folder"},
    };
    // Numbers the text of each case so that one write can be told from another. Slot0 writes "new
    // save 1" and slot1 writes "new save 2" into the same file, and slot3 writes "new save 3"
    // elsewhere, so real.tlv must end with "new save 2".
    int round = 0;
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.fPath);
        const std::string text = "new save " + std::to_string(++round);
        const std::vector<uint8_t> bytes(text.begin(), text.end());
        std::string error;
        // Starts as a kind that no case expects, so a successful write has to set kNone itself to
        // pass.
        os::WriteFailure why = os::WriteFailure::kOther;
        EXPECT_EQ(os::WriteWholeFile(c.fPath, bytes, &error, &why), c.fWhy == os::WriteFailure::kNone);
        EXPECT_EQ(why, c.fWhy);
        if (c.fWritten) EXPECT_EQ(Read(c.fWritten), text);
        if (c.fWhy != os::WriteFailure::kNone) {
            // The path asked for is named, not a temporary file beside what it leads to.
            EXPECT_NE(error.find(fRoot + "/" + c.fPath + "\""), std::string::npos) << error;
            EXPECT_EQ(error.find(".tmp-"), std::string::npos) << error;
        }
        if (c.fWhat) EXPECT_NE(error.find(c.fWhat), std::string::npos) << error;
    }
    // Every link is still a link, the pipe a pipe; the save the links lead to holds the last write through
    // them, and no temporary is left anywhere.
    for (const auto& [link, target] : kLinks) EXPECT_EQ(KindAt(fRoot + "/" + link), "link") << link;
    EXPECT_EQ(KindAt(fRoot + "/Save/pipe.tlv"), "pipe");
    EXPECT_EQ(Read("Elsewhere/real.tlv"), "new save 2");
    // The refused write through slot4 must not have made the missing folder on its way.
    EXPECT_EQ(KindAt(fRoot + "/Gone"), "none");
    for (const char* folder : {"Save", "Elsewhere", "Empty"})
        for (const std::string& name : os::FindFiles(folder, "*"))
            EXPECT_EQ(name.find(".tmp-"), std::string::npos) << folder << "/" << name;
}

TEST_F(FsTest, TheWritePlaceOfADeviceIsToldByLookingOnly)
{
    // Only its kind is read: nothing is opened or written.
    const os::WritePlace device = os::FindWritePlace("/dev/null");
    EXPECT_EQ(device.fWhy, os::WriteFailure::kNotAFile);
    EXPECT_EQ(device.fWhat, "a device");
    Make("Save/g.sav");
    ASSERT_EQ(::symlink((fRoot + "/Save/g.sav").c_str(), (fRoot + "/Save/link.sav").c_str()), 0);
    const os::WritePlace linked = os::FindWritePlace("save/LINK.sav");
    EXPECT_EQ(linked.fWhy, os::WriteFailure::kNone);
    EXPECT_TRUE(linked.fLinked);
    // The place is the file the link leads to, and fLinked tells that a link was followed to get
    // there.
    EXPECT_EQ(linked.fPath, fRoot + "/Save/g.sav");
    const os::WritePlace absent = os::FindWritePlace("Save/none.sav");
    // A file that does not exist yet is no failure, since a write may create it in a folder that
    // is there.
    EXPECT_EQ(absent.fWhy, os::WriteFailure::kNone);
    EXPECT_FALSE(absent.fLinked);
}

TEST_F(FsTest, MakeDirectoryMakesOneLevel)
{
    EXPECT_FALSE(os::MakeDirectory("Deep/Save"));
    // The refusal leaves nothing behind: the missing parent is not made either.
    EXPECT_FALSE(os::DirectoryExists("Deep"));
    EXPECT_TRUE(os::MakeDirectory("Deep/"));
    EXPECT_TRUE(os::MakeDirectory("deep")); // there already
    EXPECT_TRUE(os::MakeDirectory("Deep/Save"));
    Make("Data/file", "x");
    EXPECT_FALSE(os::MakeDirectory("Data/file")); // a file stands there
}

TEST_F(FsTest, RelativePathsWithoutGameFolderUseTheWorkingFolder)
{
    Make("Data/w.txt", "w");
    char old[4096];
    // The working folder belongs to the whole process, so it is kept here and put back at the end
    // for the tests that follow.
    ASSERT_NE(::getcwd(old, sizeof old), nullptr);
    ASSERT_EQ(::chdir(fRoot.c_str()), 0);
    // With no game folder set, a relative path stays relative after its case is resolved, and the
    // system then takes it from the working folder.
    os::SetGameFolder("");
    EXPECT_EQ(os::ResolvePath("DATA\\W.TXT"), "Data/w.txt");
    EXPECT_TRUE(os::FileExists("data/w.txt"));
    ASSERT_EQ(::chdir(old), 0);
}

// A "." in a path names the folder it stands in, and a path told to the person reads without it: the game
// folder "." (as `--game-dir .` names it) and paths through it give no "/./".
TEST_F(FsTest, APathThroughDotReadsWithoutIt)
{
    Make("Data/StrEngl.gob", "s");
    struct Case {
        const char* given;
        const char* normal;
    };
    // Only a whole part that is "." is dropped, so ".hidden" keeps its dot and ".." stays. Where
    // nothing would be left the answer is "." for a relative path and "/" for an absolute one.
    const Case kCases[] = {
        {"./Data/StrEngl.gob", "Data/StrEngl.gob"}, {"Data/./StrEngl.gob", "Data/StrEngl.gob"},
        {"Data/.", "Data"},                         {".\\Data\\.\\x", "Data/x"},
        {"/tmp/./a/.", "/tmp/a"},                   {"/.", "/"},
        {".", "."},                                 {"./", "."},
        {"./.", "."},                               {"..", ".."},
        {"./../a", "../a"},                         {".hidden/./x", ".hidden/x"},
    };
    for (const Case& c : kCases) EXPECT_EQ(os::NormalisePath(c.given), c.normal) << c.given;
    char old[4096];
    ASSERT_NE(::getcwd(old, sizeof old), nullptr);
    // Makes "." mean the temporary folder for the AbsolutePath call that follows.
    ASSERT_EQ(::chdir(fRoot.c_str()), 0);
    // The game folder as the command line names it, taken from the working folder.
    const std::string folder = os::AbsolutePath(".");
    EXPECT_EQ(folder.find("/./"), std::string::npos) << folder;
    EXPECT_NE(folder.substr(folder.size() - 2), "/.") << folder;
    os::SetGameFolder(folder);
    EXPECT_EQ(os::ResolvePath("Data/StrEngl.gob"), folder + "/Data/StrEngl.gob");
    // The game folder is normalised as well: set with a trailing "/.", it reads back without it,
    // so paths built on it carry no "/./".
    os::SetGameFolder(fRoot + "/.");
    EXPECT_EQ(os::GameFolder(), fRoot);
    EXPECT_EQ(os::ResolvePath("./data/./strengl.gob"), fRoot + "/Data/StrEngl.gob");
    EXPECT_EQ(os::ResolvePath("Data/missing.gob"), fRoot + "/Data/missing.gob");
    ASSERT_EQ(::chdir(old), 0);
}

} // namespace

// A failed write is told by its kind, as the player is told why a save failed.
TEST(FsWriteFailure, SystemErrorsAreToldByTheirKind)
{
    // Several system errors fold into one kind: a full disk and a used-up quota both give
    // kDiskFull. Zero means no error and gives kNone, and EIO, which has no kind of its own, gives
    // kOther.
    const struct {
        int err;
        os::WriteFailure kind;
    } kCases[] = {
        {0, os::WriteFailure::kNone},
        {ENOSPC, os::WriteFailure::kDiskFull},
        {EDQUOT, os::WriteFailure::kDiskFull},
        {EACCES, os::WriteFailure::kNotWritable},
        {EPERM, os::WriteFailure::kNotWritable},
        {EROFS, os::WriteFailure::kNotWritable},
        {ENOENT, os::WriteFailure::kNoFolder},
        {ENOTDIR, os::WriteFailure::kNoFolder},
        {EISDIR, os::WriteFailure::kIsFolder},
        {EIO, os::WriteFailure::kOther},
        {EFBIG, os::WriteFailure::kTooLarge},
    };
    for (const auto& c : kCases) EXPECT_EQ(os::WriteFailureOfError(c.err), c.kind) << c.err;
}
