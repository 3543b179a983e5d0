/*
 * Lists the dialog forms by class name in one fixed order, each with the function that creates it,
 * and creates them in that order. FormOrder builds the table once and hands out the same table
 * every time. CreateAllForms walks the table, skips any entry whose create function is nullptr,
 * and returns the class names it actually made, in the order made. A caller can set that result
 * against the table to see which forms were made.
 */
#include "shell/FormOrder.h"

#include "cam/ContourDg.h"
#include "cam/ErrorDg.h"
#include "cam/FillDg.h"
#include "cam/LenDg.h"
#include "cam/MeaRepDg.h"
#include "cam/SortDg.h"
#include "cam/SelOpsDg.h"
#include "cam/SurfaceDg.h"
#include "commands/AlignDg.h"
#include "commands/ArPolDg.h"
#include "commands/ArRectDg.h"
#include "commands/ChangeTextDg.h"
#include "commands/EndDg.h"
#include "commands/FiltrDg.h"
#include "commands/Help.h"
#include "commands/InfoDg.h"
#include "commands/PrintDg.h"
#include "commands/Daskovin.h"
#include "commands/Dorsek.h"
#include "commands/Pelmora.h"
#include "commands/VUZ.h"
#include "commands/TextDg.h"
#include "core/ErrLogDg.h"
#include "commands/DxfInDg.h"
#include "commands/DxfOutDg.h"
#include "commands/EpsInDg.h"
#include "commands/FormicaInDg.h"
#include "commands/FormicaOutDg.h"
#include "commands/HPInDg.h"
#include "commands/HPOutDg.h"
#include "commands/SinumericDg.h"
#include "platform/FormRemake.h"
#include "shell/MainFiles.h"
#include "shell/NewFileDg.h"
#include "shell/SetDg.h"
#include "shell/ViewDg.h"
#include "tools/ToolDialog.h"
#include "tools/ToolLibFile.h"
#include "tools/ToolLibPick.h"
#include "tools/ToolParamDgs.h"
#include "tools/ToolSmallDgs.h"

namespace {
// Wraps RemakeForm so the error-log dialog fills the table's create-function slot in the same way
// as every other entry.
void CreateErrLogDialog() {
    RemakeForm<TErrLogDialog>();
}
}  // namespace

// The position of an entry is its creation order, so moving an entry changes when its form is made
// relative to the others.
const std::vector<TFormOrderEntry>& FormOrder() {
    // A form that lands later replaces its nullptr with its create function.
    static const std::vector<TFormOrderEntry> Order = {
        {"THPInputDialog", &CreateHPInputDialog},
        {"THPOutputDialog", &CreateHPOutputDialog},
        {"TFormList", nullptr},  // made anew for every showing of the history
        {"TEpsInputDialog", &CreateEpsInputDialog},
        {"TDxfInputDialog", &CreateDxfInputDialog},
        {"TConfirmDialog", &CreateConfirmDialog},
        {"TTextDialog", &CreateTextDialog},
        {"TDxfOutDialog", &CreateDxfOutDialog},
        {"TArrRectDialog", &CreateArrRectDialog},
        {"TArrPolarDialog", &CreateArrPolarDialog},
        {"TSetDialog", &CreateSetDialog},
        {"TViewDialog", &CreateViewDialog},
        {"TToolDialog", &CreateToolDialog},
        {"TGenParamDialog", &CreateGenParamDialog},
        {"TLengthDialog", &CreateLengthDialog},
        {"TContourDialog", &CreateContourDialog},
        {"TTiskDialog", &CreateTiskDialog},
        {"THelpDialog", &CreateHelpDialog},
        {"TEndDialog", &CreateEndDialog},
        {"TSortDialog", &CreateSortDialog},
        {"TInfoDialog", &CreateInfoDialog},
        {"TChangeTextDialog", &CreateChangeTextDialog},
        {"TFillDialog", &CreateFillDialog},
        {"TReportDialog", &CreateReportDialog},
        {"TErrorDialog", &CreateErrorDialog},
        {"TDaskovinDialog", &CreateDaskovinDialog},
        {"TFiltrDialog", &CreateFiltrDialog},
        {"TPelmoraDialog", &CreatePelmoraDialog},
        {"TVuzDialog", &CreateVuzDialog},
        {"TFormicaOutDg", &CreateFormicaOutDg},
        {"TDorsekDialog", &CreateDorsekDialog},
        {"TFormicaInDg", &CreateFormicaInDg},
        {"TSinumericDialog", &CreateSinumericDialog},
        {"TAlignDialog", &CreateAlignDialog},
        {"TCMDParamDialog", &CreateCMDParamDialog},
        {"TCopyFromToolDialog", &CreateCopyFromToolDialog},
        {"TNewFileDialog", &CreateNewFileDialog},
        {"TToolMatLibDialog", &CreateToolMatLibDialog},
        {"TSurfaceDialog", &CreateSurfaceDialog},
        {"TToolLocDialog", &CreateToolLocDialog},
        {"TToolLibOpenDialog", &CreateToolLibOpenDialog},
        {"TValSelectDialog", &CreateValSelectDialog},
        {"TSelOpsDialog", &CreateSelOpsDialog},
        {"TErrLogDialog", &CreateErrLogDialog},
    };
    // The static is built on the first call and the same vector comes back on every later call, so
    // references to it stay valid for the rest of the run.
    return Order;
}

// Returns the names made rather than the table: TFormList, the one entry with no create function,
// is left out, so the result holds one name fewer than the table.
std::vector<std::string> CreateAllForms() {
    std::vector<std::string> Made;
    for (const TFormOrderEntry& E : FormOrder())
        if (E.Create) {
            // Each form is made before the next entry is looked at; a create function that throws
            // ends the loop, and the names gathered so far are lost with Made.
            E.Create();
            Made.push_back(E.ClassName);
        }
    return Made;
}
