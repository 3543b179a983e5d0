// The Isel NCP, Datron MCR and GravoGraph HPGL programs: their fixed blocks as
// golden text, their number forms, spindle and pass words, the clamp rapids, and the
// runs that end without touching the target.
#include <gtest/gtest.h>

#include <filesystem>

#include <cmath>
#include <functional>

#include "NcJob.h"
#include "cam/ErrorDg.h"
#include "commands/TellFile.h"
#include "core/Builder.h"
#include "core/MainVars.h"
#include "core/NumText.h"
#include "core/TextFile.h"
#include "core/UniLang.h"
#include "core/UniLog.h"
#include "core/UniPline.h"
#include "core/UniPoint.h"
#include "output/UniGravoGraph.h"
#include "output/UniMcr.h"
#include "output/UniNcp.h"
#include "platform/ScriptResponder.h"
#include "support/CmdHarness.h"
#include "support/NcDialectRead.h"

namespace {

using TSaveFn = TWriteResult (*)(const std::string&, bool);
using TLines = std::vector<std::string>;

constexpr Extended HalfPi = 1.57079632679489661923L;

class NcDialectTest : public NcJobTest {
protected:
    void SetUp() override {
        NcJobTest::SetUp();
        SetTool(1, {1.5L});
        Glob.Tool[1].JmNastroje = "N3 fréza";
    }
    static TObjHeader*& DS() { return MainVars.DataStart; }
    static TObjHeader*& DE() { return MainVars.DataEnd; }
    // The program's lines ("" file: no lines), each of which must end with CR LF.
    TLines Write(TSaveFn Save, bool All = true) {
        if (!TellWrite(Save(InDir("job.out"), All))) return {};
        return ReadLines();
    }
    // The lines of the program written last.
    TLines ReadLines() {
        const std::string text = ReadFile(InDir("job.out"));
        TLines v;
        size_t a = 0;
        for (size_t b; (b = text.find("\r\n", a)) != std::string::npos; a = b + 2) v.push_back(text.substr(a, b - a));
        EXPECT_EQ(a, text.size()) << "text after the last line end";
        return v;
    }
    // The engraver's program: its list names what it has no words for (the spindle
    // speed, the plunge height of the common parameters), kept in Listed.
    TLines WriteExp(bool All = true) {
        TScriptResponder R;
        R.ExpectModal("ErrorDialog", [&](TForm&) {
            Listed = ErrorDialog->ErrorList->Lines;
            return mrOk;
        });
        TLines l = Write(SaveExp, All);
        EXPECT_TRUE(R.Done());
        return l;
    }
    TLines Listed;
    // What the engraver tells of every job: the plunge height it has no word for.
    static std::string PlungeHeightSaid() {
        return "GravoGraph nezapisuje výšku zápichu k řezu 0,5 mm, pero jede dolů zápichovou rychlostí z výšky přejezdu";
    }
    static TLines From(const TLines& L, size_t First) { return TLines(L.begin() + long(std::min(First, L.size())), L.end()); }
    static size_t Count(const TLines& L, const std::string& S) { return size_t(std::count(L.begin(), L.end(), S)); }
    // A point at the origin and a quarter circle (10, 0) -> (0, 10) round the origin.
    static void PointAndQuarter(Osy Point) {
        EnPoint.Add(Point, 1, DS(), DE());
        EnPline.ArcAdd(Osy{10, 0}, Osy{0, 10}, HalfPi, 1, DS(), DE());
    }
};

TEST_F(NcDialectTest, IselProgramOfAPointAndAnArc) {
    TTool& T = Glob.Tool[1];
    T.JmNastroje = "T1 fréza";
    T.Chlaz = Proud;
    T.ChlazTime = 1.5L;
    Glob.JmSouboru = "deska";
    PointAndQuarter(Osy{12.5L, -0.0625L});
    const TLines l = Write(SaveNcp);
    ASSERT_GT(l.size(), 3u);
    EXPECT_EQ(l[0], "; Vytvoreno programem Kestrilon 2.5 beta 6");
    EXPECT_EQ(l[1].rfind("; Datum ", 0), 0u);
    EXPECT_EQ(l[2].rfind("; Cas ", 0), 0u);
    EXPECT_EQ(From(l, 3), (TLines{"; Zdrojovy soubor deska",
                                  ";Pouzite nastroje",
                                  "FASTVEL 50000",
                                  "PLANE XY",
                                  "GETTOOL 1 ;T1 fr\xe9za",
                                  "FASTABS Z5000",
                                  "SPINDLE CW RPM12000",
                                  "COOLANT ON",
                                  "WAIT1500",
                                  "FASTABS X12500 Y-62",
                                  "FASTABS Z500",
                                  "VEL 2000",
                                  "MOVEABS Z-1500",
                                  "FASTABS Z5000",
                                  "FASTABS X10000 Y0",
                                  "FASTABS Z500",
                                  "VEL 2000 ;zapich.rychl.",
                                  "MOVEABS Z-1500",
                                  "VEL 10000 ;posuv.rychl",
                                  "CCWABS I0 J0 X0 Y10000",
                                  "FASTABS Z5000 ;na prejezd.hladinu",
                                  "COOLANT OFF",
                                  "SPINDLE OFF",
                                  "PROGEND"}));
}

TEST_F(NcDialectTest, DatronProgramOfAPointAndAnArc) {
    Glob.Tool[1].Poznamka = "  jemne\r\nhrubovani  ";
    PointAndQuarter(Osy{0, 0});
    const TLines l = Write(SaveMcr);
    ASSERT_GT(l.size(), 3u);
    EXPECT_EQ(l[0], "! Vytvoreno programem Kestrilon 2.5 beta 6  !");
    EXPECT_EQ(l[1].rfind("! Datum: ", 0), 0u);
    EXPECT_NE(l[1].find("  Cas: "), std::string::npos);
    // A note of several lines stays one comment.
    EXPECT_EQ(From(l, 3), (TLines{"_Sprache 1;",
                                  "! ======================================== !",
                                  "! Vymena nastroje, Pozn: jemne  hrubovani !",
                                  "Tool 3, 0, 0, 0; ! N3 fr\xe9za !",
                                  "Axyz 1, 0, 0, 5, 0, 0;",
                                  "Rpm 3, 12, 0, 0;",
                                  "Axyz 1, 0, 0, 5, 0, 0;",
                                  "Axyz 1, 0, 0, 0.5, 0, 0;",
                                  "Feed 0.12, 0.12, 0.12, 0.12; ! zapich !",
                                  "Axyz 0, 0, 0, -1.5, 0, 0;",
                                  "Axyz 1, 0, 0, 5, 0, 0;",
                                  "Axyz 1, 10, 0, 5, 0, 0;",
                                  "Axyz 1, 10, 0, 0.5, 0, 0;",
                                  "Feed 0.12, 0.12, 0.12, 0.12; ! zapich !",
                                  "Axyz 0, 10, 0, -1.5, 0, 0;",
                                  "Feed 0.6, 0.6, 0.6, 0.6; ! posuv !",
                                  "Circle 20, 0, 0,  0, 0, 90, 0, 0, 2, 1, 0;",
                                  "Axyz 1, 0, 10, 5, 0, 0;",
                                  "Rpm 3, 0, 0, 0;",
                                  "! That's all folks !"}));
}

TEST_F(NcDialectTest, GravoGraphProgramOfAPointAndAnArc) {
    TTool& T = Glob.Tool[1];
    T.Pruchod[1] = TPruchod{0.3L, 5, 20, 15000};
    T.JmNastroje = "V 30°; hrot";
    Glob.SpolParObr.PrejezdNadMat = 2;
    PointAndQuarter(Osy{1.5L, 2});
    // A ";" in the tool name would end the label and start commands.
    EXPECT_EQ(WriteExp(), (TLines{"IN; PA; PU;", "!MC 0;", "DR 0;", "!LB T1=V 30\xb0  hrot;", "!MC 1;",
                                  "VS 20; !VZ 5; !PZ 30,200;", "PA60,80;", "PD;", "PU;", "PA400,0;", "PD;",
                                  "AA0,0,90.0", "PU;", "!MC 0;", "!OP;", "!JF;"}));
    // The motor goes on; its speed is the machine's.
    EXPECT_EQ(Listed, (TLines{PlungeHeightSaid(), "Vrstva 1: GravoGraph nezapisuje otáčky vřetena 15000 ot/min, program je "
                                                   "bez nich"}));
}

// A job without a shown layer machines nothing: no frame of a program is written in
// its place (the user is told why).
TEST_F(NcDialectTest, EmptyJobsWriteNothing) {
    for (TLayer& La : Glob.TabLayer) La.Show = false;
    EnPoint.Add(Osy{1, 1}, 1, DS(), DE());
    for (TSaveFn Save : {SaveNcp, SaveMcr, SaveExp}) {
        const TWriteResult r = Save(InDir("job.out"), true);
        EXPECT_FALSE(r.Written);
        ASSERT_EQ(r.Problems.size(), 1u);
        EXPECT_NE(r.Problems[0].Text.find("Program by neobsahoval žádné obrábění"), std::string::npos);
        EXPECT_FALSE(std::filesystem::exists(InDir("job.out")));
    }
}

TEST_F(NcDialectTest, NumberForms) {
    const struct {
        Extended V;
        const char *Mcr, *Ncp;
    } Cases[] = {
        {10, "10", "10000"},          {2.5L, "2.5", "2500"},      {0.0625L, "0.062", "62"},
        {0.1875L, "0.188", "188"},    {0.1234L, "0.123", "123"},  {-0.25L, "-0.25", "-250"},
        {-3.0004L, "-3", "-3000"},    {0, "0", "0"},              {-0.0001L, "0", "0"},
        {12345.6789L, "12345.679", "12345679"},
    };
    for (const auto& C : Cases) {
        SCOPED_TRACE(double(C.V));
        EXPECT_EQ(FormatMcrNumber(C.V), C.Mcr);
        EXPECT_EQ(NcpNumber(C.V), C.Ncp);
    }
    const std::pair<const char*, int> Tools[] = {{"N12 fréza", 12}, {"N7", 7}, {"T5", 0}, {"", 0},
                                                 {"N", 0},          {"N255", 255}, {"N256", 0}, {"n4", 0}};
    for (const auto& [Name, N] : Tools) EXPECT_EQ(McrToolNumber(Name), N) << Name;
}

// Isel: the spindle and coolant lines open every pass; a pass without speed stops
// the spindle, and a layer whose spindle runs ends with coolant and spindle off.
TEST_F(NcDialectTest, IselPassOpeningsAndLayerBlocks) {
    SetTool(1, {0.5L, 1.0L}, CelyObjekt);
    Glob.Tool[2] = Glob.Tool[1];
    Glob.Tool[2].Pruchod[2].Otacky = 0;
    for (Osy P : {Osy{1, 1}, Osy{2, 2}, Osy{3, 3}}) EnPoint.Add(P, 1, DS(), DE());
    EnPoint.Add(Osy{4, 4}, 2, DS(), DE());
    const TLines l = Write(SaveNcp);
    // Three objects and two passes on layer 1, one object on layer 2.
    EXPECT_EQ(Count(l, "SPINDLE CW RPM12000"), 7u);
    EXPECT_EQ(Count(l, "GETTOOL 1 ;N3 fr\xe9za"), 1u);
    EXPECT_EQ(Count(l, "GETTOOL 2 ;N3 fr\xe9za"), 1u);
    EXPECT_EQ(Count(l, "COOLANT OFF"), 1u);
    EXPECT_EQ(Count(l, "COOLANT ON"), 0u);
    // Layer 2's second pass runs without the spindle: no switching off at its end.
    EXPECT_EQ(From(l, l.size() - 7), (TLines{"SPINDLE OFF", "FASTABS X4000 Y4000", "FASTABS Z0", "VEL 2000",
                                             "MOVEABS Z-1000", "FASTABS Z5000", "PROGEND"}));
}

// Datron: the speed is written when it changes and switched off at every layer end.
TEST_F(NcDialectTest, DatronSpeedLines) {
    SetTool(1, {0.5L, 1.0L});
    Glob.Tool[2] = Glob.Tool[1];
    Glob.Tool[3] = Glob.Tool[1];
    for (int p : {1, 2}) Glob.Tool[3].Pruchod[p].Otacky = 0;
    for (int La : {1, 2, 3}) EnPoint.Add(Osy{Extended(La), 0}, uint8_t(La), DS(), DE());
    const TLines l = Write(SaveMcr);
    TLines speeds;
    for (const std::string& s : l)
        if (s.rfind("Rpm", 0) == 0 || s.rfind("Tool", 0) == 0) speeds.push_back(s.substr(0, 16));
    EXPECT_EQ(speeds, (TLines{"Tool 3, 0, 0, 0;", "Rpm 3, 12, 0, 0;", "Rpm 3, 0, 0, 0;", "Tool 3, 0, 0, 0;",
                              "Rpm 3, 12, 0, 0;", "Rpm 3, 0, 0, 0;", "Tool 3, 0, 0, 0;"}));
}

// GravoGraph: motor and speed words per pass, limited speeds, whole-object order
// writes each object once per pass.
TEST_F(NcDialectTest, GravoGraphPassWords) {
    TTool& T = SetTool(1, {0.2L, 0.4L, 0.6L}, CelyObjekt);
    T.Pruchod[1].Posuv = 50;
    T.Pruchod[2].Posuv = 0;
    T.Pruchod[3].Otacky = 0;
    EnPline.LineAdd(Osy{0, 0}, Osy{1, 0}, 1, DS(), DE());
    // The speed words take whole numbers 1..35: the feeds written otherwise are named.
    TLines listed;
    {
        TScriptResponder R;
        R.ExpectModal("ErrorDialog", [&](TForm&) {
            listed = ErrorDialog->ErrorList->Lines;
            return mrOk;
        });
        EXPECT_FALSE(Write(SaveExp).empty());
        EXPECT_TRUE(R.Done());
        EXPECT_EQ(listed, (TLines{PlungeHeightSaid(),
                                  "Vrstva 1: GravoGraph nezapisuje otáčky vřetena 12000 ot/min, program je bez nich",
                                  "Vrstva 1: posuv 50 mm/s zapsán jako 35 (GravoGraph bere jen celá čísla 1 až 35)",
                                  "Vrstva 1: posuv 0 mm/s zapsán jako 1 (GravoGraph bere jen celá čísla 1 až 35)"}));
    }
    const TLines l = ReadLines();
    EXPECT_EQ(From(l, 3), (TLines{"!LB T1=N3 fr\xe9za;", "!MC 1;", "VS 35; !VZ 2; !PZ 20,500;", "PA0,0;", "PD;",
                                  "PA40,0;", "PU;", "!MC 1;", "VS 1; !VZ 2; !PZ 40,500;", "PA0,0;", "PD;", "PA40,0;",
                                  "PU;", "!MC 0;", "VS 10; !VZ 2; !PZ 60,500;", "PA0,0;", "PD;", "PA40,0;", "PU;",
                                  "!MC 0;", "!OP;", "!JF;"}));
    // A layer without passes writes no program, as pass by pass: the older one goes,
    // and the user learns which layer.
    SetTool(1, {}, CelyObjekt);
    ResetLog();
    TScriptResponder R;
    R.ExpectMessage(mrOk, "Vrstva 1: nástroj \"N3 fréza\" nemá žádný průchod, program nebyl zapsán");
    R.ExpectMessage(mrOk, "Starší soubor " + InDir("job.out") + " byl odstraněn");
    R.ExpectModal("ErrorDialog", mrOk);
    EXPECT_TRUE(Write(SaveExp).empty());
    EXPECT_TRUE(R.Done());
    EXPECT_FALSE(TextFileExists(InDir("job.out")));
    EXPECT_TRUE(TCmdHarness::LogHas("Err:No pass in layer (La:1)"));
}

// GravoGraph engraves a 3D polyline's segments at one height only: the sloped ones
// are left out, and the error list names each path that lost some (or all) of them
// and why; a flat 3D path is engraved without a word.
TEST_F(NcDialectTest, GravoGraphNamesTheSlopedSegmentsItLeavesOut) {
    const auto Add3D = [](Osy3D S, std::initializer_list<Osy3D> Ends) {
        TObjHeader* r = AllocObj(Pline3DSizeFor(int32_t(Ends.size())), ObjPline3D);
        r->Layer = 1;
        AsPline3D(r)->S = S;
        int32_t i = 0;
        for (const Osy3D& E : Ends) Pline3DSegs(r)[i++] = {0, E};
        AppendObj(r, DS(), DE());
    };
    Add3D({0, 0, -1}, {{10, 0, -1}, {20, 0, -3}, {30, 0, -3}});  // one sloped segment of three
    Add3D({0, 5, 0}, {{10, 5, -2}});                              // all sloped
    Add3D({0, 9, -1}, {{10, 9, -1}});                             // flat
    TScriptResponder R;
    TLines listed;
    R.ExpectModal("ErrorDialog", [&](TForm&) {
        listed = ErrorDialog->ErrorList->Lines;
        return mrOk;
    });
    const TLines l = Write(SaveExp);
    EXPECT_TRUE(R.Done());
    EXPECT_EQ(Count(l, "PA400,0;"), 1u);  // the flat segments are engraved
    EXPECT_EQ(Count(l, "PA400,360;"), 1u);
    const auto At = [](Extended X, Extended Y) { return PatternNumText(X, "0.000") + "; " + PatternNumText(Y, "0.000"); };
    EXPECT_EQ(listed, (TLines{PlungeHeightSaid(),
                              "Vrstva 1: GravoGraph nezapisuje otáčky vřetena 12000 ot/min, program je bez nich",
                              "Vrstva 1: 3D polyline z bodu " + At(0, 0) +
                                  ": vynechány šikmé úseky (1 z 3), GravoGraph ryje jen úseky ve stálé výšce",
                              "Vrstva 1: 3D polyline z bodu " + At(0, 5) +
                                  " vynechána celá, GravoGraph ryje jen úseky ve stálé výšce"}));
    EXPECT_TRUE(TCmdHarness::LogHas("Err:Sloped 3D segments not engraved (La:1, 1 of 3)"));
    EXPECT_TRUE(TCmdHarness::LogHas("Err:Sloped 3D segments not engraved (La:1, 1 of 1)"));
}

// A rapid across a clamp outline rises first; objects under a clamp are left out.
TEST_F(NcDialectTest, RapidsOverClamps) {
    EnPline.RectangleAdd(Osy{4, -5}, Osy{6, 5}, LayerUpin, DS(), DE());
    EnPoint.Add(Osy{10, 0}, 1, DS(), DE());
    EnPoint.Add(Osy{5, 0}, 1, DS(), DE());  // under the clamp
    TScriptResponder R;
    R.ExpectMessage(mrOk, Msg[37]);
    const TLines n = Write(SaveNcp);
    ASSERT_EQ(Count(n, "FASTABS X10000 Y0"), 1u);
    EXPECT_EQ(*(std::find(n.begin(), n.end(), "FASTABS X10000 Y0") - 1), "FASTABS Z10000");
    EXPECT_EQ(Count(n, "FASTABS X5000 Y0"), 0u);
    R.ExpectMessage(mrOk, Msg[37]);
    const TLines m = Write(SaveMcr);
    const auto at = std::find(m.begin(), m.end(), "Axyz 1, 10, 0, 5, 0, 0;");
    ASSERT_NE(at, m.end());
    EXPECT_EQ(*(at - 2), "Axyz 1, 0, 0, 10, 0, 0; ! nad upinky !");
    EXPECT_EQ(*(at - 1), "Axyz 1, 10, 0, 10, 0, 0; ! nad upinky !");
    EXPECT_TRUE(R.Done());
}

// A run that cannot finish writes nothing, logs why and tells the user which layer and
// tool: a tool whose first pass row is empty has no pass, whatever its later rows; one
// of a type the list does not hold has no cutting distance for the clamp outlines,
// which every control keeps off. An older program of the target's name is removed, so
// that it cannot be run for this job's.
TEST_F(NcDialectTest, FailedRunsLeaveNoOlderProgram) {
    const struct {
        TSaveFn Save;
        const char* End;
        bool Listed;  // the run's list names what the control has no words for
    } Writers[] = {{SaveNcp, "Sys:Save NCP End", false}, {SaveMcr, "Sys:Save MCR End", false},
                   {SaveExp, "Sys:Save Exp End", true}};
    enum TFault { LaterRow, NoRow, UnknownType };
    EnPoint.Add(Osy{1, 1}, 1, DS(), DE());
    for (const auto& W : Writers)
        for (TFault f : {LaterRow, NoRow, UnknownType}) {
            SCOPED_TRACE(std::string(W.End) + (f == LaterRow ? ", a later row" : f == NoRow ? ", no row" : ", a type"));
            WriteFile("job.out", "old");
            TTool& T = SetTool(1, {-1, -1, 2.0L});
            if (f == NoRow) T.Pruchod[3].Hloubka = -1;
            if (f == UnknownType) T = SetTool(1, {0.5L}), T.ToolType = 999;
            ResetLog();
            TScriptResponder R;
            if (f == UnknownType)
                R.ExpectMessage(mrOk, Msg[39] + ": vrstva 1, nástroj \"N3 fréza\" nemá v hloubce svých průchodů");
            else
                R.ExpectMessage(mrOk, "Vrstva 1: nástroj \"N3 fréza\" nemá žádný průchod, program nebyl zapsán");
            R.ExpectMessage(mrOk, "Starší soubor " + InDir("job.out") + " byl odstraněn");
            if (W.Listed) R.ExpectModal("ErrorDialog", mrOk);
            EXPECT_TRUE(Write(W.Save).empty());
            EXPECT_TRUE(R.Done());
            EXPECT_TRUE(TCmdHarness::LogHas(f == UnknownType ? "Err:Wrong def. of tool or clamp (La:1)"
                                                             : "Err:No pass in layer (La:1)"));
            EXPECT_TRUE(TCmdHarness::LogHas(W.End));
            EXPECT_FALSE(TextFileExists(InDir("job.out")));
            EXPECT_FALSE(TextFileExists(InDir("TEMP.$$$")));
            T.ToolType = 0;
        }
}

// A selected-only run keeps the blocks of every used layer but moves only for the
// selection.
TEST_F(NcDialectTest, SelectedOnlyRuns) {
    SetTool(2, {0.5L});
    EnPoint.Add(Osy{1, 1}, 1, DS(), DE())->Flags |= FlagSelected;
    EnPoint.Add(Osy{2, 2}, 1, DS(), DE());
    EnPoint.Add(Osy{3, 3}, 2, DS(), DE());
    const TLines n = Write(SaveNcp, false);
    EXPECT_EQ(Count(n, "FASTABS X1000 Y1000"), 1u);
    EXPECT_EQ(Count(n, "FASTABS X2000 Y2000") + Count(n, "FASTABS X3000 Y3000"), 0u);
    EXPECT_EQ(Count(n, "GETTOOL 2 ;???"), 1u);
    const TLines e = WriteExp(false);
    EXPECT_EQ(Count(e, "PA40,40;"), 1u);
    EXPECT_EQ(Count(e, "PA80,80;") + Count(e, "PA120,120;"), 0u);
    EXPECT_EQ(Count(e, "!LB T2=???;"), 1u);
}

}  // namespace

