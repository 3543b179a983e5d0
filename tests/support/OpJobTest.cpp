/*
 * Stands in for the user and builds the jobs the machining tests export. TJobUser is the dialog
 * responder from its construction to its destruction: it answers forms, message boxes and save
 * dialogs from its queues and records what it was told and asked. OpJobTest's helpers put mills
 * and part outlines straight into the global tool table and drawing, then enter commands. Contour
 * and Pocket store their dialog script in the user's Forms before the command runs, so the user
 * passed must be the one installed. Export queues the file, runs EXPORT and replays the written
 * program; MovesOfTool and CutDepths then filter that run.
 */
#include "support/OpJobTest.h"

#include <gtest/gtest.h>

#include <cmath>

#include "cam/CamOpList.h"
#include "cam/ErrorDg.h"
#include "core/Glob.h"
#include "core/MainVars.h"
#include "core/ObjRecords.h"
#include "core/SafeWrite.h"
#include "core/UniPline.h"
#include "platform/Controls.h"
#include "support/GcodeCfgText.h"
#include "support/NcControls.h"
#include "tools/ToolDg.h"
#include "tools/ToolDialog.h"
#include "tools/ToolLibFile.h"
#include "tools/UniTType.h"

// Keeps the responder it replaces so the destructor can restore it; nested users therefore unwind
// in reverse order.
TJobUser::TJobUser() : Previous(SetResponder(this)) {}
TJobUser::~TJobUser() { SetResponder(Previous); }

std::string TJobUser::Said() const {
    std::string S;
    for (const std::string& t : Told) S += t + "\n---\n";
    for (const std::string& a : Asked) S += a + "\n???\n";
    return S;
}

int TJobUser::ShowModal(TForm& F) {
    Shown.push_back(F.Name);
    F.DoShow();
    // Input boxes take the next typed text, or an empty text once the queue runs out, and are
    // always accepted.
    if (F.Name == "InputBoxForm") {
        F.Find<TEdit>("EditValue")->Text = Typed.empty() ? std::string() : Typed.front();
        if (!Typed.empty()) Typed.pop_front();
        F.ModalResult = mrOk;
    } else if (&F == ErrorDialog) {
        std::string t;
        for (const std::string& l : ErrorDialog->ErrorList->Lines) t += l + "\n";
        Told.push_back(t);
    } else if (const auto It = Forms.find(F.Name); It != Forms.end()) {
        It->second(F);
    }
    // A script that sets no result counts as OK; the close query and close then run as they would
    // at the end of a real modal showing.
    if (F.ModalResult == mrNone) F.ModalResult = mrOk;
    F.DoCloseQuery();
    F.DoClose();
    return F.ModalResult;
}

int TJobUser::MessageDlg(const std::string&, const std::string& Msg, TMsgDlgType, uint16_t Buttons) {
    // Only a box offering Yes counts as a question: it takes the next queued answer, or Answer
    // once the queue is empty. Any other box is a message, recorded and answered OK.
    if (Buttons & mbYes) {
        Asked.push_back(Msg);
        if (Answers.empty()) return Answer;
        const int A = Answers.front();
        Answers.pop_front();
        return A;
    }
    Told.push_back(Msg);
    return mrOk;
}

bool TJobUser::SaveDialog(TSaveDialog& D) {
    // With no file queued the dialog counts as cancelled.
    if (Saves.empty()) return false;
    D.FileName = Saves.front();
    Saves.pop_front();
    return true;
}

void OpJobTest::SetUp() {
    CmdTest::SetUp();
    StartForExport();
    Glob.AutoLayNum = false;
    Glob.AutoApplyToolOpen = false;
    Glob.TabLayer[LayerOrig].Show = true;
    for (int L = 1; L <= ToolLayerCount; ++L) Glob.TabLayer[L].Show = true;
}

TTool& OpJobTest::Mill(int La, double D, int Tnum, double Depth) {
    TTool& T = Glob.Tool[La];
    T.JmNastroje = "Fréza " + std::to_string(Tnum);
    T.ToolType = 1;
    T.SpodniPrumer = T.HorniPrumer = D;
    T.Radius = T.UhelSpicky = 0;
    T.DelkaBritu = 20;
    T.Tnum = Tnum;
    T.Dnum = 1;
    T.Obrob = CelyPruchod;
    T.VretTime = 0;
    // Every pass is first filled with a -1 depth entry, then pass 1 alone gets Depth; Ap is an
    // absolute 1 mm and plunges take a non-percent feed time of 2.
    T.Pruchod.fill(TPruchod{-1, -1, 10, 12000});
    T.Pruchod[1] = TPruchod{Depth, -1, 10, 12000};
    T.Material.Tech.Ap = 1;
    T.Material.Tech.ApPercent = false;
    for (TToolPlunge& p : T.Material.Zapich) {
        p.Method = 0;
        p.FeedTime = 2;
        p.FeedPercent = false;
    }
    return T;
}

