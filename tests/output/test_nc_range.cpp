// A program for a machine carries no coordinate beyond the drawing's range: every machine
// export of a drawing with an object beyond it is refused, naming the layer, and no file
// is written (before, EXPORT wrote G-code with coordinates of 100 km and lines of 300
// digits that the interpreter stops at).
#include <gtest/gtest.h>

#include "NcJob.h"

#include <filesystem>

#include "core/MainVars.h"
#include "core/ObjRecords.h"
#include "core/UniPline.h"
#include "platform/ScriptResponder.h"
#include "support/CmdTest.h"

namespace {

class NcRangeTest : public NcCmdTest {};

TEST_F(NcRangeTest, MachineExportsRefuseAnObjectBeyondTheRange) {
    EnPline.LineAdd(Osy{2, 3}, Osy{12, 3}, 1, MainVars.DataStart, MainVars.DataEnd);
    // Far away, inside a group on layer 3: the layer named is the object's own.
    TObjHeader *gs = nullptr, *ge = nullptr;
    EnPline.LineAdd(Osy{2, 3}, Osy{1e8L, 3}, 3, gs, ge);
    AppendObj(MakeGroup(false, gs, ge), MainVars.DataStart, MainVars.DataEnd);
    for (const char* File : {"job.nc", "job.ncp", "job.mcr", "job.hp", "job.exp", "job.mpf", "job.cnc", "job.plt",
                             "job.drl", "job.pcb"}) {
        SCOPED_TRACE(File);
        TScriptResponder R;
        R.ExpectSave(InDir(File));
        if (std::string(File) == "job.mpf") R.ExpectModal("SinumericDialog", mrOk);
        R.ExpectMessage(mrOk, "Vrstva 3: objekt leží dál než 1000000 mm od počátku");
        H->Enter("EXPORT");
        EXPECT_TRUE(R.Done());
        EXPECT_FALSE(std::filesystem::exists(InDir(File)));
        EXPECT_TRUE(TCmdHarness::LogHas("Err:Export refused, object beyond the drawing range (La:3)"));
    }
}

}  // namespace
