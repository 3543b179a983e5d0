// A value that does not read, or that cannot be meant, is never kept or taken in silence:
// a prompt asks again naming what it needs, a height at or below the material read from
// a job is told when it opens and refused by EXPORT, a profile value that would turn
// the program over refuses the export, and what a command leaves out of what was asked
// (corners left sharp, a text cut, a paste of nothing) is told. One table: a row is a
// name and a scenario driven through the command line as a user would.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <iostream>
#include <regex>
#include <string>
#include <vector>

#include "cam/CamOpList.h"
#include "core/Glob.h"
#include "core/MainVars.h"
#include "core/ObjRecords.h"
#include "platform/Desktop.h"
#include "platform/Dialogs.h"
#include "shell/ProgramFolder.h"
#include "support/CmdTest.h"
#include "support/GcodeCfgText.h"
#include "tools/ToolDg.h"
#include "tools/ToolLibFile.h"
#include "tools/UniTType.h"

namespace {

namespace fs = std::filesystem;
using Lines = std::vector<std::string>;

const std::string PointNeed = "bod: dvě čísla „x y“";

class ValuesTold : public CmdTest {
public:
    using CmdTest::AddRect;
    using CmdTest::Drawing;
    using CmdTest::H;
    using CmdTest::Run;
    using CmdTest::StartWithContours;
    using KestrilonTest::InDir;
    using KestrilonTest::ReadFile;
    using KestrilonTest::WriteFile;

    // The program as a user has it: the laid-out program folder (Gcode.cfg and its
    // files), the default tools, layer 1 shown, and a 20 x 10 rectangle on it.
    void Begin(bool Selected = false) {
        H.reset();
        ASSERT_TRUE(WriteProgramFolderFiles(Dir()));
        SwitchWizardOff();
        StartWithDefaultTools();
        AddRect({0, 0}, {20, 10}, Selected);
    }
    // Whether a dialog shown since the start holds Text.
    bool Shown(const std::string& Text) const {
        for (const std::string& S : H->Responder().Shown)
            if (S.find(Text) != std::string::npos) return true;
        return false;
    }
    // EXPORT of the job to "part.nc"; whether the program was written.
    bool Export() {
        fs::remove(InDir("part.nc"));
        H->ChooseFile(InDir("part.nc"));
        H->Enter("EXPORT");
        return fs::exists(InDir("part.nc"));
    }
    // The job saved as "job.ydf", its line of Key given Value in the file, and opened.
    void OpenWith(const std::string& Key, const std::string& Value) {
        H->ChooseFile(InDir("job.ydf"));
        H->Enter("SAVEAS");
        std::string Job = ReadFile(InDir("job.ydf"));
        const std::regex Line("(\r\n[ \t]*" + Key + "=)[^\r\n]*");
        ASSERT_TRUE(std::regex_search(Job, Line)) << Key;
        WriteFile("job.ydf", std::regex_replace(Job, Line, "$01" + Value));
        MainVars.FileSaved = true;
        H->ChooseFile(InDir("job.ydf"));
        H->Enter("OPEN");
    }
    // A height of the common machining parameters read Value from a job: told when the
    // job opens (the job then counts as read with a message), and EXPORT refuses it by
    // name and value.
    void HeightReadFromJob(const std::string& Key, const std::string& Name) {
        Begin();
        OpenWith(Key, "-2");
        EXPECT_TRUE(Shown(Key + "=-2")) << Key;
        EXPECT_TRUE(Shown(Name + " -2 mm neleží nad materiálem")) << Key;
        EXPECT_TRUE(MainVars.ReadDamaged) << Key;
        EXPECT_FALSE(Export()) << Key;
        EXPECT_TRUE(Shown("Program nebyl zapsán: " + Name + " -2 mm neleží nad materiálem")) << Key;
        EXPECT_TRUE(TCmdHarness::LogHas("Err:Export refused, height not above the material (" + Key + "=-2)"));
    }