namespace {

// An arc segment whose end lies within a micrometre of its start (left by an offset)
// is no cut: a control would run "CWABS" or "Circle" from a point back to itself as a
// full circle through the part. The path around it is written unchanged.
TEST_F(NcDialectTest, ArcEndingWhereItStartsIsNotWrittenAsACircle) {
    StartObj(Osy{0, 0});
    ASSERT_TRUE(AddSeg(Osy{10, 0}, 0, 0));
    ASSERT_TRUE(AddSeg(Osy{10 + 2e-6L, 0}, -2e-6L, 0));  // radius 1
    ASSERT_TRUE(AddSeg(Osy{10, 5}, 0, 0));
    MakeObj(1, DS(), DE());
    const struct {
        TSaveFn Save;
        const char* Arc;
        const char* LastCut;
    } Cases[] = {{SaveNcp, "CWABS", "MOVEABS X10000 Y5000"}, {SaveMcr, "Circle", "Axyz 0, 10, 5, -1.5, 0, 0;"}};
    for (const auto& c : Cases) {
        SCOPED_TRACE(c.Arc);
        const TLines l = Write(c.Save);
        ASSERT_GT(l.size(), 3u);
        for (const std::string& s : l) EXPECT_EQ(s.find(c.Arc), std::string::npos) << s;
        EXPECT_EQ(Count(l, c.LastCut), 1u);
    }
}

}  // namespace

