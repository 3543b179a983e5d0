// A setting drives what runs by it from the moment it is read, whichever road brought it:
// "Default.cfg" at the start and through the settings dialog's load button, and a job's
// own settings at OPEN. Each case writes one key into the file the program reads, starts
// or opens, and looks at what the setting runs (the autosave timer, the panels, the status
// panels, the pointer).
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "commands/TellFile.h"
#include "core/Glob.h"
#include "core/MainVars.h"
#include "core/UniPline.h"
#include "formats/UniYDF.h"
#include "platform/Files.h"
#include "platform/ScriptResponder.h"
#include "shell/DefaultCfg.h"
#include "shell/Main.h"
#include "shell/ProgramFolder.h"
#include "shell/SetDg.h"
#include "support/CmdTest.h"

namespace {

// One key, the value written for it, and what the running program shows for it.
struct TInForce {
    const char* Key;
    const char* Value;
    std::function<bool(TMainForm&)> Shows;
};

const std::vector<TInForce>& Cases() {
    static const std::vector<TInForce> C = {
        {"AutoSave", "1", [](TMainForm& F) { return F.Timer1.Enabled() && F.Timer1.Interval() == 60000u; }},
        {"AutoSave", "12", [](TMainForm& F) { return F.Timer1.Enabled() && F.Timer1.Interval() == 720000u; }},
        {"ViewPanelOps", "1", [](TMainForm& F) { return F.OpsPanel->Visible && F.OpsPanelOpen; }},
        {"ViewPanelLays", "0", [](TMainForm& F) { return !F.LayPanel->Visible; }},
        {"ViewPanelIcons", "0", [](TMainForm& F) { return !F.IconsPanel->Visible; }},
        {"ViewPanelMenu", "0", [](TMainForm& F) { return !F.MenuBarShown; }},
        {"SnapDistX", "2,5", [](TMainForm& F) { return F.PanelSnap->Caption == "2.5000"; }},
        {"LayerDraw", "3", [](TMainForm& F) { return F.PanelDraw->Caption == Glob.TabLayer[3].Name; }},
        {"CursorType", "1", [](TMainForm& F) { return F.Cursor == TCursor::crNone; }},
    };
    return C;
}

// Machine settings a job does not carry (the user's own autosave and undo depth).
bool JobCarries(const std::string& Key) { return Key != "AutoSave"; }

// Text with the value of Key's line ("  Key=...") replaced by Value.
std::string WithKey(std::string Text, const std::string& Key, const std::string& Value) {
    const std::string Start = "\r\n  " + Key + "=";
    const size_t At = Text.find(Start);
    if (At == std::string::npos) return {};
    const size_t From = At + Start.size();
    return Text.replace(From, Text.find("\r\n", From) - From, Value);
}

class SettingsInForceTest : public CmdTest {
protected:
    void SetUp() override {
        CmdTest::SetUp();
        ASSERT_TRUE(WriteProgramFolderFiles(Dir()));
        ASSERT_TRUE(SwitchWizardOff());
        Laid = ReadFile(InDir("Default.cfg"));
    }
    std::string Laid;  // "Default.cfg" as the program lays it out
};

TEST_F(SettingsInForceTest, DefaultCfgIsInForceAtTheStart) {
    for (const TInForce& C : Cases()) {
        SCOPED_TRACE(std::string(C.Key) + "=" + C.Value);
        const std::string Cfg = WithKey(Laid, C.Key, C.Value);
        ASSERT_FALSE(Cfg.empty());
        WriteFile("Default.cfg", Cfg);
        H = std::make_unique<TCmdHarness>(Dir(), TCmdHarness::TStartUp::Program);
        EXPECT_TRUE(C.Shows(H->Form()));
        H.reset();
    }
}

// The settings dialog's load button reads the file while the program runs.
TEST_F(SettingsInForceTest, DefaultCfgLoadedInTheDialogIsInForce) {
    H = std::make_unique<TCmdHarness>(Dir(), TCmdHarness::TStartUp::Program);
    for (const TInForce& C : Cases()) {
        SCOPED_TRACE(std::string(C.Key) + "=" + C.Value);
        WriteFile("Default.cfg", WithKey(Laid, C.Key, C.Value));
        TScriptResponder R;
        R.ExpectModal("SetDialog", [](TForm& D) {
            static_cast<TSetDialog&>(D).BtnLoad->Click();
            return D.ModalResult;
        });
        H->Enter("SET");
        EXPECT_TRUE(R.Done());
        EXPECT_TRUE(C.Shows(H->Form()));
        // Back to the file as laid out, for the next key.
        WriteFile("Default.cfg", Laid);
        TScriptResponder Back;
        Back.ExpectModal("SetDialog", [](TForm& D) {
            static_cast<TSetDialog&>(D).BtnLoad->Click();
            return D.ModalResult;
        });
        H->Enter("SET");
    }
}

// A job's own settings opened with "read settings from jobs" on: in force at OPEN, as
// they were when its file was read; the machine's autosave is not the job's to set.
TEST_F(SettingsInForceTest, JobSettingsAreInForceAtOpen) {
    H = std::make_unique<TCmdHarness>(Dir(), TCmdHarness::TStartUp::Program);
    Glob.ReadYdfCfg = true;
    EnPline.LineAdd(Osy{0, 0}, Osy{10, 0}, 1, MainVars.DataStart, MainVars.DataEnd);
    ASSERT_TRUE(TellWrite(SaveYdfFile(InDir("plain.ydf"), true, true)));
    const std::string Plain = ReadFile(InDir("plain.ydf"));
    for (const TInForce& C : Cases()) {
        SCOPED_TRACE(std::string(C.Key) + "=" + C.Value);
        const std::string Job = WithKey(Plain, C.Key, C.Value);
        ASSERT_FALSE(Job.empty());
        WriteFile("job.ydf", Job);
        const uint32_t Interval = H->Form().Timer1.Interval();
        MainVars.FileSaved = true;
        H->ChooseFile("job.ydf");
        H->Enter("OPEN");
        ASSERT_EQ(Glob.JmSouboru, "job");
        if (JobCarries(C.Key)) EXPECT_TRUE(C.Shows(H->Form()));
        else EXPECT_EQ(H->Form().Timer1.Interval(), Interval);
        // The job as laid out again, for the next key.
        MainVars.FileSaved = true;
        H->ChooseFile("plain.ydf");
        H->Enter("OPEN");
    }
}

}  // namespace
