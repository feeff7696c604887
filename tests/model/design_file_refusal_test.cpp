// Damaged, hostile and unreadable files are refused before anything changes;
// a failed save leaves the old file and the flags as they were.
#include <gtest/gtest.h>

#include <grp.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>

#include "model/design_file_extension.h"
#include "model/design_file_fixture.h"
#include "model/memory.h"

namespace lw {
namespace {

using test::TBytes;

// A current-layout file with every section present: one back line and a
// text, a 2 x 1 bitmap and an other-kind object.
test::TCurrentFile FullFile() {
    test::TCurrentFile f;
    f.Cells[{1, 1}] = {3, 3, 1, bsTop};
    f.Lines.push_back({0, 0, 5, 5, 9});
    f.ObjectCount = 3;
    f.Objects.U8(0).I32(1).I32(1).I32(4).I32(2).Text("hi").Fill(50).U8(4);
    f.Objects.U8(1).I32(0).I32(0).I32(2).I32(1).I32(2).I32(1);
    for (int i = 0; i < 6; ++i)
        f.Objects.I16(5);
    f.Objects.U8(9).I32(0).I32(0).I32(1).I32(1);
    return f;
}

std::vector<uint8_t> Cut(std::vector<uint8_t> bytes, size_t size) {
    bytes.resize(size);
    return bytes;
}

std::vector<uint8_t> OldFile(double version, bool names) {
    TBytes b;
    b.Real(SixByteRealFromDouble(version)).Fill(64, 1);
    if (names) b.Fill(15 * 31, 0);
    b.Fill(60000, 0);
    return b.Bytes;
}

struct TRefusal {
    std::string what;
    std::vector<uint8_t> bytes;
    std::string reason; // a fragment of the message
};

std::vector<TRefusal> RefusedFiles() {
    std::vector<TRefusal> cases;
    test::TCurrentFile full = FullFile();
    const std::vector<uint8_t> good = full.Build();
    std::map<std::string, size_t> at = full.Offsets;
    const size_t text = at["objects"];
    const size_t bitmap = text + 17 + 82;
    const size_t other = bitmap + 17 + 8 + 12;

    cases.push_back({"empty file", {}, "it is empty"});
    cases.push_back({"three bytes", Cut(good, 3), "ends early, inside the version"});
    const std::pair<const char*, size_t> cuts[] = {
        {"the design size", at["size"] + 5},
        {"the title", at["title"] + 10},
        {"the colours", at["colours"] + 100},
        {"the thread names", at["names"] + 1000},
        {"the cells", at["cells"]},
        {"the cells", at["cells"] + 30001},
        {"the cells", at["line count"] - 1},
        {"the number of back lines", at["line count"] + 2},
        // The back lines must leave room for the object count and the symbols.
        {"cannot hold the design objects and the symbols", at["lines"] + 4},
        {"cannot hold the design objects and the symbols", at["object count"] + 3},
        {"cannot hold the design objects and the symbols", at["symbols"]},
        {"3 design objects, more than", at["objects"] + 10 + 438},
        {"design object 2 is a picture", at["objects"] + 17 + 438 + 40},
        // The picture of object 2 leaves room for object 3 and the symbols.
        {"design object 2 is a picture", at["end"] - 1},
    };
    for (const auto& [reason, size] : cuts)
        cases.push_back({"cut at " + std::to_string(size), Cut(good, size), reason});
    // Cuts inside each object, with the symbols gone too.
    for (size_t size :
         {text + 5, text + 17 + 40, bitmap + 3, bitmap + 17 + 4, bitmap + 17 + 8 + 5, other + 3}) {
        cases.push_back(
            {"cut in objects at " + std::to_string(size), Cut(good, size), "ends early"});
    }

    test::TCurrentFile plain;
    const std::vector<uint8_t> plainBytes = plain.Build();
    cases.push_back({"no objects, cut in the symbols", Cut(plainBytes, plainBytes.size() - 1),
                     "ends early: the rest cannot hold the design objects"});

    const std::vector<uint8_t> old = OldFile(9.5, true);
    cases.push_back({"old, cut in colours", Cut(old, 6 + 30), "ends early, inside the colours"});
    cases.push_back({"old, cut in names", Cut(old, 6 + 64 + 100), "inside the thread names"});
    cases.push_back({"old, cut in cells", Cut(old, 6 + 64 + 465 + 59999), "inside the cells"});
    cases.push_back(
        {"old 0.2, cut in cells", Cut(OldFile(0.2, false), 6 + 64 + 100), "inside the cells"});

    for (auto [w, h] : {std::pair{151, 100}, {0, 0}, {-150, -100}, {INT32_MAX, INT32_MAX}}) {
        test::TCurrentFile f;
        f.Width = w;
        f.Height = h;
        std::vector<uint8_t> bytes = good;
        // Patch only the size: a real file of that size cannot be built.
        TBytes size;
        size.I32(w).I32(h);
        std::copy(size.Bytes.begin(), size.Bytes.end(), bytes.begin() + 6);
        cases.push_back({"size " + std::to_string(w) + "x" + std::to_string(h), bytes,
                         "is none of the design sizes"});
    }

    auto withCounts = [&](int32_t lines, int32_t objects) {
        test::TCurrentFile f = FullFile();
        f.LineCount = lines;
        f.ObjectCount = objects;
        return f.Build();
    };
    cases.push_back({"back lines -1", withCounts(-1, 3), "negative number of back lines"});
    cases.push_back({"back lines INT32_MIN", withCounts(INT32_MIN, 3), "negative number"});
    cases.push_back(
        {"back lines huge", withCounts(INT32_MAX, 3), "more than the rest of the file"});
    cases.push_back({"back lines one too many", withCounts(60, 3), "more than the rest"});
    cases.push_back({"objects -5", withCounts(1, -5), "negative number of design objects"});
    cases.push_back({"objects huge", withCounts(1, 1000000000), "more than the rest"});
    cases.push_back({"objects one too many", withCounts(1, 30), "more than the rest"});

    auto withObject = [](const TBytes& record) {
        test::TCurrentFile f;
        f.ObjectCount = 1;
        f.Objects = record;
        return f.Build();
    };
    TBytes big;
    big.U8(1).I32(0).I32(0).I32(1).I32(1).I32(100000).I32(100000).Fill(64);
    cases.push_back({"bitmap too big", withObject(big), "larger than the rest of the file"});
    TBytes huge;
    huge.U8(1).I32(0).I32(0).I32(1).I32(1).I32(INT32_MAX).I32(INT32_MAX);
    cases.push_back({"bitmap of INT32_MAX", withObject(huge), "larger than the rest"});
    TBytes eatsSymbols; // its pixels take exactly the bytes the symbols need
    eatsSymbols.U8(1).I32(0).I32(0).I32(1).I32(1).I32(218).I32(0).Fill(438);
    {
        test::TCurrentFile f;
        f.ObjectCount = 1;
        f.Objects = eatsSymbols;
        std::vector<uint8_t> bytes = f.Build();
        bytes.resize(f.Offsets["symbols"]);
        cases.push_back({"bitmap eating the symbols", bytes, "larger than the rest"});
    }
    TBytes negative;
    negative.U8(1).I32(0).I32(0).I32(1).I32(1).I32(-1).I32(3);
    cases.push_back({"bitmap of negative width", withObject(negative), "negative size"});
    TBytes far;
    far.U8(7).I32(2000000000).I32(0).I32(1).I32(1);
    cases.push_back({"object far away", withObject(far), "impossible position or size"});
    TBytes wide;
    wide.U8(0).I32(0).I32(0).I32(-1000001).I32(1).Text("x").Fill(51);
    cases.push_back({"object too wide", withObject(wide), "impossible position or size"});

    // The extension block after the symbols: once its magic is there, it
    // must be whole and sound.
    auto withTail = [](const TBytes& tail) {
        test::TCurrentFile f;
        f.Tail = tail;
        return f.Build();
    };
    auto block = [] {
        TBytes b;
        b.Raw({'L', 'W', 'X', 'B'}).I16(1);
        return b;
    };
    auto record = [](TBytes b, int16_t kind, int32_t length) {
        b.I16(kind).I32(length);
        return b;
    };
    TBytes fabric18 = record(block(), 1, 5).I16(1800).Raw({1, 2, 3});
    const std::vector<uint8_t> goodBlock = withTail(fabric18);
    const struct {
        const char* what;
        std::vector<uint8_t> bytes;
        const char* reason;
    } blocks[] = {
        {"block cut in its version", Cut(goodBlock, goodBlock.size() - 12),
         "ends early, inside the extension block's version"},
        {"block cut in a record head", Cut(goodBlock, goodBlock.size() - 8),
         "ends early, inside extension record 1"},
        {"block cut in the fabric", Cut(goodBlock, goodBlock.size() - 2),
         "extension record 1 gives 5 bytes, more than the rest of the file"},
        {"record length beyond the file", withTail(record(block(), 1, 1000).Fill(5)),
         "extension record 1 gives 1000 bytes, more than the rest of the file"},
        {"record length 2^32 - 1", withTail(record(block(), 77, -1)),
         "gives 4294967295 bytes, more than the rest"},
        {"second record beyond the file",
         withTail(record(record(block(), 77, 2).I16(0), 78, 3).Fill(2)), "extension record 2"},
        {"block of version 2", withTail(TBytes().Raw({'L', 'W', 'X', 'B'}).I16(2)),
         "extension block is of version 2, this program reads version 1"},
        {"fabric record too short", withTail(record(block(), 1, 3).I16(1800).U8(1)),
         "its fabric record is 3 bytes long, not 5"},
        {"fabric count 0", withTail(record(block(), 1, 5).I16(0).Raw({1, 2, 3})),
         "its fabric count, 0 stitches per inch, is not 1 to 100"},
        {"fabric count 100.01", withTail(record(block(), 1, 5).I16(10001).Raw({1, 2, 3})),
         "its fabric count, 100.01 stitches per inch"},
        {"fabric twice",
         withTail(
             record(record(block(), 1, 5).I16(1800).Raw({1, 2, 3}), 1, 5).I16(1400).Raw({1, 2, 3})),
         "gives the fabric twice"},
    };
    for (const auto& b : blocks)
        cases.push_back({b.what, b.bytes, b.reason});
    TBytes many = block();
    for (int32_t i = 0; i <= kMaxExtensionRecords; ++i)
        many.I16(99).I32(0);
    cases.push_back({"too many records", withTail(many), "holds more than 65536 records"});
    return cases;
}

TEST(DesignFileRefusal, DamagedFilesChangeNothing) {
    test::TScratchFolder folder;
    for (const TRefusal& c : RefusedFiles()) {
        SCOPED_TRACE(c.what);
        TDesign d;
        TDesignPalette p;
        test::MakeEditedDesign(d, p);
        const test::TSnapshot before = test::Snap(d, p);
        int announced = 0;
        p.Subscribe([&](const void*) { ++announced; });

        TFileResult r = LoadDesignBytes(d, p, c.bytes, test::Answer(true));
        EXPECT_FALSE(r.Ok);
        EXPECT_FALSE(r.Cancelled);
        EXPECT_NE(r.Message.find(c.reason), std::string::npos) << c.reason << " / " << r.Message;
        EXPECT_NE(r.Message.find("not a usable design file"), std::string::npos) << r.Message;
        EXPECT_EQ(test::Snap(d, p), before);

        // The same through a file and the Open command's reader.
        const std::string path = folder.File("bad.tpz");
        test::WriteBytes(path, c.bytes);
        r = LoadDesign(d, p, path, test::Answer(true), &d);
        EXPECT_FALSE(r.Ok);
        EXPECT_NE(r.Message.find("\"" + path + "\""), std::string::npos) << r.Message;
        EXPECT_NE(r.Message.find(c.reason), std::string::npos) << r.Message;
        EXPECT_EQ(test::Snap(d, p), before);
        EXPECT_EQ(announced, 0);
    }
}

// Files of other kinds say what they are, without the later-version question
// that their first bytes, read as a version, would bring.
TEST(DesignFileRefusal, AFileOfAnotherKindSaysSoWithoutAskingAboutItsVersion) {
    auto with = [](std::string head) {
        std::vector<uint8_t> bytes(head.begin(), head.end());
        bytes.resize(20000, 0);
        return bytes;
    };
    test::TCurrentFile later;
    later.Version = SixByteRealFromDouble(300.0);
    std::vector<uint8_t> laterBadSize = later.Build();
    TBytes size;
    size.I32(1).I32(2);
    std::copy(size.Bytes.begin(), size.Bytes.end(), laterBadSize.begin() + 6);
    const std::pair<std::vector<uint8_t>, const char*> cases[] = {
        {with("\x89PNG\r\n\x1a\n"), "it is a PNG picture (Import makes a design of a picture)"},
        {with("\xFF\xD8\xFF\xE0"), "it is a JPEG picture"},
        {with("GIF89a"), "it is a GIF picture"},
        {with("BM"), "it is a BMP picture"},
        {with("<?xml version=\"1.0\"?><chart>"), "it is an XML file (Import OXS"},
        {laterBadSize, "its first bytes fit no design file"},
    };
    for (const auto& [bytes, reason] : cases) {
        SCOPED_TRACE(reason);
        TDesignFileImage image;
        int asked = 0;
        const TFileResult r = ParseDesignBytes(bytes, image, test::Answer(true, &asked));
        EXPECT_FALSE(r.Ok);
        EXPECT_NE(r.Message.find(reason), std::string::npos) << r.Message;
        EXPECT_EQ(asked, 0);
    }
}

TEST(DesignFileRefusal, TheFullFileItselfLoads) {
    // The refusals above are refusals of damage, not of this file.
    TDesign d;
    TDesignPalette p;
    test::TCurrentFile f = FullFile();
    const TFileResult r = LoadDesignBytes(d, p, f.Build(), {});
    ASSERT_TRUE(r.Ok) << r.Message;
    EXPECT_EQ(d.DesignObjects->Count(), 3);
    EXPECT_EQ(d.ObjectAt(2).Kind, 9);
}

TEST(DesignFileRefusal, UnreadablePathsChangeNothing) {
    test::TScratchFolder folder;
    std::filesystem::create_directory(folder.File("folder.tpz"));
    ASSERT_EQ(::mkfifo(folder.File("pipe.tpz").c_str(), 0600), 0);
    // A sparse file beyond the size limit.
    const std::string huge = folder.File("huge.tpz");
    test::WriteBytes(huge, {0x84});
    std::filesystem::resize_file(huge, kMaxDesignFileBytes + 1);
    const std::pair<std::string, std::string> cases[] = {
        {folder.File("missing.tpz"), "Could not open"},
        {folder.File("no/such/folder.tpz"), "Could not open"},
        {folder.File("folder.tpz"), "is a folder, not a regular file"},
        {"/dev/zero", "is a device, not a regular file"},
        // A FIFO without a writer: a plain open would wait for one forever.
        {folder.File("pipe.tpz"), "is a named pipe, not a regular file"},
        {huge, "far larger than any design"},
        {"", "Could not open"},
    };
    for (const auto& [path, reason] : cases) {
        SCOPED_TRACE(path);
        TDesign d;
        TDesignPalette p;
        test::MakeEditedDesign(d, p);
        const test::TSnapshot before = test::Snap(d, p);
        const TFileResult r = LoadDesign(d, p, path, test::Answer(true), &d);
        EXPECT_FALSE(r.Ok);
        EXPECT_NE(r.Message.find(reason), std::string::npos) << r.Message;
        EXPECT_EQ(test::Snap(d, p), before);
    }
}

TEST(DesignFileRefusal, MemoryShortageAtAnyStepChangesNothing) {
    test::TCurrentFile f = FullFile();
    for (int i = 0; i < 40; ++i)
        f.Lines.push_back({1, 1, 2, 2, 3});
    f.Width = 300;
    f.Height = 200;
    const std::vector<uint8_t> bytes = f.Build();
    int refused = 0;
    for (int64_t successes = 0; successes < 8; ++successes) {
        SCOPED_TRACE(successes);
        TDesign d;
        TDesignPalette p;
        test::MakeEditedDesign(d, p);
        ASSERT_TRUE(SetDesignSize(d, 0));
        const test::TSnapshot before = test::Snap(d, p);
        const int64_t live = LiveBlockCount();
        TFileResult r;
        {
            TAllocationFailureScope scope(successes, -1);
            r = LoadDesignBytes(d, p, bytes, {});
        }
        if (r.Ok) {
            EXPECT_EQ(d.DesignWidth, 300);
            EXPECT_EQ(d.BackLines->Count(), 41);
        } else {
            ++refused;
            EXPECT_NE(r.Message.find("Not enough memory"), std::string::npos) << r.Message;
            EXPECT_EQ(test::Snap(d, p), before);
            EXPECT_EQ(LiveBlockCount(), live);
        }
    }
    EXPECT_GE(refused, 3); // both grids and the collection room can fail
}

// Hostile files that are what they claim but ask for far more than any
// design: the stated limits refuse them with a message before the memory is
// taken; a file at the limits loads.
TEST(DesignFileRefusal, FilesBeyondTheStatedLimitsAreRefused) {
    struct TCase {
        const char* name;
        int32_t lines;
        int32_t objects;
        uint8_t kind;       // of every object
        const char* reason; // nullptr: loads
    };
    const TCase cases[] = {
        {"back lines at the limit", kMaxBackLines, 0, 0, nullptr},
        {"one back line more", kMaxBackLines + 1, 0, 0, "more than the 300000"},
        {"one object more", 0, kMaxDesignObjects + 1, 2, "more than the 300000"},
        // Records of 17 bytes that each take far more memory once read.
        {"objects costing more than the file", 0, 250000, 2, "more memory than any design"},
        {"text objects within the budget", 0, 20000, 0, nullptr},
    };
    for (const TCase& k : cases) {
        SCOPED_TRACE(k.name);
        test::TCurrentFile f;
        f.Lines.assign(size_t(k.lines), {1, 1, 2, 2, 3});
        f.ObjectCount = k.objects;
        for (int32_t i = 0; i < k.objects; ++i) {
            f.Objects.U8(k.kind).I32(0).I32(0).I32(1).I32(1);
            if (k.kind == 0) f.Objects.Text("t").Fill(50).U8(1);
        }
        const std::vector<uint8_t> bytes = f.Build();
        TDesign d;
        TDesignPalette p;
        test::MakeEditedDesign(d, p);
        const test::TSnapshot before = test::Snap(d, p);
        const TFileResult r = LoadDesignBytes(d, p, bytes, {});
        if (!k.reason) {
            EXPECT_TRUE(r.Ok) << r.Message;
            continue;
        }
        EXPECT_FALSE(r.Ok);
        EXPECT_NE(r.Message.find(k.reason), std::string::npos) << r.Message;
        EXPECT_EQ(test::Snap(d, p), before);
    }
}

// ---- Saving -----------------------------------------------------------------

class DesignFileSave : public ::testing::Test {
protected:
    void SetUp() override {
        test::MakeEditedDesign(d, p);
        ASSERT_TRUE(SaveDesign(d, p, folder.File("old.tpz"), {.Sync = false}).Ok);
        old = test::ReadBytes(folder.File("old.tpz"));
        d.Stitch(0, 0) = {1, 1, 1, 0};
        d.Modified = true;
        d.Untitled = true;
    }
    void ExpectFailedAndIntact(const TFileResult& r) {
        EXPECT_FALSE(r.Ok);
        EXPECT_NE(r.Message.find("Could not save"), std::string::npos) << r.Message;
        EXPECT_TRUE(d.Modified);
        EXPECT_TRUE(d.Untitled);
        EXPECT_EQ(test::ReadBytes(folder.File("old.tpz")), old);
    }

