// The autosave interval the user kept in "Default.cfg" runs the real window's autosave
// from the start: the native timer runs at that interval, and when its time comes round
// the recovery copy holds the drawing.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "core/AutoSaveFile.h"
#include "core/TextFile.h"
#include "platform/Files.h"
#include "RealProgram.h"

namespace {
using namespace QtProbe;

class AutoSaveWindowTest : public RealProgramTest {
protected:
    // "Automatické ukládání [min]" 1, as the settings dialog's save button keeps it.
    void BeforeStart() override {
        std::string Cfg = ReadFile(InDir("Default.cfg"));
        const size_t At = Cfg.find("\r\n  AutoSave=");
        ASSERT_NE(At, std::string::npos);
        const size_t From = At + 13;
        Cfg.replace(From, Cfg.find("\r\n", From) - From, "1");
        WriteFile("Default.cfg", Cfg);
    }
};

TEST_F(AutoSaveWindowTest, TheIntervalKeptInDefaultCfgRunsFromTheStart) {
    EXPECT_EQ(NativeTimerInterval(*Program, F->Timer1), 60000);
    std::filesystem::remove(AutoSavePath());
    TypeKeys(View, "rectangle\r10 10\r60 40\r");
    Pump(100);
    ASSERT_TRUE(TickNativeTimer(*Program, F->Timer1));
    Pump(100);
    ASSERT_TRUE(FileExists(AutoSavePath()));
    const std::string Copy = ReadFile(AutoSavePath());
    EXPECT_NE(Copy.find("PLINE"), std::string::npos);
    EXPECT_NE(Copy.find("LineTo x=60.0 y=10.0"), std::string::npos) << Copy.substr(Copy.find("OBJECTS"));
    // The timer comes round again at the same interval.
    EXPECT_EQ(NativeTimerInterval(*Program, F->Timer1), 60000);
}

}  // namespace
