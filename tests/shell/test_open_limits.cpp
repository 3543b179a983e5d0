// OPEN reads a job within the job files' limit, and refuses at once, naming the file and
// the reason, what is no file or too large, as IMPORT does: the open job stays.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "core/Glob.h"
#include "core/MainVars.h"
#include "core/ObjRecords.h"
#include "core/UniPoint.h"
#include "platform/Dialogs.h"
#include "platform/ScriptResponder.h"
#include "shell/Main.h"
#include "support/CmdTest.h"

namespace {

class OpenLimitsTest : public CmdTest {};

TEST_F(OpenLimitsTest, NoFileAndAJobTooLargeAreRefusedAtOnceAndNamed) {
    // A FIFO would hold the program for ever: the test program ends instead.
    alarm(60);
    Start();
    EnPoint.Add(Osy{1, 2}, LayerOrig, MainVars.DataStart, MainVars.DataEnd);
    MainVars.FileSaved = true;
    const std::string huge = WriteFile("huge.ydf", "Ver=1\r\n");
    ASSERT_EQ(truncate(huge.c_str(), int64_t(3) << 30), 0);  // 3 GB of holes
    // A byte over the limit: sizes that round alike are told to the byte.
    const std::string over = WriteFile("over.ydf", "Ver=1\r\n");
    ASSERT_EQ(truncate(over.c_str(), (int64_t(1) << 30) + 1), 0);
    ASSERT_EQ(mkfifo(InDir("pipe.ydf").c_str(), 0600), 0);
    std::filesystem::create_directories(InDir("folder.ydf"));
    std::filesystem::create_symlink("/dev/null", InDir("device.ydf"));
    const struct {
        std::string File;
        std::string Said[2];
        std::string Log;
    } cases[] = {
        {huge, {"je příliš velký (3,0 GB)", "do 1,0 GB"}, "Err:FAILED Load YDF, file too large, 3221225472 bytes, limit 1073741824"},
        {over, {"je příliš velký (1 073 741 825 B)", "do 1 073 741 824 B."},
         "Err:FAILED Load YDF, file too large, 1073741825 bytes, limit 1073741824"},
        {InDir("pipe.ydf"), {"není soubor", "roura"}, "Err:FAILED Load YDF, not a file, refused"},
        {InDir("folder.ydf"), {"není soubor", "složka"}, "Err:FAILED Load YDF, not a file, refused"},
        {InDir("device.ydf"), {"není soubor", "zařízení"}, "Err:FAILED Load YDF, not a file, refused"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.File);
        TScriptResponder R;
        R.ExpectOpen(c.File);
        R.ExpectMessage(mrOk, c.File + " ");
        H->Enter("OPEN");
        EXPECT_TRUE(R.Done());
        bool said = false;
        for (const std::string& s : R.Shown)
            said = said || (s.find(c.Said[0]) != std::string::npos && s.find(c.Said[1]) != std::string::npos);
        EXPECT_TRUE(said);
        EXPECT_TRUE(H->LogHas(c.Log + " (" + c.File + ")"));
        // The open job is as it was.
        ASSERT_NE(MainVars.DataStart, nullptr);
        EXPECT_EQ(MainVars.DataStart, MainVars.DataEnd);
    }
    alarm(0);
}

}  // namespace
