// The safe file writer and reader: which way a file is replaced, which
// targets are refused, and that the old file survives every failure.
#include "model/safe_file.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "model/design_file_fixture.h"
#include "model/memory.h"

namespace lw {
namespace {

namespace fs = std::filesystem;
using test::AsUnprivileged;
using test::ReadBytes;
using test::WriteBytes;

const std::vector<uint8_t> kOld = {'o', 'l', 'd', ' ', 'c', 'o', 'n', 't', 'e', 'n', 't'};
const std::vector<uint8_t> kNew = {'n', 'e', 'w'};

TSafeWriteOptions NoSync() {
    TSafeWriteOptions o;
    o.Sync = false;
    return o;
}

struct stat Stat(const std::string& path) {
    struct stat st {};
    EXPECT_EQ(::stat(path.c_str(), &st), 0) << path;
    return st;
}

class SafeFile : public ::testing::Test {
protected:
    void SetUp() override {
        path = folder.File("file.bin");
        WriteBytes(path, kOld);
    }
    void TearDown() override { ::chmod(folder.Path.c_str(), 0755); }
    // The folder holds exactly these names (no temporary file is left).
    void ExpectNames(std::vector<std::string> names) {
        auto got = folder.Names();
        std::sort(got.begin(), got.end());
        std::sort(names.begin(), names.end());
        EXPECT_EQ(got, names);
    }

