// What a file to import holds is told from its bytes, whatever its extension: drill
// data, G-code, HPGL, PostScript, DXF, job files and PCB designs, and nothing for
// data no reader takes (Gerber, text).
#include <gtest/gtest.h>

#include <filesystem>
#include <iterator>
#include <random>
#include <string>

#include "core/TextFile.h"
#include "formats/ImportKind.h"
#include "formats/TextBytes.h"
#include "support/Fixture.h"

namespace {

using ImportKindFileTest = KestrilonTest;

TEST(ImportKindTest, KindsAreToldFromTheContent) {
    const struct {
        const char* Name;
        std::string Bytes;
        TImportKind Want;
    } cases[] = {
        {"G-code with comments and line numbers",
         "%\nO1000 (PLATE)\nN10 G90 G94 G17 G91.1\nN15 G21\nN45 G0 X0. Y2.\nN55 G1 Z-1. F300. ; plunge\nM30\n%\n",
         TImportKind::Gcode},
        {"G-code of a drilling cycle only", "G20 G90\nG81 X1 Y1 Z-0.1 R0.1 F5\nX2\nG80\nM2\n", TImportKind::Gcode},
        {"G-code of a hobby controller, lower case", "g21\ng0 x0 y0\ng1 x10 y0 f500\n", TImportKind::Gcode},
        {"drill data with a header", "M48\nINCH,TZ\nT1C0.035\n%\nT1\nX012500Y004000\nM30\n", TImportKind::Drill},
        {"drill data, tools in the body", "%\nT1C0.028F200S100\nX002250Y002300\nM30\n", TImportKind::Drill},
        {"the program's own drill layout", "T1 vrtak 0.8\n%\nT1\nX001000Y002000\nM30\n", TImportKind::Drill},
        {"drill data without a header", ";LEADER: 12\n%\nG90\nT01\nX004450Y000200\nX012000Y005000\nM30\n",
         TImportKind::Drill},
        {"G-code with lines ended by CR alone", "G21\rG0 X0 Y0\rG1 X10 Y0 F300\rM30\r", TImportKind::Gcode},
        // A router's plunge and lift around route mode's moves, coordinates of digits
        // alone: drill data; moves without them, or of decimal numbers, are G-code.
        {"an NC route file without a header",
         ";LEADER: 12\n%\nT01\nG00X00004990Y00254705\nM15\nG01X00104990Y00254705\nG02X00204990Y00354705A00050000\n"
         "M16\nG05\nX00104990Y00054705\nM30\n",
         TImportKind::Drill},
        {"G-code of whole numbers, a tool and no plunge codes", "%\nT01\nG90\nG00X10Y10\nG01X20Y10\nM30\n",
         TImportKind::Gcode},
        {"G-code of decimal numbers with M15 and M16", "T01\nG00X1.0Y1.0\nM15\nG01X2.0Y1.0\nM16\nM30\n",
         TImportKind::Gcode},
        // A route's feed and cutter compensation are drill data with the plunge codes and
        // coordinates of digits alone only.
        {"an NC route file with a feed, cutter compensation and a lift before its first tool",
         ";LEADER: 12\n%\nG90\nF1\nM16\nT01\nM16\nG00X029100Y011200\nG40\nM15\nG01X029100Y013600\nM16\nG40\nM30\n",
         TImportKind::Drill},
        {"G-code with a feed and cutter compensation, no plunge codes", "G90\nF300\nG41\nG00X10Y10\nG01X20Y10\nG40\nM30\n",
         TImportKind::Gcode},
        {"G-code with a feed, M15 and M16, decimal numbers", "F300\nG40\nG00X1.0Y1.0\nM15\nG01X2.0Y1.0\nM16\n",
         TImportKind::Gcode},
        {"HPGL", "IN;SP1;PU0,0;PD100,0,100,100;PU;SP0;", TImportKind::Hpgl},
        {"HPGL wrapped in printer language",
         "\x1B%-12345X@PJL ENTER LANGUAGE=HPGL2\r\n\x1B%0BIN;SP1;PU10,10;PD20,20;", TImportKind::Hpgl},
        {"HPGL after a device control", "\x1B.(;\x1B.I81;;17:IN;SC;PU0,0;PD40,40;", TImportKind::Hpgl},
        // Told by their structure, not by a list of instructions.
        {"HPGL of a printer driver, opening with ETX", "\x03INCA2;SP1;PU0,0;PD40,40;PU;", TImportKind::Hpgl},
        {"HPGL opening with instructions of later dialects",
         "LA1,4,2,4;FT1;PW0.35;PM0;PD100,0,100,100;PM2;EP;", TImportKind::Hpgl},
        {"HPGL opening with a label and an encoded polyline", "LBTITLE\x03PE<=#B?@;SP1;", TImportKind::Hpgl},
        {"HP-GL/2 after PCL printer commands, as gnuplot writes it",
         "\x1B" "E\x1B&l1X\x1B&l1O\n\x1B%0B\x1B%0BINNP8SP1SD1,277,2,1;SS;\nDI0,1DI1,0PU;\nSP1;PC1;", TImportKind::Hpgl},
        {"a heading in capitals", "README FIRST\nTHIS IS NO PLOT\n", TImportKind::Unknown},
        {"PostScript", "%!PS-Adobe-3.0 EPSF-3.0\n%%BoundingBox: 0 0 10 10\n", TImportKind::PostScript},
        {"DXF", "999\nmade by hand\n0\nSECTION\n2\nENTITIES\n0\nENDSEC\n0\nEOF\n", TImportKind::Dxf},
        {"DXF, indented codes", "  0\r\nSECTION\r\n  2\r\nHEADER\r\n", TImportKind::Dxf},
        {"job file", "SETUP\r\nStockSizeX=100\r\nOBJECTS\r\nENDOBJECTS\r\nEOF\r\n", TImportKind::Ydf},
        {"PCB design", "DIMENSIONS (\n  PADS (\n    (0 (1 1 60))\n  )\n)\nLAYOUT (\n)\n", TImportKind::Formica},
        {"Gerber", "G04 Gerber*\n%FSLAX34Y34*%\n%MOIN*%\nG01X100Y100D02*\nX200D01*\nM02*\n", TImportKind::Unknown},
        {"text", "Pick and place list\nR1 10.0 20.0 0\n", TImportKind::Unknown},
        {"empty", "", TImportKind::Unknown},
        {"binary", std::string("\x00\x01\x02\xFF\xFEGX", 7), TImportKind::Unknown},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(ImportKindOf(c.Bytes), c.Want);
    }
}

// Of a file only the head is read: a long program is told by its first lines, a line
// cut off at the head's end spoils nothing, not even the drill data that has no header
// to tell it; a missing file is no kind.
TEST_F(ImportKindFileTest, TheHeadOfAFileTellsItsKind) {
    std::string prog = "G21 G90\n";
    while (prog.size() < 300000) prog += "G1 X" + std::to_string(prog.size() % 997) + ".125 Y2 (a long comment)\n";
    bool read = false;
    EXPECT_EQ(ImportKindOfFile(WriteFile("long.txt", prog), read), TImportKind::Gcode);
    EXPECT_TRUE(read);
    EXPECT_EQ(ImportKindOfFile(InDir("missing.txt"), read), TImportKind::Unknown);
    EXPECT_FALSE(read);
    // Drill data without a header whose head ends in a hole line cut to its bare X.
    std::string drill = ";LEADER: 12\n%\nG90\nT01\n";
    while (drill.size() < 65000) drill += "X004450Y000200\n";
    drill += ";" + std::string(64 * 1024 - 1 - drill.size() - 2, '-') + "\n";
    while (drill.size() < 90000) drill += "X012000Y005000\n";
    drill += "M30\n";
    ASSERT_EQ(drill[64 * 1024 - 1], 'X');
    EXPECT_EQ(ImportKindOfFile(WriteFile("long.drl", drill), read), TImportKind::Drill);
}

// Drill files of several PCB programs that Debian's gerbv ships, under the extensions
// they came with (".cnc", ".txt", ".exc", ".ncd", ".tap", ".drl"), are drill data; its
// Gerber files are no G-code. The control's sample programs (".ngc") are G-code. So are
// the drill and NC route files of PCB programs kept with the tests.
TEST(ImportKindTest, FilesOtherProgramsWroteAreToldByContent) {
    const std::string ex = "/usr/share/doc/gerbv/examples/";
    const std::string pcb = KESTRILON_SOURCE_DIR "/tests/data/drl/pcb/";
    const struct {
        std::string File;
        TImportKind Want;
    } cases[] = {
        {pcb + "allegro/08_057494d.rou", TImportKind::Drill},
        {pcb + "allegro-minnowmax/MinnowMax_RevA1_NCROUTE.rou", TImportKind::Drill},
        {pcb + "allegro-minnowmax/MinnowMax_RevA1_NCDRILL.drl", TImportKind::Drill},
        {pcb + "altium-LimeSDR-QPCIe_1v2-SlotHoles.TXT", TImportKind::Drill},
        {ex + "hellboard/hellboard.plated-drill.cnc", TImportKind::Drill},
        {ex + "protel-pnp/SE_SG_IF_V2.TXT", TImportKind::Drill},
        {ex + "ekf2/drill0.exc", TImportKind::Drill},
        {ex + "nollezappare/ThruHolePlated.ncd", TImportKind::Drill},
        {ex + "orcad/thruhole.tap", TImportKind::Drill},
        {ex + "amacro-ref/jj1.drl", TImportKind::Drill},
        {ex + "orcad/rs232_cm.drd", TImportKind::Unknown},  // Gerber under a drill extension
        {ex + "ekf2/l1.grb", TImportKind::Unknown},
        {ex + "dan/top.gbx", TImportKind::Unknown},
        {"/usr/share/linuxcnc/ncfiles/hole-circle.ngc", TImportKind::Gcode},
        {"/usr/share/linuxcnc/ncfiles/cds.ngc", TImportKind::Gcode},
        {"/usr/share/linuxcnc/ncfiles/tort.ngc", TImportKind::Gcode},
    };
    int tried = 0;
    for (const auto& c : cases) {
        std::string bytes;
        if (!std::filesystem::exists(c.File) || !ReadFileBytes(c.File, bytes)) continue;
        SCOPED_TRACE(c.File);
        ++tried;
        EXPECT_EQ(ImportKindOf(bytes), c.Want);
    }
    if (!tried) GTEST_SKIP() << "gerbv's and the control's sample files are not installed";
}

}  // namespace

