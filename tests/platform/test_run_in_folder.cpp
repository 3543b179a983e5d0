// A helper program run in its private folder: that folder is its working and temporary
// folder, and a stop or the time limit ends it together with what it started, at
// once, also when the stop comes before the program has run at all.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <vector>
#include <cstdio>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/RunWait.h"
#include "support/Fixture.h"

namespace {

class RunInFolderTest : public KestrilonTest {
protected:
    // A shell script in the test's folder, run in a folder "run" of its own.
    std::string Script(const std::string& Body) {
        const std::string s = WriteFile("script.sh", "#!/bin/sh\n" + Body);
        chmod(s.c_str(), 0755);
        WriteFile("run/.keep", "");
        return s;
    }
};

TEST_F(RunInFolderTest, TheFolderIsWhereItWorksAndKeepsItsTemporaryFiles) {
    const std::string s = Script("echo \"$TMPDIR $TMP $TEMP $(pwd)\"\n");
    EXPECT_EQ(RunInFolder(s, {}, InDir("run"), "said.txt", TRunBounds{}), TRunResult::Done);
    const std::string f = InDir("run");
    EXPECT_EQ(ReadFile(InDir("run/said.txt")), f + " " + f + " " + f + " " + f + "\n");
}

// Nothing of the user's environment reaches the program: a file it runs could copy a
// variable into what it writes. Its home is the private folder, its locale the C one.
TEST_F(RunInFolderTest, TheProgramHasAnEnvironmentOfItsOwn) {
    setenv("KESTRILON_SECRET", "swordfish", 1);
    // Not even the user's search path: a folder name is text a file could draw.
    const char* path = std::getenv("PATH");
    const std::string keptPath = path ? path : "";
    setenv("PATH", (keptPath + ":/home/swordfish/bin").c_str(), 1);
    const std::string s = Script("env\n");
    EXPECT_EQ(RunInFolder(s, {}, InDir("run"), "said.txt", TRunBounds{}), TRunResult::Done);
    setenv("PATH", keptPath.c_str(), 1);
    unsetenv("KESTRILON_SECRET");
    std::string said = ReadFile(InDir("run/said.txt"));
    std::vector<std::string> names;
    for (size_t a = 0; a < said.size();) {
        size_t b = said.find('\n', a);
        if (b == std::string::npos) b = said.size();
        const std::string l = said.substr(a, b - a);
        names.push_back(l.substr(0, l.find('=')));
        a = b + 1;
    }
    std::sort(names.begin(), names.end());
    // (The shell adds its own PWD, SHLVL and "_".)
    std::erase_if(names, [](const std::string& N) { return N == "PWD" || N == "SHLVL" || N == "_" || N == "OLDPWD"; });
    EXPECT_EQ(names, (std::vector<std::string>{"HOME", "LANG", "LC_ALL", "PATH", "TEMP", "TMP", "TMPDIR"})) << said;
    EXPECT_EQ(said.find("swordfish"), std::string::npos);
    EXPECT_NE(said.find("HOME=" + InDir("run") + "\n"), std::string::npos) << said;
    EXPECT_NE(said.find("LC_ALL=C\n"), std::string::npos) << said;
    EXPECT_NE(said.find("PATH=/usr/local/bin:/usr/bin:/bin\n"), std::string::npos) << said;
}

// The program starts another that would run for half a minute and tells its number;
// both are gone when the run ends, long before.
TEST_F(RunInFolderTest, StopsAndTimeLimitsEndEverythingItStarted) {
    const struct {
        const char* What;
        int TimeoutMs;
        int StopAfterMs;
        TRunResult Want;
    } Cases[] = {
        {"stop before it ran", 60000, 0, TRunResult::Stopped},
        {"stop while it runs", 60000, 300, TRunResult::Stopped},
        {"time limit", 300, 60000, TRunResult::TimedOut},
    };
    for (const auto& C : Cases) {
        SCOPED_TRACE(C.What);
        const std::string s = Script("sleep 30 &\necho $! > kid\nwait\n");
        TRunBounds b;
        b.TimeoutMs = C.TimeoutMs;
        const auto t0 = std::chrono::steady_clock::now();
        const TRunResult r =
            RunInFolder(s, {}, InDir("run"), "", b, [&](int64_t Ms) { return Ms < C.StopAfterMs; });
        EXPECT_EQ(r, C.Want);
        // Not waited for to its half minute (however slow the machine: the bound is far
        // above what the stop takes, and below the program's own time).
        EXPECT_LT(std::chrono::steady_clock::now() - t0, std::chrono::seconds(20));
        const std::string kid = ReadFile(InDir("run/kid"));
        if (!kid.empty()) {
            // A killed program may take a moment to end, and whoever adopted it may not
            // have reaped it yet: a zombie is gone too. Waited for a minute at most, as
            // long as a loaded machine may take.
            const std::string proc = "/proc/" + std::to_string(std::stol(kid)) + "/stat";
            bool gone = false;
            std::string stat;
            for (int i = 0; i < 3000 && !gone; ++i) {
                stat = ReadFile(proc);
                const size_t close = stat.rfind(')');
                gone = stat.empty() || (close != std::string::npos && stat.substr(close + 2, 1) == "Z");
                if (!gone) usleep(20000);
            }
            EXPECT_TRUE(gone) << stat;
        }
        std::remove(InDir("run/kid").c_str());
    }
}

TEST_F(RunInFolderTest, AMissingProgramIsToldApart) {
    EXPECT_EQ(RunInFolder("kestrilon-no-such-program", {}, Dir(), "", TRunBounds{}), TRunResult::NotFound);
}

}  // namespace