    test::TScratchFolder folder;
    std::string path;
};

TEST_F(SafeFile, AnOrdinaryFileIsReplacedAtomicallyKeepingItsMode) {
    ASSERT_EQ(::chmod(path.c_str(), 0640), 0);
    const ino_t before = Stat(path).st_ino;
    const TWriteOutcome w = WriteBytesSafely(path, kNew, NoSync());
    ASSERT_TRUE(w.Ok) << w.Message;
    EXPECT_EQ(w.Method, TWriteMethod::Atomic);
    EXPECT_EQ(ReadBytes(path), kNew);
    EXPECT_NE(Stat(path).st_ino, before) << "a new file took the name";
    EXPECT_EQ(Stat(path).st_mode & 07777, 0640u);
    ExpectNames({"file.bin"});
}

TEST_F(SafeFile, AtomicReplaceKeepsAnotherOwner) {
    if (::geteuid() != 0) GTEST_SKIP() << "only root can give a file to another user";
    ASSERT_EQ(::chown(path.c_str(), 12345, 23456), 0);
    const TWriteOutcome w = WriteBytesSafely(path, kNew, NoSync());
    ASSERT_TRUE(w.Ok) << w.Message;
    EXPECT_EQ(Stat(path).st_uid, 12345u);
    EXPECT_EQ(Stat(path).st_gid, 23456u);
}

TEST_F(SafeFile, OtherHardLinksAreKeptByWritingInPlace) {
    const std::string other = folder.File("other.bin");
    fs::create_hard_link(path, other);
    const ino_t before = Stat(path).st_ino;
    const TWriteOutcome w = WriteBytesSafely(path, kNew, NoSync());
    ASSERT_TRUE(w.Ok) << w.Message;
    EXPECT_EQ(w.Method, TWriteMethod::InPlace);
    EXPECT_EQ(Stat(path).st_ino, before);
    EXPECT_EQ(ReadBytes(other), kNew) << "the other name sees the new content";
    EXPECT_EQ(ReadBytes(path), kNew) << "cut to the new, shorter length";
    ExpectNames({"file.bin", "other.bin"});
}

TEST_F(SafeFile, AWritableFileInAReadOnlyFolderIsWrittenInPlace) {
    ASSERT_EQ(::chmod(path.c_str(), 0666), 0);
    ASSERT_EQ(::chmod(folder.Path.c_str(), 0555), 0);
    const ino_t before = Stat(path).st_ino;
    const std::vector<uint8_t> longer(100000, 'x');
    EXPECT_EQ(AsUnprivileged([&] {
                  const TWriteOutcome w = WriteBytesSafely(path, longer);
                  if (!w.Ok) return 1;
                  return w.Method == TWriteMethod::InPlace ? 0 : 2;
              }),
              0);
    EXPECT_EQ(ReadBytes(path), longer);
    EXPECT_EQ(Stat(path).st_ino, before);
    EXPECT_EQ(Stat(path).st_mode & 07777, 0666u);
    ExpectNames({"file.bin"});
}

// A file-size limit makes writes beyond it fail as a full disk would, also
// for root: the write that crosses it is cut short, the next one fails.
class TFileSizeLimit {
public:
    explicit TFileSizeLimit(rlim_t bytes) {
        EXPECT_EQ(::getrlimit(RLIMIT_FSIZE, &saved_), 0);
        previous_ = ::signal(SIGXFSZ, SIG_IGN);
        struct rlimit small = saved_;
        small.rlim_cur = bytes;
        EXPECT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    }
    ~TFileSizeLimit() {
        ::setrlimit(RLIMIT_FSIZE, &saved_);
        ::signal(SIGXFSZ, previous_);
    }
    TFileSizeLimit(const TFileSizeLimit&) = delete;
    TFileSizeLimit& operator=(const TFileSizeLimit&) = delete;

private:
    struct rlimit saved_ {};
    void (*previous_)(int) = nullptr;
};

TEST_F(SafeFile, InPlaceOnAFullDiskIsFoundBeforeTheOldContentIsTouched) {
    fs::create_hard_link(path, folder.File("other.bin"));
    TWriteOutcome w;
    {
        TFileSizeLimit limit(4096);
        w = WriteBytesSafely(path, std::vector<uint8_t>(100000, 'x'), NoSync());
    }
    EXPECT_FALSE(w.Ok);
    EXPECT_NE(w.Message.find("Could not save"), std::string::npos) << w.Message;
    EXPECT_EQ(ReadBytes(path), kOld);
}

// The space reservation does not grow the file, and a write cut short puts
// the old content back: both names see the old file byte for byte.
TEST_F(SafeFile, AFailedInPlaceWriteLeavesTheOldFileByteForByte) {
    const std::string other = folder.File("other.bin");
    fs::create_hard_link(path, other);
    const std::vector<uint8_t> old(3000, 'o'); // below the limit, the new content above it
    WriteBytes(path, old);
    TWriteOutcome w;
    {
        TFileSizeLimit limit(4096);
        w = WriteBytesSafely(path, std::vector<uint8_t>(100000, 'x'), NoSync());
    }
    EXPECT_FALSE(w.Ok);
    EXPECT_NE(w.Message.find("keeps its old content"), std::string::npos) << w.Message;
    EXPECT_EQ(w.Message.find("incomplete"), std::string::npos) << w.Message;
    EXPECT_EQ(Stat(path).st_size, off_t(old.size())) << "not extended";
    EXPECT_EQ(ReadBytes(path), old);
    EXPECT_EQ(ReadBytes(other), old);
    ExpectNames({"file.bin", "other.bin"});
}

TEST_F(SafeFile, AnOldContentThatCannotBePutBackIsReported) {
    fs::create_hard_link(path, folder.File("other.bin"));
    // Larger than the limit: writing it back fails as the new content did.
    WriteBytes(path, std::vector<uint8_t>(8000, 'o'));
    TWriteOutcome w;
    {
        TFileSizeLimit limit(4096);
        w = WriteBytesSafely(path, std::vector<uint8_t>(100000, 'x'), NoSync());
    }
    EXPECT_FALSE(w.Ok);
    EXPECT_NE(w.Message.find("could not be put back"), std::string::npos) << w.Message;
    EXPECT_NE(w.Message.find("may now be incomplete"), std::string::npos) << w.Message;
}

TEST_F(SafeFile, NoMemoryToKeepTheOldContentLeavesTheFileUntouched) {
    fs::create_hard_link(path, folder.File("other.bin"));
    TWriteOutcome w;
    {
        TAllocationFailureScope noMemory(0, -1);
        w = WriteBytesSafely(path, kNew, NoSync());
    }
    EXPECT_FALSE(w.Ok);
    EXPECT_NE(w.Message.find("not enough memory"), std::string::npos) << w.Message;
    EXPECT_EQ(ReadBytes(path), kOld);
}

TEST_F(SafeFile, AWriteProtectedFileIsRefused) {
    ASSERT_EQ(::chmod(path.c_str(), 0444), 0);
    ASSERT_EQ(::chmod(folder.Path.c_str(), 0777), 0);
    std::string message;
    EXPECT_EQ(AsUnprivileged([&] {
                  const TWriteOutcome w = WriteBytesSafely(path, kNew);
                  if (w.Ok) return 1;
                  return w.Message.find("write-protected") != std::string::npos ? 0 : 2;
              }),
              0);
    EXPECT_EQ(ReadBytes(path), kOld);
    ExpectNames({"file.bin"});
}

TEST_F(SafeFile, TargetsThatAreNoRegularFilesAreRefusedAndKept) {
    const std::string pipe = folder.File("pipe");
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    fs::create_directory(folder.File("dir"));
    fs::create_symlink("pipe", folder.File("to-pipe"));
    for (const char* name : {"pipe", "dir", "to-pipe"}) {
        SCOPED_TRACE(name);
        const TWriteOutcome w = WriteBytesSafely(folder.File(name), kNew, NoSync());
        EXPECT_FALSE(w.Ok);
        EXPECT_NE(w.Message.find("not a regular file"), std::string::npos) << w.Message;
    }
    EXPECT_TRUE(fs::is_fifo(pipe));
    EXPECT_TRUE(fs::is_directory(folder.File("dir")));
    EXPECT_TRUE(fs::is_symlink(folder.File("to-pipe")));
    ExpectNames({"file.bin", "pipe", "dir", "to-pipe"});
}

TEST_F(SafeFile, LinksAreFollowedAlsoWhenDangling) {
    fs::create_symlink("file.bin", folder.File("live"));
    ASSERT_TRUE(WriteBytesSafely(folder.File("live"), kNew, NoSync()).Ok);
    EXPECT_TRUE(fs::is_symlink(folder.File("live")));
    EXPECT_EQ(ReadBytes(path), kNew);

    fs::create_directory(folder.File("sub"));
    fs::create_symlink("sub/made.bin", folder.File("dangling"));
    fs::create_symlink("dangling", folder.File("chain"));
    ASSERT_TRUE(WriteBytesSafely(folder.File("chain"), kOld, NoSync()).Ok);
    EXPECT_TRUE(fs::is_symlink(folder.File("dangling")));
    EXPECT_TRUE(fs::is_symlink(folder.File("chain")));
    EXPECT_EQ(ReadBytes(folder.File("sub/made.bin")), kOld);

    fs::create_symlink("loop-b", folder.File("loop-a"));
    fs::create_symlink("loop-a", folder.File("loop-b"));
    const TWriteOutcome w = WriteBytesSafely(folder.File("loop-a"), kNew, NoSync());
    EXPECT_FALSE(w.Ok);
    EXPECT_NE(w.Message.find("circle"), std::string::npos) << w.Message;
}

TEST_F(SafeFile, AProtectedFileIsRefusedUnderAnyOfItsNames) {
    fs::create_symlink("file.bin", folder.File("soft"));
    fs::create_hard_link(path, folder.File("hard"));
    TSafeWriteOptions options = NoSync();
    options.Protected = {path};
    for (const char* name : {"file.bin", "soft", "hard"}) {
        SCOPED_TRACE(name);
        const TWriteOutcome w = WriteBytesSafely(folder.File(name), kNew, options);
        EXPECT_FALSE(w.Ok);
        EXPECT_NE(w.Message.find("same file"), std::string::npos) << w.Message;
    }
    EXPECT_EQ(ReadBytes(path), kOld);
    EXPECT_TRUE(WriteBytesSafely(folder.File("elsewhere"), kNew, options).Ok);
}

TEST_F(SafeFile, NamesAreBytesAndLongNamesFitTheirTemporaryName) {
    const std::string raw = folder.File("caf\xE9-\xFF\xFE.bin"); // Latin-1, not UTF-8
    const std::string longest = folder.File(std::string(255, 'n'));
    for (const std::string& name : {raw, longest}) {
        WriteBytes(name, kOld);
        const TWriteOutcome w = WriteBytesSafely(name, kNew, NoSync());
        ASSERT_TRUE(w.Ok) << w.Message;
        EXPECT_EQ(w.Method, TWriteMethod::Atomic);
        EXPECT_EQ(ReadBytes(name), kNew);
    }
    ExpectNames({"file.bin", "caf\xE9-\xFF\xFE.bin", std::string(255, 'n')});
}

TEST_F(SafeFile, AProducerOutOfMemoryLeavesTheOldFile) {
    for (bool linked : {false, true}) {
        if (linked) fs::create_hard_link(path, folder.File("other.bin"));
        const TWriteOutcome w = WriteFileSafely(
            path,
            [](TByteSink& sink) {
                sink.Write("partial", 7);
                throw std::bad_alloc();
            },
            NoSync());
        EXPECT_FALSE(w.Ok);
        EXPECT_NE(w.Message.find("not enough memory"), std::string::npos) << w.Message;
        EXPECT_EQ(ReadBytes(path), kOld);
    }
}

TEST_F(SafeFile, OpenRegularFileRefusesWithoutBlocking) {
    const std::string pipe = folder.File("pipe");
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    std::string message;
    EXPECT_LT(OpenRegularFile(pipe, message), 0);
    EXPECT_NE(message.find("named pipe"), std::string::npos) << message;
    EXPECT_LT(OpenRegularFile(folder.Path, message), 0);
    EXPECT_NE(message.find("folder"), std::string::npos) << message;
    EXPECT_LT(OpenRegularFile(folder.File("none"), message), 0);
    EXPECT_NE(message.find("Could not open"), std::string::npos) << message;

    struct stat st {};
    const int fd = OpenRegularFile(path, message, &st);
    ASSERT_GE(fd, 0) << message;
    EXPECT_EQ(::fcntl(fd, F_GETFL) & O_NONBLOCK, 0) << "blocking mode is back";
    EXPECT_EQ(st.st_size, off_t(kOld.size()));
    ::close(fd);

    std::vector<uint8_t> bytes;
    ASSERT_TRUE(ReadFileBytes(path, 100, bytes, message)) << message;
    EXPECT_EQ(bytes, kOld);
    EXPECT_FALSE(ReadFileBytes(path, 5, bytes, message));
    EXPECT_FALSE(ReadFileBytes(pipe, 100, bytes, message));
}

TEST(PrivateTemp, FolderIsOwnAndClosedAndCreationIsExclusive) {
    std::string message;
    const std::string folder = PrivateTempFolder(&message);
    ASSERT_FALSE(folder.empty()) << message;
    struct stat st {};
    ASSERT_EQ(::lstat(folder.c_str(), &st), 0);
    EXPECT_TRUE(S_ISDIR(st.st_mode));
    EXPECT_EQ(st.st_uid, ::geteuid());
    EXPECT_EQ(st.st_mode & 077, 0u);

    test::TScratchFolder scratch;
    const std::string victim = scratch.File("victim");
    WriteBytes(victim, kOld);
    fs::create_symlink(victim, scratch.File("planted"));
    EXPECT_LT(CreateFileExclusively(scratch.File("planted"), message), 0);
    EXPECT_LT(CreateFileExclusively(victim, message), 0);
    EXPECT_EQ(ReadBytes(victim), kOld);
    const int fd = CreateFileExclusively(scratch.File("fresh"), message);
    ASSERT_GE(fd, 0) << message;
    ::close(fd);
    EXPECT_EQ(Stat(scratch.File("fresh")).st_mode & 0777, 0600u);
}

} // namespace
} // namespace lw