    test::TScratchFolder folder;
    TDesign d;
    TDesignPalette p;
    std::vector<uint8_t> old;
};

TEST_F(DesignFileSave, MissingFolder) {
    ExpectFailedAndIntact(SaveDesign(d, p, folder.File("none/x.tpz")));
    EXPECT_EQ(folder.Names(), std::vector<std::string>{"old.tpz"});
}

TEST_F(DesignFileSave, TargetIsAFolder) {
    std::filesystem::create_directory(folder.File("dir.tpz"));
    ExpectFailedAndIntact(SaveDesign(d, p, folder.File("dir.tpz")));
    EXPECT_TRUE(std::filesystem::is_directory(folder.File("dir.tpz")));
    auto names = folder.Names();
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"dir.tpz", "old.tpz"})); // no temporary left
}

TEST_F(DesignFileSave, DiskFullHalfwayKeepsTheOldFile) {
    // A file-size limit makes writes fail part way, as a full disk would,
    // also for root.
    struct rlimit saved {};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    auto* previous = signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = saved;
    small.rlim_cur = 20000;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    const TFileResult r = SaveDesign(d, p, folder.File("old.tpz"));
    setrlimit(RLIMIT_FSIZE, &saved);
    signal(SIGXFSZ, previous);
    ExpectFailedAndIntact(r);
    EXPECT_EQ(folder.Names(), std::vector<std::string>{"old.tpz"});
}

