// Every road from a text to the drawing names the characters the text's font cannot
// draw: a generated table of each road (made as its user makes it: commands typed,
// dialogs answered, files chosen) x the built-in stroke font and a TrueType face x a
// missing character. The road tells it once, in its own one message (an import in its
// box of problems), naming the font the text is in, and the log gets an "Err:" line.
#include <gtest/gtest.h>

#include <deque>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "commands/Daskovin.h"
#include "commands/Dorsek.h"
#include "core/Glob.h"
#include "core/Global.h"
#include "core/IntFont.h"
#include "core/MainVars.h"
#include "core/ObjRecords.h"
#include "core/ParText.h"
#include "core/UniText.h"
#include "platform/Controls.h"
#include "platform/Desktop.h"
#include "shell/Main.h"
#include "shell/ProgramFolder.h"
#include "support/CmdTest.h"
#include "support/LackingFace.h"

namespace {

// Answers every window as the road's user does: a form by its road's script (else OK),
// a file dialog with the next file, a question with Yes; keeps every message shown.
class TRoadUser : public TResponder {
public:
    TRoadUser() : Previous(SetResponder(this)) {}
    ~TRoadUser() override { SetResponder(Previous); }
    TRoadUser(const TRoadUser&) = delete;
    TRoadUser& operator=(const TRoadUser&) = delete;

    std::map<std::string, std::function<void(TForm&)>> Forms;
    std::deque<std::string> Files;
    std::vector<std::string> Told;

    int ShowModal(TForm& F) override {
        F.DoShow();
        if (const auto it = Forms.find(F.Name); it != Forms.end()) it->second(F);
        if (F.ModalResult == mrNone) F.ModalResult = mrOk;
        F.DoCloseQuery();
        F.DoClose();
        return F.ModalResult;
    }
    int MessageDlg(const std::string&, const std::string& Msg, TMsgDlgType, uint16_t Buttons) override {
        Told.push_back(Msg);
        return (Buttons & mbYes) ? mrYes : mrOk;
    }
    bool OpenDialog(TOpenDialog& D) override { return Take(D.FileName); }
    bool SaveDialog(TSaveDialog& D) override { return Take(D.FileName); }
    bool ColorDialog(TColorDialog&) override { return false; }

private:
    bool Take(std::string& Name) {
        if (Files.empty()) return false;
        Name = Files.front();
        Files.pop_front();
        return true;
    }
    TResponder* Previous;
};

// The font a road's text is in, and the name the user is told.
struct TFont {
    std::string Name;
    bool TrueType = false;
    std::string Told;
};

class TextGate;
using TRoadRun = std::function<void(TextGate&, TRoadUser&, const TFont&, const std::string& Text)>;

struct TRoad {
    const char* Name;
    TRoadRun Run;
    bool TrueType = true;    // the road can take a TrueType font
    const char* Font = "";  // a road of its own stroke font ("": the built-in one)
};

struct TCase {
    const TRoad* Road;
    bool TrueType;
    const char* Text;
    const char* Missing;
};

void PrintTo(const TCase& C, std::ostream* Os) { *Os << C.Road->Name << (C.TrueType ? " TrueType " : " ") << C.Text; }

class TextGate : public CmdTest, public ::testing::WithParamInterface<TCase> {
protected:
    void SetUp() override {
        CmdTest::SetUp();
        Family = LackingFaceFamily();
        ASSERT_FALSE(Family.empty());
        ASSERT_TRUE(WriteProgramFolderFiles(Dir()));
        SwitchWizardOff();
        H = std::make_unique<TCmdHarness>(Dir(), TCmdHarness::TStartUp::Program);
        Glob.TabLayer[1].Show = true;
        Glob.LayerDraw = 1;
    }

public:
    using CmdTest::H;
    using CmdTest::Run;
    using KestrilonTest::InDir;
    std::string Family;

