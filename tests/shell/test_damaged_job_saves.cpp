// A job opened with a message (parts of its file not read as written) is written over
// its file only on the user's word and with the file kept in the backup first, on every
// road that reaches that file: SAVE, SAVE AS under its own name, another spelling of its
// path or a link to it, EXPORT, and SAVE AS at the program's end.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>

#include "core/Glob.h"
#include "core/MainVars.h"
#include "core/ObjRecords.h"
#include "core/UniPoint.h"
#include "platform/Dialogs.h"
#include "platform/Forms.h"
#include "platform/ScriptResponder.h"
#include "shell/Main.h"
#include "support/CmdTest.h"

namespace {

namespace fs = std::filesystem;

class DamagedJobSavesTest : public CmdTest {
protected:
    // The job saved as "job.ydf", its file damaged (a letter in a number) and opened: the
    // opening tells the line. Damaged: the file's bytes.
    void OpenDamaged() {
        fs::remove(InDir("job.bak"));
        fs::remove(InDir("alias.ydf"));
        if (!H) {
            Start();
            Glob.SaveBakFiles = true;
            Glob.BakFilesDir.clear();
            EnPoint.Add(Osy{1, 2}, LayerOrig, MainVars.DataStart, MainVars.DataEnd);
            TScriptResponder S;
            S.ExpectSave(InDir("job.ydf"));
            H->Enter("SAVEAS");
            ASSERT_TRUE(S.Done());
            Damaged = ReadFile(InDir("job.ydf"));
            const size_t at = Damaged.find("Start x=1.0");
            ASSERT_NE(at, std::string::npos);
            Damaged.replace(at, 11, "Start x=1O0");
        }
        WriteFile("job.ydf", Damaged);
        MainVars.FileSaved = true;
        TScriptResponder R;
        R.ExpectOpen(InDir("job.ydf"));
        R.ExpectMessage(mrOk, "řádek ");
        H->Enter("OPEN");
        ASSERT_TRUE(R.Done());
        ASSERT_TRUE(MainVars.ReadDamaged);
        MainVars.FileSaved = false;
    }
    std::string Damaged;
};

TEST_F(DamagedJobSavesTest, EveryRoadToTheFileKeepsItInTheBackupOnTheUsersWord) {
    const std::string job = InDir("job.ydf"), bak = InDir("job.bak");
    // The question before the file is replaced names the backup it will be kept in.
    const std::string asked = "zůstane v záloze " + bak;
    struct TRoad {
        const char* Name;
        // The save on its road, the question about the damaged file answered Answer.
        std::function<void(TScriptResponder&, int Answer)> Save;
    };
    const TRoad roads[] = {
        {"SAVE",
         [&](TScriptResponder& R, int Answer) {
             R.ExpectMessage(Answer, asked);
             H->Enter("SAVE");
         }},
        {"SAVE AS under its own name",
         [&](TScriptResponder& R, int Answer) {
             R.ExpectSave(job);
             R.ExpectMessage(Answer, asked);
             H->Enter("SAVEAS");
         }},
        {"SAVE AS under another spelling of its path",
         [&](TScriptResponder& R, int Answer) {
             fs::create_directories(InDir("sub"));
             R.ExpectSave(Dir() + "/./sub/../job.ydf");
             R.ExpectMessage(Answer, asked);
             H->Enter("SAVEAS");
         }},
        {"SAVE AS through a link to it",
         [&](TScriptResponder& R, int Answer) {
             fs::remove(InDir("alias.ydf"));
             ASSERT_EQ(::symlink(job.c_str(), InDir("alias.ydf").c_str()), 0);
             R.ExpectSave(InDir("alias.ydf"));
             R.ExpectMessage(mrNo, InDir("alias.ydf") + "  ->  " + job);
             R.ExpectMessage(Answer, asked);
             H->Enter("SAVEAS");
         }},
        {"EXPORT to it",
         [&](TScriptResponder& R, int Answer) {
             R.ExpectSave(job);
             R.ExpectMessage(mrYes, "Přepsat");
             R.ExpectMessage(Answer, asked);
             H->Enter("EXPORT");
         }},
        {"SAVE AS at the program's end",
         [&](TScriptResponder& R, int Answer) {
             R.ExpectModal("EndDialog", mrYes);
             R.ExpectSave(job);
             R.ExpectMessage(Answer, asked);
             TCloseAction action = TCloseAction::caFree;
             H->Form().FormClose(action);
             EXPECT_EQ(action == TCloseAction::caNone, Answer == mrNo);
         }},
    };
    for (const TRoad& road : roads) {
        SCOPED_TRACE(road.Name);
        OpenDamaged();
        if (HasFailure()) return;
        // No: the file stays as it was and nothing is kept for it.
        TScriptResponder R;
        road.Save(R, mrNo);
        EXPECT_TRUE(R.Done());
        EXPECT_EQ(ReadFile(job), Damaged);
        EXPECT_FALSE(fs::exists(bak));
        // Yes: the file as it was is in the backup, the job as read in the file.
        TScriptResponder Yes;
        road.Save(Yes, mrYes);
        EXPECT_TRUE(Yes.Done());
        EXPECT_EQ(ReadFile(bak), Damaged);
        EXPECT_NE(ReadFile(job), Damaged);
        EXPECT_NE(ReadFile(job).find("ENDOBJECTS"), std::string::npos);
    }
}

}  // namespace