// In a folder the user cannot write, a file the user may write is saved in
// place; one the user may not write is refused and kept.
TEST_F(DesignFileSave, ReadOnlyFolder) {
    const std::string path = folder.File("old.tpz");
    ASSERT_EQ(chmod(folder.Path.c_str(), 0555), 0);
    for (const mode_t mode : {mode_t{0666}, mode_t{0444}}) {
        SCOPED_TRACE(mode);
        ASSERT_EQ(chmod(path.c_str(), mode), 0);
        const std::vector<uint8_t> was = test::ReadBytes(path);
        const int result = test::AsUnprivileged([&] {
            const TFileResult r = SaveDesign(d, p, path);
            if (r.Ok) return d.Modified ? 3 : 0;
            if (r.Message.find("write-protected") != std::string::npos)
                return d.Modified && d.Untitled ? 1 : 4;
            return 2;
        });
        if (mode == 0666) {
            EXPECT_EQ(result, 0);
            EXPECT_EQ(test::ReadBytes(path), DesignFileBytes(d, p));
        } else {
            EXPECT_EQ(result, 1);
            EXPECT_EQ(test::ReadBytes(path), was);
        }
        EXPECT_EQ(folder.Names(), std::vector<std::string>{"old.tpz"});
    }
    chmod(folder.Path.c_str(), 0755);
}

