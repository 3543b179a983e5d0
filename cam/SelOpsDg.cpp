/*
 * A modal picker lists operations by name, one row each. SetOps must run before showing, since it
 * keeps RowOps parallel to the list rows. OK stays disabled until a row is clicked. Hovering a row
 * highlights that operation and shows its status as the hint. OpList.LastHintIndex is shared state
 * that stops a repeated highlight while the pointer stays on one operation.
 */
#include "cam/SelOpsDg.h"

#include "cam/CamOpList.h"
#include "cam/OpHighlight.h"
#include "core/UniLang.h"
#include "platform/FormRemake.h"

TSelOpsDialog* SelOpsDialog = nullptr;

TSelOpsDialog::TSelOpsDialog() : TForm("SelOpsDialog") {
    Caption = "Výběr";
    BorderStyle = TBorderStyle::bsDialog;
    Width = 260;
    Height = 240;
    ListBoxOps = Make<TListBox>("ListBoxOps");
    ListBoxOps->Left = 8;
    ListBoxOps->Top = 8;
    ListBoxOps->Width = 244;
    ListBoxOps->Height = 180;
    SbtnOk = Make<TButton>("SbtnOk");
    SbtnOk->Caption = "Ok";
    SbtnOk->Left = 172;
    SbtnOk->Top = 200;
    SbtnOk->Width = 80;
    SbtnOk->Height = 30;
    SbtnOk->Default = true;
    OnShow = [this] { FormShow(); };
    ListBoxOps->OnClick = [this] { ListBoxOpsClick(); };
    ListBoxOps->OnMouseMove = [this](uint8_t, int32_t, int32_t) { ListBoxOpsMouseMove(); };
    SbtnOk->OnClick = [this] { SbtnOkClick(); };
    // The picker has no cancel button and its OK waits for a row: Escape leaves it
    // choosing nothing, which OPEDIT takes as a no.
    KeyPreview = true;
    OnKeyDown = [this](uint16_t& Key, uint8_t) {
        if (Key != VK_ESCAPE) return;
        Key = 0;
        ModalResult = mrCancel;
    };
    LangRegisterForm("SelOpsDg", this);
}

TSelOpsDialog::~TSelOpsDialog() {
    LangUnregisterForm(this);
    // Only clears the global when it still points at this instance.
    if (SelOpsDialog == this) SelOpsDialog = nullptr;
}

void TSelOpsDialog::SetOps(const std::vector<int>& Ops) {
    RowOps = Ops;
    ListBoxOps->Items.clear();
    // An out-of-range index still gets an empty row, so row i keeps matching RowOps[i].
    for (int Op : Ops) ListBoxOps->Items.push_back(Op >= 0 && Op < MaxCamOps ? OpList.Cam[Op].Name : "");
    // No row starts selected.
    ListBoxOps->ItemIndex = -1;
}

// Each showing starts with OK disabled, whatever was picked before.
void TSelOpsDialog::FormShow() { SbtnOk->Enabled = false; }

void TSelOpsDialog::ListBoxOpsClick() { SbtnOk->Enabled = ListBoxOps->ItemIndex >= 0; }

void TSelOpsDialog::SbtnOkClick() { ModalResult = mrOk; }

void TSelOpsDialog::ListBoxOpsMouseMove() {
    const int Row = ListBoxOps->HotIndex;
    if (Row < 0 || Row >= int(RowOps.size())) {
        ListBoxOps->Hint.clear();
        // Resetting lets the same operation highlight again once the pointer comes back.
        OpList.LastHintIndex = -1;
        return;
    }
    const int Op = RowOps[Row];
    // Still on the operation last highlighted: nothing to redo on each move.
    if (Op == OpList.LastHintIndex || Op < 0 || Op >= MaxCamOps) return;
    HighlightCamOp(Op);
    OpList.LastHintIndex = Op;
    const uint8_t St = OpList.Cam[Op].Status;
    // A status past the end of StrOpStatus gives an empty hint.
    ListBoxOps->Hint = St < StrOpStatus.size() ? StrOpStatus[St] : "";
}

void ReleaseOpHint() {
    if (SelOpsDialog && SelOpsDialog->ListBoxOps) SelOpsDialog->ListBoxOps->Hint.clear();
}

void CreateSelOpsDialog() {
    SelOpsDialog = RemakeForm<TSelOpsDialog>();
}
