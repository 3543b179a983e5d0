// The tool library and the tool types at the program's end, with another writer on the
// same program folder (a second window, a library copied in while the program runs):
// what this program did not change is not written back over the other writer's file;
// what it changed is written unasked only over the file it read, and over another
// writer's file only on the user's word, the question naming the file.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include "core/Glob.h"
#include "platform/Dialogs.h"
#include "platform/Forms.h"
#include "platform/ScriptResponder.h"
#include "shell/Main.h"
#include "shell/ProgramFolder.h"
#include "support/CmdHarness.h"
#include "support/Fixture.h"

namespace {

namespace fs = std::filesystem;

// A tool file, the key of a line whose first value another writer changes, and this
// program's change of the same file (seen in the file as Key + "=Moje").
struct TToolFileCase {
    const char* Name;
    const char* Key;
    std::function<void()> Change;
};

const TToolFileCase Cases[] = {
    {"ToolLib.ylf", "ToolName", [] { Glob.ToolLib[1].Tool.JmNastroje = "Moje"; }},
    {"TTypeDef.ytf", "TypeName", [] { Glob.MillToolType[1].Name = "Moje"; }},
};

class ToolFilesEndTest : public KestrilonTest {
protected:
    // The program folder laid out afresh, the program started on it.
    void Start() {
        H.reset();
        for (const TToolFileCase& c : Cases) fs::remove(InDir(c.Name));
        ASSERT_TRUE(WriteProgramFolderFiles(Dir()));
        H = std::make_unique<TCmdHarness>(Dir(), TCmdHarness::TStartUp::Program);
    }
    // The program closes as the window's close does (the job has nothing unsaved).
    void Close() {
        TCloseAction action = TCloseAction::caFree;
        H->Form().FormClose(action);
    }
    // Another writer changes the first value of Key in the file: the file it leaves.
    std::string OtherWriter(const TToolFileCase& C) {
        std::string text = ReadFile(InDir(C.Name));
        const size_t at = text.find(std::string(C.Key) + "=") + std::string(C.Key).size() + 1;
        text.replace(at, text.find('\r', at) - at, "Cizi");
        WriteFile(C.Name, text);
        return text;
    }
    bool HoldsMine(const std::string& File) const {
        return ReadFile(File).find("=Moje\r\n") != std::string::npos;
    }
    void TearDown() override {
        H.reset();
        KestrilonTest::TearDown();
    }
    std::unique_ptr<TCmdHarness> H;
};

// Nothing changed here: the other writer's file stays, no question.
TEST_F(ToolFilesEndTest, AFileThisProgramDidNotChangeIsNotWrittenBack) {
    Start();
    std::vector<std::string> others;
    for (const TToolFileCase& c : Cases) others.push_back(OtherWriter(c));
    TScriptResponder R;
    Close();
    EXPECT_TRUE(R.Done());
    for (size_t i = 0; i < std::size(Cases); ++i) EXPECT_EQ(ReadFile(InDir(Cases[i].Name)), others[i]) << Cases[i].Name;
}

// Changed here only: written without a question.
TEST_F(ToolFilesEndTest, AChangeOverTheFileAsReadIsWritten) {
    Start();
    for (const TToolFileCase& c : Cases) c.Change();
    TScriptResponder R;
    Close();
    EXPECT_TRUE(R.Done());
    for (const TToolFileCase& c : Cases) EXPECT_TRUE(HoldsMine(InDir(c.Name))) << c.Name;
}

// Changed here and by the other writer: asked, naming the file; Zrušit keeps the other
// writer's file, Ne writes this program's over it, Ano puts this program's under another
// name and keeps the other's.
TEST_F(ToolFilesEndTest, AChangeOverAnotherWritersFileIsAsked) {
    for (const TToolFileCase& c : Cases)
        for (const int answer : {mrCancel, mrNo, mrYes}) {
            SCOPED_TRACE(std::string(c.Name) + " " + std::to_string(answer));
            Start();
            c.Change();
            const std::string file = InDir(c.Name), others = OtherWriter(c);
            const std::string mine = InDir(std::string("mine") + fs::path(c.Name).extension().string());
            TScriptResponder R;
            R.ExpectMessage(answer, "Soubor " + file + " změnil jiný program");
            if (answer == mrYes) R.ExpectSave(mine);
            Close();
            EXPECT_TRUE(R.Done());
            EXPECT_EQ(ReadFile(file) == others, answer != mrNo);
            EXPECT_EQ(HoldsMine(file), answer == mrNo);
            EXPECT_EQ(fs::exists(mine) && HoldsMine(mine), answer == mrYes);
            fs::remove(mine);
        }
}

}  // namespace
