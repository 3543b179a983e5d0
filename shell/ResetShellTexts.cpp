/*
 * Puts the language, the command table, the file history and the settings' decimal separator back
 * to their start, then creates the file-format, settings, CAM and confirm dialogs anew.
 */
#include "shell/ResetShellTexts.h"

#include "cam/ContourDg.h"
#include "cam/FillDg.h"
#include "cam/MeaRepDg.h"
#include "cam/SurfaceDg.h"
#include "commands/UniCom.h"
#include "core/SetCfg.h"
#include "core/UniLang.h"
#include "commands/DxfInDg.h"
#include "commands/DxfOutDg.h"
#include "commands/EpsInDg.h"
#include "commands/FormicaInDg.h"
#include "commands/FormicaOutDg.h"
#include "commands/HPInDg.h"
#include "commands/HPOutDg.h"
#include "shell/FileHist.h"
#include "shell/SetDg.h"
#include "tools/ToolSmallDgs.h"

void ResetShellTexts() {
    ResetLanguage();
    InitComTable();
    ResetFileHist();
    // Clears the separator override, so settings numbers are written with the user's locale
    // separator again.
    ResetSetCfg();
    CreateHPInputDialog();
    CreateHPOutputDialog();
    CreateDxfInputDialog();
    CreateDxfOutDialog();
    CreateEpsInputDialog();
    CreateFormicaInDg();
    CreateFormicaOutDg();
    CreateSetDialog();
    CreateContourDialog();
    CreateFillDialog();
    CreateReportDialog();
    CreateSurfaceDialog();
    CreateConfirmDialog();
}
