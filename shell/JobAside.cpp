/*
 * Holds the open job while another file is read, then either restores it or frees it. The
 * constructor moves the drawing's record list out of MainVars and copies the operations, regen
 * queue, settings, text styles, separator and dialog fields into TState. PutBack frees what was
 * read meanwhile, restores all of that, and drops TState, so the destructor then does nothing.
 * Without PutBack, the destructor frees the held records and keeps what was read.
 */
#include "shell/JobAside.h"

#include <functional>
#include <string>
#include <vector>

#include "cam/CamOpList.h"
#include "cam/ContourDg.h"
#include "cam/FillDg.h"
#include "commands/ComRegen.h"
#include "core/Glob.h"
#include "core/MainVars.h"
#include "core/ObjIndex.h"
#include "core/ObjRecords.h"
#include "core/ParText.h"
#include "core/SetCfg.h"
#include "commands/HPInDg.h"
#include "commands/HPOutDg.h"
#include "platform/Forms.h"
#include "shell/Main.h"
#include "shell/SetDg.h"

namespace {

// The texts and choices of the dialogs whose fields a settings block sets.
struct TDialogFields {
    // One control with the text and check state it had when Keep ran; the control must still exist
    // when PutBack runs.
    struct TField {
        TControl* Control;
        std::string Text;
        bool Checked;
    };
    std::vector<TField> Fields;
    void Keep() {
        for (TForm* F : {static_cast<TForm*>(SetDialog), static_cast<TForm*>(ContourDialog),
                         static_cast<TForm*>(FillDialog), static_cast<TForm*>(HPInputDialog),
                         static_cast<TForm*>(HPOutputDialog)})
            if (F)
                for (TControl* C : F->Components()) Fields.push_back({C, C->Text, C->Checked});
    }
    void PutBack() const {
        for (const TField& K : Fields) {
            // Each value is assigned only when it differs, so a control whose value is unchanged
            // is not written to again.
            if (K.Control->Text != K.Text) K.Control->Text = K.Text;
            if (K.Control->Checked != K.Checked) K.Control->Checked = K.Checked;
        }
    }
};

}  // namespace

struct TJobAside::TState {
    TObjHeader* Start = nullptr;
    TObjHeader* End = nullptr;
    TOpList Ops;
    TRegenQueue CopyQueue;
    TGlob Settings;
    ParText Text, Dim;
    TDialogFields Dialogs;
    char Separator = '.';
    bool UndoHeld = false;
};

TJobAside::TJobAside(TMainForm& F) : S(std::make_unique<TState>()), F(F) {
    TMainVars& V = MainVars;
    S->Start = V.DataStart;
    S->End = V.DataEnd;
    // The list is moved, not copied: MainVars is emptied, so the reading starts on an empty
    // drawing and the held records belong to TState alone.
    V.DataStart = V.DataEnd = nullptr;
    DrawingIndex().Cleared();
    S->Ops = OpList;
    S->CopyQueue = CopyRegenQueue;
    InitCamOps();
    S->Settings = Glob;
    S->Text = TextStyle;
    S->Dim = DimTextStyle;
    S->Dialogs.Keep();
    S->Separator = CfgDecimalSeparator();
    // A new undo size in the file's settings empties the ring only once the job was
    // read whole: a stopped reading keeps the open job's undo steps.
    S->UndoHeld = F.UndoSizeHeld;
    F.UndoSizeHeld = true;
    F.CamOpsToPanel();
}

TJobAside::~TJobAside() {
    if (!S) return;
    FreeObjList(S->Start, S->End);
    F.UndoSizeHeld = S->UndoHeld;
    // The undo ring is told of a new size only when the file that was read changed MaxUndo from
    // the held value.
    if (Glob.MaxUndo != S->Settings.MaxUndo) F.UndoSizeChanged();
}

void TJobAside::PutBack() {
    if (!S) return;
    TMainVars& V = MainVars;
    FreeObjList(V.DataStart, V.DataEnd);
    V.DataStart = S->Start;
    V.DataEnd = S->End;
    DrawingIndex().Invalidate();
    OpList = S->Ops;
    CopyRegenQueue = S->CopyQueue;
    S->Dialogs.PutBack();
    SetCfgDecimalSeparator(S->Separator);
    Glob = S->Settings;
    TextStyle = S->Text;
    DimTextStyle = S->Dim;
    F.UndoSizeHeld = S->UndoHeld;
    S.reset();
    F.CamOpsToPanel();
    F.LayPanelUpdate();
}