namespace {

// GravoGraph's arc angle: a whole number of degrees, reached from radians with noise
// in the last bits, is written as that number; other angles as they are (an end on the
// 1/40 mm grid: the sweep to the grid point is the arc's own).
TEST_F(NcDialectTest, GravoGraphArcAnglesCarryNoNoise) {
    const struct {
        Extended Alfa;
        const char* Angle;
    } Cases[] = {{HalfPi * (1 + 1e-18L), ",90.0"}, {-HalfPi * (1 - 2e-18L), ",-90.0"}, {-2 * HalfPi, ",-180.0"},
                 {std::atan2(8.0L, 6.0L), ",53.13010235415598"}};
    for (const auto& c : Cases) {
        SCOPED_TRACE(c.Angle);
        FreeObjList(DS(), DE());
        StartObj(Osy{10, 0});
        ASSERT_TRUE(AddSeg(Osy{10 * std::cos(c.Alfa), 10 * std::sin(c.Alfa)}, c.Alfa, 0));
        MakeObj(1, DS(), DE());
        const TLines l = WriteExp();
        const auto arc = std::find_if(l.begin(), l.end(), [](const std::string& s) { return s.rfind("AA", 0) == 0; });
        ASSERT_NE(arc, l.end());
        const std::string Written = arc->substr(arc->rfind(','));
        if (Written.size() > 8)
            EXPECT_NEAR(std::stod(Written.substr(1)), std::stod(c.Angle + 1), 1e-12) << Written;
        else
            EXPECT_EQ(Written, c.Angle);
    }
}

}  // namespace

