// The HPGL, drill, PCB, Sinumerik, Isel, Datron, GravoGraph and Comagrav exports that cannot write
// their file name it and say why, as the job, DXF and G-code writers do: a missing folder,
// a full disk or a missing permission each need another remedy.
#include <gtest/gtest.h>

#include "NcJob.h"

#include <filesystem>

#include "core/MainVars.h"
#include "core/UniLang.h"
#include "core/UniPline.h"
#include "platform/Controls.h"
#include "platform/ScriptResponder.h"
#include "support/CmdTest.h"

namespace {

class ExportFailureTest : public NcCmdTest {};

TEST_F(ExportFailureTest, AnExportIntoAMissingFolderNamesTheFileAndTheReason) {
    AddLine(Osy{2, 3}, Osy{12, 3}, false);
    // A hole too: drill data without a circle would write nothing at all.
    EnPline.CircleAdd(Osy{20, 20}, 1, 1, MainVars.DataStart, MainVars.DataEnd);
    const struct {
        const char* File;
        const char* Dialog;  // the export's own dialog, answered OK; nullptr: none
        const char* Button;  // clicked in it first; nullptr: none
        const char* Named = nullptr;  // the file the message names when not File (a layer's)
    } Cases[] = {
        {"job.plt", "HPOutputDialog", "BtnFillTab"},  // a pen for every layer
        {"job.drl", nullptr, nullptr},
        {"job.pcb", "FormicaOutDg", nullptr},
        {"job.mpf", "SinumericDialog", nullptr},
        {"job.ncp", nullptr, nullptr},
        {"job.mcr", nullptr, nullptr},
        {"job.hp", nullptr, nullptr},
        {"job.cnc", nullptr, nullptr, "job_T1.cnc"},
    };
    for (const auto& C : Cases) {
        SCOPED_TRACE(C.File);
        const std::string file = InDir(std::string("missing/") + C.File);
        TScriptResponder R;
        R.ExpectSave(file);
        if (C.Dialog)
            R.ExpectModal(C.Dialog, [&C](TForm& F) {
                if (C.Button) F.Find<TButton>(C.Button)->Click();
                return mrOk;
            });
        const std::string named = C.Named ? InDir(std::string("missing/") + C.Named) : file;
        R.ExpectMessage(mrOk, Msg[25] + ":\r\n" + named + "\r\n(složka neexistuje)");
        H->Enter("EXPORT");
        EXPECT_TRUE(R.Done()) << R.Shown.back();
        EXPECT_FALSE(std::filesystem::exists(file));
        EXPECT_FALSE(std::filesystem::exists(named));
    }
}

}  // namespace
