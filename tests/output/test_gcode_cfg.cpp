// The post-processor file "Gcode.cfg": key and value syntax, conversions by field
// type, and values not of their key's kind or no machine program can be made with
// refused by name.
#include <gtest/gtest.h>

#include "core/UniLog.h"
#include "output/GcodeCfg.h"
#include "support/GcodeCfgText.h"
#include "support/CmdHarness.h"
#include "support/Fixture.h"

namespace {

using GcodeCfgTest = KestrilonTest;

TGcodeConfig Apply(const std::string& Text, std::vector<std::string>* Refused = nullptr) {
    TGcodeConfig c;
    std::vector<std::string> r;
    ApplyGcodeCfgText(Text, c, Refused ? *Refused : r);
    return c;
}

TEST_F(GcodeCfgTest, LinesGiveKeyAndValue) {
    const struct {
        const char* Line;
        bool Ok;
        const char* Key;
        const char* Value;
    } Cases[] = {
        {"Posuv='G01'", true, "Posuv", "G01"},
        {"Posuv = 'G01'", true, "Posuv ", ""},  // the blank after "=" is taken as the opening quote
        {"Posuv='G01", true, "Posuv", ""},          // no closing quote: empty
        {"Posuv=", true, "Posuv", ""},
        {"a=b=c'", true, "a", "=c"},
        {"no equals sign", false, "", ""},
    };
    for (const auto& c : Cases) {
        SCOPED_TRACE(c.Line);
        std::string k, v;
        ASSERT_EQ(ParseGcodeCfgLine(c.Line, k, v), c.Ok);
        if (!c.Ok) continue;
        EXPECT_EQ(k, c.Key);
        EXPECT_EQ(v, c.Value);
    }
}

TEST_F(GcodeCfgTest, ValuesConvertByFieldType) {
    const TGcodeConfig d;
    EXPECT_EQ(Apply("InkrementRadku='10'\n").InkrementRadku, 10);
    EXPECT_EQ(Apply("InkrementRadku='x'\n").InkrementRadku, d.InkrementRadku);
    EXPECT_TRUE(Apply("RozkladRychloposuvu='tRuE'\n").RozkladRychloposuvu);
    EXPECT_FALSE(Apply("RozkladRychloposuvu='False'\n").RozkladRychloposuvu);
    EXPECT_EQ(Apply("StylOblouku='p'\n").StylOblouku, "P");
    EXPECT_EQ(Apply("StylOblouku=''\n").StylOblouku, "");
    EXPECT_EQ(Apply("NasobitelRychlosti='60'\n").NasobitelRychlosti, 60);
    EXPECT_EQ(Apply("OdchylkaSecny='0,05'\n").OdchylkaSecny, 0.05L);
    EXPECT_EQ(Apply("OddelovacKomentare=''\r\nCislovaniRadku=''").CislovaniRadku, "");
    // A blank around "=" makes another key; a repeated key takes its last value.
    EXPECT_EQ(Apply("Posuv ='G01'\n").Posuv, "G1");
    EXPECT_EQ(Apply("Posuv='G01'\nPosuv='G1.'\n").Posuv, "G1.");
    // A CR alone ends a line, as the CRs before an LF do (a key cut by one is no key); the
    // last line needs no line end.
    EXPECT_EQ(Apply("Pos\ruv='G01'\r\n").Posuv, "G1");
    EXPECT_EQ(Apply("StylPosuvu='1'\rPosuv='G01'\r\r\nCislovaniRadku=''\r").Posuv, "G01");
    EXPECT_EQ(Apply("Posuv='G2'\r\nPosuv='G3'").Posuv, "G3");
}

TEST_F(GcodeCfgTest, ValuesNoProgramCanBeMadeWithAreRefusedByName) {
    const char* Cases[] = {
        "DesetinnychMistSouradnic='1000000'", "DesetinnychMistRychlosti='-1'", "NasobitelSouradnic='0'",
        // A negative length multiplier would turn every depth into a height.
        "NasobitelSouradnic='-1'",
        "NasobitelRychlosti='-60'",           "NasobitelOtacek='1e99'",        "StylPosuvu='2'",
        "OdchylkaSecny='0'",                  "OdchylkaSecny='-0.01'",         "DesetinnychMistSouradnic='0'",
        // Read as strictly as the keys: the value is one of its kind, whole.
        "RozkladRychloposuvu='1'",            "StylOblouku='polomer'",         "NasobitelRychlosti='6O'",
        "InkrementRadku='x'",
    };
    const TGcodeConfig d;
    for (const char* line : Cases) {
        SCOPED_TRACE(line);
        ResetLog();
        std::vector<std::string> refused;
        const TGcodeConfig c = Apply(std::string(line) + "\n", &refused);
        const std::string text = line, key = text.substr(0, text.find('='));
        const std::string value = text.substr(key.size() + 2, text.size() - key.size() - 3);
        ASSERT_EQ(refused.size(), 1u);
        EXPECT_NE(refused[0].find(key), std::string::npos);
        EXPECT_TRUE(TCmdHarness::LogHas("Err:Gcode CFG value refused (" + key + "=" + value + ")"));
        EXPECT_EQ(c.DesetinnychMistSouradnic, d.DesetinnychMistSouradnic);
        EXPECT_EQ(c.NasobitelSouradnic, d.NasobitelSouradnic);
        EXPECT_EQ(c.StylVymeny, d.StylVymeny);
        EXPECT_EQ(c.OdchylkaSecny, d.OdchylkaSecny);
        EXPECT_EQ(c.InkrementRadku, d.InkrementRadku);
    }
}

// What a control can run is accepted, also where it looks unusual.
TEST_F(GcodeCfgTest, ValuesThatWriteARunnableProgramAreAccepted) {
    std::vector<std::string> refused;
    const TGcodeConfig c = Apply("StylVymeny='4'\nCislovaniRadku=''\nInkrementRadku='-10'\nNasobitelSouradnic='1000'\n"
                                 "DesetinnychMistSouradnic='0'\nOdchylkaSecny='0.00001'\nRychlostPosuvu=''\n",
                                 &refused);
    EXPECT_TRUE(refused.empty()) << refused.front();
    EXPECT_EQ(c.StylVymeny, 4);
    EXPECT_EQ(c.InkrementRadku, -10);
    EXPECT_EQ(c.NasobitelSouradnic, 1000);  // micrometres: whole numbers suffice
    EXPECT_EQ(c.DesetinnychMistSouradnic, 0);
    EXPECT_EQ(c.OdchylkaSecny, 0.00001L);
    EXPECT_EQ(Apply("StylVymeny='-1'\n").StylVymeny, -1);
    // With no feed word at all no feed move could run.
    const TGcodeConfig none = Apply("RychlostPosuvu=''\nRychlostZapichu=''\n", &refused);
    ASSERT_EQ(refused.size(), 1u);
    EXPECT_NE(refused[0].find("RychlostPosuvu"), std::string::npos);
    EXPECT_EQ(none.RychlostPosuvu, "F");
}

TEST_F(GcodeCfgTest, MissingFileKeepsTheDefaults) {
    TGcodeConfig c;
    c.Posuv = "changed";
    TGcodeCfgRead read = LoadGcodeCfg(c);
    EXPECT_EQ(c.Posuv, "G1");
    EXPECT_TRUE(TCmdHarness::LogHas("Err:FAILED Load Gcode CFG, file not exist (" + InDir("Gcode.cfg") + ")"));
    // The user learns it too, not only the log; the export goes on.
    EXPECT_FALSE(read.Refused());
    ASSERT_EQ(read.Warnings.size(), 1u);
    EXPECT_NE(read.Warnings[0].find("Gcode.cfg v adresáři programu chybí"), std::string::npos);
    WriteFile("Gcode.cfg", GcodeCfgText("Posuv='G01'\r\n"));
    read = LoadGcodeCfg(c);
    EXPECT_EQ(c.Posuv, "G01");
    EXPECT_TRUE(read.Warnings.empty());
    EXPECT_FALSE(read.Refused());
}

}  // namespace