namespace {

// The Datron tool number: an "N" number of the name, else the number of the tool
// dialog, else the layer's; the message list says which number a layer got when the
// name gave none.
TEST_F(NcDialectTest, DatronToolNumberComesFromTheNameOrTheToolDialog) {
    EnPoint.Add(Osy{1, 1}, 1, DS(), DE());
    const struct {
        const char* Name;
        int Tnum;
        const char* Tool;
        const char* Said;  // nullptr: no message list
    } Cases[] = {
        // The name's number goes first: the tool dialog's is named as not written.
        {"N3 fréza", 5, "Tool 3, 0, 0, 0; ! N3 fr\xe9za !",
         "Vrstva 1: Datron nezapisuje číslo nástroje T 5, program volá nástroj 3"},
        {"N3 fréza", 3, "Tool 3, 0, 0, 0; ! N3 fr\xe9za !", nullptr},
        {"Fréza 3mm", 3, "Tool 3, 0, 0, 0; ! Fr\xe9za 3mm !",
         "Vrstva 1: jméno nástroje nezačíná N a číslem, v programu je Tool 3 (číslo z dialogu nástroje)"},
        {"Fréza", 0, "Tool 1, 0, 0, 0; ! Fr\xe9za !",
         "Vrstva 1: jméno nástroje nezačíná N a číslem, v programu je Tool 1 (číslo vrstvy)"},
    };
    for (const auto& c : Cases) {
        SCOPED_TRACE(c.Name);
        Glob.Tool[1].JmNastroje = c.Name;
        Glob.Tool[1].Tnum = c.Tnum;
        TScriptResponder R;
        std::vector<std::string> said;
        if (c.Said)
            R.ExpectModal("ErrorDialog", [&](TForm&) {
                said = ErrorDialog->ErrorList->Lines;
                return mrOk;
            });
        const TLines l = Write(SaveMcr);
        EXPECT_TRUE(R.Done());
        EXPECT_EQ(Count(l, c.Tool), 1u);
        if (c.Said) EXPECT_EQ(said, std::vector<std::string>{c.Said});
    }
}

}  // namespace

