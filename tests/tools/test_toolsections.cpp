// The job file's tool sections (TOOLS, TECH, PLUNGES, OUTS) and the machining-set file:
// every layer tool field survives saving and opening, and the readers' rules on odd lines.
#include <gtest/gtest.h>

#include "core/MainVars.h"

#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <random>

#include "commands/TellFile.h"
#include "core/Glob.h"
#include "core/Global.h"
#include "core/ReadNotes.h"
#include "core/SetCfg.h"
#include "core/TextFile.h"
#include "core/UniLog.h"
#include "formats/ReadResult.h"
#include "formats/UniYDF.h"
#include "platform/ScriptResponder.h"
#include "support/Fixture.h"
#include "tools/MillsetFile.h"
#include "tools/ToolDialog.h"
#include "tools/ToolDg.h"
#include "tools/ToolGeoFile.h"
#include "tools/ToolLibFile.h"
#include "tools/ToolNumbers.h"
#include "tools/ToolTechFile.h"
#include "tools/UniTType.h"

namespace {

class ToolSectionsTest : public KestrilonTest {
protected:
    void SetUp() override {
        KestrilonTest::SetUp();
        SetCfgDecimalSeparator('.');
        InitMaterial();
        InitTool();
    }

    // Layer 3 as a user would set a small ball mill, layer 64 with other choices, and
    // the common parameters; empty rows as the reader leaves them.
    static void SetSomeTools() {
        for (int n = 1; n <= ToolLayerCount; ++n) {
            // The start-up diameters are computed (0.2 * n); a user types them.
            EXPECT_TRUE(StrToExtCalc(ExtToStr(Glob.Tool[n].SpodniPrumer), Glob.Tool[n].SpodniPrumer, false));
            for (int i = 1; i <= MaxPruchod; ++i)
                if (Glob.Tool[n].Pruchod[i].Hloubka <= -CoordTol)
                    Glob.Tool[n].Pruchod[i] = TPruchod{-1, -1, NoFeedValue, NoSpeedValue};
        }
        TTool& T = Glob.Tool[3];
        T.JmNastroje = "Kulová fréza 3mm";
        T.MatNastroje = "HSS";
        T.Poznamka = "první řádek\r\ndruhý \\ řádek";
        T.ToolType = 3;
        T.Tnum = 7;
        T.Dnum = 2;
        T.PocetBritu = 4;
        T.SpodniPrumer = 3;
        T.Radius = 1.5L;
        T.UhelSpicky = 0;
        T.HorniPrumer = 3;
        T.DelkaBritu = 12.25L;
        T.VretTime = 1.5L;
        T.LaserTime = 0.25L;
        T.LaserTime2 = 0.75L;
        T.ChlazTime = 3;
        T.OfukTime = 0.5L;
        T.OfukCount = 3;
        T.Chlaz = Mlha;
        T.ChlazPrejezd = T.UseLaser = T.UseOfuk = T.BezVyjezdu = true;
        T.VyjezdZapichem = Revers;
        T.Obrob = CelyObjekt;
        T.HloubkaRychloposuvem = 0.5L;
        T.AngleA = 90;
        for (int i = 1; i <= 4; ++i) T.Pruchod[i] = TPruchod{0.5L * i, i == 1 ? -1 : 2.5L, 8, 12000};
        TToolTech& Te = T.Material.Tech;
        Te = TToolTech{1200, 24000, 1500, 150.5L, 77.5L, 0.02L, 0.04L, 40, 0.5L, 2, Te.Edge, false, true};
        TToolPlunge& P = T.Material.Zapich[poSurface];
        P.Method = 2;
        P.RampAngle = 7.5L;
        P.RampLength = 4;
        P.RampPercent = P.SpiralLeft = P.TangRadPercent = P.IgnoreDepthDiv = true;
        T.Material.Zapich[poPoint].SpiralDownStep = true;
        T.Material.Vystup = TToolOutputs{true, 2, Proud, 1.5L, true, true, 2, 0.25L};
        Glob.Tool[64].VyjezdZapichem = CyklG63;
        Glob.Tool[64].Obrob = CelyPruchod;
        TSpolParObr& S = Glob.SpolParObr;
        S.VelUnit = MmPerMin;
        S.Rychloposuv = 80;
        S.PrejezdNadMat = 2.5L;
        S.PrejezdNadUpin = 15;
        S.DepthToPlunge = 0.25L;
        S.PocatekXY = "Levý dolní roh";
        S.RozmerPolot = "100x50x10";
        S.MatPolot = "Dural";
        S.Poznamka = "Zakázka 12, druhá strana";
    }

    static void ExpectToolsEqual(const TToolArr& Want) {
        for (int n = 1; n <= ToolLayerCount; ++n) EXPECT_TRUE(Glob.Tool[n] == Want[n]) << "layer " << n;
    }

