// Escape while EXPORT writes a long NC program, at the first showing, in the second
// layer or as the bar goes at the end: no program is written, an older file of the target's name stays byte for byte
// (unlike a failed export, which removes it), no temporary file is left, the drawing is
// unchanged, and the log and a message say so. Without Escape the program is the one
// written without the bar.
#include <gtest/gtest.h>

#include <filesystem>
#include <new>
#include <sstream>
#include <string>
#include <vector>

#include "NcJob.h"
#include "core/MainVars.h"
#include "core/SafeWrite.h"
#include "core/TextFile.h"
#include "core/UniPline.h"
#include "output/Comagrav.h"
#include "platform/ScriptResponder.h"
#include "support/CmdHarness.h"
#include "support/WorkStop.h"

namespace {

using namespace std::string_literals;

// A program without its lines of the date and time of the writing.
std::string WithoutClock(const std::string& Program) {
    std::istringstream In(Program);
    std::string Out, Line;
    while (std::getline(In, Line))
        if (Line.find("Cas ") == std::string::npos && Line.find("Datum") == std::string::npos &&
            Line.find("Dne:") == std::string::npos)
            Out += Line + "\n";
    return Out;
}

class NcExportStopTest : public NcCmdTest {
protected:
    void SetUp() override {
        NcCmdTest::SetUp();
        Glob.TabLayer[2].Show = true;
        // Tool calls of their own, which the Sinumerik program needs.
        for (int La = 1; La <= 2; ++La) {
            Glob.Tool[La].Tnum = La;
            Glob.Tool[La].Dnum = 1;
        }
        // 1,000 short lines on each of two layers, one pass each: the bar is asked at
        // every 1,024th of the 4,000 objects handed out, the second time in the second layer.
        for (int La = 1; La <= 2; ++La)
            for (int i = 0; i < 1000; ++i)
                EnPline.LineAdd({Extended(i % 50), Extended(i / 50)}, {i % 50 + 0.5L, Extended(i / 50)}, uint8_t(La),
                                MainVars.DataStart, MainVars.DataEnd);
    }

    // EXPORT to File; the boxes the format shows are answered. Old: the target exists.
    void Export(const std::string& File, bool Old, const std::string& Message, bool Listed) {
        TScriptResponder R;
        R.ExpectSave(InDir(File));
        // A target of the name the dialog returned is asked about there; the Comagrav
        // layer files, names of their own, once the program is made (a stopped walk
        // makes none and asks nothing).
        if (Old && TextFileExists(InDir(File))) R.ExpectMessage(mrYes);
        if (Old && LowerExt(File) == ".cnc" && Message.empty()) R.ExpectMessage(mrYes, "Přepsat soubor ?");
        if (LowerExt(File) == ".mpf")
            R.ExpectModal("SinumericDialog", [](TForm& F) {
                F.ClickButton("BitBtnOK");
                return mrOk;
            });
        if (!Message.empty()) R.ExpectMessage(mrOk, Message);
        if (Listed) R.ExpectModal("ErrorDialog", mrOk);
        H->Enter("EXPORT");
        EXPECT_TRUE(R.Done()) << File;
    }
    static std::string LowerExt(const std::string& F) { return F.substr(F.rfind('.')); }

