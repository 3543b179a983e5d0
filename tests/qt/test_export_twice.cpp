// An engraver in the real window exports a job for Comagrav twice: two lines on two tool
// layers, EXPORT through the file dialog gives a program per layer; one layer's line
// deleted, EXPORT again asks once, naming the program it replaces and the older one of
// the emptied layer, which Ne keeps (and the message names) and, the next time, Ano
// removes.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "RealProgram.h"
#include "cam/ErrorDg.h"
#include "core/TextFile.h"
#include "core/UniDraw.h"
#include "output/Comagrav.h"

namespace {
using namespace QtProbe;

class ExportTwiceTest : public RealProgramTest {
protected:
    // EXPORT to File as Comagrav through the file dialog; the message boxes it shows
    // answered in order, No clicked where Nos says so, else the default button (a list
    // of what the program goes without closed with OK). The texts of the boxes.
    std::vector<std::string> Export(const std::string& File, std::vector<bool> Nos) {
        auto texts = std::make_shared<std::vector<std::string>>();
        auto nos = std::make_shared<std::vector<bool>>(std::move(Nos));
        bool answered = false;
        std::function<void()> file = [&, A = Alive] {
            if (!*A) return;
            if (FileDialogType().empty()) return After(50, file);
            answered = AnswerFileDialog("G-code pro Comagrav", File);
        };
        After(50, file);
        auto live = std::make_shared<bool>(true);
        Boxes(live, texts, nos);
        TypeKeys(View, "export\r");
        EXPECT_TRUE(PumpUntil([&] { return answered && MainVars.ComCnt == -1 && !ForeignModalShowing(); }, 20000));
        Pump(300);
        *live = false;
        return *texts;
    }
    // Every 50 ms while Live (and the test) lasts: a list closed with OK, a message box
    // answered as Nos says and its text kept.
    void Boxes(std::shared_ptr<bool> Live, std::shared_ptr<std::vector<std::string>> Texts,
               std::shared_ptr<std::vector<bool>> Nos) {
        After(50, [this, Live, Texts, Nos, A = Alive] {
            if (!*A || !*Live) return;
            if (TForm* M = ActiveModalForm(); M && M->Name == "ErrorDialog")
                ClickWidget(FormViewOf(*Program, *M), ErrorDialog->BitBtnOK);
            std::string text;
            for (const std::string& t : ModalWindowTexts()) text += t + "\n";
            const bool no = Texts->size() < Nos->size() && (*Nos)[Texts->size()];
            if (no ? ClickMessageBoxNo() : !AnswerMessageBox().empty()) Texts->push_back(text);
            Boxes(Live, Texts, Nos);
        });
    }
    static uint64_t Inode(const std::string& F) {
        struct stat st;
        return ::lstat(F.c_str(), &st) == 0 ? uint64_t(st.st_ino) : 0;
    }
};

TEST_F(ExportTwiceTest, ComagravExportedAgainAsksAndNamesTheProgramOfAnEmptiedLayer) {
    for (const int La : {2, 5}) {
        Glob.TabLayer[La].Show = true;
        // The library of a Comagrav engraver: no spindle speed, which it has no word for.
        for (TPruchod& p : Glob.Tool[La].Pruchod) p.Otacky = 0;
        Glob.LayerDraw = uint8_t(La);
        TypeKeys(View, "line\r0 " + std::to_string(La * 10) + "\r50 " + std::to_string(La * 10) + "\r\x1b");
    }
    const std::string s = Dir() + "/s.cnc", t2 = CncLayerFile(s, 2), t5 = CncLayerFile(s, 5);
    EXPECT_TRUE(Export(Dir() + "/s", {}).empty());
    ASSERT_TRUE(TextFileExists(t2));
    ASSERT_TRUE(TextFileExists(t5));
    const std::string old5 = ReadFile(t5);
    // The line of layer 5 deleted as the user picks it.
    TypeKeys(View, "delete\r");
    const TPoint P = WorldToPixel({25, 50});
    ASSERT_TRUE(MouseClick(View, F->PaintBoxDraw, P.X, P.Y));
    TypeKeys(View, "\r");
    ASSERT_TRUE(PumpUntil([] { return MainVars.DataStart && MainVars.DataStart == MainVars.DataEnd; }, 5000));
    // Ne: layer 2's program replaced, layer 5's older one kept and named after the write.
    const uint64_t before2 = Inode(t2);
    std::vector<std::string> told = Export(Dir() + "/s", {true});
    ASSERT_EQ(told.size(), 2u);
    EXPECT_NE(told[0].find("Přepsat soubor ?"), std::string::npos) << told[0];
    EXPECT_NE(told[0].find(t2), std::string::npos) << told[0];
    EXPECT_NE(told[0].find(t5), std::string::npos) << told[0];
    EXPECT_NE(told[1].find(t5), std::string::npos) << told[1];
    EXPECT_NE(Inode(t2), before2);
    EXPECT_EQ(ReadFile(t5), old5);
    // Ano the next time: the older program goes, and the message says so.
    told = Export(Dir() + "/s", {false});
    ASSERT_EQ(told.size(), 2u);
    EXPECT_NE(told[1].find("byl odstraněn"), std::string::npos) << told[1];
    EXPECT_TRUE(TextFileExists(t2));
    EXPECT_FALSE(TextFileExists(t5));
}

}  // namespace
