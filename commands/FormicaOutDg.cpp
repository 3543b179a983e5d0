/*
 * Builds the PCB export dialog from three editable grids: layer mapping, line-type ranges and
 * pad-type ranges. It also has a field of layers searched for pads and a choice of inch or metric
 * step. Each showing labels the rows and fills the Min./Max. cells from the built-in step tables
 * times Step(). Switching the step relabels the rows and rescales every range cell that reads as a
 * number. Options copies all cells as text, with the step, into TFormicaOutOptions.
 */
#include "commands/FormicaOutDg.h"

#include <cstdio>

#include "core/NumberField.h"
#include "core/Global.h"
#include "core/UniLang.h"
#include "core/UniLog.h"
#include "platform/Controls.h"
#include "platform/FormRemake.h"
#include "platform/FormRows.h"

TFormicaOutDg* FormicaOutDg = nullptr;

namespace {

// Three decimals: a nominal of 4 steps at 0.0254 mm is 0.1016 and prints as 0.102.
std::string Mm3(Extended V) {
    char b[32];
    std::snprintf(b, sizeof b, "%.3Lf", V);
    return b;
}

TStringGrid* Grid(const TRows& R, const char* Name, int Cols, int Rows, int X, int Y, int W) {
    // The height gives each row its 18 px plus a 4 px border: 17 rows take 310 px.
    TStringGrid* G = R.At<TStringGrid>(Name, X, Y, W, 18 * Rows + 4);
    G->SetSize(Cols, Rows);
    G->DefaultRowHeight = 18;
    G->Editing = true;  // layers and ranges are typed in
    // The first column names a kind with its size ("0  (0.102 mm)"): it gets the room
    // the short Min./Max. columns do not need.
    const int Narrow = Cols > 2 ? (W - 4) / (Cols + 1) : (W - 4) / Cols;
    G->ColWidths.assign(size_t(Cols), Narrow);
    G->ColWidths[0] = W - 4 - Narrow * (Cols - 1);
    return G;
}

}  // namespace

TFormicaOutDg::TFormicaOutDg() : TForm("FormicaOutDg") {
    Caption = "Formica PCB výstup";
    BorderStyle = TBorderStyle::bsDialog;
    Width = 760;
    Height = 420;
    const TRows R(*this);
    // Each grid has one header row above its table rows, and row i + 1 holds type or layer i.
    StrGridLayer = Grid(R, "StrGridLayer", 2, 17, 8, 8, 250);
    StrGridLineType = Grid(R, "StrGridLineType", 3, 17, 266, 8, 240);
    StrGridPadType = Grid(R, "StrGridPadType", 3, 13, 514, 8, 236);
    StrGridLayer->Cells[0][0] = "Hladina Formicy";
    StrGridLayer->Cells[1][0] = "Hladiny Kestrilonu";
    StrGridLineType->Cells[0][0] = "Line Type";
    StrGridPadType->Cells[0][0] = "Pad Type";
    for (TStringGrid* G : {StrGridLineType, StrGridPadType}) {
        G->Cells[1][0] = "Min.";
        G->Cells[2][0] = "Max.";
    }
    // A row of a range is empty (the type is not used) or holds both numbers.
    for (TStringGrid* G : {StrGridLineType, StrGridPadType})
        for (int c = 1; c <= 2; ++c)
            NumberColumn(G, c).AtLeast(0).AtMost(MaxDrawCoord).Named(G->Cells[0][0] + " " + G->Cells[size_t(c)][0]);
    StrGridLayer->FreeText = true;  // layer names
    LabPadLayer = R.Label("LabPadLayer", "Hladiny pro hledání Padů", 514, 254, 236);
    EditPadLayer = R.Edit("EditPadLayer", "", 514, 274, 236, 22);
    EditPadLayer->FreeText = true;
    GroupBoxOut = R.Group("GroupBoxOut", " Výstup ", 8, 324, 498, 52);
    const TRows Out = R.In(GroupBoxOut);
    RBtnInch = Out.Radio("RBtnInch", "Palcový ( 1krok=0,0254mm )", 10, 22, 230);
    RBtnMetric = Out.Radio("RBtnMetric", "Metrický ( 1krok=0,025mm )", 250, 22, 230);
    RBtnInch->Checked = true;
    // Both buttons rescale, so the cells follow the step the click has just chosen.
    for (TRadioButton* B : {RBtnInch, RBtnMetric}) B->OnClick = [this] { Aktualizace(); };
    BitBtnOK = R.Ok("BitBtnOK", "OK", 530, 340, 100);
    BitBtnOK->OnClick = [] { WriteLog("Usr:ok"); };
    BitBtnCancel = R.Cancel("BitBtnCancel", "Zrušit", 645, 340, 100);
    BitBtnCancel->OnClick = [] { WriteLog("Usr:cancel"); };
    // Every showing starts from the built-in ranges in the chosen step.
    OnShow = [this] {
        WriteLog("Sys:FormicaOutDg Open");
        Labels();
        // Labels runs first, so the row names and the filled ranges use the same step.
        const Extended step = Step();
        for (int i = 0; i < FormicaLineTypes; ++i) {
            // For example, line type 1 has a minimum of 5 steps, which is 0.127 mm in inch steps
            // and 0.125 mm in metric steps.
            StrGridLineType->Cells[1][size_t(i + 1)] = ExtToStr(FormicaLineMin[i] * step);
            StrGridLineType->Cells[2][size_t(i + 1)] = ExtToStr(FormicaLineMax[i] * step);
        }
        for (int i = 0; i < FormicaPadTypes; ++i) {
            StrGridPadType->Cells[1][size_t(i + 1)] = ExtToStr(FormicaPadMin[i] * step);
            StrGridPadType->Cells[2][size_t(i + 1)] = ExtToStr(FormicaPadMax[i] * step);
        }
    };
    OnClose = [](TCloseAction&) { WriteLog(std::string("Sys:FormicaOutDg") + " Close"); };
    // Fills the row names before the first showing.
    Labels();
    LangRegisterForm("FormicaOutDg", this);
}

