// The settings block, "Default.cfg" and the range check.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <numbers>
#include <tuple>

#include "cam/ContourDg.h"
#include "cam/FillDg.h"
#include "core/Glob.h"
#include "core/Global.h"
#include "core/ObjRecords.h"
#include "core/ParText.h"
#include "core/ReadNotes.h"
#include "core/ResetState.h"
#include "core/SetCfg.h"
#include "core/SetCfgKeys.h"
#include "core/TextFile.h"
#include "core/UniLang.h"
#include "core/UniLog.h"
#include "commands/HPInDg.h"
#include "commands/HPOutDg.h"
#include "platform/ScriptResponder.h"
#include "shell/DefaultCfg.h"
#include "shell/SetDg.h"
#include "support/FieldValues.h"
#include "support/Fixture.h"
#include "support/ScriptedWindow.h"

namespace {

constexpr Extended Deg = std::numbers::pi_v<Extended> / 180;

bool LogHas(const std::string& text) {
    for (const std::string& l : LogRing())
        if (l.find(text) != std::string::npos) return true;
    return false;
}

class SetCfgTest : public KestrilonTest {
protected:
    void SetUp() override {
        KestrilonTest::SetUp();
        SetCfgDecimalSeparator(',');  // as on a Czech system
    }
    // Reads a block made of the given key lines.
    void ReadBlock(const std::string& body, const std::string& eol = "\r\n") {
        std::string text = "Ver=2.5 beta 6" + eol + "SETUP" + eol;
        size_t start = 0;
        while (start < body.size()) {
            size_t nl = body.find('\n', start);
            text += "  " + body.substr(start, nl - start) + eol;
            if (nl == std::string::npos) break;
            start = nl + 1;
        }
        text += "ENDSETUP" + eol;
        WriteFile("Default.cfg", text);
        ASSERT_TRUE(FileToGlobalCfg(DefaultCfgPath()));
    }
};

// Gives every keyed setting a value different from its default.
void SetEveryKeyedField() {
    TGlob& g = Glob;
    g.JobType = 2; g.StockShape = 3; g.StockOrigin = 5;
    g.StockSize = {100.5L, 50.25L, 10.125L};
    g.MID = 3; g.ToolLoc = 2; g.SinumStopMode = 1;
    g.MinLim = {-10, -20}; g.MaxLim = {400.5L, 300};
    g.BackColor = 0x102030; g.OutLimColor = 0x405060; g.GridColor = 0x708090; g.CrossHairColor = 0xA0B0C0;
    g.SelObjColor = 0x111111; g.PrevObjColor = 0x222222; g.OSnapColor = 0x333333;
    g.PrevSelContColor = 0x444444; g.PrevSelSurfColor = 0x555555;
    g.SelObjOpac = 0.3f; g.PrevObjOpac = 0.2f; g.RapidsOpac = 0.1f; g.CrossHairOpac = 0.6f;
    g.RasterOpac = 0.7f; g.OSnapOpac = 0.8f; g.ObjOpac = 0.9f; g.PrevSelContOpac = 0.35f; g.PrevSelSurfOpac = 0.45f;
    g.SelObjWidth = 3; g.PrevObjWidth = 4; g.RapidsWidth = 6; g.ObjWidth = 7; g.OsnapWidth = 8;
    g.CrossHairWidth = 9; g.RasterWidth = 10; g.PrevSelContWidth = 11;
    g.GridStart = {1.5L, 2.5L}; g.GridDist = {5, 7.5L}; g.GridType = 2;
    g.SnapStart = {0.5L, 0.25L}; g.SnapDist = {2, 3}; g.ASnapDist = 15; g.SnapRatio = 5;
    g.SelectSize = 9; g.OsnapSize = 21; g.OsnapSymbSize = 12;
    g.ZoomInRatio = 3; g.PanRatio = 0.2L; g.WheelRatio = 2;
    g.WheelCheck = true; g.ZoomCenter = true; g.CheckUpdates = false; g.UpdateServer = "http://127.0.0.1:8080"; g.CursorType = 2;
    g.DecNum = "0.00000"; g.JoinTol = 0.02L; g.OSExplode = 0.01L; g.InputFiltr = 0.05L; g.MinOffsArc = 20 * Deg;
    g.DimGroup = false; g.DimLayerKot = false; g.DimDecForm = "0.000"; g.DimArrowLen = 4;
    g.HatchGroup = true; g.HatchLayerKot = true; g.ContGroup = true; g.ManipShowObj = true;
    g.ViewPanelOps = 2; g.ViewPanelLays = 2; g.ViewPanelIcons = 0; g.ViewPanelMenu = 2;
    g.AutoLayNum = g.AutoRegen = g.AutoLayRecalc = g.CopyCamOps = g.AutoApplyToolOpen = true;
    g.ShowNewFileDg = true; g.SaveBakFiles = false; g.BakFilesDir = "/tmp/zálohy"; g.GCodeEd = "/usr/bin/editor";
    g.ReadYdfCfg = false; g.DefMatToNewTool = false;
    g.AutoSave = 7; g.MaxUndo = 6; g.MaxFileHist = 12; g.MaxShowLogCount = 500; g.TextEnv = false;
    for (int n = 1; n <= LayerCount; ++n) {
        g.TabLayer[n].Show = n % 2 == 1;
        g.TabLayer[n].Color = uint32_t(n * 1000 + 7);
        g.TabLayer[n].Apply = true;
    }
    g.LayerDraw = 3;
    for (int d = 0; d < DirKindCount; ++d) g.Direct[d] = {true, uint32_t(0x10 + d)};
    g.Arrow = false;
    g.Sort.Prejezdy = true; g.Sort.Cisla = true;
    g.Sort.PointColor = 1; g.Sort.PlineColor = 2; g.Sort.TextColor = 3; g.Sort.GroupColor = 4;
    g.HpImpX = "40"; g.HpImpY = "41"; g.HpExpX = "42"; g.HpExpY = "43";
    g.ErrorConv = 0.02L;
    g.OpShowContours = g.OpShowPockets = g.OpShowSurfaces = false;
    TextStyle.JmFontu = "ARIAL.SHP"; TextStyle.Vyska = 7.5L; TextStyle.WidthFactor = 0.8L;
    TextStyle.Rotate = 30 * Deg; TextStyle.Zkos = 10 * Deg; TextStyle.MirrorY = true; TextStyle.Justify = 4;
    DimTextStyle.JmFontu = "YF01.SHP"; DimTextStyle.Vyska = 2.5L; DimTextStyle.WidthFactor = 1.25L;
    DimTextStyle.Rotate = 90 * Deg; DimTextStyle.Zkos = 5 * Deg; DimTextStyle.MirrorY = true; DimTextStyle.Justify = 7;
    g.RotateLeave = true; g.MirrorLeave = false; g.OffsetLeave = true;
    g.ContInside = true; g.ContOutside = false; g.ContSousl = false;
    g.ContAdd = "0,5"; g.ContDepth = "2,25";
    g.SmallTool = 5;
    g.MeaAllErr = "0,04"; g.MeaThinErr = "0,05"; g.MeaHatAngle = "45"; g.MeaHatOver = "0,2"; g.MeaHatAdd = "0,06";
    g.MeaFinSousl = false;
    g.SmallHatAngle = "30"; g.SmallHatOver = "0,1"; g.SmallHatAdd = "0,01";
}

TEST_F(SetCfgTest, PackedBlockRoundTripsEveryKeyedField) {
    const std::vector<std::string> defaults = GlobalCfgLines(true);
    SetEveryKeyedField();
    const std::vector<std::string> written = GlobalCfgLines(true);
    ASSERT_EQ(written.size(), defaults.size());
    ASSERT_EQ(written.size(), 3u + 152u + LayerCount);  // block lines, keys, layers
    // Every key line carries a changed value, so the comparison below covers each of them.
    for (size_t i = 2; i + 1 < written.size(); ++i) EXPECT_NE(written[i], defaults[i]) << written[i];
    ASSERT_TRUE(WriteDefaultCfg());

    ResetAllState();
    Glob.ProgramDir = Dir();
    SetCfgDecimalSeparator(',');
    ASSERT_TRUE(FileToGlobalCfg(DefaultCfgPath()));
    EXPECT_TRUE(LogHas("Sys:Load CFG (" + DefaultCfgPath() + ")"));
    EXPECT_EQ(GlobalCfgLines(true), written);

    // A few values exactly, and what the block does not carry.
    EXPECT_EQ(Glob.StockSize.z, 10.125L);
    EXPECT_EQ(Glob.SelObjOpac, 0.3f);
    EXPECT_EQ(Glob.MinOffsArc, 20 * Deg);
    EXPECT_EQ(Glob.BakFilesDir, "/tmp/zálohy");
    EXPECT_EQ(Glob.UpdateServer, "http://127.0.0.1:8080");
    EXPECT_EQ(Glob.DecNum, "0.00000");
    EXPECT_EQ(Glob.TabLayer[4].Color, 4007u);
    EXPECT_FALSE(Glob.TabLayer[4].Show);
    EXPECT_TRUE(Glob.TabLayer[5].Apply);
    EXPECT_EQ(Glob.TabLayer[5].Name, "");
    EXPECT_EQ(TextStyle.Rotate, 30 * Deg);
    EXPECT_EQ(DimTextStyle.JmFontu, "YF01.SHP");
    EXPECT_TRUE(Glob.RotateLeave);
    EXPECT_TRUE(Glob.WheelCheck);
    EXPECT_TRUE(Glob.ContInside);
    EXPECT_FALSE(Glob.ContOutside);
    EXPECT_FALSE(Glob.ContSousl);
    EXPECT_EQ(Glob.ContDepth, "2,25");
    EXPECT_FALSE(Glob.MeaFinSousl);
    EXPECT_EQ(Glob.HpExpY, "43");
}

TEST_F(SetCfgTest, UnpackedLayersAndWriterForm) {
    Glob.TabLayer[3] = {"T3", true, false, 255, 0};
    const std::vector<std::string> lines = GlobalCfgLines(false);
    EXPECT_EQ(lines.front(), "SETUP");
    EXPECT_EQ(lines[1], "  JobType=0");
    EXPECT_EQ(lines.back(), "ENDSETUP");
    auto has = [&](const std::string& l) { return std::find(lines.begin(), lines.end(), l) != lines.end(); };
    EXPECT_TRUE(has("  Layer3Name=T3"));
    EXPECT_TRUE(has("  Layer3Show=TRUE"));
    EXPECT_TRUE(has("  Layer3Color=255"));
    EXPECT_TRUE(has("  Layer3Apply=FALSE"));
    EXPECT_TRUE(has("  DecNum=3"));
    EXPECT_TRUE(has("  DimDecNum=1"));
    EXPECT_TRUE(has("  SelectSize=7"));
    EXPECT_TRUE(has("  AutoSave=5"));
    EXPECT_TRUE(has("  WheelRatio=1,5"));
    EXPECT_TRUE(has("  MinOffsArc=15"));
    EXPECT_TRUE(has("  PrevSelContOpac=0,699999988079071"));  // single widened to 15 digits
    Glob.TabLayer = {};
    // A colour reads decimal only: "$FF" is no colour.
    ReadBlock("Layer3Show=TRUE\nLayer3Color=$FF\nLayer3Apply=true\nLayer4=T4,1,77,1");
    EXPECT_TRUE(Glob.TabLayer[3].Show);
    EXPECT_EQ(Glob.TabLayer[3].Color, 0u);
    ReadBlock("Layer3Color=255");
    EXPECT_EQ(Glob.TabLayer[3].Color, 255u);
    EXPECT_TRUE(Glob.TabLayer[3].Apply);
    EXPECT_FALSE(Glob.TabLayer[4].Show);  // packed line in an unpacked block: ignored
}

TEST_F(SetCfgTest, RegionalRealUsesTheLocaleSeparator) {
    EXPECT_EQ(CfgRegionalReal(2.5L), "2,5");
    EXPECT_EQ(CfgRegionalReal(0.0001L), "0,0001");
    EXPECT_EQ(CfgRegionalReal(1e-7L), "0,0000001");
    SetCfgDecimalSeparator('.');
    EXPECT_EQ(CfgRegionalReal(-300.25L), "-300.25");
    EXPECT_EQ(CfgRegionalReal(7), "7");
}

// The block's reals are the C library's "%.15g" with the user's separator, whatever
// way they are made.
TEST_F(SetCfgTest, RegionalRealIsTheFifteenDigitForm) {
    for (const long double x : {0.1L, 1.0L / 3, 2.0L / 3, -123456.789012345678L, 1e14L + 0.5L, 999999999999999.5L,
                                0.000123456789012345L, 5e-5L, 1e15L, 4503599627370497.0L, 1.5e-300L, 1e300L, -0.0L}) {
        char c[512];
        std::snprintf(c, sizeof c, "%.15g", double(x == 0 ? 0 : x));
        std::string expected = c;
        std::replace(expected.begin(), expected.end(), '.', ',');
        if (expected.find('e') == std::string::npos) EXPECT_EQ(CfgRegionalReal(x), expected) << c;
        else expected = CfgRegionalReal(x);  // the digits placed by hand, tested above
        char out[CfgRealRoom];
        EXPECT_EQ(std::string(out, CfgRegionalRealChars(x, out)), expected) << c;
    }
}

TEST_F(SetCfgTest, LineFeedFileReadsLikeCrLf) {
    const std::string body = "SnapDistX=2,5\nCheckBoxWheel=TRUE\nDecNum=4\nPACKED\nLayer2=T2,0,99,1";
    ReadBlock(body, "\n");
    const std::vector<std::string> lf = GlobalCfgLines(true);
    EXPECT_EQ(Glob.SnapDist.x, 2.5L);
    EXPECT_TRUE(Glob.WheelCheck);
    ResetAllState();
    Glob.ProgramDir = Dir();
    SetCfgDecimalSeparator(',');
    ReadBlock(body, "\r\n");
    EXPECT_EQ(GlobalCfgLines(true), lf);
}

// The block's file text is its lines joined, and read from that text it gives what the
// lines give; a key reads in any letter case after "=", a line without "=" only as the
// block's upper-case word.
TEST_F(SetCfgTest, FileTextAndLetterCaseOfKeys) {
    SetEveryKeyedField();
    for (bool pack : {true, false}) EXPECT_EQ(GlobalCfgText(pack), JoinTextLines(GlobalCfgLines(pack))) << pack;
    const std::string written = GlobalCfgText(false);
    ResetAllState();
    SetCfgDecimalSeparator(',');
    TextToGlobalCfg(written);
    EXPECT_EQ(GlobalCfgText(false), written);

    const std::vector<std::string> mixed = {
        "SETUP", "  sNAPdISTx=2,5", "  layer3show=TRUE", "  LAYER3COLOR=77", "  lAyEr3Apply=true",
        "  Layer5Show=TRUE", "  LAYER6SHOW", "  Layer7Show", "  PACKED", "  layer8=x,1,99,1", "ENDSETUP"};
    const std::vector<std::string> spelled = {
        "SETUP", "  SnapDistX=2,5", "  Layer3Show=TRUE", "  Layer3Color=77", "  Layer3Apply=TRUE",
        "  Layer5Show=TRUE", "  Layer6Show=FALSE", "  PACKED", "  Layer8=x,1,99,1", "ENDSETUP"};
    for (int n : {6, 7}) Glob.TabLayer[n].Show = true;
    const TGlob before = Glob;
    LinesToGlobalCfg(spelled);
    const std::string expected = GlobalCfgText(false);
    EXPECT_TRUE(Glob.TabLayer[7].Show);  // a mixed-case line without "=" is no key
    EXPECT_EQ(Glob.TabLayer[8].Color, 99u);
    Glob = before;
    TextToGlobalCfg(JoinTextLines(mixed));
    EXPECT_EQ(GlobalCfgText(false), expected);
}

TEST_F(SetCfgTest, ReadRules) {
    TScriptedWindow Window;
    const TGlob Start = Glob;
    ReadBlock("snapdistx=1+1\n"       // calculator rule, lower-case key
              "SnapDistY =5\n"        // blank before "=": no key
              "AutoSave=1+1\n"        // integer reading fails
              "MaxFileHist=20 \n"     // a blank after an integer is no part of it
              "MaxUndo=8\n"
              "BackColor=$FF\n"          // decimal only: no colour
              "GridColor=0x0000FF00\n"
              "OutLimColor=-1\n"         // as the writer writes white and a byte above
              "CheckBoxWheel=true\n"
              "ZoomCenter=yes\n"
              "Arrow=\n"
              "StockMaterial=2.6\n"
              "DimDecNum=2,5\n"
              "Font=ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789abcdef\n"
              "UnknownKey=1");
    EXPECT_EQ(Glob.SnapDist.x, 2);
    EXPECT_EQ(Glob.SnapDist.y, 1);
    EXPECT_EQ(Glob.AutoSave, 5);
    EXPECT_EQ(Glob.MaxFileHist, 20);
    EXPECT_EQ(Glob.MaxUndo, 8);
    EXPECT_EQ(Window.UndoSizeChanges, 1);
    EXPECT_EQ(Glob.BackColor, Start.BackColor);
    EXPECT_EQ(Glob.GridColor, Start.GridColor);
    EXPECT_EQ(Glob.OutLimColor, 0xFFFFFFFFu);
    EXPECT_TRUE(Glob.WheelCheck);
    EXPECT_FALSE(Glob.ZoomCenter);
    EXPECT_FALSE(Glob.Arrow);
    EXPECT_EQ(Glob.MID, 3);
    EXPECT_EQ(Glob.DimDecForm, "0.00");
    EXPECT_EQ(TextStyle.JmFontu.size(), 37u);
}

TEST_F(SetCfgTest, IntegerReading) {
    struct Case { const char* text; bool ok; int32_t value; };
    // Decimal only: what an editor made look hexadecimal is no number of the block; blanks
    // around it and between groups of three digits, as every whole number is read.
    for (Case c : {Case{"12", true, 12}, Case{"  -7", true, -7}, Case{"+3", true, 3}, Case{"$1f", false, 0},
                   Case{"X10", false, 0}, Case{"x5535", false, 0}, Case{"0x7FFFFFFF", false, 0},
                   Case{"-2147483648", true, INT32_MIN}, Case{"2147483647", true, INT32_MAX},
                   Case{"2147483648", false, 0}, Case{"", false, 0}, Case{"5 ", true, 5}, Case{"1.5", false, 0},
                   Case{"1 000", true, 1000}, Case{"0 5", false, 0}, Case{"10 20", false, 0},
                   Case{"$", false, 0}, Case{"-", false, 0}, Case{"-$10", false, 0}, Case{"0", true, 0},
                   Case{"012", true, 12}, Case{"12a", false, 0}, Case{"-2147483649", false, 0}}) {
        int32_t v = 0;
        EXPECT_EQ(CfgIntReading(c.text, v), c.ok) << c.text;
        if (c.ok) EXPECT_EQ(v, c.value) << c.text;
    }
}

TEST_F(SetCfgTest, OutOfRangeValuesAreBroughtBack) {
    ReadBlock("SelectSize=8\nOsnapSize=300\nMaxUndo=500\nMaxFileHist=1\nMinLimX=50\nMaxLimX=20\n"
              "MinLimY=0\nMaxLimY=5\nGridDistX=0\nGridDistY=-3\nLayerDraw=0\nSmallTool=65\n"
              "CursorType=7\nGridType=5\nViewPanelOps=9\nViewPanelLays=3\nAutoSave=99999999\n"
              "MinOffsArc=45\nDecNum=9\nASnapDist=0\nSnapDistX=500\nPanRatio=0\nDimArrowLen=11\n"
              "JoinTol=0");
    EXPECT_EQ(Glob.SelectSize, 9);
    EXPECT_EQ(Glob.OsnapSize, 17);  // 300 is no byte: not read
    EXPECT_EQ(Glob.MaxUndo, 100);
    EXPECT_EQ(Glob.MaxFileHist, 2);
    EXPECT_EQ(Glob.MinLim.x, 20);
    EXPECT_EQ(Glob.MaxLim.x, 50);
    EXPECT_EQ(Glob.MaxLim.y, 10);
    EXPECT_EQ(Glob.GridDist.x, 10);
    EXPECT_EQ(Glob.GridDist.y, 10);
    EXPECT_EQ(Glob.LayerDraw, LayerOrig);
    EXPECT_EQ(Glob.SmallTool, 1);
    EXPECT_EQ(Glob.CursorType, 0);
    EXPECT_EQ(Glob.GridType, 0);
    EXPECT_EQ(Glob.ViewPanelOps, 0);
    EXPECT_EQ(Glob.ViewPanelLays, 1);
    EXPECT_EQ(Glob.AutoSave, 35791);
    EXPECT_EQ(Glob.MinOffsArc, std::numbers::pi_v<Extended> / 6);
    EXPECT_EQ(Glob.DecNum, "0.000000");
    EXPECT_EQ(Glob.ASnapDist, 0.001L);
    EXPECT_EQ(Glob.SnapDist.x, 100);
    EXPECT_EQ(Glob.PanRatio, 0.01L);
    EXPECT_EQ(Glob.DimArrowLen, 10);
    EXPECT_EQ(Glob.JoinTol, 0.0001L);
    ReadBlock("LayerDraw=69\nDecNum=0");
    EXPECT_EQ(Glob.LayerDraw, LayerOrig);
    EXPECT_EQ(Glob.DecNum, "0.0");
}

// Limits, origins and grid steps far beyond any drawing are brought within range, keeping the
// limits' minimum span; values that are no finite number are not taken.
TEST_F(SetCfgTest, HugeLimitsAndOriginsAreBroughtWithinRange) {
    struct TCase {
        const char* Line;
        const Extended* Field;
        Extended Expected;
    };
    const Extended m = CfgMaxCoord;
    const TCase cases[] = {
        {"MaxLimX=1e308", &Glob.MaxLim.x, m},
        {"MinLimX=-1e308", &Glob.MinLim.x, -m},
        {"MinLimY=1e20", &Glob.MinLim.y, m - LimMinSpan},
        {"MaxLimY=1e20", &Glob.MaxLim.y, m},
        {"GridStartX=-1e300", &Glob.GridStart.x, -m},
        {"SnapStartY=5e9", &Glob.SnapStart.y, m},
        {"GridDistY=1e200", &Glob.GridDist.y, m},
        {"GridStartY=nan", &Glob.GridStart.y, Glob.GridStart.y},
        {"SnapStartX=inf", &Glob.SnapStart.x, Glob.SnapStart.x},
    };
    std::string block;
    for (const TCase& c : cases) block += std::string(c.Line) + "\n";
    ReadBlock(block + "MaxFileHist=-5\n");
    for (const TCase& c : cases) EXPECT_EQ(*c.Field, c.Expected) << c.Line;
    EXPECT_EQ(Glob.MaxLim.y - Glob.MinLim.y, LimMinSpan);
    EXPECT_EQ(Glob.MaxFileHist, 2);
}

// Numbers at the ends of the range: what the settings write at exit reads back at the
// next start to the very same block. A negative zero is written "0"; a number whose
// 15-digit text would pass the largest double (or float) is not taken.
TEST_F(SetCfgTest, ExtremeNumbersReadBackAsWritten) {
    // The dialogs' built-in number texts in their written form (they mix "," and ".").
    auto startState = [this] {
        ResetAllState();
        Glob.ProgramDir = Dir();
        SetCfgDecimalSeparator(',');
        LinesToGlobalCfg(GlobalCfgLines(true));
    };
    startState();
    const Extended stockX = Glob.StockSize.x;
    const float opacity = Glob.SelObjOpac;
    ReadBlock("MinOffsArc=-1*0\nStockSizeY=-1e-4000\nStockSizeX=1.797693134862315e308\n"
              "SelObjOpac=3.4028234e38\nStockSizeZ=1e307");
    const std::vector<std::string> written = GlobalCfgLines(true);
    for (const char* line : {"  MinOffsArc=0", "  StockSizeY=0"})
        EXPECT_NE(std::find(written.begin(), written.end(), line), written.end()) << line;
    EXPECT_EQ(Glob.StockSize.x, stockX);
    EXPECT_EQ(Glob.SelObjOpac, opacity);
    ASSERT_TRUE(WriteDefaultCfg());
    startState();
    ASSERT_TRUE(FileToGlobalCfg(DefaultCfgPath()));
    EXPECT_EQ(GlobalCfgLines(true), written);
    EXPECT_EQ(Glob.StockSize.z, 1e307L);
}

// A text style's height or width factor too small for the block's 18 decimals is written
// as 0.0, which reads as no size: it is taken as none when first read, so the block
// written reads back as it was.
TEST_F(SetCfgTest, StyleSizesWrittenAsZeroAreNone) {
    // The dialogs' built-in number texts in their written form (they mix "," and ".").
    LinesToGlobalCfg(GlobalCfgLines(true));
    ReadBlock("Heigth=1/100000000000000000000\nWidthFactor=1/100000000000000000000\n"
              "DimHeigth=2/1000000000000000000\nDimWidthFactor=-1/100000000000000000000");
    EXPECT_EQ(TextStyle.Vyska, 5);
    EXPECT_EQ(TextStyle.WidthFactor, 1);
    EXPECT_EQ(DimTextStyle.Vyska, 2e-18L);
    EXPECT_EQ(DimTextStyle.WidthFactor, 1);
    const std::vector<std::string> written = GlobalCfgLines(true);
    ASSERT_TRUE(WriteDefaultCfg());
    ASSERT_TRUE(FileToGlobalCfg(DefaultCfgPath()));
    EXPECT_EQ(GlobalCfgLines(true), written);
}

TEST_F(SetCfgTest, PackedLayerValueAndContourSides) {
    ReadBlock("PACKED\nLayer3=T3,0,255,1\nLayer5=T5,1,77\nLayer6=nocomma\nLayer03=T,1,1,1\n"
              "ContInside=TRUE\nContOutside=TRUE\nContSousl=TRUE\nMeaFinSousl=FALSE\nContAdd=1+0,5");
    EXPECT_FALSE(Glob.TabLayer[3].Show);
    EXPECT_EQ(Glob.TabLayer[3].Color, 0xFFu);
    EXPECT_TRUE(Glob.TabLayer[3].Apply);
    EXPECT_TRUE(Glob.TabLayer[5].Show);
    EXPECT_EQ(Glob.TabLayer[5].Color, 77u);
    EXPECT_EQ(Glob.TabLayer[6].Color, 0u);
    EXPECT_TRUE(Glob.ContInside && Glob.ContOutside);
    EXPECT_TRUE(Glob.ContSousl);
    EXPECT_FALSE(Glob.MeaFinSousl);
    EXPECT_EQ(Glob.ContAdd, "1,5");
    ReadBlock("ContInside=FALSE\nContOutside=FALSE");
    EXPECT_FALSE(Glob.ContInside || Glob.ContOutside);
    EXPECT_FALSE(Glob.ContSousl);
}

// The choices of dialogs that the block carries are settings of the record: read and
// written with no dialog reached (a dialog shows them when it is shown), the same lines
// as the dialogs' own choices were written before.
TEST_F(SetCfgTest, DialogChoicesAreSettingsOfTheRecord) {
    const std::vector<std::string> defaults = GlobalCfgLines(true);
    for (const char* line : {"  RotateLeave=FALSE", "  MirrorLeave=TRUE", "  OffsetLeave=FALSE", "  HpImpX=80",
                             "  HpExpY=80.000", "  ContInside=FALSE", "  ContOutside=TRUE", "  ContSousl=TRUE",
                             "  ContAdd=0", "  ContDepth=1", "  MeaAllErr=0,03", "  MeaFinSousl=TRUE",
                             "  SmallHatAdd=0"})
        EXPECT_NE(std::find(defaults.begin(), defaults.end(), line), defaults.end()) << line;
    const std::string shownAllowance = ContourDialog->EditPridavek->Text, shownSteps = HPInputDialog->EditXscale->Text;
    LinesToGlobalCfg({"SETUP", "  RotateLeave=TRUE", "  HpImpX=7", "  ContInside=TRUE", "  ContOutside=FALSE",
                      "  ContSousl=TRUE", "  ContDepth=9", "  MeaFinSousl=FALSE", "  SmallHatAdd=2", "ENDSETUP"});
    EXPECT_TRUE(Glob.RotateLeave);
    EXPECT_EQ(Glob.HpImpX, "7");
    EXPECT_TRUE(Glob.ContInside);
    EXPECT_FALSE(Glob.ContOutside);
    EXPECT_TRUE(Glob.ContSousl);
    EXPECT_EQ(Glob.ContDepth, "9");
    EXPECT_FALSE(Glob.MeaFinSousl);
    EXPECT_EQ(Glob.SmallHatAdd, "2");
    EXPECT_EQ(ContourDialog->EditPridavek->Text, shownAllowance);
    EXPECT_EQ(HPInputDialog->EditXscale->Text, shownSteps);
    const std::vector<std::string> lines = GlobalCfgLines(true);
    for (const char* line : {"  RotateLeave=TRUE", "  HpImpX=7", "  ContInside=TRUE", "  ContOutside=FALSE",
                             "  ContDepth=9", "  MeaFinSousl=FALSE", "  SmallHatAdd=2"})
        EXPECT_NE(std::find(lines.begin(), lines.end(), line), lines.end()) << line;
}

TEST_F(SetCfgTest, OnlyTheFirstBlockIsRead) {
    WriteFile("job.ydf", "HEADER\r\nSnapRatio=7\r\nSETUP\r\n  SnapRatio=3\r\nENDSETUP\r\n"
                         "SETUP\r\n  SnapRatio=4\r\nENDSETUP\r\n");
    ASSERT_TRUE(FileToGlobalCfg(InDir("job.ydf")));
    EXPECT_EQ(Glob.SnapRatio, 3);
}

TEST_F(SetCfgTest, MissingFileChangesOnlyTheContourDirection) {
    const std::vector<std::string> before = GlobalCfgLines(true);
    EXPECT_FALSE(FileToGlobalCfg(InDir("none.cfg")));
    EXPECT_TRUE(LogHas("Err:FAILED Load CFG, file not found (" + InDir("none.cfg") + ")"));
    EXPECT_FALSE(Glob.ContSousl);
    Glob.ContSousl = true;
    EXPECT_EQ(GlobalCfgLines(true), before);
}

TEST_F(SetCfgTest, DefaultCfgIsReplacedSafely) {
    WriteFile("Default.cfg", "old settings\r\n");
    ASSERT_TRUE(WriteDefaultCfg());
    const std::string bytes = ReadFile(DefaultCfgPath());
    EXPECT_EQ(bytes.substr(0, 35), "Ver=2.5 beta 6\r\nSETUP\r\n  PACKED\r\n  ");
    EXPECT_EQ(bytes.substr(bytes.size() - 10), "ENDSETUP\r\n");
    int files = 0;
    for (auto& e : std::filesystem::directory_iterator(Dir())) files += e.is_regular_file();
    EXPECT_EQ(files, 1);  // no temporary file left behind
    // A folder that cannot take the new file keeps the old one.
    Glob.ProgramDir = Dir() + "/missing";
    TScriptResponder R;
    R.ExpectMessage(mrOk, Msg[25]);
    EXPECT_FALSE(WriteDefaultCfg());
    EXPECT_TRUE(R.Done());
    EXPECT_TRUE(LogHas("Err:FAILED Save CFG"));
}

TEST_F(SetCfgTest, UnpackedBlockStartsWithItsFirstKey) {
    const std::string bytes = GlobalCfgText(false);
    EXPECT_EQ(bytes.substr(0, 18), "SETUP\r\n  JobType=0");
    EXPECT_EQ(bytes.find("PACKED"), std::string::npos);
}

TEST_F(SetCfgTest, AnyBytesAreReadWithoutHarm) {
    std::string junk = "SETUP\r\n";
    for (int i = 0; i < 256; ++i) junk += "  Layer" + std::to_string(i % 70) + "=" + std::string(size_t(i % 5), char(i)) + "\n";
    junk += "PACKED\r\n=\r\n==\r\nLayer1=,\r\nLayer2=,1\r\nLayer3=,1,\r\nDecNum=\r\nMaxUndo=$\r\n";
    WriteFile("junk.cfg", junk);
    EXPECT_TRUE(FileToGlobalCfg(InDir("junk.cfg")));
    EXPECT_EQ(Glob.MaxUndo, 4);
}

} // namespace

