// The files an NC export writes besides the name typed (Comagrav's program per layer)
// are checked as the typed name is: one whose name is a link to a file elsewhere, there
// or not yet, is written through only when the user, asked with the place named, says
// so; otherwise the export writes nothing and the files elsewhere stay as they were.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "NcJob.h"
#include "core/MainVars.h"
#include "core/SafeWrite.h"
#include "core/TextFile.h"
#include "core/UniPline.h"
#include "platform/ScriptResponder.h"
#include "support/CmdHarness.h"

namespace {

namespace fs = std::filesystem;

class NcExportLinksTest : public NcCmdTest {
protected:
    void SetUp() override {
        NcCmdTest::SetUp();
        fs::create_directories(InDir("outside"));
        for (int La = 1; La <= 8; ++La) {
            Glob.TabLayer[La].Show = true;
            // Comagrav has no spindle word (the export would list it): no speed asked.
            for (TPruchod& p : Glob.Tool[La].Pruchod) p.Otacky = 0;
            EnPline.LineAdd({0, Extended(La)}, {10, Extended(La)}, uint8_t(La), MainVars.DataStart, MainVars.DataEnd);
        }
    }
    // Where o_T<La>.cnc leads: a file of another user (odd layers) or a name not yet
    // there (even layers).
    std::string Outside(int La) const { return InDir(OutsideName(La)); }
    static std::string OutsideName(int La) {
        return "outside/" + std::string(La % 2 ? "victim" : "none") + std::to_string(La) + ".cnc";
    }
    void Plant() {
        for (int La = 1; La <= 8; ++La) {
            if (La % 2) WriteFile(OutsideName(La), Victim);
            ASSERT_EQ(::symlink(Outside(La).c_str(), InDir("o_T" + std::to_string(La) + ".cnc").c_str()), 0);
        }
    }
    static bool NoTemporary(const std::string& Folder) {
        for (const auto& E : fs::directory_iterator(Folder))
            if (IsTempFileName(E.path().filename().string())) return false;
        return true;
    }
    const std::string Victim = "secret of another user\r\n";
};

TEST_F(NcExportLinksTest, LayerFilesPlantedAsLinksAreWrittenOnlyWhenTheUserSaysSo) {
    Plant();
    // Ano: the programs go under another name; the files elsewhere stay as they were.
    {
        TScriptResponder R;
        R.ExpectSave(InDir("o.cnc"));
        R.ExpectMessage(mrYes, "jsou odkazy");
        R.ExpectSave(InDir("p.cnc"));
        H->Enter("EXPORT");
        EXPECT_TRUE(R.Done());
        for (int La = 1; La <= 8; ++La) {
            EXPECT_TRUE(fs::exists(InDir("p_T" + std::to_string(La) + ".cnc"))) << La;
            EXPECT_EQ(fs::exists(Outside(La)), La % 2 == 1) << La;
        }
    }
    // Zrušit writes nothing; Ne writes through the links, where the question said.
    for (const int Answer : {mrCancel, mrNo}) {
        SCOPED_TRACE(Answer == mrNo ? "through" : "cancel");
        TScriptResponder R;
        R.ExpectSave(InDir("o.cnc"));
        R.ExpectMessage(Answer, "jsou odkazy");
        H->Enter("EXPORT");
        EXPECT_TRUE(R.Done());
        std::string asked;
        for (const std::string& m : R.Shown)
            if (m.find("jsou odkazy") != std::string::npos) asked = m;
        for (int La = 1; La <= 8; ++La) {
            const std::string name = InDir("o_T" + std::to_string(La) + ".cnc");
            EXPECT_NE(asked.find(name + "  ->  " + Outside(La)), std::string::npos) << asked;
            EXPECT_TRUE(fs::is_symlink(name)) << name;
            if (Answer == mrCancel) {
                EXPECT_EQ(fs::exists(Outside(La)), La % 2 == 1) << La;
                if (La % 2) EXPECT_EQ(ReadFile(Outside(La)), Victim) << La;
            } else {
                EXPECT_EQ(ReadFile(Outside(La)).rfind("T" + std::to_string(La) + "M6\r\n", 0), 0u) << La;
            }
        }
        EXPECT_TRUE(TCmdHarness::LogHas("Err:Export file is a link (" + InDir("o_T1.cnc") + ", writes to " +
                                        Outside(1) + ")"));
        EXPECT_FALSE(fs::exists(InDir("o.cnc")));
        EXPECT_TRUE(NoTemporary(InDir("")));
        EXPECT_TRUE(NoTemporary(InDir("outside")));
    }
    // Written through once with the user's word, the links are this program's files:
    // the next export asks only as over any existing file of its set.
    TScriptResponder R;
    R.ExpectSave(InDir("o.cnc"));
    R.ExpectMessage(mrYes, "Přepsat soubor ?");
    H->Enter("EXPORT");
    EXPECT_TRUE(R.Done());
    EXPECT_EQ(R.Shown.back().find("jsou odkazy"), std::string::npos);
}

}  // namespace
