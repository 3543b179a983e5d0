// Readers never take part of a file for the whole: a file of every kind cut short, at
// any place, is told as possibly cut short with its unfinished part left out (no point
// of it lies off the whole file's), or refused; the whole file reads as whole. A word
// without its number or with a number that does not read is named; every line end is a
// line end; a file that holds no text, or data of another kind, is told as what it is;
// drill data without a header is read as other programs read it and says what it assumed.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "core/Glob.h"
#include "core/MainVars.h"
#include "core/ObjRecords.h"
#include "core/UniPline.h"
#include "core/TextFile.h"
#include "core/UniPoint.h"
#include "formats/DxfPairs.h"
#include "formats/EpsEnd.h"
#include "formats/Excellon.h"
#include "formats/ImportKind.h"
#include "formats/UniDRL.h"
#include "formats/UniDXF.h"
#include "formats/UniEPS.h"
#include "formats/UniFormica.h"
#include "formats/TextBytes.h"
#include "formats/UniHPGL.h"
#include "output/GcodeRead.h"
#include "support/DrawingTest.h"
#include "support/ReadTold.h"

namespace {

const THpglInOptions Steps40{"40", "40", "0", "0"};
const std::string Data = KESTRILON_SOURCE_DIR "/tests/data/cut/";
// Drill and route files PCB programs wrote (README.md there says whose).
const std::string Pcb = KESTRILON_SOURCE_DIR "/tests/data/drl/pcb/";

bool Have(const char* Program) {
    return std::system((std::string("command -v ") + Program + " >/dev/null 2>&1").c_str()) == 0;
}

// Every vertex a list holds: points, polyline starts and segment ends, group members'.
void Vertices(const TObjHeader* P, std::vector<Osy>& V) {
    for (; P; P = P->Next) {
        if (P->Type == ObjPoint) V.push_back(static_cast<const TPointRec*>(P)->S);
        if (P->Type == ObjGroup) Vertices(static_cast<const TGroupRec*>(P)->First, V);
        if (P->Type != ObjPline) continue;
        V.push_back(AsPline(P)->S);
        for (int32_t i = 0; i < PlineSegCount(P); ++i) V.push_back(PlineSegs(P)[i].E);
    }
}

std::string All(const TReadResult& R) {
    std::string a;
    for (const std::string& m : R.Messages()) a += m + "\n";
    for (const std::string& m : R.ErrorList) a += m + "\n";
    return a;
}

class ReadCutTest : public DrawingTest {
protected:
    void SetUp() override {
        DrawingTest::SetUp();
        for (int l = 1; l <= LayerCount; ++l) Glob.TabLayer[l].Show = true;
        Glob.ErrorConv = 0.01L;
    }
    // The file Name with Bytes read by the reader of its extension.
    TReadResult Read(const std::string& Name, const std::string& Bytes) {
        const std::string f = WriteFile(Name, Bytes);
        if (Name.ends_with(".dxf")) return LoadDxf(f);
        if (Name.ends_with(".plt")) return TReadResult(LoadHPGL(f, Steps40));
        if (Name.ends_with(".eps") || Name.ends_with(".ai")) return LoadEps(f, false);
        if (Name.ends_with(".drl")) return LoadDrl(f);
        if (Name.ends_with(".rou")) {
            // An extension no reader claims: the content decides, as IMPORT decides it.
            if (ImportKindOf(Bytes) == TImportKind::Drill) return LoadDrl(f);
            if (ImportKindOf(Bytes) == TImportKind::Gcode) return TReadResult(LoadNc(f));
            TReadResult r;
            r.Problem("no reader takes it");
            return r;
        }
        if (Name.ends_with(".pcb")) {
            TFormicaInOptions o;
            o.Layers.fill(true);
            return LoadFormica(f, o);
        }
        return TReadResult(LoadNc(f));
    }
};

// An Illustrator file inside a PostScript wrapper that prints it: a few lines of
// PostScript before the writer's comments, a few after its end.
std::string Wrapped(const std::string& Illustrator) {
    return "%!PS-Adobe-2.0\n%%Title: gear.ps\n%%EndComments\n/EPSsave save def\n/showpage {} def\n"
           "100 100 translate\n" + Illustrator + "\nEPSsave restore\nshowpage\n";
}

// An NC route file without a header: a router's plunge (M15) and lift (M16) around
// route mode's moves, then a hole in drill mode (G05); coordinates of digits alone, as
// many as the format drill files take by default (2.4) holds.
const std::string RouteFile = ";LEADER: 12\n%\nT01\nG00X004990Y025470\nM15\nG01X024990Y025470\n"
                              "G01X024990Y035470\nM16\nG05\nX014990Y005470\nM30\n";

// Where the last number of three characters or more begins, two characters into it: a
// copy cut there keeps two digits of it.
size_t InsideLastNumber(const std::string& B) {
    size_t end = B.size();
    while (end > 0) {
        size_t e = end;
        while (e > 0 && !std::isdigit(static_cast<unsigned char>(B[e - 1]))) --e;
        size_t b = e;
        while (b > 0 && (std::isdigit(static_cast<unsigned char>(B[b - 1])) || B[b - 1] == '.')) --b;
        if (e - b >= 3) return b + 2;
        end = b;
    }
    return B.size() / 2;
}

TEST_F(ReadCutTest, AFileCutAnywhereIsToldOrRefusedAndNeverGuessed) {
    const std::string Dxf = "0\nSECTION\n2\nENTITIES\n0\nLINE\n8\n0\n10\n0.0\n20\n0.0\n11\n25.46\n21\n12.5\n"
                            "0\nLWPOLYLINE\n8\n1\n90\n3\n70\n0\n10\n1.0\n20\n2.0\n10\n30.125\n20\n2.0\n10\n30.125\n20\n"
                            "40.75\n0\nENDSEC\n0\nEOF\n";
    // A page description in the reader's own line dialect, with its structure comments:
    // their "(atend)" promises a trailer.
    const std::string Lines = "%!PS-Adobe-3.0 EPSF-3.0\n%%BoundingBox: 0 0 200 200\n%%DocumentFonts: (atend)\n"
                              "%%EndComments\n%%BeginProlog\n"
                              "%%EndProlog\n%%BeginSetup\n%%EndSetup\n0 0 m\n72 0 L\n72 72 L\n"
                              "10 20 m\n30 40 50 60 70 80 C\n144 20 m\n150.5 180.25 L\n%%PageTrailer\n%%Trailer\n%%EOF\n";
    const std::string Drill = "M48\nINCH,TZ\nT1C0.032\nT2C0.040\n%\nT1\nX010000Y010000\nX020000Y-12500\nT2\n"
                              "X063250Y-37500\nM30\n";
    const std::string Nc = "G21\nG90\nG0 X0 Y0\nG1 X10.5 Y0 F300\nG1 X20 Y0\nG3 X30 Y10 I0 J10\n"
                           "G1 X26.551063 Y15.5\nG0 Z5\nM30\n";
    struct TFile {
        std::string Name, Bytes;
    };
    std::vector<TFile> Files{{"part.dxf", Dxf},
                             {"gnuplot.plt", ReadFile(Data + "gnuplot.plt")},
                             {"lines.eps", Lines},
                             {"board.drl", Drill},
                             {"part.nc", Nc}};
    // Illustrator 1.2 (lines of an old Macintosh) in the reader's own line dialect: whole
    // files end with a trailer.
    Files.push_back({"illustrator12.ai", ReadFile(Data + "illustrator12.ai")});
    Files.push_back({"wrapped.ai", Wrapped(ReadFile(Data + "illustrator12.ai"))});
    // PostScript as today's programs write it goes through pstoedit. matplotlib promises
    // no end in its comments, and ends every file with its page printed.
    if (Have("pstoedit")) Files.push_back({"fig2dev.eps", ReadFile(Data + "fig2dev.eps")});
    if (Have("pstoedit")) Files.push_back({"matplotlib.eps", ReadFile(Data + "matplotlib.eps")});
    // Illustrator 9 and later: its private data after the document's end.
    if (Have("pstoedit")) Files.push_back({"illustrator13.eps", ReadFile(Data + "illustrator13.eps")});
    for (const TFile& F : Files) {
        SCOPED_TRACE(F.Name);
        ASSERT_GT(F.Bytes.size(), 50u);
        TReadResult whole = Read(F.Name, F.Bytes);
        std::vector<Osy> all;
        Vertices(whole.First, all);
        ASSERT_FALSE(all.empty());
        EXPECT_FALSE(whole.CutShort);
        EXPECT_EQ(All(whole).find("useknut"), std::string::npos) << All(whole);
        for (size_t at : {F.Bytes.size() * 3 / 10, F.Bytes.size() * 7 / 10, InsideLastNumber(F.Bytes)}) {
            // A copy cut right after an instruction of a plot holds whole instructions:
            // nothing can tell it from a whole plot, so the cut moves into the next one.
            while (F.Name.ends_with(".plt") && (F.Bytes[at - 1] == '\n' || F.Bytes[at - 1] == ';')) ++at;
            SCOPED_TRACE("cut after " + F.Bytes.substr(at > 20 ? at - 20 : 0, std::min<size_t>(at, 20)));
            TReadResult cut = Read("cut_" + F.Name, F.Bytes.substr(0, at));
            // Told as possibly cut short, or refused with nothing read.
            EXPECT_TRUE(cut.CutShort || (!cut.First && !cut.Problems.empty())) << All(cut);
            if (cut.CutShort) EXPECT_NE(All(cut).find("useknut"), std::string::npos) << All(cut);
            // Nothing of the unfinished part: every point read is one of the whole file.
            std::vector<Osy> got;
            Vertices(cut.First, got);
            for (const Osy& p : got)
                EXPECT_TRUE(std::any_of(all.begin(), all.end(), [&](const Osy& q) {
                    return std::fabs(double(p.x - q.x)) < 1e-6 && std::fabs(double(p.y - q.y)) < 1e-6;
                })) << double(p.x) << " " << double(p.y) << "\n" << All(cut);
        }
    }
}

// A PostScript file ends where its structure comments promise: whole files of the
// writers at hand promise nothing they lack; each promise, broken, names what is missing.
TEST_F(ReadCutTest, PostScriptEndsWhereItsStructureCommentsPromise) {
    // An EPS file written after the structure of Illustrator 9 to CC (header, the page,
    // %%EOF, the procedure that skips the private data, the private data).
    const std::string Ai13 = ReadFile(Data + "illustrator13.eps");
    const std::string Dsc = "%!PS-Adobe-3.0 EPSF-3.0\n%%Pages: 2\n%%EndComments\n%%BeginProlog\n/a 1 def\n"
                            "%%EndProlog\n%%Page: 1 1\n0 0 moveto\nshowpage\n%%Page: 2 2\nshowpage\n%%Trailer\n%%EOF\n";
    std::string dos = std::string("\xC5\xD0\xD3\xC6") + std::string(26, '\0') + Dsc;
    dos[4] = 30;
    dos[8] = char(Dsc.size());
    const struct {
        const char* Name;
        std::string Bytes, Missing;
    } Cases[] = {
        {"whole", Dsc, ""},
        {"no promise", "%!PS-Adobe-3.0 EPSF-3.0\n%%EndSetup\n0 0 m\n", ""},
        {"fig2dev's own end", "%!PS-Adobe-3.0 EPSF-3.0\n%%EndComments\nshowpage\n%%Trailer\n%EOF\n", ""},
        {"CR line ends", "%!PS-Adobe-2.0\r%%DocumentFonts: (atend)\r%%EndComments\r%%Trailer\r", ""},
        {"cut in a page", Dsc.substr(0, Dsc.find("%%Page: 2")), "%%Page: 2"},
        {"cut in the prolog", Dsc.substr(0, Dsc.find("/a")), "%%EndProlog"},
        {"cut before a trailer nothing promised", Dsc.substr(0, Dsc.find("%%Trailer")), ""},
        {"matplotlib", "%!PS-Adobe-3.0 EPSF-3.0\n%%Creator: Matplotlib v3.6.3, https://matplotlib.org/\n"
         "%%BoundingBox: 75 223 537 569\n%%EndComments\n%%BeginProlog\n/m { moveto } bind def\n%%EndProlog\n"
         "mpldict begin\n57.6 38.016 m\nend\nshowpage\n", ""},
        {"cairo cut before its end", "%!PS-Adobe-3.0 EPSF-3.0\n%%Creator: cairo 1.16.0 (https://cairographics.org)\n"
         "%%Pages: 1\n%%EndComments\n%%Page: 1 1\nshowpage\n%%Trailer\nend\n", "%%EOF"},
        {"Ghostscript whole", "%!PS-Adobe-3.0\n%%Creator: GPL Ghostscript 10000 (eps2write)\n%%EndComments\n%%Trailer\n"
         "%%EOF\n", ""},
        {"fig2dev cut before its trailer", "%!PS-Adobe-3.0 EPSF-3.0\n%%Creator: fig2dev Version 3.2.8b\n"
         "%%EndComments\nshowpage\n", "%%Trailer"},
        {"matplotlib cut before its page is printed", "%!PS-Adobe-3.0 EPSF-3.0\n%%Creator: Matplotlib v3.6.3, "
         "https://matplotlib.org/\n%%EndComments\nmpldict begin\n57.6 38.016 m\n", "showpage"},
        {"older matplotlib cut", "%!PS-Adobe-3.0 EPSF-3.0\n%%Creator: matplotlib version 1.5.1, http://matplotlib.org/\n"
         "%%EndComments\n57.6 38.016 m\nend\n", "showpage"},
        {"matplotlib's PostScript whole", "%!PS-Adobe-3.0\n%%Creator: Matplotlib v3.6.3, https://matplotlib.org/\n"
         "%%EndComments\nend\nshowpage\n%%EOF\n", ""},
        {"Illustrator 1.2 whole", ReadFile(Data + "illustrator12.ai"), ""},
        {"Illustrator 1.2 cut", ReadFile(Data + "illustrator12.ai").substr(0, 600), "%%Trailer"},
        {"atend", "%!PS-Adobe-2.0 EPSF-2.0\n%%BoundingBox: (atend)\n0 0 moveto\n", "%%Trailer"},
        {"embedded document", "%!PS-Adobe-3.0\n%%EndComments\n%%BeginDocument: a.eps\n%!PS\n%%Trailer\n%%EOF\n",
         "%%EndDocument"},
        {"binary data skipped", "%!PS-Adobe-3.0\n%%Title: (atend)\n%%EndComments\n%%BeginData: 12 Binary Bytes\n%%Trailer\n\n\n%%EndData\n", "%%Trailer"},
        {"counted lines skipped", "%!PS-Adobe-3.0\n%%Title: (atend)\n%%EndComments\n%%BeginData: 1 Lines\n%%Trailer\n%%EndData\n", "%%Trailer"},
        {"counted lines skipped, CR line ends", "%!PS-Adobe-3.0\r%%Title: (atend)\r%%EndComments\r%%BeginData: 1 Lines\r%%Trailer\r%%EndData\r",
         "%%Trailer"},
        {"counted lines skipped, CRLF line ends",
         "%!PS-Adobe-3.0\r\n%%Title: (atend)\r\n%%EndComments\r\n%%BeginData: 1 Lines\r\n%%Trailer\r\n%%EndData\r\n", "%%Trailer"},
        {"whole, counted lines and CR line ends",
         "%!PS-Adobe-3.0\r%%EndComments\r%%BeginData: 2 Lines\r%%EndData\rab\r%%EndData\r%%Trailer\r", ""},
        {"an end closes the sections within its own", "%!PS-Adobe-3.0\n%%EndComments\n%%BeginProlog\n%%BeginFont: a\n"
         "%%BeginResource: b\n%%EndProlog\n%%Trailer\n", ""},
        {"an end of no open section is passed over", "%!PS-Adobe-3.0\n%%EndComments\n%%BeginProlog\n%%EndSetup\n"
         "%%EndFont\n%%EndComments\n%%Trailer\n", "%%EndProlog"},
        {"nested sections of one name", "%!PS-Adobe-3.0\n%%EndComments\n%%BeginFont: a\n%%BeginSetup\n%%BeginFont: b\n"
         "%%EndFont\n%%EndSetup\n%%Trailer\n", "%%EndFont"},
        {"an outer end leaves the embedded document", "%!PS-Adobe-3.0\n%%EndComments\n%%BeginProlog\n"
         "%%BeginDocument: a.eps\n%%EndProlog\n%%Trailer\n", ""},
        {"an inner end stays in the embedded document", "%!PS-Adobe-3.0\n%%Title: (atend)\n%%EndComments\n%%BeginDocument: a.eps\n"
         "%%BeginProlog\n%%BeginDocument: b.eps\n%%EndProlog\n%%Trailer\n%%EndDocument\n", "%%Trailer"},
        {"binary header whole", dos, ""},
        {"binary header cut", dos.substr(0, dos.size() - 10), "část PostScriptu, kterou ohlašuje binární hlavička"},
        {"PDF whole", "%PDF-1.4\n1 0 obj\n<<>>\nendobj\ntrailer\n<<>>\n%%EOF\n", ""},
        // Illustrator 9 and later end the document with %%EOF and then keep their own
        // copy of the file, its header and %%Creator again, for the document's code to
        // skip up to its end line.
        {"Illustrator 13 whole", Ai13, ""},
        {"Illustrator 13 cut in its private data", Ai13.substr(0, Ai13.rfind("%AI9_PrivateDataEnd")),
         "%AI9_PrivateDataEnd"},
        {"Illustrator 13 cut before its end", Ai13.substr(0, Ai13.find("%%Trailer")), "%%Trailer"},
        {"PDF cut", "%PDF-1.4\n1 0 obj\n<<>>\nendobj\n", "%%EOF"},
    };
    for (const auto& C : Cases) {
        SCOPED_TRACE(C.Name);
        EXPECT_EQ(PostScriptMissingEnd(C.Bytes), C.Missing);
    }
    // The writer is known wherever its comments stand: Illustrator 1.2 in a wrapper of
    // PostScript, whole and cut anywhere from 30 to 90 % of it.
    const std::string wrapped = Wrapped(ReadFile(Data + "illustrator12.ai"));
    EXPECT_EQ(PostScriptMissingEnd(wrapped), "");
    for (size_t percent = 30; percent <= 90; percent += 5) {
        SCOPED_TRACE(std::to_string(percent) + " % of the wrapped Illustrator 1.2 file");
        EXPECT_NE(PostScriptMissingEnd(wrapped.substr(0, wrapped.size() * percent / 100)), "");
    }
    // The comments of an embedded document are its own.
    EXPECT_EQ(PostScriptMissingEnd("%!PS-Adobe-3.0\n%%EndComments\n/a 1 def\n%%BeginDocument: a.ai\n"
                                   "%%Creator: Adobe Illustrator(TM) 1.2\n%%EndDocument\nshowpage\n"),
              "");
    // The writers at hand: whole, nothing is missing; cut at 70 %, their end is, where
    // their header promises one or the writer always writes it (matplotlib's "showpage").
    const std::string dir = InDir("");
    const std::string Matplotlib = "/usr/bin/python3 -c \"import matplotlib; matplotlib.use('Agg'); "
                                   "import matplotlib.pyplot as p; p.plot([0, 1, 2], [0, 1, 0]); p.savefig('" + dir;
    const struct {
        const char* Program;
        std::string Cmd;
        bool CutTold;
    } Writers[] = {
        {"gnuplot", "gnuplot -e \"set terminal postscript eps; set output '" + dir + "w.eps'; plot sin(x)\"", true},
        {"gnuplot", "gnuplot -e \"set terminal epscairo; set output '" + dir + "w.eps'; plot sin(x)\"", true},
        {"fig2dev", "printf '#FIG 3.2\\nLandscape\\nCenter\\nMetric\\nA4\\n100.00\\nSingle\\n-2\\n1200 2\\n"
                    "2 1 0 1 0 7 50 -1 -1 0.000 0 0 -1 0 0 2\\n 0 0 3000 1000\\n' > '" + dir + "f.fig' && fig2dev -L eps '" +
                        dir + "f.fig' '" + dir + "w.eps'", true},
        {"gs", "gs -q -dNOPAUSE -dBATCH -sDEVICE=eps2write -sOutputFile='" + dir + "w.eps' '" + Data + "fig2dev.eps'", true},
        {"/usr/bin/python3", Matplotlib + "w.eps')\"", true},
        {"/usr/bin/python3", Matplotlib + "w.ps')\" && mv '" + dir + "w.ps' '" + dir + "w.eps'", true},
    };
    // Illustrator's files of any version end with a trailer: those at hand are whole.
    for (const char* Public : {"/usr/share/tcltk/tk8.6/images/logo.eps", "/usr/share/tcltk/tk8.6/images/pwrdLogo.eps"}) {
        SCOPED_TRACE(Public);
        const std::string w = ReadFile(Public);
        if (w.find("%%Creator: Adobe Illustrator") == std::string::npos) continue;
        EXPECT_EQ(PostScriptMissingEnd(w), "");
        EXPECT_NE(PostScriptMissingEnd(w.substr(0, w.size() * 7 / 10)), "");
    }
    for (const auto& W : Writers) {
        SCOPED_TRACE(W.Cmd);
        std::remove((dir + "w.eps").c_str());
        if (!Have(W.Program) || std::system((W.Cmd + " >/dev/null 2>&1").c_str()) != 0) continue;
        const std::string w = ReadFile(dir + "w.eps");
        ASSERT_GT(w.size(), 100u);
        EXPECT_EQ(PostScriptMissingEnd(w), "");
        EXPECT_EQ(PostScriptMissingEnd(w.substr(0, w.size() * 7 / 10)) != "", W.CutTold);
    }
}

// The file's end cut a number or a line: the plot's last segment does not run to a cut
// coordinate, the hole and the move of a last line without its line end are named and
// left out.
TEST_F(ReadCutTest, TheLastLineOrNumberOfACutFileIsNamedAndLeftOut) {
    const struct {
        const char* Name;
        std::string Bytes;
        std::vector<Osy> Read;
        const char* Said;
    } Cases[] = {
        {"spike.plt", "IN;SP1;PU763,0;PD763,2037;PD0,2037;PD763 20", {{19.075, 0}, {19.075, 50.925}, {0, 50.925}},
         "řádek 1: PD (nedokončený příkaz na konci souboru, soubor může být useknutý)"},
        {"arc.plt", "IN;SP1;PU0,0;PD400,0;AA400,400,4", {{0, 0}, {10, 0}},
         "řádek 1: AA (nedokončený příkaz na konci souboru, soubor může být useknutý)"},
        {"hole.drl", "M48\nINCH,TZ\nT1C0.032\n%\nT1\nX010000Y010000\nX063250Y-37", {{25.4, 25.4}},
         "neúplný poslední řádek 7 (X063250Y-37) vynechán"},
        {"own.drl", "T1 vrtak 0.8\n%\nT1\nX001250Y010000\nX002500Y0100", {{12.5, 100}},
         "neúplný poslední řádek 5 (X002500Y0100) vynechán"},
        {"move.nc", "G21\nG0 X0 Y0\nG1 X10 Y0\nG1 X26", {{0, 0}, {10, 0}}, "neúplný poslední řádek 4 vynechán"},
        {"pairs.plt", "IN;SP1;PU0,0;PD400,0,400,400,0,4", {{0, 0}, {10, 0}, {10, 10}},
         "řádek 1: PD (nedokončený příkaz na konci souboru, soubor může být useknutý; z příkazu načteno bodů: 2)"},
    };
    for (const auto& C : Cases) {
        SCOPED_TRACE(C.Name);
        TReadResult r = Read(C.Name, C.Bytes);
        EXPECT_TRUE(r.CutShort);
        EXPECT_NE(All(r).find(C.Said), std::string::npos) << All(r);
        std::vector<Osy> got;
        Vertices(r.First, got);
        ASSERT_EQ(got.size(), C.Read.size()) << All(r);
        for (size_t i = 0; i < got.size(); ++i) {
            EXPECT_NEAR(double(got[i].x), double(C.Read[i].x), 1e-6);
            EXPECT_NEAR(double(got[i].y), double(C.Read[i].y), 1e-6);
        }
    }
}

// The control refuses a line with a word that lacks its number: it is named with its line
// and moves nothing, wherever it stands.
TEST_F(ReadCutTest, AGcodeWordWithoutItsNumberLeavesItsLineOut) {
    TObjHeader *s = nullptr, *e = nullptr;
    std::vector<std::string> errors;
    size_t notRead = 0;
    ReadNcText("G0 X0 Y0\nG1 X20 Y\nG1 X20 Y10\nG2 X30 Y10 R\nG1 X30 Y20 Z#1\nM30\n", s, e, errors, &notRead);
    std::vector<Osy> got;
    Vertices(s, got);
    const std::vector<Osy> want{{0, 0}, {20, 10}, {30, 20}};
    ASSERT_EQ(got.size(), want.size());
    for (size_t i = 0; i < got.size(); ++i) {
        EXPECT_NEAR(double(got[i].x), double(want[i].x), 1e-9);
        EXPECT_NEAR(double(got[i].y), double(want[i].y), 1e-9);
    }
    EXPECT_EQ(errors, (std::vector<std::string>{"Slovo Y bez čísla, řádek nenačten (řádek 2): G1 X20 Y",
                                                "Slovo R bez čísla, řádek nenačten (řádek 4): G2 X30 Y10 R"}));
    EXPECT_EQ(notRead, 2u);
    FreeObjList(s, e);
}

// Line ends as programs of every kind write them, and as files joined or edited across
// them mix them: LF, CR LF, CR alone and LF with any run of CRs before it, in any mix,
// are line ends, as the program's own files read them. Each fixture of every reader, its
// line ends made each way, reads as with LF and tells nothing more.
std::string WithLineEnds(const std::string& Lf, const std::string& How) {
    std::string out;
    uint32_t seed = 12345;
    size_t line = 0;
    for (char c : Lf) {
        if (c != '\n') {
            out += c;
            continue;
        }
        const char* const Ends[] = {"\n", "\r", "\r\n", "\r\r\n", "\r\r\r\n"};
        seed = seed * 1103515245u + 12345u;
        const size_t k = How == "CR"                ? 1
                         : How == "CRLF"            ? 2
                         : How == "CR CR LF"        ? 3
                         : How == "CR CR CR LF"     ? 4
                         : How == "LF, CR"          ? line % 2
                         : How == "CRLF, CR"        ? 1 + line % 2
                         : How == "LF, CR CR LF"    ? 3 * (line % 2)
                         : How == "CR, CR CR CR LF" ? 1 + 3 * (line % 2)
                         : How == "mixed"           ? (seed >> 16) % 4
                                                    : (seed >> 16) % 5;
        out += Ends[k];
        ++line;
    }
    return out;
}

// The readers cut lines by the rule the program's own files are read with: texts of
// every mix of line ends, CR runs of any length too, give the same lines whether split
// by that rule, made LF by the readers' pass or walked in group pairs by the DXF reader;
// and a last line keeps its line end, or its lack of one.
TEST_F(ReadCutTest, TheReadersCutLinesByTheOneRuleOfTheProgramsFiles) {
    uint32_t seed = 99;
    const auto next = [&seed](uint32_t N) {
        seed = seed * 1103515245u + 12345u;
        return (seed >> 16) % N;
    };
    const char* const Ends[] = {"\n", "\r", "\r\n", "\r\r\n", "\r\r\r\n", "\r\r\r\r\n"};
    for (int n = 0; n < 3000; ++n) {
        // Lines of digits (group codes and values alike) and empty lines; an empty line
        // after a CR alone would make one line end of both.
        std::vector<std::string> lines(1 + next(12));
        std::string text;
        for (std::string& l : lines) {
            l = next(5) || text.ends_with('\r') ? std::to_string(next(100)) : std::string();
            text += l;
            text += Ends[next(std::size(Ends))];
        }
        const bool ended = next(2);
        if (!ended) {
            lines.push_back(std::to_string(next(100)));
            text += lines.back();
        }
        SCOPED_TRACE(text);
        EXPECT_EQ(SplitTextLines(text), lines);
        std::string lf = text;
        LineEndsToLf(lf);
        EXPECT_EQ(lf.find('\r'), std::string::npos);
        EXPECT_EQ(SplitTextLines(lf), lines);
        EXPECT_EQ(!lf.empty() && lf.back() == '\n', ended);
        // The DXF reader's pairs: a code line, then its value.
        if (std::any_of(lines.begin(), lines.end(), [](const std::string& l) { return l.empty(); })) continue;
        TDxfCursor cur(text);
        TDxfPair p;
        size_t at = 0;
        while (cur.Next(p)) {
            ASSERT_LT(at, lines.size());
            EXPECT_EQ(p.Code, std::stoi(lines[at]));
            EXPECT_EQ(p.Line, int32_t(at + 1));
            EXPECT_EQ(std::string(p.Raw), at + 1 < lines.size() ? lines[at + 1] : "");
            at += 2;
        }
        EXPECT_GE(at, lines.size());
    }
}

TEST_F(ReadCutTest, EveryLineEndIsALineEnd) {
    std::string nc = "G21\nG0 X0 Y0\n";
    for (int i = 1; i <= 250; ++i) nc += "G1 X" + std::to_string(i) + " Y" + std::to_string(i % 7) + "\n";
    nc += "G2 X260 Y5 I5 J0\nG0 Z5\nM30\n";
    const struct {
        const char* Ext;
        std::string Lf;
    } Cases[] = {
        {".nc", nc},
        {".dxf", "0\nSECTION\n2\nENTITIES\n0\nLINE\n8\n0\n10\n0\n20\n0\n11\n5\n21\n0\n0\nLWPOLYLINE\n8\n1\n90\n3\n"
                 "70\n0\n10\n1.0\n20\n2.0\n10\n30.125\n20\n2.0\n42\n0.5\n10\n30.125\n20\n40.75\n0\nENDSEC\n0\nEOF\n"},
        {".drl", "M48\nMETRIC\nT1C0.8\nT3C1.0\n%\nT1\nX1.0Y1.0\nX2.0Y1.5\nT3\nX3.0Y4.0\nX5.0Y1.5\nM30\n"},
        {".drl", "T1 vrtak 0.8\nT2 vrtak 1.0\n%\nT1\nX001250Y010000\nX001300Y010000\nT2\nX002000Y000500\nM30\n"},
        {".eps", "%!PS-Adobe-3.0 EPSF-3.0\n%%EndComments\n%%EndSetup\n0 0 m\n72 0 L\n72 72 L\n10 10 m\n"
                 "20 30 40 50 60 70 C\n%%Trailer\n%%EOF\n"},
        {".plt", "IN;SP1;PU0,0;\nPD400,0,400,400;\nPU;\nSP2;PU800,0;\nPD800,400;\nPU;\n"},
        {".pcb", ReadFile(KESTRILON_SOURCE_DIR "/tests/data/formica/corpus/full.pcb")},
    };
    for (const auto& C : Cases) {
        TReadResult lf = Read(std::string("in") + C.Ext, C.Lf);
        std::vector<Osy> a;
        Vertices(lf.First, a);
        ASSERT_FALSE(a.empty()) << C.Ext << All(lf);
        for (const char* How : {"CR", "CRLF", "CR CR LF", "CR CR CR LF", "LF, CR", "CRLF, CR", "LF, CR CR LF",
                                "CR, CR CR CR LF", "mixed", "mixed with CR CR CR LF"}) {
            SCOPED_TRACE(std::string(C.Ext) + " " + How);
            TReadResult r = Read(std::string("in") + C.Ext, WithLineEnds(C.Lf, How));
            std::vector<Osy> b;
            Vertices(r.First, b);
            ASSERT_EQ(a.size(), b.size()) << All(r);
            for (size_t k = 0; k < a.size(); ++k) EXPECT_TRUE(a[k].x == b[k].x && a[k].y == b[k].y) << k;
            EXPECT_EQ(r.Messages(), lf.Messages());
            EXPECT_EQ(r.ErrorList, lf.ErrorList);
            EXPECT_FALSE(r.CutShort);
        }
        // The end-of-file mark a DOS editor puts after the text is no part of it, and nor
        // is the byte order mark an editor puts before it.
        for (const std::string& Bytes :
             {C.Lf + "\x1A", C.Lf + "\x1A\r\n", C.Lf + "\r\n\x1A\x1A", "\xEF\xBB\xBF" + C.Lf}) {
            SCOPED_TRACE(std::string(C.Ext) + (Bytes.ends_with(C.Lf) ? " byte order mark" : " DOS end"));
            TReadResult r = Read(std::string("in") + C.Ext, Bytes);
            std::vector<Osy> b;
            Vertices(r.First, b);
            ASSERT_EQ(a.size(), b.size()) << All(r);
            EXPECT_EQ(r.Messages(), lf.Messages());
            EXPECT_EQ(r.ErrorList, lf.ErrorList);
            EXPECT_FALSE(r.CutShort);
        }
    }
    EXPECT_EQ(Read("cr.nc", nc).ErrorList.size(), 0u);
}

// The slots of two NC route files of a large PCB program, start and end of each, in
// inches as the program's parameter files give their format.
const std::vector<Osy> Slots08{{2.91L, 1.12L},   {2.91L, 1.36L},   {2.91L, 0.4L},   {2.91L, 0.64L},
                               {3.475L, 0.4L},   {3.475L, 0.64L},  {3.475L, 1.12L}, {3.475L, 1.36L}};
const std::vector<Osy> SlotsMinnowMax{
    {0.0499L, 2.54705L},  {0.0849L, 2.54705L},  {0.0499L, 2.30295L},  {0.0849L, 2.30295L},  {0.18218L, 2.54705L},
    {0.21718L, 2.54705L}, {0.18218L, 2.30319L}, {0.21718L, 2.30319L}, {1.57421L, 2.55391L}, {1.57421L, 2.58191L},
    {2.07579L, 2.55391L}, {2.07579L, 2.58191L}, {0.485L, 0.45L},      {0.485L, 0.55L},      {0.327L, 0.311L},
    {0.407L, 0.311L},     {0.239L, 0.46L},      {0.239L, 0.54L}};

std::vector<Osy> Inches(const std::vector<Osy>& In) {
    std::vector<Osy> mm;
    for (const Osy& p : In) mm.push_back({p.x * 25.4L, p.y * 25.4L});
    return mm;
}

// Each file says what it is and what of it came in: a whole file is not called cut
// short, every line end is one, a number that does not read leaves its line out named,
// text that is no text and data of another kind are refused as what they are, and a
// file cut short says so whatever it lost.
TEST_F(ReadCutTest, EachFileIsToldAsWhatItIs) {
    auto utf16 = [](const std::string& S) {
        std::string u = "\xFF\xFE";
        for (char c : S) u += std::string(1, c) + '\0';
        return u;
    };
    // PostScript as matplotlib writes it: structure comments and no trailer.
    const std::string Mpl = "%!PS-Adobe-3.0 EPSF-3.0\n%%Title: m.eps\n%%Creator: Matplotlib v3.6.3, "
                            "https://matplotlib.org/\n%%Orientation: portrait\n%%BoundingBox: 75 223 537 569\n"
                            "%%EndComments\n%%BeginProlog\n/mpldict 11 dict def\nmpldict begin\n/m { moveto } bind def\n"
                            "/l { lineto } bind def\nend\n%%EndProlog\nmpldict begin\n75 223 translate\n"
                            "0.8 setlinewidth\n57.6 38.016 m\n414.72 38.016 l\n414.72 304.128 l\nstroke\n\nend\nshowpage\n";
    const std::string Gerber = "G04 board*\n%FSLAX24Y24*%\n%MOIN*%\n%ADD10C,0.0100*%\nD10*\nX1000Y1000D02*\n"
                               "X5000Y1000D01*\nM02*\n";
    const std::string Ai13 = ReadFile(Data + "illustrator13.eps");
    const struct {
        const char* Name;
        std::string Bytes;
        std::vector<Osy> Read;
        std::vector<const char*> Said;  // parts of what the user is told; none: nothing is told
        bool Cut;
        std::string SameAs = {};  // reads as these bytes do, when given
        std::string Params = {};  // the parameter file beside it, when given
    } Cases[] = {
        {"matplotlib.eps", Mpl, {}, {}, false},
        {"turns.nc", "G21\nG0 X0 Y0\rG1 X10 Y0\nG1 X10 Y10\rG1 X0 Y10\nG1 X0 Y0\rM30\n",
         {{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}}, {}, false},
        {"turns.drl", "M48\rMETRIC\nT1C0.8\rT3C1.0\n%\rT1\nX1.0Y1.0\rX2.0Y1.0\nT3\rX3.0Y3.0\nM30\r",
         {{1, 1}, {2, 1}, {3, 3}}, {"načteno děr: 3 (mm)", "T3 1,000 mm"}, false},
        {"turns.dxf", "0\nSECTION\r2\nENTITIES\r0\nLINE\r8\n0\r10\n0\r20\n0\r11\n5\r21\n0\r0\nENDSEC\r0\nEOF\r",
         {{0, 0}, {5, 0}}, {}, false},
        {"bad_number.nc", "G0 X0 Y0\nG1 X1.2.3 Y5\nG1 X10 Y0\nM30\n", {{0, 0}, {10, 0}},
         {"Slovo X s chybným číslem, řádek nenačten (řádek 2): G1 X1.2.3 Y5"}, false},
        {"utf16.plt", utf16("IN;SP1;PU0,0;PD400,0,400,400;PU;\r\n"), {}, {"UTF-16"}, false},
        {"utf16.eps", utf16("%!PS-Adobe-3.0 EPSF-3.0\r\n%%EndSetup\r\n0 0 m\r\n72 0 L\r\n"), {}, {"UTF-16"}, false},
        {"nul.eps", std::string(4096, '\0'), {}, {"není textový soubor"}, false},
        {"gerber.drl", Gerber, {}, {"obsahuje data Gerber", "ne vrtací data"}, false},
        {"gerber.nc", Gerber, {}, {"obsahuje data Gerber", "ne G-kód"}, false},
        {"m72_m71.drl", "M48\nM72\nT1C0.032\n%\nT1\nX1.0Y1.0\nM71\nX12.5Y-3.25\nM30\n", {{25.4, 25.4}, {12.5, -3.25}},
         {"načteno děr: 2 (palce, od řádku 8 mm)", "T1 0,813 mm"}, false},
        {"cut_number.drl", "T1 vrtak 0.8\n%\nT1\nX0012", {}, {"může být useknutý", "řádek 4 (X0012) vynechán",
                                                            "žádná díra"}, true},
        {"cut_header.drl", "T1 vrtak 0.8\nT2 vrt", {}, {"může být useknutý", "řádek 2 (T2 VRT) vynechán"}, true},
        // An editor's byte order mark before the PostScript is no part of it.
        {"bom.eps", "\xEF\xBB\xBF" + Mpl, {}, {}, false, Mpl},
        // Illustrator's private data after the document's end, repeating its header, is
        // no part of the drawing and no sign of a cut: the file reads whole, as its
        // document alone does.
        {"illustrator13.eps", Ai13, {}, {}, false, Ai13.substr(0, Ai13.find("%AI9_PrintingDataEnd"))},
        // A picture or nothing but NUL under a plot's name is told as what it is.
        {"picture.plt", ReadFile(Data + "plot.png"), {}, {"není textový soubor (obsahuje binární data)"}, false},
        {"nul.plt", std::string(4096, '\0'), {}, {"není textový soubor (obsahuje binární data)"}, false},
        // The end-of-file mark of a DOS editor after the program's end is no line of it.
        {"dos_end.nc", "G21\r\nG0 X0 Y0\r\nG1 X10 Y0\r\nM2\r\n\x1A", {{0, 0}, {10, 0}}, {}, false},
        // An NC route file without a header is drill data: its routes and holes read by
        // the rule of header-less drill files (inches, 2.4, leading zeros left out), said.
        {"route.drl", RouteFile,
         {{38.0746, 13.8938}, {12.6746, 64.6938}, {63.4746, 64.6938}, {63.4746, 90.0938}},
         {"nemá hlavičku s jednotkami a formátem čísel", "čten v palcích, formát 2.4",
          "načteno děr: 1 (palce); drážek a frézovaných obrysů: 1"},
         false},
        // A 3D printer's M codes take axis words as their data: no move, each line named.
        {"printer.nc", "G21\nG90\nG0 X0 Y0\nG1 X5 Y0 F300\nM205 X10 Y10\nM201 X1000 Y1000\nM92 X80 Y80 Z400\n"
                       "G1 X20 Y0\nM30\n",
         {{0, 0}, {5, 0}, {20, 0}},
         {"Slova os u neznámého kódu M nejsou pohyb, řádek nenačten (řádek 5): M205 X10 Y10",
          "(řádek 6): M201 X1000 Y1000", "(řádek 7): M92 X80 Y80 Z400"},
         false},
        // NC route files of a large PCB program (feed, cutter compensation and a lift
        // before the first tool): drill data, their slots read in the format the program's
        // parameter file beside them declares, and without it in the format drill files
        // take by default, said; numbers that format cannot hold are refused by name.
        {"allegro/08_057494d.rou", ReadFile(Pcb + "allegro/08_057494d.rou"), Inches(Slots08),
         {"načteno děr: 0 (palce, formát 2.4 podle souboru nc_param.txt); drážek a frézovaných obrysů: 4"}, false, {},
         ReadFile(Pcb + "allegro/nc_param.txt")},
        {"alone/08_057494d.rou", ReadFile(Pcb + "allegro/08_057494d.rou"), Inches(Slots08),
         {"nemá hlavičku s jednotkami a formátem čísel", "čten v palcích, formát 2.4",
          "načteno děr: 0 (palce); drážek a frézovaných obrysů: 4"},
         false},
        {"minnowmax/MinnowMax_RevA1_NCROUTE.rou", ReadFile(Pcb + "allegro-minnowmax/MinnowMax_RevA1_NCROUTE.rou"),
         Inches(SlotsMinnowMax),
         {"načteno děr: 0 (palce, formát 3.5 podle souboru nc_param.txt); drážek a frézovaných obrysů: 9"},
         false, {}, ReadFile(Pcb + "allegro-minnowmax/nc_param.txt")},
        {"minnowmax-alone/MinnowMax_RevA1_NCROUTE.rou",
         ReadFile(Pcb + "allegro-minnowmax/MinnowMax_RevA1_NCROUTE.rou"), {},
         {"má čísla souřadnic o 8 číslicích (řádek 12: G00X00004990Y00254705), formát čísel 2.4",
          "jich pojme nejvýš 6", "(nc_param.txt), nenačten"},
         false},
        // CR CR CR LF ends a line as the program's own files read it.
        {"crcrcrlf.dxf",
         WithLineEnds("0\nSECTION\n2\nENTITIES\n0\nLINE\n8\n0\n10\n0\n20\n0\n11\n5\n21\n0\n0\nENDSEC\n0\nEOF\n", "CR CR CR LF"),
         {{0, 0}, {5, 0}}, {}, false},
    };
    for (const auto& C : Cases) {
        SCOPED_TRACE(C.Name);
        if (std::string(C.Name).ends_with(".eps") && C.Said.empty() && !Have("pstoedit")) continue;
        if (!C.Params.empty()) {
            const std::string name = C.Name;
            WriteFile(name.substr(0, name.rfind('/') + 1) + "nc_param.txt", C.Params);
        }
        TReadResult r = Read(C.Name, C.Bytes);
        const std::string told = All(r);
        for (const char* s : C.Said) EXPECT_NE(told.find(s), std::string::npos) << s << "\n" << told;
        EXPECT_EQ(r.CutShort, C.Cut) << told;
        if (!C.Cut) EXPECT_EQ(told.find("useknut"), std::string::npos) << told;
        if (C.Said.empty() && !C.Cut) EXPECT_EQ(told, "");
        std::vector<Osy> got;
        Vertices(r.First, got);
        if (!C.SameAs.empty()) {
            std::vector<Osy> want;
            Vertices(Read(C.Name, C.SameAs).First, want);
            ASSERT_FALSE(want.empty());
            ASSERT_EQ(got.size(), want.size()) << told;
            for (size_t i = 0; i < got.size(); ++i) EXPECT_TRUE(got[i].x == want[i].x && got[i].y == want[i].y) << i;
            continue;
        }
        if (C.Bytes == Mpl) {
            // Through the PostScript conversion: the three points of its path, in mm.
            EXPECT_EQ(got.size(), 3u) << told;
            continue;
        }
        EXPECT_EQ(got.size(), C.Read.size()) << told;
        for (size_t i = 0; i < std::min(got.size(), C.Read.size()); ++i) {
            EXPECT_NEAR(double(got[i].x), double(C.Read[i].x), 1e-9) << i;
            EXPECT_NEAR(double(got[i].y), double(C.Read[i].y), 1e-9) << i;
        }
        if (C.Read.empty()) EXPECT_FALSE(r.Problems.empty());
    }
}

// A file that holds no text is refused as what it is: nothing, binary data (a picture
// too), UTF-16; a text that is no DXF as such, not as a drawing cut short.
TEST_F(ReadCutTest, AFileOfNoTextIsRefusedAsWhatItIs) {
    const std::string Utf16 = "\xFF\xFE" + [] {
        std::string s;
        for (char c : std::string("G0 X0 Y0\r\nG1 X10 Y0\r\nM30\r\n")) s += std::string(1, c) + '\0';
        return s;
    }();
    const struct {
        const char* What;
        std::string Bytes;
        const char* Said;
    } Cases[] = {
        {"empty", "", "je prázdný"},
        {"blank", "\r\n\r\n  \n", "je prázdný"},
        {"NUL", std::string(4096, '\0'), "není textový soubor"},
        // Compressed data hold the bytes no text has as one in ten or eleven.
        {"PNG picture", ReadFile(Data + "plot.png"), "není textový soubor"},
        {"UTF-16", Utf16, "UTF-16"},
        {"UTF-16 without its mark", Utf16.substr(2), "UTF-16"},
    };
    for (const auto& C : Cases)
        for (const char* ext : {".dxf", ".nc", ".drl"}) {
            SCOPED_TRACE(std::string(C.What) + ext);
            TReadResult r = Read(std::string("x") + ext, C.Bytes);
            EXPECT_EQ(r.First, nullptr);
            EXPECT_TRUE(Tells(r, {C.Said}));
            EXPECT_FALSE(r.CutShort);
        }
    // The readers of formats that may hold binary data refuse it where it is no plot and
    // no PostScript.
    for (const char* ext : {".plt", ".eps"}) {
        SCOPED_TRACE(ext);
        EXPECT_TRUE(Tells(Read(std::string("x") + ext, ""), {"je prázdný"}));
        for (const std::string& binary : {std::string(4096, '\0'), ReadFile(Data + "plot.png")}) {
            TReadResult r = Read(std::string("x") + ext, binary);
            EXPECT_EQ(r.First, nullptr);
            EXPECT_TRUE(Tells(r, {"není textový soubor (obsahuje binární data)"})) << All(r);
        }
    }
    EXPECT_TRUE(Tells(Read("notes.dxf", "Shopping list\nmilk\n"), {"není výkres DXF"}));
}

// Drill data without a header, as a large PCB program writes it (its format in a
// parameter file beside it), is read as other programs read it: inches, 2.4 digits; the
// assumption is said, and every hole comes in, repeats included. M71 is metric.
TEST_F(ReadCutTest, DrillDataWithoutAHeaderSaysWhatItAssumed) {
    const std::string Headerless = ";LEADER: 12\n%\nG90\nT01\nX004450Y000200\nX012000Y005000\nR03X001000\nT02\n"
                                   "X020000Y-10000\nM30\n";
    TReadResult r = Read("board.txt.drl", Headerless);
    std::vector<Osy> got;
    Vertices(r.First, got);
    const std::vector<Osy> want{{11.303, 0.508}, {30.48, 12.7},     {33.02, 12.7},
                                {35.56, 12.7},   {38.1, 12.7},      {50.8, -25.4}};
    ASSERT_EQ(got.size(), want.size()) << All(r);
    for (size_t i = 0; i < got.size(); ++i) {
        EXPECT_NEAR(double(got[i].x), double(want[i].x), 1e-9);
        EXPECT_NEAR(double(got[i].y), double(want[i].y), 1e-9);
    }
    EXPECT_TRUE(Tells(r, {"nemá hlavičku s jednotkami a formátem čísel", "načteno děr: 6 (palce)"})) << All(r);
    EXPECT_NE(All(r).find("čten v palcích, formát 2.4"), std::string::npos);
    EXPECT_FALSE(r.CutShort);
    // gerbv reads it alike: its own export of the file names the same holes.
    if (Have("gerbv") && Have("xvfb-run")) {
        const std::string in = WriteFile("headerless.drl", Headerless), out = InDir("gerbv.drl");
        const std::string cmd = "xvfb-run -a gerbv -x drill -o '" + out + "' '" + in + "' >/dev/null 2>&1";
        if (std::system(cmd.c_str()) == 0) {
            const TExcResult g = ReadExcellon(ReadFile(out));
            ASSERT_TRUE(g.Ok);
            ASSERT_EQ(g.Holes.size(), want.size());
            for (size_t i = 0; i < want.size(); ++i) {
                EXPECT_NEAR(double(g.Holes[i].At.x), double(want[i].x), 1e-6);
                EXPECT_NEAR(double(g.Holes[i].At.y), double(want[i].y), 1e-6);
            }
        }
    }
    // An NC route file without a header reads by the same rule: gerbv places its hole
    // alike, and, refusing route mode, places a hole at each coordinate of the routes of
    // the same file without its route codes; the routes run through those.
    TReadResult route = Read("route.drl", RouteFile);
    std::vector<Osy> routed;
    Vertices(route.First, routed);
    ASSERT_EQ(routed.size(), 4u) << All(route);
    if (Have("gerbv") && Have("xvfb-run")) {
        std::string bare = RouteFile;
        for (const char* code : {"G00", "G01", "G05", "M15\n", "M16\n"})
            for (size_t at = bare.find(code); at != std::string::npos; at = bare.find(code))
                bare.erase(at, std::string(code).size());
        for (const auto& [file, want] : {std::pair{RouteFile, std::vector<Osy>{routed[0]}},
                                         std::pair{bare, std::vector<Osy>{routed[1], routed[2], routed[3], routed[0]}}}) {
            SCOPED_TRACE(file);
            const std::string in = WriteFile("gerbv_in.drl", file), out = InDir("gerbv_out.drl");
            const std::string cmd = "xvfb-run -a gerbv -x drill -o '" + out + "' '" + in + "' >/dev/null 2>&1";
            if (std::system(cmd.c_str()) != 0) continue;
            const TExcResult g = ReadExcellon(ReadFile(out));
            ASSERT_TRUE(g.Ok);
            ASSERT_EQ(g.Holes.size(), want.size());
            for (size_t i = 0; i < want.size(); ++i) {
                EXPECT_NEAR(double(g.Holes[i].At.x), double(want[i].x), 1e-6) << i;
                EXPECT_NEAR(double(g.Holes[i].At.y), double(want[i].y), 1e-6) << i;
            }
        }
    }
    // The metric switch with its zero suppression, as M48 / FMAT,2 headers give it.
    TReadResult m = Read("m71.drl", "M48\nFMAT,2\nM71,TZ\nT1C0.8\n%\nT1\nX001000Y002000\nX012500Y-03250\nM30\n");
    got.clear();
    Vertices(m.First, got);
    ASSERT_EQ(got.size(), 2u) << All(m);
    EXPECT_NEAR(double(got[1].x), 12.5, 1e-9);
    EXPECT_NEAR(double(got[1].y), -3.25, 1e-9);
    EXPECT_TRUE(Tells(m, {"načteno děr: 2 (mm)"})) << All(m);
}

}  // namespace
