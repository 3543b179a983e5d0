#include "shell/JobAside.h"

#include <functional>
#include <string>

#include "cam/CamOpList.h"
#include "commands/ComRegen.h"
#include "core/Glob.h"
#include "core/ObjIndex.h"
#include "core/ObjRecords.h"
#include "core/ParText.h"
#include "shell/Main.h"
#include "shell/MainVars.h"
#include "shell/SetCfg.h"

struct TJobAside::TState {
    TObjHeader* Start = nullptr;
    TObjHeader* End = nullptr;
    TOpList Ops;
    TRegenQueue CopyQueue;
    TGlob Settings;
    ParText Text, Dim;
    std::string Cfg;
    std::function<void()> UndoHook;
};

TJobAside::TJobAside(TMainForm& F) : S(std::make_unique<TState>()), F(F) {
    TMainVars& V = MainVars;
    S->Start = V.DataStart;
    S->End = V.DataEnd;
    V.DataStart = V.DataEnd = nullptr;
    DrawingIndex().Cleared();
    S->Ops = OpList;
    S->CopyQueue = CopyRegenQueue;
    InitCamOps();
    S->Settings = Glob;
    S->Text = TextStyle;
    S->Dim = DimTextStyle;
    S->Cfg = JobCfgText(false);
    // A new undo size in the file's settings empties the ring only once the job was
    // read whole: a stopped reading keeps the open job's undo steps.
    S->UndoHook = OnCfgMaxUndoChanged;
    OnCfgMaxUndoChanged = nullptr;
    F.CamOpsToPanel();
}

TJobAside::~TJobAside() {
    if (!S) return;
    FreeObjList(S->Start, S->End);
    OnCfgMaxUndoChanged = S->UndoHook;
    if (Glob.MaxUndo != S->Settings.MaxUndo && OnCfgMaxUndoChanged) OnCfgMaxUndoChanged();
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
    // The block first, for what it sets outside the settings record; then the record
    // and the styles exactly as they were.
    TextToGlobalCfg(S->Cfg);
    Glob = S->Settings;
    TextStyle = S->Text;
    DimTextStyle = S->Dim;
    OnCfgMaxUndoChanged = S->UndoHook;
    S.reset();
    F.CamOpsToPanel();
    F.LayPanelUpdate();
}
