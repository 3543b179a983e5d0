#include "commands/ComAddChar.h"

#include <cmath>

#include "commands/ComCommon.h"
#include "core/Global.h"
#include "core/NumberGrammar.h"
#include "core/MainVars.h"
#include "core/ObjRecords.h"
#include "core/UniAddChar.h"
#include "core/UniLang.h"
#include "core/UniLog.h"
#include "core/UniWalk.h"
#include "platform/Dialogs.h"

namespace {

bool Selected(const TObjHeader* p) { return p->Flags & FlagSelected; }

bool AnySelected() {
    for (const TObjHeader* p = MainVars.DataStart; p; p = p->Next)
        if (Selected(p)) return true;
    return false;
}

}  // namespace

void ComAddChar() {
    TMainVars& V = MainVars;
    if (V.ComCnt == 0) {
        WriteLog("Sys:ComAddChar Start");
        SetPrompt(Prompt[8]);
        ComRedrawView();
        return;
    }
    const std::string& In = ComInput(1);
    // A code is a whole number; one outside 32 bits is no character of any font.
    int32_t Code = 0;
    if (!ReadWholeInto(In, Code)) Code = 0;
    // A number that does not read, or names no character of the font, is asked for
    // again; nothing typed ends the command.
    if (!In.empty() && (Code < 1 || Code > 255))
        return AskAgain("číslo znaku 1 až 255", "Err:Wrong char number (" + In + ")");
    StepEnd(false);
    if (In.empty()) {
        MarkInvalidInput();
        WriteLog("Err:Wrong char number (" + In + ")");
    } else {
        if (!AddCharToFont(Code, AnySelected() ? Selected : OnOrigLayer))
            ShowMessage("Znak nebyl přidán do fontu FONT/Font.shp (číslo znaku 1 až 255).");
    }
    WriteLog("Sys:ComAddChar End");
}