namespace {

// A chain of 36 arcs of different radii, each starting where the last ended, read back
// as each control runs it: every arc ends within the control's step of the drawn
// vertex on the control's grid (GravoGraph 1/40 mm, Datron 0.001 mm), however far
// along the chain.
TEST_F(NcDialectTest, ArcChainEndsStayOnTheDrawnVertices) {
    constexpr int Count = 36;
    std::vector<Osy> Vertex;
    for (int k = 0; k <= Count; ++k) {
        const Extended a = 2 * 3.14159265358979323846L * k / Count;
        Vertex.push_back(Osy{50 + 23.4567L * std::cos(a), 40 + 23.4567L * std::sin(a)});
    }
    StartObj(Vertex[0]);
    for (int k = 1; k <= Count; ++k)
        ASSERT_TRUE(AddSeg(Vertex[k], (k % 2 ? 1 : -1) * (0.25L + 0.05L * (k % 9)), CoordTol));
    MakeObj(1, DS(), DE());
    const struct {
        const char* Name;
        TSaveFn Save;
        TMachineRun (*Read)(const std::string&);
        double Step;
    } Controls[] = {{"GravoGraph", SaveExp, ReadExpProgram, 1.0 / 40}, {"Datron", SaveMcr, ReadMcrProgram, 0.001}};
    for (const auto& C : Controls) {
        SCOPED_TRACE(C.Name);
        TScriptResponder R;
        R.ExpectModal("ErrorDialog", mrOk);  // a list of notes, should the export show one
        ASSERT_TRUE(TellWrite(C.Save(InDir("chain.out"), true)));
        const TMachineRun Run = C.Read(ReadFile(InDir("chain.out")));
        ASSERT_TRUE(Run.Ok) << Run.Messages;
        std::vector<Osy> Ends;
        for (const TMachineMove& m : Run.Moves)
            if (m.Arc) Ends.push_back(Osy{m.To.x, m.To.y});
        ASSERT_GE(Ends.size(), size_t(Count));
        // Measured from the vertices as the program can give them: on the control's grid.
        double Worst = 0;
        for (const Osy& E : Ends) {
            double Near = 1e9;
            for (const Osy& V : Vertex) {
                const double x = std::round(double(V.x) / C.Step) * C.Step, y = std::round(double(V.y) / C.Step) * C.Step;
                Near = std::min(Near, std::hypot(double(E.x) - x, double(E.y) - y));
            }
            Worst = std::max(Worst, Near);
        }
        EXPECT_LE(Worst, C.Step) << "an arc end drifted off the chain's vertices";
    }
}

// Datron: a tool without an "N" number takes a number no other tool holds (its dialog
// number, else its layer's, else the lowest free), so two different tools never share
// one; two different tools named with one "N" number are refused, naming both layers,
// and no program is written.
TEST_F(NcDialectTest, DatronGivesEveryToolANumberOfItsOwn) {
    for (int La : {2, 3}) {
        Glob.Tool[La] = Glob.Tool[1];
        EnPoint.Add(Osy{Extended(La), 1}, uint8_t(La), DS(), DE());
    }
    EnPoint.Add(Osy{1, 1}, 1, DS(), DE());
    const struct {
        const char* Name1;
        const char* Name2;
        const char* Name3;
        int Tnum3;
        TLines Tools;           // the program's tool lines, cut at the ";"
        const char* Refused;    // the start of the message of a refused program
    } Cases[] = {
        // Layers 1 and 2 hold one tool named N3; layer 3's own number is taken by it.
        {"N3 fréza", "N3 fréza", "T12D3 rytec", 0, {"Tool 3", "Tool 3", "Tool 1"}, nullptr},
        {"N1 fréza", "N3 vrták", "rytec", 0, {"Tool 1", "Tool 3", "Tool 2"}, nullptr},
        {"N1 fréza", "N3 vrták", "rytec", 1, {"Tool 1", "Tool 3", "Tool 2"}, nullptr},
        {"N1 fréza", "N3 vrták", "rytec", 7, {"Tool 1", "Tool 3", "Tool 7"}, nullptr},
        {"N1 fréza", "N3 vrták", "N3 rytec", 0, {}, "Vrstva 2 (N3 vrták) a vrstva 3 (N3 rytec)"},
    };
    for (const auto& c : Cases) {
        SCOPED_TRACE(std::string(c.Name2) + " / " + c.Name3 + " T" + std::to_string(c.Tnum3));
        Glob.Tool[1].JmNastroje = c.Name1;
        Glob.Tool[2].JmNastroje = c.Name2;
        Glob.Tool[3].JmNastroje = c.Name3;
        Glob.Tool[3].Tnum = c.Tnum3;
        Glob.Tool[3].SpodniPrumer = Glob.Tool[3].HorniPrumer = 0.5L;  // another tool than layer 2's
        WriteFile("job.out", "older");
        TScriptResponder R;
        if (c.Refused) {
            R.ExpectMessage(mrOk, c.Refused);
            R.ExpectMessage(mrOk, "Starší soubor " + InDir("job.out") + " byl odstraněn");
        } else {
            R.ExpectModal("ErrorDialog", mrOk);
        }
        const TLines l = Write(SaveMcr);
        EXPECT_TRUE(R.Done());
        TLines Tools;
        for (const std::string& s : l)
            if (s.rfind("Tool ", 0) == 0) Tools.push_back(s.substr(0, s.find(',')));
        EXPECT_EQ(Tools, c.Tools);
        if (c.Refused) EXPECT_FALSE(TextFileExists(InDir("job.out")));
    }
}

}  // namespace
