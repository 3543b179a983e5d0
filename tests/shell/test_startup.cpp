// Start-up and shutdown of the main form on a temporary program folder: defaults, the
// log's start-up lines, the command-line argument, autosave and the close question.
#include <algorithm>
#include <cstdio>
#include <filesystem>

#include "commands/EndDg.h"
#include "core/Glob.h"
#include "core/IntFont.h"
#include "core/MainVars.h"
#include "core/ObjRecords.h"
#include "core/UniPline.h"
#include "core/ResetState.h"
#include "core/UniLog.h"
#include "formats/UniYDF.h"
#include "platform/Files.h"
#include "platform/ScriptResponder.h"
#include "shell/DefaultCfg.h"
#include "shell/FileHist.h"
#include "shell/FormOrder.h"
#include "shell/Main.h"
#include "shell/NewFileDg.h"
#include "shell/ProgramFolder.h"
#include "shell/StartupState.h"
#include "support/CmdHarness.h"
#include "support/Fixture.h"

namespace {

// The window whose job reading and close-time SAVE AS a test stands in for.
struct TStandInForm : TMainForm {
    std::function<bool(const std::string& File, bool Tools, bool CamOps)> Read;
    std::function<void()> SaveAs;
    bool ReadJob(const std::string& File, const TYdfLoadOptions& Options, Osy& Min, Osy& Max) override {
        return Read ? Read(File, Options.Tools, Options.Ops) : TMainForm::ReadJob(File, Options, Min, Max);
    }
    void SaveAsBeforeClose() override { SaveAs ? SaveAs() : TMainForm::SaveAsBeforeClose(); }
};

class StartupTest : public KestrilonTest {
protected:
    void TearDown() override {
        Form.reset();
        FreeMainVarsLists();
        KestrilonTest::TearDown();
    }
    // Creates the main form and the dialogs and shows the form once.
    TStandInForm& Start(std::vector<std::string> Args = {}) {
        Form = std::make_unique<TStandInForm>();
        Form->Args = std::move(Args);
        Form->Read = ReadStandIn;
        Form->FormCreate();
        CreateAllForms();
        Form->Show();
        return *Form;
    }
    static std::vector<std::string> Texts() { return TCmdHarness::LogTexts(); }
    static size_t IndexOf(const std::vector<std::string>& T, const std::string& Prefix) {
        for (size_t i = 0; i < T.size(); ++i)
            if (T[i].rfind(Prefix, 0) == 0) return i;
        return std::string::npos;
    }
    std::unique_ptr<TStandInForm> Form;
    // Set before Start: what the form's job reading does instead.
    std::function<bool(const std::string& File, bool Tools, bool CamOps)> ReadStandIn;
};

TEST_F(StartupTest, EmptyFolderStartsWithDefaultsAndLogsInOrder) {
    TScriptResponder R;
    R.ExpectMessage(mrOk, "Comset.cfg not found");  // the only missing file that is reported
    TMainForm& F = Start();
    EXPECT_TRUE(R.Done());
    EXPECT_TRUE(F.FormStarted);
    EXPECT_TRUE(MainVars.FileSaved);
    EXPECT_EQ(MainVars.ComCnt, -1);
    EXPECT_EQ(F.ComLine2->Caption, "?>");
    EXPECT_EQ(Glob.LayerDraw, LayerOrig);
    EXPECT_EQ(Glob.TabLayer[1].Name, "T1");
    EXPECT_EQ(Glob.TabLayer[9].Color, 0x0000FFu);
    EXPECT_EQ(Glob.TabLayer[68].Name, "Orig");
    EXPECT_EQ(Glob.MaxUndo, 4);
    EXPECT_TRUE(F.Timer1.Enabled());
    EXPECT_EQ(F.Timer1.Interval(), 300000u);
    EXPECT_TRUE(F.Timer2.Enabled());
    EXPECT_FALSE(F.DebugMode);
    EXPECT_EQ(F.IconGroup, 0);
    EXPECT_TRUE(F.MenuItem("SnapOnMnu")->Checked);
    EXPECT_TRUE(F.MenuItem("GridOnMnu")->Checked);
    EXPECT_FALSE(F.MenuItem("OrthoOnMnu")->Checked);

    const auto T = Texts();
    ASSERT_FALSE(T.empty());
    EXPECT_EQ(T[0].rfind("-----[", 0), 0u);
    const char* Order[] = {"Sys:Kestrilon start", "Sys:Os version=", "Sys:Load Comset.cfg",
                           "Err:FAILED Load ComSet.cfg", "Sys:Init Params", "Sys:Init View",
                           "Sys:System init End"};
    size_t Last = 0;
    for (const char* P : Order) {
        const size_t I = IndexOf(T, P);
        ASSERT_NE(I, std::string::npos) << P;
        EXPECT_GT(I, Last) << P;
        Last = I;
    }
    // The one-shot timer runs once and switches itself off.
    F.Timer2.Fire();
    EXPECT_FALSE(F.Timer2.Enabled());
}

// A fresh folder starts with the new-job wizard the manual begins with, and no other
// window or message.
TEST_F(StartupTest, LaidOutProgramFolderStartsWithTheWizardAndNoMessage) {
    ASSERT_TRUE(WriteProgramFolderFiles(Dir()));
    for (const char* N : {"ComSet.cfg", "Default.cfg", "FileHist", "Style"}) EXPECT_TRUE(FileExists(InDir(N))) << N;
    for (const char* N : {"FONT", "Img", "Logs"}) EXPECT_TRUE(DirectoryExists(InDir(N))) << N;
    TScriptResponder R;  // any other dialog would fail the test
    R.ExpectModal("NewFileDialog", mrCancel);
    TMainForm& F = Start();
    EXPECT_TRUE(R.Done());
    // Captions and shortcuts came from the command table's file.
    EXPECT_EQ(F.MenuItem("LineMnu")->Caption, "Úsečka");
    EXPECT_EQ(F.MenuItem("SaveMnu")->ShortCut, "Ctrl+S");
    EXPECT_TRUE(Glob.TabLayer[68].Show);
    EXPECT_FALSE(TCmdHarness::LogHas("Err:FAILED Load ComSet.cfg, file not found"));
    EXPECT_TRUE(Glob.ShowNewFileDg);  // and so does every NEW
}

// A fresh folder gets the tool-type file: started on it, the tool types allow the plunge
// methods each can cut with (without it every method is off), and a drill only goes down.
TEST_F(StartupTest, LaidOutToolTypesAllowPlungeMethods) {
    ASSERT_TRUE(WriteProgramFolderFiles(Dir()));
    SwitchWizardOff();  // the test is not about the new-job wizard
    ASSERT_TRUE(FileExists(InDir("TTypeDef.ytf")));
    EXPECT_TRUE(Glob.MillToolType.empty());  // the writer leaves the start-up state
    TScriptResponder R;
    Start();
    ASSERT_EQ(Glob.MillToolType.size(), 9u);
    const TToolType& Cylinder = Glob.MillToolType[1];
    EXPECT_EQ(Cylinder.Name, "Fréza válcová");
    EXPECT_TRUE(Cylinder.PlunEnaContVert && Cylinder.PlunEnaContTang && Cylinder.PlunEnaContRamp &&
                Cylinder.PlunEnaContHeli && Cylinder.PlunEnaPockRoughHeli && Cylinder.PlunEnaSurfRamp);
    EXPECT_FALSE(Cylinder.PlunEnaPointRamp || Cylinder.PlunEnaPockRoughTang);
    const TToolType& Drill = Glob.MillToolType[7];
    EXPECT_TRUE(Drill.PlunEnaPointVert && Drill.PlunEnaContVert);
    EXPECT_FALSE(Drill.PlunEnaContRamp || Drill.PlunEnaPointHeli || Drill.PlunEnaContTang);
    EXPECT_TRUE(R.Done());
}

TEST_F(StartupTest, FirstArgumentDecidesDebugJobAndRecentFiles) {
    // Folder: where the job is saved back (the current folder unless a job was read).
    const std::string Cwd = std::filesystem::current_path().string();
    struct Case {
        std::string Arg;
        bool Debug, Opened;
        std::string Caption;
        std::string Folder;
        bool Reads = true;
    } Cases[] = {
        {"debug", true, false, "Kestrilon", Cwd},
        {"/tmp/Jobs/Plate.YDF", false, true, "Kestrilon - Plate", "/tmp/Jobs"},
        {"/tmp/debug-run.ydf", true, true, "Kestrilon - debug-run", "/tmp"},
        {"Jobs/Rel.ydf", false, true, "Kestrilon - Rel", Cwd + "/Jobs"},
        {"/tmp/Jobs/Broken.ydf", false, true, "Kestrilon", Cwd, false},
        {"notes.txt", false, false, "Kestrilon", Cwd},
    };
    for (const Case& C : Cases) {
        SCOPED_TRACE(C.Arg);
        ResetAllState();
        Glob.ProgramDir = Dir();
        WriteProgramFolderFiles(Dir());
        SwitchWizardOff();  // the test is not about the new-job wizard
        WriteFile("FileHist", "/tmp/a.ydf\r\n/tmp/b.ydf\r\n");
        std::string Loaded;
        ReadStandIn = [&](const std::string& File, bool Tools, bool CamOps) {
            Loaded = File;
            EXPECT_TRUE(Tools && CamOps);
            return C.Reads;
        };
        TScriptResponder R;
        TMainForm& F = Start({C.Arg});
        EXPECT_EQ(F.DebugMode, C.Debug);
        EXPECT_EQ(F.PanelDebug->Visible, C.Debug);
        EXPECT_EQ(Loaded, C.Opened ? C.Arg : "");
        EXPECT_EQ(F.Caption, C.Caption);
        EXPECT_EQ(Glob.IniDirOpenSave, C.Folder);
        EXPECT_EQ(Glob.JmSouboru.empty(), C.Caption == "Kestrilon");
        // The recent files are read at every start.
        EXPECT_EQ(FileHist.size(), 2u);
        Form.reset();
        FreeMainVarsLists();
    }
}

TEST_F(StartupTest, AutosaveWritesTheJobThroughTheJobFileWriter) {
    WriteProgramFolderFiles(Dir());
    SwitchWizardOff();  // the test is not about the new-job wizard
    TScriptResponder R;
    TMainForm& F = Start();
    // A drawing of one object that is not selected: the autosave takes every object.
    EnPline.LineAdd({0, 0}, {10, 5}, LayerOrig, MainVars.DataStart, MainVars.DataEnd);
    const std::string File = Dir() + "/AutoSave.ydf";
    ASSERT_FALSE(std::filesystem::exists(File));
    MainVars.FileSaved = false;
    F.Timer1.Fire();
    ASSERT_NE(ReadFile(File).find("ENDOBJECTS"), std::string::npos);  // written whole
    EXPECT_NE(ReadFile(File).find("PLINE"), std::string::npos);
    EXPECT_TRUE(TCmdHarness::LogHas("Sys:Autosave"));
    EXPECT_FALSE(MainVars.FileSaved);  // autosave does not count as saving
}

// A recovery copy whose program did not end (its mark left, held by nobody) is offered at
// the start: "Ano" opens it as an untitled, unsaved job, "Ne" keeps it for the next start.
// A copy of a program that ended (no mark) is not offered. The program writes its own
// copy beside it, never over a copy still offered.
TEST_F(StartupTest, RecoveryCopiesOfProgramsThatDidNotEndAreOffered) {
    ASSERT_TRUE(WriteProgramFolderFiles(Dir()));
    SwitchWizardOff();  // the test is not about the new-job wizard
    const std::string copy = "OBJECTS\r\nPOINT\r\nStart x=3 y=4\r\nENDPOINT\r\nENDOBJECTS\r\n";
    for (const int answer : {mrNo, mrYes}) {
        SCOPED_TRACE(answer);
        ResetAllState();
        Glob.ProgramDir = Dir();
        WriteFile("AutoSave.ydf", copy);
        WriteFile(".AutoSave.ydf.running", "");
        WriteFile("AutoSave3.ydf", "OBJECTS\r\nENDOBJECTS\r\n");  // its program ended
        TScriptResponder R;
        R.ExpectMessage(answer, "zanechal záložní kopii své práce:\r\n" + InDir("AutoSave.ydf") + " (");
        TMainForm& F = Start();
        EXPECT_TRUE(R.Done());
        const bool opened = answer == mrYes;
        ASSERT_EQ(MainVars.DataStart != nullptr, opened);
        if (opened) EXPECT_EQ(AsPoint(MainVars.DataStart)->S.y, 4);
        EXPECT_EQ(MainVars.FileSaved, !opened);
        EXPECT_EQ(Glob.JmSouboru, "");
        // Opened, the copy is no longer offered; kept, it is.
        EXPECT_EQ(std::filesystem::exists(InDir(".AutoSave.ydf.running")), !opened);
        F.Timer1.Fire();
        EXPECT_EQ(ReadFile(InDir("AutoSave.ydf")), copy);
        EXPECT_NE(ReadFile(InDir("AutoSave2.ydf")).find("ENDOBJECTS"), std::string::npos);
        Form.reset();
        FreeMainVarsLists();
    }
}

TEST_F(StartupTest, CloseQuestionAndTheLogFile) {
    struct Case {
        const char* Name;
        int Answer;        // end dialog's answer
        bool SaveWorks;    // SAVE AS writes the job
        bool Closes;
    } Cases[] = {
        {"back to the program", mrRetry, true, false},
        {"yes, save as cancelled", mrYes, false, false},
        {"yes, saved", mrYes, true, true},
        {"no", mrNo, false, true},
    };
    for (const Case& C : Cases) {
        SCOPED_TRACE(C.Name);
        ResetAllState();
        Glob.ProgramDir = Dir();
        WriteProgramFolderFiles(Dir());
        SwitchWizardOff();  // the test is not about the new-job wizard
        DeleteFileAt(LogFilePath());
        TScriptResponder R;
        TStandInForm& F = Start();
        int SaveAsRuns = 0;
        F.SaveAs = [&] {
            ++SaveAsRuns;
            if (C.SaveWorks) MainVars.FileSaved = true;
        };
        MainVars.FileSaved = false;
        R.ExpectModal("EndDialog", C.Answer);
        F.Close();
        EXPECT_TRUE(R.Done());
        EXPECT_EQ(SaveAsRuns, C.Answer == mrYes ? 1 : 0);
        EXPECT_EQ(F.FormStarted, !C.Closes);
        EXPECT_EQ(F.Timer1.Enabled(), !C.Closes);
        EXPECT_EQ(TCmdHarness::LogHas("Kestrilon END"), C.Closes);
        if (C.Closes) {
            std::string Log = ReadFile(LogFilePath());
            while (!Log.empty() && (Log.back() == '\n' || Log.back() == '\r')) Log.pop_back();
            EXPECT_TRUE(Log.size() >= 13 && Log.substr(Log.size() - 13) == "Kestrilon END") << Log.substr(Log.size() > 40 ? Log.size() - 40 : 0);
        }
        Form.reset();
        FreeMainVarsLists();
    }
}

TEST_F(StartupTest, SavedJobClosesWithoutQuestion) {
    WriteProgramFolderFiles(Dir());
    SwitchWizardOff();  // the test is not about the new-job wizard
    TScriptResponder R;
    TMainForm& F = Start();
    F.Close();
    EXPECT_TRUE(R.Done());
    EXPECT_FALSE(F.FormStarted);
    EXPECT_TRUE(FileExists(LogFilePath()));
}

// The wizard at start draws the stock: that is the job's first change, so closing
// right after asks before the outline is lost.
TEST_F(StartupTest, StockDrawnByTheWizardAtStartIsUnsaved) {
    WriteProgramFolderFiles(Dir());
    SwitchWizardOff();  // the test is not about the new-job wizard
    Glob.ShowNewFileDg = true;
    ASSERT_TRUE(WriteDefaultCfg());
    ResetAllState();
    Glob.ProgramDir = Dir();
    TScriptResponder R;
    R.ExpectModal("NewFileDialog", [](TForm& W) {
        auto& D = static_cast<TNewFileDialog&>(W);
        D.BitBtnOk->Click();  // to the material page
        D.BitBtnOk->Click();  // to the stock page
        D.RGrStockShape->ChooseItem(1);
        D.BitBtnOk->Click();
        return W.ModalResult;
    });
    TMainForm& F = Start();
    ASSERT_NE(MainVars.DataStart, nullptr);
    EXPECT_FALSE(MainVars.FileSaved);
    R.ExpectModal("EndDialog", mrRetry);  // back to the program
    F.Close();
    EXPECT_TRUE(R.Done());
    EXPECT_TRUE(F.FormStarted);
}

TEST_F(StartupTest, FormOrderKeepsTheDesignedSequence) {
    const auto& O = FormOrder();
    ASSERT_EQ(O.size(), 44u);
    EXPECT_STREQ(O.front().ClassName, "THPInputDialog");
    EXPECT_STREQ(O.back().ClassName, "TErrLogDialog");
    const auto Made = CreateAllForms();
    EXPECT_NE(std::find(Made.begin(), Made.end(), "TViewDialog"), Made.end());
    EXPECT_NE(std::find(Made.begin(), Made.end(), "TEndDialog"), Made.end());
}

// A stroke font whose shapes call each other too deeply is refused at start with a
// message naming it; the good fonts of the folder are loaded.
TEST_F(StartupTest, ADamagedStrokeFontIsNamedAtStart) {
    WriteProgramFolderFiles(Dir());
    SwitchWizardOff();  // the test is not about the new-job wizard
    const std::string Head = "*0,4,hdr\n100,34,0,0\n";
    std::string Deep = Head;
    for (int k = 65; k <= 82; ++k)
        Deep += "*" + std::to_string(k) + "," + (k < 82 ? "3,S\n7," + std::to_string(k + 1) + ",0\n" : "1,S\n0\n");
    WriteFile("FONT/Deep.shp", Deep);
    WriteFile("FONT/Good.shp", Head + "*65,2,A\n32,0\n");
    TScriptResponder R;
    R.ExpectMessage(mrOk, "Písmo nebylo načteno:\r\nDeep.shp: subshapes nested too deep in shape 65");
    Start();
    EXPECT_TRUE(R.Done());
    EXPECT_GE(FindFont("GOOD.SHP"), 0);
    EXPECT_EQ(FindFont("DEEP.SHP"), -1);
}

// A font the table has no room for (64 fonts, the built-in one among them) and a font
// whose name a font loaded before has are not loaded, and the start names them: their
// texts would otherwise be drawn in another font without a word.
TEST_F(StartupTest, FontsTheTableCannotTakeAreNamedAtStart) {
    WriteProgramFolderFiles(Dir());
    SwitchWizardOff();
    const std::string Font = "*0,4,hdr\n100,34,0,0\n*65,2,A\n32,0\n";
    char name[16];
    for (int i = 0; i < FontTabSize - 1; ++i) {
        std::snprintf(name, sizeof name, "F%02d.shp", i);
        WriteFile(std::string("FONT/") + name, Font);
    }
    WriteFile("FONT/Zz.shp", Font);       // the 65th font
    WriteFile("FONT/sub/F00.shp", Font);  // the name of FONT/F00.shp
    TScriptResponder R;
    R.ExpectMessage(mrOk, "Písmo nebylo načteno:\r\n" + Dir() + "/FONT/Zz.shp: tabulka písem je plná (64 písem)\r\n" +
                              Dir() + "/FONT/sub/F00.shp: stejné jméno písma jako " + Dir() + "/FONT/F00.shp");
    Start();
    EXPECT_TRUE(R.Done());
    EXPECT_GE(FindFont("F62.SHP"), 0);
    EXPECT_EQ(FindFont("ZZ.SHP"), -1);
}

}  // namespace
