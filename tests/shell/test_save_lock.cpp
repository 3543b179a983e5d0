// SAVE while another program holds the job's lock (stopped in its own save, on a share
// that stopped answering): a short moment, counted in looks at the lock, then the user is
// asked, and every answer keeps the window's work; and a lock file's name that holds a
// link or a folder is told, not silently used or dropped.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>

#include "core/FileLock.h"
#include "core/Glob.h"
#include "core/MainVars.h"
#include "core/ObjRecords.h"
#include "core/UniPoint.h"
#include "platform/Dialogs.h"
#include "platform/ScriptResponder.h"
#include "core/JobLock.h"
#include "support/CmdTest.h"
#include "support/ChildHolds.h"
#include "support/WindowOver.h"
#include "support/WorkStop.h"

namespace {

namespace fs = std::filesystem;

const char* const Busy = "právě ukládá jiný program";

class SaveLockTest : public CmdTest {
protected:
    void SetUp() override {
        CmdTest::SetUp();
        Start();
        Glob.SaveBakFiles = false;
        Point(1);
        TScriptResponder R;
        R.ExpectSave(Job());
        H->Enter("SAVEAS");
        ASSERT_TRUE(R.Done());
        Saved = ReadFile(Job());
        Point(2);  // the work not saved yet
        MainVars.FileSaved = false;
        Moments = std::make_unique<TMomentsCounted>();
    }
    void TearDown() override {
        Moments.reset();
        CmdTest::TearDown();
    }
    std::string Job() const { return InDir("job.ydf"); }
    static void Point(int X) { EnPoint.Add(Osy{Extended(X), 0}, LayerOrig, MainVars.DataStart, MainVars.DataEnd); }
    bool HoldsSecondPoint(const std::string& File) const {
        return ReadFile(File).find("Start x=2.0 y=0.0") != std::string::npos;
    }
    std::string Saved;
    // The moments the save waits for the lock, counted.
    std::unique_ptr<TMomentsCounted> Moments;
};

// Cancel and another name, then waiting stopped with Escape, then waiting until the other
// program is done: the window is never held longer than the short moment unasked.
TEST_F(SaveLockTest, ALockHeldByAnotherProgramIsToldAndEachAnswerKeepsTheWork) {
    TLockHolder other(Job());
    ASSERT_TRUE(other.Held());
    {
        TScriptResponder R;
        R.ExpectMessage(mrCancel, "Soubor " + Job() + " " + Busy);
        H->Enter("SAVE");
        EXPECT_TRUE(R.Done());
        EXPECT_EQ(Moments->Count, JobLockLooks - 1);  // the short moment, then the question
        EXPECT_FALSE(MainVars.FileSaved);
        EXPECT_EQ(ReadFile(Job()), Saved);
        EXPECT_NE(MainVars.DataEnd, nullptr);
        EXPECT_TRUE(H->LogHas("Err:Job locked by another program (" + Job() + ")"));
    }
    {
        TScriptResponder R;
        R.ExpectMessage(mrNo, Busy);
        R.ExpectSave(InDir("other.ydf"));
        H->Enter("SAVE");
        EXPECT_TRUE(R.Done());
        EXPECT_TRUE(HoldsSecondPoint(InDir("other.ydf")));
        EXPECT_EQ(ReadFile(Job()), Saved);
    }
    // The job is "job" again for the cases below.
    Glob.JmSouboru = "job";
    MainVars.FileSaved = false;
    {
        // Escape stops the waiting; the question comes again.
        TWorkStop Escape(1);
        TScriptResponder R;
        R.ExpectMessage(mrYes, Busy);
        R.ExpectMessage(mrCancel, Busy);
        H->Enter("SAVE");
        EXPECT_TRUE(R.Done());
        EXPECT_GE(TWorkStop::Shown(), 1);
        EXPECT_EQ(ReadFile(Job()), Saved);
        EXPECT_FALSE(MainVars.FileSaved);
    }
    {
        // Waited for: the other program gives the lock back at the third look, and the
        // job is saved.
        Moments->Count = 0;
        Moments->Each = [&](int Count) {
            if (Count == JobLockLooks + 2) other.Release();
        };
        TScriptResponder R;
        R.ExpectMessage(mrYes, Busy);
        H->Enter("SAVE");
        EXPECT_TRUE(R.Done());
        EXPECT_TRUE(MainVars.FileSaved);
        EXPECT_TRUE(HoldsSecondPoint(Job()));
        EXPECT_TRUE(H->LogHas("Sys:Waited for another program's save (" + Job() + ")"));
    }
}

// A lock the other program gives back within the short moment is no question.
TEST_F(SaveLockTest, ALockGivenBackWithinTheMomentIsNoQuestion) {
    TLockHolder other(Job());
    ASSERT_TRUE(other.Held());
    Moments->Each = [&](int Count) {
        if (Count == 2) other.Release();
    };
    TScriptResponder R;
    H->Enter("SAVE");
    EXPECT_TRUE(R.Done());
    EXPECT_TRUE(MainVars.FileSaved);
    EXPECT_TRUE(HoldsSecondPoint(Job()));
}

// Another user put a link or a folder in the lock file's place: the lock is not taken
// through it, the user hears that the job is saved without it, and the link's file stays.
TEST_F(SaveLockTest, ALockFileNameHoldingALinkOrAFolderIsTold) {
    const std::string lock = LockFileOf(Job());
    const std::string outside = WriteFile("elsewhere/their.txt", "theirs\r\n");
    const struct {
        const char* What;
        std::function<void()> Plant;
    } Cases[] = {
        {"je odkaz na jiný soubor", [&] { ASSERT_EQ(::symlink(outside.c_str(), lock.c_str()), 0); }},
        {"není soubor", [&] { fs::create_directories(lock); }},
    };
    for (const auto& C : Cases) {
        SCOPED_TRACE(C.What);
        fs::remove_all(lock);
        C.Plant();
        MainVars.FileSaved = false;
        TScriptResponder R;
        R.ExpectMessage(mrOk, "Zámek " + lock + " " + C.What);
        H->Enter("SAVE");
        EXPECT_TRUE(R.Done());
        EXPECT_TRUE(MainVars.FileSaved);
        EXPECT_TRUE(HoldsSecondPoint(Job()));
        EXPECT_EQ(ReadFile(outside), "theirs\r\n");
        EXPECT_TRUE(fs::exists(fs::symlink_status(lock)));
    }
}

}  // namespace
