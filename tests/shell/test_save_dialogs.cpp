// Every file a save dialog names is asked about before it is written, whichever dialog
// writes it: an existing file with "Přepsat soubor ?" (the tool dialogs in their
// confirmation window), a link put in its place with a question that names the file the
// link leads to; nothing is written there unasked, and another name brings the dialog
// again.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>

#include "commands/SinumericDg.h"
#include "platform/Controls.h"
#include "platform/ScriptResponder.h"
#include "shell/ProgramFolder.h"
#include "support/CmdHarness.h"
#include "support/Fixture.h"
#include "tools/ToolDg.h"
#include "tools/ToolDialog.h"
#include "tools/ToolLibFile.h"
#include "tools/ToolMatLibDg.h"

namespace {

namespace fs = std::filesystem;

class SaveDialogsTest : public KestrilonTest {
protected:
    void SetUp() override {
        KestrilonTest::SetUp();
        ASSERT_TRUE(WriteProgramFolderFiles(Dir()));
        H = std::make_unique<TCmdHarness>(Dir(), TCmdHarness::TStartUp::Program);
        fs::create_directories(InDir("elsewhere"));
    }
    void TearDown() override {
        H.reset();
        KestrilonTest::TearDown();
    }
    std::unique_ptr<TCmdHarness> H;
};

// A save, the name its dialog is given and how it asks about an existing file.
struct TSaveCase {
    const char* What;
    const char* Name;
    bool ConfirmWindow;  // the confirmation window, else a message box
    std::function<void()> Press;
};

TEST_F(SaveDialogsTest, ExistingFilesAndLinksAtEveryNameAreAsked) {
    const TSaveCase cases[] = {
        {"setup sheet", "navodka.txt", false, [] { SinumericDialog->BtnSave->Click(); }},
        {"tool report", "report.txt", true, [] { ToolDialog->BtnReport->Click(); }},
        {"machining set", "sada.set", true, [] { ToolDialog->BtnSaveSet->Click(); }},
        {"tool geometry", "tool.geo", true, [] { ToolDialog->SaveToolGeo(1); }},
        {"library tool", "lib.tool", true, [] { ToolMatLibDialog->SbtnExport->Click(); }},
    };
    ToolDialog->DoShow();
    // The library's first tool chosen in its tree.
    ToolMatLibDialog->DoShow();
    TTreeView& tree = *ToolMatLibDialog->TrVLibList;
    for (size_t i = 0; i < tree.Nodes.size() && ToolMatLibDialog->SelPar != 0; ++i)
        if (tree.Nodes[i].Text == ToolLibTmp[0].Tool.JmNastroje) tree.SelectNode(int(i));
    ASSERT_EQ(ToolMatLibDialog->SelPar, 0);
    const std::string old = "the user's own\r\n", victim = "secret of another user\r\n";
    for (const TSaveCase& c : cases) {
        SCOPED_TRACE(c.What);
        const std::string name = InDir(c.Name);
        const auto overwrite = [&](TScriptResponder& R, int Answer) {
            if (c.ConfirmWindow) R.ExpectModal("ConfirmDialog", Answer == mrYes ? mrOk : mrCancel);
            else R.ExpectMessage(Answer, "Přepsat soubor ?");
        };
        // An existing file: kept on No, written on Yes.
        WriteFile(c.Name, old);
        for (const int answer : {mrNo, mrYes}) {
            TScriptResponder R;
            R.ExpectSave(name);
            overwrite(R, answer);
            c.Press();
            EXPECT_TRUE(R.Done());
            EXPECT_EQ(ReadFile(name) == old, answer == mrNo);
        }
        // A link put in its place, to a file there or not yet: named with where it
        // leads; cancelled, nothing is written; another name brings the dialog again.
        for (const char* target : {"elsewhere/victim.txt", "elsewhere/none.txt"}) {
            SCOPED_TRACE(target);
            const bool exists = std::string(target).find("victim") != std::string::npos;
            if (exists) WriteFile(target, victim);
            fs::remove(name);
            ASSERT_EQ(::symlink(InDir(target).c_str(), name.c_str()), 0);
            const std::string asked =
                name + "  ->  " + InDir(target) + (exists ? std::string() : std::string(" (zatím neexistuje)"));
            TScriptResponder R;
            R.ExpectSave(name);
            R.ExpectMessage(mrCancel, asked);
            c.Press();
            R.ExpectSave(name);
            R.ExpectMessage(mrYes, asked);
            const std::string mine = InDir(std::string("mine") + fs::path(c.Name).extension().string());
            R.ExpectSave(mine);
            c.Press();
            EXPECT_TRUE(R.Done());
            EXPECT_EQ(fs::exists(InDir(target)), exists);
            if (exists) EXPECT_EQ(ReadFile(InDir(target)), victim);
            EXPECT_TRUE(fs::is_symlink(name));
            EXPECT_FALSE(ReadFile(mine).empty());
            fs::remove(mine);
        }
        fs::remove(name);
    }
}

}  // namespace
