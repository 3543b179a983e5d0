// The autosave's file and "Default.cfg" changed by another program since this one wrote
// or read them: the user is asked, and each answer (cancel, another name, overwrite) does
// what it says; a file this program wrote last is replaced without a question.
#include <cstdio>
#include <functional>
#include <string>

#include "platform/ScriptResponder.h"
#include "shell/Main.h"
#include "shell/MainFiles.h"
#include "support/CmdTest.h"

namespace {

class ChangedOnDiskTest : public CmdTest {
protected:
    void SetUp() override {
        CmdTest::SetUp();
        WriteFile("ComSet.cfg", DefaultComSet);
        H = std::make_unique<TCmdHarness>(Dir(), TCmdHarness::TStartUp::Program);
    }

    // Name in the program folder, changed by another program before each answer in turn
    // while Save (this program's save of it) runs; Save calls Question where the
    // question comes among its own dialogs (nothing, in the last run).
    using TQuestion = std::function<void()>;
    void EachAnswer(const std::string& Name, const std::string& OtherName,
                    const std::function<void(TScriptResponder& R, const TQuestion& Question)>& Save) {
        const std::string others = "written by another program\r\n";
        const struct {
            int Answer;
            bool Replaced, Copied;
        } cases[] = {{mrCancel, false, false}, {mrYes, false, true}, {mrNo, true, false}};
        for (const auto& c : cases) {
            SCOPED_TRACE(c.Answer);
            WriteFile(Name, others);
            TScriptResponder R;
            Save(R, [&] {
                R.ExpectMessage(c.Answer, "změnil jiný program");
                if (c.Answer == mrYes) R.ExpectSave(InDir(OtherName));
            });
            EXPECT_TRUE(R.Done());
            EXPECT_EQ(ReadFile(InDir(Name)) != others, c.Replaced);
            EXPECT_EQ(ReadFile(InDir(OtherName)).empty(), !c.Copied);
            std::remove(InDir(OtherName).c_str());
        }
        // This program wrote it last: replaced without a question.
        TScriptResponder R;
        Save(R, [] {});
        EXPECT_TRUE(R.Done());
    }
};

TEST_F(ChangedOnDiskTest, AutosaveAsksBeforeReplacingAnotherProgramsFile) {
    H->Enter("LINE");
    H->Enter("0 0");
    H->Enter("5 5");
    H->Enter();
    // The first autosave of a run writes as before.
    H->Form().Timer1Timer();
    ASSERT_NE(ReadFile(InDir("AutoSave.ydf")).find("ENDOBJECTS"), std::string::npos);
    EachAnswer("AutoSave.ydf", "copy.ydf", [this](TScriptResponder&, const TQuestion& Question) {
        Question();
        H->Form().Timer1Timer();
    });
    EXPECT_NE(ReadFile(InDir("AutoSave.ydf")).find("ENDOBJECTS"), std::string::npos);
}

// MEANDR writes the autosave's copy at each of its steps: a copy another program changed
// is asked about once, and the answer holds for the command's later steps.
TEST_F(ChangedOnDiskTest, MeandrAsksOnceAboutOneChange) {
    H->Enter("LINE");
    H->Enter("0 0");
    H->Enter("5 5");
    H->Enter();
    H->Form().Timer1Timer();
    const std::string others = "written by another program\r\n";
    WriteFile("AutoSave.ydf", others);
    TScriptResponder R;
    R.ExpectMessage(mrCancel, "změnil jiný program");
    H->Enter("MEANDR");
    // The second step writes the copy again, unasked, and finds nothing selected.
    R.ExpectMessage(mrOk, "Nejsou vybrány");
    H->Enter();
    H->Esc();
    EXPECT_TRUE(R.Done());
    int asked = 0;
    for (const std::string& s : R.Shown) asked += s.find("změnil jiný program") != std::string::npos;
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(ReadFile(InDir("AutoSave.ydf")), others);
}

TEST_F(ChangedOnDiskTest, SettingsSaveAsksBeforeReplacingAnotherProgramsDefaultCfg) {
    // "Default.cfg" was read at the start.
    EachAnswer("Default.cfg", "other.cfg", [this](TScriptResponder& R, const TQuestion& Question) {
        R.ExpectModal("SetDialog", [Question](TForm& F) {
            Question();
            F.ClickButton("BtnSave");  // "Uložit Default.cfg"
            return mrCancel;
        });
        H->Enter("SET");
    });
    EXPECT_NE(ReadFile(InDir("Default.cfg")).find("SETUP"), std::string::npos);
}

}  // namespace
