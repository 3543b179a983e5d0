/*
 * Carries out the text replacement of serial engraving. ComChangeTexts asks for a selection, saves
 * it, shows ChangeTextDialog modally and clears the selection afterwards. The dialog's OK calls
 * ReplaceSelectedTexts, which walks the drawing list into selected groups and rewrites each
 * selected text holding the part with the next value of the TTextSource. Each changed text is
 * recorded as an edit address, then the replace sweep runs and its regeneration queue is handed
 * off. Multiple occurrences, cut results and missing characters are told in one message.
 */
#include "commands/ComChangeTexts.h"

#include <charconv>
#include <string>
#include <vector>

#include "commands/ChangeTextDg.h"
#include "commands/ComCommon.h"
#include "commands/ComRegen.h"
#include "commands/ComText.h"
#include "core/Entity.h"
#include "core/Global.h"
#include "core/MainVars.h"
#include "core/ObjRecords.h"
#include "core/ParText.h"
#include "core/UniLang.h"
#include "core/UniLog.h"
#include "core/UniText.h"
#include "core/UniWalk.h"
#include "platform/Dialogs.h"

namespace {

// Selected texts are counted at the top level and inside selected groups only, the same records
// ReplaceIn visits.
int CountTexts(TObjHeader* First) {
    int N = 0;
    for (TObjHeader* p = First; p; p = p->Next) {
        if (!(p->Flags & FlagSelected)) continue;
        if (p->Type == ObjText) ++N;
        else if (p->Type == ObjGroup) N += CountTexts(AsGroup(p)->First);
    }
    return N;
}

// The next value of the source.
std::string NextValue(TTextSource& Src) {
    switch (Src.Kind) {
        case TTextSource::Const:
            return Src.ConstText;
        case TTextSource::Series: {
            // The value is taken before the step is added: start 5 with step 3 gives 5, 8, 11.
            const std::string V = std::to_string(Src.Next);
            Src.Next += Src.Increment;
            return V;
        }
        case TTextSource::Table: {
            if (Src.Rows.empty()) return {};
            // Row wraps to 0 after the last row, so the table repeats from the top.
            const std::string V = Src.Rows[Src.Row % Src.Rows.size()];
            Src.Row = (Src.Row + 1) % Src.Rows.size();
            return V;
        }
    }
    return {};
}

// What the walk could not do as asked, for the user: texts holding the part more than
// once (only the first occurrence is replaced, a value per text) and texts whose result
// was cut to the longest string a text keeps.
struct TNotes {
    int Many = 0, Cut = 0;
};

void ReplaceIn(TObjHeader* First, TTextSource& Src, int& Refused, TNotes& Notes) {
    for (TObjHeader* p = First; p; p = p->Next) {
        if (!(p->Flags & FlagSelected)) continue;
        // The bit is cleared first, so a text that is skipped or refused also ends unselected.
        p->Flags &= uint8_t(~FlagSelected);
        if (p->Type == ObjGroup) {
            ReplaceIn(AsGroup(p)->First, Src, Refused, Notes);
            continue;
        }
        if (p->Type != ObjText) continue;
        EnText.ReadParamText(p, WorkText);
        const size_t At = Src.Part.empty() ? std::string::npos : WorkText.Text.find(Src.Part);
        if (At == std::string::npos) continue;
        const std::string Old = WorkText.Text;
        std::string New;
        ReplaceTextPart(Old, Src.Part, NextValue(Src), New);
        // Only WorkText is cut to MaxTextChars; New keeps its full length so the cut can be found
        // below.
        WorkText.Text = New.substr(0, MaxTextChars);
        // An empty result, or one EditTextParam refuses, restores WorkText from Old and counts the
        // text as refused.
        if (WorkText.Text.empty() || !EnText.EditTextParam(p)) {
            WriteLog("Err:Text not replaced, the result builds nothing (" + Cp1250ToUtf8(Old) + ")");
            WorkText.Text = Old;
            ++Refused;
            continue;
        }
        // Changed where it is: its operations are made again of the new string.
        AddEditAdr(p).New = {p};
        // The search starts just past the replaced occurrence: for part "A" in "A-A" it finds the
        // A at index 2, so the text counts as holding several.
        if (Old.find(Src.Part, At + Src.Part.size()) != std::string::npos) {
            WriteLog("Err:Only the first occurrence replaced (" + Cp1250ToUtf8(Old) + ")");
            ++Notes.Many;
        }
        if (New.size() > MaxTextChars) {
            WriteLog("Err:Text cut to " + std::to_string(MaxTextChars) + " characters (" + Cp1250ToUtf8(New) + ")");
            ++Notes.Cut;
        }
    }
}

}  // namespace

bool ReplaceTextPart(const std::string& S, const std::string& Part, const std::string& Value, std::string& Out) {
    Out = S;
    if (Part.empty()) return false;
    const size_t At = S.find(Part);
    if (At == std::string::npos) return false;
    // The text before the occurrence, Value and the text after it are joined: S "X12Y", Part "12",
    // Value "7" give "X7Y".
    Out = TrimTextBlanks(S.substr(0, At) + Value + S.substr(At + Part.size()));
    return true;
}

int CountSelectedTexts() { return CountTexts(MainVars.DataStart); }

void ReplaceSelectedTexts(TTextSource& Src, int& Refused) {
    Refused = 0;
    TNotes Notes;
    TTextLacks Lacks;
    // The walk appends edit addresses, so the list is emptied before it and again after the
    // hand-off.
    ResetEditAdr();
    ReplaceIn(MainVars.DataStart, Src, Refused, Notes);
    TRegenQueue Q;
    ReplaceSweep(Q);
    HandOffRegen(Q);
    ResetEditAdr();
    std::string Told;
    // Each line after the first is joined to the ones before it by a newline.
    auto Add = [&](const std::string& Line) { Told += (Told.empty() ? "" : "\n") + Line; };
    if (Notes.Many)
        Add("Zaměněn byl jen první výskyt „" + Cp1250ToUtf8(Src.Part) +
            "“, další v textu zůstaly. Textů s více výskyty: " + std::to_string(Notes.Many));
    if (Notes.Cut)
        Add("Text delší než " + std::to_string(MaxTextChars) +
            " znaků byl po záměně zkrácen. Zkrácených textů: " + std::to_string(Notes.Cut));
    // A character the font has no shape for would vanish from the engraving unseen.
    if (Lacks.Any()) Add(Lacks.Told());
    if (!Told.empty()) ShowMessage(Told);
}

void ComChangeTexts() {
    TMainVars& V = MainVars;
    if (V.ComCnt == 0) {
        WriteLog("Sys:ComChangeTexts Start");
        V.Mouse.NextMove = mmSel;
        V.Mouse.NextDown = mdSel;
        SetPrompt(Prompt[10]);
        ComRedrawView();
        return;
    }
    // P restores the previous selection and sends the command back to step 0.
    if (ComInput(V.ComCnt) == "P") {
        WriteLog("Usr:Select previous");
        RestoreDrawingSelection();
        V.ComCnt = 0;
        SetPrompt(Prompt[10]);
        return;
    }
    SaveSelection();
    WorkStepStart();
    if (!ChangeTextDialog) CreateChangeTextDialog();
    ChangeTextDialog->ShowModal();
    // The modal dialog has done its work, so the selection is cleared and the view redrawn.
    ClearSelection(V.DataStart);
    ComRedrawView();
    WriteLog("Sys:ComChangeTexts End");
}
