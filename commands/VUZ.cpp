/*
 * Marks the centres of circles by diameter. The dialog holds 64 rows T1..T64, each with a minimum
 * and a maximum diameter. On OK, every top-level circle whose diameter lies in a row's range gets
 * a point at its centre, added with that row's number. The points are gathered in a temporary list
 * and appended to the drawing at once, which then counts as unsaved. Reversed rows and matching
 * circles inside groups are left out, logged and told in one message.
 */
#include "commands/VUZ.h"

#include <string>
#include <utility>
#include <vector>

#include "commands/ComCommon.h"
#include "core/NumberField.h"
#include "core/Global.h"
#include "core/MainVars.h"
#include "core/ObjRecords.h"
#include "core/UniLog.h"
#include "core/UniPline.h"
#include "core/UniPoint.h"
#include "platform/Dialogs.h"
#include "platform/FormRemake.h"

TVuzDialog* VuzDialog = nullptr;

namespace {
constexpr int VuzRows = 64;
}

TVuzDialog::TVuzDialog() : TForm("VuzDialog") {
    Caption = "Speciál VUZ";
    BorderStyle = TBorderStyle::bsSizeable;
    Width = 340;
    Height = 520;
    StrGrid = Make<TStringGrid>("StrGrid");
    // Column 0 holds the labels T1..T64 and columns 1 and 2 the bounds; row 0 is the header.
    StrGrid->SetSize(3, VuzRows + 1);
    // Wide enough for the headers with their unit at the default font.
    StrGrid->ColWidths = {56, 122, 122};
    StrGrid->DefaultRowHeight = 20;
    StrGrid->Editing = true;
    StrGrid->Left = 0;
    StrGrid->Top = 0;
    StrGrid->Width = 332;
    // A layer's row is empty (no points for it) or holds both diameters.
    NumberColumn(StrGrid, 1).AtLeast(0).AtMost(MaxDrawCoord).Named("Min.průměr");
    NumberColumn(StrGrid, 2).AtLeast(0).AtMost(MaxDrawCoord).Named("Max.průměr");
    BitBtnOK = Make<TBitBtn>("BitBtnOK");
    BitBtnOK->Caption = "OK";
    BitBtnOK->ModalResult = mrOk;
    BitBtnOK->Default = true;
    BitBtnCancel = Make<TBitBtn>("BitBtnCancel");
    BitBtnCancel->Caption = "Zrušit";
    BitBtnCancel->ModalResult = mrCancel;
    BitBtnCancel->Cancel = true;
    for (TBitBtn* B : {BitBtnOK, BitBtnCancel}) B->Width = 100, B->Height = 28;
    BitBtnOK->Left = 50;
    BitBtnCancel->Left = 180;
    // Runs once here so the grid and buttons are placed before the first showing; OnResize repeats
    // it.
    FormResize();
    OnShow = [this] { FormShow(); };
    OnResize = [this] { FormResize(); };
    BitBtnOK->OnClick = [this] { BitBtnOKClick(); };
}

void TVuzDialog::FormShow() {
    StrGrid->Cells[0][0] = "Hladina";
    StrGrid->Cells[1][0] = "Min.průměr [mm]";
    StrGrid->Cells[2][0] = "Max.průměr [mm]";
    for (int n = 1; n <= VuzRows; ++n) StrGrid->Cells[0][size_t(n)] = "T" + std::to_string(n);
}

void TVuzDialog::FormResize() {
    // At the initial height 520 the grid is 445 high and both buttons sit at 455.
    StrGrid->Height = Height - 75;
    BitBtnOK->Top = Height - 65;
    BitBtnCancel->Top = Height - 65;
}

namespace {

bool InRange(Extended Mn, Extended Mx, Extended R) { return Mn - 1e-15L <= 2 * R && 2 * R <= Mx + 1e-15L; }

// Circles inside the groups of the list from First, at any depth, whose diameter lies
// in one of Ranges.
int GroupedInRange(TObjHeader* First, bool InGroup, const std::vector<std::pair<Extended, Extended>>& Ranges) {
    int n = 0;
    for (TObjHeader* p = First; p; p = p->Next) {
        if (p->Type == ObjGroup) {
            // Recursion passes InGroup true, so top-level circles, which the OK handler marks
            // itself, are not counted here.
            n += GroupedInRange(AsGroup(p)->First, true, Ranges);
            continue;
        }
        Osy C;
        Extended R = 0;
        // A circle is counted once, however many ranges hold it.
        if (!InGroup || p->Type != ObjPline || !EnPline.IsCircle(p, C, R)) continue;
        for (const auto& [Mn, Mx] : Ranges)
            if (InRange(Mn, Mx, R)) {
                ++n;
                break;
            }
    }
    return n;
}

}  // namespace

int TVuzDialog::BitBtnOKClick() {
    TObjHeader *TmpStart = nullptr, *TmpEnd = nullptr;
    int Added = 0;
    // What the user gave and the module leaves out is named: a range whose minimum lies
    // above its maximum, and circles inside groups (a block of an imported drawing comes
    // in as one) that a range would have marked.
    std::string Reversed;
    std::vector<std::pair<Extended, Extended>> Ranges;
    for (int n = 1; n <= VuzRows && n < StrGrid->RowCount(); ++n) {
        Extended Mn = 0, Mx = 0;
        // A row where either cell does not read as a number, an empty row included, is skipped
        // with no message.
        if (!StrToExtCalc(StrGrid->Cells[1][size_t(n)], Mn, false) ||
            !StrToExtCalc(StrGrid->Cells[2][size_t(n)], Mx, false))
            continue;
        // If rows 3 and 7 are reversed, they are listed as "T3, T7". Such rows stay out of Ranges,
        // so the group count ignores them too.
        if (Mn > Mx) {
            Reversed += (Reversed.empty() ? "T" : ", T") + std::to_string(n);
            continue;
        }
        Ranges.push_back({Mn, Mx});
        // Each row walks the whole top level, so a circle within two rows' ranges gets one point
        // per row.
        for (TObjHeader* p = MainVars.DataStart; p; p = p->Next) {
            Osy C;
            Extended R = 0;
            if (p->Type != ObjPline || !EnPline.IsCircle(p, C, R)) continue;
            if (InRange(Mn, Mx, R)) {
                // New points go to the temporary list, so this walk never passes over them; they
                // join the drawing after all rows are done.
                EnPoint.Add(C, uint8_t(n), TmpStart, TmpEnd);
                ++Added;
            }
        }
    }
    if (TmpStart) {
        ConcatObjLists(MainVars.DataStart, MainVars.DataEnd, TmpStart, TmpEnd);
        MainVars.FileSaved = false;
    }
    ComRedrawView();
    std::string Told;
    if (!Reversed.empty()) {
        WriteLog("Err:VUZ rows with the minimum above the maximum left out (" + Reversed + ")");
        Told = "Řádky " + Reversed + " nebyly použity: minimum je větší než maximum.";
    }
    if (const int Grouped = GroupedInRange(MainVars.DataStart, false, Ranges)) {
        WriteLog("Err:VUZ circles inside groups not marked: " + std::to_string(Grouped));
        Told += (Told.empty() ? "" : "\r\n") + std::string("Kružnice uvnitř skupin (") + std::to_string(Grouped) +
                ") modul nebere: jejich středy nebyly označeny. Skupinu lze rozložit příkazem UNGROUP.";
    }
    if (!Told.empty()) ShowMessage(Told);
    // The result counts points added, which can exceed the number of circles matched.
    return Added;
}

void CreateVuzDialog() { VuzDialog = RemakeForm<TVuzDialog>(); }