TFormicaOutDg::~TFormicaOutDg() {
    LangUnregisterForm(this);
    if (FormicaOutDg == this) FormicaOutDg = nullptr;
}

void TFormicaOutDg::Labels() {
    const Extended step = Step();
    // Rows 1..16 name PCB layers 0..15.
    for (int i = 0; i < 16; ++i) StrGridLayer->Cells[0][size_t(i + 1)] = std::to_string(i);
    for (int i = 0; i < FormicaLineTypes; ++i)
        StrGridLineType->Cells[0][size_t(i + 1)] =
            std::to_string(i) + "  (" + Mm3(FormicaLineNominal[i] * step) + " mm)";
    for (int i = 0; i < FormicaPadTypes; ++i)
        StrGridPadType->Cells[0][size_t(i + 1)] = std::to_string(i) + "  (" + Mm3(FormicaPadNominal[i] * step) + " mm)";
}

void TFormicaOutDg::Aktualizace() {
    Labels();
    // The step ratio: going to inch steps, 0.0254 / 0.025 = 127/125. A cell of 0.125 (5 metric
    // steps) becomes 0.127, and the reverse factor undoes it.
    const Extended f = RBtnInch->Checked ? 127.0L / 125 : 125.0L / 127;
    for (TStringGrid* G : {StrGridLineType, StrGridPadType})
        for (int r = 1; r < G->RowCount(); ++r)
            for (int c = 1; c <= 2; ++c) {
                Extended v = 0;
                std::string& cell = G->Cells[size_t(c)][size_t(r)];
                // Only cells StrToExtCalc reads are rewritten; empty or unreadable cells stay as
                // they are.
                if (StrToExtCalc(cell, v, false)) cell = ExtToStr(v * f);
            }
}

TFormicaOutOptions TFormicaOutDg::Options() const {
    TFormicaOutOptions O;
    O.Step = Step();
    // A grid smaller than a table gives empty strings rather than reading past its cells.
    const auto Cell = [](const TStringGrid* G, int C, int R) {
        return C < G->ColCount() && R < G->RowCount() ? G->Cells[size_t(C)][size_t(R)] : std::string();
    };
    // Row r of the layer grid is PCB layer r − 1.
    for (int r = 1; r <= 16; ++r) O.Layers[size_t(r - 1)] = Cell(StrGridLayer, 1, r);
    for (int r = 1; r <= FormicaLineTypes; ++r) {
        O.LineMin[size_t(r - 1)] = Cell(StrGridLineType, 1, r);
        O.LineMax[size_t(r - 1)] = Cell(StrGridLineType, 2, r);
    }
    for (int r = 1; r <= FormicaPadTypes; ++r) {
        O.PadMin[size_t(r - 1)] = Cell(StrGridPadType, 1, r);
        O.PadMax[size_t(r - 1)] = Cell(StrGridPadType, 2, r);
    }
    O.PadLayers = EditPadLayer->Text;
    return O;
}

void CreateFormicaOutDg() { FormicaOutDg = RemakeForm<TFormicaOutDg>(); }
