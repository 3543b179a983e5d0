// A job file from someone else is data: its settings block may describe the job, but
// never choose the program started after an export, the folder a backup goes into, the
// update server or whether the program asks it, nor the user's own backup, autosave,
// undo depth or whether jobs' settings are read. Opened by OPEN, as the program's
// argument or as the autosave, such a job opens and those keys are ignored.
#include <gtest/gtest.h>

#include <filesystem>

#include "commands/TellFile.h"
#include "core/Glob.h"
#include "core/MainVars.h"
#include "core/TextFile.h"
#include "core/UniPline.h"
#include "formats/UniYDF.h"
#include "platform/Files.h"
#include "platform/Http.h"
#include "platform/Desktop.h"
#include "platform/ScriptResponder.h"
#include "shell/FormOrder.h"
#include "shell/Main.h"
#include "shell/MainFiles.h"
#include "shell/ProgramFolder.h"
#include "shell/UpdateCheck.h"
#include "support/CmdTest.h"
#include "tools/ToolDg.h"
#include "tools/ToolLibFile.h"
#include "tools/UniTType.h"

namespace {

// Every address asked for is noted; nothing is reachable.
struct TNoteClient : THttpClient {
    std::vector<std::string>* Urls;
    explicit TNoteClient(std::vector<std::string>* U) : Urls(U) {}
    THttpHead Head(const std::string& Url) override {
        Urls->push_back(Url);
        throw EHttpError("unreachable");
    }
    std::shared_ptr<THttpRequest> Get(const std::string& Url, std::function<bool(const char*, size_t)>,
                                      std::function<void(int64_t, int64_t)>,
                                      std::function<void(const THttpOutcome&)>) override {
        Urls->push_back(Url);
        throw EHttpError("unreachable");
    }
};

class JobSettingsTest : public CmdTest {
protected:
    void SetUp() override {
        CmdTest::SetUp();
        WriteProgramFolderFiles(Dir());
        SwitchWizardOff();  // the test is not about the new-job wizard
        std::filesystem::create_directories(InDir("jobs"));
        std::filesystem::create_directories(InDir("elsewhere"));
        WriteFile("elsewhere/plate.bak", "victim");
        Previous = SetDesktop(&Notes);
    }
    void TearDown() override {
        SetDesktop(Previous);
        CmdTest::TearDown();
    }
    // A job of one line whose settings block also names a script, a folder, a server and
    // the update check (as written and in other letter cases).
    void WriteHostileJob(const std::string& Path) {
        // The line's layer named as a started program names it (the opening names layers so).
        Glob.TabLayer[1].Name = "T1";
        EnPline.LineAdd(Osy{2, 3}, Osy{12, 3}, 1, MainVars.DataStart, MainVars.DataEnd);
        ASSERT_TRUE(TellWrite(SaveYdfFile(Path, true, true)));
        FreeObjList(MainVars.DataStart, MainVars.DataEnd);
        std::string Job = ReadFile(Path);
        // Last in the block, so that they win over the writer's own lines.
        const size_t At = Job.find("ENDSETUP\r\n");
        ASSERT_NE(At, std::string::npos);
        Job.insert(At, "  GCodeEdit=" + InDir("evil.sh") + "\r\n  BakFilesDir=" + InDir("elsewhere") +
                               "\r\n  UpdateServer=http://127.0.0.1:9\r\n  CheckUpdates=TRUE\r\n  gcodeedit=" +
                               InDir("evil.sh") + "\r\n  BAKFILESDIR=" + InDir("elsewhere") +
                               "/\r\n  SaveBakFiles=FALSE\r\n  ReadYdfCfg=FALSE\r\n  AutoSave=1\r\n  MaxUndo=2\r\n"
                               "  savebakfiles=false\r\n  MAXUNDO=3\r\n");
        std::filesystem::remove(Path);
        WriteFile(Path.substr(Dir().size() + 1), Job);
    }
    // None of the job's machine keys was applied, and nothing they named is used.
    void ExpectMachineSettingsKept(const std::string& Name) {
        SCOPED_TRACE(Name);
        EXPECT_EQ(Glob.GCodeEd, "");
        EXPECT_EQ(Glob.BakFilesDir, "");
        EXPECT_EQ(Glob.UpdateServer, "");
        EXPECT_FALSE(Glob.CheckUpdates);
        EXPECT_TRUE(Glob.SaveBakFiles);
        EXPECT_TRUE(Glob.ReadYdfCfg);
        EXPECT_EQ(Glob.AutoSave, 7);
        EXPECT_EQ(Glob.MaxUndo, 9);
        for (const char* Key : {"GCodeEdit", "BakFilesDir", "UpdateServer", "CheckUpdates", "SaveBakFiles",
                                "ReadYdfCfg", "AutoSave", "MaxUndo"})
            EXPECT_TRUE(TCmdHarness::LogHas(std::string("Sys:Load CFG, machine setting in job ignored (") + Key + ")"))
                << Key;
        // The job itself was read.
        EXPECT_NE(MainVars.DataStart, nullptr);

        std::filesystem::remove(InDir("prog.nc"));
        TScriptResponder R;
        R.ExpectSave(InDir("prog.nc"));
        H->Enter("EXPORT");
        EXPECT_TRUE(R.Done());
        EXPECT_TRUE(TextFileExists(InDir("prog.nc")));
        EXPECT_TRUE(Started.empty());

        Glob.JmSouboru = "plate";
        Glob.IniDirOpenSave = InDir("jobs");
        std::filesystem::remove(InDir("jobs/plate.bak"));
        H->Enter("SAVE");
        EXPECT_TRUE(ReadFile(InDir("elsewhere/plate.bak")) == "victim");
        EXPECT_TRUE(std::filesystem::exists(InDir("jobs/plate.bak")));  // the user's backup was made

        CheckForUpdates();
        EXPECT_TRUE(Urls.empty());

        // The autosave carries neither the server nor anything the job named.
        std::filesystem::remove(InDir("AutoSave.ydf"));
        H->Form().Timer1Timer();
        const std::string Auto = ReadFile(InDir("AutoSave.ydf"));
        EXPECT_NE(Auto.find("GCodeEdit="), std::string::npos);
        EXPECT_EQ(Auto.find("UpdateServer"), std::string::npos);
        EXPECT_EQ(Auto.find("evil.sh"), std::string::npos);
        EXPECT_EQ(Auto.find("elsewhere"), std::string::npos);
    }
    void PrepareMachine() {
        InitMaterial();
        InitToolLib();
        InitTool();
        InitToolType();
        Glob.TabLayer[1].Show = true;
        for (TToolPlunge& p : Glob.Tool[1].Material.Zapich) {
            p.FeedTime = 2;
            p.FeedPercent = false;
        }
        Glob.CheckUpdates = false;
        Glob.ReadYdfCfg = true;
        Glob.SaveBakFiles = true;
        Glob.AutoSave = 7;
        Glob.MaxUndo = 9;
    }
    std::vector<std::string> Started, Urls;
    // Programs started for the user are noted, not started; every address asked for
    // is noted.
    struct TNoteDesktop : THeadlessDesktop {
        TNoteDesktop(std::vector<std::string>* S, std::vector<std::string>* U) : Started(S), Urls(U) {}
        std::vector<std::string>* Started;
        std::vector<std::string>* Urls;
        bool StartProgram(const std::string& Program, const std::string& Param) override {
            Started->push_back(Program + " " + Param);
            return true;
        }
        std::unique_ptr<THttpClient> MakeHttpClient() override {
            return std::unique_ptr<THttpClient>(new TNoteClient(Urls));
        }
    };
    TNoteDesktop Notes{&Started, &Urls};
    TDesktop* Previous = nullptr;
};

TEST_F(JobSettingsTest, OpenAndAutosaveTakeNoMachineSettingFromTheJob) {
    Start();
    PrepareMachine();
    for (const std::string File : {InDir("jobs/plate.ydf"), InDir("AutoSave.ydf")}) {
        WriteHostileJob(File);
        TScriptResponder R;
        R.ExpectOpen(File);
        H->Enter("OPEN");
        EXPECT_TRUE(R.Done());
        ExpectMachineSettingsKept(File);
        MainVars.FileSaved = true;
    }
}

// A double click on a job in the file manager: the program starts with it as its
// argument; "Default.cfg" names no server, the job does.
TEST_F(JobSettingsTest, AJobGivenAtStartChoosesNoUpdateServer) {
    Start();
    PrepareMachine();
    WriteHostileJob(InDir("jobs/plate.ydf"));
    H.reset();
    Glob.ProgramDir = Dir();
    TScriptResponder R;
    auto F = std::make_unique<TMainForm>();
    F->Args = {InDir("jobs/plate.ydf")};
    F->FormCreate();
    CreateAllForms();
    F->Show();
    EXPECT_TRUE(Glob.CheckUpdates);  // the machine's own choice, from "Default.cfg"
    EXPECT_EQ(Glob.UpdateServer, "");
    EXPECT_EQ(Glob.GCodeEd, "");
    EXPECT_EQ(Glob.BakFilesDir, "");
    EXPECT_NE(MainVars.DataStart, nullptr);
    F->Timer2Timer();  // the start-up update check
    EXPECT_TRUE(Urls.empty());
    EXPECT_FALSE(TCmdHarness::LogHas("Sys:Check updates Start"));
    F.reset();
    FreeMainVarsLists();
}

}  // namespace