    bool LoadJob(const std::string& File) {
        TReadResult Read;
        const bool read = LoadYdfFile(File, TYdfLoadOptions::Whole(false), Read);
        Read.GiveTo(MainVars.DataStart, MainVars.DataEnd);
        return read;
    }
};

TEST_F(ToolSectionsTest, JobFileKeepsEveryLayerToolInBothForms) {
    for (bool pack : {true, false}) {
        SCOPED_TRACE(pack ? "compact" : "keyed");
        InitTool();
        SetSomeTools();
        if (!pack) {
            // The keyed form carries neither the numbers, the type, the edge count nor the A axis.
            for (int n = 1; n <= ToolLayerCount; ++n) {
                TTool& T = Glob.Tool[n];
                T.Tnum = T.Dnum = T.ToolType = 0;
                T.PocetBritu = 1;
                T.AngleA = 0;
            }
        }
        const TToolArr want = Glob.Tool;
        const TSpolParObr wantPar = Glob.SpolParObr;
        const std::string file = InDir("job.ydf");
        ASSERT_TRUE(TellWrite(SaveYdfFile(file, true, pack)));
        InitTool();
        Glob.SpolParObr = TSpolParObr{};
        ASSERT_TRUE(LoadJob(file));
        ExpectToolsEqual(want);
        const TSpolParObr& S = Glob.SpolParObr;
        EXPECT_EQ(S.VelUnit, wantPar.VelUnit);
        EXPECT_EQ(S.Rychloposuv, wantPar.Rychloposuv);
        EXPECT_EQ(S.PrejezdNadMat, wantPar.PrejezdNadMat);
        EXPECT_EQ(S.PrejezdNadUpin, wantPar.PrejezdNadUpin);
        EXPECT_EQ(S.DepthToPlunge, wantPar.DepthToPlunge);
        EXPECT_EQ(S.PocatekXY, wantPar.PocatekXY);
        EXPECT_EQ(S.RozmerPolot, wantPar.RozmerPolot);
        EXPECT_EQ(S.MatPolot, wantPar.MatPolot);
        EXPECT_EQ(S.Poznamka, wantPar.Poznamka);
        // Written again, the sections are the same bytes.
        const std::string again = InDir("again.ydf");
        ASSERT_TRUE(TellWrite(SaveYdfFile(again, true, pack)));
        std::vector<std::string> a = SplitTextLines(ReadFile(file)), b = SplitTextLines(ReadFile(again));
        ASSERT_GT(a.size(), 3u);
        a.erase(a.begin() + 1, a.begin() + 3);
        b.erase(b.begin() + 1, b.begin() + 3);
        EXPECT_EQ(a, b);
    }
}

TEST_F(ToolSectionsTest, SectionLinesAsWritten) {
    SetSomeTools();
    const std::vector<std::string> packed = MillsetLines(true, false);
    const auto has = [](const std::vector<std::string>& L, const std::string& S) {
        return std::find(L.begin(), L.end(), S) != L.end();
    };
    EXPECT_EQ(packed[0], "TOOLS");
    EXPECT_EQ(packed[1], "  PACKED");
    EXPECT_EQ(packed[2], "  VelUnit=mm/min");
    EXPECT_EQ(packed[3], "  Rychloposuv=80");
    EXPECT_EQ(packed[5], "  VyskaZapichRez=0.25");
    EXPECT_TRUE(has(packed, "    T3Pruchod2=1.0,2.5,8.0,12000.0"));
    EXPECT_TRUE(has(packed, "    T3Angle=90.0"));
    // Texts in the code page on one line, numbers in the file's form, the fields in order.
    EXPECT_TRUE(has(packed, "  T3=Kulov\xE1" " fr\xE9" "za 3mm,HSS,3.0,1.5,0.0,3.0,12.25,prvn\xED" " \xF8" "\xE1"
                            "dek\\r\\ndruh\xFD" " \\\\ \xF8" "\xE1" "dek,1.5,0.25,3.0,0.5,3,2,1,1,2,0,1,0.5,0.75,1,7,2,3,4"));
    EXPECT_TRUE(has(packed, "  T64=?" "??,Slinut\xFD" " karbid,12.8,0.0,45.0,3.0,1.0,,2.0,0.0,0.0,0.0,1,0,0,0,3,1,0,"
                            "0.0,0.0,0,0,0,0,1"));
    EXPECT_EQ(packed.back(), "ENDTOOLS");
    const std::vector<std::string> keyed = MillsetLines(false, false);
    EXPECT_TRUE(has(keyed, "  T3VyjezdZapichem=2"));
    EXPECT_TRUE(has(keyed, "  T3UzavreneBezVyjezdu=TRUE"));
    EXPECT_TRUE(has(keyed, "  T3Pruchod4Otacky=12000.0"));
    EXPECT_TRUE(has(ToolFile::ToolTechLines(false, -1, -1), "  T3=1500,24000,2,1200,150.5,0.02,0.04,40.0,0.5,1,0,77.5"));
    EXPECT_TRUE(has(ToolFile::ToolOutsLines(false, -1, -1), "  T3=1,2.0,3,1.5,1,1,2,0.25"));
    const std::vector<std::string> pl = ToolFile::ToolPlungesLines(false, -1, -1);
    // Six plunge objects per layer, the surfacing one included.
    EXPECT_EQ(pl.size(), 3u + 6u * ToolLayerCount);
    EXPECT_TRUE(has(pl, "  T3=5,2,1.0,20.0,1,7.5,4.0,1,1.0,0.0,30.0,1,0,1,45.0,100.0,0,0,0,1,true"));
}

// Odd lines of a TOOLS section, each read onto the start-up tools.
TEST_F(ToolSectionsTest, MillsetReadingRules) {
    struct Case {
        const char* Name;
        std::vector<std::string> Lines;
        std::function<void(const TTool& T1)> Check;
    };
    const TTool base = Glob.Tool[1];
    const std::vector<Case> cases = {
        {"20-field line keeps fields 21..26",
         {"TOOLS", "  PACKED", "  T1=A,B,2,0,0,2,5,N,1,0,0,0,1,2,1,0,3,0,1,0.75"},
         [&](const TTool& T) {
             EXPECT_EQ(T.HloubkaRychloposuvem, 0.75L);
             EXPECT_EQ(T.Chlaz, Mlha);
             EXPECT_EQ(T.VyjezdZapichem, CyklG63);
             EXPECT_EQ(T.PocetBritu, base.PocetBritu);
             EXPECT_EQ(T.Tnum, base.Tnum);
         }},
        {"line cut after field 9 sets fields 1..8",
         {"TOOLS", "  PACKED", "  T1=A,B,2,0,0,2,5,N,1"},
         [&](const TTool& T) {
             EXPECT_EQ(T.Poznamka, "N");
             EXPECT_EQ(T.DelkaBritu, 5);
             EXPECT_EQ(T.VretTime, base.VretTime);
         }},
        {"half rounds to even",
         {"TOOLS", "  PACKED", "  T1=A,B,2,0,0,2,5,N,1,0,0,0,1,0,0,0,0,1,0,0,0,0,2.5,3.5,1,2"},
         [](const TTool& T) {
             EXPECT_EQ(T.Tnum, 2);
             EXPECT_EQ(T.Dnum, 4);
         }},
        {"lower-case t is no tool line", {"TOOLS", "  t1JmNastroje=X"},
         [&](const TTool& T) { EXPECT_EQ(T.JmNastroje, base.JmNastroje); }},
        {"keyed TRUE exit", {"TOOLS", "  T1VyjezdZapichem=TRUE"},
         [](const TTool& T) { EXPECT_EQ(T.VyjezdZapichem, Zapich); }},
        {"keyed 2 exit and keyed pass", {"TOOLS", "  T1VyjezdZapichem=2", "  T1Pruchod2Hloubka=1,5"},
         [](const TTool& T) {
             EXPECT_EQ(T.VyjezdZapichem, Revers);
             EXPECT_EQ(T.Pruchod[2].Hloubka, 1.5L);
             EXPECT_EQ(T.Pruchod[1].Hloubka, -1);  // rows not in the file are emptied
             EXPECT_EQ(T.Pruchod[2].Otacky, NoSpeedValue);
         }},
        {"section only from the TOOLS line on", {"  T1JmNastroje=Before", "TOOLS", "ENDTOOLS", "  T1JmNastroje=After"},
         [&](const TTool& T) { EXPECT_EQ(T.JmNastroje, base.JmNastroje); }},
        // A key is split off as the job's sections split it: spaces before it go, a tab or
        // spaces after it stay part of it (and name no tool field), the value is as written.
        {"spaces before a key", {"TOOLS", "        T1JmNastroje=Spaced"},
         [](const TTool& T) { EXPECT_EQ(T.JmNastroje, "Spaced"); }},
        {"a tab in a key", {"TOOLS", "\tT1JmNastroje=Tab", "  T1Mat\tNastroje=Tab"},
         [&](const TTool& T) {
             EXPECT_EQ(T.JmNastroje, base.JmNastroje);
             EXPECT_EQ(T.MatNastroje, base.MatNastroje);
         }},
        {"trailing spaces in a key", {"TOOLS", "  T1JmNastroje  =Trailing", "  T1Pruchod1Hloubka =2"},
         [&](const TTool& T) {
             EXPECT_EQ(T.JmNastroje, base.JmNastroje);
             EXPECT_EQ(T.Pruchod[1].Hloubka, -1);
         }},
        {"an end word in lower case", {"TOOLS", "  T1SpodniPrumer=4", "  endtools  ", "  T1JmNastroje=After"},
         [&](const TTool& T) {
             EXPECT_EQ(T.SpodniPrumer, 4);
             EXPECT_EQ(T.JmNastroje, base.JmNastroje);
         }},
        {"a line without \"=\"", {"TOOLS", "  T1JmNastroje", "   ENDTOOLS x", "  T1MatNastroje=Read on"},
         [&](const TTool& T) {
             EXPECT_EQ(T.JmNastroje, base.JmNastroje);
             EXPECT_EQ(T.MatNastroje, "Read on");
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        InitTool();
        bool found = false;
        LinesToMillset(LineViews(c.Lines), false, found);
        EXPECT_TRUE(found);
        c.Check(Glob.Tool[1]);
    }
}

// A section's number is the typed number's value to the last bit, "-0" and the
// longest short forms included, and a text the calculator refuses is refused.
TEST(ToolSectionNumbers, SameValueAsTheTypedNumber) {
    const char* const texts[] = {"0", "-0", "-0.0", "12.5", "12,5", "-3,25", "007.50", "1.", ".5", "-.5",
                                 "+5", "5-2", "2*3", "1e3", "1.2.3", "1,2,3", "-", "", " 1", "1 ",
                                 "1234567890123456789", "12345678901234567890", "9999999999999999999.5",
                                 "0.000000000000000000000000001", "0.0000000000000000000000000001",
                                 "-0.1", "0.3", "123456.789012345678", "2147483648.5", "abc", "1a"};
    for (const char* t : texts) {
        SCOPED_TRACE(t);
        Extended calc = 7, sec = 7;
        const bool calcOk = StrToExtCalcText(t, calc, false) && std::isfinite(calc);
        EXPECT_EQ(SecNum(t, sec), calcOk);
        if (!calcOk) {
            EXPECT_EQ(sec, 7);
            continue;
        }
        EXPECT_EQ(std::memcmp(&sec, &calc, 10), 0) << double(sec) << " " << double(calc);
    }
}

// Blanks stand only between groups of three digits of the whole part, or around the
// number: "1 000" is a thousand; "0 5" or "1.5 7" is no number (the calculator cut it at
// the blank and read a tenth of what stands).
TEST(ToolSectionNumbers, BlanksOnlyGroupDigits) {
    const std::pair<const char*, Extended> read[] = {
        {"1 000", 1000}, {"12 345,5", 12345.5L}, {"-1 000 000", -1e6L}, {"999 999.25", 999999.25L}, {"1 ", 1},
        {"1 000  ", 1000}, {" 1", 1}};
    for (const auto& [text, want] : read) {
        Extended v = 7;
        EXPECT_TRUE(SecNum(text, v)) << text;
        EXPECT_EQ(v, want) << text;
    }
    for (const char* text : {"0 5", "1.5 7", "10 20", "1 0000", "1000 000", "1 00", "1  000", "- 5",
                             "1 000 00", "1,5 000", "1 000x"}) {
        Extended v = 7;
        EXPECT_FALSE(SecNum(text, v)) << text;
        EXPECT_EQ(v, 7) << text;
    }
}

// The lines handed to each tool section's reader start at the line where that reader
// would find its start word itself, in files of sections in any order, lookalike lines
// and words that stand twice.
TEST(ToolSectionStarts, EachReaderGetsItsLinesFromItsOwnStart) {
    const std::vector<std::vector<std::string>> files = {
        {"TOOLSX", "  TECH=1", "OUTS", "  T1=1", "ENDOUTS", "  TECH  ", "PLUNGES", "TOOLS", "TECH", "GEO"},
        {"tools", " TOOLS=", "OUTS ", "TECHNIK", "GEO=x", "TOOL S", "OUTS", "PLUNGES=", "P"},
        {"", " ", "ENDTOOLS", "T", "=TECH"},
        {}};
    for (const std::vector<std::string>& file : files) {
        const TLineViews lines = LineViews(file);
        const TToolSectionLines of = ToolSectionLines(lines);
        for (size_t k = 0; k < tsCount; ++k) {
            SCOPED_TRACE(std::string(ToolSectionWords[k]) + " in a file of " + std::to_string(file.size()) + " lines");
            const size_t start = SectionStart(lines, ToolSectionWords[k]);
            if (start == std::string::npos) {
                EXPECT_TRUE(of.Of[k].empty());
                continue;
            }
            ASSERT_EQ(of.Of[k].size(), lines.size() - start + 1);
            EXPECT_EQ(of.Of[k].front().data(), lines[start - 1].data());
            EXPECT_EQ(SectionStart(of.Of[k], ToolSectionWords[k]), 1u);
        }
    }
}

// The start and end words are found where the line's key, split as the sections split
// it, is the word (in any letter case): lines of spaces, tabs, "=" and lookalike words
// around each word.
TEST(ToolSectionStarts, WordsFoundWhereTheSplitKeyIsTheWord) {
    const char* const before[] = {"", " ", "   ", "\t", " \t"};
    const char* const words[] = {"TOOLS", "tools", "tOoLs", "TOOL", "TOOLSX", "TO OLS", "ENDTOOLS", "endTools",
                                 "ENDTOOL", "GEO", "geo", "TECH", "PLUNGES", "OUTS", "EOF"};
    const char* const after[] = {"", " ", "  ", "=", " =", "=x", "\t", " x", "= ", "\t="};
    for (const char* b : before)
        for (const char* w : words)
            for (const char* a : after) {
                const std::string line = std::string(b) + w + a;
                SCOPED_TRACE("\"" + line + "\"");
                const std::vector<std::string> file = {line};
                const TLineViews lines = LineViews(file);
                const std::string_view key = SplitKeyValue(line, SectionKeyForm).Key;
                const TToolSectionLines of = ToolSectionLines(lines);
                for (size_t k = 0; k < tsCount; ++k) {
                    const bool is = IsSectionWord(key, ToolSectionWords[k]);
                    EXPECT_EQ(SectionStart(lines, ToolSectionWords[k]), is ? 1 : std::string::npos);
                    EXPECT_EQ(of.Of[k].empty(), !is);
                }
                const bool end = IsSectionWord(key, "ENDTOOLS");
                EXPECT_EQ(SectionEnded(lines, 0, "ENDTOOLS"), end);
                EXPECT_EQ(SectionEnd(lines, 0, "ENDTOOLS"), end || StartsJobSection(SplitSectionLine(line)) ? 0u : 1u);
                // The sections' own split is the program's split in the sections' form.
                const TKeyValue kv = SplitKeyValue(line, SectionKeyForm);
                const TSectionLine L = SplitSectionLine(line);
                EXPECT_TRUE(L.Key == kv.Key && L.Val == kv.Value && L.HasVal == kv.HasValue && L.Text == line);
            }
}

// A layer tool's key: "T" and the layer 1..64 without a leading zero (the longest run of
// up to three digits), then "Pruchod" and the row 1..255 likewise, then a value's key.
TEST(ToolSectionKeys, LayerRowAndValueOfAKey) {
    struct TCase {
        const char* Key;
        int Layer, Row, Value;
    };
    const TCase cases[] = {{"T1Pruchod1Hloubka", 1, 1, 0},   {"T64Pruchod255Otacky", 64, 255, 3},
                           {"T7Pruchod12Zapich", 7, 12, 1},  {"T7Pruchod12Posuv", 7, 12, 2},
                           {"T7Pruchod12", 7, 12, -1},       {"T7Pruchod12Hloubkax", 7, 12, -1},
                           {"T7Pruchod12hloubka", 7, 12, -1}, {"T7Pruchod12O", 7, 12, -1},
                           {"T7Pruchod0Posuv", 7, 0, -1},    {"T7Pruchod256Posuv", 7, 0, -1},
                           {"T7Pruchod012Posuv", 7, 0, -1},  {"T7Pruchod2555Posuv", 7, 0, -1},
                           {"T7Pruchod", 7, 0, -1},          {"T7Pruchodx", 7, 0, -1},
                           {"T7pruchod1Posuv", 7, 0, -1},    {"T7Pruch", 7, 0, -1},
                           {"T65Pruchod1Posuv", 0, 0, -1},   {"T0Pruchod1Posuv", 0, 0, -1},
                           {"T07Pruchod1Posuv", 0, 0, -1},   {"T645", 0, 0, -1},
                           {"T100", 0, 0, -1},               {"T", 0, 0, -1},
                           {"t7Pruchod1Posuv", 0, 0, -1},    {"", 0, 0, -1},
                           {"T64", 64, 0, -1},               {"T1JmNastroje", 1, 0, -1}};
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Key);
        std::string_view rest = "?", tail = "?";
        const int layer = LayerOfKey(c.Key, rest);
        EXPECT_EQ(layer, c.Layer);
        if (!layer) continue;
        const int row = PassOfKey(rest, tail);
        EXPECT_EQ(row, c.Row);
        if (row) EXPECT_EQ(PassKeyOf(tail), c.Value);
    }
}

// A pass value line read in one walk is the line the split and the key readers take
// apart: over generated lines around the form the keyed TOOLS section writes (indents,
// layers and rows at and beyond their ranges, leading zeros, value keys misspelt or cut,
// "=" doubled or missing), each line the walk takes gives the same layer, row, value key
// and value, and each line that splits into a pass value is one the walk takes.
TEST(ToolSectionKeys, PassLineReadInOneWalkAsSplit) {
    const char* const indents[] = {"", "  ", "    ", "\t", " \t"};
    const char* const layers[] = {"1", "9", "10", "64", "65", "0", "01", "100", "", "x"};
    const char* const words[] = {"Pruchod", "pruchod", "Pruch", "PruchodPruchod", ""};
    const char* const rows[] = {"1", "99", "255", "256", "0", "012", "2555", ""};
    const char* const keys[] = {"Hloubka", "Zapich", "Posuv", "Otacky", "Hloubk", "HloubkaX", "Otacky ", "", "O", "Hl"};
    const char* const values[] = {"=0.0", "=-1", "=", "==5", "=1,5", "", " =2", "=x=y"};
    size_t taken = 0;
    for (const char* in : indents)
        for (const char* l : layers)
            for (const char* w : words)
                for (const char* r : rows)
                    for (const char* k : keys)
                        for (const char* v : values) {
                            const std::string line = std::string(in) + "T" + l + w + r + k + v;
                            TPassLine P;
                            const bool walked = ReadPassLine(line, P);
                            const TSectionLine L = SplitSectionLine(line);
                            std::string_view rest, tail;
                            const int n = L.HasVal ? LayerOfKey(L.Key, rest) : 0;
                            const int i = n ? PassOfKey(rest, tail) : 0;
                            const int key = i ? PassKeyOf(tail) : -1;
                            ASSERT_EQ(walked, key >= 0) << line;
                            if (!walked) continue;
                            ++taken;
                            ASSERT_TRUE(P.Layer == n && P.Row == i && P.Key == key && P.Value == L.Val) << line;
                        }
    EXPECT_GT(taken, 500u);
}

// Whole numbers of the sections: truncated toward zero, refused beyond 32 bits.
TEST(ToolSectionNumbers, TruncatedIntoThirtyTwoBits) {
    const std::pair<const char*, int64_t> cases[] = {
        {"3.99", 3}, {"-3.99", -3}, {"-0.5", 0}, {"2147483647.9", 2147483647}, {"2147483648", -1},
        {"-2147483648.9", INT32_MIN}, {"-2147483649", -1}, {"1e12", -1}, {"x", -1}};
    for (const auto& [text, want] : cases) {
        int32_t v = -1;
        EXPECT_EQ(SecTrunc(text, v), want != -1) << text;
        EXPECT_EQ(v, want) << text;
    }
}

TEST_F(ToolSectionsTest, CompactNameCommaBecomesFullStop) {
    Glob.Tool[1].JmNastroje = "Fréza 2,5mm";
    for (bool pack : {true, false}) {
        const std::vector<std::string> lines = MillsetLines(pack, false);
        InitTool();
        bool found = false;
        LinesToMillset(LineViews(lines), false, found);
        EXPECT_EQ(Glob.Tool[1].JmNastroje, pack ? "Fréza 2.5mm" : "Fréza 2,5mm");
        Glob.Tool[1].JmNastroje = "Fréza 2,5mm";
    }
}

TEST_F(ToolSectionsTest, VelUnitOnlyFromExactMmPerMin) {
    for (const auto& [line, unit] : std::vector<std::pair<std::string, TVelUnit>>{
             {"  VelUnit=mm/min", MmPerMin}, {"  VelUnit=MM/MIN", MmPerSec}, {"  X=1", MmPerSec}}) {
        Glob.SpolParObr.VelUnit = MmPerMin;
        bool found = false;
        LinesToMillset({"TOOLS", line, "ENDTOOLS"}, false, found);
        EXPECT_EQ(Glob.SpolParObr.VelUnit, unit) << line;
    }
}

TEST_F(ToolSectionsTest, FileWithoutToolsSectionKeepsTheTools) {
    SetSomeTools();
    const TToolArr want = Glob.Tool;
    const std::string file = WriteFile("old.ydf", "Ver=2.5 beta 6\r\nOBJECTS\r\nENDOBJECTS\r\nEOF\r\n");
    EXPECT_FALSE(LoadMillset(file, false));
    EXPECT_EQ(LogLastText(), "Sys:Load Millset End");
    EXPECT_FALSE(LoadMillset(InDir("missing.set"), false));
    ASSERT_TRUE(LoadJob(file));
    ExpectToolsEqual(want);
}

TEST_F(ToolSectionsTest, LayerLinesOfTechPlungesOuts) {
    const TTool base = Glob.Tool[1];
    const std::string file = WriteFile(
        "s.ydf",
        "TECH\r\n  T1=1,2,1,4,5,6,7,8\r\n  T2=1,2,1,4,5,6,7,8,9,1,0\r\n  T3=1,2,1,4,5,6,7,8,9,0,1,33.5\r\nENDTECH\r\n"
        "PLUNGES\r\nobj,typ\r\n  T1=7,3,9,9,9,9,9,9,9,9,9,9,9,9,9,9,9,9,9,9,true\r\n"
        "  T1=1,3,2,3,0,5,6,1,8,9,10,1,1,1,14,15,1,1,1,1\r\nENDPLUNGES\r\n"
        "OUTS\r\n  T1=1,1.5,2,0.5,1,1,3,2.5\r\n  T2=1,2,9\r\nENDOUTS\r\n");
    EXPECT_TRUE(ToolFile::LoadToolTechSection(file, false));
    EXPECT_TRUE(ToolFile::LoadToolPlungesSection(file, false));
    EXPECT_TRUE(ToolFile::LoadToolOutsSection(file, false));
    const TToolTech& t1 = Glob.Tool[1].Material.Tech;
    EXPECT_EQ(t1.Fz, 6);
    EXPECT_EQ(t1.Fn, 7);
    EXPECT_EQ(t1.Ae, base.Material.Tech.Ae);  // the last field of a cut line is not taken
    EXPECT_EQ(Glob.Tool[2].Material.Tech.Ap, 9);
    EXPECT_TRUE(Glob.Tool[2].Material.Tech.AePercent);
    EXPECT_FALSE(Glob.Tool[2].Material.Tech.ApPercent);
    EXPECT_EQ(Glob.Tool[2].Material.Tech.Vf, base.Material.Tech.Vf);  // a line without the feed keeps it
    EXPECT_TRUE(Glob.Tool[3].Material.Tech.ApPercent);
    EXPECT_EQ(Glob.Tool[3].Material.Tech.Vf, 33.5L);
    // Object 7 is no plunge object; a line of 20 fields ends with TangRadPercent.
    const TPlungeObjects& z = Glob.Tool[1].Material.Zapich;
    for (size_t k = 0; k < z.size(); ++k)
        if (k != 1) EXPECT_TRUE(z[k] == base.Material.Zapich[k]) << k;
    EXPECT_EQ(z[1].Method, 3);
    EXPECT_EQ(z[1].TangRad, 15);
    EXPECT_TRUE(z[1].TangRadPercent);
    EXPECT_FALSE(z[1].IgnoreDepthDiv);
    const TToolOutputs& o = Glob.Tool[1].Material.Vystup;
    EXPECT_EQ(o.LaserTime, 1.5L);
    EXPECT_EQ(o.CoolantType, Mlha);
    EXPECT_EQ(o.OfukCount, 3);
    EXPECT_EQ(o.OfukTime, 2.5L);
    EXPECT_EQ(Glob.Tool[2].Material.Vystup.CoolantType, Zadne);  // 9 is no coolant
}

// Plunge settings repeated across objects, layers and materials (every material starts
// from the built-in ones) are written each under its own object and layer, and read back
// as they were; one that differs in a single field, wherever it stands, keeps it.
TEST_F(ToolSectionsTest, RepeatedPlungeSettingsAreWrittenUnderTheirOwnNumbers) {
    Glob.Tool[3].Material.Zapich[1].TangExit = true;
    Glob.Tool[5].Material.Zapich[4].FeedPct = 33;
    InitToolLib();
    ToolLibTmp = Glob.ToolLib;
    TMaterial& M = ToolLibTmp[0].Material[0];
    M.Zapich.fill(M.Zapich[0]);
    M.Zapich[2].RampAngle = 7;
    ToolLibTmp[0].Material.push_back(M);
    ToolLibTmp[0].Material[1].Zapich[0].Method = 2;
    const TToolArr layers = Glob.Tool;
    const std::vector<TMaterial> lib = ToolLibTmp[0].Material;
    std::string layerText, libText;
    ToolFile::AppendToolPlunges(layerText, false, -1, -1);
    ToolFile::AppendToolPlunges(libText, false, 0, -1);
    const std::vector<std::string> lines = SplitTextLines(libText);
    ASSERT_EQ(lines.size(), 3u + 2 * 6 * 20);
    for (size_t j = 0; j < 2 * 6 * 20; ++j) {
        const std::string& l = lines[2 + j];
        const size_t k = j / 20 % 6;
        EXPECT_EQ(l.rfind("  Plunge" + std::to_string(k), 0), 0u) << l;
        if (l.find("RampAngle=") != std::string::npos) EXPECT_EQ(l.substr(l.find('=') + 1), k == 2 ? "7.0" : "10.0") << l;
    }
    for (int n = 1; n <= ToolLayerCount; ++n) Glob.Tool[n].Material.Zapich.fill(TToolPlunge{});
    for (TMaterial& m : ToolLibTmp[0].Material) m.Zapich.fill(TToolPlunge{});
    ASSERT_TRUE(ToolFile::LoadToolPlungesSection(WriteFile("layers.ydf", layerText), false));
    ASSERT_TRUE(ToolFile::LoadLibToolPlunges(WriteFile("lib.tool", libText), 0, -1));
    for (int n = 1; n <= ToolLayerCount; ++n) EXPECT_TRUE(Glob.Tool[n].Material.Zapich == layers[n].Material.Zapich) << n;
    for (size_t j = 0; j < lib.size(); ++j) EXPECT_TRUE(ToolLibTmp[0].Material[j].Zapich == lib[j].Zapich) << j;
}

// A value a job is refused for is quoted as the job's reading reads its line: the bytes
// of UTF-8 "Ž" are "Ĺ˝" in a job in the code page, and "Ž" in a job with a byte order mark.
TEST_F(ToolSectionsTest, RefusedValueQuotedInTheJobsCodePage) {
    const std::string job = "TECH\r\n  T1=\xC5\xBD,1\r\nENDTECH\r\nOBJECTS\r\nENDOBJECTS\r\n";
    const std::pair<std::string, std::string> cases[] = {{job, "Ĺ˝"}, {"\xEF\xBB\xBF" + job, "Ž"}};
    for (const auto& [text, shown] : cases) {
        SCOPED_TRACE(shown);
        TReadResult read;
        EXPECT_FALSE(LoadYdfFile(WriteFile("quoted.ydf", text), TYdfLoadOptions::Whole(false), read));
        const std::vector<std::string> told = read.Messages();
        ASSERT_EQ(told.size(), 1u);
        EXPECT_NE(told[0].find("(line 2: not a number (T1, field 1: " + shown + "))"), std::string::npos) << told[0];
    }
    // Without the reading's notes a value is read in the code page.
    size_t line = 0;
    EXPECT_EQ(ToolNumberProblem(SplitTextLineViews(job), line), "not a number (T1, field 1: Ĺ˝)");
    EXPECT_EQ(line, 2u);
}

// Each plunge line sets its plunge as it would read alone, whatever the lines before it
// set: most lines repeat the fields of another but for the object's number. Generated:
// the lines a save writes, with fields replaced by values good and bad, lines cut short,
// lines repeated for the same plunge, over tables whose every plunge differs (the field
// no line sets among them); read as a section against read line by line.
TEST_F(ToolSectionsTest, EveryPlungeLineSetsItsPlungeAsAlone) {
    std::string text;
    ToolFile::AppendToolPlunges(text, false, -1, -1);
    const std::vector<std::string> written = SplitTextLines(text);
    std::vector<std::string> layerLines;
    for (const std::string& l : written)
        if (l.rfind("  T", 0) == 0) layerLines.push_back(l);
    ASSERT_GT(layerLines.size(), 300u);
    const char* const values[] = {"0", "1", "2.5", "true", "FALSE", "-1", "1e400", "abc", "", "7", "0.0"};
    std::mt19937 rng(5);
    TToolArr start{};
    for (TTool& t : start)
        for (TToolPlunge& p : t.Material.Zapich) {
            p.Method = uint8_t(rng() % 4);
            p.FeedTime = Extended(rng() % 100) / 4;
            p.RampAngle = Extended(rng() % 90);
            p.SpiralOuter = rng() % 2;
            p.IgnoreDepthDiv = rng() % 2;
            p.TangEntry = rng() % 2;
        }
    for (int trial = 0; trial < 60; ++trial) {
        std::vector<std::string> lines = layerLines;
        for (int k = int(rng() % 12); k > 0; --k) {
            const size_t i = rng() % (lines.size() - 1);
            std::string& l = lines[i];
            switch (rng() % 4) {
                case 0: l.resize(l.rfind(',')); break;  // a field fewer
                case 1: l = lines[rng() % lines.size()]; break;  // another line's, its plunge again
                default: {
                    // One field replaced.
                    std::vector<size_t> commas;
                    for (size_t c = l.find('='); c != std::string::npos; c = l.find(',', c + 1)) commas.push_back(c);
                    const size_t at = commas[rng() % commas.size()] + 1;
                    const size_t e = l.find(',', at);
                    l.replace(at, (e == std::string::npos ? l.size() : e) - at, values[rng() % std::size(values)]);
                }
            }
            // The next line with the same fields but its object's number, most often.
            if (rng() % 4 && l.find(',') != std::string::npos) {
                std::string& next = lines[i + 1];
                if (const size_t c = next.find(','); c != std::string::npos) next = next.substr(0, c) + l.substr(l.find(','));
            }
        }
        TToolArr whole = start, alone = start;
        std::string section = "PLUNGES\r\n";
        for (const std::string& l : lines) {
            section += l + "\r\n";
            const std::string alone1 = "PLUNGES\r\n" + l + "\r\nENDPLUNGES\r\n";
            const TLineViews one = SplitTextLineViews(alone1);
            ASSERT_TRUE(ToolFile::LoadToolPlungesSection("alone", alone, &one, nullptr));
        }
        section += "ENDPLUNGES\r\n";
        const TLineViews all = SplitTextLineViews(section);
        ASSERT_TRUE(ToolFile::LoadToolPlungesSection("whole", whole, &all, nullptr));
        for (int n = 0; n <= ToolLayerCount; ++n)
            for (size_t j = 0; j < whole[n].Material.Zapich.size(); ++j)
                EXPECT_TRUE(whole[n].Material.Zapich[j] == alone[n].Material.Zapich[j]) << trial << " T" << n << " " << j;
    }
}

// A layer line of the technology, plunge and output sections is judged by its own
// fields, whatever the lines before it hold: most lines repeat the one before but for
// their first field, and a value that refuses the job is found at its line wherever it
// stands. Generated: every layer's lines as a save writes them, a few fields of a few
// lines replaced by values good and bad; the job is refused for the first line that
// would refuse it standing alone.
TEST_F(ToolSectionsTest, EveryLayerLineIsJudgedOnItsOwn) {
    std::string text;
    ToolFile::AppendToolTech(text, false, -1, -1);
    ToolFile::AppendToolPlunges(text, false, -1, -1);
    ToolFile::AppendToolOuts(text, false, -1, -1);
    const std::vector<std::string> written = SplitTextLines(text);
    std::vector<size_t> layerLines;
    for (size_t i = 0; i < written.size(); ++i)
        if (written[i].rfind("  T", 0) == 0) layerLines.push_back(i);
    ASSERT_GT(layerLines.size(), 300u);
    const char* const values[] = {"0", "1.5", "true", "-1", "1e400", "abc", "1000001", "-1000000.5", "nan", "2,5", ""};
    std::mt19937 rng(11);
    for (int trial = 0; trial < 400; ++trial) {
        std::vector<std::string> lines = written;
        for (int k = 1 + int(rng() % 3); k > 0; --k) {
            std::string& l = lines[layerLines[rng() % layerLines.size()]];
            const size_t eq = l.find('=');
            std::vector<std::string> fields;
            for (size_t b = eq + 1;;) {
                const size_t c = l.find(',', b);
                fields.push_back(l.substr(b, c == std::string::npos ? std::string::npos : c - b));
                if (c == std::string::npos) break;
                b = c + 1;
            }
            // Most often the first field: the one a line differs by from the line before.
            const size_t f = rng() % 2 ? 0 : rng() % fields.size();
            fields[f] = values[rng() % std::size(values)];
            l.resize(eq + 1);
            for (size_t i = 0; i < fields.size(); ++i) l += (i ? "," : "") + fields[i];
        }
        std::string expected;
        size_t expectedLine = 0;
        std::string section;
        for (size_t i = 0; i < lines.size() && expected.empty(); ++i) {
            if (lines[i] == "TECH" || lines[i] == "PLUNGES" || lines[i] == "OUTS") section = lines[i];
            if (lines[i].rfind("  ", 0) != 0) continue;
            size_t line = 0;
            expected = ToolNumberProblem(SplitTextLineViews(section + "\r\n" + lines[i] + "\r\nEND" + section + "\r\n"), line);
            expectedLine = expected.empty() ? 0 : i + 1;
        }
        std::string joined;
        for (const std::string& l : lines) joined += l + "\r\n";
        size_t line = 0;
        SCOPED_TRACE(trial);
        EXPECT_EQ(ToolNumberProblem(SplitTextLineViews(joined), line), expected);
        EXPECT_EQ(line, expectedLine);
    }
}

// A save asks the tool values in memory what the job's reader asks of the text written
// (ToolNumberProblem): over every number field of the tool sections, in both forms of
// TOOLS, values within, at and beyond each field's values, values outside that the
// written text rounds into them (1000000 + 1e-12 is written "1000000.0"), NaN,
// infinities and numbers too long for the fast text.
TEST_F(ToolSectionsTest, ToolValuesInMemoryAgreeWithTheReader) {
    constexpr int L = 5;  // the layer whose values are set; the others stay valid
    for (int n = 1; n <= ToolLayerCount; ++n)
        for (int i = 2; i <= MaxPruchod; ++i) Glob.Tool[n].Pruchod[i] = TPruchod{-1, -1, NoFeedValue, NoSpeedValue};
    const TToolArr valid = Glob.Tool;
    const TSpolParObr validCommon = Glob.SpolParObr;
    TToolLayers only;
    only.set(L);
    // The sections as the job writes them, of layer L (and the common parameters).
    const auto readerTakes = [&](bool Pack) {
        std::string text;
        AppendMillset(text, Pack, false, &only);
        ToolFile::AppendToolTech(text, false, -1, -1, &only);
        ToolFile::AppendToolPlunges(text, false, -1, -1, &only);
        ToolFile::AppendToolOuts(text, false, -1, -1, &only);
        size_t line = 0;
        return ToolNumberProblem(SplitTextLineViews(text), line).empty();
    };
    for (const bool pack : {false, true}) ASSERT_TRUE(ToolValuesReadBack(valid, validCommon, pack) && readerTakes(pack));

    std::vector<Extended> reals = {-0.0L, 0.5L, 7.25L, 1e-19L, -1e-19L, 2147483647.0L, -2147483648.0L, 1e40L, -1e40L,
                                   1e4000L, std::numeric_limits<Extended>::max(),
                                   std::numeric_limits<Extended>::denorm_min(), std::numeric_limits<Extended>::quiet_NaN(),
                                   std::numeric_limits<Extended>::infinity(), -std::numeric_limits<Extended>::infinity()};
    const Extended inf = std::numeric_limits<Extended>::infinity();
    for (const Extended b : {0.0L, 1.0L, -1.0L, 90.0L, 180.0L, 360.0L, -360.0L, 1e6L, -1e6L, -CoordTol})
        for (const Extended v : {b, std::nextafter(b, inf), std::nextafter(b, -inf), b + 1e-12L, b - 1e-12L})
            reals.push_back(v);
    const std::vector<int64_t> wholes = {INT32_MIN, -1000001, -1000000, -1, 0, 1, 2, 3, 4, 255, 1000000, 1000001,
                                         INT32_MAX};

    using TReal = std::function<Extended&(TTool&)>;
    const std::pair<const char*, TReal> realFields[] = {
        {"SpodniPrumer", [](TTool& T) -> Extended& { return T.SpodniPrumer; }},
        {"Radius", [](TTool& T) -> Extended& { return T.Radius; }},
        {"UhelSpicky", [](TTool& T) -> Extended& { return T.UhelSpicky; }},
        {"HorniPrumer", [](TTool& T) -> Extended& { return T.HorniPrumer; }},
        {"DelkaBritu", [](TTool& T) -> Extended& { return T.DelkaBritu; }},
        {"VretTime", [](TTool& T) -> Extended& { return T.VretTime; }},
        {"LaserTime", [](TTool& T) -> Extended& { return T.LaserTime; }},
        {"LaserTime2", [](TTool& T) -> Extended& { return T.LaserTime2; }},
        {"ChlazTime", [](TTool& T) -> Extended& { return T.ChlazTime; }},
        {"OfukTime", [](TTool& T) -> Extended& { return T.OfukTime; }},
        {"HloubkaRychloposuvem", [](TTool& T) -> Extended& { return T.HloubkaRychloposuvem; }},
        {"AngleA", [](TTool& T) -> Extended& { return T.AngleA; }},
        {"Hloubka", [](TTool& T) -> Extended& { return T.Pruchod[1].Hloubka; }},
        {"Zapich", [](TTool& T) -> Extended& { return T.Pruchod[1].Zapich; }},
        {"Posuv", [](TTool& T) -> Extended& { return T.Pruchod[1].Posuv; }},
        {"Otacky", [](TTool& T) -> Extended& { return T.Pruchod[1].Otacky; }},
        {"Rychloposuv", [](TTool&) -> Extended& { return Glob.SpolParObr.Rychloposuv; }},
        {"PrejezdNadMat", [](TTool&) -> Extended& { return Glob.SpolParObr.PrejezdNadMat; }},
        {"VyskaZapichRez", [](TTool&) -> Extended& { return Glob.SpolParObr.DepthToPlunge; }},
        {"PrejezdNadUpin", [](TTool&) -> Extended& { return Glob.SpolParObr.PrejezdNadUpin; }},
        {"Vc", [](TTool& T) -> Extended& { return T.Material.Tech.Vc; }},
        {"Fz", [](TTool& T) -> Extended& { return T.Material.Tech.Fz; }},
        {"Fn", [](TTool& T) -> Extended& { return T.Material.Tech.Fn; }},
        {"Ae", [](TTool& T) -> Extended& { return T.Material.Tech.Ae; }},
        {"Ap", [](TTool& T) -> Extended& { return T.Material.Tech.Ap; }},
        {"Vf", [](TTool& T) -> Extended& { return T.Material.Tech.Vf; }},
        {"FeedTime", [](TTool& T) -> Extended& { return T.Material.Zapich[0].FeedTime; }},
        {"FeedPct", [](TTool& T) -> Extended& { return T.Material.Zapich[1].FeedPct; }},
        {"RampAngle", [](TTool& T) -> Extended& { return T.Material.Zapich[2].RampAngle; }},
        {"RampLength", [](TTool& T) -> Extended& { return T.Material.Zapich[3].RampLength; }},
        {"SpiralPitch", [](TTool& T) -> Extended& { return T.Material.Zapich[4].SpiralPitch; }},
        {"SpiralAngle", [](TTool& T) -> Extended& { return T.Material.Zapich[5].SpiralAngle; }},
        {"SpiralRad", [](TTool& T) -> Extended& { return T.Material.Zapich[0].SpiralRad; }},
        {"TangAngle", [](TTool& T) -> Extended& { return T.Material.Zapich[1].TangAngle; }},
        {"TangRad", [](TTool& T) -> Extended& { return T.Material.Zapich[5].TangRad; }},
        {"OutsLaserTime", [](TTool& T) -> Extended& { return T.Material.Vystup.LaserTime; }},
        {"CoolantTime", [](TTool& T) -> Extended& { return T.Material.Vystup.CoolantTime; }},
        {"OutsOfukTime", [](TTool& T) -> Extended& { return T.Material.Vystup.OfukTime; }}};
    // Whole fields take their values in their own type: an int or a byte.
    using TWhole = std::function<void(TTool&, int64_t)>;
    const std::pair<const char*, TWhole> wholeFields[] = {
        {"OfukCount", [](TTool& T, int64_t V) { T.OfukCount = int32_t(V); }},
        {"Tnum", [](TTool& T, int64_t V) { T.Tnum = int32_t(V); }},
        {"Dnum", [](TTool& T, int64_t V) { T.Dnum = int32_t(V); }},
        {"ToolType", [](TTool& T, int64_t V) { T.ToolType = int32_t(V); }},
        {"PocetBritu", [](TTool& T, int64_t V) { T.PocetBritu = int32_t(V); }},
        {"MaxPwr", [](TTool& T, int64_t V) { T.Material.Tech.MaxPwr = int32_t(V); }},
        {"MaxN", [](TTool& T, int64_t V) { T.Material.Tech.MaxN = int32_t(V); }},
        {"N", [](TTool& T, int64_t V) { T.Material.Tech.N = int32_t(V); }},
        {"OutsOfukCount", [](TTool& T, int64_t V) { T.Material.Vystup.OfukCount = int32_t(V); }},
        {"Chlaz", [](TTool& T, int64_t V) { T.Chlaz = TChlaz(uint8_t(V)); }},
        {"VyjezdZapichem", [](TTool& T, int64_t V) { T.VyjezdZapichem = TVyjezd(uint8_t(V)); }},
        {"Obrob", [](TTool& T, int64_t V) { T.Obrob = TObrob(uint8_t(V)); }},
        {"TechMethod", [](TTool& T, int64_t V) { T.Material.Tech.Method = uint8_t(V); }},
        {"PlungeMethod", [](TTool& T, int64_t V) { T.Material.Zapich[2].Method = uint8_t(V); }},
        {"CoolantType", [](TTool& T, int64_t V) { T.Material.Vystup.CoolantType = TChlaz(uint8_t(V)); }}};

    int refused = 0, roundedIn = 0;
    const auto expectAgree = [&](const std::string& What) {
        for (const bool pack : {false, true}) {
            const bool inMemory = ToolValuesReadBack(Glob.Tool, Glob.SpolParObr, pack);
            EXPECT_EQ(inMemory, readerTakes(pack)) << What << (pack ? " (compact)" : " (keyed)");
            refused += !inMemory;
        }
    };
    for (const auto& [name, field] : realFields)
        for (const Extended v : reals) {
            Glob.Tool = valid;
            Glob.SpolParObr = validCommon;
            field(Glob.Tool[L]) = v;
            expectAgree(std::string(name) + " = " + ExtToStr(v));
            // Outside in memory, within as written: asked of the text, not refused.
            const Extended held = field(Glob.Tool[L]);
            roundedIn += std::isfinite(held) && (held == 1e6L + 1e-12L) && ToolValuesReadBack(Glob.Tool, Glob.SpolParObr, false);
        }
    for (const auto& [name, field] : wholeFields)
        for (const int64_t v : wholes) {
            Glob.Tool = valid;
            Glob.SpolParObr = validCommon;
            field(Glob.Tool[L], v);
            expectAgree(std::string(name) + " = " + std::to_string(v));
        }
    // The cases reach both answers, and a value the text rounds into its field's values.
    EXPECT_GT(refused, 100);
    EXPECT_GT(roundedIn, 0);
}

// The geometry section of a tool file: keys in any case, into the library's working copy.
TEST_F(ToolSectionsTest, GeometryKeysInAnyCase) {
    InitToolLib();
    ToolLibTmp = Glob.ToolLib;
    const std::string file = WriteFile("g.tool", "GEO\r\n  jmnastroje=Fr\xE9za\r\n  SPODNIPRUMER=2.5\r\n  HorniPrumer=4\r\n"
                                                 "  pocetBritu=3\r\n  Radius 2=9\r\n  CisloPozice=7\r\nENDGEO\r\n");
    ASSERT_TRUE(LoadToolGeoSection(file, true, 0));
    const TTool& T = ToolLibTmp[0].Tool;
    EXPECT_EQ(T.JmNastroje, "Fréza");
    EXPECT_EQ(T.SpodniPrumer, 2.5L);
    EXPECT_EQ(T.HorniPrumer, 4);
    EXPECT_EQ(T.PocetBritu, 3);
    EXPECT_EQ(T.Radius, Glob.ToolLib[0].Tool.Radius);  // no such key
    EXPECT_EQ(T.Tnum, 7);
}

TEST_F(ToolSectionsTest, MachiningSetFileRoundTrip) {
    SetSomeTools();
    ToolTmp = Glob.Tool;
    const std::string file = InDir("a.set");
    // As the tool dialog's SAVE SET writes it.
    ASSERT_TRUE(WriteTextLinesSafe(file, MillsetLines(true, true)));
    EXPECT_EQ(SplitTextLines(ReadFile(file)).front(), "TOOLS");
    const TToolArr want = Glob.Tool;
    InitTool();
    ASSERT_TRUE(LoadMillset(file, false));
    for (int n = 1; n <= ToolLayerCount; ++n) {
        // A set carries no cutting data of the material.
        TTool w = want[n];
        w.Material = Glob.Tool[n].Material;
        EXPECT_TRUE(Glob.Tool[n] == w) << n;
    }
}

// A layer tool taken from the library carries its number; a job's TOOLS section does
// not say where its tools came from, so the number is dropped on reading.
TEST_F(ToolSectionsTest, LibraryNumberIsDroppedOnReading) {
    InitToolLib();
    ASSERT_TRUE(ToolLibToTool(2, Glob.Tool[4]));
    ASSERT_EQ(Glob.Tool[4].TID, 2);
    bool found = false;
    LinesToMillset(LineViews(MillsetLines(true, false)), false, found);
    EXPECT_TRUE(found);
    EXPECT_EQ(Glob.Tool[4].TID, -1);
}

}  // namespace