TEST_F(DesignFileSave, SuccessReplacesTheFileAndKeepsItsPermissions) {
    ASSERT_EQ(chmod(folder.File("old.tpz").c_str(), 0640), 0);
    const TFileResult r = SaveDesign(d, p, folder.File("old.tpz"));
    ASSERT_TRUE(r.Ok) << r.Message;
    EXPECT_FALSE(d.Modified);
    EXPECT_FALSE(d.Untitled);
    EXPECT_EQ(test::ReadBytes(folder.File("old.tpz")), DesignFileBytes(d, p));
    struct stat st {};
    ASSERT_EQ(stat(folder.File("old.tpz").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    EXPECT_EQ(folder.Names(), std::vector<std::string>{"old.tpz"});
}

TEST_F(DesignFileSave, ThroughASymbolicLinkReplacesItsTarget) {
    std::filesystem::create_symlink("old.tpz", folder.File("link.tpz"));
    ASSERT_TRUE(SaveDesign(d, p, folder.File("link.tpz")).Ok);
    EXPECT_TRUE(std::filesystem::is_symlink(folder.File("link.tpz")));
    EXPECT_EQ(test::ReadBytes(folder.File("old.tpz")), DesignFileBytes(d, p));
}

TEST_F(DesignFileSave, RelativePathInTheCurrentFolder) {
    const auto cwd = std::filesystem::current_path();
    std::filesystem::current_path(folder.Path);
    const TFileResult r = SaveDesign(d, p, "plain.tpz");
    std::filesystem::current_path(cwd);
    ASSERT_TRUE(r.Ok) << r.Message;
    EXPECT_EQ(test::ReadBytes(folder.File("plain.tpz")), DesignFileBytes(d, p));
}

} // namespace
} // namespace lw
