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

// SAVE AS onto a job another program is saving at that moment takes the job's lock as
// SAVE does: told, and each answer keeps the work; waited for, a file the other program
// saved meanwhile is asked about again, not replaced on the earlier word.
TEST_F(SaveLockTest, SaveAsOntoAJobAnotherProgramIsSavingWaitsAndAsks) {
    const std::string theirs = WriteFile("theirs.ydf", "the other program's job\r\n");
    const std::string saved = "the other program's save\r\n";
    const struct {
        int AtBusy, AtSaved;  // the answers to "being saved" and "saved meanwhile" (0: not asked)
        const char* Holds;    // what theirs.ydf holds after
    } Cases[] = {
        {mrCancel, 0, "the other program's job"},
        {mrNo, 0, "the other program's job"},  // another name: mine.ydf
        {mrYes, mrCancel, "the other program's save"},
        {mrYes, mrNo, "Start x=2.0 y=0.0"},
    };
    for (const auto& C : Cases) {
        SCOPED_TRACE(std::to_string(C.AtBusy) + " " + std::to_string(C.AtSaved));
        WriteFile("theirs.ydf", "the other program's job\r\n");
        Glob.JmSouboru = "job";
        MainVars.FileSaved = false;
        TLockHolder other(theirs);
        ASSERT_TRUE(other.Held());
        // The other program's save ends while this one waits.
        Moments->Count = 0;
        Moments->Each = [&](int Count) {
            if (Count != JobLockLooks + 1) return;
            WriteFile("theirs.ydf", saved);
            other.Release();
        };
        TScriptResponder R;
        R.ExpectSave(theirs);
        R.ExpectMessage(mrYes, "Přepsat");
        R.ExpectMessage(C.AtBusy, "Soubor " + theirs + " " + Busy);
        if (C.AtBusy == mrNo) R.ExpectSave(InDir("mine.ydf"));
        if (C.AtSaved) R.ExpectMessage(C.AtSaved, "Soubor " + theirs + " mezitím uložil jiný program");
        H->Enter("SAVEAS");
        EXPECT_TRUE(R.Done());
        EXPECT_NE(ReadFile(theirs).find(C.Holds), std::string::npos);
        const bool savedHere = C.AtBusy == mrNo || C.AtSaved == mrNo;
        EXPECT_EQ(MainVars.FileSaved, savedHere);
        EXPECT_EQ(Glob.JmSouboru, C.AtBusy == mrNo ? "mine" : savedHere ? "theirs" : "job");
        if (C.AtBusy == mrNo) EXPECT_TRUE(HoldsSecondPoint(InDir("mine.ydf")));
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
