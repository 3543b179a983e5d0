#include "commands/ComAddChar.h"

#include <cmath>

#include "commands/ComCommon.h"
#include "core/Global.h"
#include "core/IntFont.h"
#include "core/MainVars.h"
#include "core/ObjRecords.h"
#include "core/ParText.h"
#include "core/UniAddChar.h"
#include "core/UniLang.h"
#include "core/UniLog.h"
#include "core/UniText.h"
#include "core/UniWalk.h"
#include "platform/Dialogs.h"

namespace {

bool Selected(const TObjHeader* p) { return p->Flags & FlagSelected; }

bool AnySelected() {
    for (const TObjHeader* p = MainVars.DataStart; p; p = p->Next)
        if (Selected(p)) return true;
    return false;
}

// The texts of the list First.. (group members too) in the stroke font Key, rebuilt:
// their layout follows the font as it now is, through the gate. Returns how many.
int RebuildTextsOf(TObjHeader* First, const std::string& Key) {
    int N = 0;
    for (TObjHeader* p = First; p; p = p->Next) {
        if (p->Type == ObjGroup) N += RebuildTextsOf(AsGroup(p)->First, Key);
        if (p->Type != ObjText || IsTrueTypeText(p) || FontNameKey(AsText(p)->JmFontu.Get()) != Key) continue;
        EnText.ReadParamText(p, WorkText);
        if (EnText.EditTextParam(p)) ++N;
    }
    return N;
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
    Extended N = 0;
    const bool Read = In.find(' ') == std::string::npos && StrToExtCalc(In, N, false);
    // Codes outside 32 bits are no character of any font.
    const Extended R = Read ? std::nearbyint(N) : 0;
    const int Code = std::fabs(R) < 2147483647.0L ? int(R) : 0;
    // A number that does not read, or names no character of the font, is asked for
    // again; nothing typed ends the command.
    if (!In.empty() && (Code < 1 || Code > 255))
        return AskAgain("číslo znaku 1 až 255", "Err:Wrong char number (" + In + ")");
    StepEnd(false);
    if (In.empty()) {
        MarkInvalidInput();
        WriteLog("Err:Wrong char number (" + In + ")");
    } else {
        if (!AddCharToFont(Code, AnySelected() ? Selected : OnOrigLayer)) {
            ShowMessage("Znak nebyl přidán do fontu FONT/Font.shp (číslo znaku 1 až 255).");
        } else {
            // The drawing's texts in the font are drawn with the character from now on:
            // they are built again, and what they still lack is named.
            TTextLacks Lacks;
            if (RebuildTextsOf(V.DataStart, FontNameKey(UserFontName)) > 0) V.FileSaved = false;
            if (Lacks.Any()) ShowMessage(Lacks.Told());
        }
    }
    WriteLog("Sys:ComAddChar End");
}