namespace {

// What TextKindOf tells, byte by byte: the rule its quicker walk must keep.
TTextKind KindByBytes(std::string_view Bytes) {
    if (Bytes.find_first_not_of(" \t\r\n\f\v") == std::string_view::npos) return TTextKind::Empty;
    const std::string_view h = Bytes.substr(0, 64 * 1024);
    if (h.starts_with("\xFF\xFE") || h.starts_with("\xFE\xFF")) return TTextKind::Utf16;
    size_t nul[2] = {0, 0}, stray = 0;
    for (size_t i = 0; i < h.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(h[i]);
        if (c == 0) ++nul[i & 1];
        const bool blank = c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v';
        if (c < ' ' && !blank && c != 27 && c != 26) ++stray;
    }
    const size_t half = h.size() / 2;
    if (half >= 2 && ((nul[0] * 3 >= half && nul[1] * 50 <= half) || (nul[1] * 3 >= half && nul[0] * 50 <= half)))
        return TTextKind::Utf16;
    return stray * 16 > h.size() ? TTextKind::Binary : TTextKind::Text;
}

}  // namespace

// Texts with control bytes of every kind at every density and place, UTF-16 with its NULs
// on either parity, lengths around the part looked at: told as byte by byte.
TEST(ImportKindTest, TheKindOfTextIsToldAsByteByByte) {
    std::mt19937 rnd(7);
    const size_t sizes[] = {0, 1, 7, 8, 9, 63, 1000, 64 * 1024 - 3, 64 * 1024, 64 * 1024 + 5, 70000};
    int told[4] = {};
    for (int trial = 0; trial < 600; ++trial) {
        std::string b(sizes[size_t(trial) % std::size(sizes)], 'a');
        const int density = 1 << (trial % 7);  // one control byte in 1 .. 64
        const bool utf16 = trial % 5 == 0;
        for (size_t i = 0; i < b.size(); ++i) {
            if (utf16) {
                b[i] = (i & 1) == size_t(trial / 5 % 2) ? '\0' : char('A' + rnd() % 26);
            } else if (rnd() % unsigned(density) == 0) {
                b[i] = char(rnd() % 34);  // NUL, the blanks, ESC, SUB and the rest of the controls
            } else {
                b[i] = char(32 + rnd() % 224);
            }
        }
        const TTextKind want = KindByBytes(b);
        ++told[int(want)];
        ASSERT_EQ(TextKindOf(b), want) << "trial " << trial << ", " << b.size() << " bytes";
    }
    // Every kind came up.
    for (int k = 0; k < 4; ++k) EXPECT_GT(told[k], 0) << k;
}
