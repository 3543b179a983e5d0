// Two programs on one job, each typed into as a user types: the later SAVE finds the
// file changed by the other and asks; none of the answers loses the other's work without
// the user's word.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "core/FileLock.h"
#include "support/Fixture.h"

namespace {

// A program running cmdscript on a program folder, fed line by line.
class TLiveProgram {
public:
    explicit TLiveProgram(const std::string& Folder) {
        // Closed on exec: the other program must not hold this one's input open.
        int in[2], out[2];
        if (pipe2(in, O_CLOEXEC) != 0 || pipe2(out, O_CLOEXEC) != 0) return;
        Pid = fork();
        if (Pid == 0) {
            dup2(in[0], 0);
            dup2(out[1], 1);
            freopen("/dev/null", "w", stderr);
            close(in[1]);
            close(out[0]);
            execl(CMDSCRIPT_PATH, "cmdscript", Folder.c_str(), static_cast<char*>(nullptr));
            _exit(127);
        }
        close(in[0]);
        close(out[1]);
        To = fdopen(in[1], "w");
        From = fdopen(out[0], "r");
    }
    ~TLiveProgram() { Quit(); }

    // Types the lines, then waits until the program has run them; what they printed
    // (the dialogs shown among it).
    std::string Run(const std::vector<std::string>& Lines) {
        Send(Lines);
        return Finish();
    }
    // Types the lines without waiting for them.
    void Send(const std::vector<std::string>& Lines) {
        for (const std::string& l : Lines) std::fprintf(To, "%s\n", l.c_str());
        std::fprintf(To, "#jobstate\n");
        std::fflush(To);
    }
    // The program ends at once, as when it is killed: nothing of its end runs.
    void Kill() {
        if (Pid <= 0) return;
        ::kill(Pid, SIGKILL);
        int status = 0;
        waitpid(Pid, &status, 0);
        Pid = -1;
        std::fclose(To);
        std::fclose(From);
    }
    // Reads what the program prints until a line holding Text (a question it asks while
    // its command still runs), or until the lines sent have run without it; what it
    // printed, that line included.
    std::string ReadUntil(const std::string& Text) {
        std::string printed;
        char buf[4096];
        while (std::fgets(buf, sizeof buf, From)) {
            if (std::string(buf).rfind("JOB ", 0) == 0) {
                Finished = true;
                break;
            }
            printed += buf;
            if (std::string(buf).find(Text) != std::string::npos) break;
        }
        return printed;
    }
    // Waits until the lines sent have run; what they printed.
    std::string Finish() {
        if (std::exchange(Finished, false)) return {};
        std::string printed;
        char buf[4096];
        while (std::fgets(buf, sizeof buf, From)) {
            const std::string line = buf;
            if (line.rfind("JOB ", 0) == 0) break;
            printed += line;
        }
        return printed;
    }
    // The program ends as at the end of its script; its exit status.
    int Quit() {
        if (Pid <= 0) return -1;
        std::fclose(To);
        std::fclose(From);
        int status = 0;
        waitpid(Pid, &status, 0);
        Pid = -1;
        return status;
    }

private:
    pid_t Pid = -1;
    FILE* To = nullptr;
    FILE* From = nullptr;
    bool Finished = false;  // ReadUntil met the end of the lines sent
};

// A line typed from (X, 0) to (X, 9).
std::vector<std::string> Line(int X) {
    const std::string x = std::to_string(X);
    return {"LINE", x + " 0", x + " 9", ""};
}

std::vector<std::string> operator+(std::vector<std::string> A, const std::vector<std::string>& B) {
    A.insert(A.end(), B.begin(), B.end());
    return A;
}

using TwoProgramsOneJob = KestrilonTest;

TEST_F(TwoProgramsOneJob, TheLaterSaveAsksAndNothingIsLost) {
    const std::string job = InDir("job.ydf");
    auto holds = [this](const std::string& File, int X) {
        return ReadFile(InDir(File)).find("Start x=" + std::to_string(X) + ".0 y=0.0") != std::string::npos;
    };
    const char* asked = "#dialog message:Soubor ";
    TLiveProgram a(Dir()), b(Dir());
    a.Run(Line(1) + std::vector<std::string>{"#file " + job, "SAVEAS"});
    ASSERT_TRUE(holds("job.ydf", 1));
    b.Run({"#file " + job, "OPEN"});
    // A saves again: the file is its own, no question.
    EXPECT_EQ(a.Run(Line(2) + std::vector<std::string>{"SAVE"}).find(asked), std::string::npos);
    ASSERT_TRUE(holds("job.ydf", 2));

    // B's SAVE is asked. Cancel: nothing written.
    std::string printed = b.Run(Line(3) + std::vector<std::string>{"#answer CANCEL", "SAVE"});
    EXPECT_NE(printed.find(asked), std::string::npos) << printed;
    EXPECT_NE(printed.find("změnil jiný program"), std::string::npos) << printed;
    EXPECT_TRUE(holds("job.ydf", 2));
    EXPECT_FALSE(holds("job.ydf", 3));
    // Another name: B's work goes there, A's file stays.
    printed = b.Run({"#answer YES", "#file " + InDir("jobB.ydf"), "SAVE"});
    EXPECT_NE(printed.find(asked), std::string::npos) << printed;
    EXPECT_TRUE(holds("jobB.ydf", 3) && holds("jobB.ydf", 1) && !holds("jobB.ydf", 2));
    EXPECT_TRUE(holds("job.ydf", 2) && !holds("job.ydf", 3));

    // Overwrite: B opens the job again, A saves a change, B overwrites it on purpose;
    // the backup keeps A's.
    b.Run({"#file " + job, "OPEN"});
    a.Run(Line(4) + std::vector<std::string>{"SAVE"});
    printed = b.Run(Line(5) + std::vector<std::string>{"#answer NO", "SAVE"});
    EXPECT_NE(printed.find(asked), std::string::npos) << printed;
    EXPECT_TRUE(holds("job.ydf", 5) && !holds("job.ydf", 4));
    EXPECT_TRUE(holds("job.bak", 4));
    // B's own save is B's file now: its next SAVE is not asked.
    EXPECT_EQ(b.Run(Line(6) + std::vector<std::string>{"SAVE"}).find(asked), std::string::npos);
    EXPECT_TRUE(holds("job.ydf", 6));

    EXPECT_EQ(a.Quit(), 0);
    EXPECT_EQ(b.Quit(), 0);
}

// Two programs on one job, each with a line of its own, SAVE at the same moment: they
// find the job's lock held here, are told that another program is saving and wait for it
// (each has asked before the lock is given back), then go together. One saves, the other
// finds the file changed and is asked: under another name its line is kept there. Round
// after round, neither line is lost and one program is asked. Every other round the
// second program reaches the job through a link to it: one job by two names has one lock.
TEST_F(TwoProgramsOneJob, SavesAtTheSameMomentAskTheLaterOne) {
    const std::string job = InDir("job.ydf"), link = InDir("link.ydf");
    ASSERT_EQ(::symlink(job.c_str(), link.c_str()), 0);
    auto holds = [this](const std::string& File, int X) {
        return ReadFile(InDir(File)).find("Start x=" + std::to_string(X) + ".0 y=0.0") != std::string::npos;
    };
    {
        TLiveProgram first(Dir());
        first.Run(Line(1) + std::vector<std::string>{"#file " + job, "SAVEAS"});
    }
    ASSERT_TRUE(holds("job.ydf", 1));
    const char* asked = "změnil jiný program";
    const char* locked = "právě ukládá jiný program";
    constexpr int Rounds = 6;
    for (int round = 0; round < Rounds; ++round) {
        SCOPED_TRACE(round);
        const int xa = 10 + 2 * round, xb = xa + 1;
        const std::string otherA = "a" + std::to_string(round) + ".ydf", otherB = "b" + std::to_string(round) + ".ydf";
        TLiveProgram a(Dir()), b(Dir());
        a.Run(std::vector<std::string>{"#file " + job, "OPEN"} + Line(xa));
        b.Run(std::vector<std::string>{"#file " + (round % 2 ? link : job), "OPEN"} + Line(xb));
        const std::string before = ReadFile(job);
        std::string printedA, printedB;
        {
            TFileLock held(job);
            ASSERT_TRUE(held.Held());
            // Wait for the lock, then another name when the job was changed meanwhile.
            a.Send({"#answer YES", "#answer YES", "#file " + InDir(otherA), "SAVE"});
            b.Send({"#answer YES", "#answer YES", "#file " + InDir(otherB), "SAVE"});
            // Both are told and wait; nothing is written while the lock is held here.
            printedA = a.ReadUntil(locked);
            printedB = b.ReadUntil(locked);
            ASSERT_NE(printedA.find(locked), std::string::npos) << printedA;
            ASSERT_NE(printedB.find(locked), std::string::npos) << printedB;
            ASSERT_EQ(ReadFile(job), before) << "a SAVE went on while another program held the job's lock";
        }
        printedA += a.Finish();
        printedB += b.Finish();
        const bool askedA = printedA.find(asked) != std::string::npos;
        const bool askedB = printedB.find(asked) != std::string::npos;
        EXPECT_NE(askedA, askedB) << printedA << "\n----\n" << printedB;
        // The one not asked saved the job; the one asked kept its line under its other name.
        const int saved = askedA ? xb : xa, kept = askedA ? xa : xb;
        EXPECT_TRUE(holds("job.ydf", saved));
        EXPECT_FALSE(holds("job.ydf", kept));
        EXPECT_TRUE(holds(askedA ? otherA : otherB, kept));

        EXPECT_EQ(a.Quit(), 0);
        EXPECT_EQ(b.Quit(), 0);
    }
}

// Two programs on one program folder each keep a recovery copy of their own: the second
// one's autosave does not replace the first one's. A program killed leaves its copy, which
// the next start offers; a program that ended leaves none to offer.
TEST_F(TwoProgramsOneJob, EachProgramKeepsItsOwnRecoveryCopy) {
    auto holds = [this](const std::string& File, int X) {
        return ReadFile(InDir(File)).find("Start x=" + std::to_string(X) + ".0 y=0.0") != std::string::npos;
    };
    TLiveProgram a(Dir()), b(Dir());
    a.Run(Line(1) + std::vector<std::string>{"#timer"});
    b.Run(Line(2) + std::vector<std::string>{"#timer"});
    // The two started together: which took the first copy's name is theirs to settle.
    const bool aFirst = holds("AutoSave.ydf", 1);
    const std::string copyA = aFirst ? "AutoSave.ydf" : "AutoSave2.ydf", copyB = aFirst ? "AutoSave2.ydf" : "AutoSave.ydf";
    EXPECT_TRUE(holds(copyA, 1));
    EXPECT_TRUE(holds(copyB, 2));
    // Again, after the other one's: each its own, no question.
    EXPECT_EQ(a.Run(Line(3) + std::vector<std::string>{"#timer"}).find("#dialog"), std::string::npos);
    EXPECT_EQ(b.Run(Line(4) + std::vector<std::string>{"#timer"}).find("#dialog"), std::string::npos);
    EXPECT_TRUE(holds(copyA, 3) && !holds(copyA, 4));
    EXPECT_TRUE(holds(copyB, 4) && !holds(copyB, 3));

    a.Kill();
    EXPECT_EQ(b.Quit(), 0);
    // The next program is offered the killed one's copy (kept: the answer is no), not the
    // copy of the one that ended, and writes its own copy in the ended one's place.
    TLiveProgram c(Dir());
    const std::string printed = c.Run(Line(5) + std::vector<std::string>{"#timer"});
    EXPECT_NE(printed.find("#dialog message:Program, který nebyl řádně ukončen, zanechal záložní kopii své práce:\r\n" +
                           InDir(copyA)),
              std::string::npos)
        << printed;
    EXPECT_EQ(printed.find(copyB), std::string::npos) << printed;
    EXPECT_TRUE(holds(copyA, 3));
    EXPECT_TRUE(holds(copyB, 5));
    EXPECT_EQ(c.Quit(), 0);
}

// A program that ended leaves its recovery copy behind; the next program takes that slot
// and is killed before its first autosave: the copy is the ended program's, not the
// killed one's work, and the start after offers nothing.
TEST_F(TwoProgramsOneJob, AnEndedProgramsCopyIsNotOfferedAsAKilledOnes) {
    {
        TLiveProgram a(Dir());
        a.Run(Line(1) + std::vector<std::string>{"#timer"});
        EXPECT_EQ(a.Quit(), 0);
    }
    ASSERT_NE(ReadFile(InDir("AutoSave.ydf")).find("Start x=1.0 y=0.0"), std::string::npos);
    {
        TLiveProgram b(Dir());
        b.Run(Line(2));
        b.Kill();
    }
    TLiveProgram c(Dir());
    const std::string printed = c.Run(Line(3) + std::vector<std::string>{"#timer"});
    EXPECT_EQ(printed.find("nebyl řádně ukončen"), std::string::npos) << printed;
    EXPECT_NE(ReadFile(InDir("AutoSave.ydf")).find("Start x=3.0 y=0.0"), std::string::npos);
    EXPECT_EQ(c.Quit(), 0);
}

}  // namespace