    // A text made in the drawing as a job holds it, told nothing: what a road then
    // works on.
    static TObjHeader* Put(const std::string& Utf8, const TFont& F, Extended Y = 10) {
        WorkText = TextStyle;
        WorkText.JmFontu = F.Name;
        WorkText.Justify = F.TrueType ? JustifyTrueType : 0;
        WorkText.Text = Utf8ToCp1250(Utf8);
        WorkText.Origin = Osy{10, Y};
        return EnText.Add(1, MainVars.DataStart, MainVars.DataEnd, false);
    }
    static void SelectAll() {
        for (TObjHeader* p = MainVars.DataStart; p; p = p->Next) p->Flags |= FlagSelected;
    }
    static void Clear() {
        FreeObjList(MainVars.DataStart, MainVars.DataEnd);
        MainVars.FileSaved = true;
    }
    std::string Write(const std::string& Name, const std::string& Bytes) {
        std::ofstream(InDir(Name), std::ios::binary) << Bytes;
        return InDir(Name);
    }
    // The job of one text in F saved and the drawing emptied.
    std::string SavedJob(const std::string& Text, const TFont& F) {
        {
            TRoadUser Quiet;
            Put(Text, F);
            Quiet.Files.push_back(InDir("texts.ydf"));
            H->Enter("SAVEAS");
        }
        Clear();
        return InDir("texts.ydf");
    }
    // The batch text export of a plate "Plate XX" whose XX is the text, by the button.
    void Batch(TRoadUser& U, const std::string& Text, const TFont& F, bool Hpgl) {
        Put("Plate XX", F);
        U.Forms["DorsekDialog"] = [Text, Hpgl](TForm& Fm) {
            auto& D = static_cast<TDorsekDialog&>(Fm);
            D.EditReplaced->Text = "XX";
            D.RBtnTable->Click();
            D.Table->Lines = {Text};
            (Hpgl ? D.BitBtnPLT : D.BitBtnYDF)->Click();
        };
        U.Files.push_back(InDir(Hpgl ? "plates.plt" : "plates.ydf"));
        H->Form().MenuItem("SpecDorsekMnu")->Click();
    }
    // IMPORT of a DXF entity of Kind (TEXT or MTEXT) in a style of F's font.
    void ImportDxf(TRoadUser& U, const std::string& Text, const TFont& F, const char* Kind) {
        const std::string File = F.TrueType ? F.Name + ".ttf" : std::string("YF01.shx");
        U.Files.push_back(Write("label.dxf", "0\nSECTION\n2\nHEADER\n9\n$ACADVER\n1\nAC1021\n0\nENDSEC\n"
                                             "0\nSECTION\n2\nTABLES\n0\nTABLE\n2\nSTYLE\n0\nSTYLE\n2\nLABEL\n70\n0\n"
                                             "40\n0\n41\n1\n3\n" + File + "\n0\nENDTAB\n0\nENDSEC\n"
                                             "0\nSECTION\n2\nENTITIES\n0\n" + Kind + "\n8\n0\n10\n0\n20\n0\n40\n5\n"
                                             "7\nLABEL\n1\n" + Text + "\n0\nENDSEC\n0\nEOF\n"));
        H->Enter("IMPORT");
    }
};

const std::vector<TRoad>& Roads() {
    using T = TextGate;
    static const std::vector<TRoad> R = {
        {"Text",
         [](T& t, TRoadUser&, const TFont& F, const std::string& Text) {
             TextStyle.JmFontu = F.Name;
             TextStyle.Justify = F.TrueType ? JustifyTrueType : 0;
             t.Run({"TEXT", "10 10", Text});
         }},
        {"EditText",
         [](T& t, TRoadUser& U, const TFont& F, const std::string& Text) {
             T::Put("abc", F);
             U.Forms["TextDialog"] = [Text](TForm& Fm) {
                 Fm.Find<TEdit>("EditString")->TypeText(Text);
                 Fm.ClickButton("BitBtnOK");
             };
             T::SelectAll();
             t.Run({"EDITTEXT", ""});
         }},
        {"EditTexts",
         [](T& t, TRoadUser& U, const TFont& F, const std::string& Text) {
             T::Put(Text, F, 10);
             T::Put("abc", F, 30);
             U.Forms["TextDialog"] = [](TForm& Fm) { Fm.ClickButton("BitBtnOK"); };
             T::SelectAll();
             t.Run({"EDITTEXT", ""});
         }},
        {"ChangeTexts",
         [](T& t, TRoadUser& U, const TFont& F, const std::string& Text) {
             T::Put("Cena X", F);
             U.Forms["ChangeTextDialog"] = [Text](TForm& Fm) {
                 Fm.Find<TEdit>("EditReplaced")->Text = "X";
                 Fm.Find<TRadioButton>("RBtnConstText")->Click();
                 Fm.Find<TEdit>("EditConstText")->Text = Text;
                 Fm.ClickButton("BitBtnOK");
             };
             T::SelectAll();
             t.Run({"CHANGETEXTS", ""});
         }},
        // The user's font takes a character: the texts in it are built again.
        {"AddChar",
         [](T& t, TRoadUser&, const TFont& F, const std::string& Text) {
             T::Put(Text, F);
             t.Run({"POLYLINE", "0 10", "0 0", ""});
             t.H->Esc();
             MainVars.DataEnd->Flags |= FlagSelected;
             t.Run({"ADDCHAR", "77"});
         },
         false, "Font.shp"},
        {"BatchExportYdf", [](T& t, TRoadUser& U, const TFont& F, const std::string& Text) { t.Batch(U, Text, F, false); }},
        {"BatchExportPlt", [](T& t, TRoadUser& U, const TFont& F, const std::string& Text) { t.Batch(U, Text, F, true); }},
        {"DialFace",
         [](T& t, TRoadUser& U, const TFont&, const std::string& Text) {
             U.Files.push_back(t.Write("dial.txt", "CX=100\nCY=100\nUS=0\nD=80\nDM=76\nB=0,5\nDT=60\nLT=T3\n"
                                                   "X0=0 6 1 T1 " + Utf8ToCp1250(Text) + " 4\n"));
             U.Forms["DaskovinDialog"] = [](TForm& Fm) {
                 auto& D = static_cast<TDaskovinDialog&>(Fm);
                 D.BtnLoad->Click();
                 D.BitBtnOK->Click();
             };
             t.H->Form().MenuItem("SpecDaskovinMnu")->Click();
         },
         false},
        {"Dimension",
         [](T& t, TRoadUser&, const TFont& F, const std::string& Text) {
             DimTextStyle.JmFontu = F.Name;
             DimTextStyle.Justify = F.TrueType ? JustifyTrueType : 0;
             t.Run({"DIMHOR", "0 0", "10 0", "5 5", Text});
         }},
        {"OpenJob",
         [](T& t, TRoadUser& U, const TFont& F, const std::string& Text) {
             U.Files.push_back(t.SavedJob(Text, F));
             t.H->Enter("OPEN");
         }},
        {"ImportJob",
         [](T& t, TRoadUser& U, const TFont& F, const std::string& Text) {
             U.Files.push_back(t.SavedJob(Text, F));
             t.H->Enter("IMPORT");
         }},
        {"ImportDxfText",
         [](T& t, TRoadUser& U, const TFont& F, const std::string& Text) { t.ImportDxf(U, Text, F, "TEXT"); }},
        // A multi-line text takes no TrueType face: its style's font is the built-in one.
        {"ImportDxfMText",
         [](T& t, TRoadUser& U, const TFont& F, const std::string& Text) { t.ImportDxf(U, Text, F, "MTEXT"); },
         false},
        {"ImportFormica",
         [](T& t, TRoadUser& U, const TFont&, const std::string& Text) {
             U.Files.push_back(t.Write("board.pcb", "DIMENSIONS (\n  PADS (\n    (0 (1 0 0) 32 0)\n  )\n)\n"
                                                    "Layout (\n  Text (\n    (\"" + Utf8ToCp1250(Text) +
                                                    "\" 100 200 10 0 0 0)\n  )\n)\n"));
             t.H->Enter("IMPORT");
         },
         false},
        {"ClipboardPaste",
         [](T& t, TRoadUser&, const TFont& F, const std::string& Text) {
             {
                 TRoadUser Quiet;
                 T::Put(Text, F);
                 T::SelectAll();
                 t.Run({"CLIPCOPY", "", "0 0"});
             }
             T::Clear();
             t.Run({"CLIPPASTE", "10 0"});
         }},
    };
    return R;
}

std::vector<TCase> Cases() {
    std::vector<TCase> C;
    for (const TRoad& R : Roads())
        for (const bool tt : {false, true})
            if (!tt || R.TrueType)
                for (const auto& [Text, Missing] : {std::pair{"Müller", "ü"}, std::pair{"a@b", "@"}})
                    C.push_back({&R, tt, Text, Missing});
    return C;
}

TEST_P(TextGate, NamesWhatTheFontCannotDrawOnce) {
    const TCase& C = GetParam();
    const TFont F = C.TrueType ? TFont{Family, true, Family}
                               : *C.Road->Font ? TFont{C.Road->Font, false, FontNameKey(C.Road->Font)}
                                               : TFont{"YF01.SHP", false, "YF01.SHP"};
    Mark();
    TRoadUser U;
    C.Road->Run(*this, U, F, C.Text);
    std::vector<std::string> Naming;
    for (const std::string& M : U.Told)
        if (M.find("nemá tvar pro znaky") != std::string::npos) Naming.push_back(M);
    ASSERT_EQ(Naming.size(), 1u) << ::testing::PrintToString(U.Told);
    const std::string Said = "Písmo " + F.Told + " nemá tvar pro znaky ";
    EXPECT_NE(Naming[0].find(Said), std::string::npos) << Naming[0];
    EXPECT_NE(Naming[0].find(C.Missing, Naming[0].find(Said) + Said.size()), std::string::npos) << Naming[0];
    bool Logged = false;
    for (const std::string& L : NewLog()) Logged = Logged || L.rfind("Err:Font " + F.Told + " has no shape for", 0) == 0;
    EXPECT_TRUE(Logged);
}

INSTANTIATE_TEST_SUITE_P(Roads, TextGate, ::testing::ValuesIn(Cases()), [](const ::testing::TestParamInfo<TCase>& I) {
    return std::string(I.param.Road->Name) + (I.param.TrueType ? "TrueType" : "Stroke") +
           (std::string(I.param.Missing) == "@" ? "At" : "Umlaut");
});

}  // namespace
