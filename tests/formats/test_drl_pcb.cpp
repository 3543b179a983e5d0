// Drill files as PCB programs write them: units, zero suppression and number formats
// told from the header, comments or the numbers; slots and routes as their end points;
// files whose units or numbers cannot be told are refused. The example drill files
// Debian's gerbv package ships are judged against gerbv's own reading of them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/Glob.h"
#include "core/MainVars.h"
#include "core/ObjRecords.h"
#include "core/TextFile.h"
#include "core/UniPoint.h"
#include "formats/Excellon.h"
#include "formats/ImportKind.h"
#include "formats/UniDRL.h"
#include "platform/ScriptResponder.h"
#include "support/CmdHarness.h"
#include "support/DrawingTest.h"
#include "support/Fixture.h"
#include "support/ReadTold.h"
#include "support/PolyDistance.h"

namespace {

struct TPt {
    int Layer;
    double X, Y;
};

class DrlPcbTest : public DrawingTest {
protected:
    std::vector<TPt> Points() {
        std::vector<TPt> r;
        for (TObjHeader* p = S; p; p = p->Next)
            if (p->Type == ObjPoint) r.push_back({p->Layer, double(AsPoint(p)->S.x), double(AsPoint(p)->S.y)});
        return r;
    }
};

TEST_F(DrlPcbTest, DialectsOfPcbProgramsPlaceHolesInMillimetres) {
    struct TCase {
        const char* Name;
        const char* Text;
        std::vector<TPt> Want;
    } cases[] = {
        {"decimal metric with format comment",
         "M48\n; FORMAT={-:-/ absolute / metric / decimal}\nFMAT,2\nMETRIC\nT1C0.800\nT2C1.000\n%\nG90\nG05\nT1\n"
         "X12.5Y-3.25\nT2\nX100.0Y50.0\nY51\nM30\nX999Y999\n",
         {{1, 12.5, -3.25}, {2, 100, 50}, {2, 100, 51}}},
        {"metric, trailing zeros kept, digits from the units line",
         "M48\nMETRIC,TZ,000.000\nT01C0.600\n%\nT01\nX12500Y2000\nX-1500Y250\nM30\n",
         {{1, 12.5, 2}, {1, -1.5, 0.25}}},
        {"inch, leading zeros kept, digits from the file format comment",
         ";FILE_FORMAT=2:5\nM48\nINCH,LZ\nT3F00S00C0.0394\n%\nT3\nX01Y005\nX-0025Y0015\nM30\n",
         {{3, 25.4, 12.7}, {3, -6.35, 3.81}}},
        {"inch, trailing zeros kept, the format's own 2.4",
         "M48\nINCH,TZ\nT13C0.028\n%\nT13\nX000665Y023500\nX3070Y2010\nM30\n",
         {{16, 1.6891, 59.69}, {16, 7.7978, 5.1054}}},
        {"units from M71 in the body, zeros told by the numbers",
         "M48\nT01C.864\n%\nG90\nM71\nG93X000000Y000000\nG05\nT01\nX40500Y6270\nY3730\nM30\n",
         {{1, 40.5, 6.27}, {1, 40.5, 3.73}}},
        {"incremental coordinates",
         "M48\nMETRIC\nICI,ON\nT2C1.0\n%\nT2\nX1.0Y1.0\nX2.0\nM00\n",
         {{2, 1, 1}, {2, 3, 1}}},
        {"repeated holes stepped from the last one",
         "M48\nMETRIC\nT1C0.8\n%\nT1\nX1.0Y1.0\nR3X1.0\nR2Y-0.5\nM30\n",
         {{1, 1, 1}, {1, 2, 1}, {1, 3, 1}, {1, 4, 1}, {1, 4, 0.5}, {1, 4, 0}}},
        {"a linear mode before the holes leaves them holes", "M48\nMETRIC\nT1C0.8\n%\nG90\nG01\nT1\nX1.0Y2.0\nM30\n",
         {{1, 1, 2}}},
        {"tool 0 defined and chosen: a tool of its own, not the holes before any tool",
         "M48\nMETRIC\nT0C0.5\n%\nX1.0Y1.0\nT0\nX2.0Y2.0\nM30\n",
         {{68, 1, 1}, {16, 2, 2}}},
        {"tools defined in the body, lower case",
         "m48\ninch\n%\nt1c0.028\nx0.1y0.2\nm30\n",
         {{1, 2.54, 5.08}}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        FreeObjList(S, E);
        const TReadResult r = Drawn(LoadDrl(WriteFile("p.drl", c.Text)));
        EXPECT_TRUE(Tells(r, {"načteno děr"}));
        const std::vector<TPt> got = Points();
        ASSERT_EQ(got.size(), c.Want.size());
        for (size_t i = 0; i < got.size(); ++i) {
            EXPECT_EQ(got[i].Layer, c.Want[i].Layer) << i;
            EXPECT_NEAR(got[i].X, c.Want[i].X, 1e-9) << i;
            EXPECT_NEAR(got[i].Y, c.Want[i].Y, 1e-9) << i;
        }
    }
}

TEST_F(DrlPcbTest, DiametersAreListedAndSkippedCommandsCounted) {
    const TReadResult r = Drawn(LoadDrl(WriteFile("d.drl", "M48\nMETRIC\nT1C0.8\nT2C25.4\n%\nT1\nX1.0Y1.0\nM50\nX2.0\nM30\n")));
    EXPECT_TRUE(Tells(r, {"T1 0,800 mm, T2 25,400 mm; vynecháno příkazů: 1"}));
    EXPECT_TRUE(Logged("Sys:Load DRL METRIC decimal, 2 holes, tools T1 0.800 mm T2 25.400 mm, 1 commands skipped"));
}

// A KiCad board's plated holes (PTH, T1 = 1.0 mm) and then its unplated ones (NPTH,
// T1 = 2.0 mm): both files' T1 land on layer T1, as the tool numbers map to layers, and
// the message of each import names per layer the diameter its holes have; the second
// warns by the layer's name that T1 holds holes of 1.0 mm already and that T1's tool is
// a 1.0 mm drill.
TEST_F(DrlPcbTest, ASecondFileMixingDiametersOnALayerSaysSoByName) {
    Glob.TabLayer[1].Name = "T1";
    Glob.TabLayer[2].Name = "T2";
    Glob.TabLayer[3].Name = "T3";
    Glob.Tool[1].JmNastroje = "Vrták 1";
    Glob.Tool[1].SpodniPrumer = 1.0L;
    Glob.Tool[2].JmNastroje = "Vrták 0,8";
    Glob.Tool[2].SpodniPrumer = 0.8L;
    const auto Import = [this](const std::string& Name, const std::string& Text) {
        // Told against the holes the drawing holds, as IMPORT reads it.
        const TReadResult r = Drawn(LoadDrl(WriteFile(Name, Text), true, MainVars.DataStart));
        EXPECT_NE(r.First, nullptr);
        const std::string Said = r.Messages().empty() ? std::string() : r.Messages().back();
        EXPECT_NE(Said.find("načteno děr"), std::string::npos) << Said;
        return Said;
    };
    const std::string Pth = Import("board-PTH.drl",
                                   "M48\n; DRILL file {KiCad 8.0}\nFMAT,2\nMETRIC\nT1C1.000\nT2C0.800\n%\nG90\nG05\n"
                                   "T1\nX10.0Y10.0\nX20.0Y10.0\nT2\nX30.0Y10.0\nM30\n");
    EXPECT_NE(Pth.find("Hladiny: T1: 1,000 mm (2 díry); T2: 0,800 mm (1 díra)"), std::string::npos) << Pth;
    EXPECT_EQ(Pth.find("Pozor"), std::string::npos) << Pth;
    const std::string Npth = Import("board-NPTH.drl",
                                    "M48\n; DRILL file {KiCad 8.0}\nFMAT,2\nMETRIC\nT1C2.000\n%\nG90\nG05\n"
                                    "T1\nX40.0Y10.0\nX50.0Y10.0\nX60.0Y10.0\nX70.0Y10.0\nX80.0Y10.0\nM30\n");
    EXPECT_NE(Npth.find("Hladiny: T1: 2,000 mm (5 děr)"), std::string::npos) << Npth;
    EXPECT_NE(Npth.find("Pozor:"), std::string::npos) << Npth;
    EXPECT_NE(Npth.find("hladina T1 už má díry o průměru 1,000 mm"), std::string::npos) << Npth;
    EXPECT_NE(Npth.find("nástroj hladiny T1 (Vrták 1) má průměr 1,000 mm, díry 2,000 mm"), std::string::npos) << Npth;
    // Layer T2 is not named (the file's folder, a random name, may hold "T2" itself).
    std::string NoFolder = Npth;
    for (size_t At; (At = NoFolder.find(InDir(""))) != std::string::npos;) NoFolder.erase(At, InDir("").size());
    EXPECT_EQ(NoFolder.find("T2"), std::string::npos) << Npth;
    EXPECT_TRUE(Logged("Err:Load DRL, layer T1 holds holes of 1.000 mm already"));
    // The tool numbers keep their layers: all seven holes of T1 on layer 1.
    int OnOne = 0;
    for (const TPt& P : Points()) OnOne += P.Layer == 1;
    EXPECT_EQ(OnOne, 7);
    // Points the program cannot tell the size of, and a file giving one layer two sizes
    // (tools above 12 share layer 16).
    EnPoint.Add(Osy{5, 5}, 3, S, E);
    const std::string Mixed = Import("mixed.drl", "M48\nMETRIC\nT3C0.6\nT13C1.1\nT14C1.2\n%\nT3\nX1.0Y1.0\n"
                                                  "T13\nX2.0Y2.0\nT14\nX3.0Y3.0\nM30\n");
    EXPECT_NE(Mixed.find("hladina T3 už má 1 bod (díry, jejichž průměr není známý)"), std::string::npos) << Mixed;
    EXPECT_NE(Mixed.find("dostává díry několika průměrů (1,100 mm, 1,200 mm)"), std::string::npos) << Mixed;
    // The holes of 1.0 mm deleted, the 2.0 mm file read again: nothing else on T1 now.
    FreeObjList(S, E);
    const std::string Again = Import("board-NPTH.drl", ReadFile(InDir("board-NPTH.drl")));
    EXPECT_EQ(Again.find("už má"), std::string::npos) << Again;
    EXPECT_NE(Again.find("nástroj hladiny T1 (Vrták 1) má průměr 1,000 mm"), std::string::npos) << Again;
}

// Slots (G85) and routes (M15 ... M16, or route mode's feed moves in a file without M15)
// come as the lines and arcs the tool cuts, on its tool's layer, so that the layer's tool
// mills them; a plunge that cuts nothing is a hole.
TEST_F(DrlPcbTest, SlotsAndRoutesComeAsTheLinesAndArcsTheyCut) {
    struct TSeg {
        double X, Y, Alfa;
    };
    struct TPath {
        int Layer;
        double X, Y;
        std::vector<TSeg> Segs;
    };
    struct TCase {
        const char* Name;
        const char* Text;
        std::vector<TPt> Holes;
        std::vector<TPath> Paths;
        const char* Message;
    } cases[] = {
        {"a routed slot between holes, the rapid moves cut nothing",
         "M48\nMETRIC,TZ\n; Format  : 3.3 / Absolute / MM / Leading\nT03C0.8000\n%\nM71\nG90\nT03\n"
         "G00X2550Y80000\nM15\nG01Y79500\nY80500\nM16\nG00X5000Y5000\nM17\nG05\nX1000Y1000\nM30\n",
         {{3, 1, 1}},
         {{3, 2.55, 80, {{2.55, 79.5, 0}, {2.55, 80.5, 0}}}},
         "načteno děr: 1 (mm); drážek a frézovaných obrysů: 1"},
        {"G85 slots, incremental and in inches",
         "M48\nINCH\nT3C0.04\n%\nT3\nX0.1Y0.1G85X0.2Y0.1\nICI,ON\nX0.1Y0.0G85X0.0Y0.1\nM30\n",
         {},
         {{3, 2.54, 2.54, {{5.08, 2.54, 0}}}, {3, 7.62, 2.54, {{7.62, 5.08, 0}}}},
         "načteno děr: 0 (palce); drážek a frézovaných obrysů: 2"},
        {"a routed outline of lines and arcs by radius and by centre",
         "M48\nMETRIC\nT4C2.0\nT5C1.0\n%\nT4\nG00X0.0Y0.0\nM15\nG01X10.0Y0.0\nG03X10.0Y10.0A5.0\nG01X0.0Y10.0\n"
         "G03X0.0Y0.0I0.0J-5.0\nM16\nT5\nG00X20.0Y0.0\nM15\nM16\nG02X30.0Y0.0A5.0\nG05\nM30\n",
         {{5, 20, 0}},
         {{4, 0, 0, {{10, 0, 0}, {10, 10, M_PI}, {0, 10, 0}, {0, 0, M_PI}}}},
         "načteno děr: 1 (mm); drážek a frézovaných obrysů: 1"},
        {"routes without the plunge codes: route mode's feed moves cut, G00 lifts",
         "M48\nMETRIC,TZ\nT01C1.0\n%\nT01\nG00X0Y0\nG01X2500Y2500\nG02X5000Y0A2500\nG00X10000Y0\n"
         "G01X12000Y0\nM30\n",
         {},
         {{1, 0, 0, {{2.5, 2.5, 0}, {5, 0, -M_PI / 2}}}, {1, 10, 0, {{12, 0, 0}}}},
         "načteno děr: 0 (mm); drážek a frézovaných obrysů: 2"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        FreeObjList(S, E);
        const TReadResult r = Drawn(LoadDrl(WriteFile("s.drl", c.Text)));
        EXPECT_TRUE(Tells(r, {c.Message}));
        const std::vector<TPt> got = Points();
        ASSERT_EQ(got.size(), c.Holes.size());
        for (size_t i = 0; i < got.size(); ++i) {
            EXPECT_EQ(got[i].Layer, c.Holes[i].Layer) << i;
            EXPECT_NEAR(got[i].X, c.Holes[i].X, 1e-9) << i;
            EXPECT_NEAR(got[i].Y, c.Holes[i].Y, 1e-9) << i;
        }
        std::vector<TObjHeader*> paths;
        for (TObjHeader* p = S; p; p = p->Next)
            if (p->Type == ObjPline) paths.push_back(p);
        ASSERT_EQ(paths.size(), c.Paths.size());
        for (size_t i = 0; i < paths.size(); ++i) {
            const TPath& w = c.Paths[i];
            EXPECT_EQ(paths[i]->Layer, w.Layer) << i;
            EXPECT_NEAR(double(AsPline(paths[i])->S.x), w.X, 1e-9) << i;
            EXPECT_NEAR(double(AsPline(paths[i])->S.y), w.Y, 1e-9) << i;
            ASSERT_EQ(size_t(PlineSegCount(paths[i])), w.Segs.size()) << i;
            for (size_t k = 0; k < w.Segs.size(); ++k) {
                EXPECT_NEAR(double(PlineSegs(paths[i])[k].E.x), w.Segs[k].X, 1e-9) << i << " " << k;
                EXPECT_NEAR(double(PlineSegs(paths[i])[k].E.y), w.Segs[k].Y, 1e-9) << i << " " << k;
                EXPECT_NEAR(double(PlineSegs(paths[i])[k].Alfa), w.Segs[k].Alfa, 1e-9) << i << " " << k;
            }
        }
        // The extents cover the arcs' bulges.
        if (!c.Paths.empty() && c.Paths[0].Layer == 4) EXPECT_NEAR(double(r.Min.x), -5, 1e-6);
    }
    EXPECT_TRUE(Logged("Sys:Load DRL METRIC decimal, 1 holes, 1 slots and routes, tools T4 2.000 mm T5 1.000 mm"));
}

TEST_F(DrlPcbTest, WhatCannotBeToldIsRefusedAndNothingReadSaysSo) {
    struct TCase {
        const char* Text;
        bool OwnLayout;
        const char* Message;
        const char* Log;
    } cases[] = {
        {"%\nT1C0.028F200S100\nX002250Y002300\nM30\n", true, "jednotky", "Err:FAILED Load DRL, units not given"},
        {"M48\nMETRIC\nT1C0.8\n%\nT1\nX1234Y5678\nM30\n", true, "formát čísel", "number format cannot be told"},
        {"M48\nINCH,LZ\n;FILE_FORMAT=2:4\nT1C0.8\n%\nT1\nX1234567\nM30\n", true, "formát čísel",
         "number format cannot be told"},
        {"M48\nMETRIC\nT1C0.8\n%\nM30\n", true, "žádná díra", "Err:FAILED Load DRL, no hole read"},
        {"T1 vrtak 0.8\nX000100Y000200\n", true, "žádná díra", "Err:FAILED Load DRL, no hole read"},
        {"%\nG21\nG00X10Y20\nM30\n", false, "neobsahuje vrtací data", "Err:FAILED Load DRL, no drill data"},
        {"G04 Gerber*\n%FSLAX34Y34*%\nX100Y100D03*\nM02*\n", false, "obsahuje data Gerber", "Gerber data"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Text);
        FreeObjList(S, E);
        const TReadResult r = Drawn(LoadDrl(WriteFile("bad.tap", c.Text), c.OwnLayout));
        EXPECT_TRUE(Tells(r, {c.Message}));
        EXPECT_EQ(S, nullptr);
        EXPECT_TRUE(Logged(c.Log));
    }
}

// ---- files other programs wrote ----

// Drill and route files of PCB programs (tests/data/drl/pcb, its README.md says whose):
// each is told drill data by its content, and its holes and slots come at the size and
// place its own format gives them, the units and digits of its header or of the
// parameter file its writer puts beside it. Without that file, numbers the format drill
// files take by default cannot hold are refused by name; a value of the file that does
// not read is named; a file with its own header needs none.
TEST_F(DrlPcbTest, FilesOfPcbProgramsComeAtTheirSize) {
    const std::string Pcb = KESTRILON_SOURCE_DIR "/tests/data/drl/pcb/";
    constexpr Extended In = 25.4L;
    const struct {
        const char* File;
        size_t Holes, Paths;
        Osy Min, Max;  // mm
        const char* Said;
    } Cases[] = {
        {"allegro/08_057494d.rou", 0, 4, {2.91L * In, 0.4L * In}, {3.475L * In, 1.36L * In},
         "načteno děr: 0 (palce, formát 2.4 podle souboru nc_param.txt); drážek a frézovaných obrysů: 4"},
        {"allegro-minnowmax/MinnowMax_RevA1_NCROUTE.rou", 0, 9, {0.0499L * In, 0.311L * In},
         {2.07579L * In, 2.58191L * In},
         "načteno děr: 0 (palce, formát 3.5 podle souboru nc_param.txt); drážek a frézovaných obrysů: 9"},
        {"allegro-minnowmax/MinnowMax_RevA1_NCDRILL.drl", 16, 0, {1.015L * In, 0.37L * In}, {3.0622L * In, 2.72L * In},
         "načteno děr: 16 (palce, formát 3.5 podle souboru nc_param.txt)"},
        {"altium-LimeSDR-QPCIe_1v2-SlotHoles.TXT", 0, 3, {178.925L, 94.795L}, {185.225L, 100.875L},
         "načteno děr: 0 (mm); drážek a frézovaných obrysů: 3; nástroje: T3 0,800 mm, T5 1,000 mm"},
    };
    for (const auto& C : Cases) {
        SCOPED_TRACE(C.File);
        bool Read = false;
        EXPECT_EQ(ImportKindOfFile(Pcb + C.File, Read), TImportKind::Drill);
        FreeObjList(S, E);
        const TReadResult r = Drawn(LoadDrl(Pcb + C.File));
        EXPECT_TRUE(Tells(r, {C.Said}));
        size_t holes = 0, paths = 0;
        for (TObjHeader* p = S; p; p = p->Next) (p->Type == ObjPoint ? holes : paths)++;
        EXPECT_EQ(holes, C.Holes);
        EXPECT_EQ(paths, C.Paths);
        EXPECT_NEAR(double(r.Min.x), double(C.Min.x), 1e-9);
        EXPECT_NEAR(double(r.Min.y), double(C.Min.y), 1e-9);
        EXPECT_NEAR(double(r.Max.x), double(C.Max.x), 1e-9);
        EXPECT_NEAR(double(r.Max.y), double(C.Max.y), 1e-9);
    }
    const std::string Drill = ReadFile(Pcb + "allegro-minnowmax/MinnowMax_RevA1_NCDRILL.drl");
    // Alone, and beside a parameter file whose digits do not read: refused, never read at
    // ten times its size.
    WriteFile("bad/nc_param.txt", "INTEGER-PLACES   three\r\nDECIMAL-PLACES   5\r\nOUTPUT-UNITS     ENGLISH\r\n");
    for (const char* Name : {"alone/drill.drl", "bad/drill.drl"}) {
        SCOPED_TRACE(Name);
        FreeObjList(S, E);
        const TReadResult r = Drawn(LoadDrl(WriteFile(Name, Drill)));
        EXPECT_EQ(S, nullptr);
        const std::vector<std::string> m = r.Messages();
        ASSERT_FALSE(m.empty());
        EXPECT_NE(m.back().find("má čísla souřadnic o 8 číslicích (řádek 23: X00130500Y00184500), formát čísel 2.4"),
                  std::string::npos) << m.back();
        if (std::string(Name) == "bad/drill.drl") {
            ASSERT_EQ(m.size(), 2u);
            EXPECT_NE(m[0].find("hodnoty, které nelze přečíst, nepoužity: řádek 1 (INTEGER-PLACES   THREE)"),
                      std::string::npos) << m[0];
        }
    }
    EXPECT_TRUE(Logged("Err:FAILED Load DRL, number format cannot be told, numbers of 8 digits in the format 2.4 taken "
                       "by default (line 23)"));
    // A file with its own header keeps it, whatever a parameter file beside it says.
    WriteFile("own/nc_param.txt", "INTEGER-PLACES 2\nDECIMAL-PLACES 2\nOUTPUT-UNITS ENGLISH\n");
    FreeObjList(S, E);
    const TReadResult own =
        Drawn(LoadDrl(WriteFile("own/slots.txt", ReadFile(Pcb + "altium-LimeSDR-QPCIe_1v2-SlotHoles.TXT"))));
    EXPECT_TRUE(Tells(own, {"načteno děr: 0 (mm); drážek a frézovaných obrysů: 3"}));
    EXPECT_NEAR(double(own.Max.x), 185.225, 1e-9);
}

// Allegro's drill file without any tool select (gerbv's own test input, tests/data/drl/pcb):
// nothing in it gives the digits of its numbers, so alone it is refused by name, as the
// same numbers with tool selects are, never read in the program's own hundredths of a
// millimetre (3.94 times its size). Beside the parameter file Allegro writes, it comes in
// that file's format, every hole of it: a stop (M00) before the program's end (M30) is a
// pause for the next tool, not the end.
TEST_F(DrlPcbTest, AnAllegroFileWithoutToolSelectsIsToldAsItsWritersOrRefused) {
    const std::string Bytes = ReadFile(KESTRILON_SOURCE_DIR "/tests/data/drl/pcb/gerbv/test-drill-allegro-no-tcommand.exc");
    ASSERT_FALSE(Bytes.empty());
    std::string tools = Bytes;
    tools.replace(tools.find("%\n"), 2, "%\nT01\n");
    tools.replace(tools.find("M00\n"), 4, "T02\n");
    for (const std::string& Text : {Bytes, tools}) {
        SCOPED_TRACE(Text.substr(Text.find('%'), 12));
        for (const char* Name : {"alone/board.drl", "alone/board.exc"}) {
            const std::string f = WriteFile(Name, Text);
            bool read = false;
            EXPECT_EQ(ImportKindOfFile(f, read), TImportKind::Drill);
            FreeObjList(S, E);
            const TReadResult r = Drawn(LoadDrl(f));
            EXPECT_TRUE(Tells(r, {"neuvádí formát čísel a z čísel jej nelze určit, nenačten"}));
            EXPECT_EQ(S, nullptr);
        }
        WriteFile("beside/nc_param.txt", "INTEGER-PLACES         2\r\nDECIMAL-PLACES         4\r\n"
                                         "OUTPUT-UNITS           ENGLISH\r\nSUPPRESS-LEAD-ZEROES   YES\r\n");
        FreeObjList(S, E);
        const TReadResult r = Drawn(LoadDrl(WriteFile("beside/board.drl", Text)));
        EXPECT_TRUE(Tells(r, {"načteno děr: 6 (palce, formát 2.4 podle souboru nc_param.txt)"}));
        const std::vector<TPt> want = {{1, 1, 1}, {1, 2, 1}, {1, 1, 2}, {1, 2, 2}, {2, 1.5, 1.5}, {2, 1.5, 2.5}};
        const std::vector<TPt> got = Points();
        ASSERT_EQ(got.size(), want.size());
        const bool selects = Text == tools;
        for (size_t i = 0; i < want.size(); ++i) {
            EXPECT_EQ(got[i].Layer, selects ? want[i].Layer : 68) << i;
            EXPECT_NEAR(got[i].X, want[i].X * 2.54, 1e-9) << i;
            EXPECT_NEAR(got[i].Y, want[i].Y * 2.54, 1e-9) << i;
        }
    }
}

const char* const GerbvExamples = "/usr/share/doc/gerbv/examples/";

bool GerbvPresent() { return std::system("command -v gerbv >/dev/null 2>&1") == 0; }

TEST_F(DrlPcbTest, GerbvExamplesPlaceEveryHoleWhereGerbvDoes) {
    if (!GerbvPresent()) GTEST_SKIP() << "gerbv is not installed";
    // Drill files of three PCB programs; gerbv writes its reading back as a plain inch
    // file (2.4, trailing zeros kept), which both sides read the same way.
    const char* files[] = {"nollezappare/ThruHolePlated.ncd", "ekf2/drill0.exc", "ekf2/drill1.exc", "ekf2/drill20.exc",
                           "hellboard/hellboard.plated-drill.cnc", "numpres/numpres.pcb.output_plated-drill.grb"};
    int tried = 0;
    for (const char* f : files) {
        SCOPED_TRACE(f);
        const std::string in = std::string(GerbvExamples) + f;
        if (!TextFileExists(in)) continue;
        ++tried;
        const std::string ref = InDir("gerbv.drl");
        const std::string cmd = "gerbv -x drill -o '" + ref + "' '" + in + "' >/dev/null 2>&1";
        ASSERT_EQ(std::system(cmd.c_str()), 0);
        std::string refBytes = ReadFile(ref);
        const TExcResult want = ReadExcellon(refBytes);
        ASSERT_TRUE(want.Ok);
        FreeObjList(S, E);
        const TReadResult r = Drawn(LoadDrl(in, false));
        EXPECT_TRUE(Tells(r, {"načteno děr"}));
        // Every hole a lone point.
        std::vector<TPoly> a, b;
        for (const TPt& p : Points()) a.push_back({{p.X, p.Y}});
        for (const TExcHole& h : want.Holes) b.push_back({{double(h.At.x), double(h.At.y)}});
        ASSERT_EQ(a.size(), b.size());
        ASSERT_GT(a.size(), 0u);
        EXPECT_LT(Farthest(a, b), 0.01);
        EXPECT_LT(Farthest(b, a), 0.01);
    }
    if (!tried) GTEST_SKIP() << "gerbv's example files are not installed";
}

// The routed slots of the example drill file Debian's gerbv ships (a Mentor board: an
// oval hole and two slots, each plunged with M15 and cut with G01) come as three slot
// centre lines on their tools' layers and no hole. gerbv itself refuses G01 in that file
// and places single holes, so the slots are judged against the file's own numbers, read
// in its stated format (millimetres, 3.3, trailing zeros kept).
TEST_F(DrlPcbTest, GerbvRoutedSlotExampleComesAsSlots) {
    const std::string in = std::string(GerbvExamples) + "amacro-ref/jj1.drl";
    if (!TextFileExists(in)) GTEST_SKIP() << "gerbv's example files are not installed";
    const TReadResult r = Drawn(LoadDrl(in, false));
    EXPECT_TRUE(Tells(r, {"načteno děr: 0 (mm); drážek a frézovaných obrysů: 3; nástroje: T3 0,800 mm, T2 1,000 mm"}));
    EXPECT_TRUE(Points().empty());
    const struct {
        int Layer;
        std::vector<Osy> Pts;
    } want[] = {
        {3, {{2.55L, 80}, {2.55L, 79.5L}, {2.55L, 80.5L}}},
        {2, {{8.25L, 77.3L}, {8.55L, 77.3L}, {7.95L, 77.3L}}},
        {2, {{8.25L, 82.7L}, {8.55L, 82.7L}, {7.95L, 82.7L}}},
    };
    size_t i = 0;
    for (TObjHeader* p = S; p; p = p->Next, ++i) {
        ASSERT_LT(i, std::size(want));
        ASSERT_EQ(p->Type, ObjPline);
        EXPECT_EQ(p->Layer, want[i].Layer);
        ASSERT_EQ(size_t(PlineSegCount(p)) + 1, want[i].Pts.size());
        EXPECT_NEAR(double(AsPline(p)->S.x), double(want[i].Pts[0].x), 1e-9);
        EXPECT_NEAR(double(AsPline(p)->S.y), double(want[i].Pts[0].y), 1e-9);
        for (int k = 0; k < PlineSegCount(p); ++k) {
            EXPECT_NEAR(double(PlineSegs(p)[k].E.x), double(want[i].Pts[size_t(k) + 1].x), 1e-9);
            EXPECT_NEAR(double(PlineSegs(p)[k].E.y), double(want[i].Pts[size_t(k) + 1].y), 1e-9);
            EXPECT_EQ(PlineSegs(p)[k].Alfa, 0);
        }
    }
    EXPECT_EQ(i, std::size(want));
    EXPECT_NEAR(double(r.Min.y), 77.3, 1e-9);
    EXPECT_NEAR(double(r.Max.y), 82.7, 1e-9);
}

}  // namespace
