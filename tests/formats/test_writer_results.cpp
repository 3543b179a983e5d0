// The writers take their options as values and hand their problems back in order,
// showing nothing themselves: a full disk, layers no pen draws, an object the job's
// reader would refuse, a drawing the PCB format holds only moved.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/Glob.h"
#include "core/TextFile.h"
#include "core/UniLang.h"
#include "core/UniPline.h"
#include "formats/SafeFile.h"
#include "formats/UniDRL.h"
#include "formats/UniDXF.h"
#include "formats/UniFormica.h"
#include "formats/UniHPGL.h"
#include "formats/UniYDF.h"
#include "platform/ScriptResponder.h"
#include "support/DrawingTest.h"

namespace {

using WriterResultTest = DrawingTest;

THpglWriteOptions PenOneDrawsT1() {
    THpglWriteOptions O;
    O.Pens[0][0] = "T1";
    return O;
}

TEST_F(WriterResultTest, ProblemsComeBackInOrderAndNothingIsShown) {
    struct TCase {
        const char* Name;
        bool DiskFull;
        std::function<TWriteResult(const std::string&)> Write;
        bool Written;
        std::vector<std::string> Problems;  // each the start of a problem's text
        // A machine program refused: the older file of its name is removed (and said), so
        // that it is not run in place of the one refused. Other files keep what they held.
        bool OlderRemoved = false;
    };
    THpglWriteOptions badScale = PenOneDrawsT1();
    badScale.StepsX = "0";
    badScale.StepsY = "x";
    TFormicaOutOptions pcb;
    pcb.Layers[3] = "T9";
    const std::vector<TCase> cases = {
        {"HPGL, full disk", true, [](auto& F) { return SaveHPGL(F, true, PenOneDrawsT1()); }, false, {Msg[24]}},
        {"HPGL, layers no pen draws", false, [](auto& F) { return SaveHPGL(F, true, PenOneDrawsT1()); }, true,
         {"Vrstvy T9, Orig nemají v tabulce per žádné pero, do HPGL nezapsány"}},
        {"HPGL, wrong scale, only the first told", false, [&](auto& F) { return SaveHPGL(F, true, badScale); }, false,
         {Msg[28]}},
        {"DXF, full disk", true, [](auto& F) { return SaveDxf(F, true, TDxfWriteOptions{}); }, false, {Msg[24]}},
        {"drill, hole below zero", false, [](auto& F) { return SaveDrl(F, true); }, false,
         {"Díra (-1.000, 2.000) leží mimo rozsah 0 až 655,35 mm, neuloženo", "Starší soubor "}, true},
        {"PCB, moved into positive numbers", false, [&](auto& F) { return SaveFormica(F, pcb); }, true,
         {"Formát PCB nezná záporná čísla: výkres je v souboru posunut o ",
          "Vrstvy 1, Orig nemají v tabulce hladinu Formicy: jejich objekty (3) nebyly do PCB zapsány"}},
        {"job, full disk", true, [](auto& F) { return SaveYdfFile(F, true, true); }, false, {Msg[24]}},
    };
    Glob.TabLayer[1].Show = Glob.TabLayer[9].Show = Glob.TabLayer[LayerOrig].Show = true;
    Glob.TabLayer[9].Name = "T9";
    Glob.TabLayer[LayerOrig].Name = "Orig";
    EnPline.LineAdd(Osy{0, 0}, Osy{5, 5}, 1, S, E);
    EnPline.LineAdd(Osy{-1, 0}, Osy{5, 6}, 9, S, E);
    EnPline.LineAdd(Osy{0, 0}, Osy{5, 7}, LayerOrig, S, E);
    EnPline.CircleAdd(Osy{-1, 2}, 0.5L, 1, S, E);
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        const std::string file = WriteFile("out.x", "before");
        if (c.DiskFull) SafeFileDiskFree = [](const std::string&) { return int64_t(0); };
        TScriptResponder nothingShown;
        const TWriteResult r = c.Write(file);
        ResetSafeFile();
        EXPECT_EQ(r.Written, c.Written);
        ASSERT_EQ(r.Problems.size(), c.Problems.size());
        for (size_t i = 0; i < r.Problems.size(); ++i) EXPECT_EQ(r.Problems[i].Text.rfind(c.Problems[i], 0), 0u) << r.Problems[i].Text;
        EXPECT_TRUE(nothingShown.Shown.empty());
        if (c.OlderRemoved) EXPECT_FALSE(TextFileExists(file));
        else if (!c.Written) EXPECT_EQ(ReadFile(file), "before");
    }
}

// SAVE refuses a job with an object beyond the drawing range: the file keeps what it held
// and the problem names the object's layer and the file.
TEST_F(WriterResultTest, AJobBeyondTheRangeIsNotWritten) {
    Glob.TabLayer[2].Name = "Kontura";
    EnPline.LineAdd(Osy{0, 0}, Osy{5, 5}, 1, S, E);
    EnPline.LineAdd(Osy{0, 0}, Osy{2000000, 5}, 2, S, E);
    const std::string file = WriteFile("job.ydf", "saved before");
    TScriptResponder nothingShown;
    const TWriteResult r = SaveYdfFile(file, true, true);
    EXPECT_FALSE(r.Written);
    ASSERT_EQ(r.Problems.size(), 1u);
    const std::string& said = r.Problems[0].Text;
    EXPECT_EQ(said.rfind("Výkres nelze uložit: objekt v hladině Kontura leží dál než 1000000 mm", 0), 0u);
    EXPECT_EQ(said.substr(said.size() - file.size()), file);
    EXPECT_EQ(ReadFile(file), "saved before");
    EXPECT_TRUE(Logged("Err:Save YDF refused, object beyond the drawing range (layer 2)"));
}

}  // namespace