    // A prompt of a command and the answers it must ask again for: the lines that reach
    // it (with the rectangle selected when Select), the need the prompt names, answers
    // that do not read, one that does and the lines that end the command after it.
    struct TPrompt {
        const char* Name;
        bool Select;
        Lines Before;
        std::string Need;
        Lines Bad;
        std::string Good;
        Lines After;
    };
    // Every bad answer asks the same prompt again, naming the need, with the answer marked
    // in the echo line and nothing changed or asked; the command then ends as if only the
    // good answer had been typed.
    void AsksAgain(const TPrompt& P) {
        SCOPED_TRACE(P.Name);
        Begin(P.Select);
        Run(P.Before);
        Run({P.Good});
        Run(P.After);
        H->Esc();
        const Lines Meant = H->DumpLines();

        Begin(P.Select);
        Run(P.Before);
        const std::string Keyword = MainVars.Command[0];
        const std::string Prompt = H->Prompt();
        const std::string Words = Prompt.substr(0, Prompt.find('>'));
        const Lines Drawn = H->DumpLines();
        const size_t Dialogs = H->Responder().Shown.size();
        for (const std::string& Bad : P.Bad) {
            SCOPED_TRACE(Bad);
            const std::string Asked = H->Prompt();
            H->Enter(Bad);
            ASSERT_GE(MainVars.ComCnt, 0) << "the command ended";
            EXPECT_EQ(MainVars.Command[0], Keyword);
            // A number beyond what the program holds is named as such before the need.
            const std::string TooLarge = Bad.rfind("1e5000", 0) == 0 ? "„1E5000“ je příliš velké číslo; " : "";
            EXPECT_EQ(H->Prompt(), Words + " (" + TooLarge + P.Need + ")>");
            EXPECT_EQ(H->Echo(), Asked + Bad + " = INVALID");
            EXPECT_EQ(H->DumpLines(), Drawn);
            EXPECT_EQ(H->Responder().Shown.size(), Dialogs);
        }
        Run({P.Good});
        Run(P.After);
        H->Esc();
        EXPECT_EQ(H->DumpLines(), Meant);
    }
    void EveryPromptAsksAgain(const std::vector<TPrompt>& Prompts) {
        for (const TPrompt& P : Prompts) AsksAgain(P);
    }
};

// Answers a prompt cannot read, by what it asks for: a point is two numbers, each an
// expression of the four operators without units or a second point.
const Lines BadNumbers = {"abc", "3mm", "2.5.", "3/", "Ø2", "5*-2", "8/0", "1 2", "0 5", "10 20", "1e5000", "-"};
const Lines BadPoints = {"abc", "100.100", "5", "x 5", "5 x", "@", "<", "@<", "3mm 2", "1e5000 0", "2000000 0",
                         "Ø2 2", "2.5. 1", "1 3/", "10 20 30", "@1 2 3"};
Lines Plus(Lines A, const Lines& B) {
    A.insert(A.end(), B.begin(), B.end());
    return A;
}
const Lines BadPositive = Plus(BadNumbers, {"0", "-2", "-0.001", "2-2"});

using TPrompt = ValuesTold::TPrompt;

std::vector<TPrompt> PointPrompts() {
    const Lines B = BadPoints;
    const std::string N = PointNeed;
    return {
        {"POINT", false, {"POINT"}, N, B, "5 5", {}},
        {"LINE from", false, {"LINE"}, N, B, "0 0", {"10 0", ""}},
        {"LINE to", false, {"LINE", "0 0"}, N, B, "10 0", {""}},
        {"ARC start", false, {"ARC"}, N, B, "0 0", {"10 0", "5"}},
        {"ARC end", false, {"ARC", "0 0"}, N, B, "10 0", {"5"}},
        {"CIRCLE centre", false, {"CIRCLE"}, N, B, "0 0", {"5"}},
        {"RECTANGLE first", false, {"RECTANGLE"}, N, B, "0 0", {"5 5"}},
        {"RECTANGLE second", false, {"RECTANGLE", "0 0"}, N, B, "5 5", {}},
        {"POLYLINE start", false, {"POLYLINE"}, N, B, "0 0", {"10 0", "", ""}},
        {"DIMHOR first", false, {"DIMHOR"}, N, B, "0 0", {"10 0", "5 5", ""}},
        {"DIMHOR second", false, {"DIMHOR", "0 0"}, N, B, "10 0", {"5 5", ""}},
        {"DIMHOR line", false, {"DIMHOR", "0 0", "10 0"}, N, B, "5 5", {""}},
        {"DIMANGLE vertex", false, {"DIMANGLE"}, N, B, "0 0", {"10 0", "0 10", "5 5", ""}},
        {"DIMANGLE first", false, {"DIMANGLE", "0 0"}, N, B, "10 0", {"0 10", "5 5", ""}},
        {"DIMANGLE second", false, {"DIMANGLE", "0 0", "10 0"}, N, B, "0 10", {"5 5", ""}},
        {"DIMANGLE line", false, {"DIMANGLE", "0 0", "10 0", "0 10"}, N, B, "5 5", {""}},
        {"DIMLEADER from", false, {"DIMLEADER"}, N, B, "0 0", {"10 0", "", "AB"}},
        {"DIMLEADER to", false, {"DIMLEADER", "0 0"}, N, B, "10 0", {"", "AB"}},
        {"MOVE from", true, {"MOVE", ""}, N, B, "0 0", {"5 5"}},
        {"MOVE to", true, {"MOVE", "", "0 0"}, N, B, "5 5", {}},
        {"ALIGN to", true, {"ALIGN", ""}, N, B, "5 5", {}},
        {"COPY from", true, {"COPY", ""}, N, B, "0 0", {"5 5", ""}},
        {"COPY to", true, {"COPY", "", "0 0"}, N, B, "5 5", {""}},
        {"POLARARR centre", true, {"POLARARR", ""}, N, B, "0 0", {}},
        {"ROTATE centre", true, {"ROTATE", ""}, N, B, "0 0", {"90"}},
        {"MIRROR first", true, {"MIRROR", ""}, N, B, "0 0", {"0 10"}},
        {"MIRROR second", true, {"MIRROR", "", "0 0"}, N, B, "0 10", {}},
        {"SCALE base", true, {"SCALE", ""}, N, B, "0 0", {"2"}},
        {"CHANGESTART", false, {"CHANGESTART"}, N, B, "20 5", {""}},
        {"BREAK object", false, {"BREAK"}, N, B, "20 5", {"20 8", ""}},
        {"BREAK where", false, {"BREAK", "20 5"}, N, B, "20 8", {""}},
        {"TRIM", false, {"TRIM", ""}, N, B, "20 5", {""}},
        {"EXTEND", false, {"EXTEND", ""}, N, B, "20 5", {""}},
        {"FILLETONE corner", false, {"FILLETONE", "2"}, N, B, "0 0", {""}},
        {"OFFSET side", true, {"OFFSET", "2", ""}, N, B, "5 5", {""}},
        {"TEXT", false, {"TEXT"}, N, B, "5 5", {"AB"}},
        {"CLIPCOPY base", true, {"CLIPCOPY", ""}, N, B, "0 0", {}},
        {"CLIPPASTE", false, {"CLIPPASTE"}, N, B, "0 0", {}},
        {"DIST from", false, {"DIST"}, N, B, "0 0", {"3 4"}},
        {"DIST to", false, {"DIST", "0 0"}, N, B, "3 4", {}},
        {"ZOOMW first", false, {"ZOOMW"}, N, B, "0 0", {"10 10"}},
        {"ZOOMW second", false, {"ZOOMW", "0 0"}, N, B, "10 10", {}},
        {"BRIDGE position", false, {"BRIDGE", "2"}, N, B, "20 5", {""}},
        {"INTELIHATCH point", false, {"INTELIHATCH", "2", "45"}, N, B, "5 5", {""}},
        {"INTELIMEANDR point", false, {"INTELIMEANDR"}, N, B, "5 5", {""}},
    };
}

std::vector<TPrompt> NumberPrompts() {
    const std::string Number = "číslo", Positive = "číslo větší než 0", Angle = "úhel ve stupních";
    return {
        {"FILLETONE radius", false, {"FILLETONE"}, Number, BadNumbers, "2", {"0 0", ""}},
        {"CHAMFERONE distance", false, {"CHAMFERONE"}, Number, BadNumbers, "2", {"0 0", ""}},
        {"FILLETALL radius", true, {"FILLETALL"}, Number, BadNumbers, "2", {""}},
        {"CHAMFERALL distance", true, {"CHAMFERALL"}, Number, BadNumbers, "2", {""}},
        {"FILLETOFFS distance", true, {"FILLETOFFS"}, Number, BadNumbers, "2", {""}},
        {"OFFSET distance", true, {"OFFSET"}, Number, BadNumbers, "2", {"", "5 5", ""}},
        {"BRIDGE width", false, {"BRIDGE"}, Positive, BadPositive, "2", {"20 5", ""}},
        {"HATCH spacing", true, {"HATCH", ""}, Positive, BadPositive, "2", {"45"}},
        {"INTELIHATCH spacing", false, {"INTELIHATCH"}, Positive, BadPositive, "2", {"45", ""}},
        {"HATCH angle", true, {"HATCH", "", "2"}, Angle, BadNumbers, "45", {}},
        {"INTELIHATCH angle", false, {"INTELIHATCH", "2"}, Angle, BadNumbers, "45", {""}},
        {"TOPOS", true, {"TOPOS", ""}, "celé číslo", {"abc", "1.5", "2x", "1 2", "0 5", "1e3"}, "1", {}},
        {"MARK count", true, {"MARK"}, "počet bodů: celé číslo od 3 do 1000000",
         {"abc", "2", "-5", "1e12", "2.5", "3.5", "4,5", "3 4"},
         "5", {""}},
        {"ADDCHAR", false, {"ADDCHAR"}, "číslo znaku 1 až 255", {"abc", "0", "300", "1 2", "-65"}, "65", {}},
    };
}

// Prompts that take either a number or a point (a click types one).
std::vector<TPrompt> EitherPrompts() {
    const std::string Radius = "číslo, nebo " + PointNeed;
    const Lines BadRadius = {"abc", "3mm", "x 5", "5 x", "@", "1e5000", "2.5."};
    return {
        {"ARC radius", false, {"ARC", "0 0", "10 0"}, Radius, BadRadius, "5", {}},
        {"CIRCLE radius", false, {"CIRCLE", "0 0"}, "číslo větší než 0, D a průměr, nebo " + PointNeed,
         {"abc", "0", "D0", "Dx", "D", "x 5", "0 0", "1e5000"}, "5", {}},
        {"POLYLINE radius", false, {"POLYLINE", "0 0", "10 0"}, Radius, BadRadius, "5", {""}},
        {"POLYLINE next", false, {"POLYLINE", "0 0"}, PointNeed + ", nebo t, n, l, u", {"abc", "5", "x 5", "@", "1e5000 0"},
         "10 0", {"", ""}},
        {"ROTATE angle", true, {"ROTATE", "", "0 0"}, "úhel ve stupních, nebo " + PointNeed,
         {"abc", "x 5", "3/", "1e5000", "90°"}, "90", {}},
        {"SCALE factor", true, {"SCALE", "", "0 0"}, "číslo různé od 0, nebo dvě čísla „x y“ větší než 0",
         {"abc", "0", "-1 2", "0 0", "2 x", "2x"}, "2", {}},
        {"SIZE", true, {"SIZE", ""}, "dvě čísla „x y“ větší než 0, jedno z nich může být ?",
         {"abc", "5", "0 5", "? x", "x ?", "-1 -1", "? 0"}, "40 30", {}},
    };
}

struct TToldRow {
    const char* Name;
    std::function<void(ValuesTold&)> Scenario;
};

void PrintTo(const TToldRow& R, std::ostream* Os) { *Os << R.Name; }

const std::vector<TToldRow>& ToldRows() {
    static const std::vector<TToldRow> Rows = {
        {"ClearanceAboveTheMaterialReadFromAJob",
         [](ValuesTold& T) { T.HeightReadFromJob("PrejezdNadMat", "výška přejezdu nad materiálem"); }},
        {"ClearanceAboveTheClampsReadFromAJob",
         [](ValuesTold& T) { T.HeightReadFromJob("PrejezdNadUpin", "výška přejezdu nad upínkami"); }},
        {"PlungeHeightReadFromAJob",
         [](ValuesTold& T) { T.HeightReadFromJob("VyskaZapichRez", "výška zápichu k řezu"); }},
        // A width not above 0 is asked for again before the question about the operation
        // the bridge would stop from generating; the bridge is then made as typed.
        {"BridgeWidthNotAboveZero",
         [](ValuesTold& T) {
             T.StartWithContours(1);
             TObjHeader* Path = ValuesTold::AddRect({0, 0}, {20, 10}, false);
             CamOpAddChild(Path, 0);
             T.Run({"BRIDGE", "-2"});
             EXPECT_EQ(T.H->Prompt(), "Šířka můstku (číslo větší než 0)>");
             EXPECT_TRUE(T.H->Responder().Shown.empty());
             EXPECT_EQ(OpList.CamCnt, 1);
             T.H->Answer(mrYes);
             T.Run({"2", "10 0"});
             EXPECT_TRUE(T.Shown("nebude možné editovat ani regenerovat"));
             EXPECT_TRUE(OpList.Cam[0].Fixed);
             ASSERT_NE(MainVars.DataStart, nullptr);
             for (TObjHeader* p = MainVars.DataStart; p; p = p->Next)
                 EXPECT_FALSE(AsPline(p)->PlineFlags & PlineClosed) << "no bridge was cut";
             EXPECT_TRUE(TCmdHarness::LogHas("Sys:Bridge pos X:10 Y:0)"));
         }},
        // A length multiplier below 0 would turn every depth into a height and every
        // clearance into a plunge.
        {"NegativeCoordinateMultiplierOfTheProfile",
         [](ValuesTold& T) {
             T.Begin();
             T.WriteFile("Gcode.cfg", GcodeCfgText("NasobitelSouradnic='-1'\r\n"));
             EXPECT_FALSE(T.Export());
             EXPECT_TRUE(T.Shown("NasobitelSouradnic"));
             EXPECT_TRUE(TCmdHarness::LogHas("Err:Gcode CFG value refused (NasobitelSouradnic=-1)"));
         }},
        // One number where a point needs two: the measure asks again, keeping its log line.
        {"PointPromptAnsweredWithOneNumber",
         [](ValuesTold& T) {
             T.Begin();
             T.Run({"DIST", "100.100"});
             EXPECT_EQ(T.H->Prompt(), "Odkud (" + PointNeed + ")>");
             EXPECT_EQ(T.H->Echo(), "Odkud>100.100 = INVALID");
             EXPECT_TRUE(TCmdHarness::LogHas("Err:Wrong pickpoint (100.100)"));
             T.Run({"0 0", "3 4"});
             EXPECT_EQ(T.H->Echo().rfind("d=5.000", 0), 0u) << T.H->Echo();
         }},
        // Corners a fillet or a chamfer does not fit into stay sharp, and are counted: a
        // 20 x 10 rectangle takes a radius of 20 at none of its corners, a 100 x 100 one
        // at all of them; a circle has no corner.
        {"CornersLeftSharpAreCounted",
         [](ValuesTold& T) {
             for (const char* Key : {"FILLETALL", "CHAMFERALL"}) {
                 SCOPED_TRACE(Key);
                 T.Begin(true);
                 T.Run({"CIRCLE", "200 200", "5"});
                 ValuesTold::AddRect({30, 0}, {130, 100}, true);
                 for (TObjHeader* p = MainVars.DataStart; p; p = p->Next) p->Flags |= FlagSelected;
                 T.Run({Key, "20", ""});
                 EXPECT_EQ(ValuesTold::Drawing().size(), 3u);
                 EXPECT_TRUE(T.Shown(std::string(Key[0] == 'F' ? "Zaoblení" : "Zkosení") +
                                     " se nevešlo do 4 rohů, zůstaly ostré."));
                 EXPECT_TRUE(TCmdHarness::LogHas("Sys:Corners left sharp (4)"));
             }
             T.Begin();
             T.Run({"FILLETONE", "20", "0 0"});
             EXPECT_TRUE(T.Shown("Zaoblení se nevešlo do 1 rohu, zůstal ostrý."));
             T.H->Esc();
             const size_t Told = T.H->Responder().Shown.size();
             T.Run({"FILLETONE", "2", "0 0"});
             EXPECT_EQ(T.H->Responder().Shown.size(), Told) << "a fillet that fits is not told";
         }},
        // A dimension text longer than a text record holds is cut and told, as TEXT does.
        {"DimensionTextBeyond255Characters",
         [](ValuesTold& T) {
             T.Begin();
             T.Run({"DIMHOR", "0 0", "10 0", "5 5"});
             // The measured length stands offered on the line; the typed text follows it.
             const std::string Offered = T.H->Prompt().substr(T.H->Prompt().find('>') + 1);
             const std::string N = std::to_string(Offered.size() + 300);
             T.Run({std::string(300, 'A')});
             EXPECT_TRUE(T.Shown("Text má " + N + " znaků, ponechalo se prvních 255."));
             EXPECT_TRUE(TCmdHarness::LogHas("Err:Text cut to 255 characters (" + N + ")"));
         }},
        // A paste of what is no copy of the program's objects, or of a text whose font is
        // not installed, says so.
        {"PasteOfNoObjectsOrOfAMissingFont",
         [](ValuesTold& T) {
             T.Begin();
             for (const char* Clip : {"hello\r\nworld\r\n", "BasePoint= x=0 y=0\r\n", ""}) {
                 SCOPED_TRACE(Clip);
                 const size_t Before = ValuesTold::Drawing().size();
                 const size_t Told = T.H->Responder().Shown.size();
                 Desktop().SetClipboardText(Clip);
                 T.Run({"CLIPPASTE", "0 0"});
                 EXPECT_EQ(ValuesTold::Drawing().size(), Before);
                 ASSERT_EQ(T.H->Responder().Shown.size(), Told + 1);
                 EXPECT_NE(T.H->Responder().Shown.back().find("Schránka neobsahuje objekty programu, nic nebylo vloženo."),
                           std::string::npos);
             }
             T.Run({"TEXT", "50 50", "AB"});
             TObjHeader* Text = MainVars.DataEnd;
             ASSERT_EQ(Text->Type, ObjText);
             Text->Flags |= FlagSelected;
             T.Run({"CLIPCOPY", "", "0 0"});
             const std::string Copied = Desktop().ClipboardText();
             const std::regex Font("(\r\n[ \t]*Font=)[^\r\n]*");
             ASSERT_TRUE(std::regex_search(Copied, Font));
             Desktop().SetClipboardText(std::regex_replace(Copied, Font, "$01CHYBI.SHP"));
             const size_t Told = T.H->Responder().Shown.size();
             T.Run({"CLIPPASTE", "10 0"});
             ASSERT_EQ(MainVars.DataEnd->Type, ObjText);
             EXPECT_NE(MainVars.DataEnd, Text);
             ASSERT_EQ(T.H->Responder().Shown.size(), Told + 1);
             EXPECT_NE(T.H->Responder().Shown.back().find("byly nahrazeny fontem YF01.SHP"), std::string::npos);
             EXPECT_TRUE(TCmdHarness::LogHas("Err:Missing font, using YF01.shp"));
         }},
        {"EveryPointPromptAsksAgain", [](ValuesTold& T) { T.EveryPromptAsksAgain(PointPrompts()); }},
        {"EveryNumberPromptAsksAgain", [](ValuesTold& T) { T.EveryPromptAsksAgain(NumberPrompts()); }},
        {"EveryNumberOrPointPromptAsksAgain", [](ValuesTold& T) { T.EveryPromptAsksAgain(EitherPrompts()); }},
    };
    return Rows;
}

class ValuesToldRow : public ValuesTold, public ::testing::WithParamInterface<TToldRow> {};

TEST_P(ValuesToldRow, IsToldNotKept) { GetParam().Scenario(*this); }

INSTANTIATE_TEST_SUITE_P(Values, ValuesToldRow, ::testing::ValuesIn(ToldRows()),
                         [](const ::testing::TestParamInfo<TToldRow>& I) { return std::string(I.param.Name); });

}  // namespace
