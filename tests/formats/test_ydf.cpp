// The native job file: writing and reading every kind of object, operation links,
// the reading rules and damaged files.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <random>

#include "cam/CamOpList.h"
#include "commands/TellFile.h"
#include "core/Builder.h"
#include "core/Glob.h"
#include "core/Global.h"
#include "core/IntFont.h"
#include "core/MainVars.h"
#include "core/ObjRecords.h"
#include "core/ParText.h"
#include "core/SafeWrite.h"
#include "core/TextFile.h"
#include "core/UniLog.h"
#include "core/UniPline.h"
#include "core/UniPoint.h"
#include "core/UniText.h"
#include "formats/ReadResult.h"
#include "formats/UniYDF.h"
#include "platform/ScriptResponder.h"
#include "tools/UniTType.h"
#include "support/CmdHarness.h"
#include "support/Fixture.h"
#include "support/ReadTold.h"
#include "support/WorkStop.h"

namespace {

constexpr Extended Pi = 3.141592653589793238462643383279502884L;

class YdfTest : public KestrilonTest {
protected:
    TObjHeader*& S = MainVars.DataStart;
    TObjHeader*& E = MainVars.DataEnd;

    // Point, closed polyline with arcs, 3D polyline with an arc, stroke text, TrueType
    // text and a group holding a polyline and a group of a point.
    void MakeDrawing() {
        EnPoint.Add(Osy{1.25L, -3.5L}, 2, S, E);
        StartObj(Osy{0, 0});
        AddSeg(Osy{10, 0}, 0, CoordTol);
        AddSeg(Osy{10, 10}, Pi / 2, CoordTol);
        AddSeg(Osy{0.1L, 10}, 0, CoordTol);
        AddSeg(Osy{0, 0}, -0.3L, CoordTol);
        MakeObj(3, S, E);
        StartObj3D(Osy3D{1, 2, -0.5L});
        AddSeg3D(Osy3D{5, 2, -1}, 0, CoordTol);
        AddSeg3D(Osy3D{5, 8, -1.123456789012345678L}, 1.0L, CoordTol);
        MakeObj3D(4, S, E);
        for (bool tt : {false, true}) {
            WorkText = ParText{};
            WorkText.Text = tt ? " TrueType=x" : "Stroke \xE8\xF8";
            WorkText.JmFontu = tt ? "DejaVu Sans" : IntFontName;
            WorkText.Vyska = 7.5L;
            WorkText.WidthFactor = 0.8L;
            WorkText.Rotate = Pi / 6;
            WorkText.Zkos = tt ? 12.5L : 0.1L;
            WorkText.MirrorY = tt;
            WorkText.Origin = Osy{20, 30};
            WorkText.Justify = uint8_t(tt ? (4 | JustifyTrueType) : 2);
            ASSERT_NE(EnText.Add(5, S, E, false), nullptr);
        }
        TObjHeader *gs = nullptr, *ge = nullptr, *is = nullptr, *ie = nullptr;
        EnPoint.Add(Osy{7, 7}, 6, is, ie);
        StartObj(Osy{-5, -5});
        AddSeg(Osy{-1, -5}, 0, CoordTol);
        MakeObj(6, gs, ge);
        AppendObj(MakeGroup(false, is, ie), gs, ge);
        AppendObj(MakeGroup(false, gs, ge), S, E);
    }

    // Every record's text plus what the text does not show.
    std::vector<std::string> Dump() const {
        std::vector<std::string> out;
        for (const TObjHeader* p = S; p; p = p->Next) YdfObjectLines(p, "", false, out);
        for (const TObjHeader* p = S; p; p = p->Next)
            if (p->Type == ObjPline || p->Type == ObjPline3D)
                out.push_back("flags " + std::to_string(AsPline(p)->PlineFlags));
        return out;
    }

    // Min, Max: the extents of what was read (unchanged when the file was refused). The
    // reading shows nothing: what it met is in Read, for the command to tell.
    bool Load(const std::string& File, Osy& Min, Osy& Max) {
        Read = TReadResult();
        const bool read = LoadYdfFile(File, TYdfLoadOptions::Whole(false), Read);
        Read.GiveTo(MainVars.DataStart, MainVars.DataEnd);
        if (!read) return false;
        Min = Read.Min;
        Max = Read.Max;
        return true;
    }
    TReadResult Read;


    static std::vector<std::string> WithoutTime(const std::string& Bytes) {
        std::vector<std::string> l = SplitTextLines(Bytes);
        if (l.size() > 3) l.erase(l.begin() + 1, l.begin() + 3);
        return l;
    }

