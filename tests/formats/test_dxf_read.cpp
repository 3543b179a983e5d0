// The DXF reader: drawings written by an independent DXF library (ezdxf) for every
// entity kind and version, compared with the coordinates its script put in; the
// reading rules; and damaged or hostile files.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "commands/TellFile.h"
#include "commands/TextDg.h"
#include "core/Glob.h"
#include "core/Global.h"
#include "core/IntFont.h"
#include "core/MainVars.h"
#include "core/ObjRecords.h"
#include "core/UniLog.h"
#include "core/UniPline.h"
#include "core/UniText.h"
#include "formats/DxfPairs.h"
#include "formats/UniDXF.h"
#include "platform/ScriptResponder.h"
#include "support/CmdHarness.h"
#include "support/Fixture.h"
#include "support/ReadTold.h"

namespace {

constexpr Extended Tol = 1e-6L;

bool Near(const Osy& A, Extended X, Extended Y) { return std::fabs(A.x - X) <= Tol && std::fabs(A.y - Y) <= Tol; }

// Every record that is no group, at any depth.
void Leaves(TObjHeader* First, std::vector<TObjHeader*>& Out) {
    for (TObjHeader* p = First; p; p = p->Next)
        if (p->Type == ObjGroup)
            Leaves(AsGroup(p)->First, Out);
        else
            Out.push_back(p);
}

class DxfReadTest : public KestrilonTest {
protected:
    void TearDown() override {
        FreeObjList(MainVars.DataStart, MainVars.DataEnd);
        KestrilonTest::TearDown();
    }
    static std::vector<TObjHeader*> All() {
        std::vector<TObjHeader*> v;
        Leaves(MainVars.DataStart, v);
        return v;
    }
    static bool HasVertex(uint8_t L, Extended X, Extended Y) {
        for (TObjHeader* p : All()) {
            if (p->Layer != L || (p->Type != ObjPoint && p->Type != ObjPline)) continue;
            if (Near(AsPline(p)->S, X, Y)) return true;
            if (p->Type == ObjPline)
                for (int32_t i = 0; i < PlineSegCount(p); ++i)
                    if (Near(PlineSegs(p)[i].E, X, Y)) return true;
        }
        return false;
    }
    static bool OnPline(uint8_t L, Extended X, Extended Y) {
        for (TObjHeader* p : All()) {
            int32_t seg = 0;
            if (p->Layer == L && p->Type == ObjPline && EnPline.DistPoint(p, Osy{X, Y}, seg) <= Tol) return true;
        }
        return false;
    }
    static bool HasText(uint8_t L, Extended X, Extended Y, const std::string& S) {
        for (TObjHeader* p : All())
            if (p->Layer == L && p->Type == ObjText && Near(AsText(p)->Origin, X, Y) && AsText(p)->Text.Get() == S)
                return true;
        return false;
    }
    // A DXF of the given lines (group codes and values alternating), CR LF ended.
    std::string Dxf(const std::string& Name, const std::vector<std::string>& Lines) {
        std::string s;
        for (const std::string& l : Lines) s += l + "\r\n";
        return WriteFile(Name, s);
    }
    static std::vector<std::string> Entities(std::vector<std::string> Body) {
        std::vector<std::string> v = {"0", "SECTION", "2", "ENTITIES"};
        v.insert(v.end(), Body.begin(), Body.end());
        v.insert(v.end(), {"0", "ENDSEC", "0", "EOF"});
        return v;
    }
    // What the next read is to tell the user (nothing unless set).
    std::vector<std::string> Said;
    void Load(const std::string& File, Osy& Min, Osy& Max) {
        FreeObjList(MainVars.DataStart, MainVars.DataEnd);
        const TReadResult r = Drawn(LoadDxf(File));
        EXPECT_TRUE(Tells(r, Said));
        Said.clear();
        Min = r.Min;
        Max = r.Max;
    }
};

// Each fixture's .expect lines hold against what the reader made.
TEST_F(DxfReadTest, DrawingsOfAnotherLibraryForEveryKindAndVersion) {
    const std::string out = InDir("fx");
    const std::string cmd = "/usr/bin/python3 " KESTRILON_SOURCE_DIR "/tests/formats/dxf_fixtures.py " + out;
    if (std::system(cmd.c_str()) != 0) GTEST_SKIP() << "ezdxf (python3-ezdxf) is not available";
    const char* kinds[] = {"point", "line",   "circle",  "arc",       "polyline", "lwpolyline",
                           "text",  "mtext",  "insert",  "minsert",   "textcodes", "longtext"};
    int files = 0;
    for (const char* ver : {"R12", "R2000", "R2018"})
        for (const char* kind : kinds) {
            const std::string base = out + "/" + kind + "_" + ver;
            std::ifstream ex(base + ".expect");
            if (!ex) continue;
            SCOPED_TRACE(base);
            ++files;
            std::vector<std::string> lines;
            for (std::string l; std::getline(ex, l);) {
                if (l.starts_with("SAID ")) Said.push_back(l.substr(5));
                else lines.push_back(l);
            }
            Osy mn, mx;
            TScriptResponder R;  // any message box fails the test
            Load(base + ".dxf", mn, mx);
            EXPECT_EQ(CheckObjList(MainVars.DataStart, MainVars.DataEnd), "");
            for (const std::string& line : lines) {
                std::istringstream in(line);
                std::string what;
                int layer = 0;
                Extended x = 0, y = 0;
                in >> what;
                if (what == "COUNT") {
                    int n = 0;
                    in >> n;
                    EXPECT_EQ(CountObjs(MainVars.DataStart), n);
                    continue;
                }
                in >> layer >> x >> y;
                if (what == "VTX") EXPECT_TRUE(HasVertex(uint8_t(layer), x, y)) << line;
                if (what == "ON") EXPECT_TRUE(OnPline(uint8_t(layer), x, y)) << line;
                if (what == "TEXT") {
                    std::string s;
                    std::getline(in >> std::ws, s);
                    EXPECT_TRUE(HasText(uint8_t(layer), x, y, Utf8ToCp1250(s))) << line;
                }
                EXPECT_LE(mn.x, x + Tol);
                EXPECT_GE(mx.y, y - Tol);
            }
        }
    EXPECT_EQ(files, 34);
}

TEST_F(DxfReadTest, LayerNamesMapByNameTrailingDigitsOrOrig) {
    const struct {
        const char* Name;
        int Layer;
    } Cases[] = {{"T5", 5},  {"t5", 5},      {"MILL12", 12}, {"CONTOUR", 68}, {"MILL99", 68},
                 {"X0", 68}, {"A000007", 7}, {"", 68},       {"123456789012345678901234567890", 68}};
    for (const auto& C : Cases) EXPECT_EQ(DxfLayerToLayer(C.Name), C.Layer) << C.Name;
}

TEST_F(DxfReadTest, ValueLinesAndNumbers) {
    EXPECT_EQ(ReadDxfLine("  1,5,7\t"), "1.5,7");
    EXPECT_EQ(ReadDxfLine("lwPolyline"), "LWPOLYLINE");
    const struct {
        const char* Text;
        bool Ok, Range;
        Extended Value;
    } Cases[] = {{"1,5", true, false, 1.5L}, {" -2.25e1 ", true, false, -22.5L}, {"1,5,7", false, false, 0},
                 {"abc", false, false, 0},   {"1e400", false, true, 0},          {"nan", false, true, 0},
                 {"-inf", false, true, 0},   {"1e13", false, true, 0},           {"", false, false, 0}};
    for (const auto& C : Cases) {
        Extended v = 0;
        bool range = false;
        EXPECT_EQ(DxfNumber(C.Text, v, range), C.Ok) << C.Text;
        EXPECT_EQ(range, C.Range) << C.Text;
        if (C.Ok) EXPECT_EQ(v, C.Value) << C.Text;
    }
}

// Arcs of more than half a circle are two polylines; equal angles give nothing; angles
// written beyond a turn or below zero name the same directions.
TEST_F(DxfReadTest, ArcsAsTheAnglesSay) {
    const struct {
        const char* From;
        const char* To;
        int Plines;
    } Cases[] = {{"0", "270", 2}, {"0", "360", 2}, {"30", "30", 0}, {"350", "10", 1}, {"10", "400", 1},
                 {"-90", "90", 1}, {"-30", "690", 0}, {"0", "-90", 2}};
    for (const auto& C : Cases) {
        SCOPED_TRACE(std::string(C.From) + ".." + C.To);
        Osy mn, mx;
        Load(Dxf("arc.dxf", Entities({"0", "ARC", "8", "T1", "10", "0", "20", "0", "40", "5", "50", C.From, "51", C.To})),
             mn, mx);
        ASSERT_EQ(CountObjs(MainVars.DataStart), C.Plines);
        if (C.Plines == 2) EXPECT_NEAR(double(mx.x - mn.x), 10, 1e-9);
    }
}

// Lines, circles and arcs meet the vertex filter as polylines do, and whatever they
// became is what the file written of them gives back. A line or an arc shorter than the
// filter is still a line or an arc: the filter merges pieces, it takes none away; a
// circle within it is a point.
TEST_F(DxfReadTest, LinesCirclesAndArcsMeetTheVertexFilterAsPolylinesDo) {
    enum { NoUnits, UnitsBefore, UnitsAfter };
    const struct {
        std::vector<std::string> Entity;
        int32_t Segs;  // -1: a point
        int Units = NoUnits;  // a header declaring mils before or after the entities
    } Cases[] = {
        {{"0", "LINE", "10", "0.07", "20", "0", "11", "0", "21", "0"}, 1},
        {{"0", "LINE", "10", "0.07", "20", "0", "11", "0", "21", "0.2"}, 1},
        {{"0", "CIRCLE", "10", "5", "20", "5", "40", "0.04"}, -1},
        {{"0", "CIRCLE", "10", "5", "20", "5", "40", "0.06"}, 2},
        {{"0", "ARC", "10", "5", "20", "5", "40", "0.04", "50", "0", "51", "90"}, 1},
        {{"0", "ARC", "10", "5", "20", "5", "40", "1", "50", "0", "51", "90"}, 1},
        // In mils (0.0254 mm) the filter's 0.1 mm is 3.9 units: an arc of radius 2 stays
        // an arc all the same. A unit declared only after the entities leaves them in
        // millimetres.
        {{"0", "ARC", "10", "5", "20", "5", "40", "2", "50", "0", "51", "90"}, 1, UnitsBefore},
        {{"0", "ARC", "10", "5", "20", "5", "40", "2", "50", "0", "51", "90"}, 1, UnitsAfter},
        // A segment no longer than the coordinate tolerance is none: kept, a half circle
        // of 0.0001 um was written as a closed polyline of one vertex and read back as a
        // point; it is the point it reads back as from the start.
        {{"0", "LWPOLYLINE", "90", "2", "70", "0", "10", "0", "20", "0", "42", "1", "10", "0.0000001", "20", "0"}, -1},
        {{"0", "LWPOLYLINE", "90", "3", "70", "0", "10", "0", "20", "0", "10", "3", "20", "0", "42", "-1", "10",
          "3.0000001", "20", "0"},
         1},
        // A 0.1 mm S of two half circles, each under the filter: both halves stay (the
        // filter made one half circle of twice the size of them).
        {{"0", "LWPOLYLINE", "90", "3", "70", "0", "10", "0", "20", "0", "42", "-1", "10", "0.05", "20", "0", "42", "1",
          "10", "0.1", "20", "0"},
         2},
        {{"0", "POLYLINE", "66", "1", "70", "0", "0", "VERTEX", "10", "0", "20", "0", "42", "-1", "0", "VERTEX", "10",
          "0.05", "20", "0", "42", "1", "0", "VERTEX", "10", "0.1", "20", "0", "0", "SEQEND"},
         2},
        // Lines between lines are still merged by the filter.
        {{"0", "LWPOLYLINE", "90", "3", "70", "0", "10", "0", "20", "0", "10", "0.05", "20", "0", "10", "1", "20", "0"},
         1},
    };
    Glob.InputFiltr = 0.1L;
    for (int l = 1; l <= LayerCount; ++l) Glob.TabLayer[l].Show = true;
    const std::vector<std::string> mils = {"0", "SECTION", "2", "HEADER", "9", "$INSUNITS", "70", "9", "0", "ENDSEC"};
    for (const auto& C : Cases) {
        SCOPED_TRACE(C.Entity[1] + " " + C.Entity.back() + " units " + std::to_string(C.Units));
        std::vector<std::string> lines = Entities(C.Entity);
        if (C.Units == UnitsBefore) lines.insert(lines.begin(), mils.begin(), mils.end());
        if (C.Units == UnitsAfter) lines.insert(lines.end() - 2, mils.begin(), mils.end());
        TScriptResponder R;
        if (C.Units == UnitsBefore) Said = {""};  // the unit is said
        Osy mn, mx;
        Load(Dxf("small.dxf", lines), mn, mx);
        EXPECT_TRUE(R.Done());
        for (int pass = 0; pass < 2; ++pass) {
            ASSERT_EQ(CountObjs(MainVars.DataStart), 1);
            const TObjHeader* p = MainVars.DataStart;
            EXPECT_EQ(p->Type == ObjPline ? PlineSegCount(p) : -1, C.Segs) << "pass " << pass;
            ASSERT_TRUE(TellWrite(SaveDxf(Dir() + "/again.dxf", true, TDxfWriteOptions{})));
            Load(Dir() + "/again.dxf", mn, mx);
        }
    }
}

TEST_F(DxfReadTest, ByteOrderMarkBeforeTheFirstCode) {
    Osy mn, mx;
    Load(WriteFile("bom.dxf", "\xEF\xBB\xBF" "0\nSECTION\n2\nENTITIES\n0\nPOINT\n10\n1\n20\n2\n0\nENDSEC\n0\nEOF\n"), mn, mx);
    ASSERT_EQ(CountObjs(MainVars.DataStart), 1);
    EXPECT_EQ(AsPoint(MainVars.DataStart)->S.y, 2);
}

// The group of a block reference lies on the reference's layer; its members keep theirs.
TEST_F(DxfReadTest, ReferenceGroupOnItsLayer) {
    Osy mn, mx;
    Load(Dxf("ref.dxf", {"0", "SECTION", "2", "BLOCKS", "0", "BLOCK", "2", "PART", "10", "1", "20", "1", "0", "POINT",
                         "8", "T4", "10", "2", "20", "3", "0", "ENDBLK", "0", "ENDSEC", "0", "SECTION", "2", "ENTITIES",
                         "0", "INSERT", "2", "PART", "8", "T9", "10", "10", "20", "20", "0", "ENDSEC", "0", "EOF"}),
         mn, mx);
    ASSERT_EQ(CountObjs(MainVars.DataStart), 1);
    TObjHeader* g = MainVars.DataStart;
    ASSERT_EQ(g->Type, ObjGroup);
    EXPECT_EQ(g->Layer, 9);
    EXPECT_EQ(AsGroup(g)->First->Layer, 4);
    EXPECT_EQ(AsPoint(AsGroup(g)->First)->S.x, 11);
    EXPECT_EQ(AsPoint(AsGroup(g)->First)->S.y, 22);
}

// Texts: the style must exist ("STANDARD" always does, in the built-in font); the
// alignment codes give the justification and origin, code 71 the mirror.
TEST_F(DxfReadTest, TextStylesAndAlignment) {
    const struct {
        std::vector<std::string> Codes;
        bool Made;
        int Justify;
        bool Mirror;
        Osy Origin;
        const char* Told = nullptr;
    } Cases[] = {
        // A style the file does not define: the text comes in with the default font, told.
        {{"7", "NOPE"}, true, 0, false, {1, 2}, "Texty DXF bez písma (1) mají výchozí písmo."},
        {{}, true, 0, false, {1, 2}},
        {{"11", "5", "21", "6", "72", "2", "73", "2"}, true, 5, false, {5, 6}},
        {{"11", "5", "21", "6", "72", "4", "73", "0"}, true, 4, false, {5, 6}},
        {{"11", "5", "21", "6", "72", "5", "73", "0"}, true, 1, false, {3, 4}},
        {{"71", "4"}, true, 0, true, {1, 2}},
        {{"71", "6"}, true, 0, false, {1, 2}},
    };
    for (const auto& C : Cases) {
        std::vector<std::string> body = {"0", "TEXT", "8", "T1", "1", "Ab", "10", "1", "20", "2", "40", "3"};
        body.insert(body.end(), C.Codes.begin(), C.Codes.end());
        Osy mn, mx;
        if (C.Told) Said = {C.Told};
        TScriptResponder R;
        Load(Dxf("t.dxf", Entities(body)), mn, mx);
        EXPECT_TRUE(R.Done());
        SCOPED_TRACE(C.Codes.empty() ? "" : C.Codes[0] + C.Codes[1]);
        ASSERT_EQ(MainVars.DataStart != nullptr, C.Made);
        if (!C.Made) continue;
        const TTextRec* t = AsText(MainVars.DataStart);
        EXPECT_EQ(t->JmFontu.Get(), "YF01.SHP");
        EXPECT_EQ(t->Justify & 15, C.Justify);
        EXPECT_EQ(t->MirrorY != 0, C.Mirror);
        EXPECT_TRUE(Near(t->Origin, C.Origin.x, C.Origin.y));
    }
}

// A style whose font file names a TrueType family of the system gives a TrueType
// text, also without an alignment point.
TEST_F(DxfReadTest, TrueTypeStyle) {
    CreateTextDialog();
    std::string family;
    for (const std::string& f : TextDialog->FontList())
        if (UpCaseStr(f) == "DEJAVU SANS") family = f;
    if (family.empty()) GTEST_SKIP() << "no DejaVu Sans (fonts-dejavu-core)";
    Osy mn, mx;
    Load(Dxf("tt.dxf", {"0", "SECTION", "2", "TABLES", "0", "TABLE", "2", "STYLE", "0", "STYLE", "2", "S1", "3",
                        "C:\\Fonts\\dejavu sans.ttf", "0", "ENDTAB", "0", "ENDSEC", "0", "SECTION", "2", "ENTITIES",
                        "0", "TEXT", "8", "T1", "1", "Ab", "7", "S1", "10", "1", "20", "2", "40", "3", "0", "ENDSEC", "0",
                        "EOF"}),
         mn, mx);
    ASSERT_NE(MainVars.DataStart, nullptr);
    EXPECT_EQ(AsText(MainVars.DataStart)->JmFontu.Get(), family);
    EXPECT_TRUE(IsTrueTypeText(MainVars.DataStart));
}

// The reader knows the TrueType families only through the text dialog's list: once the
// dialog is freed, its list is no longer asked (a freed list read here would be caught
// by the sanitizer), and the style's text takes the default font, as the user is told.
TEST_F(DxfReadTest, TrueTypeStyleAfterTheTextDialogWasFreed) {
    CreateTextDialog();
    bool has = false;
    for (const std::string& f : TextDialog->FontList()) has = has || UpCaseStr(f) == "DEJAVU SANS";
    if (!has) GTEST_SKIP() << "no DejaVu Sans (fonts-dejavu-core)";
    FreeTextDialog();
    TScriptResponder R;
    Said = {"YF01.SHP"};  // the user is told the font was replaced
    Osy mn, mx;
    Load(Dxf("tt.dxf", {"0", "SECTION", "2", "TABLES", "0", "TABLE", "2", "STYLE", "0", "STYLE", "2", "S1", "3",
                        "C:\\Fonts\\dejavu sans.ttf", "0", "ENDTAB", "0", "ENDSEC", "0", "SECTION", "2", "ENTITIES",
                        "0", "TEXT", "8", "T1", "1", "Ab", "7", "S1", "10", "1", "20", "2", "40", "3", "0", "ENDSEC", "0",
                        "EOF"}),
         mn, mx);
    ASSERT_NE(MainVars.DataStart, nullptr);
    EXPECT_TRUE(R.Done());
    EXPECT_EQ(AsText(MainVars.DataStart)->JmFontu.Get(), IntFontName);
    EXPECT_FALSE(IsTrueTypeText(MainVars.DataStart));
}

TEST_F(DxfReadTest, WithoutEntitiesNothingAndInitialExtents) {
    Osy mn, mx;
    Load(Dxf("empty.dxf", {"0", "SECTION", "2", "HEADER", "0", "ENDSEC", "0", "EOF"}), mn, mx);
    EXPECT_EQ(MainVars.DataStart, nullptr);
    EXPECT_EQ(mn.x, 1000000);
    EXPECT_EQ(mx.y, -1000000);
}

// Damaged and hostile files: a bad number drops its entity with the line in the log;
// a truncated file imports nothing; kinds without a reader are listed once; an object a
// unit or a reference carries past the drawing's range is not imported.
TEST_F(DxfReadTest, DamagedFilesSayWhatWasWrong) {
    auto Concat = [](std::vector<std::string> A, const std::vector<std::string>& B) {
        A.insert(A.end(), B.begin(), B.end());
        return A;
    };
    const std::vector<std::string> twoLines = {"0", "LINE", "8", "T1", "10", "0", "20", "0", "11", "5", "21", "0",
                                               "0", "LINE", "8", "T1", "10", "0", "20", "nan", "11", "5", "21", "0"};
    const struct {
        const char* Name;
        std::vector<std::string> Lines;
        int Objects;
        const char* Log;
    } Cases[] = {
        {"nan", Entities(twoLines), 1, "Err:DXF line 24: number out of range (nan)"},
        {"overflow", Entities({"0", "POINT", "10", "1e999", "20", "0", "0", "POINT", "10", "1", "20", "1"}), 1,
         "Err:DXF line 8: number out of range (1e999)"},
        {"badcode", Entities({"0", "POINT", "1x0", "1", "20", "0", "0", "POINT", "10", "1", "20", "1"}), 1,
         "Err:DXF line 7: group code is not an integer"},
        {"truncated", {"0", "SECTION", "2", "ENTITIES", "0", "POINT", "10", "1", "20", "1"}, 0,
         "Err:FAILED Load DXF, file ends at line 10 without EOF, nothing imported"},
        {"skipped", Entities({"0", "SPLINE", "8", "0", "0", "HATCH", "0", "SPLINE", "0", "POINT", "10", "1", "20", "1"}),
         1, "Err:DXF entities not imported: HATCH (1), SPLINE (2)"},
        // Numbers the reader takes, carried past them by the unit (metres) or a reference's
        // scale: saved as DXF, such an object would not read back.
        {"metres", Concat({"0", "SECTION", "2", "HEADER", "9", "$INSUNITS", "70", "6", "0", "ENDSEC"},
                          Entities({"0", "LINE", "10", "0", "20", "0", "11", "0", "21", "-1056964608", "0", "POINT",
                                    "10", "1", "20", "1"})),
         1, "Err:DXF entities beyond the drawing's range not imported: 1, lines 16"},
        // A reference that leaves its block's objects beyond the drawing's range (scaled up,
        // or as the block is) is not imported; one that scales them into it is.
        {"scaled", Concat({"0", "SECTION", "2", "BLOCKS", "0", "BLOCK", "2", "B", "10", "0", "20", "0", "0", "LINE",
                           "10", "0", "20", "0", "11", "1e9", "21", "0", "0", "ENDBLK", "0", "ENDSEC"},
                          Entities({"0", "INSERT", "2", "B", "10", "0", "20", "0", "41", "1e4", "42", "1e4", "0",
                                    "INSERT", "2", "B", "10", "0", "20", "0", "0", "INSERT", "2", "B", "10", "0",
                                    "20", "0", "41", "1e-4", "42", "1e-4", "0", "POINT", "10", "1", "20", "1"})),
         2, "Err:DXF objects beyond the drawing's range not imported: 2"},
        // What the file names but does not hold, or what the program cannot draw as
        // written, is told: a reference to a block the file does not define, an arc
        // without its angles, a text narrower than the program draws.
        {"no block", Entities({"0", "INSERT", "2", "GONE", "10", "0", "20", "0", "0", "POINT", "10", "1", "20", "1"}),
         1, "Err:DXF entities not imported: INSERT (blok GONE v souboru není) (1)"},
        {"arc without angle", Entities({"0", "ARC", "10", "0", "20", "0", "40", "5", "50", "0", "0", "POINT", "10",
                                        "1", "20", "1"}),
         1, "Err:DXF line 6: ARC without group code 51, left out"},
        {"narrow text", Entities({"0", "TEXT", "1", "Ab", "10", "0", "20", "0", "40", "3", "41", "0.05"}), 1,
         "Err:DXF texts with a width factor below 0.1: 1, width 1"},
    };
    for (const auto& C : Cases) {
        SCOPED_TRACE(C.Name);
        TScriptResponder R;
        Said = {""};
        Osy mn, mx;
        Load(Dxf(std::string(C.Name) + ".dxf", C.Lines), mn, mx);
        EXPECT_TRUE(R.Done());
        EXPECT_EQ(CountObjs(MainVars.DataStart), C.Objects);
        EXPECT_TRUE(TCmdHarness::LogHas(C.Log));
    }
}

// Every entity the reader takes, without each group code it cannot be drawn without in
// turn (a vertex's coordinate for the polylines): not read, and named to the user with
// its line and the code, not guessed at with a zero. Whole, it reads and says nothing;
// in paper space, which is no part of the drawing, it is not named.
TEST_F(DxfReadTest, AnEntityWithoutARequiredGroupCodeIsNamed) {
    using TLines = std::vector<std::string>;
    const TLines Block = {"0", "SECTION", "2", "BLOCKS", "0", "BLOCK", "2", "B", "10", "0", "20", "0",
                          "0", "POINT", "10", "0", "20", "0", "0", "ENDBLK", "0", "ENDSEC"};
    const struct {
        const char* Kind;
        TLines Pairs;     // the entity's pairs after its name
        TLines Required;  // its codes it cannot be drawn without
        const char* Part = "";  // the part of it that lacks the code: "" the entity itself
    } Kinds[] = {
        {"POINT", {"8", "T1", "10", "1", "20", "2"}, {"10", "20"}},
        {"LINE", {"8", "T1", "10", "0", "20", "0", "11", "5", "21", "5"}, {"10", "20", "11", "21"}},
        {"CIRCLE", {"8", "T1", "10", "5", "20", "5", "40", "2"}, {"10", "20", "40"}},
        {"ARC", {"8", "T1", "10", "5", "20", "5", "40", "2", "50", "0", "51", "90"}, {"10", "20", "40", "50", "51"}},
        {"TEXT", {"8", "T1", "1", "Ab", "10", "1", "20", "1", "40", "3"}, {"1", "10", "20", "40"}},
        {"MTEXT", {"8", "T1", "1", "Ab", "10", "1", "20", "1", "40", "3"}, {"1", "10", "20", "40"}},
        {"INSERT", {"8", "T1", "2", "B", "10", "1", "20", "1"}, {"2", "10", "20"}},
        {"LWPOLYLINE", {"8", "T1", "90", "2", "70", "0", "10", "0", "20", "0", "10", "5", "20", "0"}, {"10", "20"},
         "vrchol s kódem "},
        {"POLYLINE", {"8", "T1", "66", "1", "70", "0", "0", "VERTEX", "10", "0", "20", "0", "0", "VERTEX", "10", "5",
                      "20", "0", "0", "SEQEND"},
         {"10", "20"}, "VERTEX"},
    };
    for (const auto& K : Kinds) {
        SCOPED_TRACE(K.Kind);
        const auto File = [&](const TLines& Pairs) {
            TLines body = {"0", K.Kind};
            body.insert(body.end(), Pairs.begin(), Pairs.end());
            TLines v = Block;
            const TLines e = Entities(body);
            v.insert(v.end(), e.begin(), e.end());
            return v;
        };
        const int kindLine = int(Block.size()) + 6;
        Osy mn, mx;
        TScriptResponder R;
        Said = {};
        Load(Dxf("whole.dxf", File(K.Pairs)), mn, mx);
        EXPECT_EQ(CountObjs(MainVars.DataStart), 1);
        for (const std::string& Code : K.Required) {
            SCOPED_TRACE("without " + Code);
            // The last pair of that code goes: for a polyline, a vertex's.
            TLines pairs = K.Pairs;
            size_t at = pairs.size();
            for (size_t i = 0; i + 1 < pairs.size(); i += 2)
                if (pairs[i] == Code) at = i;
            ASSERT_LT(at, pairs.size());
            pairs.erase(pairs.begin() + long(at), pairs.begin() + long(at) + 2);
            std::string named = std::string(K.Kind) + " na řádku " + std::to_string(kindLine);
            if (*K.Part) {
                // The vertex's record: its VERTEX, or the other coordinate it has.
                size_t part = std::string(K.Part) == "VERTEX" ? at - 1 : at - 2;
                if (std::string(K.Part) == "VERTEX")
                    while (pairs[part] != "VERTEX") --part;
                else if (Code == "10")
                    part = at;
                const std::string has = std::string(K.Part) == "VERTEX" ? "" : Code == "10" ? "20" : "10";
                named += ": " + std::string(K.Part) + has + " na řádku " + std::to_string(kindLine + 1 + int(part));
            }
            Said = {"Prvky DXF bez povinného skupinového kódu nebyly načteny: 1 (" + named + " bez kódu " + Code + ")"};
            Load(Dxf("incomplete.dxf", File(pairs)), mn, mx);
            EXPECT_EQ(CountObjs(MainVars.DataStart), 0);
            if (!*K.Part)
                EXPECT_TRUE(TCmdHarness::LogHas("Err:DXF line " + std::to_string(kindLine) + ": " + K.Kind +
                                                " without group code " + Code + ", left out"));
            // In paper space the same entity is no part of the drawing, and not named.
            pairs.insert(pairs.begin(), {"67", "1"});
            Said = {};
            Load(Dxf("paper.dxf", File(pairs)), mn, mx);
            EXPECT_EQ(CountObjs(MainVars.DataStart), 0);
        }
    }
}

// Block references: a block that inserts itself, directly or through another, stops;
// a reference bomb is refused past the stated number of objects.
TEST_F(DxfReadTest, BlockLoopsAndBombsAreRefused) {
    auto Block = [](const std::string& Name, std::vector<std::string> Body) {
        std::vector<std::string> v = {"0", "BLOCK", "2", Name, "10", "0", "20", "0"};
        v.insert(v.end(), Body.begin(), Body.end());
        v.insert(v.end(), {"0", "ENDBLK"});
        return v;
    };
    auto Ins = [](const std::string& Name) { return std::vector<std::string>{"0", "INSERT", "2", Name, "10", "1", "20", "0"}; };
    auto File = [&](std::vector<std::vector<std::string>> Blocks, const std::string& Top) {
        std::vector<std::string> v = {"0", "SECTION", "2", "BLOCKS"};
        for (auto& b : Blocks) v.insert(v.end(), b.begin(), b.end());
        v.insert(v.end(), {"0", "ENDSEC"});
        auto e = Entities(Ins(Top));
        v.insert(v.end(), e.begin(), e.end());
        return v;
    };
    const std::vector<std::string> pt = {"0", "POINT", "10", "0", "20", "0"};
    auto Concat = [](std::vector<std::string> A, const std::vector<std::string>& B, int Times) {
        for (int i = 0; i < Times; ++i) A.insert(A.end(), B.begin(), B.end());
        return A;
    };
    // B0 holds ten points, every further block ten references to the one before.
    std::vector<std::vector<std::string>> bomb = {Block("B0", Concat({}, pt, 10))};
    for (int i = 1; i <= 7; ++i) bomb.push_back(Block("B" + std::to_string(i), Concat({}, Ins("B" + std::to_string(i - 1)), 10)));
    struct {
        const char* Name;
        std::vector<std::string> Lines;
        int Leaves;
        const char* Log;
    } Cases[] = {
        {"self", File({Block("A", Concat(Ins("A"), pt, 1))}, "A"), 1, "block A refers to itself"},
        {"loop", File({Block("A", Concat(Ins("B"), pt, 1)), Block("B", Ins("A"))}, "A"), 1,
         "block A refers to itself"},
        {"bomb", File(bomb, "B7"), 0, "block reference B7 is over the limits of one read"},
        // An array of a billion copies stops before the first is made; no column is one
        // column, named.
        {"array bomb",
         Entities({"0", "INSERT", "2", "A", "10", "0", "20", "0", "70", "32767", "71", "32767", "44", "1", "45", "1"}),
         0, "Err:FAILED Load DXF, more than"},
        {"no column", Entities({"0", "INSERT", "2", "A", "10", "0", "20", "0", "70", "0", "71", "3", "45", "1"}), 3,
         "block reference with 0 columns and 3 rows (A), taken as at least 1"},
    };
    // Both array cases refer to a block of one point.
    for (auto& C : Cases)
        if (std::string(C.Name).find("array") != std::string::npos || std::string(C.Name) == "no column") {
            const std::vector<std::string> b = {"0", "SECTION", "2", "BLOCKS", "0", "BLOCK", "2", "A", "10", "0",
                                                "20", "0", "0", "POINT", "10", "0", "20", "0", "0", "ENDBLK", "0", "ENDSEC"};
            C.Lines.insert(C.Lines.begin(), b.begin(), b.end());
        }
    for (const auto& C : Cases) {
        SCOPED_TRACE(C.Name);
        TScriptResponder R;
        Said = {""};
        Osy mn, mx;
        Load(Dxf(std::string(C.Name) + ".dxf", C.Lines), mn, mx);
        EXPECT_EQ(int(All().size()), C.Leaves);
        bool logged = false;
        for (const std::string& l : TCmdHarness::LogTexts()) logged |= l.find(C.Log) != std::string::npos;
        EXPECT_TRUE(logged) << C.Log;
    }
}

// What a text holds comes in as the program can hold it, or is named with its line:
// the diameter sign (as "%%c" or as the code point) in the stroke fonts' code 164; a
// letter the code page lacks, and the diameter sign in a TrueType text, as "?", told.
// Paper space is no part of the drawing: what its texts lose is not told.
TEST_F(DxfReadTest, TextsComeAsTheFontsHoldThemOrAreNamed) {
    CreateTextDialog();
    std::string family;
    for (const std::string& f : TextDialog->FontList())
        if (UpCaseStr(f) == "DEJAVU SANS") family = f;
    const std::vector<std::string> utf8 = {"0", "SECTION", "2", "HEADER", "9", "$ACADVER", "1", "AC1032", "0", "ENDSEC"};
    const std::vector<std::string> ttStyle = {"0", "SECTION", "2", "TABLES", "0", "TABLE", "2", "STYLE", "0", "STYLE",
                                              "2", "S1", "3", "dejavu sans.ttf", "0", "ENDTAB", "0", "ENDSEC"};
    const struct {
        const char* Name;
        bool Utf8, TrueType;
        std::vector<std::string> Entity;  // the text's pairs after its kind
        const char* Kind;
        std::string Text;                 // 8-bit
        const char* Said;                 // nullptr: nothing told
    } Cases[] = {
        {"diameter", false, false, {"1", "%%c10 %%d %%p"}, "TEXT", "\xA4" "10 \xB0 \xB1", nullptr},
        {"code point", false, false, {"1", "\\U+2205" "5 \\U+2300" "6"}, "MTEXT", "\xA4" "5 \xA4" "6", nullptr},
        {"utf-8 sign", true, false, {"1", "\xE2\x8C\x80" "8"}, "MTEXT", "\xA4" "8", nullptr},
        {"lacked", true, false, {"1", "ab\xC3\xB8" "cd\xE2\x82\xAC"}, "TEXT", "ab?cd\x80",
         "Znaky ø kódová stránka programu (Windows-1250) nemá: v textech DXF je místo každého z nich „?“ (první na "
         "řádku 16)."},
        {"paper", true, false, {"67", "1", "1", "ab\xC3\xB8"}, "TEXT", "", nullptr},
        {"truetype", false, true, {"7", "S1", "1", "%%c10"}, "TEXT", "?10",
         "Znak průměru (%%c) text v písmu TrueType nemůže nést: v textech DXF je místo něj „?“ (1×, první na řádku 24)."},
    };
    for (const auto& C : Cases) {
        SCOPED_TRACE(C.Name);
        if (C.TrueType && family.empty()) continue;
        std::vector<std::string> body = {"0", C.Kind, "8", "T1", "10", "1", "20", "2", "40", "3"};
        body.insert(body.end(), C.Entity.begin(), C.Entity.end());
        std::vector<std::string> lines = Entities(body);
        if (C.TrueType) lines.insert(lines.begin(), ttStyle.begin(), ttStyle.end());
        if (C.Utf8) lines.insert(lines.begin(), utf8.begin(), utf8.end());
        TScriptResponder R;
        if (C.Said) Said = {C.Said};
        Osy mn, mx;
        Load(Dxf("t.dxf", lines), mn, mx);
        EXPECT_TRUE(R.Done());
        if (C.Text.empty()) {
            EXPECT_EQ(MainVars.DataStart, nullptr);
            continue;
        }
        ASSERT_NE(MainVars.DataStart, nullptr);
        EXPECT_EQ(AsText(MainVars.DataStart)->Text.Get(), C.Text);
    }
}

}  // namespace
