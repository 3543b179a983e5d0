// A job that went through a copy tool (CR CR LF line ends) opened in the real window:
// read as saved, without a word; the same job with a number damaged says the line, and
// SAVE does not write the job as read over its file before the user said yes (No keeps
// the file and asks again; Yes leaves the file as it was in a backup of its own, which the
// later saves leave as it is). SAVE AS onto
// the file from the File menu and the program's end ask the same and keep the same
// backup.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "commands/EndDg.h"
#include "core/MainVars.h"
#include "core/TextFile.h"
#include "RealProgram.h"

namespace {
using namespace QtProbe;

using DamagedJobWindowTest = RealProgramTest;

// Text with every line ended by CR CR LF, as a CR LF file converted once more.
std::string CopiedTwice(const std::string& Text) {
    std::string out;
    for (const std::string& l : SplitTextLines(Text)) out += l + "\r\r\n";
    return out;
}

TEST_F(DamagedJobWindowTest, ACopiedJobOpensAsSavedAndADamagedOneIsAskedAboutBeforeItsFileIsReplaced) {
    const std::string job = InDir("deska.ydf");
    auto ChooseFile = [this](const std::string& Path) { When([Path] { return AcceptFileDialog(Path); }, [] {}); };
    TypeKeys(View, "rectangle\r10 10\r60 40\r");
    ChooseFile(job);
    TypeKeys(View, "saveas\r");
    ASSERT_TRUE(PumpUntil([&] { return TextFileExists(job); }, 10000));
    const std::string saved = ReadFile(job);
    const size_t x = saved.find("    LineTo x=");
    ASSERT_NE(x, std::string::npos);

    // The copy tool's line ends: the rectangle comes back, nothing is said.
    WriteFile("deska.ydf", CopiedTwice(saved));
    {
        const TMessageAnswers messages;
        ChooseFile(job);
        TypeKeys(View, "open\r");
        Pump(300);
        EXPECT_TRUE(messages.Texts().empty()) << messages.Texts().front();
        ASSERT_NE(MainVars.DataStart, nullptr);
        EXPECT_FALSE(MainVars.ReadDamaged);
    }

    // A capital O in a vertex's number: the line is named.
    std::string damaged = saved;
    damaged.insert(x + 14, "O");
    const std::string copied = CopiedTwice(damaged);
    WriteFile("deska.ydf", copied);
    const size_t line = size_t(std::count(saved.begin(), saved.begin() + long(x), '\n')) + 1;
    {
        const TMessageAnswers messages;
        ChooseFile(job);
        TypeKeys(View, "open\r");
        Pump(300);
        ASSERT_EQ(messages.Texts().size(), 1u);
        EXPECT_NE(messages.Texts()[0].find("řádek " + std::to_string(line) + ":"), std::string::npos)
            << messages.Texts()[0];
    }
    // SAVE asks; No keeps the file as it is.
    for (int twice = 0; twice < 2; ++twice) {
        const TMessageAnswers no(true);
        ASSERT_TRUE(ClickMenuItem(View, "Soubor", "Uložit"));
        Pump(200);
        ASSERT_EQ(no.Texts().size(), 1u);
        EXPECT_NE(no.Texts()[0].find("nešlo přečíst"), std::string::npos) << no.Texts()[0];
        EXPECT_NE(no.Texts()[0].find(InDir("deska.puvodni.bak")), std::string::npos) << no.Texts()[0];
        EXPECT_EQ(ReadFile(job), copied);
    }
    // Yes writes the job as read; the backup keeps the file as it was, and the next SAVE
    // asks nothing.
    {
        const TMessageAnswers yes;
        ASSERT_TRUE(ClickMenuItem(View, "Soubor", "Uložit"));
        ASSERT_TRUE(PumpUntil([&] { return ReadFile(job) != copied; }, 10000));
        Pump(200);
        EXPECT_EQ(yes.Texts().size(), 1u);
        EXPECT_EQ(ReadFile(InDir("deska.puvodni.bak")), copied);
        EXPECT_FALSE(MainVars.ReadDamaged);
    }
    // Two more saves, a change before each: nothing is asked and the file as it was stays
    // under the name the question gave.
    for (int more = 0; more < 2; ++more) {
        const TMessageAnswers none;
        TypeKeys(View, "rectangle\r" + std::to_string(70 + 10 * more) + " 10\r" + std::to_string(75 + 10 * more) +
                           " 15\r");
        const std::string before = ReadFile(job);
        ASSERT_TRUE(ClickMenuItem(View, "Soubor", "Uložit"));
        ASSERT_TRUE(PumpUntil([&] { return ReadFile(job) != before; }, 10000));
        Pump(100);
        EXPECT_TRUE(none.Texts().empty()) << none.Texts().front();
        EXPECT_EQ(ReadFile(InDir("deska.puvodni.bak")), copied);
    }
}

// SAVE AS from the File menu onto the damaged job's own file, and the program's end
// ("Uložit soubor ?" Ano, "Uložit jako" with the job's name): each asks before the file
// is replaced, naming the backup; No leaves the file, Yes keeps it in the backup.
TEST_F(DamagedJobWindowTest, SaveAsOntoTheDamagedFileAndTheEndKeepItInTheBackup) {
    const std::string job = InDir("deska.ydf"), bak = InDir("deska.puvodni.bak");
    auto ChooseFile = [this](const std::string& Path) { When([Path] { return AcceptFileDialog(Path); }, [] {}); };
    TypeKeys(View, "rectangle\r10 10\r60 40\r");
    ChooseFile(job);
    TypeKeys(View, "saveas\r");
    ASSERT_TRUE(PumpUntil([&] { return TextFileExists(job); }, 10000));
    std::string damaged = ReadFile(job);
    const size_t x = damaged.find("    LineTo x=");
    ASSERT_NE(x, std::string::npos);
    damaged.insert(x + 14, "O");
    auto OpenDamaged = [&] {
        std::filesystem::remove(bak);
        WriteFile("deska.ydf", damaged);
        MainVars.FileSaved = true;
        const TMessageAnswers told;
        ChooseFile(job);
        TypeKeys(View, "open\r");
        Pump(300);
        ASSERT_EQ(told.Texts().size(), 1u);
        ASSERT_TRUE(MainVars.ReadDamaged);
        MainVars.FileSaved = false;
    };
    OpenDamaged();
    {
        const TMessageAnswers no(true);
        ChooseFile(job);
        ASSERT_TRUE(ClickMenuItem(View, "Soubor", "Uložit jako"));
        Pump(300);
        ASSERT_EQ(no.Texts().size(), 1u);
        EXPECT_NE(no.Texts()[0].find("zůstane v záloze " + bak), std::string::npos) << no.Texts()[0];
        EXPECT_EQ(ReadFile(job), damaged);
        EXPECT_FALSE(std::filesystem::exists(bak));
    }
    {
        const TMessageAnswers yes;
        ChooseFile(job);
        ASSERT_TRUE(ClickMenuItem(View, "Soubor", "Uložit jako"));
        ASSERT_TRUE(PumpUntil([&] { return ReadFile(job) != damaged; }, 10000));
        EXPECT_EQ(yes.Texts().size(), 1u);
        EXPECT_EQ(ReadFile(bak), damaged);
    }
    // The end: the window's close asks to save, the job's name is taken, the question
    // about the damaged file is answered Ano.
    OpenDamaged();
    const TMessageAnswers yes;
    WhenModal("EndDialog", [](TQtFormView* D) { UserClick(D, EndDialog->BitBtnYes); });
    ChooseFile(job);
    ASSERT_TRUE(ClickMenuItem(View, "Soubor", "Konec"));
    ASSERT_TRUE(PumpUntil([&] { return ReadFile(job) != damaged; }, 10000));
    EXPECT_EQ(ReadFile(bak), damaged);
    ASSERT_EQ(yes.Texts().size(), 1u);
    EXPECT_NE(yes.Texts()[0].find("zůstane v záloze " + bak), std::string::npos) << yes.Texts()[0];
}

}  // namespace
