#include "commands/ComText.h"

#include <cmath>
#include <vector>

#include "commands/ComCommon.h"
#include "commands/ComRegen.h"
#include "commands/TextDg.h"
#include "core/CommandMade.h"
#include "core/Entity.h"
#include "core/Glob.h"
#include "core/Global.h"
#include "core/MainVars.h"
#include "core/ObjRecords.h"
#include "core/ParText.h"
#include "core/UniLang.h"
#include "platform/Dialogs.h"
#include "core/ParText.h"
#include "core/UniDraw.h"
#include "core/UniLog.h"
#include "core/UniText.h"
#include "core/UniWalk.h"

namespace {

constexpr Extended Pi = 3.1415926535897932385L;

// The text dialog, made on first use when the start-up has not made it.
TTextDialog& Dialog() {
    if (!TextDialog) CreateTextDialog();
    return *TextDialog;
}

// Brings an angle into 0..2pi (one turn at most away).
Extended IntoTurn(Extended A) {
    if (A > 2 * Pi) A -= 2 * Pi;
    if (A < 0) A += 2 * Pi;
    return A;
}

// Step 0 of EDITTEXT and TEXTTOPLINE.
void AskTexts(const char* StartLine) {
    WriteLog(StartLine);
    SetPrompt(Prompt[10]);
    MainVars.Mouse.NextMove = mmSel;
    MainVars.Mouse.NextDown = mdSel;
    MainVars.Mouse.OsnapAuto.Search = false;
    ComRedrawView();
}

// Step 1 with "P": the previous selection, asked again. True when it was "P".
bool PreviousTexts() {
    if (ComInput(MainVars.ComCnt) != "P") return false;
    WriteLog("Usr:Select previous");
    RestoreDrawingSelection();
    MainVars.ComCnt = 0;
    SetPrompt(Prompt[10]);
    return true;
}

}  // namespace

// The string without the blanks at its ends; inner blanks stay.
std::string TrimTextBlanks(const std::string& S) {
    size_t b = 0, e = S.size();
    while (b < e && static_cast<unsigned char>(S[b]) <= ' ') ++b;
    while (e > b && static_cast<unsigned char>(S[e - 1]) <= ' ') --e;
    return S.substr(b, e - b);
}

// Texts left as they were because their new string builds nothing: the user is told.
void TextNotBuilt(int Count) {
    MadeLess("Err:Text not changed, the string builds nothing (" + std::to_string(Count) + " texts)",
             "Prázdný text nelze vytvořit. Beze změny zůstalo textů: " + std::to_string(Count));
}

void ComStyle() {
    WriteLog("Sys:ComStyle Start");
    WorkText = TextStyle;
    if (Dialog().ShowModal() == mrOk) TextStyle = WorkText;
    MainVars.ComCnt = -1;
    WriteLog("Sys:ComStyle End");
}

void ComNewText() {
    TMainVars& V = MainVars;
    switch (V.ComCnt) {
        case 0:
            WriteLog("Sys:ComNewText Start");
            SetPrompt(Prompt[12]);
            PointModes();
            ComRedrawView();
            return;
        case 1: {
            // Nothing typed takes the point offered below; a point that does not read is
            // asked for again.
            Osy Typed;
            const TAnswer Answer = ReadPointAnswer(V.Command[1], Osy{}, Typed);
            if (Answer == TAnswer::AskedAgain) return;
            V.Mouse.NextMove = mmNone;
            V.Mouse.NextDown = mdNone;
            V.Mouse.OsnapAuto.Search = false;
            ComRedrawView();
            // Default: one line spacing below the style's last line, in the text's own
            // direction (above it for mirrored text).
            const ParText& S = TextStyle;
            Extended A = IntoTurn(S.Rotate + 3 * Pi / 2);
            if (S.MirrorY) A = IntoTurn(A + Pi);
            Osy P{S.Origin.x + S.MeziRadky * std::cos(A), S.Origin.y + S.MeziRadky * std::sin(A)};
            if (Answer == TAnswer::Read) {
                V.PickPoint = Typed;
                LogPickPoint();
                P = Typed;
            }
            // The point waits in PickPoint: redraws between the steps use the shared
            // text parameters.
            V.PickPoint = P;
            SetPrompt(Prompt[24]);
            return;
        }
        default:
            break;
    }
    V.ComCnt = -1;
    V.Mouse.OsnapAuto.Search = false;
    V.FileSaved = false;
    WorkText = TextStyle;
    WorkText.Origin = V.PickPoint;
    TextStyle = WorkText;
    WorkText.Text = TextWithinLimit(V.OrigText);
    // A character the font cannot draw would vanish from the engraving unseen, and one
    // the code page lacks is kept as "?": the user is told which, also when the text
    // could not be made of what was left.
    TTextLacks Lacks;
    const bool Made = EnText.Add(Glob.LayerDraw, V.DataStart, V.DataEnd, true) != nullptr;
    std::string Told = Lacks.Told(false);
    if (Made) {
        if (const std::string Lost = CodePageLacks(V.OrigText); !Lost.empty())
            Told += (Told.empty() ? "" : "\r\n") + Lost;
    } else if (!TextStyleUsable(WorkText)) {
        Told = "Text nebyl vytvořen: výška písma musí být větší než 0 a písmo musí být zadáno (STYLE).";
    } else if (Told.empty()) {
        // Nothing typed, or blanks only: no stroke to make.
        MadeLess("Err:Text not made, the string builds nothing", "Prázdný text nelze vytvořit.");
    }
    if (!Told.empty()) MadeLess("", Told);
    ComLayPanelUpdate();
    WriteLog("Sys:ComNewText End");
}

