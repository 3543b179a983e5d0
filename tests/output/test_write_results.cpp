// The NC writers take their settings as values and hand back what the user is to be
// told, showing nothing while they write; EXPORT shows it once the writer is done, in
// the order it arose.
#include <gtest/gtest.h>

#include <functional>

#include "NcJob.h"
#include "cam/ErrorDg.h"
#include "core/Global.h"
#include "core/MainVars.h"
#include "core/TextFile.h"
#include "core/UniLang.h"
#include "core/UniLog.h"
#include "core/UniPline.h"
#include "core/UniPoint.h"
#include "formats/SafeFile.h"
#include "output/Comagrav.h"
#include "output/NcOut.h"
#include "output/Sinumeric802.h"
#include "output/UniGravoGraph.h"
#include "output/UniMcr.h"
#include "output/UniNcp.h"
#include "platform/ScriptResponder.h"
#include "support/GcodeCfgText.h"
#include "support/CmdHarness.h"

namespace {

class WriteResultTest : public NcJobTest {
protected:
    static TObjHeader*& DS() { return MainVars.DataStart; }
    static TObjHeader*& DE() { return MainVars.DataEnd; }
};

// A clamp across x 10..12 and, on layer 1, a point under it and a line across it.
void PointAndLineUnderAClamp() {
    EnPline.RectangleAdd(Osy{10, -5}, Osy{12, 5}, LayerUpin, MainVars.DataStart, MainVars.DataEnd);
    EnPoint.Add(Osy{11, 0}, 1, MainVars.DataStart, MainVars.DataEnd);
    EnPline.LineAdd(Osy{5, 1}, Osy{15, 1}, 1, MainVars.DataStart, MainVars.DataEnd);
    EnPoint.Add(Osy{20, 0}, 1, MainVars.DataStart, MainVars.DataEnd);
}

TEST_F(WriteResultTest, WritersReturnWhatTheyHaveToTellAndShowNothing) {
    const std::string older = "Starší soubor " + InDir("job.out") + " byl odstraněn";
    const std::string noPass = "Vrstva 1: nástroj \"N3 fréza\" nemá žádný průchod, program nebyl zapsán";
    const struct {
        const char* Name;
        std::function<void()> Set;
        std::function<TWriteResult(const std::string&)> Write;
        bool Written;
        std::vector<std::string> Problems;  // a part of each, in order
        std::vector<size_t> ErrorBoxes;
        const char* Listed;   // a part of a line of the error list; nullptr: no list
        std::vector<std::string> Program;  // parts of the written program
    } Cases[] = {
        {"G-code, objects under a clamp", PointAndLineUnderAClamp,
         [](const std::string& F) { return SaveNc(F, true); }, true, {Msg[37], Msg[38]}, {}, nullptr, {"X20.000"}},
        {"G-code, a point plunge it cannot make",
         [] {
             Glob.Tool[1].Material.Zapich[poPoint].Method = 2;
             EnPoint.Add(Osy{3, 3}, 1, MainVars.DataStart, MainVars.DataEnd);
             EnPline.LineAdd(Osy{5, 1}, Osy{15, 1}, 1, MainVars.DataStart, MainVars.DataEnd);
         },
         [](const std::string& F) { return SaveNc(F, true); }, true, {Msg[105]}, {0}, nullptr, {"M30"}},
        {"Isel, a tool without a pass",
         [] {
             SetTool(1, {-1, -1, 2.0L});
             EnPoint.Add(Osy{1, 1}, 1, MainVars.DataStart, MainVars.DataEnd);
         },
         [](const std::string& F) { return SaveNcp(F, true); }, false, {noPass, older}, {}, nullptr, {}},
        {"Datron, a tool without its number",
         [] {
             Glob.Tool[1].JmNastroje = "fréza";
             EnPoint.Add(Osy{1, 1}, 1, MainVars.DataStart, MainVars.DataEnd);
         },
         [](const std::string& F) { return SaveMcr(F, true); }, true, {}, {}, "jméno nástroje nezačíná N", {"Tool 1,"}},
        {"Sinumerik, the dialog's settings as values, a layer without a tool call",
         [] {
             Glob.Tool[1].Tnum = Glob.Tool[1].Dnum = 1;
             Glob.Tool[2] = Glob.Tool[1];
             EnPline.LineAdd(Osy{0, 0}, Osy{10, 0}, 1, MainVars.DataStart, MainVars.DataEnd);
             EnPline.LineAdd(Osy{0, 2}, Osy{10, 2}, 2, MainVars.DataStart, MainVars.DataEnd);
             EnPline.LineAdd(Osy{0, 5}, Osy{10, 5}, 3, MainVars.DataStart, MainVars.DataEnd);
             SetTool(3, {0.5L}).JmNastroje = "fréza bez čísla";
         },
         [](const std::string& F) { return SaveMpf(F, true, TMpfOptions{"G56", 5, "M1"}); }, true, {}, {},
         "Vrstva 3: nástroj nemá volání T..D..", {"\r\nN25 G56\r\n", " M1\r\n"}},
        {"Comagrav, no layer shown", [] { for (TLayer& l : Glob.TabLayer) l.Show = false; },
         [](const std::string& F) { return SaveCnc(F, true); }, false,
         {"Program by neobsahoval žádné obrábění (žádná zobrazená vrstva"}, {}, nullptr, {}},
        {"GravoGraph, no room on the disk",
         [] {
             EnPoint.Add(Osy{1, 1}, 1, MainVars.DataStart, MainVars.DataEnd);
             SafeFileDiskFree = [](const std::string&) { return int64_t(0); };
         },
         // Whatever the ending, what the engraver has no words for is listed.
         [](const std::string& F) { return SaveExp(F, true); }, false, {Msg[24]}, {},
         "GravoGraph nezapisuje otáčky vřetena 12000 ot/min", {}},
    };
    for (const auto& c : Cases) {
        SCOPED_TRACE(c.Name);
        FreeObjList(DS(), DE());
        ResetTools();
        SetTool(1, {0.5L}).JmNastroje = "N3 fréza";
        for (TLayer& l : Glob.TabLayer) l.Show = true;
        SafeFileDiskFree = [](const std::string&) { return int64_t(1) << 40; };
        WriteFile("job.out", "older");
        c.Set();
        TScriptResponder R;  // no box is expected: one shown fails the test
        const TWriteResult r = c.Write(InDir("job.out"));
        EXPECT_TRUE(R.Shown.empty()) << R.Shown.front();
        EXPECT_EQ(r.Written, c.Written);
        ASSERT_EQ(r.Problems.size(), c.Problems.size());
        std::vector<size_t> boxes;
        for (size_t i = 0; i < r.Problems.size(); ++i) {
            EXPECT_NE(r.Problems[i].Text.find(c.Problems[i]), std::string::npos) << r.Problems[i].Text;
            if (r.Problems[i].ErrorBox) boxes.push_back(i);
        }
        EXPECT_EQ(boxes, c.ErrorBoxes);
        if (c.Listed) {
            EXPECT_EQ(r.ListCaption, "Seznam chyb");
            bool listed = false;
            for (const std::string& l : r.ErrorList) listed |= l.find(c.Listed) != std::string::npos;
            EXPECT_TRUE(listed);
        } else {
            EXPECT_TRUE(r.ErrorList.empty()) << r.ErrorList.front();
        }
        const std::string text = Cp1250ToUtf8(ReadFile(InDir("job.out")));
        for (const std::string& p : c.Program) EXPECT_NE(text.find(p), std::string::npos) << p << " in\n" << text;
    }
}

class WriteResultCommandTest : public NcCmdTest {};

// EXPORT tells what the writer returned in one window: its problems in order, then its
// error list, under the list's caption when there is one; a program refused is not
// written.
TEST_F(WriteResultCommandTest, ExportShowsTheWritersProblemsInOrder) {
    WriteFile("Gcode.cfg", GcodeCfgText());
    PointAndLineUnderAClamp();
    {
        TScriptResponder R;
        R.ExpectSave(InDir("job.nc"));
        R.ExpectMessage(mrOk, Msg[37] + "\r\n" + Msg[38]);
        H->Enter("EXPORT");
        EXPECT_TRUE(R.Done());
        EXPECT_EQ(R.Shown.size(), 2u);
        EXPECT_NE(ReadFile(InDir("job.nc")).find("X20.000"), std::string::npos);
    }
    // A layer left out (its tool has no T..D.. call) goes to the error list; the next
    // layer's tool has no usable pass: the run stops with that box, an older program
    // goes, and the error list follows the boxes.
    FreeObjList(MainVars.DataStart, MainVars.DataEnd);
    WriteFile("job.mpf", "older");
    Glob.Tool[1].Tnum = Glob.Tool[1].Dnum = 0;
    Glob.Tool[1].JmNastroje = "fréza";
    Glob.TabLayer[2].Show = true;
    TTool& T = Glob.Tool[2];
    T.Tnum = T.Dnum = 1;
    T.Obrob = CelyPruchod;
    T.Pruchod.fill(TPruchod{-1, -1, 10, 12000});
    T.Pruchod[3].Hloubka = 1;
    for (uint8_t La : {1, 2}) EnPline.LineAdd(Osy{0, 0}, Osy{10, 0}, La, MainVars.DataStart, MainVars.DataEnd);
    ResetLog();
    TScriptResponder R;
    R.ExpectSave(InDir("job.mpf"));
    R.ExpectMessage(mrYes, "Přepsat");
    R.ExpectModal("SinumericDialog", mrOk);
    std::string caption;
    std::vector<std::string> listed;
    R.ExpectModal("ErrorDialog", [&](TForm& F) {
        caption = F.Caption;
        listed = ErrorDialog->ErrorList->Lines;
        return mrOk;
    });
    H->Enter("EXPORT");
    EXPECT_TRUE(R.Done());
    EXPECT_EQ(caption, "Seznam chyb");
    EXPECT_EQ(listed, (std::vector<std::string>{
                          "Vrstva 2: nástroj \"" + T.JmNastroje + "\" nemá žádný průchod, program nebyl zapsán",
                          "Starší soubor " + InDir("job.mpf") + " byl odstraněn, aby se nespustil místo nového programu",
                          "Vrstva 1: nástroj nemá volání T..D.. (číslo nástroje a korekce ani "
                          "jméno T1D1...), vrstva nebyla vyvezena"}));
    EXPECT_FALSE(TextFileExists(InDir("job.mpf")));
    EXPECT_TRUE(TCmdHarness::LogHas("Err:No pass in layer (La:2)"));
    EXPECT_TRUE(TCmdHarness::LogHas("Sys:Save MPF End"));
}

}  // namespace