    TScriptResponder Resp;
};

TEST_F(YdfTest, EveryKindRoundTrips) {
    MakeDrawing();
    const std::vector<std::string> before = Dump();
    const std::string file = InDir("job.ydf");
    ASSERT_TRUE(TellWrite(SaveYdfFile(file, true, true)));
    for (const auto& e : std::filesystem::directory_iterator(Dir())) EXPECT_FALSE(IsTempFileName(e.path().filename()));
    const std::string bytes = ReadFile(file);
    const std::vector<std::string> lines = SplitTextLines(bytes);
    ASSERT_GT(lines.size(), 5u);
    EXPECT_EQ(lines[0], "Ver=2.5 beta 6");
    EXPECT_EQ(lines[1].rfind("Date=", 0), 0u);
    EXPECT_EQ(lines[2].rfind("Time=", 0), 0u);
    EXPECT_EQ(lines[3], "SETUP");
    EXPECT_EQ(lines.back(), "EOF");
    EXPECT_NE(bytes.find("\r\n  PLINE\r\n    Layer="), std::string::npos);
    EXPECT_NE(bytes.find("    ArcTo  x=10.0 y=10.0  a=90.0\r\n"), std::string::npos);
    EXPECT_NE(bytes.find("    Text= TrueType=x\r\n"), std::string::npos);
    EXPECT_NE(bytes.find("    Interleave=12.5\r\n"), std::string::npos);
    EXPECT_NE(bytes.find("    GROUP\r\n      POINT\r\n"), std::string::npos);

    FreeObjList(S, E);
    Osy mn, mx;
    ASSERT_TRUE(Load(file, mn, mx));
    EXPECT_EQ(CheckObjList(S, E), "");
    EXPECT_EQ(Dump(), before);
    EXPECT_LE(mn.x, -5);
    EXPECT_LE(mn.y, -5);
    EXPECT_GT(mx.x, 20);
    // Written again, the file is the same but for its date and time.
    ASSERT_TRUE(TellWrite(SaveYdfFile(InDir("again.ydf"), true, true)));
    EXPECT_EQ(WithoutTime(ReadFile(InDir("again.ydf"))), WithoutTime(bytes));
    EXPECT_TRUE(TCmdHarness::LogHas("Sys:Save YDF End"));
    EXPECT_TRUE(TCmdHarness::LogHas("Sys:Load YDF End"));
}

// The job's text made in memory is the file the save writes (but for its date and time),
// and a job read from its text reads as from its file: the same drawing, or the same
// refusal, with the same log lines.
std::vector<std::string> LoggedTexts;
void LogText(const std::string&, const std::string& Text) { LoggedTexts.push_back(Text); }

TEST_F(YdfTest, JobTextInMemoryIsTheFileTheSaveWrites) {
    MakeDrawing();
    const std::string file = InDir("job.ydf");
    ASSERT_TRUE(TellWrite(SaveYdfFile(file, true, true)));
    const std::string bytes = ReadFile(file);
    std::string text;
    ASSERT_TRUE(YdfJobText(file, true, true, text));
    EXPECT_EQ(WithoutTime(text), WithoutTime(bytes));
    FreeObjList(S, E);
    SetLogListener(&LogText);
    // Whole, and cut inside a record.
    for (const std::string& job : {bytes, bytes.substr(0, bytes.find("ENDPLINE3D"))}) {
        const bool whole = job.size() == bytes.size();
        std::vector<std::string> drawings[2], logs[2];
        for (int fromText = 0; fromText < 2; ++fromText) {
            LoggedTexts.clear();
            Osy mn, mx;
            const std::string name = WriteFile("read.ydf", job);
            TReadResult text;
            EXPECT_EQ(fromText ? LoadYdfText(name, job, TYdfLoadOptions::Whole(false), text) : Load(name, mn, mx), whole);
            text.GiveTo(MainVars.DataStart, MainVars.DataEnd);
            if (!whole) EXPECT_TRUE(Tells(fromText ? text : Read, {"není to úplný soubor YDF"}));
            drawings[fromText] = Dump();
            logs[fromText] = LoggedTexts;
            FreeObjList(S, E);
        }
        EXPECT_TRUE(Resp.Done());
        EXPECT_EQ(drawings[1], drawings[0]);
        EXPECT_EQ(logs[1], logs[0]);
        EXPECT_EQ(drawings[0].empty(), !whole);
    }
    SetLogListener(nullptr);
}

// Numbers whose text is longer than a line's usual room and lines indented deep inside
// groups are written whole.
TEST_F(YdfTest, LongNumbersAndDeepIndentsAreWrittenWhole) {
    StartObj(Osy{1e45L, -2.5e60L});
    AddSeg(Osy{3, 4}, 1e-3L, CoordTol);
    TObjHeader *gs = nullptr, *ge = nullptr;
    MakeObj(1, gs, ge);
    for (int i = 0; i < 40; ++i) {
        TObjHeader* g = MakeGroup(false, gs, ge);
        gs = ge = nullptr;
        AppendObj(g, gs, ge);
    }
    AppendObj(gs, S, E);
    const std::vector<std::string> before = Dump();
    const std::string file = InDir("long.ydf");
    // The save refuses a job its reader would refuse: the job saved before stays whole.
    ASSERT_TRUE(WriteFileSafe(file, "saved before"));
    Resp.ExpectMessage(mrOk, "Výkres nelze uložit");
    EXPECT_FALSE(TellWrite(SaveYdfFile(file, true, false)));
    EXPECT_EQ(ReadFile(file), "saved before");
    // The writer itself still writes such numbers whole (the clipboard's text).
    std::string bytes;
    ASSERT_TRUE(YdfJobText(file, true, false, bytes));
    ASSERT_TRUE(WriteFileSafe(file, bytes));
    const std::string indent(2 * 42, ' ');
    EXPECT_NE(bytes.find("\r\n" + indent + "Start x=" + ExtToStr(1e45L) + " y=" + ExtToStr(-2.5e60L) + "\r\n"),
              std::string::npos);
    EXPECT_NE(bytes.find("\r\n" + indent + "ArcTo  x=3.0 y=4.0  a=" + ExtToStr(1e-3L * 180 / Pi) + "\r\n"),
              std::string::npos);
    FreeObjList(S, E);
    // Read back, a point beyond what can be drawn is damage, named by its line: it is
    // never taken as another number.
    Osy mn, mx;
    ASSERT_FALSE(Load(file, mn, mx));
    EXPECT_TRUE(Tells(Read, {"number out of range (x=" + ExtToStr(1e45L).substr(0, 40) + ")"}));
    EXPECT_TRUE(Resp.Done());
    EXPECT_EQ(S, nullptr);
    (void)before;
}

// Every number the writer gives reads back as the C library reads its text, to the last
// bit, and so do texts the writer never makes (more digits, more decimals, no digits).
TEST_F(YdfTest, NumbersReadAsTheCLibraryReadsThem) {
    std::mt19937_64 gen(11);
    std::vector<std::string> texts = {"0.1", "-0", "1.", ".5", "-.25", "0000.000100", "12345678901234567890.5",
                                      "0.0000000000000000000000000001", "9999999999999999999", "3.14159265358979323846"};
    for (int i = 0; i < 3000; ++i) {
        const Extended x = std::ldexp(Extended(gen() | (1ULL << 63)), int(gen() % 100) - 100);
        texts.push_back(ExtToStr(gen() % 2 ? x : -x));
    }
    for (const std::string& t : texts) {
        const Extended want = std::strtold(t.c_str(), nullptr);
        const Extended got = NumAfterKey("X=" + t + " Y=7", "X");
        EXPECT_TRUE(got == want && std::signbit(got) == std::signbit(want)) << t;
    }
    struct Case {
        const char* Line;
        Extended Value;
    };
    for (const Case& c : {Case{"X=1E5", 1}, Case{"X=.", 0}, Case{"X=-", 0}, Case{"X=1.2.3", 1.2L}, Case{"X=INF", 0}})
        EXPECT_EQ(NumAfterKey(c.Line, "X"), c.Value) << c.Line;
}

TEST_F(YdfTest, PackedAndUnpackedReadTheSame) {
    MakeDrawing();
    const std::vector<std::string> before = Dump();
    ASSERT_TRUE(TellWrite(SaveYdfFile(InDir("p.ydf"), true, true)));
    ASSERT_TRUE(TellWrite(SaveYdfFile(InDir("u.ydf"), true, false)));
    EXPECT_NE(ReadFile(InDir("p.ydf")).find("  PACKED"), std::string::npos);
    EXPECT_EQ(ReadFile(InDir("u.ydf")).find("  PACKED"), std::string::npos);
    for (const char* f : {"p.ydf", "u.ydf"}) {
        FreeObjList(S, E);
        TReadResult read;
        ASSERT_TRUE(LoadYdfFile(InDir(f), TYdfLoadOptions{.Cfg = true}, read));
        read.GiveTo(MainVars.DataStart, MainVars.DataEnd);
        EXPECT_EQ(Dump(), before) << f;
    }
}

// A drawing of several batches of records (made beside each other) is written in its order.
TEST_F(YdfTest, ManyObjectsKeepTheirOrder) {
    for (int i = 0; i < 5000; ++i) EnPoint.Add(Osy{Extended(i), Extended(-i)}, 1, S, E);
    const std::vector<std::string> before = Dump();
    ASSERT_TRUE(TellWrite(SaveYdfFile(InDir("many.ydf"), true, true)));
    FreeObjList(S, E);
    Osy mn, mx;
    ASSERT_TRUE(Load(InDir("many.ydf"), mn, mx));
    EXPECT_EQ(Dump(), before);
}

TEST_F(YdfTest, SelectedOnlyWritesSelectedTopLevelObjects) {
    MakeDrawing();
    for (TObjHeader* p = S; p; p = p->Next)
        if (p->Type == ObjPoint || p->Type == ObjGroup) p->Flags |= FlagSelected;
    ASSERT_TRUE(TellWrite(SaveYdfFile(InDir("sel.ydf"), false, true)));
    FreeObjList(S, E);
    Osy mn, mx;
    ASSERT_TRUE(Load(InDir("sel.ydf"), mn, mx));
    ASSERT_EQ(CountObjs(S), 2);
    EXPECT_EQ(S->Type, ObjPoint);
    EXPECT_EQ(E->Type, ObjGroup);
    EXPECT_EQ(AsGroup(E)->Count, 2);
}

// A drawing of many objects is written in parts made side by side: every object written
// comes back once and in the drawing's order, whether all of them or every third
// (selected) are written, and whether they fill their parts exactly or not.
TEST_F(YdfTest, ManyObjectsComeBackInTheirOrder) {
    struct TCase {
        int Count;
        bool All;
    } cases[] = {{0, true}, {2048, true}, {4 * 2048, false}, {5 * 2048 + 7, true}, {5 * 2048 + 7, false}};
    for (const TCase& c : cases) {
        for (int i = 0; i < c.Count; ++i) {
            EnPoint.Add(Osy{Extended(i), 0.5L}, uint8_t(1 + i % 3), S, E);
            if (i % 3 == 0) E->Flags |= FlagSelected;
        }
        ASSERT_TRUE(TellWrite(SaveYdfFile(InDir("many.ydf"), c.All, false))) << c.Count;
        FreeObjList(S, E);
        Osy mn, mx;
        ASSERT_TRUE(Load(InDir("many.ydf"), mn, mx)) << c.Count;
        int expected = 0;
        for (const TObjHeader* p = S; p; p = p->Next, expected += c.All ? 1 : 3)
            ASSERT_EQ(static_cast<const TPointRec*>(p)->S.x, expected) << c.Count << (c.All ? " all" : " selected");
        EXPECT_EQ(CountObjs(S), c.All ? c.Count : (c.Count + 2) / 3) << c.Count;
        FreeObjList(S, E);
    }
}

TEST_F(YdfTest, OperationLinksRoundTrip) {
    MakeDrawing();
    OpList.CamCnt = 3;
    OpList.Cam[0].Parents[0] = S->Next;  // the polyline
    OpList.Cam[0].ParCnt = 1;
    CamOpAddChild(S, 2);                  // the point
    OpList.Cam[1].Parents[0] = E;         // the group
    OpList.Cam[1].ParCnt = 1;
    ASSERT_TRUE(TellWrite(SaveYdfFile(InDir("ops.ydf"), true, true)));
    const std::string bytes = ReadFile(InDir("ops.ydf"));
    EXPECT_NE(bytes.find("  PLINE\r\n  OpParrent=0\r\n"), std::string::npos);
    EXPECT_NE(bytes.find("  POINT\r\n  OpChild=2\r\n"), std::string::npos);
    FreeObjList(S, E);
    ClearOpList(OpList);
    Osy mn, mx;
    ASSERT_TRUE(Load(InDir("ops.ydf"), mn, mx));
    EXPECT_EQ(OpList.CamCnt, 3);
    EXPECT_EQ(OpList.Cam[0].ParCnt, 1);
    EXPECT_EQ(OpList.Cam[0].Parents[0], S->Next);
    EXPECT_EQ(OpList.Cam[2].ChilCnt, 1);
    EXPECT_EQ(OpList.Cam[2].Childs[0], S);
    EXPECT_EQ(OpList.Cam[1].Parents[0], E);
}

TEST_F(YdfTest, MissingFileChangesNothing) {
    Osy mn{1, 2}, mx{3, 4};
    EXPECT_FALSE(Load(InDir("none.ydf"), mn, mx));
    EXPECT_TRUE(Tells(Read, {""}));
    EXPECT_TRUE(Resp.Done());
    EXPECT_EQ(S, nullptr);
    EXPECT_TRUE(TCmdHarness::LogHas("Err:FAILED Load YDF, file not exist"));
}

// Hand-written files and what they read to: the number of top-level records and one
// checked property; a file that is not whole is refused, saying where and what was
// expected, and reads nothing; what is read otherwise than written is told.
// OPEN reads the whole job into a value and changes nothing of the open one meanwhile;
// put in, it is the job as saved, and swapped again the open job is back as it was.
TEST_F(YdfTest, AJobIsReadAsAValueAndGoesInAtOnce) {
    // Text styles as the program starts with them.
    for (ParText* T : {&TextStyle, &DimTextStyle}) {
        T->JmFontu = IntFontName;
        T->Vyska = 5;
        T->WidthFactor = 1;
    }
    EnPline.LineAdd({0, 0}, {10, 0}, 1, S, E);
    OpList.CamCnt = 1;
    OpList.Cam[0].Name = "obrys";
    OpList.Cam[0].OpType = OpTypeContour;
    OpList.Cam[0].MasterOp = -1;
    CamOpAddParent(S, 0);
    Glob.Tool[1].JmNastroje = "V-cutter 30";
    Glob.SnapDist = Osy{7, 7};
    Glob.ContDepth = "2.5";
    ASSERT_TRUE(TellWrite(SaveYdfFile(InDir("job.ydf"), true, true)));
    // The job as the file reads (texts of numbers in the decimal separator of the run).
    FreeObjList(S, E);
    {
        TReadResult Whole;
        ASSERT_TRUE(LoadYdfFile(InDir("job.ydf"), TYdfLoadOptions::Whole(true), Whole));
        Whole.GiveTo(S, E);
    }
    const std::string Saved = JobPrint();
    FreeObjList(S, E);
    ClearOpList(OpList);
    Glob.Tool[1].JmNastroje = "flat 2";
    Glob.SnapDist = Osy{2.5L, 2.5L};
    Glob.ContDepth = "1";
    EnPoint.Add(Osy{1, 1}, 2, S, E);
    const std::string Open = JobPrint();
    TReadResult R;
    TYdfJob Job;
    ASSERT_TRUE(LoadYdfFile(InDir("job.ydf"), TYdfLoadOptions::Whole(true), R, Job));
    EXPECT_EQ(PrintDifference(JobPrint(), Open), "");
    ASSERT_TRUE((Job.Tools || Job.ToolsInCfg) && Job.Common && Job.Cfg && Job.Ops);
    TObjHeader *Start = nullptr, *End = nullptr;
    R.GiveTo(Start, End);
    std::swap(S, Start);
    std::swap(E, End);
    SwapYdfJob(Job);
    EXPECT_EQ(PrintDifference(JobPrint(), Saved), "");
    std::swap(S, Start);
    std::swap(E, End);
    SwapYdfJob(Job);
    EXPECT_EQ(PrintDifference(JobPrint(), Open), "");
    FreeObjList(Start, End);
}

TEST_F(YdfTest, ReadingRules) {
    Glob.TabLayer[LayerOrig].Name = "Orig";
    struct TCase {
        const char* Name;
        const char* Text;
        int Count;
        std::function<void(TObjHeader*)> Check;
        const char* Refused = nullptr;  // the log line's reason
        const char* Told = nullptr;     // what the message of a file read says
    };
    const TCase cases[] = {
        {"no object block", "Ver=1\r\nPOINT\r\nStart x=1 y=1\r\nENDPOINT\r\nEOF\r\n", 0, nullptr,
         "line 6: expected OBJECTS"},
        {"unknown layer and case", "OBJECTS\n  point\n  layer=nowhere\n start X=1.5 Y=-2\n endpoint\nENDOBJECTS\n", 1,
         [](TObjHeader* p) {
             EXPECT_EQ(p->Layer, LayerOrig);
             EXPECT_EQ(AsPoint(p)->S.y, -2);
         },
         nullptr, "řádek 3: hladina „nowhere“ ve výkresu není: objekt zůstal v hladině Orig"},
        {"layer without case", "OBJECTS\nPOINT\nLayer=ORIG\nStart x=1 y=1\nENDPOINT\nENDOBJECTS\n", 1,
         [](TObjHeader* p) { EXPECT_EQ(p->Layer, LayerOrig); }},
        {"closed polyline",
         "OBJECTS\nPLINE\nStart x=0 y=0\nLineTo x=5 y=0\nArcTo  x=0 y=0  a=180.0\nENDPLINE\nENDOBJECTS\n", 1,
         [](TObjHeader* p) {
             ASSERT_EQ(p->Type, ObjPline);
             EXPECT_TRUE(AsPline(p)->PlineFlags & PlineClosed);
         }},
        {"cut off records", "OBJECTS\nGROUP\nPLINE\nStart x=0 y=0\nLineTo x=5 y=0", 0, nullptr,
         "line 6: expected ENDPLINE"},
        {"keyword as last line", "OBJECTS\nPOINT", 0, nullptr, "line 3: expected ENDPOINT"},
        {"block without its end", "OBJECTS\nPOINT\nStart x=1 y=1\nENDPOINT\n", 0, nullptr,
         "line 5: expected ENDOBJECTS"},
        {"text ends only at its own end line", "OBJECTS\nTEXT\nText=A\nENDOBJECTS\n", 0, nullptr,
         "line 5: expected ENDTEXT"},
        // A number that is none, or beyond what can be drawn, is damage: read, it would be
        // some other number (1e308 as 1, nan as 0).
        {"broken numbers", "OBJECTS\nPLINE\nStart x=nan y=1e99999\nLineTo x=abc y=2\nENDPLINE\nENDOBJECTS\n", 0,
         nullptr, "line 3: number out of range (x=nan)"},
        {"an exponent", "OBJECTS\nPOINT\nStart x=1 y=1\nENDPOINT\nPLINE\nStart x=0 y=0\nLineTo x=1e308 y=5\nENDPLINE\nENDOBJECTS\n",
         0, nullptr, "line 7: number out of range (x=1e308)"},
        {"beyond the drawing's range", "OBJECTS\nGROUP\nPOINT\nStart x=1 y=-1000000.5\nENDPOINT\nENDGROUP\nENDOBJECTS\n", 0,
         nullptr, "line 4: number out of range (y=-1000000.5)"},
        // A record's line is read for its keys whatever word it starts with.
        {"a start line behind an end word", "OBJECTS\nPOINT\nENDX Start x=0 y=20000000\nENDPOINT\nENDOBJECTS\n", 0,
         nullptr, "line 3: number out of range (y=20000000)"},
        {"an infinite arc", "OBJECTS\nPLINE\nStart x=0 y=0\nArcTo x=1 y=0 a=inf\nENDPLINE\nENDOBJECTS\n", 0, nullptr,
         "line 4: number out of range (a=inf)"},
        {"a 3D point", "OBJECTS\nPLINE3D\nStart x=0 y=0 z=-nan\nENDPLINE3D\nENDOBJECTS\n", 0, nullptr,
         "line 3: number out of range (z=-nan)"},
        {"a text far away", "OBJECTS\nTEXT\nText=A\nOriginX=1e308\nENDTEXT\nENDOBJECTS\n", 0, nullptr,
         "line 4: number out of range (OriginX=1e308)"},
        {"a text of no height", "OBJECTS\nTEXT\nText=A\n  heigth=nan\nENDTEXT\nENDOBJECTS\n", 0, nullptr,
         "line 4: number out of range (heigth=nan)"},
        // The technology block's records are read into the drawing too.
        {"a record of the technology block",
         "OBJECTS\nENDOBJECTS\nTECH\nTEXT\nText=A\nHeigth=1e30\nENDTEXT\nPOINT\nStart x=1 y=1\nENDPOINT\nENDTECH\n", 0,
         nullptr, "line 6: number out of range (Heigth=1e30)"},
        // The check reads the common short numbers as the reading does, not through the
        // locale's long form: an exponent after decimals is still one, and leading zeros
        // or a bare fraction are still numbers.
        {"an exponent after decimals", "OBJECTS\nPOINT\nStart x=2.50E2 y=1\nENDPOINT\nENDOBJECTS\n", 0, nullptr,
         "line 3: number out of range (x=2.50E2)"},
        {"a bare fraction and leading zeros", "OBJECTS\nPOINT\nStart x=-.5 y=+0000000000000000000001000000.0\nENDPOINT\nENDOBJECTS\n",
         1, [](TObjHeader* p) { EXPECT_EQ(AsPoint(p)->S.x, -0.5L); EXPECT_EQ(AsPoint(p)->S.y, 1000000); }},
        {"the largest coordinates", "OBJECTS\nPOINT\nStart x=1000000 y=-1000000.0\nENDPOINT\nENDOBJECTS\n", 1,
         [](TObjHeader* p) { EXPECT_EQ(AsPoint(p)->S.y, -1000000); }},
        {"text with = and a leading blank",
         "OBJECTS\nTEXT\n  Text= a=b \n  Heigth=2,5\n  Justify=300\n  MirrorY=true\nENDTEXT\nENDOBJECTS\n", 1,
         [](TObjHeader* p) {
             ASSERT_EQ(p->Type, ObjText);
             EXPECT_EQ(AsText(p)->Text.Get(), " a=b ");
             EXPECT_EQ(AsText(p)->Vyska, 2.5L);
             EXPECT_EQ(AsText(p)->Justify, 0);
             EXPECT_NE(AsText(p)->MirrorY, 0);
         },
         nullptr, "řádek 5: „Justify=300“ nelze použít: vzato zarovnání 0"},
        // A text line splits at its first "=", the key named as written: a blank after it
        // leaves the number a blank before it, a tab is part of the key, a line without
        // "=" has no value, and the end line is the end word in capitals alone.
        // Blanks around a number are no part of it, as everywhere the program reads one.
        {"a text line's key with spaces around it", "OBJECTS\nTEXT\nText=A\n  Heigth = 7.5\nENDTEXT\nENDOBJECTS\n", 1,
         [](TObjHeader* p) { EXPECT_EQ(AsText(p)->Vyska, 7.5L); }},
        {"text lines of a tab in the key, without =, and an end word in lower case",
         "OBJECTS\nTEXT\nText=A\nHeigth\t=2\nWidthFactor 3\nendtext\nENDTEXT\nENDOBJECTS\n", 1,
         [](TObjHeader* p) {
             EXPECT_EQ(AsText(p)->Vyska, 10);
             EXPECT_EQ(AsText(p)->WidthFactor, 1);
         },
         nullptr,
         "řádek 4: „Heigth\t=2“ nerozpoznán: řádek vynechán\r\nřádek 5: „WidthFactor 3“ nerozpoznán: řádek "
         "vynechán\r\nřádek 6: „endtext“ nerozpoznán: řádek vynechán"},
        // A CR alone ends a line; the CRs before an LF end it with the LF.
        {"CR alone and CR CR LF end lines", "OBJECTS\rPOINT\r\r\nStart x=1 y=2\rENDPOINT\r\r\r\nENDOBJECTS\r", 1,
         [](TObjHeader* p) {
             EXPECT_EQ(AsPoint(p)->S.x, 1);
             EXPECT_EQ(AsPoint(p)->S.y, 2);
         }},
        // Keys and words count wherever they stand in the line and in either case;
        // "Max=" holds the key "x=" and the first of two keys counts.
        {"keys and words anywhere in the line",
         "OBJECTS\nPLINE\n  layer=Orig\nY=2 x=1 START\nto lineto Max=7 y=3 x=9\n  arcto\nENDPLINE\nENDOBJECTS\n", 1,
         [](TObjHeader* p) {
             ASSERT_EQ(p->Type, ObjPline);
             EXPECT_EQ(p->Layer, LayerOrig);
             Osy mn, mx;
             EnPline.Envelope(p, mn, mx);
             // The arc's line names no point: it is left out, and told (it ended at the
             // origin without a word).
             EXPECT_EQ(mn.x, 1);
             EXPECT_EQ(mn.y, 2);
             EXPECT_EQ(mx.x, 7);
             EXPECT_EQ(mx.y, 3);
         },
         nullptr, "řádek 6: „arcto“: chybí x=, vrchol vynechán"},
        {"empty text makes nothing", "OBJECTS\nTEXT\nText=\nENDTEXT\nENDOBJECTS\n", 0, nullptr, nullptr,
         "řádek 2: záznam TEXT s prázdným textem: text vynechán"},
        // A spacing of a text that is not spaced is its slant, within a turn as an angle is.
        {"spacing of a text that is not spaced",
         "OBJECTS\nTEXT\nText=A\nInterleave=8\nENDTEXT\nTEXT\nText=B\nInterleave=8\nJustify=130\nENDTEXT\nENDOBJECTS\n", 2,
         [](TObjHeader* p) {
             EXPECT_NEAR(double(AsText(p)->Zkos), double(8 - 2 * Pi), 1e-15);
             EXPECT_EQ(AsText(p->Next)->Zkos, 8);
         }},
        // An angle so near a full turn that the job writes it as 360 is none: read
        // again it would be 0. One a little further from the turn is kept.
        {"angles written as a full turn are none",
         "OBJECTS\nTEXT\nText=A\nAngle=719.9999999999999999\nRotate=-359.9999999999999999\nENDTEXT\n"
         "TEXT\nText=B\nAngle=359.9999999999\nENDTEXT\nENDOBJECTS\n",
         2,
         [](TObjHeader* p) {
             EXPECT_EQ(AsText(p)->Zkos, 0);
             EXPECT_EQ(AsText(p)->Rotate, 0);
             EXPECT_NEAR(double(AsText(p->Next)->Zkos * 180 / Pi), 359.9999999999, 1e-9);
         }},
        // A size the file writes as 0.0 would be refused when the job is read again.
        {"sizes written as zero are no sizes",
         "OBJECTS\nTEXT\nText=A\nHeigth=1/100000000000000000000\nWidthFactor=4/44444444444444444444\nENDTEXT\n"
         "TEXT\nText=B\nHeigth=2/1000000000000000000\nWidthFactor=3/1000000000000000000\nENDTEXT\nENDOBJECTS\n",
         2,
         [](TObjHeader* p) {
             EXPECT_EQ(AsText(p)->Vyska, 10);
             EXPECT_EQ(AsText(p)->WidthFactor, 1);
             EXPECT_EQ(AsText(p->Next)->Vyska, 2e-18L);
             EXPECT_EQ(AsText(p->Next)->WidthFactor, 3e-18L);
         }, nullptr, "řádek 4: „Heigth=1/100000000000000000000“ nelze použít: vzata výška 10"},
        {"sections skipped, their lines told",
         "TOOLS\nPOINT\nENDTOOLS\nCAMOPLIST\nx\nOBJECTS\nFOO\nPOINT\nStart x=1 y=1\nENDPOINT\nENDOBJECTS\n", 1,
         nullptr, nullptr, "řádek 2: „POINT“ nerozpoznán: řádek vynechán"},
        // A tool's numbers are refused as coordinates are: beyond what a tool can be, or
        // none, they would be kept, dropped without a word or written back as 309 digits.
        {"a pass depth beyond the range", "TOOLS\n  T1Pruchod1Hloubka=1e308\nENDTOOLS\nOBJECTS\nENDOBJECTS\n", 0,
         nullptr, "line 2: number out of range (T1Pruchod1Hloubka=1e308)"},
        {"a negative pass depth", "TOOLS\n  T1Pruchod1Hloubka=0.5\n  T1Pruchod2Hloubka=-5\nENDTOOLS\nOBJECTS\nENDOBJECTS\n",
         0, nullptr, "line 3: number out of range (T1Pruchod2Hloubka=-5)"},
        {"a packed pass depth that is none", "TOOLS\n  PACKED\n    T3Pruchod2=nan,1,2,3\nENDTOOLS\nOBJECTS\nENDOBJECTS\n",
         0, nullptr, "line 3: number out of range (T3Pruchod2, field 1: nan)"},
        {"an infinite pass depth", "TOOLS\n  T64Pruchod255Hloubka=inf\nENDTOOLS\nOBJECTS\nENDOBJECTS\n", 0, nullptr,
         "line 2: number out of range (T64Pruchod255Hloubka=inf)"},
        {"a negative rapid speed", "TOOLS\n  Rychloposuv=-5\nENDTOOLS\nOBJECTS\nENDOBJECTS\n", 0, nullptr,
         "line 2: number out of range (Rychloposuv=-5)"},
        {"a rapid speed beyond the range", "TOOLS\n  Rychloposuv=1e308\nENDTOOLS\nOBJECTS\nENDOBJECTS\n", 0, nullptr,
         "line 2: number out of range (Rychloposuv=1e308)"},
        {"a tool angle beyond the range", "TOOLS\n  T1UhelSpicky=1e308\nENDTOOLS\nOBJECTS\nENDOBJECTS\n", 0, nullptr,
         "line 2: number out of range (T1UhelSpicky=1e308)"},
        {"a packed tool angle beyond the range",
         "TOOLS\n  PACKED\n  T1=V,HSS,3,0,1e308,0,0,,2,0,0\nENDTOOLS\nOBJECTS\nENDOBJECTS\n", 0, nullptr,
         "line 3: number out of range (T1, field 5: 1e308)"},
        // The flags, choices and counts of a packed tool line (13th to 19th field): none,
        // infinite, negative, beyond their choices or a fraction of a flag, they were
        // dropped without a word.
        {"a blow-off count that is none",
         "TOOLS\n  PACKED\n  T1=V,HSS,3,0,90,0,0,,2,0,0,0,nan,0,0,0,0,0,0,1,0\nENDTOOLS\nOBJECTS\nENDOBJECTS\n", 0,
         nullptr, "line 3: number out of range (T1, field 13: nan)"},
        {"an infinite coolant choice",
         "\n\nTOOLS\n  PACKED\n  T2=V,HSS,3,0,90,0,0,,2,0,0,0,1,inf,0,0,0,0,0,1,0\nENDTOOLS\nOBJECTS\nENDOBJECTS\n", 0,
         nullptr, "line 5: number out of range (T2, field 14: inf)"},
        {"a laser flag of -1", "TOOLS\n  PACKED\n  T1=V,HSS,3,0,90,0,0,,2,0,0,0,1,0,-1,0,0,0,0,1,0\nENDTOOLS\nOBJECTS\nENDOBJECTS\n",
         0, nullptr, "line 3: number out of range (T1, field 15: -1)"},
        {"a blow-off flag of a half", "TOOLS\n  PACKED\n  T1=V,HSS,3,0,90,0,0,,2,0,0,0,1,0,0,0.5,0,0,0,1,0\nENDTOOLS\nOBJECTS\nENDOBJECTS\n",
         0, nullptr, "line 3: number out of range (T1, field 16: 0.5)"},
        {"a plunge exit beyond its choices",
         "TOOLS\n  PACKED\n  T1=V,HSS,3,0,90,0,0,,2,0,0,0,1,0,0,0,4,0,0,1,0\nENDTOOLS\nOBJECTS\nENDOBJECTS\n", 0, nullptr,
         "line 3: number out of range (T1, field 17: 4)"},
        {"a machining choice that is none",
         "TOOLS\n  PACKED\n  T1=V,HSS,3,0,90,0,0,,2,0,0,0,1,0,0,0,0,-nan,0,1,0\nENDTOOLS\nOBJECTS\nENDOBJECTS\n", 0, nullptr,
         "line 3: number out of range (T1, field 18: -nan)"},
        {"a coolant-on-rapids flag of 2",
         "TOOLS\n  PACKED\n  T1=V,HSS,3,0,90,0,0,,2,0,0,0,1,0,0,0,0,0,2,1,0\nENDTOOLS\nOBJECTS\nENDOBJECTS\n", 0, nullptr,
         "line 3: number out of range (T1, field 19: 2)"},
        // A count of blow-offs is whole: 0.5 and 1.5 were taken as 0 and 1.
        {"a blow-off count of a half",
         "TOOLS\n  PACKED\n  T1=V,HSS,3,0,90,0,0,,2,0,0,0,0.5,0,0,0,0,0,0,1,0\nENDTOOLS\nOBJECTS\nENDOBJECTS\n", 0,
         nullptr, "line 3: number out of range (T1, field 13: 0.5)"},
        {"a blow-off count of one and a half",
         "TOOLS\n  PACKED\n  T1=V,HSS,3,0,90,0,0,,2,0,0,0,1.5,0,0,0,0,0,0,1,0\nENDTOOLS\nOBJECTS\nENDOBJECTS\n", 0,
         nullptr, "line 3: number out of range (T1, field 13: 1.5)"},
        // A text or nothing where a tool's number belongs was replaced by the tool's old
        // number without a word, and then refused the whole job: the line is told, the
        // start-up tool's number taken and the rest read. A Czech word is shown in its
        // letters (it showed as the bytes of the code page).
        {"a text for a tool's diameter",
         "TOOLS\n  PACKED\n  T1=V,HSS,three,0,90,0,0,,2,0,0,0,1,0,0,0,0,0,0,1,0\nENDTOOLS\nOBJECTS\nENDOBJECTS\n", 0,
         nullptr, nullptr,
         "řádek 3: řádek nástroje hladiny 1: pole „průměr“ (three) nelze přečíst, vzato jako u výchozího nástroje: "
         "průměr 0.2"},
        {"a Czech word in a number field",
         "TOOLS\n  PACKED\n  T1=V,HSS,3,0,90,0,0,,2,0,\xe8ty\xf8i,0,1,0,0,0,0,0,0,1,0\nENDTOOLS\nOBJECTS\nENDOBJECTS\n", 0,
         nullptr, nullptr, "pole „čas chlazení“ (čtyři) nelze přečíst, vzato jako u výchozího nástroje: čas chlazení 0.0"},
        {"a Czech word in UTF-8 in a number field",
         "\xEF\xBB\xBFTOOLS\n  PACKED\n  T1=V,HSS,3,0,90,0,0,,2,0,čtyři,0,1,0,0,0,0,0,0,1,0\nENDTOOLS\nOBJECTS\nENDOBJECTS\n",
         0, nullptr, nullptr, "pole „čas chlazení“ (čtyři) nelze přečíst"},
        {"an empty rapid speed", "TOOLS\n  Rychloposuv=\nENDTOOLS\nOBJECTS\nENDOBJECTS\n", 0, nullptr,
         "line 2: not a number (Rychloposuv=)"},
        {"a text for a pass depth", "TOOLS\n  T1Pruchod1Hloubka=deep\nENDTOOLS\nOBJECTS\nENDOBJECTS\n", 0, nullptr,
         nullptr, "řádek 2: „T1Pruchod1Hloubka=deep“ nelze přečíst: hloubka průchodu je prázdná"},
        {"an empty field of a technology line", "TECH\n  T1=1000,,0,8000\nENDTECH\nOBJECTS\nENDOBJECTS\n", 0,
         nullptr, "line 2: not a number (T1, field 2: )"},
        // The plunge lines end in the words of a flag.
        {"a plunge line with its flag word", "PLUNGES\n  T1=0,0,1.0,20.0,1,false\nENDPLUNGES\nOBJECTS\nPOINT\n"
         "Start x=1 y=1\nENDPOINT\nENDOBJECTS\n", 1, nullptr, nullptr,
         "řádek 2: řádek T1= oddílu PLUNGES je zkrácen (6 polí z 21)"},
        // Every flag and choice at its highest, a count of -1 (a count the tool dialog takes).
        {"flags, choices and counts within range",
         "TOOLS\n  PACKED\n  T1=V,HSS,3,0,90,0,0,,2,0,0,0,-1,3,1,1,3,1,1,1,0,1,1,1,0,2\nENDTOOLS\nOBJECTS\nPOINT\n"
         "Start x=1 y=1\nENDPOINT\nENDOBJECTS\n",
         1, nullptr},
        // Counted in the file, the object block's lines among them.
        {"a plunge number after the drawing",
         "OBJECTS\nPOINT\nStart x=1 y=1\nENDPOINT\nENDOBJECTS\nPLUNGES\n  T1=0,1,2,0,1e300\nENDPLUNGES\n", 0, nullptr,
         "line 7: number out of range (T1, field 5: 1e300)"},
        // An empty row's depth and plunge feed, and the placeholders of no feed or speed.
        {"an empty pass row and a tool within range",
         "TOOLS\n  Rychloposuv=80\n  T1Pruchod1Hloubka=-1\n  T1Pruchod1Zapich=-1\n  T1Pruchod1Posuv=0.888\n"
         "  T1Pruchod1Otacky=8888\n  T1UhelSpicky=180\n  T1Poznamka=nan\nENDTOOLS\nOBJECTS\nPOINT\nStart x=1 y=1\n"
         "ENDPOINT\nENDOBJECTS\n",
         1, nullptr},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        FreeObjList(S, E);
        ResetLog();
        Osy mn, mx;
        ASSERT_EQ(Load(WriteFile("case.ydf", c.Text), mn, mx), !c.Refused);
        EXPECT_TRUE(Tells(Read, c.Refused ? std::vector<std::string>{c.Refused}
                                : c.Told  ? std::vector<std::string>{c.Told}
                                          : std::vector<std::string>{}));
        EXPECT_TRUE(Resp.Done());
        if (c.Refused) {
            EXPECT_TRUE(TCmdHarness::LogHas(std::string("Err:FAILED Load YDF, ") + c.Refused));
        }
        EXPECT_EQ(CountObjs(S), c.Count);
        EXPECT_EQ(CheckObjList(S, E), "");
        if (c.Count == 0 && !c.Refused) {
            EXPECT_EQ(mn.x, 1000000);
            EXPECT_EQ(mx.y, -1000000);
        }
        if (c.Check && S) c.Check(S);
    }
}

// A tool type that names no type is not taken, and the reading's one message names the
// job file's line where it stands (it named the line counted from the tool section's
// start); the job is read with a message, so that a save asks before it replaces it.
TEST_F(YdfTest, UnknownToolTypeNamesTheJobLineItStandsOn) {
    InitToolType();
    const std::string file = WriteFile("type.ydf",
                                       "Ver=2.5 beta 6\nDate=1.1.2026\nTime=1:00:00\n\n\nTOOLS\n  PACKED\n  VelUnit=mm/s\n"
                                       "  T1=V,HSS,3,0,90,0,0,,2,0,0,0,1,0,0,0,0,0,0,1,0,0,1,1,-1,2\nENDTOOLS\nOBJECTS\n"
                                       "POINT\nStart x=1 y=1\nENDPOINT\nENDOBJECTS\n");
    const int32_t was = Glob.Tool[1].ToolType;
    TReadResult read;
    EXPECT_TRUE(LoadYdfFile(file, TYdfLoadOptions{.Tools = true}, read));
    read.GiveTo(MainVars.DataStart, MainVars.DataEnd);
    EXPECT_TRUE(Resp.Done());
    EXPECT_TRUE(read.Damaged);
    ASSERT_EQ(read.Problems.size(), 1u);
    EXPECT_NE(read.Problems[0].Text.find("řádek 9: neznámý typ nástroje -1, nenačten"), std::string::npos)
        << read.Problems[0].Text;
    EXPECT_EQ(Glob.Tool[1].ToolType, was);
    EXPECT_EQ(CountObjs(S), 1);
}

// The words and keys of a record's lines are found wherever they stand, whatever the
// blanks and bytes before them (the lines are looked at several bytes at a time), and a
// word cut short by the line's end is not the word.
TEST_F(YdfTest, RecordWordsAndKeysAtEveryPlaceOfTheLine) {
    std::vector<std::string> first;
    for (size_t pad = 0; pad <= 17; ++pad) {
        SCOPED_TRACE(pad);
        const std::string in(pad, ' '), mid(pad, '#');
        const std::string text = "OBJECTS\n" + in + "pline\n" + in + "layer=Orig\n" + in + "Y=2" + mid + " x=1 sTaRt\n" +
                                 in + "x=9 y=9 LINET\n" + in + mid + "lInEtO" + mid + " x=5 y=-3\n" + in + "STAR x=8\n" +
                                 in + "ARCTO" + mid + " y=0  a=90" + mid + " x=0\n" + in + "endpline\nENDOBJECTS\n";
        FreeObjList(S, E);
        Osy mn, mx;
        ASSERT_TRUE(Load(WriteFile("pad.ydf", text), mn, mx));
        ASSERT_EQ(CountObjs(S), 1);
        ASSERT_EQ(S->Type, ObjPline);
        EXPECT_EQ(S->Layer, LayerOrig);
        EXPECT_EQ(AsPline(S)->S.x, 1);
        EXPECT_EQ(AsPline(S)->S.y, 2);
        ASSERT_EQ(PlineSegCount(S), 2);
        EXPECT_EQ(PlineSegs(S)[0].E.y, -3);
        EXPECT_NEAR(double(PlineSegs(S)[1].Alfa), double(Pi / 2), 1e-15);
        if (pad == 0) first = Dump();
        EXPECT_EQ(Dump(), first);
    }
}

TEST_F(YdfTest, MissingFontBecomesStrokeFontWithOneMessage) {
    const std::string text =
        "OBJECTS\nTEXT\nText=A\nFont=NoSuchFont.shp\nJustify=242\nInterleave=1000\nENDTEXT\n"
        "TEXT\nText=B\nFont=Other.SHP\nENDTEXT\nENDOBJECTS\n";
    Osy mn, mx;
    ASSERT_TRUE(Load(WriteFile("f.ydf", text), mn, mx));
    EXPECT_TRUE(Tells(Read, {"YF01.SHP"}));
    EXPECT_TRUE(Resp.Done());
    ASSERT_EQ(CountObjs(S), 2);
    EXPECT_EQ(AsText(S)->JmFontu.Get(), "YF01.SHP");
    EXPECT_EQ(AsText(S)->Justify, 2);
    // Its spacing is a stroke text's slant now: within a turn, as the job writes and reads
    // it again (1000 radians were kept, written as 57295.78 degrees and read back as 55.78).
    EXPECT_NEAR(double(AsText(S)->Zkos), double(std::fmod(1000 * 180 / Pi, 360.0L) * Pi / 180), 1e-15);
    EXPECT_TRUE(TCmdHarness::LogHas("Err:Missing font, using YF01.shp"));
}

TEST_F(YdfTest, DeepGroupsAndManyLinksAreSurvived) {
    std::string text = "OBJECTS\n";
    for (int i = 0; i < 5000; ++i) text += "GROUP\n";
    for (int i = 0; i < 300; ++i) text += "OpParrent=" + std::to_string(i % 150) + "\n";
    text += "POINT\nStart x=1 y=1\nENDPOINT\n";
    for (int i = 0; i < 5000; ++i) text += "ENDGROUP\n";
    text += "ENDOBJECTS\n";
    // What was cut is said: the user sees the nesting is not the file's.
    Osy mn, mx;
    ASSERT_TRUE(Load(WriteFile("deep.ydf", text), mn, mx));
    // Its links name operations the file does not have: left out, and said too.
    EXPECT_TRUE(Tells(Read, {"200 úrovní byly zrušeny (4799, první na řádku 203)",
                             "řádek 202: vazby objektu na operace, které seznam operací souboru nemá, vynechány"}));
    EXPECT_TRUE(Resp.Done());
    EXPECT_TRUE(TCmdHarness::LogHas("Err:Load YDF, 4799 groups nested deeper than 200 levels dissolved, the first at line 203"));
    EXPECT_EQ(CheckObjList(S, E), "");
    EXPECT_EQ(mn.x, 1);
}

}  // namespace
