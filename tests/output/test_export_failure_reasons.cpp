// The HPGL, drill, PCB, Sinumerik, Isel, Datron and GravoGraph exports that cannot write
// their file name it and say why, as the job, DXF and G-code writers do: a missing folder,
// a full disk or a missing permission each need another remedy.
#include <gtest/gtest.h>

#include "NcJob.h"

#include <filesystem>

#include "core/UniLang.h"
#include "platform/Controls.h"
#include "platform/ScriptResponder.h"
#include "support/CmdTest.h"

namespace {

class ExportFailureTest : public NcCmdTest {};

TEST_F(ExportFailureTest, AnExportIntoAMissingFolderNamesTheFileAndTheReason) {
    AddLine(Osy{2, 3}, Osy{12, 3}, false);
    const struct {
        const char* File;
        const char* Dialog;  // the export's own dialog, answered OK; nullptr: none
        const char* Button;  // clicked in it first; nullptr: none
    } Cases[] = {
        {"job.plt", "HPOutputDialog", "BtnFillTab"},  // a pen for every layer
        {"job.drl", nullptr, nullptr},
        {"job.pcb", "FormicaOutDg", nullptr},
        {"job.mpf", "SinumericDialog", nullptr},
        {"job.ncp", nullptr, nullptr},
        {"job.mcr", nullptr, nullptr},
        {"job.hp", nullptr, nullptr},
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
        R.ExpectMessage(mrOk, Msg[25] + ":\r\n" + file + "\r\n(složka neexistuje)");
        H->Enter("EXPORT");
        EXPECT_TRUE(R.Done()) << R.Shown.back();
        EXPECT_FALSE(std::filesystem::exists(file));
    }
}

}  // namespace
