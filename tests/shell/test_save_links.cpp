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
#include "platform/Forms.h"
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
    // The job saved as "job.ydf", each later SAVE with a backup beside it.
    void SavedWithBackups() {
        Glob.SaveBakFiles = true;
        Glob.BakFilesDir.clear();
        TScriptResponder R;
        R.ExpectSave(InDir("job.ydf"));
        H->Enter("SAVEAS");
        ASSERT_TRUE(R.Done());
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

// Between SAVE AS and SAVE the job's folder was replaced by a link to another folder
// (with a job of the same name there, or none): SAVE asks, naming the file the write
// would reach; cancelled, nothing is written there; another name takes the job.
TEST_F(SaveLinksTest, SaveIntoAFolderReplacedByALinkIsAsked) {
    const std::string victim = "another job of that name\r\n";
    for (const bool there : {true, false}) {
        SCOPED_TRACE(there);
        fs::remove_all(InDir("jobs"));
        fs::remove_all(InDir("other"));
        fs::create_directories(InDir("jobs"));
        fs::create_directories(InDir("other"));
        if (there) WriteFile("other/job.ydf", victim);
        TScriptResponder R;
        R.ExpectSave(InDir("jobs/job.ydf"));
        H->Enter("SAVEAS");
        ASSERT_TRUE(R.Done());
        fs::rename(InDir("jobs"), InDir("jobs.old"));
        ASSERT_EQ(::symlink(InDir("other").c_str(), InDir("jobs").c_str()), 0);
        MainVars.FileSaved = false;
        R.ExpectMessage(mrCancel, InDir("other/job.ydf"));
        H->Enter("SAVE");
        EXPECT_TRUE(R.Done());
        EXPECT_EQ(fs::exists(InDir("other/job.ydf")), there);
        if (there) EXPECT_EQ(ReadFile(InDir("other/job.ydf")), victim);
        EXPECT_FALSE(MainVars.FileSaved);
        R.ExpectMessage(mrYes, InDir("other/job.ydf"));
        R.ExpectSave(InDir("mine.ydf"));
        H->Enter("SAVE");
        EXPECT_TRUE(R.Done());
        EXPECT_TRUE(MainVars.FileSaved);
        EXPECT_NE(ReadFile(InDir("mine.ydf")).find("ENDOBJECTS"), std::string::npos);
        EXPECT_EQ(fs::exists(InDir("other/job.ydf")), there);
        fs::remove(InDir("jobs"));
        fs::remove_all(InDir("jobs.old"));
        fs::remove(InDir("mine.ydf"));
    }
}

// A link the program itself opened the job through stays the user's own: SAVE writes
// through it without a question, as it always did.
TEST_F(SaveLinksTest, AJobOpenedThroughALinkIsSavedThroughIt) {
    WriteFile("elsewhere/real.ydf", "");
    Plant("job.ydf", "elsewhere/real.ydf", "");
    {
        // SAVE AS onto the link says where it writes; written there on the user's word.
        TScriptResponder R;
        R.ExpectSave(InDir("job.ydf"));
        R.ExpectMessage(mrNo, InDir("job.ydf") + "  ->  " + InDir("elsewhere/real.ydf"));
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

// SAVE AS onto a link, dangling or live, says where the write would go: cancelled, nothing
// is written there; another name brings the dialog again; written through on the word.
TEST_F(SaveLinksTest, SaveAsOntoALinkNamesWhereItWrites) {
    const std::string victim = "secret of another user\r\n";
    for (const char* target : {"elsewhere/new.ydf", "elsewhere/victim.ydf"}) {
        SCOPED_TRACE(target);
        const bool live = std::string(target).find("victim") != std::string::npos;
        Plant("other.ydf", target, live ? victim : "");
        MainVars.FileSaved = false;
        const std::string asked = InDir("other.ydf") + "  ->  " + InDir(target) + (live ? "" : " (zatím neexistuje)");
        TScriptResponder R;
        R.ExpectSave(InDir("other.ydf"));
        R.ExpectMessage(mrCancel, asked);
        H->Enter("SAVEAS");
        EXPECT_TRUE(R.Done());
        EXPECT_EQ(fs::exists(InDir(target)), live);
        if (live) EXPECT_EQ(ReadFile(InDir(target)), victim);
        EXPECT_FALSE(MainVars.FileSaved);
        // Another name: the dialog again, the job goes there.
        R.ExpectSave(InDir("other.ydf"));
        R.ExpectMessage(mrYes, asked);
        R.ExpectSave(InDir("mine.ydf"));
        H->Enter("SAVEAS");
        EXPECT_TRUE(R.Done());
        EXPECT_NE(ReadFile(InDir("mine.ydf")).find("ENDOBJECTS"), std::string::npos);
        EXPECT_EQ(fs::exists(InDir(target)), live);
        // Through the link on the user's word, without a second question.
        R.ExpectSave(InDir("other.ydf"));
        R.ExpectMessage(mrNo, asked);
        H->Enter("SAVEAS");
        EXPECT_TRUE(R.Done());
        EXPECT_NE(ReadFile(InDir(target)).find("ENDOBJECTS"), std::string::npos);
        EXPECT_TRUE(fs::is_symlink(InDir("other.ydf")));
        fs::remove(InDir("mine.ydf"));
    }
}

// An export allowed once through a link, then the link pointed elsewhere by another
// user: the next export names the new file, it is not only "Přepsat soubor ?".
TEST_F(SaveLinksTest, ExportThroughALinkPointedElsewhereSinceIsAskedWithThePlace) {
    FreeObjList(MainVars.DataStart, MainVars.DataEnd);
    EnPoint.Add(Osy{3, 4}, 1, MainVars.DataStart, MainVars.DataEnd);
    Glob.TabLayer[1].Show = true;
    Plant("out.dxf", "elsewhere/mine.dxf", "old\r\n");
    TScriptResponder R;
    R.ExpectSave(InDir("out.dxf"));
    R.ExpectMessage(mrNo, InDir("elsewhere/mine.dxf"));
    R.ExpectModal("DxfOutDialog", mrOk);
    H->Enter("EXPORT");
    EXPECT_TRUE(R.Done());
    ASSERT_NE(ReadFile(InDir("elsewhere/mine.dxf")), "old\r\n");
    // The same link again: the user's own now, only the usual question.
    R.ExpectSave(InDir("out.dxf"));
    R.ExpectMessage(mrOk, "Přepsat");
    R.ExpectModal("DxfOutDialog", mrOk);
    H->Enter("EXPORT");
    EXPECT_TRUE(R.Done());
    const std::string victim = "secret of another user\r\n";
    for (const char* target : {"elsewhere/victim.dxf", "elsewhere/none.dxf"}) {
        SCOPED_TRACE(target);
        const bool exists = std::string(target).find("victim") != std::string::npos;
        Plant("out.dxf", target, exists ? victim : "");
        R.ExpectSave(InDir("out.dxf"));
        R.ExpectMessage(mrCancel, InDir(target));
        H->Enter("EXPORT");
        EXPECT_TRUE(R.Done());
        EXPECT_EQ(fs::exists(InDir(target)), exists);
        if (exists) EXPECT_EQ(ReadFile(InDir(target)), victim);
    }
}

// The backup is a file of the job's folder: a link another user put in its place is asked
// about, naming the file it leads to, at every SAVE until the user lets it be written.
TEST_F(SaveLinksTest, BackupThroughAPlantedLinkIsAsked) {
    SavedWithBackups();
    const std::string victim = "secret of another user\r\n";
    for (const char* target : {"elsewhere/none.txt", "elsewhere/victim.txt"}) {
        SCOPED_TRACE(target);
        const bool exists = std::string(target).find("victim") != std::string::npos;
        Plant("job.bak", target, exists ? victim : "");
        const std::string asked = "Záložní kopie " + InDir("job.bak") + " je odkaz na soubor " + InDir(target);
        // Cancel: nothing saved. No: the job saved, no backup. Asked again each time.
        for (const int answer : {mrCancel, mrNo}) {
            EnPoint.Add(Osy{Extended(answer), 5}, LayerOrig, MainVars.DataStart, MainVars.DataEnd);
            MainVars.FileSaved = false;
            TScriptResponder R;
            R.ExpectMessage(answer, asked);
            H->Enter("SAVE");
            EXPECT_TRUE(R.Done());
            EXPECT_EQ(MainVars.FileSaved, answer == mrNo);
            EXPECT_EQ(fs::exists(InDir(target)), exists);
            if (exists) EXPECT_EQ(ReadFile(InDir(target)), victim);
            EXPECT_TRUE(fs::is_symlink(InDir("job.bak")));
        }
    }
    // Yes: the backup goes where the link leads, and the next SAVE writes it there unasked.
    const std::string before = ReadFile(InDir("job.ydf"));
    TScriptResponder R;
    R.ExpectMessage(mrYes, "Záložní kopie " + InDir("job.bak"));
    H->Enter("SAVE");
    EXPECT_TRUE(R.Done());
    EXPECT_EQ(ReadFile(InDir("elsewhere/victim.txt")), before);
    H->Enter("SAVE");
    EXPECT_TRUE(R.Done());
}

// A backup name that is a link to a folder: the question says the link leads to a folder
// (not to a file still to be made), and a backup written there on the user's word fails
// with the reason in the user's words; the job itself is saved.
TEST_F(SaveLinksTest, BackupThroughALinkToAFolderIsToldAsAFolder) {
    SavedWithBackups();
    fs::create_directories(InDir("elsewhere/folder"));
    Plant("job.bak", "elsewhere/folder", "");
    EnPoint.Add(Osy{9, 9}, LayerOrig, MainVars.DataStart, MainVars.DataEnd);
    MainVars.FileSaved = false;
    TScriptResponder R;
    R.ExpectMessage(mrYes, "Záložní kopie " + InDir("job.bak") + " je odkaz na soubor " + InDir("elsewhere/folder") +
                               " (je to složka)");
    R.ExpectMessage(mrOk, "Záložní kopii " + InDir("job.bak") + " se nepodařilo vytvořit (na místě souboru je složka)");
    H->Enter("SAVE");
    EXPECT_TRUE(R.Done());
    EXPECT_TRUE(MainVars.FileSaved);
    EXPECT_TRUE(fs::is_directory(InDir("elsewhere/folder")));
}

// An HPGL export of a file per pen table column writes names beside the typed one: links
// put there are asked about in one question naming each; nothing is written through them.
TEST_F(SaveLinksTest, HpglColumnFilesThroughLinksAreAsked) {
    FreeObjList(MainVars.DataStart, MainVars.DataEnd);
    EnPoint.Add(Osy{3, 4}, 1, MainVars.DataStart, MainVars.DataEnd);
    EnPoint.Add(Osy{5, 6}, 9, MainVars.DataStart, MainVars.DataEnd);  // column B's first pen
    Glob.TabLayer[1].Show = Glob.TabLayer[9].Show = true;
    const std::string victim = "secret of another user\r\n";
    Plant("outA.plt", "elsewhere/victim.plt", victim);
    Plant("outB.plt", "elsewhere/none.plt", "");
    const auto columns = [](TScriptResponder& R) {
        R.ExpectModal("HPOutputDialog", [](TForm& F) {
            F.Find<TButton>("BtnFillTab")->Click();
            F.Find<TCheckBox>("ChBoxOnlyOne")->Checked = false;
            return mrOk;
        });
    };
    const std::string asked = InDir("outA.plt") + "  ->  " + InDir("elsewhere/victim.plt") + "\r\n" +
                              InDir("outB.plt") + "  ->  " + InDir("elsewhere/none.plt") + " (zatím neexistuje)";
    TScriptResponder R;
    R.ExpectSave(InDir("out.plt"));
    columns(R);
    R.ExpectMessage(mrCancel, asked);
    H->Enter("EXPORT");
    EXPECT_TRUE(R.Done());
    EXPECT_EQ(ReadFile(InDir("elsewhere/victim.plt")), victim);
    EXPECT_FALSE(fs::exists(InDir("elsewhere/none.plt")));
    // Another name: the columns' files are written beside it.
    R.ExpectSave(InDir("out.plt"));
    columns(R);
    R.ExpectMessage(mrYes, asked);
    R.ExpectSave(InDir("mine.plt"));
    H->Enter("EXPORT");
    EXPECT_TRUE(R.Done());
    EXPECT_NE(ReadFile(InDir("mineA.plt")).find("PU"), std::string::npos);
    EXPECT_NE(ReadFile(InDir("mineB.plt")).find("PU"), std::string::npos);
    EXPECT_EQ(ReadFile(InDir("elsewhere/victim.plt")), victim);
    EXPECT_FALSE(fs::exists(InDir("elsewhere/none.plt")));
}

}  // namespace
