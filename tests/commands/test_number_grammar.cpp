// One grammar for a number: the same text typed into a dialog's field, answered to a
// prompt of the command line, or written into the settings, a job's drawing or the tool
// sections of a job gives the same value, or is refused (a file's reading names it with
// its line), on every road.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "core/Glob.h"
#include "core/MainVars.h"
#include "core/NumberField.h"
#include "core/NumberGrammar.h"
#include "core/ObjRecords.h"
#include "core/ReadNotes.h"
#include "core/SetCfg.h"
#include "core/UniWalk.h"
#include "formats/ReadResult.h"
#include "formats/UniYDF.h"
#include "shell/DefaultCfg.h"
#include "support/CmdTest.h"
#include "tools/ToolSectionLines.h"

namespace {

struct TCase {
    const char* Text;
    bool Ok;
    long double Value = 0;
};

// The grammar by its cases: a decimal comma or point, a sign, an exponent, sums from the
// left, blanks around the text and between groups of three digits of the whole part.
const TCase RealCases[] = {
    {"1 000", true, 1000},       {"12 345,5", true, 12345.5L}, {"1 000 000", true, 1e6L},
    {"1,5", true, 1.5L},         {"0.25", true, 0.25L},        {"-2,75", true, -2.75L},
    {"+3", true, 3},             {"1e3", true, 1000},          {"2,5E-1", true, 0.25L},
    {"2*3+1", true, 7},          {"1 000/4", true, 250},       {" 7 ", true, 7},
    {"0 5", false},              {"10 20", false},             {"1 2", false},
    {"1000 000", false},         {"0 500", false},             {"1 00", false},
    {"1 000 00", false},         {"1,5 5", false},             {"- 5", false},
    {"10 + 5", false},           {"", false},                  {"abc", false},
    {"2.5mm", false},            {"5 abc", false},             {"1.2.3", false},
    {"3/", false},               {"8/0", false},               {"1e5000", false},
    {"0x10", false},             {"inf", false},
};

// A whole number: digits only, a sign, blanks between groups of three.
const TCase WholeCases[] = {
    {"1 000", true, 1000}, {"007", true, 7}, {"12", true, 12}, {"+3", true, 3}, {" 5 ", true, 5},
    {"1,5", false},        {"4.0", false},   {"1e3", false},   {"2*3", false},  {"0 5", false},
    {"12 34", false},      {"1 0000", false}, {"abc", false},  {"", false},
};

bool Same(Extended A, Extended B) { return std::fabs(A - B) <= 1e-12L * std::max<Extended>(1, std::fabs(B)); }

class NumberGrammarRoads : public CmdTest {
protected:
    void SetUp() override {
        CmdTest::SetUp();
        Start();
    }
    // The settings block of "Default.cfg" with Line: false when the value was told
    // (named by its line), else the value in V.
    bool FromSettings(const std::string& Line, Extended& V, int32_t* Whole = nullptr) {
        WriteFile("Default.cfg", "Ver=2.5 beta 6\r\nSETUP\r\n  " + Line + "\r\nENDSETUP\r\n");
        Glob.StockSize.x = -77;
        Glob.BackColor = 77;
        TReadNotes Notes;
        Notes.Whole = false;  // only the line given
        EXPECT_TRUE(FileToGlobalCfg(DefaultCfgPath(), &Notes));
        if (!Notes.Empty()) {
            EXPECT_NE(Notes.Text().find("řádek 3:"), std::string::npos) << Notes.Text();
            return false;
        }
        V = Whole ? Extended(int32_t(Glob.BackColor)) : Glob.StockSize.x;
        return true;
    }
    // A point of a job's drawing at x = Text: false when the reading told the line or
    // refused the job naming it.
    bool FromJob(const std::string& Text, Extended& V) {
        TReadResult R;
        const bool Read = LoadYdfText("/jobs/a.ydf", "OBJECTS\r\nPOINT\r\nStart x=" + Text + " y=1\r\nENDPOINT\r\nENDOBJECTS\r\n",
                                      TYdfLoadOptions{}, R);
        std::string Told;
        for (const std::string& M : R.Messages()) Told += M;
        if (!Read || R.Damaged) {
            EXPECT_NE(Told.find(Read ? "řádek 3" : "line 3"), std::string::npos) << Told;
            return false;
        }
        EXPECT_EQ(Told, "");
        if (!R.First || R.First->Type != ObjPoint) return false;
        V = AsPoint(R.First)->S.x;
        return true;
    }
    // The answer to FILLETONE's radius prompt: false when the prompt asks again.
    bool FromPrompt(const std::string& Text, Extended& V) {
        H->Esc();
        Run({"FILLETONE", Text});
        if (H->Prompt().find("(číslo)") != std::string::npos) return false;
        Mark();
        Run({""});  // no corner: the radius is logged and the command ends
        for (const std::string& L : NewLog())
            if (L.rfind("Usr:Value:", 0) == 0) {
                const TNumberRead R = ReadNumberText(L.substr(10));
                EXPECT_TRUE(R.Ok()) << L;
                V = R.Value;
                return true;
            }
        return false;
    }
    // The position TOPOS puts the last of Count lines at: false when it asks again.
    bool FromWholePrompt(const std::string& Text, Extended& V) {
        H->Esc();
        ClearSelection(MainVars.DataStart);
        MainVars.DataEnd->Flags |= FlagSelected;
        const TObjHeader* Moved = MainVars.DataEnd;
        Run({"TOPOS", "", Text});
        // An empty answer is none: the command ends, as at every prompt.
        if (H->Prompt().find("(celé číslo)") != std::string::npos || Text.find_first_not_of(' ') == std::string::npos)
            return false;
        int At = 1;
        for (const TObjHeader* p = MainVars.DataStart; p && p != Moved; p = p->Next) ++At;
        V = At;
        // Back to the end for the next case.
        H->Esc();
        ClearSelection(MainVars.DataStart);
        const_cast<TObjHeader*>(Moved)->Flags |= FlagSelected;
        Run({"TOEND", ""});
        H->Esc();
        return true;
    }
};

// Every road gives the grammar's value or refuses.
TEST_F(NumberGrammarRoads, TheSameTextReadsTheSameOnEveryRoad) {
    TNumberRule Field;
    Glob.StockSize.x = 0;
    for (const TCase& C : RealCases) {
        SCOPED_TRACE(std::string("\"") + C.Text + "\"");
        const TNumberRead G = ReadNumberText(C.Text);
        ASSERT_EQ(G.Ok(), C.Ok) << NumberFaultText(G.Fault);
        if (C.Ok) EXPECT_EQ(G.Value, Extended(C.Value));
        const auto Road = [&](const char* Name, bool Read, Extended V) {
            SCOPED_TRACE(Name);
            EXPECT_EQ(Read, C.Ok);
            if (Read && C.Ok) EXPECT_TRUE(Same(V, G.Value)) << double(V);
        };
        Extended V = 0;
        bool Read = Field.Read(C.Text, V);
        Road("a dialog's field", Read, V);
        Read = FromPrompt(C.Text, V);
        Road("a prompt", Read, V);
        Read = FromSettings(std::string("StockSizeX=") + C.Text, V);
        Road("the settings", Read, V);
        Read = SecNum(C.Text, V);
        Road("a number of the tool sections", Read, V);
        // A record's number has no exponent (the writer writes none): its mantissa is
        // read and told, as before.
        if (std::string(C.Text).find_first_of("eE") == std::string::npos) {
            Read = FromJob(C.Text, V);
            Road("a job's drawing", Read, V);
        }
    }
}

TEST_F(NumberGrammarRoads, TheSameWholeNumberOnEveryRoad) {
    Glob.LayerDraw = 1;
    for (int i = 0; i < 1100; ++i) AddLine({Extended(i), 0}, {Extended(i), 1}, false);
    TNumberRule Field;
    Field.Whole();
    for (const TCase& C : WholeCases) {
        SCOPED_TRACE(std::string("\"") + C.Text + "\"");
        const TNumberRead G = ReadWholeText(C.Text);
        ASSERT_EQ(G.Ok(), C.Ok) << NumberFaultText(G.Fault);
        if (C.Ok) EXPECT_EQ(G.Value, Extended(C.Value));
        const auto Road = [&](const char* Name, bool Read, Extended V) {
            SCOPED_TRACE(Name);
            EXPECT_EQ(Read, C.Ok);
            if (Read && C.Ok) EXPECT_EQ(V, G.Value);
        };
        Extended V = 0;
        bool Read = Field.Read(C.Text, V);
        Road("a dialog's whole field", Read, V);
        Read = FromWholePrompt(C.Text, V);
        Road("a prompt for a whole number", Read, V);
        int32_t I = 0;
        Read = FromSettings(std::string("BackColor=") + C.Text, V, &I);
        Road("the settings' whole number", Read, V);
        Read = CfgIntReading(C.Text, I);
        Road("the settings' integer reading", Read, I);
    }
}

}  // namespace

