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
#include <vector>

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
        for (const std::string& l : Lines) std::fprintf(To, "%s\n", l.c_str());
        std::fprintf(To, "#jobstate\n");
        std::fflush(To);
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

}  // namespace