    // Files of the folder a safe write left behind.
    std::vector<std::string> TempFiles() const {
        std::vector<std::string> Left;
        for (const auto& E : std::filesystem::directory_iterator(InDir("")))
            if (IsTempFileName(E.path().filename().string())) Left.push_back(E.path().filename().string());
        return Left;
    }
};

TEST_F(NcExportStopTest, StoppedExportKeepsTheOlderFileAndWritesNothing) {
    const struct {
        const char* File;     // the name typed in the save dialog
        const char* Written;  // the files the program lands in
        const char* Written2;
        bool Listed;  // the format lists remarks after a written program (what it has no words for)
    } Formats[] = {
        {"job.nc", "job.nc", "", true},     {"job.ncp", "job.ncp", "", false},
        {"job.hp", "job.hp", "", true},     {"job.mcr", "job.mcr", "", true},
        {"job.mpf", "job.mpf", "", false},  {"job.cnc", "job_T1.cnc", "job_T2.cnc", true},
    };
    // The walk shows three steps, and the bar's going at its end is the fourth showing:
    // an Escape pressed up to that last look is the export's too.
    const struct {
        int StopAt;  // 0: no Escape
        bool Old;    // an older file of the target's name
    } Cases[] = {{1, true}, {2, true}, {4, true}, {1, false}, {2, false}, {4, false}, {0, true}};
    const std::string Drawing = JobPrint();
    for (const auto& F : Formats) {
        SCOPED_TRACE(F.File);
        std::vector<std::string> Targets{F.Written};
        if (*F.Written2) Targets.push_back(F.Written2);
        // The program as written without the bar.
        Export(F.File, false, "", F.Listed);
        std::vector<std::string> Quiet;
        for (const auto& T : Targets) {
            Quiet.push_back(WithoutClock(ReadFile(InDir(T))));
            ASSERT_NE(Quiet.back(), "") << T;
            std::filesystem::remove(InDir(T));
        }
        for (const auto& C : Cases) {
            SCOPED_TRACE(C.StopAt);
            SCOPED_TRACE(C.Old);
            const std::string OldBytes = "older program\r\n\x9a\0end"s;
            for (const auto& T : Targets)
                if (C.Old) WriteFile(T, OldBytes);
            const std::string Said = C.StopAt ? "Export byl přerušen klávesou Esc, soubor" : "";
            {
                TWorkStop Stop(C.StopAt);
                Export(F.File, C.Old, Said, F.Listed && !C.StopAt);
                // Each run ends with the bar's going, after the step that took the Escape;
                // a set asked about is made again after the answer.
                const bool asked = C.Old && !C.StopAt && *F.Written2;
                EXPECT_EQ(TWorkStop::Shown(), C.StopAt && C.StopAt < 4 ? C.StopAt + 1 : asked ? 8 : 4);
            }
            // The program's lines fill the log's ring: the stop is among its last lines.
            const auto Log = TCmdHarness::LogTexts();
            const std::string Line = C.Old ? "Usr:Export stopped, kept (" : "Usr:Export stopped, not written (";
            bool Logged = false;
            for (size_t i = Log.size() > 8 ? Log.size() - 8 : 0; i < Log.size(); ++i)
                Logged |= Log[i].rfind(Line + InDir(Targets[0]), 0) == 0;
            EXPECT_EQ(Logged, C.StopAt != 0);
            for (size_t k = 0; k < Targets.size(); ++k) {
                const std::string Path = InDir(Targets[k]);
                if (!C.StopAt)
                    EXPECT_EQ(PrintDifference(WithoutClock(ReadFile(Path)), Quiet[k]), "") << Targets[k];
                else if (C.Old)
                    EXPECT_EQ(ReadFile(Path), OldBytes) << Targets[k];
                else
                    EXPECT_FALSE(std::filesystem::exists(Path)) << Targets[k];
            }
            EXPECT_EQ(TempFiles(), std::vector<std::string>{});
            EXPECT_EQ(PrintDifference(JobPrint(), Drawing), "");
            for (const auto& T : Targets) std::filesystem::remove(InDir(T));
        }
    }
}

// A failure inside any control's run (the memory running out while the second layer is
// written) leaves no temporary file and no half program, an older program as it was,
// and is told as every other export's failure: the program was not written.
TEST_F(NcExportStopTest, AFailureInsideAnyControlLeavesNoHalfProgram) {
    struct TFails : TWorkStop {
        TFails() : TWorkStop(0) {}
        bool ShowWork(int Percent, const std::string& Text) override {
            const bool stop = TWorkStop::ShowWork(Percent, Text);
            if (Percent >= 0 && Shown() == 2) throw std::bad_alloc();
            return stop;
        }
    };
    const struct {
        const char* File;
        std::vector<std::string> Written;
        const char* Name;
    } Formats[] = {
        {"job.nc", {"job.nc"}, "NC"},   {"job.ncp", {"job.ncp"}, "NCP"}, {"job.hp", {"job.hp"}, "EXP"},
        {"job.mcr", {"job.mcr"}, "MCR"}, {"job.mpf", {"job.mpf"}, "MPF"}, {"job.cnc", {"job_T1.cnc", "job_T2.cnc"}, "CNC"},
    };
    const std::string OldBytes = "older program\r\n";
    for (const auto& F : Formats)
        for (const bool Old : {false, true}) {
            SCOPED_TRACE(std::string(F.File) + (Old ? ", an older program" : ""));
            for (const auto& T : F.Written)
                if (Old) WriteFile(T, OldBytes);
            {
                TFails Fail;
                Export(F.File, Old, "Soubor se nepodarilo zapsat:\r\n" + InDir(F.File), false);
                EXPECT_EQ(TWorkStop::Shown(), 2);
            }
            EXPECT_TRUE(TCmdHarness::LogHas("Err:Exception in Save " + std::string(F.Name) + ": std::bad_alloc"));
            for (const auto& T : F.Written) {
                if (Old)
                    EXPECT_EQ(ReadFile(InDir(T)), OldBytes) << T;
                else
                    EXPECT_FALSE(std::filesystem::exists(InDir(T))) << T;
                std::filesystem::remove(InDir(T));
            }
            EXPECT_EQ(TempFiles(), std::vector<std::string>{});
        }
}

// EXPORTSEL writes through the same writers: stopped, it keeps the older program too.
TEST_F(NcExportStopTest, StoppedExportSelKeepsTheOlderFile) {
    const std::string OldBytes = "older program\r\n";
    WriteFile("sel.nc", OldBytes);
    TScriptResponder R;
    H->Enter("EXPORTSEL");
    H->Drag(-1, -1, 60, 30);
    R.ExpectSave(InDir("sel.nc"));
    R.ExpectMessage(mrYes);
    R.ExpectMessage(mrOk, "Export byl přerušen klávesou Esc, soubor " + InDir("sel.nc") + " zůstal beze změny.");
    {
        TWorkStop Stop(1);
        H->Enter("");
    }
    EXPECT_TRUE(R.Done());
    EXPECT_EQ(ReadFile(InDir("sel.nc")), OldBytes);
    EXPECT_EQ(TempFiles(), std::vector<std::string>{});
}

}  // namespace
