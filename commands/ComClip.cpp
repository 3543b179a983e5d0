/*
 * Copies the selection to the system clipboard as text and pastes such text back as new objects.
 * Copy and cut first ask for a selection, then for a base point. The first clipboard line records
 * that point, ClipWriteObjects adds the objects, and all lines are joined with CR LF. Paste asks
 * for an insertion point, splits the clipboard text into lines and has ClipReadObjects build
 * objects there, which are appended to the drawing list.
 */
#include "commands/ComClip.h"

#include "commands/ComCommon.h"
#include "commands/ComDelete.h"
#include "core/CommandMade.h"
#include "core/Global.h"
#include "core/MainVars.h"
#include "core/ObjRecords.h"
#include "core/TextFile.h"
#include "core/UniLang.h"
#include "core/UniLog.h"
#include "core/UniWalk.h"
#include "formats/UniClip.h"
#include "platform/Desktop.h"
#include "platform/Controls.h"
#include "platform/Dialogs.h"
#include "core/MainWindow.h"

namespace {

std::string JoinLines(const std::vector<std::string>& Lines) {
    std::string S;
    // Every line, the last one included, ends with CR LF.
    for (const std::string& L : Lines) S += L + "\r\n";
    return S;
}

}  // namespace

void ComClipCopy(bool ObjDel) {
    TMainVars& V = MainVars;
    // SelectThenPointStep handles steps 0 and 1, so the code below runs from step 2 on, where the
    // base point is read.
    if (SelectThenPointStep("Sys:ComClipCopy Start", 11)) return;
    Osy Base;
    const TAnswer A = ReadPointAnswer(V.Command[2], Osy{}, Base);
    // On AskedAgain the command stays at this step; any other answer ends it through
    // FinalSettings.
    if (A == TAnswer::AskedAgain) return;
    FinalSettings();
    if (A == TAnswer::Empty) {
        WrongPickPoint(V.Command[2]);
        WriteLog("Sys:ComClipCopy End");
        return;
    }
    // Nothing selected leaves the clipboard as it was: it may hold what the user wants.
    if (CountDrawingSelection() == 0) {
        MadeLess("Err:Clipboard copy of no object", "Schránka se nezměnila: nebyl vybrán žádný objekt.");
        WriteLog("Sys:ComClipCopy End");
        return;
    }
    V.PickPoint = Base;
    std::vector<std::string> Memo;
    Memo.push_back("BasePoint= x=" + ExtToStr(V.PickPoint.x) + " y=" + ExtToStr(V.PickPoint.y));
    ClipWriteObjects(Memo, false, true);
    Desktop().SetClipboardText(JoinLines(Memo));
    // A cut leaves the drawing as DELETE does: no operation keeps a link to what went.
    if (ObjDel) DeleteSelectedObjects();
    ClearSelection(V.DataStart);
    ComLayPanelUpdate();
    ComRedrawView();
    WriteLog("Sys:ComClipCopy End");
}

void ComClipPaste() {
    TMainVars& V = MainVars;
    if (V.ComCnt == 0) {
        WriteLog("Sys:ComClipPaste Start");
        SetPrompt(Prompt[12]);
        PointModes();
        ComRedrawView();
        return;
    }
    Osy At;
    const TAnswer A = ReadPointAnswer(V.Command[1], Osy{}, At);
    if (A == TAnswer::AskedAgain) return;
    FinalSettings();
    if (A == TAnswer::Empty) {
        WrongPickPoint(V.Command[1]);
        WriteLog("Sys:ComClipPaste End");
        return;
    }
    V.PickPoint = At;
    const std::vector<std::string> Memo = SplitTextLines(Desktop().ClipboardText());
    TObjHeader *First = nullptr, *Last = nullptr;
    const TClipRead Read = ClipReadObjects(Memo, V.PickPoint, First, Last);
    // The pasted objects are appended after the last record of the drawing.
    ConcatObjLists(V.DataStart, V.DataEnd, First, Last);
    ClearSelection(V.DataStart);
    ComLayPanelUpdate();
    ComRedrawView();
    // A paste that brings nothing, or a text in another font than it was written in, is
    // told: the drawing would not show why.
    if (!Read.Objects) {
        MadeLess("Err:Clipboard holds no objects", "Schránka neobsahuje objekty programu, nic nebylo vloženo.");
    } else if (Read.MissingFont || !Read.Lacks.empty()) {
        std::string Told;
        if (Read.MissingFont) {
            // The missing font is logged, and the lacks go on a new line after its message.
            WriteLog("Err:Missing font, using YF01.shp");
            Told = Msg[35] + "\r\n" + Msg[36];
        }
        if (!Read.Lacks.empty()) Told += (Told.empty() ? "" : "\r\n") + Read.Lacks;
        MadeLess("", Told);
    }
    WriteLog("Sys:ComClipPaste End");
}
