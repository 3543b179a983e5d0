// What SAVE writes, OPEN reads: a job whose tool holds a value the job's reader refuses
// is not written (the file and the drawing stay, the value named), and an opening that
// refuses a job names the backup SAVE kept of it, where the drawing may survive alone.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "core/Glob.h"
#include "core/MainVars.h"
#include "core/ObjRecords.h"
#include "core/UniPoint.h"
#include "platform/ScriptResponder.h"
#include "support/CmdTest.h"

namespace {

namespace fs = std::filesystem;

class JobReadsBackTest : public CmdTest {
protected:
    // A point saved as "job.ydf", backups beside the job.
    void SaveJob() {
        Start();
        Glob.SaveBakFiles = true;
        Glob.BakFilesDir.clear();
        EnPoint.Add(Osy{1, 2}, LayerOrig, MainVars.DataStart, MainVars.DataEnd);
        TScriptResponder S;
        S.ExpectSave(InDir("job.ydf"));
        H->Enter("SAVEAS");
        ASSERT_TRUE(S.Done());
    }
    std::string Job, Bak;
    void SetUp() override {
        CmdTest::SetUp();
        Job = InDir("job.ydf");
        Bak = InDir("job.bak");
    }
};

TEST_F(JobReadsBackTest, AToolValueTheReaderRefusesIsNotSavedAndNamed) {
    SaveJob();
    const std::string Saved = ReadFile(Job);
    // A diameter the tool dialog once took: the job written with it would open no more.
    Glob.Tool[1].SpodniPrumer = 1e309L;
    MainVars.FileSaved = false;
    {
        TScriptResponder R;
        R.ExpectMessage(mrOk, "Výkres nelze uložit: nástroj má hodnotu, kterou by otevření souboru odmítlo (line ");
        H->Enter("SAVE");
        EXPECT_TRUE(R.Done());
    }
    EXPECT_EQ(ReadFile(Job), Saved);
    EXPECT_FALSE(MainVars.FileSaved);
    bool Logged = false;
    for (const std::string& L : TCmdHarness::LogTexts())
        Logged = Logged || L.rfind("Err:Save YDF refused, tool value would not read back (line ", 0) == 0;
    EXPECT_TRUE(Logged);
    // Mended, the job is saved and opens as saved.
    Glob.Tool[1].SpodniPrumer = 2.5L;
    {
        TScriptResponder R;
        H->Enter("SAVE");
        EXPECT_TRUE(R.Shown.empty());
    }
    EXPECT_TRUE(MainVars.FileSaved);
    Glob.Tool[1].SpodniPrumer = 7;
    TScriptResponder R;
    R.ExpectOpen(Job);
    H->Enter("OPEN");
    EXPECT_TRUE(R.Done());
    EXPECT_TRUE(R.Shown.size() == 1u) << ::testing::PrintToString(R.Shown);
    EXPECT_EQ(Glob.Tool[1].SpodniPrumer, 2.5L);
}

TEST_F(JobReadsBackTest, ARefusedOpeningNamesTheJobsBackup) {
    SaveJob();
    EnPoint.Add(Osy{3, 4}, LayerOrig, MainVars.DataStart, MainVars.DataEnd);
    MainVars.FileSaved = false;
    H->Enter("SAVE");
    ASSERT_TRUE(fs::exists(Bak));
    // The job cut short before its drawing ends: the opening refuses it whole.
    std::string Cut = ReadFile(Job);
    Cut.resize(Cut.find("ENDOBJECTS"));
    WriteFile("job.ydf", Cut);
    MainVars.FileSaved = true;
    {
        TScriptResponder R;
        R.ExpectOpen(Job);
        R.ExpectMessage(mrOk, "Záloha úlohy z jejího předchozího uložení: " + Bak);
        H->Enter("OPEN");
        EXPECT_TRUE(R.Done());
    }
    // Without a backup nothing more is said.
    fs::remove(Bak);
    TScriptResponder R;
    R.ExpectOpen(Job);
    R.ExpectMessage(mrOk, "není to úplný soubor YDF");
    H->Enter("OPEN");
    EXPECT_TRUE(R.Done());
    EXPECT_EQ(R.Shown.back().find("Záloha"), std::string::npos);
}

}  // namespace
