/*
 * Builds the PCB import dialog, whose panel holds one check box per layer in two columns, all
 * ticked at start. It also has a check box for tracks as single lines, two notes and OK/Cancel,
 * which only log. Options reads each tick through LayerTicked and, with the single-line choice,
 * fills a TFormicaInOptions.
 */
#include "commands/FormicaInDg.h"

#include <string>

#include "core/DialogLog.h"
#include "core/UniLang.h"
#include "core/UniLog.h"
#include "platform/FormRemake.h"
#include "platform/FormRows.h"

TFormicaInDg* FormicaInDg = nullptr;

namespace {
constexpr int ItemHeight = 19;
constexpr int ColumnWidth = 60;
}  // namespace

TFormicaInDg::TFormicaInDg() : TForm("FormicaInDg") {
    Caption = "Formica PCB vstup";
    BorderStyle = TBorderStyle::bsDialog;
    Width = 360;
    Height = 380;
    const TRows R(*this);
    LabLayer = R.Label("LabLayer", "Hladina", 12, 8, 120);
    // The panel is Layers/2 rows high: with 24 layers, 12 × 19 + 6 = 234 px.
    CheckListBox = R.At<TPanel>("CheckListBox", 12, 28, 2 * ColumnWidth + 8, Layers / 2 * ItemHeight + 6);
    const TRows List = R.In(CheckListBox);
    for (int i = 0; i < Layers; ++i) {
        // Layer i goes to column i / 12 and row i % 12: layer 13 lands at x = 4 + 60 = 64, y = 3 +
        // 1 × 19 = 22.
        TCheckBox* B = List.Check("LayerItem" + std::to_string(i), std::to_string(i), 4 + (i / (Layers / 2)) * ColumnWidth,
                                  3 + (i % (Layers / 2)) * ItemHeight, ColumnWidth - 4, ItemHeight);
        B->Checked = true;
        LayerItems[size_t(i)] = B;
    }
    // The first free y under the panel: 28 + 12 × 19 + 14 = 270.
    const int below = 28 + Layers / 2 * ItemHeight + 14;
    ChBoxSingle = R.Check("ChBoxSingle", "Spoje jako jednoduché čáry", 12, below, 336);
    LabNote1 = R.Label("LabNote1", "Hladina 0 se dostane do T24.", 12, below + 28, 336);
    LabNote2 = R.Label("LabNote2", "Samostatné díry bez Padu se dostanou do Origu.", 12, below + 48, 336);
    BitBtnOK = R.Ok("BitBtnOK", "OK", 60, below + 80, 100);
    BitBtnOK->OnClick = [] { WriteLog("Usr:ok"); };
    BitBtnCancel = R.Cancel("BitBtnCancel", "Storno", 200, below + 80, 100);
    BitBtnCancel->OnClick = [] { WriteLog("Usr:cancel"); };
    LogOpenAndClose(*this, "FormicaInDg");
    LangRegisterForm("FormicaInDg", this);
}

TFormicaInDg::~TFormicaInDg() {
    LangUnregisterForm(this);
    if (FormicaInDg == this) FormicaInDg = nullptr;
}

// RemakeForm gives the new instance; the destructor of the old one clears FormicaInDg only if it
// still pointed there.
void CreateFormicaInDg() { FormicaInDg = RemakeForm<TFormicaInDg>(); }

TFormicaInOptions TFormicaInDg::Options() const {
    TFormicaInOptions o;
    for (int i = 0; i < Layers; ++i) o.Layers[size_t(i)] = LayerTicked(i);
    o.SingleLines = ChBoxSingle->Checked;
    return o;
}
