// IMPORT takes a file by what it holds: G-code and drill data under the extensions
// other programs give them (".ngc", ".gcode", ".tap", ".cnc", ".txt" or none known),
// the file dialog lists them, and a file no reader takes, or one that gave nothing,
// is told to the user.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>
#include <sys/stat.h>
#include <unistd.h>

#include "core/DrawRange.h"
#include "core/MainVars.h"
#include "core/ObjRecords.h"
#include "core/WorkProgress.h"
#include "platform/ScriptResponder.h"
#include "support/CmdHarness.h"
#include "support/CmdTest.h"

namespace {

class ImportKindsTest : public CmdTest {
protected:
    void SetUp() override {
        CmdTest::SetUp();
        Start();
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
    const TWorkShow Kept = WorkShow;
    WorkShow = &RecordShowing;
    TScriptResponder R;
    R.ExpectOpen(File);
    R.ExpectModal("DxfInputDialog", mrOk);
    H->Enter("IMPORT");
    WorkShow = Kept;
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
        R.ExpectOpen(WriteFile(c.Name, c.Bytes));
        if (std::string(c.Name).ends_with(".dxf")) R.ExpectModal("DxfInputDialog", mrOk);
        else R.ExpectMessage(mrOk, "načteno děr");
        R.ExpectMessage(mrOk, "mimo rozsah výkresu");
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
    R.ExpectMessage(mrOk, "není dostupný");
    H->Enter("OPEN");
    EXPECT_TRUE(R.Done());
    alarm(0);
}

}  // namespace
