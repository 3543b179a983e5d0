// Starting another program: a program on the path starts, a missing one is reported.
#include <gtest/gtest.h>

#include <unistd.h>

#include "core/TextFile.h"
#include "platform/Desktop.h"
#include "support/Fixture.h"

namespace {

using ProgramsTest = KestrilonTest;

TEST_F(ProgramsTest, StartsDetachedOrReportsAMissingProgram) {
    const std::string mark = InDir("started");
    EXPECT_TRUE(Desktop().StartProgram("touch", mark));
    // Started on its own: waited for a minute at most, as long as a loaded machine may take.
    for (int i = 0; i < 6000 && !TextFileExists(mark); ++i) usleep(10000);
    EXPECT_TRUE(TextFileExists(mark));
    EXPECT_FALSE(Desktop().StartProgram("no-such-program-of-kestrilon", mark));
}

}  // namespace