TObjHeader* OpJobTest::Rect(Osy A, Osy B) {
    // Returns whatever DataEnd names after the add.
    EnPline.RectangleAdd(A, B, LayerOrig, MainVars.DataStart, MainVars.DataEnd);
    return MainVars.DataEnd;
}

TObjHeader* OpJobTest::Circle(Osy C, double R) {
    EnPline.CircleAdd(C, R, LayerOrig, MainVars.DataStart, MainVars.DataEnd);
    return MainVars.DataEnd;
}

void OpJobTest::Contour(TJobUser& U, int La, std::vector<Osy> Picks, const char* Side, const char* Depth) {
    Glob.LayerDraw = uint8_t(La);
    // The lambda keeps the Side and Depth pointers, so both must stay valid until the command has
    // shown its dialog.
    U.Forms["ContourDialog"] = [Side, Depth](TForm& F) {
        F.Find<TControl>(Side)->Click();
        F.Find<TControl>("RBtnSousledne")->Click();
        F.Find<TControl>("EditPridavek")->Text = "0";
        F.Find<TCheckBox>("ChBoxFillet")->Checked = false;
        if (Depth) F.Find<TEdit>("EditDepth")->TypeText(Depth);
        F.ClickButton("BitBtnOK");
    };
    H->Enter("CONTOUR");
    for (const Osy& P : Picks) H->Pick(P.x, P.y);
    H->Enter("");
}

void OpJobTest::Pocket(TJobUser& U, int La, std::vector<Osy> Picks, bool Rest, const char* Depth) {
    Glob.LayerDraw = uint8_t(La);
    U.Forms["FillDialog"] = [Rest, Depth](TForm& F) {
        F.Find<TControl>("RBtnMeandr")->Click();
        F.Find<TControl>(Rest ? "RBtnDoubleTool" : "RBtnSingleTool")->Click();
        F.Find<TControl>("EditSmPresahSraf")->Text = "0.2";
        F.Find<TControl>("EditSmPridSraf")->Text = "0";
        F.Find<TControl>("EditSmUhelSraf")->Text = "90";
        F.Find<TControl>("EditPresahSrafMm")->Text = "0.3";
        F.Find<TControl>("EditUhelSraf")->Text = "0";
        F.Find<TControl>("EditPridSrafMm")->Text = "0";
        F.Find<TControl>("EditAllError")->Text = "0";
        if (Depth) F.Find<TEdit>("EditDepth")->TypeText(Depth);
        F.ClickButton("BitBtnOK");
    };
    H->Enter("MEANDR");
    for (const Osy& P : Picks) H->Pick(P.x, P.y);
    H->Enter("");
}

void OpJobTest::Move(const std::vector<TObjHeader*>& Objs, double Dx, double Dy) {
    for (TObjHeader* p : Objs) p->Flags |= FlagSelected;
    H->Enter("MOVE");
    H->Enter("");
    H->Enter("0 0");
    H->Enter(std::to_string(Dx) + " " + std::to_string(Dy));
}

TMachineRun OpJobTest::Export(TJobUser& U, const std::string& File, int Answer) {
    U.Saves.push_back(InDir(File));
    U.Answer = Answer;
    H->Enter("EXPORT");
    TMachineRun Run = ReadBackProgram(TNcControl::LinuxCnc, InDir(File), Dir());
    // A failed replay is reported with the interpreter's messages and everything the user was
    // told.
    EXPECT_TRUE(Run.Ok) << Run.Messages << "\n" << U.Said();
    return Run;
}

int OpJobTest::OpNamed(const std::string& Name) {
    for (int i = 0; i < OpList.CamCnt; ++i)
        if (OpList.Cam[i].Name == Name) return i;
    return -1;
}

TMachineRun MovesOfTool(const TMachineRun& Run, int Tool) {
    // A copy of the whole run, so every field except Moves stays as it was.
    TMachineRun R = Run;
    R.Moves.clear();
    for (const TMachineMove& M : Run.Moves)
        if (M.Tool == Tool) R.Moves.push_back(M);
    return R;
}

std::vector<double> CutDepths(const TMachineRun& Run) {
    std::vector<double> Z;
    for (const TMachineMove& M : Run.Moves) {
        if (M.Rapid || !(M.To.z < -1e-4)) continue;
        // Rounding to 0.001 merges near depths: -1.0004 and -0.9996 both become -1. Depths are
        // kept in the order they first appear.
        const double z = std::round(double(M.To.z) * 1000) / 1000;
        bool Seen = false;
        for (double s : Z) Seen = Seen || s == z;
        if (!Seen) Z.push_back(z);
    }
    return Z;
}
