// The user's "Gcode.cfg" there but not readable (too large, a folder or a FIFO in its
// place) or no whole profile (empty, written half, binary, a link to a profile not
// reachable): said so with the reason, naming the file, not called missing, and EXPORT
// writes no program with the built-in settings, whose units and feeds are not the user's;
// the older program of the name typed is removed, and said, so that it is not run in
// place of the one refused.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "core/Glob.h"
#include "core/NumberGrammar.h"
#include "core/TextFile.h"
#include "output/GcodeCfg.h"
#include "output/GcodeProfiles.h"
#include "output/NcOut.h"
#include "platform/ScriptResponder.h"
#include "shell/ProgramFolder.h"
#include "support/CmdTest.h"
#include "support/FieldValues.h"
#include "support/GcodeCfgText.h"
#include "tools/ToolDg.h"
#include "tools/ToolLibFile.h"
#include "tools/UniTType.h"

namespace {

namespace fs = std::filesystem;

class GcodeCfgRefusedTest : public CmdTest {
protected:
    void SetUp() override {
        CmdTest::SetUp();
        WriteProgramFolderFiles(Dir());
        SwitchWizardOff();
        // The program's default tools, so that a profile that is taken writes a program.
        StartWithDefaultTools();
        AddLine(Osy{2, 3}, Osy{12, 3}, false);
    }
    // Gcode.cfg replaced by Kind; the reason the user is to read.
    std::string Plant(const std::string& Kind) {
        const std::string cfg = InDir("Gcode.cfg");
        fs::remove_all(cfg);
        if (Kind == "folder") fs::create_directories(cfg);
        if (Kind == "fifo") {
            EXPECT_EQ(::mkfifo(cfg.c_str(), 0600), 0);
        }
        if (Kind == "folder" || Kind == "fifo") return cfg + " není soubor";
        if (Kind == "large") {
            WriteFile("Gcode.cfg", "Posuv='G1'\r\n");
            EXPECT_EQ(::truncate(cfg.c_str(), off_t(TextFileMaxBytes) + 1), 0);
            return "Soubor " + cfg + " je příliš velký";
        }
        if (Kind == "empty") {
            WriteFile("Gcode.cfg", "");
            return cfg + " je prázdný";
        }
        // The profile the program lays out, cut where a transfer cut it.
        if (Kind == "half") {
            const std::string whole = JoinTextLines(GcodeCfgLines(LinuxCncProfile()));
            WriteFile("Gcode.cfg", whole.substr(0, whole.size() / 2));
            return cfg + " není úplný: nemá ";
        }
        if (Kind == "binary") {
            WriteFile("Gcode.cfg", std::string("\x7f" "ELF\x02\x01\x01\0\0\0\0\0", 12) + std::string(500, '\0'));
            return cfg + " neobsahuje text";
        }
        // A link to the profile on a share that is not mounted.
        EXPECT_EQ(::symlink("/nonexistent-share/profiles/Gcode.cfg", cfg.c_str()), 0);
        return cfg + " je odkaz na /nonexistent-share/profiles/Gcode.cfg, který není dostupný";
    }
};

TEST_F(GcodeCfgRefusedTest, ARefusedProfileIsToldAndNoProgramIsWrittenWithoutIt) {
    for (const char* kind : {"folder", "fifo", "large", "empty", "half", "binary", "dangling"}) {
        SCOPED_TRACE(kind);
        const std::string why = Plant(kind);
        TGcodeConfig c;
        const TGcodeCfgRead read = LoadGcodeCfg(c);
        EXPECT_TRUE(read.Warnings.empty());
        const std::vector<std::string>& refused = read.Refusal;
        ASSERT_EQ(refused.size(), 1u);
        EXPECT_NE(refused[0].find(why), std::string::npos) << refused[0];
        EXPECT_EQ(refused[0].find("chybí"), std::string::npos) << refused[0];
        EXPECT_FALSE(TCmdHarness::LogHas("Err:FAILED Load Gcode CFG, file not exist (" + InDir("Gcode.cfg") + ")"));
        // EXPORT says why, writes nothing and removes the older program.
        WriteFile("part.nc", "older\r\n");
        TScriptResponder R;
        R.ExpectSave(InDir("part.nc"));
        R.ExpectMessage(mrYes, "Přepsat");
        // One message: the reason, then the older program removed.
        R.ExpectMessage(mrOk, why);
        H->Enter("EXPORT");
        EXPECT_TRUE(R.Done());
        EXPECT_NE(R.Shown.back().find("Starší soubor " + InDir("part.nc") +
                                      " byl odstraněn, aby se nespustil místo nového programu"),
                  std::string::npos) << R.Shown.back();
        EXPECT_FALSE(fs::exists(InDir("part.nc")));
        for (const std::string& s : R.Shown) EXPECT_EQ(s.find("vestavěným nastavením"), std::string::npos) << s;
    }
}

// The last line of Cfg that sets Key (counted from 1), the one in force; 0 when none does.
size_t LineOf(const std::string& Cfg, const std::string& Key) {
    const std::vector<std::string> lines = SplitTextLines(Cfg);
    size_t at = 0;
    for (size_t i = 0; i < lines.size(); ++i)
        if (lines[i].rfind(Key + "='", 0) == 0) at = i + 1;
    return at;
}

// Every value of the profile is read as strictly as its key: one that is not of its
// key's kind, or that the writer cannot use, refuses the export naming the file, the
// line, the key and the value; no built-in value takes its place, and the older program
// of the name typed is removed. A decimal comma is read as meant.
TEST_F(GcodeCfgRefusedTest, EveryValueTheWriterCannotUseRefusesTheExport) {
    const struct {
        const char* Key;
        std::vector<const char*> Values;
    } Cases[] = {
        // Blanks stand only between groups of three digits (blanks around a number and a
        // sum are numbers as everywhere).
        {"InkrementRadku", {"x", "", "2x", "1.5", "99999999999", "1 0", "-1", "-10"}},
        // A comment no control reads: one opened by a bracket that nothing closes.
        {"OddelovacKomentare", {"(", " ("}},
        {"NasobitelSouradnic", {"abc", "", "0", "-1", "1e10", "1,0,0", "0 5"}},
        {"DesetinnychMistSouradnic", {"tri", "", "2x", "-1", "99"}},
        {"StylVymeny", {"abc", "", "2.0"}},
        {"StylPosuvu", {"x", "", "2", "-1"}},
        {"NasobitelRychlosti", {"6O", "", "0", "-60", "1e10", "6 0", "60 mm/min"}},
        {"DesetinnychMistRychlosti", {"jedna", "", "-1", "10"}},
        {"NasobitelOtacek", {"x", "", "0", "-1"}},
        {"DesetinnychMistOtacek", {"x", "", "-1", "10"}},
        {"NasobitelProdlev", {"x", "", "0", "2e9"}},
        {"DesetinnychMistProdlev", {"x", "", "-1", "10"}},
        {"OdchylkaSecny", {"x", "", "0", "-0.01", "nan", "inf"}},
        // Keys of a fixed set of values, and the words no program goes without.
        {"RozkladRychloposuvu", {"1", "", "ano"}},
        {"ObloukZ", {"0", "yes"}},
        {"StylOblouku", {"X", "polomer"}},
        {"Rychloposuv", {""}},
        {"Posuv", {""}},
        {"SouradniceX", {""}},
        {"SouradniceY", {""}},
        {"SouradniceZ", {""}},
    };
    // Every key whose built-in value is a number is in the table.
    for (const std::string& line : GcodeCfgLines(TGcodeConfig())) {
        std::string key, value;
        ASSERT_TRUE(ParseGcodeCfgLine(line, key, value));
        char* end = nullptr;
        std::strtold(value.c_str(), &end);
        if (value.empty() || *end) continue;
        bool listed = false;
        for (const auto& c : Cases) listed |= key == c.Key;
        EXPECT_TRUE(listed) << key;
    }
    const std::string cfg = InDir("Gcode.cfg"), target = InDir("part.nc");
    for (const auto& c : Cases) {
        for (const char* v : c.Values) {
            const std::string set = std::string(c.Key) + "='" + v + "'";
            SCOPED_TRACE(set);
            const std::string text = GcodeCfgText(set + "\r\n");
            WriteFile("Gcode.cfg", text);
            WriteFile("part.nc", "older\r\n");
            const TWriteResult r = SaveNc(target, true);
            EXPECT_FALSE(r.Written);
            EXPECT_FALSE(fs::exists(target));
            ASSERT_FALSE(r.Problems.empty());
            const std::string& told = r.Problems[0].Text;
            EXPECT_NE(told.find(cfg + ", řádek " + std::to_string(LineOf(text, c.Key))), std::string::npos) << told;
            EXPECT_NE(told.find("hodnota '" + std::string(v) + "' klíče " + c.Key), std::string::npos) << told;
            EXPECT_NE(told.find("Program " + target + " nebyl zapsán"), std::string::npos) << told;
            EXPECT_NE(r.Problems.back().Text.find("Starší soubor " + target + " byl odstraněn"), std::string::npos);
        }
    }
    // A decimal comma, a sign, an exponent, blanks around and a sum are numbers as meant:
    // 10 mm/s is F600.0.
    Glob.Tool[1].Pruchod[1].Posuv = 10;
    for (const char* v : {"60", "60,0", "+60.", "6e1", "6E+1", " 60 ", "2*30"}) {
        SCOPED_TRACE(v);
        WriteFile("Gcode.cfg", GcodeCfgText(std::string("NasobitelRychlosti='") + v + "'\r\n"));
        const TWriteResult r = SaveNc(target, true);
        ASSERT_TRUE(r.Written) << (r.Problems.empty() ? "" : r.Problems[0].Text);
        EXPECT_NE(ReadFile(target).find("F600.0"), std::string::npos);
    }
}

// Each file the profile names (header, tool change, footer) is read with the profile: one
// that is missing, a folder, unreadable, a link leading nowhere or binary refuses the
// export naming the key, its line and the file; an empty one is the user's choice and is
// taken (written as no line at all).
TEST_F(GcodeCfgRefusedTest, EveryFileTheProfileNamesIsReadOrTheExportIsRefused) {
    const struct {
        const char* Kind;
        const char* Why;  // part of what the user reads; nullptr: taken
    } Kinds[] = {
        {"missing", "neexistuje"},
        {"folder", "není soubor"},
        {"unreadable", "nelze přečíst"},
        {"dangling link", "je odkaz na /nonexistent-share/named.txt, který není dostupný"},
        {"binary", "neobsahuje text"},
        {"empty", nullptr},
    };
    const std::string target = InDir("part.nc");
    for (const char* key : {"Hlavicka", "Vymena", "Paticka"}) {
        for (const auto& k : Kinds) {
            SCOPED_TRACE(std::string(key) + ", " + k.Kind);
            const std::string named = InDir("named.txt");
            fs::remove_all(named);
            const std::string kind = k.Kind;
            if (kind == "folder") fs::create_directories(named);
            if (kind == "unreadable") {
                // A link round in a loop: no reading opens it (not even the super-user's).
                EXPECT_EQ(::symlink("named.txt", named.c_str()), 0);
            }
            if (kind == "dangling link") {
                EXPECT_EQ(::symlink("/nonexistent-share/named.txt", named.c_str()), 0);
            }
            if (kind == "binary") WriteFile("named.txt", std::string("\x7f" "ELF\x02\x01\x01\0\0\0", 10) + std::string(300, '\0'));
            if (kind == "empty") WriteFile("named.txt", "");
            const std::string text = GcodeCfgText(std::string(key) + "='named.txt'\r\n");
            WriteFile("Gcode.cfg", text);
            WriteFile("part.nc", "older\r\n");
            const TWriteResult r = SaveNc(target, true);
            if (!k.Why) {
                ASSERT_TRUE(r.Written) << (r.Problems.empty() ? "" : r.Problems[0].Text);
                const std::string nc = ReadFile(target);
                EXPECT_NE(nc.find("M30"), std::string::npos);
                // An empty tool change file in force: the tool word stands alone.
                if (key == std::string("Vymena")) EXPECT_EQ(nc.find("M6"), std::string::npos) << nc;
                continue;
            }
            EXPECT_FALSE(r.Written);
            EXPECT_FALSE(fs::exists(target));
            ASSERT_FALSE(r.Problems.empty());
            const std::string& told = r.Problems[0].Text;
            EXPECT_NE(told.find(", řádek " + std::to_string(LineOf(text, key)) + ": soubor named.txt, který jmenuje klíč " +
                                key),
                      std::string::npos)
                << told;
            EXPECT_NE(told.find(k.Why), std::string::npos) << told;
        }
    }
}

// As a new user meets it: a profile copied from another machine without its header file,
// and one with the letter O typed for a zero, each refused at EXPORT naming the file and
// the line.
TEST_F(GcodeCfgRefusedTest, ACopiedProfileWithoutItsHeaderOrWithALetterForADigitIsRefused) {
    const std::string cfg = InDir("Gcode.cfg"), shipped = ReadFile(cfg);
    const std::string feeds = "NasobitelRychlosti='60'";
    ASSERT_NE(shipped.find(feeds), std::string::npos);
    std::string typo = shipped;
    typo.replace(typo.find(feeds), feeds.size(), "NasobitelRychlosti='6O'");
    const struct {
        const char* Name;
        std::string Cfg;
        bool WithHeader;
        std::string Told;
    } Cases[] = {
        {"without its header", shipped, false,
         cfg + ", řádek " + std::to_string(LineOf(shipped, "Hlavicka")) + ": soubor " + GcodeHeaderName},
        {"6O for 60", typo, true,
         cfg + ", řádek " + std::to_string(LineOf(shipped, "NasobitelRychlosti")) +
             ": hodnota '6O' klíče NasobitelRychlosti není číslo"},
    };
    for (const auto& c : Cases) {
        SCOPED_TRACE(c.Name);
        WriteFile("Gcode.cfg", c.Cfg);
        if (c.WithHeader) WriteFile(GcodeHeaderName, "G21\r\nG94\r\n");
        else fs::remove(InDir(GcodeHeaderName));
        WriteFile("part.nc", "older\r\n");
        TScriptResponder R;
        R.ExpectSave(InDir("part.nc"));
        R.ExpectMessage(mrYes, "Přepsat");
        R.ExpectMessage(mrOk, c.Told);
        H->Enter("EXPORT");
        EXPECT_TRUE(R.Done());
        EXPECT_NE(R.Shown.back().find("Starší soubor " + InDir("part.nc") + " byl odstraněn"), std::string::npos)
            << R.Shown.back();
        EXPECT_FALSE(fs::exists(InDir("part.nc")));
        EXPECT_TRUE(TCmdHarness::LogHas("Err:FAILED Save NC, Gcode.cfg refused (" + InDir("part.nc") + ")"));
    }
}

// Every number of the profile (each key the writer writes as a number), given each of
// the values people write: read as meant, or refused naming the file, the line, the key
// and the value, which refuses the export (no program is written with another value).
TEST_F(GcodeCfgRefusedTest, EveryNumberOfTheProfileIsReadAsMeantOrRefusedByItsLine) {
    const std::vector<std::string> lines = GcodeCfgLines(TGcodeConfig());
    size_t cases = 0;
    for (size_t at = 0; at < lines.size(); ++at) {
        std::string key, value;
        ASSERT_TRUE(ParseGcodeCfgLine(lines[at], key, value));
        if (!ReadNumberText(value).Ok()) continue;
        for (const TFieldValue& v : FieldValues) {
            SCOPED_TRACE(key + "='" + v.Text + "'");
            std::vector<std::string> changed = lines;
            changed[at] = key + "='" + v.Text + "'";
            TGcodeConfig cfg;
            std::vector<std::string> refused;
            ApplyGcodeCfgText(JoinTextLines(changed), cfg, refused);
            ++cases;
            if (!refused.empty()) {
                ASSERT_EQ(refused.size(), 1u);
                EXPECT_NE(refused[0].find("Gcode.cfg, řádek " + std::to_string(at + 1) + ": hodnota '" + v.Text + "' klíče " + key),
                          std::string::npos)
                    << refused[0];
                continue;
            }
            std::string k, taken;
            ASSERT_TRUE(ParseGcodeCfgLine(GcodeCfgLines(cfg)[at], k, taken));
            EXPECT_TRUE(WrittenAsMeant(taken, v)) << "taken as " << taken;
        }
    }
    EXPECT_GT(cases, 70u);
}

}  // namespace
