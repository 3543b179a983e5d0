// The commands that write files show what the writer handed back: the same boxes, in
// order, with the same log lines, and a job that was not written stays unsaved.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/Glob.h"
#include "core/MainVars.h"
#include "core/TextFile.h"
#include "core/UniPline.h"
#include "platform/Controls.h"
#include "platform/ScriptResponder.h"
#include "support/CmdTest.h"

namespace {

class WriteCommandsTellTest : public CmdTest {
protected:
    void SetUp() override {
        CmdTest::SetUp();
        Start();
        Glob.TabLayer[1].Show = Glob.TabLayer[9].Show = true;
        Glob.TabLayer[9].Name = "T9";
    }
};

TEST_F(WriteCommandsTellTest, TheCommandShowsTheWritersProblems) {
    struct TCase {
        const char* Command;
        const char* File;
        const char* Dialog;  // the format's dialog; nullptr: none
        TScriptResponder::TModalScript Answer;
        std::function<void()> Draw;
        std::string Box;     // a part of the box shown
        std::string Log;     // a part of the log line
        bool Written;
    };
    const std::vector<TCase> cases = {
        {"EXPORT", "x.plt", "HPOutputDialog",
         // Pen 1 of the only file draws layer 1, as typed into the table.
         [](TForm& F) {
             F.Find<TStringGrid>("StrGrid")->Cells[1][1] = "T1";
             F.ClickButton("BitBtnOK");
             return int(mrOk);
         },
         [] {
             EnPline.LineAdd(Osy{0, 0}, Osy{5, 5}, 1, MainVars.DataStart, MainVars.DataEnd);
             EnPline.LineAdd(Osy{0, 0}, Osy{5, 6}, 9, MainVars.DataStart, MainVars.DataEnd);
         },
         "Vrstvy T9 nemají v tabulce per žádné pero, do HPGL nezapsány",
         "Err:HPGL export left out layers 9, no pen of the table draws them", true},
        {"EXPORT", "x.drl", nullptr, nullptr,
         [] { EnPline.CircleAdd(Osy{-1, 2}, 0.5L, 1, MainVars.DataStart, MainVars.DataEnd); },
         "Díra (-1.000, 2.000) leží mimo rozsah 0 až 655,35 mm, neuloženo",
         "Err:FAILED Save DRL, hole outside 0 to 655.35 mm at (-1.000, 2.000)", false},
        {"SAVEAS", "x.ydf", nullptr, nullptr,
         [] { EnPline.LineAdd(Osy{0, 0}, Osy{2000000, 5}, 9, MainVars.DataStart, MainVars.DataEnd); },
         "Výkres nelze uložit: objekt v hladině T9", "Err:Save YDF refused, object beyond the drawing range (layer 9)",
         false},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.File);
        FreeObjList(MainVars.DataStart, MainVars.DataEnd);
        c.Draw();
        MainVars.FileSaved = false;
        TScriptResponder R;
        R.ExpectSave(InDir(c.File));
        if (c.Dialog) R.ExpectModal(c.Dialog, c.Answer);
        R.ExpectMessage(mrOk, c.Box);
        Mark();
        H->Enter(c.Command);
        EXPECT_TRUE(R.Done());
        bool logged = false;
        for (const std::string& l : NewLog()) logged = logged || l.find(c.Log) != std::string::npos;
        EXPECT_TRUE(logged);
        EXPECT_EQ(TextFileExists(InDir(c.File)), c.Written);
    }
    EXPECT_FALSE(MainVars.FileSaved);
}

}  // namespace
