// The files one export writes together (Comagrav's program per layer, the HPGL plot's
// file per pen column) are the job's as a set. Exported twice with the drawing changed
// in between, the second export asks once before it replaces a file of the first, and
// no file of the first that it does not write is left unnamed: the user has it removed
// or kept, and a kept one is named after the write. A write that fails (a full disk, a
// write-protected file, a folder in a file's place) replaces none of the set and names
// every file left standing.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "NcJob.h"
#include "commands/SinumericDg.h"
#include "core/MainVars.h"
#include "core/SafeWrite.h"
#include "core/TextFile.h"
#include "core/UniLang.h"
#include "core/UniPline.h"
#include "formats/FileSet.h"
#include "formats/UniHPGL.h"
#include "output/Comagrav.h"
#include "platform/Controls.h"
#include "platform/ScriptResponder.h"
#include "support/CmdHarness.h"

namespace {

namespace fs = std::filesystem;

// An export of a set, as the user runs it: its name, the file of each slot (a layer, a
// column) and the layer whose object puts something into that slot.
struct TSetOutput {
    const char* Name;
    const char* File;
    std::function<std::string(const std::string& File, int Slot)> SlotFile;
    std::function<int(int Slot)> SlotLayer;
    int Slots;
    bool Plot;  // the pen table dialog comes first; each problem is a box of its own
};

const TSetOutput Outputs[] = {
    {"Comagrav", "s.cnc", [](const std::string& F, int La) { return CncLayerFile(F, La); },
     [](int La) { return La; }, 8, false},
    {"HPGL columns", "s.plt", [](const std::string& F, int Col) { return HpglColumnFile(F, Col); },
     [](int Col) { return (Col - 1) * 8 + 1; }, 8, true},
};

// Answers the script, then every box and list the write tells (how many depends on the
// case) with OK, keeping their texts.
class TToldResponder : public TScriptResponder {
public:
    std::string Told;
    int MessageDlg(const std::string& Caption, const std::string& Msg, TMsgDlgType Type, uint16_t Buttons) override {
        if (Pending() > 0) return TScriptResponder::MessageDlg(Caption, Msg, Type, Buttons);
        Told += Msg + "\n";
        return mrOk;
    }
    int ShowModal(TForm& Form) override {
        if (Pending() > 0 || Form.Name != "ErrorDialog") return TScriptResponder::ShowModal(Form);
        return mrOk;  // its lines are logged as told
    }
};

class ExportSetTest : public NcCmdTest {
protected:
    void SetUp() override {
        NcCmdTest::SetUp();
        for (int La = 1; La <= 64; ++La) {
            Glob.TabLayer[La].Show = true;
            // Comagrav has no spindle word (the export would list it): no speed asked.
            for (TPruchod& p : Glob.Tool[La].Pruchod) p.Otacky = 0;
        }
    }
    // The drawing: a line in each slot of Slots.
    static void Draw(const TSetOutput& O, const std::set<int>& Slots, Extended Y) {
        FreeObjList(MainVars.DataStart, MainVars.DataEnd);
        for (const int s : Slots)
            EnPline.LineAdd({0, Y + s}, {10, Y + s}, uint8_t(O.SlotLayer(s)), MainVars.DataStart, MainVars.DataEnd);
    }
    // EXPORT of O: the save dialog, the pen table (a pen for every layer, a file per
    // column), then the set's question answered Asked (none when 0). What the write told,
    // boxes and the lines of the list, comes back.
    std::string Export(const TSetOutput& O, int Asked = 0, std::string* Question = nullptr, int LinksAsked = 0) {
        TToldResponder R;
        R.ExpectSave(InDir(O.File));
        if (O.Plot)
            R.ExpectModal("HPOutputDialog", [](TForm& F) {
                F.Find<TButton>("BtnFillTab")->Click();
                F.Find<TCheckBox>("ChBoxOnlyOne")->Checked = false;
                return mrOk;
            });
        if (LinksAsked) R.ExpectMessage(LinksAsked, "odkaz");
        if (Asked) R.ExpectMessage(Asked, "");
        Mark();
        H->Enter("EXPORT");
        EXPECT_TRUE(R.Done());
        if (Question)
            for (const std::string& m : R.Shown)
                if (m.rfind("message:", 0) == 0) {
                    *Question = m;
                    break;
                }
        for (const std::string& l : NewLog())
            if (l.rfind("Sys:Export told: ", 0) == 0) R.Told += l + "\n";
        return R.Told;
    }
    std::string Slot(const TSetOutput& O, int S) const { return O.SlotFile(InDir(O.File), S); }
    static uint64_t Inode(const std::string& F) {
        struct stat st;
        return ::lstat(F.c_str(), &st) == 0 ? uint64_t(st.st_ino) : 0;
    }
    void ExpectNoTemporary() {
        for (const auto& E : fs::directory_iterator(InDir("")))
            EXPECT_FALSE(IsTempFileName(E.path().filename().string())) << E.path();
    }
};

std::set<int> Subset(std::mt19937& G, int Slots) {
    std::set<int> s;
    while (s.empty())
        for (int i = 1; i <= Slots; ++i)
            if (G() % 3 == 0) s.insert(i);
    return s;
}

// Exported twice, the slots changed in between (a layer emptied, a column given up,
// another one new): one question before anything is replaced, naming each file of the
// first export that the second replaces and each it does not write; every answer does
// what it said, and afterwards every file of the set's names is either written by the
// second export or named to the user.
TEST_F(ExportSetTest, ExportedAgainAsksOnceAndLeavesNoFileOfTheEarlierExportUnnamed) {
    std::mt19937 gen(118);
    for (const TSetOutput& O : Outputs) {
        // The case first: four layers, one emptied; then generated ones.
        std::vector<std::pair<std::set<int>, std::set<int>>> cases{{{2, 5, 6, 8}, {2, 6, 8}}};
        for (int i = 0; i < 5; ++i) {
            std::set<int> a = Subset(gen, O.Slots);
            cases.emplace_back(a, Subset(gen, O.Slots));
        }
        for (size_t c = 0; c < cases.size(); ++c) {
            const auto& [first, second] = cases[c];
            for (const int answer : {mrCancel, mrNo, mrYes}) {
                SCOPED_TRACE(std::string(O.Name) + " case " + std::to_string(c) + " answer " + std::to_string(answer));
                for (int s = 1; s <= O.Slots; ++s) fs::remove(Slot(O, s));
                Draw(O, first, 0);
                Export(O);
                std::set<int> replaced, older, added;
                for (const int s : second) (first.count(s) ? replaced : added).insert(s);
                for (const int s : first)
                    if (!second.count(s)) older.insert(s);
                std::map<int, uint64_t> before;
                std::map<int, std::string> oldText;
                for (const int s : first) {
                    ASSERT_TRUE(fs::exists(Slot(O, s))) << s;
                    before[s] = Inode(Slot(O, s));
                    oldText[s] = ReadFile(Slot(O, s));
                }
                Draw(O, second, 20);
                // Without older files the question is "Přepsat soubor ?" with Ano and Ne
                // (Ne writes nothing); with them Ano removes them and Ne keeps them.
                const bool write = answer == mrYes || (answer == mrNo && !older.empty());
                std::string question;
                const std::string told = Export(O, answer, &question);
                EXPECT_NE(question.find(older.empty() ? "Přepsat soubor ?" : "Starší soub"), std::string::npos)
                    << question;
                for (const int s : replaced) EXPECT_NE(question.find(Slot(O, s)), std::string::npos) << s;
                for (const int s : older) EXPECT_NE(question.find(Slot(O, s)), std::string::npos) << s;
                for (const int s : added) EXPECT_EQ(question.find(Slot(O, s)), std::string::npos) << s;
                ExpectNoTemporary();
                if (!write) {
                    for (const int s : first) EXPECT_EQ(ReadFile(Slot(O, s)), oldText[s]) << s;
                    for (const int s : added) EXPECT_FALSE(fs::exists(Slot(O, s))) << s;
                    continue;
                }
                for (const int s : second) {
                    EXPECT_TRUE(fs::exists(Slot(O, s))) << s;
                    if (first.count(s)) EXPECT_NE(Inode(Slot(O, s)), before[s]) << s;
                }
                // No file of the first export stands unnamed.
                for (const int s : older) {
                    EXPECT_EQ(fs::exists(Slot(O, s)), answer == mrNo) << s;
                    EXPECT_NE(told.find(Slot(O, s)), std::string::npos) << s << told;
                }
            }
        }
    }
}

// A write that fails replaces no file of the set, leaves no temporary file and names
// every file standing: the older set, with the file that refused the write and why.
TEST_F(ExportSetTest, AFailedWriteReplacesNoneAndNamesEveryFileStanding) {
    for (const TSetOutput& O : Outputs) {
        const struct {
            const char* Kind;
            std::function<void(const std::string& Replaced, const std::string& Added)> Make;
            std::string Said;
        } Failures[] = {
            {"full disk", [](const std::string&, const std::string&) { SafeFileDiskFree = [](const std::string&) { return int64_t(10); }; },
             Msg[24]},
            {"write-protected file",
             [](const std::string& Replaced, const std::string&) { ASSERT_EQ(::chmod(Replaced.c_str(), 0444), 0); },
             "chybí oprávnění k zápisu"},
            {"folder in a file's place", [](const std::string&, const std::string& Added) { fs::create_directory(Added); },
             "na místě souboru je složka"},
        };
        for (const auto& F : Failures) {
            SCOPED_TRACE(std::string(O.Name) + ", " + F.Kind);
            for (int s = 1; s <= O.Slots; ++s) {
                fs::remove(Slot(O, s));
                std::error_code ec;
                fs::remove_all(Slot(O, s), ec);
            }
            // First 2, 3 and 5; then 3, 4 and 5: 3 and 5 replaced, 4 added, 2 older.
            Draw(O, {2, 3, 5}, 0);
            Export(O);
            std::map<int, std::string> oldText;
            for (const int s : {2, 3, 5}) oldText[s] = ReadFile(Slot(O, s));
            Draw(O, {3, 4, 5}, 20);
            F.Make(Slot(O, 5), Slot(O, 4));
            const std::string told = Export(O, mrNo);
            ResetSafeFile();
            ::chmod(Slot(O, 5).c_str(), 0644);
            for (const int s : {2, 3, 5}) EXPECT_EQ(ReadFile(Slot(O, s)), oldText[s]) << s;
            EXPECT_FALSE(fs::is_regular_file(Slot(O, 4)));
            EXPECT_NE(told.find(F.Said), std::string::npos) << told;
            EXPECT_NE(told.find("Žádný soubor exportu nebyl zapsán"), std::string::npos) << told;
            for (const int s : {2, 3, 5}) EXPECT_NE(told.find(Slot(O, s)), std::string::npos) << s << told;
            ExpectNoTemporary();
        }
    }
}

// Names of the set that are links to files elsewhere: one the export writes is asked
// about with the place it leads to and then written through; an older one the user has
// removed goes as the link it is, the file it leads to stays.
TEST_F(ExportSetTest, LinksAmongTheSetAreAskedAndAnOlderOneGoesAsALink) {
    fs::create_directory(InDir("outside"));
    const std::string elsewhere = InDir("outside/kept.txt"), through = InDir("outside/through.txt");
    for (const TSetOutput& O : Outputs) {
        SCOPED_TRACE(O.Name);
        for (int s = 1; s <= O.Slots; ++s) fs::remove(Slot(O, s));
        WriteFile("outside/kept.txt", "another file\r\n");
        WriteFile("outside/through.txt", "");
        ASSERT_EQ(::symlink(elsewhere.c_str(), Slot(O, 2).c_str()), 0);  // older: slot 2 not drawn
        ASSERT_EQ(::symlink(through.c_str(), Slot(O, 3).c_str()), 0);
        Draw(O, {3}, 0);
        const std::string told = Export(O, mrYes, nullptr, mrNo);  // Ne: write through the link
        EXPECT_FALSE(fs::exists(fs::symlink_status(Slot(O, 2))));
        EXPECT_EQ(ReadFile(elsewhere), "another file\r\n");
        EXPECT_NE(told.find(Slot(O, 2)), std::string::npos) << told;
        EXPECT_TRUE(fs::is_symlink(Slot(O, 3)));
        EXPECT_NE(ReadFile(through), "");
        fs::remove(Slot(O, 3));
        ExpectNoTemporary();
    }
}

// A set of many files (a program on each of twelve layers) is named file by file in a
// question that still fits a box: the folder once, the names after it in short lines.
TEST_F(ExportSetTest, ManyFilesAreEachNamedInABoxThatFits) {
    const TSetOutput& O = Outputs[0];
    std::set<int> all;
    for (int La = 1; La <= 12; ++La) all.insert(La);
    Draw(O, all, 0);
    Export(O);
    all.erase(7);
    Draw(O, all, 20);
    std::string question;
    Export(O, mrCancel, &question);
    EXPECT_NE(question.find("\r\n" + Dir() + ":\r\n"), std::string::npos) << question;
    for (int La = 1; La <= 12; ++La) {
        const std::string name = fs::path(Slot(O, La)).filename().string();
        EXPECT_NE(question.find(name), std::string::npos) << name;
    }
    // The lines of names after the folder: short.
    size_t from = question.find(Dir() + ":\r\n") + Dir().size() + 3;
    for (size_t end; (end = question.find("\r\n", from)) != std::string::npos && question.compare(from, 2, "s_") == 0;
         from = end + 2)
        EXPECT_LE(end - from, 80u) << question.substr(from, end - from);
}

// The words for the user when a set went in place only in part: the new files and the
// older ones standing, each named; nothing when nothing of the set stands.
TEST_F(ExportSetTest, ASetWrittenInPartNamesItsNewAndItsOlderFiles) {
    const std::string a = InDir("p_T1.cnc"), b = InDir("p_T2.cnc"), c = InDir("p_T3.cnc");
    WriteFile("p_T1.cnc", "new\r\n");
    WriteFile("p_T2.cnc", "older\r\n");
    const struct {
        std::vector<std::string> Written;
        std::string Said;  // "" nothing
    } Cases[] = {
        {{a}, "Export nebyl zapsán celý. Nové soubory tohoto exportu:\r\n" + a +
                  "\r\nSoubor z dřívějšího exportu, který není programem této úlohy:\r\n" + b},
        {{}, "Žádný soubor exportu nebyl zapsán.\r\nSoubory z dřívějšího exportu, které nejsou programem této úlohy:\r\n" +
                 a + "\r\n" + b},
        {{a, b}, "Export nebyl zapsán celý. Nové soubory tohoto exportu:\r\n" + a + "\r\n" + b},
    };
    for (const auto& C : Cases) {
        TWriteResult R;
        R.Problem("Soubor se nepodarilo zapsat");
        TellSetNotWhole(C.Written, {a, b, c}, R);
        ASSERT_EQ(R.Problems.size(), 1u);
        EXPECT_EQ(R.Problems[0].Text, "Soubor se nepodarilo zapsat\r\n" + C.Said);
    }
    TWriteResult none;
    TellSetNotWhole({}, {c}, none);
    EXPECT_TRUE(none.Problems.empty());
}

}  // namespace
