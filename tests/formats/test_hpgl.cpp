// The HPGL reader and writer: the commands read onto millimetres, scaling by IP and
// SC, files that end or break off anywhere, files written by us read without error by
// another HPGL program (hp2xx), and the round trip through our reader.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <vector>

#include "commands/TellFile.h"
#include "core/Glob.h"
#include "core/MainVars.h"
#include "core/ObjRecords.h"
#include "core/UniPline.h"
#include "core/UniPoint.h"
#include "commands/HPInDg.h"
#include "commands/HPOutDg.h"
#include "formats/UniDXF.h"
#include "formats/UniHPGL.h"
#include "platform/ScriptResponder.h"
#include "support/CmdHarness.h"
#include "support/ReadTold.h"
#include "support/Fixture.h"

namespace {

constexpr Extended Pi = 3.141592653589793238462643383279502884L;

class HpglTest : public KestrilonTest {
protected:
    TObjHeader*& S = MainVars.DataStart;
    TObjHeader*& E = MainVars.DataEnd;

    THpglRead Last;

    void SetUp() override {
        KestrilonTest::SetUp();
        for (int l = 1; l <= LayerCount; ++l) Glob.TabLayer[l].Show = true;
    }
    void TearDown() override {
        FreeObjList(S, E);
        KestrilonTest::TearDown();
    }
    // The objects read from Text, in order.
    // The reader takes the import dialog's values; Last keeps what it returned.
    std::vector<TObjHeader*> Read(const std::string& Text, Osy* Min = nullptr, Osy* Max = nullptr) {
        TObjHeader* before = E;
        Last = Drawn(LoadHPGL(WriteFile("in.plt", Text), HPInputDialog->Options()));
        EXPECT_TRUE(Last.Read);
        if (Min) *Min = Last.Min;
        if (Max) *Max = Last.Max;
        std::vector<TObjHeader*> v;
        for (TObjHeader* p = before ? before->Next : S; p; p = p->Next) v.push_back(p);
        return v;
    }
    // Start point and segment ends of a polyline.
    static std::vector<Osy> Pts(TObjHeader* P) {
        std::vector<Osy> v{AsPline(P)->S};
        for (int32_t i = 0; P->Type == ObjPline && i < PlineSegCount(P); ++i) v.push_back(PlineSegs(P)[i].E);
        return v;
    }
    static void ExpectPts(TObjHeader* P, const std::vector<Osy>& Want, double Tol = 1e-9) {
        const std::vector<Osy> got = Pts(P);
        ASSERT_EQ(got.size(), Want.size());
        for (size_t i = 0; i < got.size(); ++i) {
            EXPECT_NEAR(double(got[i].x), double(Want[i].x), Tol) << i;
            EXPECT_NEAR(double(got[i].y), double(Want[i].y), Tol) << i;
        }
    }
};

// Pens, layers and the last number of a file: read to its last digit when an end
// follows it; a file that ends in it may have cut its digits, so it is not taken.
TEST_F(HpglTest, StrokesOnThePensLayersToTheFilesLastDigit) {
    const std::string Plot = "IN;SP3;PU0,0;PD800,0;PU;SP9;PD;PU;SP;PR80,0;PD0,80;SP1;PA0,0;PD800,0,800,1600";
    const auto cut = Read(Plot);
    ASSERT_EQ(cut.size(), 4u);
    ExpectPts(cut[3], {{0, 0}, {10, 0}});
    EXPECT_TRUE(Last.CutShort);
    FreeObjList(S, E);
    const auto v = Read(Plot + ";");
    EXPECT_FALSE(Last.CutShort);
    ASSERT_EQ(v.size(), 4u);
    EXPECT_EQ(v[0]->Layer, 3);
    ExpectPts(v[0], {{0, 0}, {10, 0}});
    // PD and PU without coordinates make a point; SP9 draws on Orig.
    EXPECT_EQ(v[1]->Type, ObjPoint);
    EXPECT_EQ(v[1]->Layer, LayerOrig);
    // SP without a number keeps the layer; PR moves relative.
    EXPECT_EQ(v[2]->Layer, LayerOrig);
    ExpectPts(v[2], {{11, 0}, {11, 1}});
    EXPECT_EQ(v[3]->Layer, 1);
    ExpectPts(v[3], {{0, 0}, {10, 0}, {10, 20}});
}

// IP and SC map user units onto plotter steps; SC without IP maps onto the default
// scaling points (0, 0) and (47520, 33600); an SC without extent or without its four
// numbers leaves the scaling as it was and is told (what follows is not at the plot's
// size); a scale of zero is refused.
TEST_F(HpglTest, ScalingPointsAndUserUnits) {
    const struct {
        const char* Text;
        std::vector<Osy> Want;
        const char* Told = nullptr;
    } Cases[] = {
        {"IN;IP0,0,8000,8000;SC0,100,0,100;SP1;PU10,10;PD90,10;PU;", {{10, 10}, {90, 10}}},
        {"IN;IP800,800,8800,8800;SC0,100,0,100;SP1;PU0,0;PD100,0;PU;", {{10, 10}, {110, 10}}},
        {"IN;SC-50,50,-50,50;SP1;PU0,0;PD10,0;PU;", {{297, 210}, {356.4L, 210}}},
        {"IN;SC5,5,0,10;SP1;PU0,0;PD80,0;PU;", {{0, 0}, {1, 0}}, "řádek 1: SC (SC s prázdným rozsahem, měřítko zůstalo)"},
        {"IN;SC0,100;SP1;PU0,0;PD80,0;PU;", {{0, 0}, {1, 0}}, "řádek 1: SC (SC bez čtyř čísel, měřítko zůstalo)"},
        {"IN;IP0,0,8000,8000;SC0,100,0,100;IN;SP1;PU0,0;PD80,0;PU;", {{0, 0}, {1, 0}}},
    };
    for (const auto& C : Cases) {
        SCOPED_TRACE(C.Text);
        const auto v = Read(C.Text);
        ASSERT_EQ(v.size(), 1u);
        ExpectPts(v[0], C.Want);
        if (C.Told) EXPECT_TRUE(Tells(Last, {C.Told}));
        else EXPECT_TRUE(Tells(Last, {}));
    }
    FreeObjList(S, E);

    for (const char* scale : {"0", "-80", "abc"}) {
        HPInputDialog->EditYscale->Text = scale;
        const THpglRead r = Drawn(LoadHPGL(WriteFile("s.plt", "SP1;PD80,80;"), HPInputDialog->Options()));
        EXPECT_FALSE(r.Read);
        EXPECT_TRUE(Tells(r, {"Špatné číslo"}));
        EXPECT_EQ(r.First, nullptr);
        EXPECT_TRUE(TCmdHarness::LogHas(std::string("Err:Wrong scale Y (") + scale + ")"));
    }
    EXPECT_EQ(S, nullptr);
}

// Arcs: a sweep above 180 degrees drawn as two halves, the pen-up arc only moves; a
// file that breaks off inside a pair keeps what was drawn and says it is bad.
TEST_F(HpglTest, ArcsAndBrokenFiles) {
    Osy mn, mx;
    auto v = Read("IN;SP2;PU1600,0;PD;AA800,0,270;PU;AA800,0,90;PD1600,0;PU;", &mn, &mx);
    ASSERT_EQ(v.size(), 2u);
    ASSERT_EQ(PlineSegCount(v[0]), 2);
    EXPECT_NEAR(double(PlineSegs(v[0])[0].Alfa), double(3 * Pi / 4), 1e-12);
    EXPECT_NEAR(double(PlineSegs(v[0])[1].E.x), 10, 1e-9);
    EXPECT_NEAR(double(PlineSegs(v[0])[1].E.y), -10, 1e-9);
    EXPECT_NEAR(double(mn.y), -10, 1e-9);
    EXPECT_NEAR(double(mx.y), 10, 1e-9);
    // The pen-up arc ended where the next stroke begins.
    EXPECT_NEAR(double(AsPline(v[1])->S.x), 20, 1e-9);
    EXPECT_NEAR(double(AsPline(v[1])->S.y), 0, 1e-9);
    FreeObjList(S, E);

    // The problem names the line the file broke on; the coordinate without its pair is
    // left out and the reading goes on.
    v = Read("IN;SP1;PD80,0,\n160;PU0,0;PD80,80;");
    EXPECT_TRUE(Tells(Last, {"Špatný HPGL soubor: čtení je jen částečné, vynechané příkazy (1): řádek 2: PD "
                             "(souřadnice bez páru; z příkazu načteno bodů: 1)"}));
    EXPECT_EQ(Last.Problems[0].Line, 2);
    ASSERT_EQ(v.size(), 2u);
    ExpectPts(v[0], {{0, 0}, {1, 0}});
    ExpectPts(v[1], {{0, 0}, {1, 1}});
    FreeObjList(S, E);

    // A circle whose start and opposite point are within the plotter's numbers but whose
    // side is not: written again as two halves it would not read back.
    v = Read("IN;SP1;PU1000000000,500000000;PD;AA1000000000,0,360;");
    EXPECT_TRUE(Tells(Last, {"Špatný HPGL soubor"}));
    for (TObjHeader* p : v) EXPECT_TRUE(p->Type != ObjPline || PlineSegCount(p) == 0);
    FreeObjList(S, E);

    HPInputDialog->EditYscale->Text = "40";
    v = Read("IN;SP1;PD80,0;AA0,0,90;PD0,0;");
    EXPECT_TRUE(Tells(Last, {"Oblouky při rozdílném"}));
    ASSERT_EQ(v.size(), 1u);
}

// A drawing of lines, arcs, a point and a group, written on two pens, read without
// error by hp2xx, and read back by our reader within the half step.
TEST_F(HpglTest, WrittenFilesReadByHp2xxAndByUs) {
    EnPline.ArcAdd(Osy{20, 0}, Osy{10, 10}, Pi / 2, 1, S, E);
    EnPline.RectangleAdd(Osy{-3.3L, 2.21L}, Osy{17.77L, 40.04L}, 1, S, E);
    EnPoint.Add(Osy{5.5L, 6.6L}, 2, S, E);
    EnPline.ArcAdd(Osy{30, 30}, Osy{50, 30}, -Pi, 2, S, E);
    HPOutputDialog->BtnFillTab->Click();
    ASSERT_TRUE(TellWrite(SaveHPGL(InDir("out.plt"), true, HPOutputDialog->Options())));
    const std::string text = ReadFile(InDir("out.plt"));
    EXPECT_NE(text.find("PU;\r\nPA1600,0;\r\nPD;\r\nAA800,0,90.0;\r\n"), std::string::npos) << text;
    EXPECT_NE(text.find("SP2;"), std::string::npos);
    EXPECT_EQ(text.find("SP3;"), std::string::npos);

    if (std::system("command -v hp2xx >/dev/null 2>&1") == 0) {
        const std::string cmd = "hp2xx -q -m eps -f " + InDir("out.eps") + " " + InDir("out.plt") + " >" +
                                InDir("hp2xx.log") + " 2>&1";
        EXPECT_EQ(std::system(cmd.c_str()), 0) << ReadFile(InDir("hp2xx.log"));
        EXPECT_FALSE(ReadFile(InDir("out.eps")).empty());
    }

    std::vector<TObjHeader*> before;
    for (TObjHeader* p = S; p; p = p->Next) before.push_back(p);
    const auto v = Read(text);
    ASSERT_EQ(v.size(), 4u);
    for (size_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(v[i]->Layer, before[i]->Layer);
        EXPECT_EQ(v[i]->Type, before[i]->Type);
        ASSERT_EQ(Pts(v[i]).size(), Pts(before[i]).size());
        ExpectPts(v[i], Pts(before[i]), 1.0 / 160 + 1e-9);
        for (int32_t k = 0; v[i]->Type == ObjPline && k < PlineSegCount(v[i]); ++k)
            EXPECT_NEAR(double(PlineSegs(v[i])[k].Alfa), double(PlineSegs(before[i])[k].Alfa), 1e-3);
    }
}

// Unequal scales write arcs as chords within half a step; without "Jen File_A" every
// column with a live pen goes to its own lettered file; an empty table writes nothing.
TEST_F(HpglTest, ChordsAndOneFilePerColumn) {
    HPOutputDialog->BtnDelTab->Click();
    EnPline.ArcAdd(Osy{20, 0}, Osy{0, 0}, Pi, 1, S, E);
    EnPline.LineAdd(Osy{0, 0}, Osy{5, 5}, 9, S, E);
    {
        // Nothing is written, and the layers left out are named.
        TScriptResponder R;
        R.ExpectMessage(mrOk, "Vrstvy 1, 9 nemají v tabulce per žádné pero");
        EXPECT_TRUE(TellWrite(SaveHPGL(InDir("none.plt"), true, HPOutputDialog->Options())));
        EXPECT_TRUE(R.Done());
    }
    EXPECT_TRUE(ReadFile(InDir("none.plt")).empty());

    HPOutputDialog->BtnFillTab->Click();
    HPOutputDialog->ChBoxOnlyOne->Checked = false;
    HPOutputDialog->EditYscale->Text = "40";
    ASSERT_TRUE(TellWrite(SaveHPGL(InDir("sign.plt"), true, HPOutputDialog->Options())));
    const std::string a = ReadFile(InDir("signA.plt")), b = ReadFile(InDir("signB.plt"));
    EXPECT_EQ(a.find("AA"), std::string::npos);
    EXPECT_NE(b.find("SP1;\r\nPU;\r\nPA0,0;\r\nPD;\r\nPA400,200;"), std::string::npos) << b;
    // Every chord end lies on the circle of radius 20 about (10, 0).
    HPInputDialog->EditYscale->Text = "40";
    const auto v = Read(a);
    ASSERT_EQ(v.size(), 1u);
    EXPECT_GT(PlineSegCount(v[0]), 20);
    for (const Osy& p : Pts(v[0])) EXPECT_NEAR(double(std::hypot(p.x - 10, p.y)), 10, 1.0 / 40);

    TScriptResponder R;
    R.ExpectMessage(mrOk, "Špatné číslo");
    HPOutputDialog->EditXscale->Text = "0";
    EXPECT_FALSE(TellWrite(SaveHPGL(InDir("zero.plt"), true, HPOutputDialog->Options())));
    EXPECT_TRUE(TCmdHarness::LogHas("Err:Wrong scale X (0)"));
    EXPECT_TRUE(R.Done());
}

// A layer hidden in the layer panel is left out of the plot even where a pen names it,
// and the export says which hidden layers with objects it left out.
TEST_F(HpglTest, HiddenLayersLeftOutAreNamed) {
    HPOutputDialog->BtnFillTab->Click();
    EnPline.LineAdd(Osy{0, 0}, Osy{10, 5}, 1, S, E);
    EnPline.LineAdd(Osy{0, 0}, Osy{5, 5}, 2, S, E);
    EnPline.LineAdd(Osy{0, 0}, Osy{5, 0}, 3, S, E);
    for (int l : {2, 3, 4}) Glob.TabLayer[l].Show = false;  // 4 holds nothing: not named
    TScriptResponder R;
    R.ExpectMessage(mrOk, "Vrstvy 2, 3 jsou skryté v panelu vrstev: jejich objekty nebyly do HPGL zapsány");
    ASSERT_TRUE(TellWrite(SaveHPGL(InDir("hidden.plt"), true, HPOutputDialog->Options())));
    EXPECT_TRUE(R.Done());
    const std::string plt = ReadFile(InDir("hidden.plt"));
    EXPECT_NE(plt.find("PA800,400;"), std::string::npos) << plt;
    EXPECT_EQ(plt.find("PA400,400;"), std::string::npos) << plt;
    EXPECT_TRUE(TCmdHarness::LogHas("Err:HPGL export left out hidden layers 2 3"));
}

// A job saved by an older build with empty scales: the export dialog shows the default
// of 80 steps per millimetre, and a scale left empty writes in it.
TEST_F(HpglTest, EmptyScalesTakeTheDefault) {
    HPOutputDialog->BtnFillTab->Click();
    EnPline.LineAdd(Osy{0, 0}, Osy{10, 5}, 1, S, E);
    HPOutputDialog->EditXscale->Text = "";
    HPOutputDialog->EditYscale->Text = " ";
    HPOutputDialog->DoShow();
    EXPECT_EQ(HPOutputDialog->EditXscale->Text, "80.000");
    EXPECT_EQ(HPOutputDialog->EditYscale->Text, "80.000");
    HPOutputDialog->EditXscale->Text.clear();
    ASSERT_TRUE(TellWrite(SaveHPGL(InDir("empty.plt"), true, HPOutputDialog->Options())));
    EXPECT_NE(ReadFile(InDir("empty.plt")).find("PA800,400;"), std::string::npos) << ReadFile(InDir("empty.plt"));
}

// What the program writes, it reads back: a DXF polyline whose bulge a CAD program
// rounded to 0.00001 over 50 mm goes to the plot as a line (an arc round a centre
// kilometres away is beyond every plot's numbers), and IMPORT of that plot reads the
// line whole, without a word of a bad file.
TEST_F(HpglTest, AFlatArcFromADxfIsPlottedAsALineAndReadBack) {
    const std::string dxf =
        "0\nSECTION\n2\nENTITIES\n0\nPOLYLINE\n8\nT1\n66\n1\n70\n0\n"
        "0\nVERTEX\n8\nT1\n10\n0\n20\n0\n42\n0.00001\n0\nVERTEX\n8\nT1\n10\n50\n20\n0\n"
        "0\nSEQEND\n0\nENDSEC\n0\nEOF\n";
    Drawn(LoadDxfBytes("flat.dxf", dxf));
    ASSERT_NE(S, nullptr);
    ASSERT_EQ(S->Type, ObjPline);
    ASSERT_EQ(PlineSegCount(S), 1);
    ASSERT_GT(std::fabs(PlineSegs(S)[0].Alfa), CoordTol);  // read as the arc it is
    HPOutputDialog->BtnFillTab->Click();
    ASSERT_TRUE(TellWrite(SaveHPGL(InDir("flat.plt"), true, HPOutputDialog->Options())));
    const std::string text = ReadFile(InDir("flat.plt"));
    EXPECT_EQ(text.find("AA"), std::string::npos) << text;
    FreeObjList(S, E);
    const auto v = Read(text);
    EXPECT_TRUE(Last.Problems.empty());
    ASSERT_EQ(v.size(), 1u);
    ExpectPts(v[0], {{0, 0}, {50, 0}}, 1.0 / 160 + 1e-9);
}

}  // namespace
