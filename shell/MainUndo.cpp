// Undo by whole snapshots: before an undoable command the drawing and the operation list
// are copied into the next slot of a ring of Glob.MaxUndo slots; UNDO puts the newest
// remaining copy back.
#include <algorithm>
#include <memory>

#include "cam/CamOpList.h"
#include "cam/CamOpUndo.h"
#include "commands/ComCommon.h"
#include "commands/UniCom.h"
#include "core/DrawRange.h"
#include "core/Glob.h"
#include "core/MainVars.h"
#include "core/ObjIndex.h"
#include "core/ObjRecords.h"
#include "core/SetCfg.h"
#include "core/UniLang.h"
#include "core/UniLog.h"
#include "core/UniWalk.h"
#include "shell/Main.h"

// The job around the drawing as OPEN or NEW found it: UNDO of either puts back the job
// the user had, so that a SAVE after it writes that job to the file it came from (not the
// old drawing into the file just opened, nor under a name asked for again).
struct TUndoJob {
    // Whether the job's name, folder, title and saved state are the step's (OPEN, NEW).
    bool Titled = true;
    std::string Name, Folder, Caption, AppTitle;
    bool Saved = false;
    TToolArr Tools;
    TSpolParObr Common;
    decltype(TGlob::TabLayer) Layers;
    // The job's settings block (snap steps, decimals, the operation dialogs' defaults ...)
    // as a SAVE would write it, and the decimal separator it is written with.
    std::string Settings;
    char Separator = '.';
    bool operator==(const TUndoJob&) const = default;
};

namespace {

// The number the next snapshot gets (UndoRec::Serial); 0 is no snapshot's.
uint64_t LastSerial = 0;

// The ring size in use: MaxUndo kept within the slots there are.
int RingSize() { return std::clamp<int>(Glob.MaxUndo, 1, UndoSlots); }

// "Zpět " + the alias of the built-in row whose keyword is Keyword, else + Keyword.
std::string UndoCaptionFor(const std::string& Keyword) {
    std::string Caption = StrUndo + Keyword;
    for (int i = 1; i <= BuiltInComCount; ++i)
        if (Prikaz[i].Orig == Keyword) Caption = StrUndo + Prikaz[i].User;
    return Caption;
}

// Empties the operation copy of a slot: names, counts and parameters cleared, the link
// arrays released.
void InitUndoSlot(int Slot) {
    for (TCamOp& Op : MainVars.UndoTab[Slot].Ops.Cam) Op = TCamOp{};
    MainVars.UndoTab[Slot].Job.reset();
}

std::shared_ptr<TUndoJob> KeepJob(const TMainForm& F, bool Titled = true) {
    auto J = std::make_shared<TUndoJob>();
    J->Titled = Titled;
    J->Name = Glob.JmSouboru;
    J->Folder = Glob.IniDirOpenSave;
    J->Caption = F.Caption;
    J->AppTitle = F.AppTitle;
    J->Saved = MainVars.FileSaved;
    J->Tools = Glob.Tool;
    J->Common = Glob.SpolParObr;
    J->Layers = Glob.TabLayer;
    J->Separator = CfgDecimalSeparator();
    J->Settings = JobCfgText(false);
    return J;
}

// Whether the job around the drawing is still as J holds it.
bool JobAsKept(const TMainForm& F, const TUndoJob& J) { return *KeepJob(F, J.Titled) == J; }

void PutBackJob(const TUndoJob& J) {
    SetCfgDecimalSeparator(J.Separator);
    JobTextToGlobalCfg(J.Settings);
    Glob.Tool = J.Tools;
    Glob.SpolParObr = J.Common;
    Glob.TabLayer = J.Layers;
    if (!J.Titled) return;
    Glob.JmSouboru = J.Name;
    Glob.IniDirOpenSave = J.Folder;
    MainVars.FileSaved = J.Saved;
    if (MainForm) {
        MainForm->Caption = J.Caption;
        MainForm->AppTitle = J.AppTitle;
    }
}

}  // namespace

void TMainForm::CreateUndoControls() {
    UndoMnu = Find<TMenuItem>("UndoMnu");
    if (!UndoMnu) {
        if (!Menu) Menu = FindOrMake<TMainMenu>("MainMenu1");
        TMenuItem* Edit = FindOrMake<TMenuItem>("mEditMnu", Menu);
        UndoMnu = Make<TMenuItem>("UndoMnu", Edit);
    }
    UndoMnu->Enabled = false;
}

