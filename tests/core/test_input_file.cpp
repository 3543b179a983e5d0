// Files the user picks to read: a FIFO, a device or a folder is refused at once, without
// waiting for a writer and without reading; a file larger than its reader takes is
// refused before a byte of it is read, its size named.
#include <gtest/gtest.h>

#include <csignal>
#include <string>
#include <vector>
#include <sys/stat.h>
#include <unistd.h>

#include "core/InputFile.h"
#include "core/TextFile.h"
#include "formats/ImportKind.h"
#include "support/Fixture.h"

namespace {

using InputFileTest = KestrilonTest;

// A test that would wait for ever on a FIFO ends the test program instead of the suite's
// time.
struct TDeadline {
    explicit TDeadline(unsigned Seconds) { alarm(Seconds); }
    ~TDeadline() { alarm(0); }
};

TEST_F(InputFileTest, NoFileIsOpenedForEverNorRead) {
    const TDeadline deadline(20);
    const std::string fifo = InDir("plot.eps");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const std::string sparse = InDir("huge.eps");
    WriteFile("huge.eps", "%!PS-Adobe-3.0 EPSF-3.0\n");
    ASSERT_EQ(truncate(sparse.c_str(), int64_t(3) << 30), 0);  // 3 GB of holes
    const std::string small = WriteFile("small.plt", "IN;PU0,0;PD40,40;PU;");
    const struct {
        std::string Path;
        TInputState Want;
    } cases[] = {
        {fifo, TInputState::NotAFile},
        {Dir(), TInputState::NotAFile},
        {"/dev/zero", TInputState::NotAFile},
        {"/dev/null", TInputState::NotAFile},
        {InDir("none.plt"), TInputState::Missing},
        {sparse, TInputState::TooLarge},
        {small, TInputState::Ok},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Path);
        std::string bytes = "old";
        const TInputFile f = ReadInputFile(c.Path, MaxEpsBytes, bytes);
        EXPECT_EQ(f.State, c.Want);
        EXPECT_EQ(InspectInputFile(c.Path, MaxEpsBytes).State, c.Want);
        EXPECT_EQ(bytes.empty(), c.Want != TInputState::Ok);
        TInputFile k;
        const TImportKind kind = ImportKindOfFile(c.Path, k);
        // The kind is told from the head of a file of any size.
        EXPECT_EQ(k.State, c.Want == TInputState::TooLarge ? TInputState::Ok : c.Want);
        if (c.Path == small) EXPECT_EQ(kind, TImportKind::Hpgl);
        // The program's other text files are read from regular files only, too.
        std::string any;
        if (c.Want != TInputState::TooLarge) EXPECT_EQ(ReadFileBytes(c.Path, any), c.Want == TInputState::Ok);
    }
    const TInputFile big = InspectInputFile(sparse, MaxEpsBytes);
    EXPECT_EQ(big.Size, uint64_t(3) << 30);
    const std::string said = InputRefusalText(sparse, big, MaxEpsBytes);
    EXPECT_NE(said.find("3,0 GB"), std::string::npos) << said;
    EXPECT_NE(said.find("256 MB"), std::string::npos) << said;
    EXPECT_NE(InputRefusalText(fifo, InspectInputFile(fifo, MaxEpsBytes), MaxEpsBytes).find("není soubor"),
              std::string::npos);
}

// Every file the program reads for itself (settings, tables, tool files, the job) comes
// through one reading: its limit is checked before a byte is read and named with the
// size, and a file that gives more bytes than it told (one growing while it is read, or
// a file of the system's that tells no size) is read no further than one byte past it.
TEST_F(InputFileTest, ProgramFilesAreReadWithinTheirLimit) {
    const TDeadline deadline(20);
    const std::string sparse = WriteFile("huge.geo", "[Geo]\n");
    ASSERT_EQ(truncate(sparse.c_str(), int64_t(3) << 30), 0);
    const std::string fifo = InDir("tool.set");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    std::vector<std::string> lines{"old"};
    TReadRefusal why;
    EXPECT_FALSE(ReadTextLines(sparse, lines, TextFileMaxBytes, &why));
    EXPECT_TRUE(lines.empty());
    std::string said = why.TextOr("none");
    EXPECT_NE(said.find(sparse), std::string::npos) << said;
    EXPECT_NE(said.find("3,0 GB"), std::string::npos) << said;
    EXPECT_NE(said.find("64 MB"), std::string::npos) << said;
    EXPECT_NE(why.Log().find("limit " + std::to_string(TextFileMaxBytes)), std::string::npos);
    TBigBytes job;
    EXPECT_FALSE(ReadFileBytes(sparse, job, MaxJobBytes, &why));
    EXPECT_NE(why.Text().find("1,0 GB"), std::string::npos) << why.Text();
    // It tells a size of 0 and gives more.
    std::string bytes;
    EXPECT_FALSE(ReadFileBytes("/proc/self/status", bytes, 16, &why));
    EXPECT_TRUE(bytes.empty());
    EXPECT_NE(why.Log().find("file too large, 17 bytes, limit 16"), std::string::npos) << why.Log();
    EXPECT_TRUE(ReadFileBytes("/proc/self/status", bytes, TextFileMaxBytes, &why));
    EXPECT_NE(bytes.find("Pid:"), std::string::npos);
    EXPECT_EQ(why.TextOr("none"), "none");
    // No file: named with its reason; a missing file leaves the caller's own words.
    EXPECT_FALSE(ReadTextLines(fifo, lines, TextFileMaxBytes, &why));
    said = why.TextOr("none");
    EXPECT_NE(said.find(fifo), std::string::npos) << said;
    EXPECT_NE(said.find("není soubor"), std::string::npos) << said;
    EXPECT_FALSE(ReadTextLines(InDir("none.set"), lines, TextFileMaxBytes, &why));
    EXPECT_EQ(why.TextOr("none"), "none");
    EXPECT_TRUE(why.FoundNothing());
}

}  // namespace
