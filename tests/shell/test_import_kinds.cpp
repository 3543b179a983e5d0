// IMPORT takes a file by what it holds: G-code and drill data under the extensions
// other programs give them (".ngc", ".gcode", ".tap", ".cnc", ".txt" or none known),
// the file dialog lists them, and a file no reader takes, or one that gave nothing,
// is told to the user.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>
#include <sys/stat.h>
#include <unistd.h>

#include "core/DrawRange.h"
#include "core/MainVars.h"
#include "core/ObjRecords.h"
#include "core/UniLang.h"
#include "core/WorkProgress.h"
#include "formats/ReadResult.h"
#include "formats/UniYDF.h"
#include "platform/ScriptResponder.h"
#include "support/CmdHarness.h"
#include "support/CmdTest.h"
#include "support/WindowOver.h"

namespace {

class ImportKindsTest : public CmdTest {
protected:
    void SetUp() override {
        CmdTest::SetUp();
        Start();
    }
    // The log has Line since the last Mark().
    bool Logged(const std::string& Line) const {
        const std::vector<std::string> log = NewLog();
        return std::find(log.begin(), log.end(), Line) != log.end();
    }
    static int Count(uint8_t Type) {
        int n = 0;
        for (TObjHeader* p = MainVars.DataStart; p; p = p->Next) n += p->Type == Type;
        return n;
    }
};

// Keeps the filter of the open dialog.
class FilterResponder : public TScriptResponder {
public:
    bool OpenDialog(TOpenDialog& D) override {
        Filter = D.Filter;
        return TScriptResponder::OpenDialog(D);
    }
    std::string Filter;
};

const char* const Program = "G21 G90 G94 G17\nG0 X0 Y0\nG1 X10 Y0 F300\nG1 X10 Y5\nG0 Z5\nG81 X20 Y20 Z-1 R1\nG80\nM30\n";
const char* const Drill = "M48\nMETRIC\nT1C0.8\n%\nT1\nX1.0Y1.0\nX2.0Y1.0\nM30\n";

TEST_F(ImportKindsTest, FilesAreTakenByWhatTheyHold) {
    const struct {
        const char* Name;
        const char* Bytes;
        const char* Said;  // nullptr: nothing to say
        int Plines, Points;
    } cases[] = {
        {"prog.ngc", Program, nullptr, 1, 1},
        {"prog.gcode", Program, nullptr, 1, 1},
        {"prog.tap", Program, nullptr, 1, 1},
        {"prog.cnc", Program, nullptr, 1, 1},
        {"board.txt", Drill, "načteno děr: 2", 0, 2},
        {"board.cnc", Drill, "načteno děr: 2", 0, 2},
        {"board.nc", Drill, "načteno děr: 2", 0, 2},
        {"board.drl", Drill, "načteno děr: 2", 0, 2},
        {"board.xyz", Drill, "načteno děr: 2", 0, 2},
        {"notes.txt", "Pick and place\nR1 10 20\n", "YDF, DXF, HPGL, PostScript (EPS, PS, AI), G-kód, vrtací data", 0, 0},
        {"board.drd", "G04 Gerber*\n%FSLAX34Y34*%\nX100Y100D03*\nM02*\n", "nelze načíst", 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        FreeObjList(MainVars.DataStart, MainVars.DataEnd);
        TScriptResponder R;
        R.ExpectOpen(WriteFile(c.Name, c.Bytes));
        if (c.Said) R.ExpectMessage(mrOk, c.Said);
        H->Enter("IMPORT");
        EXPECT_TRUE(R.Done());
        EXPECT_EQ(Count(ObjPline), c.Plines);
        EXPECT_EQ(Count(ObjPoint), c.Points);
    }
    EXPECT_TRUE(TCmdHarness::LogHas("Err:import, kind of file not told (" + InDir("notes.txt") + ")"));
}

// IMPORT of a DXF shows its bar at once when the DXF dialog closes, as OPEN does, before
// the file is read: a large file no longer leaves the closed dialogs frozen on the screen
// with no sign of the work.
int ShowingsBeforeReading = 0, Showings = 0;
std::string DxfUnderTest;
bool RecordShowing(int Percent, const std::string&) {
    if (Percent < 0) return false;
    ++Showings;
    if (!TCmdHarness::LogHas("Sys:Load DXF Start (" + DxfUnderTest + ")"))
        ++ShowingsBeforeReading;
    return false;
}

TEST_F(ImportKindsTest, ADxfImportShowsItsBarBeforeItReads) {
    const std::string File = WriteFile("plate.dxf", "0\nSECTION\n2\nENTITIES\n0\nLINE\n8\n0\n10\n0\n20\n0\n11\n5\n21\n0\n"
                                                    "0\nENDSEC\n0\nEOF\n");
    DxfUnderTest = File;
    ShowingsBeforeReading = Showings = 0;
    TScriptResponder R;
    R.ExpectOpen(File);
    R.ExpectModal("DxfInputDialog", mrOk);
    {
        TWorkShownBy Watch(&RecordShowing);
        H->Enter("IMPORT");
    }
    EXPECT_TRUE(R.Done());
    EXPECT_EQ(Count(ObjPline), 1);
    EXPECT_GE(ShowingsBeforeReading, 1);
    EXPECT_GE(Showings, ShowingsBeforeReading);
}

TEST_F(ImportKindsTest, TheDialogListsTheExtensionsOfOtherPrograms) {
    FilterResponder R;
    R.ExpectOpen("");
    H->Enter("IMPORT");
    EXPECT_TRUE(R.Done());
    const std::string all = R.Filter.substr(0, R.Filter.find('|', R.Filter.find('|') + 1));
    for (const char* ext : {"*.ngc", "*.gcode", "*.tap", "*.cnc", "*.txt", "*.nc", "*.drl", "*.plt", "*.dxf"})
        EXPECT_NE(all.find(ext), std::string::npos) << ext;
}

// A file a reader took but that gave nothing is told, once.
TEST_F(ImportKindsTest, AnImportThatGaveNothingSaysSo) {
    TScriptResponder R;
    R.ExpectOpen(WriteFile("empty.ngc", "G21 G90\nG0 Z5\nM30\n"));
    R.ExpectMessage(mrOk, "nebyl načten žádný pohyb");
    H->Enter("IMPORT");
    EXPECT_TRUE(R.Done());
    R.ExpectOpen(WriteFile("empty.ydf", "SETUP\r\nOBJECTS\r\nENDOBJECTS\r\nEOF\r\n"));
    R.ExpectModal("DxfInputDialog", mrOk);
    R.ExpectMessage(mrOk, "");
    H->Enter("IMPORT");
    EXPECT_TRUE(R.Done());
    EXPECT_EQ(MainVars.DataStart, nullptr);
}

// What a reader met is told once, in the reader's words, and IMPORT adds no "nothing
// read" of its own after it.
TEST_F(ImportKindsTest, AReadersProblemIsToldOnce) {
    const struct {
        const char* Name;
        std::string Bytes;
        const char* Dialog;  // nullptr: none
        const char* Said;
    } cases[] = {
        {"bad.pcb", "Layout (\n  Lines (\n    (0 0 1 1 16 1)\n  )\n)\n", "FormicaInDg",
         "Soubor Formica je poškozený (řádek 3), nic nenačteno"},
        {"bin.dxf", std::string("AutoCAD Binary DXF\r\n\x1a\0", 22), "DxfInputDialog", "Binární DXF nelze načíst"},
        {"none.eps", "%!PS-Adobe-3.0 EPSF-3.0\n%%EndSetup\n%%EOF\n", "EpsInputDialog", "nebyla načtena žádná křivka"},
        {"none.drl", "M48\nMETRIC\nT1C0.8\n%\nM30\n", nullptr, "nebyla načtena žádná díra"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        TScriptResponder R;
        R.ExpectOpen(WriteFile(c.Name, c.Bytes));
        if (c.Dialog) R.ExpectModal(c.Dialog, mrOk);
        R.ExpectMessage(mrOk, c.Said);
        H->Enter("IMPORT");
        EXPECT_TRUE(R.Done());
        EXPECT_EQ(MainVars.DataStart, nullptr);
        EXPECT_TRUE(TCmdHarness::LogHas("Err:nothing imported"));
    }
}

// The job reader shows nothing: a missing file, a job cut short and one whose groups
// nest too deep come back as problems of its result, with their lines (a box during the
// reading fails: the responder expects none). OPEN tells each once, in the reader's
// words, and so does IMPORT of a file there is (a missing one IMPORT refuses before
// any reader, in its own words).
TEST_F(ImportKindsTest, TheJobReadersProblemsAreToldByTheCommand) {
    std::string deep = "OBJECTS\n";
    for (int i = 0; i < 205; ++i) deep += "GROUP\n";
    deep += "POINT\nStart x=1 y=1\nENDPOINT\n";
    for (int i = 0; i < 205; ++i) deep += "ENDGROUP\n";
    deep += "ENDOBJECTS\n";
    const struct {
        const char* Name;
        std::string Bytes;  // empty: no such file
        bool Read;          // the reader took the file (what it met was told besides)
        std::string Said;
        int Line;           // the line the problem names (0: the file as a whole)
        const char* Log;
    } cases[] = {
        {"none.ydf", "", false, Msg[29], 0, "Err:FAILED Load YDF, file not exist"},
        {"cut.ydf", "OBJECTS\nPOINT\nStart x=1 y=1\n", false,
         "Soubor nelze přečíst, není to úplný soubor YDF (line 4: expected ENDPOINT)", 4,
         "Err:FAILED Load YDF, line 4: expected ENDPOINT"},
        {"deep.ydf", deep, true, "Skupiny vnořené hlouběji než 200 úrovní byly zrušeny (4, první na řádku 203)", 203,
         "Err:Load YDF, 4 groups nested deeper than 200 levels dissolved, the first at line 203"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        const std::string file = c.Bytes.empty() ? InDir(c.Name) : WriteFile(c.Name, c.Bytes);
        FreeObjList(MainVars.DataStart, MainVars.DataEnd);
        {
            Mark();
            TScriptResponder NoBox;
            TReadResult r;
            EXPECT_EQ(LoadYdfFile(file, TYdfLoadOptions{}, r), c.Read);
            r.GiveTo(MainVars.DataStart, MainVars.DataEnd);
            EXPECT_TRUE(NoBox.Shown.empty());
            ASSERT_EQ(r.Problems.size(), 1u);
            EXPECT_EQ(r.Problems[0].Text.substr(0, c.Said.size()), c.Said);
            EXPECT_EQ(r.Problems[0].Line, c.Line);
            EXPECT_TRUE(r.Summary.empty());
            EXPECT_EQ(r.First != nullptr, c.Read);
            EXPECT_TRUE(Logged(c.Log));
        }
        FreeObjList(MainVars.DataStart, MainVars.DataEnd);
        MainVars.FileSaved = true;
        TScriptResponder R;
        R.ExpectOpen(file);
        R.ExpectMessage(mrOk, c.Said);
        H->Enter("OPEN");
        EXPECT_TRUE(R.Done());
        EXPECT_EQ(MainVars.DataStart != nullptr, c.Read);
        if (c.Bytes.empty()) continue;
        FreeObjList(MainVars.DataStart, MainVars.DataEnd);
        R.ExpectOpen(file);
        R.ExpectModal("DxfInputDialog", mrOk);
        R.ExpectMessage(mrOk, c.Said);
        Mark();
        H->Enter("IMPORT");
        EXPECT_TRUE(R.Done());
        EXPECT_EQ(MainVars.DataStart != nullptr, c.Read);
        EXPECT_TRUE(Logged(c.Log));
        EXPECT_EQ(Logged("Err:nothing imported"), !c.Read);
    }
    FreeObjList(MainVars.DataStart, MainVars.DataEnd);
}

// A FIFO, a folder or a device (here through a link) chosen in IMPORT is refused at once with a message (a FIFO
// without a writer once held the program for ever), and a file larger than its reader
// takes is refused before it is read, its size and the limit named.
TEST_F(ImportKindsTest, InputsThatAreNoFilesOrTooLargeAreRefusedAtOnce) {
    alarm(60);  // a hang ends the test program, not the suite's time
    const std::string fifo = InDir("plot.eps");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    WriteFile("plots.plt/keep", "");
    const std::string device = InDir("zero.eps");
    ASSERT_EQ(symlink("/dev/zero", device.c_str()), 0);
    const std::string huge = WriteFile("huge.eps", "%!PS-Adobe-3.0 EPSF-3.0\n");
    ASSERT_EQ(truncate(huge.c_str(), int64_t(3) << 30), 0);
    const std::string bigNc = WriteFile("big.ngc", "G0 X0 Y0\nG1 X1 Y1\n");
    ASSERT_EQ(truncate(bigNc.c_str(), int64_t(300) << 20), 0);
    const struct {
        std::string File;
        const char* Said;
    } cases[] = {
        {fifo, "není soubor"},
        {InDir("plots.plt"), "není soubor"},
        {device, "není soubor"},
        {huge, "je příliš velký (3,0 GB), soubory tohoto druhu program čte do 256 MB"},
        {bigNc, "je příliš velký (300 MB)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.File);
        TScriptResponder R;
        R.ExpectOpen(c.File);
        R.ExpectMessage(mrOk, c.Said);
        H->Enter("IMPORT");
        EXPECT_TRUE(R.Done());
        EXPECT_EQ(MainVars.DataStart, nullptr);
    }
    EXPECT_TRUE(TCmdHarness::LogHas("Err:not a file, refused (" + fifo + ")"));
    alarm(0);
}

// A G-code reading that left lines out says so, with their count, besides the list.
TEST_F(ImportKindsTest, APartialReadingIsToldAsPartial) {
    TScriptResponder R;
    R.ExpectOpen(WriteFile("loop.ngc", "G0 X0 Y0\no100 repeat [800]\nG91 G1 X0.002\no100 endrepeat\nM30\n"));
    R.ExpectModal("ErrorDialog", mrOk);
    R.ExpectMessage(mrOk, "čtení je jen částečné, 2 řádků nenačteno");
    H->Enter("IMPORT");
    EXPECT_TRUE(R.Done());
    FreeObjList(MainVars.DataStart, MainVars.DataEnd);
}

// A half-copied file of each kind comes in with what it holds and says it may be cut
// short, in one message with what came in; a plot whose instruction could not be read
// says so.
TEST_F(ImportKindsTest, AFileCutShortComesInAndSaysSo) {
    const struct {
        const char* Name;
        const char* Bytes;
        const char* Dialog;                // shown first, answered OK; nullptr: none
        bool List;                         // the error list shows
        std::vector<std::string> Said;     // the messages, in order
        int Objects;
    } cases[] = {
        {"half.drl", "M48\nMETRIC\nT1C0.8\n%\nT1\nX1.0Y1.0\nX2.0Y1.0\nX05", nullptr, false,
         {"může být useknutý; neúplný poslední řádek 8 (X05) vynechán.\r\nZe souboru"}, 2},
        {"half.nc", "G21\nG0 X0 Y0\nG1 X10 Y0\ng3 x2 ", nullptr, true,
         {"soubor může být useknutý; načteno je, co v něm je.\r\nZe souboru " + InDir("half.nc") +
          " načteno; čtení je jen částečné, 1 řádků nenačteno"},
         1},
        {"half.plt", "IN;SP1;PU0,0;PD400,0,400,400;\nPD800000000,0;PU0,800;PD800,800,7172", "HPInputDialog", false,
         {"Špatný HPGL soubor: čtení je jen částečné, vynechané příkazy (2): řádek 2: PD (souřadnice mimo rozsah); "
          "řádek 2: PD (souřadnice bez páru na konci souboru, soubor může být useknutý; z příkazu načteno bodů: 1)"
          "\r\nNačteno jen částečně ze souboru"},
         2},
        {"half.eps", "%!PS-Adobe-3.0 EPSF-3.0\n%%DocumentFonts: (atend)\n%%EndComments\n%%EndSetup\n0 0 m\n72 0 L\n"
                     "72 72 L\n10 10 m\n20 3",
         "EpsInputDialog", false, {"končí dřív, než ohlašuje jeho hlavička (chybí %%Trailer), může být useknutý"}, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        FreeObjList(MainVars.DataStart, MainVars.DataEnd);
        TScriptResponder R;
        R.ExpectOpen(WriteFile(c.Name, c.Bytes));
        if (c.Dialog) R.ExpectModal(c.Dialog, mrOk);
        if (c.List) R.ExpectModal("ErrorDialog", mrOk);
        for (const std::string& m : c.Said) R.ExpectMessage(mrOk, m);
        H->Enter("IMPORT");
        EXPECT_TRUE(R.Done());
        EXPECT_EQ(CountObjs(MainVars.DataStart), c.Objects);
    }
    FreeObjList(MainVars.DataStart, MainVars.DataEnd);
}

// What a reader lets through beyond the drawing's range does not come in: SAVE and EXPORT
// would refuse the whole drawing for it. The rest comes in and the user is told.
TEST_F(ImportKindsTest, ObjectsBeyondTheDrawingsRangeStayOut) {
    const struct {
        const char* Name;
        const char* Bytes;
        int Plines, Points;
    } cases[] = {
        {"far.dxf", "0\nSECTION\n2\nENTITIES\n0\nLINE\n8\n0\n10\n0\n20\n0\n11\n5000000\n21\n0\n"
                    "0\nLINE\n8\n0\n10\n20\n20\n20\n11\n30\n21\n20\n0\nENDSEC\n0\nEOF\n", 1, 0},
        {"far.drl", "M48\nMETRIC\nT1C0.8\n%\nT1\nX1.0Y1.0\nX5000000.0Y1.0\nM30\n", 0, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        FreeObjList(MainVars.DataStart, MainVars.DataEnd);
        TScriptResponder R;
        const std::string file = WriteFile(c.Name, c.Bytes);
        R.ExpectOpen(file);
        // One message: what stayed out, then what came in.
        if (std::string(c.Name).ends_with(".dxf")) {
            R.ExpectModal("DxfInputDialog", mrOk);
            R.ExpectMessage(mrOk, "mimo rozsah výkresu");
        } else {
            R.ExpectMessage(mrOk, "mimo rozsah výkresu (1000000 mm)\r\nZe souboru " + file + " načteno děr");
        }
        H->Enter("IMPORT");
        EXPECT_TRUE(R.Done());
        EXPECT_EQ(Count(ObjPline), c.Plines);
        EXPECT_EQ(Count(ObjPoint), c.Points);
        EXPECT_EQ(FirstBeyondDrawRange(MainVars.DataStart), nullptr);
    }
}

// An HPGL import that drew no line says so, never a size; lines in encoded polylines
// (PE, which gnuplot's PCL5 output draws with) are said to be unread.
TEST_F(ImportKindsTest, HpglThatDrewNoLineSaysWhy) {
    struct TCase {
        std::string Name, Bytes;
        const char* Said;
    };
    std::vector<TCase> cases = {{"dot.plt", "IN;SP1;PU400,400;PD;PU;", "nebyla načtena žádná čára, jen body"}};
    if (std::system(("gnuplot -e \"set terminal pcl5; set output '" + InDir("g.plt") + "'; plot sin(x)\" >/dev/null 2>&1")
                        .c_str()) == 0)
        cases.push_back({"g.plt", ReadFile(InDir("g.plt")), "čáry souboru jsou v PE (kódované lomené čáry HP-GL/2)"});
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        FreeObjList(MainVars.DataStart, MainVars.DataEnd);
        TScriptResponder R;
        R.ExpectOpen(WriteFile(c.Name, c.Bytes));
        R.ExpectModal("HPInputDialog", mrOk);
        R.ExpectMessage(mrOk, c.Said);
        H->Enter("IMPORT");
        EXPECT_TRUE(R.Done());
    }
    FreeObjList(MainVars.DataStart, MainVars.DataEnd);
}

// OPEN of a FIFO named as a job is refused at once too: it is never opened to wait for a
// writer.
TEST_F(ImportKindsTest, OpenOfAFifoIsRefusedAtOnce) {
    alarm(60);
    const std::string fifo = InDir("pipe.ydf");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    TScriptResponder R;
    R.ExpectOpen(fifo);
    // Named, with the reason, as IMPORT names it.
    R.ExpectMessage(mrOk, fifo + " není soubor");
    H->Enter("OPEN");
    EXPECT_TRUE(R.Done());
    alarm(0);
}

// What a file holds comes in, or IMPORT's one message names it with its line: a point
// of a PostScript path beyond the page (its path left out whole, through the reader's
// own dialect and through pstoedit, which tells no line of the file), a DXF block
// inserted as an array (its copies), the diameter, degree and plus-minus codes of DXF
// texts (the signs the fonts draw), DXF texts longer than a text holds (named, with
// the chunks of an MTEXT joined), and drill data whose number format nothing gives
// (refused by name). Files are written by programs nobody here wrote where they can be.
TEST_F(ImportKindsTest, EveryReaderSaysWhatItLeftOutInTheImportsOneMessage) {
    const auto Have = [](const char* P) {
        return std::system((std::string("command -v ") + P + " >/dev/null 2>&1").c_str()) == 0;
    };
    // ghostscript's PostScript-to-Illustrator conversion (run by pstoedit) keeps every
    // coordinate; its prolog names PostScript's own operators, so the file goes through pstoedit.
    const auto Ps2ai = [&](const std::string& Name, const std::string& Ps) {
        const std::string in = WriteFile(Name + ".ps", "%!PS\n1 setlinewidth\n" + Ps + "\nshowpage\n");
        const std::string out = InDir(Name + ".ai");
        const bool made = std::system(("pstoedit -q -f ps2ai '" + in + "' '" + out + "' >/dev/null 2>&1").c_str()) == 0;
        return made ? out : std::string();
    };
    const std::string ezdxf = WriteFile("write_dxf.py",
        "import sys, ezdxf\n"
        "doc = ezdxf.new('R2018', units=4)\nmsp = doc.modelspace()\n"
        "cell = doc.blocks.new('CELL')\ncell.add_line((0, 0), (2, 1))\n"
        "msp.add_blockref('CELL', (10, 20), dxfattribs={'rotation': 30, 'column_count': 3, 'row_count': 2, "
        "'column_spacing': 5, 'row_spacing': 4})\n"
        "doc.saveas(sys.argv[1] + '/array.dxf')\n"
        "doc = ezdxf.new('R2018', units=4)\nmsp = doc.modelspace()\n"
        "msp.add_text('%%c10 %%d %%p', dxfattribs={'height': 2.5})\n"
        "msp.add_mtext('%%C10 %%D %%P', dxfattribs={'char_height': 2.5, 'insert': (0, 10)})\n"
        "doc.saveas(sys.argv[1] + '/codes.dxf')\n"
        "doc = ezdxf.new('R2018', units=4)\nmsp = doc.modelspace()\n"
        "msp.add_text('ABCDEFGHIJ' * 40, dxfattribs={'height': 2})\n"
        "msp.add_mtext('KLMNOPQRST' * 40, dxfattribs={'char_height': 2, 'insert': (0, 10)})\n"
        "doc.saveas(sys.argv[1] + '/long.dxf')\n");
    const bool dxf = std::system(("/usr/bin/python3 '" + ezdxf + "' '" + Dir() + "' >/dev/null 2>&1").c_str()) == 0;
    // Where ezdxf is, it wrote the files.
    EXPECT_EQ(dxf, std::system("/usr/bin/python3 -c 'import ezdxf' >/dev/null 2>&1") == 0);
    struct TRow {
        const char* Name;
        std::string File;     // empty: its writer is not installed
        const char* Dialog;   // nullptr: none
        std::string Said;     // a part of the one message; empty: nothing told
        int Objects;
        std::string Text;     // the first text's characters (8-bit), where the row has one
    };
    const std::string far = "newpath 72 72 moveto 144 72 lineto 59528 100 lineto 144 144 lineto closepath stroke\n"
                            "newpath 200 200 moveto 300 200 lineto stroke";
    const std::string allFar = "newpath 59528 100 moveto 59600 100 lineto 59600 200 lineto stroke";
    const std::vector<TRow> Rows = {
        {"eps, a point beyond the page",
         WriteFile("far.eps", "%!PS-Adobe-3.0 EPSF-3.0\n%%EndSetup\n72 72 m\n144 72 L\n59528 100 L\n144 144 L\n72 72 L\n"
                              "200 200 m\n300 200 L\n%%EOF\n"),
         "EpsInputDialog", "nebylo načteno vše: křivky s body mimo rozsah ±20000 mm vynechány celé: 1 (řádek 5: bod 21000,156 mm / 35,278 mm)", 1, ""},
        {"eps, every point beyond the page",
         WriteFile("allfar.eps", "%!PS-Adobe-3.0 EPSF-3.0\n%%EndSetup\n59528 100 m\n59600 100 L\n59600 200 L\n%%EOF\n"),
         "EpsInputDialog", "nebyla načtena žádná křivka: křivky s body mimo rozsah ±20000 mm vynechány celé: 1 (řádek 3: bod 21000,156 mm", 0, ""},
        {"pstoedit, a point beyond the page", Have("pstoedit") ? Ps2ai("far", far) : "", "EpsInputDialog",
         "nebylo načteno vše: křivky s body mimo rozsah ±20000 mm vynechány celé: 1 (bod 21000,156 mm / 35,278 mm)", 1, ""},
        {"pstoedit, every point beyond the page", Have("pstoedit") ? Ps2ai("allfar", allFar) : "", "EpsInputDialog",
         "nebyla načtena žádná křivka: křivky s body mimo rozsah ±20000 mm vynechány celé: 1 (bod 21000,156 mm", 0, ""},
        {"dxf, a block inserted as 3 columns and 2 rows", dxf ? InDir("array.dxf") : "", "DxfInputDialog", "", 6, ""},
        {"dxf, text codes", dxf ? InDir("codes.dxf") : "", "DxfInputDialog", "", 2, "\xA4" "10 \xB0 \xB1"},
        {"dxf, a TEXT and an MTEXT of 400 characters", dxf ? InDir("long.dxf") : "", "DxfInputDialog",
         "Texty DXF delší než 255 znaků byly zkráceny na prvních 255: 2 (TEXT na řádku", 2, ""},
        {"drill data of Allegro without tool selects",
         WriteFile("allegro.drl", ReadFile(KESTRILON_SOURCE_DIR "/tests/data/drl/pcb/gerbv/test-drill-allegro-no-tcommand.exc")),
         nullptr, "neuvádí formát čísel a z čísel jej nelze určit, nenačten", 0, ""},
    };
    int tried = 0;
    for (const TRow& r : Rows) {
        SCOPED_TRACE(r.Name);
        if (r.File.empty()) continue;
        ++tried;
        FreeObjList(MainVars.DataStart, MainVars.DataEnd);
        TScriptResponder R;
        R.ExpectOpen(r.File);
        if (r.Dialog) R.ExpectModal(r.Dialog, mrOk);
        if (!r.Said.empty()) R.ExpectMessage(mrOk, r.Said);
        H->Enter("IMPORT");
        EXPECT_TRUE(R.Done());
        EXPECT_EQ(CountObjs(MainVars.DataStart), r.Objects);
        if (!r.Text.empty()) {
            ASSERT_NE(MainVars.DataStart, nullptr);
            ASSERT_EQ(MainVars.DataStart->Type, ObjText);
            EXPECT_EQ(AsText(MainVars.DataStart)->Text.Get(), r.Text);
            EXPECT_EQ(AsText(MainVars.DataStart->Next)->Text.Get(), r.Text);
        }
    }
    FreeObjList(MainVars.DataStart, MainVars.DataEnd);
    EXPECT_GE(tried, 4);
}

}  // namespace