void TMainForm::InitUndoSlots() {
    for (int s = 0; s < UndoSlots; ++s) {
        UndoRec& R = MainVars.UndoTab[s];
        FreeObjList(R.StartUndo, R.EndUndo);
        R.Jmeno.clear();
        R.Serial = 0;
        InitUndoSlot(s);
        R.Ops.CamCnt = R.Ops.CadCnt = 0;
    }
    MainVars.UndoIndex = 0;
    MainVars.UndoCount = 0;
    UndoMnu->Enabled = false;
}

void TMainForm::FreeUndoSlots() {
    for (UndoRec& R : MainVars.UndoTab) {
        FreeObjList(R.StartUndo, R.EndUndo);
        R.Jmeno.clear();
        R.Job.reset();
        R.Serial = 0;
        R.Ops.CamCnt = 0;
        R.Ops.CadCnt = 0;
    }
    MainVars.UndoCount = 0;
    MainVars.UndoIndex = 0;
    UndoMnu->Enabled = false;
}

void TMainForm::TakeUndoSnapshot() { TakeUndoSnapshot(MainVars.Command[0]); }

void TMainForm::TakeUndoSnapshot(const std::string& Name) {
    TMainVars& V = MainVars;
    const int N = RingSize();
    // A ring that shrank since the last step starts again at its first slot.
    if (V.UndoIndex < 0 || V.UndoIndex >= N) V.UndoIndex = 0;
    const int S = V.UndoIndex;
    UndoRec& R = V.UndoTab[S];
    FreeObjList(R.StartUndo, R.EndUndo);
    InitUndoCamOps(S);
    CamOpsToUndo(S);
    CopyObjsRelinkOps(V.DataStart, R.StartUndo, R.EndUndo, R.Ops, S);
    R.Jmeno = Name;
    // TOOL's step holds the tools it changes: UNDO takes them back with the operations
    // they regenerated.
    R.Job = Name == "OPEN" || Name == "NEW" ? KeepJob(*this) : Name == "TOOL" ? KeepJob(*this, false) : nullptr;
    R.Serial = ++LastSerial;
    StepMark.Serial = R.Serial;
    StepMark.Drawing = DrawingPrint();
    StepMark.Ops.assign(OpList.Cam.begin(), OpList.Cam.begin() + std::clamp<int32_t>(OpList.CamCnt, 0, MaxCamOps));
    V.UndoIndex = S + 1 >= N ? 0 : S + 1;
    V.UndoCount = std::min(std::max(V.UndoCount, 0) + 1, N);
    UndoMnu->Enabled = true;
    UndoMnu->Caption = StrUndo + Name;
    for (int i = 1; i <= ComCount; ++i)
        if (Prikaz[i].Orig == Name) UndoMnu->Caption = StrUndo + Prikaz[i].User;
}

void TMainForm::SetUndoMenuToTop() {
    const TMainVars& V = MainVars;
    if (V.UndoCount > 0) {
        const int N = RingSize();
        const int Below = (V.UndoIndex - 1 + N) % N;
        UndoMnu->Enabled = true;
        UndoMnu->Caption = UndoCaptionFor(V.UndoTab[Below].Jmeno);
    } else {
        UndoMnu->Enabled = false;
        UndoMnu->Caption = StrUndo;
    }
}

namespace {

// The slot of the newest snapshot.
int NewestSlot() {
    const int N = RingSize();
    const int I = MainVars.UndoIndex;
    return (I <= 0 || I > N) ? N - 1 : I - 1;
}

// The slot of the newest snapshot, taken off the ring.
int PopUndoSlot() {
    TMainVars& V = MainVars;
    V.UndoIndex = NewestSlot();
    --V.UndoCount;
    return V.UndoIndex;
}

// The drawing and the operation list as the snapshot in Slot holds them.
void RestoreUndoSlot(int S) {
    TMainVars& V = MainVars;
    // The operation list is put back with the drawing: no operation links the records freed.
    FreeObjList(V.DataStart, V.DataEnd);
    UndoToCamOps(S);
    // The list put back may hold other operations under the chosen number.
    OpList.Index = -1;
    CopyObjsRelinkOps(V.UndoTab[S].StartUndo, V.DataStart, V.DataEnd, OpList, S);
    if (V.UndoTab[S].Job) PutBackJob(*V.UndoTab[S].Job);
    if (MainForm) MainForm->SetUndoMenuToTop();
    ClearSelection(V.DataStart);
    if (MainForm) {
        MainForm->LayPanelUpdate();
        MainForm->CamOpsToPanel();
    }
}

// Whether the newest snapshot was taken for Keyword.
bool NewestSnapshotOf(const std::string& Keyword) {
    const TMainVars& V = MainVars;
    return V.UndoCount > 0 && V.UndoTab[NewestSlot()].Jmeno == Keyword;
}

void FreeUndoSlot(int S) {
    UndoRec& R = MainVars.UndoTab[S];
    FreeObjList(R.StartUndo, R.EndUndo);
    R.Jmeno.clear();
    R.Serial = 0;
    InitUndoSlot(S);
    R.Ops.CamCnt = R.Ops.CadCnt = 0;
}

}  // namespace