// A plain decimal ("-0,250", "7.", "00012") is read in one pass, any other text by the
// grammar's walk: the two give the same value to the last bit, and the same refusal,
// over generated texts of every length around the short reading's limits. A blank in
// front makes the walk read the same text.
TEST(NumberGrammar, APlainDecimalReadsAsTheWalkReadsIt) {
    std::mt19937 rnd(20261216);
    const auto digits = [&](int N) {
        std::string d;
        // Zeros half the time: leading and trailing zeros, and zeros alone ("-0,00").
        for (int i = 0; i < N; ++i) d += char('0' + (rnd() % 2 ? 0 : rnd() % 10));
        return d;
    };
    TNumberForm whole;
    whole.Whole = true;
    for (int k = 0; k < 20000; ++k) {
        std::string t = k % 4 == 0 ? "-" : k % 4 == 1 ? "+" : "";
        t += digits(int(rnd() % 23));
        if (rnd() % 3) t += rnd() % 2 ? "." : ",";
        t += digits(int(rnd() % 31));
        for (const TNumberForm& form : {TNumberForm{}, whole}) {
            const TNumberRead plain = ReadNumberText(t, form), walked = ReadNumberText(" " + t, form);
            ASSERT_EQ(int(plain.Fault), int(walked.Fault)) << t;
            ASSERT_TRUE(plain.Value == walked.Value && std::signbit(plain.Value) == std::signbit(walked.Value)) << t;
        }
    }
}
