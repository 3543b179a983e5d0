// The user's "Gcode.cfg" there but not readable (too large, a folder or a FIFO in its
// place) or no whole profile (empty, written half, binary, a link to a profile not
// reachable): said so with the reason, naming the file, not called missing, and EXPORT
// writes no program with the built-in settings, whose units and feeds are not the user's;
// the older program of the name typed is removed, and said, so that it is not run in
// place of the one refused.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/Glob.h"
#include "core/TextFile.h"
#include "output/GcodeCfg.h"
#include "output/GcodeProfiles.h"
#include "platform/ScriptResponder.h"
#include "shell/ProgramFolder.h"
#include "support/CmdTest.h"

namespace {

namespace fs = std::filesystem;

class GcodeCfgRefusedTest : public CmdTest {
protected:
    void SetUp() override {
        CmdTest::SetUp();
        WriteProgramFolderFiles(Dir());
        SwitchWizardOff();
        Start();
        Glob.TabLayer[1].Show = true;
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
        std::vector<std::string> refused;
        EXPECT_FALSE(LoadGcodeCfg(c, refused));
        ASSERT_EQ(refused.size(), 1u);
        EXPECT_NE(refused[0].find(why), std::string::npos) << refused[0];
        EXPECT_EQ(refused[0].find("chybí"), std::string::npos) << refused[0];
        EXPECT_FALSE(TCmdHarness::LogHas("Err:FAILED Load Gcode CFG, file not exist (" + InDir("Gcode.cfg") + ")"));
        // EXPORT says why, writes nothing and removes the older program.
        WriteFile("part.nc", "older\r\n");
        TScriptResponder R;
        R.ExpectSave(InDir("part.nc"));
        R.ExpectMessage(mrYes, "Přepsat");
        R.ExpectMessage(mrOk, why);
        R.ExpectMessage(mrOk, "Starší soubor " + InDir("part.nc") +
                                  " byl odstraněn, aby se nespustil místo nového programu");
        H->Enter("EXPORT");
        EXPECT_TRUE(R.Done());
        EXPECT_FALSE(fs::exists(InDir("part.nc")));
        for (const std::string& s : R.Shown) EXPECT_EQ(s.find("vestavěným nastavením"), std::string::npos) << s;
    }
}

}  // namespace
