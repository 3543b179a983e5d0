// Files carry numbers with a decimal point whatever the desktop's locale: the toolkit
// takes the user's locale at its start, and a Czech one writes "1,5".
#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <string>
#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

#include "commands/TellFile.h"
#include "core/ObjRecords.h"
#include "core/TextFile.h"
#include "core/UniPline.h"
#include "formats/UniDRL.h"
#include "RealProgram.h"
#include "support/ReadTold.h"

namespace {
using namespace QtProbe;

// Sets the process's locale; the C library keeps a little memory for a locale read from
// LOCPATH for good, which is no leak of the program's.
bool SetLocale(const char* Name) {
#if defined(__SANITIZE_ADDRESS__)
    __lsan::ScopedDisabler Keep;
#endif
    return std::setlocale(LC_ALL, Name) != nullptr;
}

class CommaLocaleTest : public RealProgramTest {
protected:
    void SetUp() override {
        // A locale with a decimal comma, made from the system's definitions, taken as the
        // toolkit takes the user's at its start.
        const std::string Folder = Dir() + "/locale";
        const std::string Make = "mkdir -p '" + Folder + "' && localedef -i cs_CZ -f UTF-8 '" + Folder +
                                 "/cs_CZ.UTF-8' >/dev/null 2>&1; test -s '" + Folder + "/cs_CZ.UTF-8/LC_NUMERIC'";
        ASSERT_EQ(std::system(Make.c_str()), 0) << "localedef could not make cs_CZ.UTF-8";
        setenv("LOCPATH", Folder.c_str(), 1);
        setenv("LC_ALL", "cs_CZ.UTF-8", 1);
        ASSERT_TRUE(SetLocale(""));
        ASSERT_STREQ(std::localeconv()->decimal_point, ",");
#if defined(__SANITIZE_ADDRESS__)
        __lsan::ScopedDisabler Keep;  // the toolkit takes the locale again at its start
#endif
        RealProgramTest::SetUp();
    }
    void TearDown() override {
        RealProgramTest::TearDown();
        unsetenv("LC_ALL");
        unsetenv("LOCPATH");
        SetLocale("C");
    }
};

TEST_F(CommaLocaleTest, DrillFilesAreWrittenAndReadWithAPoint) {
    TypeKeys(View, "circle\r12.5 100.25\r1.5\r");
    ASSERT_NE(MainVars.DataStart, nullptr);
    const std::string File = InDir("holes.drl");
    ASSERT_TRUE(TellWrite(SaveDrl(File, true)));
    const std::string Text = ReadFile(File);
    EXPECT_EQ(Text.find(','), std::string::npos) << Text;
    EXPECT_NE(Text.find("vrtak 3.0"), std::string::npos) << Text;
    // Read back, and a drill file another program wrote: every hole where it was.
    const std::string Other = WriteFile("other.drl", "M48\r\nMETRIC\r\nT1C0.8\r\n%\r\nT1\r\nX12.5Y7.25\r\nM30\r\n");
    for (const std::string& In : {File, Other}) {
        SCOPED_TRACE(In);
        FreeObjList(MainVars.DataStart, MainVars.DataEnd);
        ASSERT_NE(Drawn(LoadDrl(In, In == File)).First, nullptr);
        ASSERT_NE(MainVars.DataStart, nullptr);
        EXPECT_EQ(MainVars.DataStart->Type, ObjPoint);
        const Osy At = AsPoint(MainVars.DataStart)->S;
        EXPECT_NEAR(double(At.x), 12.5, 0.001);
        EXPECT_NEAR(double(At.y), In == File ? 100.25 : 7.25, 0.001);
    }
}

}  // namespace