std::string TextWithinLimit(const std::string& Utf8) {
    constexpr size_t Max = 255;
    const std::string T = Utf8ToCp1250(Utf8);
    if (T.size() <= Max) return T;
    MadeLess("Err:Text cut to 255 characters (" + std::to_string(T.size()) + ")",
             "Text má " + std::to_string(T.size()) + " znaků, ponechalo se prvních 255.");
    return T.substr(0, Max);
}

void ComEditText() {
    TMainVars& V = MainVars;
    if (V.ComCnt == 0) return AskTexts("Sys:ComEditText Start");
    if (PreviousTexts()) return;
    SaveSelection();
    FinalSettings();
    std::vector<TObjHeader*> Texts;
    for (TObjHeader* p = V.DataStart; p; p = p->Next) {
        if (!(p->Flags & FlagSelected)) continue;
        if (p->Type == ObjText) {
            Texts.push_back(p);  // keeps its selected bit until it is edited
            continue;
        }
        p->Flags &= uint8_t(~FlagSelected);
        DrawObj(p, MainCanvas);
    }
    TTextDialog& D = Dialog();
    // An edited text's operations are made again of it; a text emptied and deleted is
    // a source gone.
    ResetEditAdr();
    if (Texts.empty()) {
        WriteLog("Err:no text to edit");
    } else if (Texts.size() == 1) {
        TObjHeader* T = Texts[0];
        D.EditOriginX->Enabled = true;
        D.EditOriginY->Enabled = true;
        EnText.ReadParamText(T, WorkText);
        if (D.ShowModal() == mrOk) {
            // Blanks at the ends build nothing: a string of blanks counts as cleared.
            WorkText.Text = TrimTextBlanks(WorkText.Text);
            TTextLacks Lacks;
            if (WorkText.Text.empty()) {
                WriteLog("Sys:Empty string, deleting text");
                AddEditAdr(T);
                DeleteObj(T, V.DataStart, V.DataEnd);
                ComLayPanelUpdate();
            } else if (!EnText.EditTextParam(T)) {
                TextNotBuilt(1);
            } else {
                AddEditAdr(T).New = {T};
                if (Lacks.Any()) MadeLess("", Lacks.Told());
            }
            ComRedrawView();
        }
    } else {
        D.EditOriginX->Enabled = false;
        D.EditOriginY->Enabled = false;
        const std::string Various = Utf8ToCp1250(Msg[23]);
        EnText.ReadParamText(Texts[0], WorkText);
        WorkText.Text = Various;
        if (D.ShowModal() == mrOk) {
            // Every text takes the dialog's parameters but keeps its insertion point and,
            // unless a new string was typed, its string. An emptied string cannot be
            // built: those texts stay as they are.
            ParText Dlg = WorkText;
            Dlg.Text = TrimTextBlanks(Dlg.Text);
            int Refused = 0;
            TTextLacks Lacks;
            for (TObjHeader* T : Texts) {
                ParText Own;
                EnText.ReadParamText(T, Own);
                WorkText = Dlg;
                if (Dlg.Text == Various) WorkText.Text = Own.Text;
                WorkText.Origin = Own.Origin;
                if (WorkText.Text.empty() || !EnText.EditTextParam(T))
                    ++Refused;
                else
                    AddEditAdr(T).New = {T};
            }
            if (Refused > 0) TextNotBuilt(Refused);
            if (Lacks.Any()) MadeLess("", Lacks.Told());
            ComRedrawView();
        }
    }
    TRegenQueue Q;
    ReplaceSweep(Q);
    HandOffRegen(Q);
    ResetEditAdr();
    WriteLog("Sys:ComEditText End");
}

void ComTextToPline() {
    TMainVars& V = MainVars;
    if (V.ComCnt == 0) return AskTexts("Sys:ComTextToPline Start");
    if (PreviousTexts()) return;
    SaveSelection();
    FinalSettings();
    // A converted text's operations take its outlines: the record text -> the polylines
    // made of it.
    ResetEditAdr();
    TObjHeader* Last = V.DataEnd;
    for (TObjHeader* p = V.DataStart; p;) {
        TObjHeader* Next = p == Last ? nullptr : p->Next;
        if (p->Flags & FlagSelected) {
            p->Flags &= uint8_t(~FlagSelected);
            if (p->Type == ObjText) {
                TObjHeader* End = V.DataEnd;
                EnText.Explode(p, false, V.DataStart, V.DataEnd);
                std::vector<TObjHeader*> Made;
                for (TObjHeader* q = End ? End->Next : V.DataStart; q; q = q->Next) Made.push_back(q);
                AddEditAdr(p).New = Made;
                DeleteObj(p, V.DataStart, V.DataEnd);
            } else {
                DrawObj(p, MainCanvas);
            }
        }
        p = Next;
    }
    TRegenQueue Q;
    ReplaceSweep(Q);
    HandOffRegen(Q);
    ResetEditAdr();
    ComRedrawView();
    ComLayPanelUpdate();
    WriteLog("Sys:ComTextToPline End");
}
