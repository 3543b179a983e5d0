// What a command makes is what the user asked for, or the program says what it left out:
// one row for each case, each run on the program as it starts.
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "commands/Dorsek.h"
#include "core/Glob.h"
#include "core/Global.h"
#include "core/MainVars.h"
#include "core/ObjRecords.h"
#include "platform/Controls.h"
#include "platform/ScriptResponder.h"
#include "shell/Main.h"
#include "shell/ProgramFolder.h"
#include "support/CmdTest.h"

namespace {

namespace fs = std::filesystem;

class MadeAsAskedTest : public CmdTest {
protected:
    void Begin() {
        H.reset();
        FreeObjList(MainVars.DataStart, MainVars.DataEnd);
        ASSERT_TRUE(WriteProgramFolderFiles(Dir()));
        SwitchWizardOff();
        H = std::make_unique<TCmdHarness>(Dir(), TCmdHarness::TStartUp::Program);
        Glob.TabLayer[1].Show = true;
        Glob.LayerDraw = 1;
    }
    // The strings of the drawing's texts, in UTF-8.
    static std::vector<std::string> Texts() {
        std::vector<std::string> t;
        for (TObjHeader* p = MainVars.DataStart; p; p = p->Next)
            if (p->Type == ObjText) t.push_back(Cp1250ToUtf8(AsText(p)->Text.Get()));
        return t;
    }
    // TEXT at Y with its string S, the message it shows answered with OK.
    void Text(const std::string& S, int Y, const std::string& Told) {
        TScriptResponder R;
        R.ExpectMessage(mrOk, Told);
        Run({"TEXT", "10 " + std::to_string(Y), S});
        EXPECT_TRUE(R.Done()) << S;
    }
    void SaveAs(const std::string& File) {
        TScriptResponder R;
        R.ExpectSave(File);
        H->Enter("SAVEAS");
        EXPECT_TRUE(R.Done());
    }
    // The batch text export of the plate's "XX" as numbers First..Last into files
    // AA_<From>...; Overwrite: the answer to a question before replacing files (0: none).
    void Batch(const std::string& First, const std::string& Last, const std::string& From, int Overwrite,
               const std::string& Told = {}) {
        TScriptResponder R;
        R.ExpectModal("DorsekDialog", [=](TForm& F) {
            auto& D = static_cast<TDorsekDialog&>(F);
            D.EditReplaced->Text = "XX";
            D.EditStart->Text = First;
            D.EditInkrement->Text = "1";
            D.EditEnd->Text = Last;
            D.EditFirst->Text = From;
            D.RBtnNumber->Click();
            D.BitBtnYDF->Click();
            return mrOk;
        });
        if (Overwrite) R.ExpectMessage(Overwrite, Told);
        H->Form().MenuItem("SpecDorsekMnu")->Click();
        EXPECT_TRUE(R.Done());
    }
    // The texts of the job File, opened.
    std::vector<std::string> TextsOf(const std::string& File) {
        TScriptResponder R;
        R.ExpectOpen(File);
        H->Enter("OPEN");
        EXPECT_TRUE(R.Done());
        return Texts();
    }
};

TEST_F(MadeAsAskedTest, EachCaseIsMadeAsAskedOrTold) {
    const struct {
        const char* Name;
        std::function<void()> Row;
    } Rows[] = {
        // The engraving is the text typed: a character the stroke font has no shape for
        // draws nothing, and the user is told which; the text keeps what was typed.
        {"TEXT names the characters its font cannot draw",
         [this] {
             Text("Grüße @ home_1", 10,
                  "Písmo YF01.SHP nemá tvar pro znaky ü ß @ _: v textu se nenakreslí ani nevygravírují.");
             Text("⌀ 6", 30,
                  "Znaky ⌀ kódová stránka programu (Windows-1250) nemá: v textu je místo každého z nich „?“.");
             Run({"TEXT", "10 50", "Šťáva 12-3"});  // every character drawn: nothing told
             EXPECT_EQ(Texts(), (std::vector<std::string>{"Grüße @ home_1", "? 6", "Šťáva 12-3"}));
         }},
        {"CHANGETEXTS names the characters its font cannot draw",
         [this] {
             Run({"TEXT", "10 10", "Cena X"});
             TScriptResponder R;
             R.ExpectModal("ChangeTextDialog", [](TForm& F) {
                 F.Find<TEdit>("EditReplaced")->Text = "X";
                 F.Find<TRadioButton>("RBtnConstText")->Click();
                 F.Find<TEdit>("EditConstText")->Text = "5 $ / 4 €";
                 F.ClickButton("BitBtnOK");
                 return mrOk;
             });
             R.ExpectMessage(mrOk, "Písmo YF01.SHP nemá tvar pro znaky $ € (text „Cena 5 $ / 4 €“): v textu se "
                                   "nenakreslí ani nevygravírují.");
             H->Enter("CHANGETEXTS");
             H->Drag(1, 1, 150, 100);
             H->Enter("");
             EXPECT_TRUE(R.Done());
             EXPECT_EQ(Texts(), (std::vector<std::string>{"Cena 5 $ / 4 €"}));
         }},
        {"OPEN names the characters the fonts of the job's texts cannot draw",
         [this] {
             Text("Müller's", 10, "nemá tvar pro znaky ü '");
             Text("[1]", 30, "nemá tvar pro znaky [ ]");
             SaveAs(InDir("texts.ydf"));
             H->Enter("NEW");
             TScriptResponder R;
             R.ExpectOpen(InDir("texts.ydf"));
             R.ExpectMessage(mrOk, "Písmo YF01.SHP nemá tvar pro znaky ü ' [ ] (text „Müller's“ a další 1): v "
                                   "textech se nenakreslí ani nevygravírují.");
             H->Enter("OPEN");
             EXPECT_TRUE(R.Done());
             EXPECT_EQ(Texts(), (std::vector<std::string>{"Müller's", "[1]"}));
         }},
        {"IMPORT names the characters the fonts of the texts read cannot draw",
         [this] {
             const std::string dxf = WriteFile("label.dxf", "0\nSECTION\n2\nENTITIES\n0\nTEXT\n8\n0\n10\n0\n20\n0\n"
                                                            "40\n5\n1\nA_B~C\n0\nENDSEC\n0\nEOF\n");
             TScriptResponder R;
             R.ExpectOpen(dxf);
             R.ExpectModal("DxfInputDialog", mrOk);
             R.ExpectMessage(mrOk, "Písmo YF01.SHP nemá tvar pro znaky _ ~ (text „A_B~C“): v textu se nenakreslí ani "
                                   "nevygravírují.");
             H->Enter("IMPORT");
             EXPECT_TRUE(R.Done());
             EXPECT_EQ(Texts(), (std::vector<std::string>{"A_B~C"}));
         }},
        // A batch export asks before it replaces: a second batch numbered from 1 again
        // would replace the first one's files. Not asked where nothing is there.
        {"the batch text export asks before it replaces files",
         [this] {
             Run({"TEXT", "10 10", "Plate XX"});
             fs::create_directories(InDir("jobs"));
             SaveAs(InDir("jobs/plate.ydf"));
             Batch("0001", "0003", "1", 0);
             const std::string first = InDir("jobs/AA_1.YDF");
             Batch("0004", "0006", "1", mrNo,
                   "Přepsat soubor ?\r\n" + first + "\r\n" + InDir("jobs/AA_2.YDF") + "\r\n" + InDir("jobs/AA_3.YDF"));
             EXPECT_FALSE(fs::exists(InDir("jobs/AA_4.YDF")));
             Batch("0004", "0006", "3", mrYes, "Přepsat soubor ?\r\n" + InDir("jobs/AA_3.YDF"));
             EXPECT_EQ(TextsOf(first), std::vector<std::string>{"Plate 0001"});
             EXPECT_EQ(TextsOf(InDir("jobs/AA_3.YDF")), std::vector<std::string>{"Plate 0004"});
             EXPECT_EQ(TextsOf(InDir("jobs/AA_5.YDF")), std::vector<std::string>{"Plate 0006"});
         }},
    };
    for (const auto& r : Rows) {
        SCOPED_TRACE(r.Name);
        Begin();
        r.Row();
    }
}

}  // namespace
