/*
 * Tests the log ring kept by UniLog. WriteLog puts a "[hh:nn:ss.zzz] " time stamp in front of each
 * text and stores the line in a ring whose slot count SetLogLength sets, moving LogWriteIndex on
 * and wrapping it. SaveLogFile writes the filled slots oldest first, with CRLF line ends, to a
 * file under the program folder's Logs folder. LogNewestLines lists the newest lines oldest first,
 * and a listener set by SetLogListener hears each line. The "FirstEntry" text turns on a mode that
 * writes each line through to the file until the init-end line.
 */
#include <ctime>
#include <cstdio>
#include <filesystem>
#include <iterator>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "core/Glob.h"
#include "core/UniLog.h"
#include "support/Fixture.h"

namespace {

// Adds nothing to the shared fixture, so each test starts from its state: the default ring length
// and a program folder inside Dir().
class LogTest : public KestrilonTest {};

// The text of a stored line behind its "[hh:nn:ss.zzz] " stamp.
std::string Body(const std::string& Line) { return Line.size() > 15 ? Line.substr(15) : ""; }

// Splits on CRLF only, and a final CRLF adds no empty element: "a\r\nb\r\n" gives {"a", "b"},
// while text with no final CRLF becomes the last element.
std::vector<std::string> FileLines(const std::string& Content) {
    std::vector<std::string> Out;
    size_t p = 0;
    while (p < Content.size()) {
        size_t e = Content.find("\r\n", p);
        if (e == std::string::npos) {
            Out.push_back(Content.substr(p));
            break;
        }
        Out.push_back(Content.substr(p, e - p));
        p = e + 2;
    }
    return Out;
}

TEST_F(LogTest, LineCarriesTimeStampAndTextAsPassed) {
    WriteLog("Sys:ComMove Start");
    const std::string& L = LogRing()[0];
    EXPECT_TRUE(std::regex_match(L, std::regex(R"(\[\d\d:\d\d:\d\d\.\d\d\d\] Sys:ComMove Start)"))) << L;
    EXPECT_EQ(LogLastText(), "Sys:ComMove Start");
    EXPECT_EQ(LogWriteIndex(), 1);
    EXPECT_EQ(static_cast<int>(LogRing().size()), DefaultLogLength);
}

// Lines logged one right after another for a while (long enough for the log to take the
// time of most of them without the clock) each carry the clock's time of their own
// moment: no earlier than the clock read just before, no later than the one just after.
TEST_F(LogTest, EveryStampIsTheClockOfItsMoment) {
    // Formats the wall clock as a zero-padded, fixed-width hh:mm:ss.mmm, with the milliseconds cut
    // from the nanoseconds, so plain string comparison orders two readings taken on the same day.
    const auto now = [] {
        timespec ts{};
        clock_gettime(CLOCK_REALTIME, &ts);
        tm t{};
        localtime_r(&ts.tv_sec, &t);
        char b[16];
        std::snprintf(b, sizeof b, "%02d:%02d:%02d.%03d", t.tm_hour, t.tm_min, t.tm_sec, int(ts.tv_nsec / 1000000));
        return std::string(b);
    };
    SetLogLength(2);
    std::string first = now(), before, after;
    int lines = 0, late = 0;
    std::set<std::string> stamps;
    // Runs until sixty different millisecond stamps have been seen, with five million lines as a
    // cap, so the check spans many clock ticks.
    while (stamps.size() < 60 && lines < 5000000) {
        before = now();
        WriteLog("Out:Pline End");
        after = now();
        // Characters 1 to 12 are the "hh:nn:ss.zzz" stamp inside the brackets.
        const std::string stamp = LogNewestLines(1).back().substr(1, 12);
        ++lines;
        stamps.insert(stamp);
        // Across midnight the texts do not order.
        if (before <= after && !(before <= stamp && stamp <= after)) ++late;
    }
    EXPECT_EQ(late, 0) << "of " << lines << " lines, from " << first;
    EXPECT_GE(stamps.size(), 60u);
}

// In three slots the fourth line, D, overwrites slot 0 and the write index moves to 1. The file
// starts at that index, giving B, C, D.
TEST_F(LogTest, RingWrapsAndFileListsOldestFirst) {
    SetLogLength(3);
    for (const char* t : {"A", "B", "C", "D"}) WriteLog(t);
    EXPECT_EQ(Body(LogRing()[0]), "D");
    EXPECT_EQ(LogWriteIndex(), 1);
    ASSERT_TRUE(SaveLogFile());
    auto Lines = FileLines(ReadFile(LogFilePath()));
    ASSERT_EQ(Lines.size(), 3u);
    EXPECT_EQ(Body(Lines[0]), "B");
    EXPECT_EQ(Body(Lines[1]), "C");
    EXPECT_EQ(Body(Lines[2]), "D");
}

// Slots 2 to 4 were never written, so they are left out of the file, and the last line still ends
// in CRLF.
TEST_F(LogTest, FileSkipsEmptySlotsBeforeTheRingFills) {
    SetLogLength(5);
    WriteLog("first");
    WriteLog("second");
    ASSERT_TRUE(SaveLogFile());
    const std::string Content = ReadFile(LogFilePath());
    auto Lines = FileLines(Content);
    ASSERT_EQ(Lines.size(), 2u);
    EXPECT_EQ(Body(Lines[0]), "first");
    EXPECT_EQ(Body(Lines[1]), "second");
    EXPECT_EQ(Content.substr(Content.size() - 2), "\r\n");
}

TEST_F(LogTest, SaveCreatesTheLogsFolder) {
    ASSERT_FALSE(std::filesystem::exists(InDir("Logs")));
    WriteLog("Sys:x");
    ASSERT_TRUE(SaveLogFile());
    EXPECT_TRUE(std::filesystem::is_directory(InDir("Logs")));
    const std::string Path = LogFilePath();
    EXPECT_EQ(Path.rfind(Dir() + "/Logs/Kestrilon-", 0), 0u) << Path;
    EXPECT_EQ(Path.substr(Path.size() - 4), ".log");
    EXPECT_TRUE(std::filesystem::exists(Path));
}

TEST_F(LogTest, SaveWithoutProgramFolderWritesNothing) {
    Glob.ProgramDir.clear();
    WriteLog("Sys:x");
    EXPECT_FALSE(SaveLogFile());
}

// The FirstEntry text is stored as a dated separator line, while LogLastText still reports the
// text that was passed.
TEST_F(LogTest, FirstEntryFlushesEveryLineUntilInitEnd) {
    WriteLog("FirstEntry");
    EXPECT_TRUE(LogFlushMode());
    EXPECT_TRUE(std::regex_match(LogRing()[0],
                                 std::regex(R"(\[\d\d:\d\d:\d\d\.\d\d\d\] -----\[\d\d\.\d\d\.\d{4}\]-----)")))
        << LogRing()[0];
    EXPECT_EQ(LogLastText(), "FirstEntry");

    WriteLog("Sys:loading");
    auto Lines = FileLines(ReadFile(LogFilePath()));
    ASSERT_EQ(Lines.size(), 2u);  // written through without SaveLogFile
    EXPECT_EQ(Body(Lines[1]), "Sys:loading");

    // Neither the init-end line nor the lines after it are written through: the file keeps its two
    // lines.
    WriteLog("Sys:System init End");
    EXPECT_FALSE(LogFlushMode());
    WriteLog("Sys:after");
    EXPECT_EQ(FileLines(ReadFile(LogFilePath())).size(), 2u);
}

// Text that only looks like the separator line does not turn on flush mode, and no file is
// created.
TEST_F(LogTest, DatedLineWrittenAsTextDoesNotFlush) {
    WriteLog("-----[" + ShortDateText() + "]-----");
    EXPECT_FALSE(LogFlushMode());
    EXPECT_FALSE(std::filesystem::exists(LogFilePath()));
}

// The default ring holds all 900 lines, so asking for 2000 returns 900, and the newest 800 start
// at L100.
TEST_F(LogTest, NewestLinesAreTheLastOnesOldestFirst) {
    for (int i = 0; i < 900; ++i) WriteLog("L" + std::to_string(i));
    auto Shown = LogNewestLines(800);
    ASSERT_EQ(Shown.size(), 800u);
    EXPECT_EQ(Body(Shown.front()), "L100");
    EXPECT_EQ(Body(Shown.back()), "L899");
    EXPECT_EQ(LogNewestLines(2000).size(), 900u);
    EXPECT_TRUE(LogNewestLines(0).empty());
}

// 1050 writes into 100 slots leave exactly L950 to L1049.
TEST_F(LogTest, RingNeverGrowsAndNewestSurvive) {
    SetLogLength(100);
    for (int i = 0; i < 1050; ++i) WriteLog("L" + std::to_string(i));
    EXPECT_EQ(LogRing().size(), 100u);
    auto All = LogNewestLines(1000);
    ASSERT_EQ(All.size(), 100u);
    EXPECT_EQ(Body(All.front()), "L950");
    EXPECT_EQ(Body(All.back()), "L1049");
}

// Growing keeps the stored slots and leaves the new slots empty; a length of 0 becomes one slot,
// which the next line fills.
TEST_F(LogTest, ResizingKeepsLinesAndEmptiesNewSlots) {
    SetLogLength(2);
    WriteLog("A");
    WriteLog("B");  // write index wraps to 0
    SetLogLength(4);
    EXPECT_EQ(Body(LogRing()[0]), "A");
    EXPECT_TRUE(LogRing()[2].empty());
    EXPECT_TRUE(LogRing()[3].empty());
    SetLogLength(3);
    WriteLog("C");
    SetLogLength(0);  // clamped to one slot
    EXPECT_EQ(LogRing().size(), 1u);
    WriteLog("D");
    EXPECT_EQ(Body(LogRing()[0]), "D");
}

// Short and long lines take turns in slots that each held the other kind before; the
// ring shrinks over them and grows again: every listing gives each line whole.
TEST_F(LogTest, LinesOfAnyLengthSurviveRoundsAndResizing) {
    // Twenty texts go through three slots, so each slot is overwritten by texts of different
    // lengths, some far longer than others.
    SetLogLength(3);
    const size_t lengths[] = {1, 300, 112, 113, 114, 100, 5000, 2};
    std::vector<std::string> texts;
    for (int i = 0; i < 20; ++i) {
        const size_t n = lengths[size_t(i) % std::size(lengths)];
        texts.push_back(std::string(n, char('a' + i % 26)));
        WriteLog(texts.back());
    }
    const auto Bodies = [](const std::vector<std::string>& Lines) {
        std::vector<std::string> b;
        for (const std::string& l : Lines) b.push_back(Body(l));
        return b;
    };
    const std::vector<std::string> last3(texts.end() - 3, texts.end());
    EXPECT_EQ(Bodies(LogNewestLines(10)), last3);
    ASSERT_TRUE(SaveLogFile());
    EXPECT_EQ(Bodies(FileLines(ReadFile(LogFilePath()))), last3);
    // The first slot keeps its line; the others, a long one among them, go.
    EXPECT_EQ(Body(LogRing()[2]), texts[17]);
    SetLogLength(1);
    SetLogLength(4);
    ASSERT_EQ(LogRing().size(), 4u);
    EXPECT_EQ(Body(LogRing()[0]), texts[18]);
    for (size_t i = 1; i < 4; ++i) EXPECT_TRUE(LogRing()[i].empty()) << i;
    WriteLog(std::string(700, 'z'));
    WriteLog("short");
    EXPECT_EQ(Bodies(LogNewestLines(10)), (std::vector<std::string>{std::string(700, 'z'), "short"}));
}

// Records each call as the stored stamped line and the text as passed.
std::vector<std::pair<std::string, std::string>> Heard;
void Listen(const std::string& Line, const std::string& Text) { Heard.emplace_back(Line, Text); }

// Once the listener is cleared nothing more is heard, so only the first line is recorded.
TEST_F(LogTest, ListenerHearsEveryLine) {
    Heard.clear();
    SetLogListener(&Listen);
    WriteLog("Usr:LINE");
    SetLogListener(nullptr);
    WriteLog("Usr:unheard");
    ASSERT_EQ(Heard.size(), 1u);
    EXPECT_EQ(Heard[0].first, LogRing()[0]);
    EXPECT_EQ(Heard[0].second, "Usr:LINE");
}

}  // namespace