bool TMainForm::StepHoldsNoChange() const {
    const TMainVars& V = MainVars;
    if (StepMark.Serial == 0 || V.UndoCount <= 0) return false;
    const UndoRec& R = V.UndoTab[NewestSlot()];
    // OPEN's step holds the job around the drawing too: its routine drops it itself.
    // NEW's holds a change when the job around the drawing changed.
    if (R.Serial != StepMark.Serial || (R.Job && (R.Jmeno != "NEW" || !JobAsKept(*this, *R.Job)))) return false;
    if (OpList.CamCnt != int32_t(StepMark.Ops.size())) return false;
    for (size_t i = 0; i < StepMark.Ops.size(); ++i)
        if (!(OpList.Cam[i] == StepMark.Ops[i])) return false;
    return DrawingPrint() == StepMark.Drawing;
}

void TMainForm::ForgetCommandStep() { StepMark = TStepMark{}; }

void TMainForm::DropStepWithoutChange() {
    if (StepHoldsNoChange()) {
        FreeUndoSlot(PopUndoSlot());
        SetUndoMenuToTop();
    }
    ForgetCommandStep();
}

void TMainForm::NewUndoStep(const std::string& Keyword) {
    if (StepHoldsNoChange() && NewestSnapshotOf(Keyword)) return;
    TakeUndoSnapshot(Keyword);
}

bool TMainForm::HasUndoSnapshot(const std::string& Keyword) const { return NewestSnapshotOf(Keyword); }

bool TMainForm::KeepJobInUndoSnapshot(const std::string& Keyword) {
    if (!NewestSnapshotOf(Keyword)) return false;
    UndoRec& R = MainVars.UndoTab[NewestSlot()];
    if (!R.Job) R.Job = KeepJob(*this, false);
    return true;
}

void TMainForm::DropUndoSnapshot(const std::string& Keyword) {
    if (!NewestSnapshotOf(Keyword)) return;
    FreeUndoSlot(PopUndoSlot());
    SetUndoMenuToTop();
}

bool TMainForm::BackToUndoSnapshot(const std::string& Keyword, bool Drop) {
    if (!NewestSnapshotOf(Keyword)) return false;
    if (!Drop) {
        RestoreUndoSlot(NewestSlot());
        return true;
    }
    const int S = PopUndoSlot();
    RestoreUndoSlot(S);
    FreeUndoSlot(S);
    SetUndoMenuToTop();
    return true;
}

bool TMainForm::PutBackBeyondRange(const std::string& Keyword) {
    if (!NewestSnapshotOf(Keyword)) return false;
    // The index's box is never smaller than the drawing: within the range, nothing is beyond.
    Osy Min, Max;
    if (!DrawingIndex().Bounds(Min, Max) || (InDrawRange(Min) && InDrawRange(Max))) return false;
    const TObjHeader* Far = FirstBeyondDrawRange(MainVars.DataStart);
    if (!Far || FirstBeyondDrawRange(MainVars.UndoTab[NewestSlot()].StartUndo)) return false;
    WriteLog("Err:" + Keyword + " made a number beyond the drawing's range (layer " + std::to_string(Far->Layer) +
             "), drawing put back");
    BackToUndoSnapshot(Keyword, true);
    return true;
}

void ComUndo() {
    TMainVars& V = MainVars;
    WriteLog("Sys:ComUndo Start");
    V.ComCnt = -1;
    V.FileSaved = false;
    if (V.UndoCount > 0) {
        RestoreUndoSlot(PopUndoSlot());
    } else {
        WriteLog("Err:nothing to undo");
    }
    WriteLog("Sys:ComUndo End");
}