namespace {

// A tool type number that names no type is refused where it is read, noted with its line
// in the reading's notes (no box of the reader's own); the layer keeps its type and the
// good lines count.
TEST_F(ToolSectionsTest, UnknownToolTypeIsRefusedWithFileAndLine) {
    InitToolType();
    TScriptResponder R;
    Glob.Tool[3].ToolType = 3;
    const std::vector<std::string> Lines = MillsetLines(true, false);
    std::string Text;
    int Line = 0, First = 0;
    for (const std::string& L : Lines) {
        ++Line;
        std::string Out = L;
        // The type is the last field but one of a packed tool line.
        const char* Bad = L.rfind("  T1=", 0) == 0 ? "9" : L.rfind("  T2=", 0) == 0 ? "-1" : nullptr;
        if (Bad) {
            const size_t Last = L.rfind(','), Type = L.rfind(',', Last - 1);
            Out = L.substr(0, Type + 1) + Bad + L.substr(Last);
            if (!First) First = Line;
        }
        Text += Out + "\r\n";
    }
    InitTool();
    const int32_t Was = Glob.Tool[1].ToolType;
    const std::string File = WriteFile("bad.set", Text);
    TReadNotes notes;
    EXPECT_TRUE(LoadMillset(File, false, &notes));
    EXPECT_TRUE(R.Done());
    EXPECT_NE(notes.Text().find("řádek " + std::to_string(First) + ": neznámý typ nástroje 9, nenačten"),
              std::string::npos)
        << notes.Text();
    EXPECT_NE(notes.Text().find("neznámý typ nástroje -1, nenačten"), std::string::npos) << notes.Text();
    EXPECT_EQ(Glob.Tool[1].ToolType, Was);
    EXPECT_EQ(Glob.Tool[2].ToolType, Was);
    EXPECT_EQ(Glob.Tool[3].ToolType, 3);
}

}  // namespace