namespace {

// "Default.cfg" as the program writes it, damaged: told at start in one message naming
// the file and each line, the settings it lost kept as they were; whole, in any line
// ends, it tells nothing.
TEST_F(SetCfgTest, DamagedDefaultCfgIsToldByLine) {
    ASSERT_TRUE(WriteDefaultCfg());
    const std::string whole = ReadFile(DefaultCfgPath());
    const std::vector<std::string> lines = SplitTextLines(whole);
    auto lineOf = [&](const std::string& Start) {
        for (size_t i = 0; i < lines.size(); ++i)
            if (lines[i].rfind(Start, 0) == 0) return i;
        ADD_FAILURE() << Start;
        return size_t(0);
    };
    auto changed = [&](const std::string& Start, const std::string& By) {
        std::vector<std::string> l = lines;
        if (By.empty()) l.erase(l.begin() + long(lineOf(Start)));
        else l[lineOf(Start)] = By;
        return JoinTextLines(l);
    };
    std::string crcrlf = whole;
    for (size_t at = crcrlf.find("\r\n"); at != std::string::npos; at = crcrlf.find("\r\n", at + 3)) crcrlf.insert(at, "\r");
    const std::string snap = "řádek " + std::to_string(lineOf("  SnapRatio=") + 1) + ": „SnapRatio=7x“ nelze přečíst";
    const struct {
        const char* Name;
        std::string Text, Told;  // Told empty: nothing told
    } cases[] = {
        {"whole", whole, ""},
        {"CR CR LF", crcrlf, ""},
        {"a value that does not read", changed("  SnapRatio=", "  SnapRatio=7x"), snap},
        {"a line missing", changed("  ZoomCenter=", ""), "bloku SETUP chybí řádky ZoomCenter="},
        // A value the range check changes is told with the value taken.
        {"a number beyond its range", changed("  MaxUndo=", "  MaxUndo=500"), "„MaxUndo=500“ je mimo rozsah: vzato 100"},
        {"decimals beyond their range", changed("  DecNum=", "  DecNum=9"), "„DecNum=9“ je mimo rozsah: vzato 6"},
        {"cut at half", whole.substr(0, whole.size() / 2), "blok SETUP nemá koncový řádek ENDSETUP"},
        {"empty", "", "soubor nemá blok SETUP"},
        {"binary", std::string("\x7f" "ELF\x02\x01\x01\0\0\0", 10) + std::string(300, '\0'), "soubor nemá blok SETUP"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        Glob.SnapRatio = 5;
        WriteFile("Default.cfg", c.Text);
        TScriptResponder R;
        if (!c.Told.empty()) R.ExpectMessage(mrOk, "Soubor " + DefaultCfgPath() + " nebyl přečten celý");
        ReadDefaultCfg();
        EXPECT_TRUE(R.Done());
        if (!c.Told.empty()) {
            ASSERT_EQ(R.Shown.size(), 1u);
            EXPECT_NE(R.Shown[0].find(c.Told), std::string::npos) << R.Shown[0];
        }
        // The value that does not read leaves the setting as it was.
        if (c.Told == snap) EXPECT_EQ(Glob.SnapRatio, 5);
    }
}

}  // namespace

namespace {

// Every number of "Default.cfg" (each numbered key of the block and a layer's colour), given
// each of the values people write: read as meant, or told by its line with the value the
// setting then has; never an old or default value kept in silence.
TEST_F(SetCfgTest, EveryNumberOfTheSettingsIsReadAsMeantOrToldWithTheValueTaken) {
    std::vector<const TCfgKey*> keys;
    for (const TCfgKey& k : CfgKeys())
        if (k.Number != TCfgKey::NoNumber) keys.push_back(&k);
    keys.push_back(nullptr);  // Layer5Color
    const TGlob g0 = Glob;
    const ParText t0 = TextStyle, d0 = DimTextStyle;
    size_t cases = 0;
    for (const TCfgKey* k : keys) {
        const std::string key = k ? k->Key : "Layer5Color";
        for (const TFieldValue& v : FieldValues) {
            SCOPED_TRACE(key + "=" + v.Text);
            Glob = g0, TextStyle = t0, DimTextStyle = d0;
            // The line alone in a block (the file without the writer's first line is not
            // told for the lines it lacks).
            WriteFile("Default.cfg", "SETUP\r\n  " + key + "=" + v.Text + "\r\nENDSETUP\r\n");
            TReadNotes notes;
            ASSERT_TRUE(FileToGlobalCfg(DefaultCfgPath(), &notes));
            const std::string note = NoteOfLine(notes.Text(1000), 2);
            std::string taken = std::to_string(int32_t(Glob.TabLayer[5].Color));
            if (k) {
                TCfgOut out(false);
                k->Write(LiveCfg(), out);
                taken = out.Text();
            }
            ++cases;
            if (!note.empty()) {
                EXPECT_TRUE(SaysValueUsed(note)) << note;
                continue;
            }
            EXPECT_TRUE(WrittenAsMeant(taken, v)) << "taken as " << taken << " without a word";
        }
    }
    EXPECT_GT(cases, 400u);
}

}  // namespace
