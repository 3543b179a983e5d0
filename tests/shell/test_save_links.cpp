// A name whose file is no longer the one this program opened or wrote: another user of a
// shared folder put a symbolic link to a file elsewhere in the job's place, or in the
// place of a file an export is about to replace. SAVE and EXPORT ask as for a file
// another program changed, name the file the write would go to, and write nothing there
// unasked.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>

#include "core/Glob.h"
#include "core/MainVars.h"
#include "core/ObjRecords.h"
#include "core/TextFile.h"
#include "core/UniPoint.h"
#include "platform/Controls.h"
#include "platform/Dialogs.h"
#include "platform/ScriptResponder.h"
#include "shell/Main.h"
#include "support/CmdTest.h"

namespace {

namespace fs = std::filesystem;

class SaveLinksTest : public CmdTest {
protected:
    void SetUp() override {
        CmdTest::SetUp();
        Start();
        EnPoint.Add(Osy{1, 2}, LayerOrig, MainVars.DataStart, MainVars.DataEnd);
        fs::create_directories(InDir("elsewhere"));
    }
    // Name replaced by a link to Target (Target's content Content, none when empty).
    void Plant(const std::string& Name, const std::string& Target, const std::string& Content) {
        if (!Content.empty()) WriteFile(Target, Content);
        fs::remove(InDir(Name));
        ASSERT_EQ(::symlink(InDir(Target).c_str(), InDir(Name).c_str()), 0);
    }
};

// Between OPEN and SAVE the job became a link: each answer does what it says, and the
// question names the file the link leads to, existing or not.
TEST_F(SaveLinksTest, SaveThroughALinkPlantedAfterOpenIsAsked) {
    const std::string victim = "secret of another user\r\n";
    {
        TScriptResponder R;
        R.ExpectSave(InDir("job.ydf"));
        H->Enter("SAVEAS");
        ASSERT_TRUE(R.Done());
    }
    {
        TScriptResponder R;
        R.ExpectOpen(InDir("job.ydf"));
        H->Enter("OPEN");
        ASSERT_TRUE(R.Done());
    }
    for (const char* target : {"elsewhere/victim.txt", "elsewhere/none-yet.txt"}) {
        SCOPED_TRACE(target);
        const bool exists = std::string(target).find("victim") != std::string::npos;
        Plant("job.ydf", target, exists ? victim : "");
        // Cancel: nothing written anywhere, the link stays.
        TScriptResponder R;
        R.ExpectMessage(mrCancel, "změnil jiný program");
        H->Enter("SAVE");
        EXPECT_TRUE(R.Done());
        EXPECT_TRUE(fs::is_symlink(InDir("job.ydf")));
        EXPECT_EQ(ReadFile(InDir(target)), exists ? victim : "");
        EXPECT_EQ(fs::exists(InDir(target)), exists);
        bool logged = false;
        for (const std::string& l : H->LogTexts())
            logged = logged || (l.rfind("Err:File changed by another program (" + InDir("job.ydf") + ", ", 0) == 0 &&
                                l.find(", writes to " + InDir(target) + ")") != std::string::npos);
        EXPECT_TRUE(logged);
        // Another name: the job goes there, the link's file stays as it was.
        R.ExpectMessage(mrYes, InDir(target));
        R.ExpectSave(InDir("mine.ydf"));
        H->Enter("SAVE");
        EXPECT_TRUE(R.Done());
        EXPECT_NE(ReadFile(InDir("mine.ydf")).find("ENDOBJECTS"), std::string::npos);
        EXPECT_EQ(ReadFile(InDir(target)), exists ? victim : "");
        // Back to the job as OPEN knew it for the next case.
        fs::remove(InDir("job.ydf"));
        fs::remove(InDir("mine.ydf"));
        TScriptResponder S;
        S.ExpectSave(InDir("job.ydf"));
        H->Enter("SAVEAS");
        ASSERT_TRUE(S.Done());
    }
}

// A link the program itself opened the job through stays the user's own: SAVE writes
// through it without a question, as it always did.
TEST_F(SaveLinksTest, AJobOpenedThroughALinkIsSavedThroughIt) {
    WriteFile("elsewhere/real.ydf", "");
    Plant("job.ydf", "elsewhere/real.ydf", "");
    {
        TScriptResponder R;
        R.ExpectSave(InDir("job.ydf"));
        R.ExpectMessage(mrYes, "Přepsat");
        H->Enter("SAVEAS");
        ASSERT_TRUE(R.Done());
    }
    TScriptResponder R;
    R.ExpectOpen(InDir("job.ydf"));
    H->Enter("OPEN");
    EnPoint.Add(Osy{7, 8}, LayerOrig, MainVars.DataStart, MainVars.DataEnd);
    H->Enter("SAVE");
    EXPECT_TRUE(R.Done());
    EXPECT_TRUE(fs::is_symlink(InDir("job.ydf")));
    EXPECT_NE(ReadFile(InDir("elsewhere/real.ydf")).find("Start x=7.0 y=8.0"), std::string::npos);
}

// EXPORT over a link put in the file's place: asked as a changed file naming the link's
// file, not only "Přepsat soubor ?"; cancelled, nothing is written there.
TEST_F(SaveLinksTest, ExportOverAPlantedLinkIsAsked) {
    const std::string victim = "secret of another user\r\n";
    FreeObjList(MainVars.DataStart, MainVars.DataEnd);
    EnPoint.Add(Osy{3, 4}, 1, MainVars.DataStart, MainVars.DataEnd);
    Glob.TabLayer[1].Show = true;
    Plant("out.plt", "elsewhere/victim.plt", victim);
    TScriptResponder R;
    R.ExpectSave(InDir("out.plt"));
    R.ExpectMessage(mrCancel, InDir("elsewhere/victim.plt"));
    H->Enter("EXPORT");
    EXPECT_TRUE(R.Done());
    EXPECT_EQ(ReadFile(InDir("elsewhere/victim.plt")), victim);
    // Another name: the plot goes there.
    R.ExpectSave(InDir("out.plt"));
    R.ExpectMessage(mrYes, InDir("elsewhere/victim.plt"));
    R.ExpectSave(InDir("mine.plt"));
    R.ExpectModal("HPOutputDialog", [](TForm& F) {
        F.Find<TButton>("BtnFillTab")->Click();  // a pen for every layer
        return mrOk;
    });
    H->Enter("EXPORT");
    EXPECT_TRUE(R.Done());
    EXPECT_EQ(ReadFile(InDir("elsewhere/victim.plt")), victim);
    // (A file per pen table column: "mineA.plt".)
    bool plotted = false;
    for (const auto& e : fs::directory_iterator(Dir()))
        plotted = plotted || (e.path().filename().string().rfind("mine", 0) == 0 && fs::file_size(e.path()) > 0);
    EXPECT_TRUE(plotted);
}

}  // namespace
