/*
 * Builds the filter dialog, which offers three filters. The first drops short segments, with a
 * length field. The second deletes duplicate polylines, with radio buttons for the same layer or
 * any layer. The third deletes arcs with their spokes, and a read-only memo explains all three. OK
 * copies the ticks and the length text into a TFiltrParams and passes them to RunFilters, while
 * Cancel only logs. FiltrDialog holds the one instance.
 */
#include "commands/FiltrDg.h"

#include "commands/ComFiltr.h"
#include "core/NumberField.h"
#include "core/UniLang.h"
#include "core/UniLog.h"
#include "platform/FormRows.h"

TFiltrDialog* FiltrDialog = nullptr;

TFiltrDialog::TFiltrDialog() : TForm("FiltrDialog") {
    Caption = "Filtrace";
    BorderStyle = TBorderStyle::bsDialog;
    Width = 600;
    Height = 236;
    const TRows R(*this);
    ChBoxSmall = R.Check("ChBoxSmall", "Filtr úseků kratších než", 12, 12, 200);
    EditSmall = R.Edit("EditSmall", "0,01", 216, 11, 70);
    LabMm = R.Label("LabMm", "mm", 292, 15, 30);
    ChBoxDuplicity = R.Check("ChBoxDuplicity", "Smazat duplicitní polyline", 12, 48, 300);
    RBtnEqLayer = R.Radio("RBtnEqLayer", "Jen ve stejné hladině", 36, 74, 280);
    RBtnAnyLayer = R.Radio("RBtnAnyLayer", "V jakékoli hladině", 36, 98, 280);
    ChBoxArc = R.Check("ChBoxArc", "Smazat oblouky i s \"loukotěmi\"", 12, 134, 300);
    // Start-up state: the short-segment filter and duplicate deletion are on with the same layer
    // chosen, and arc deletion is off.
    ChBoxSmall->Checked = ChBoxDuplicity->Checked = RBtnEqLayer->Checked = true;
    // The shortest segment kept: above 0 and at most 1 mm, as the filter takes it.
    NumberField(EditSmall).Above(0).AtMost(1).UnitOf(LabMm).Named(ChBoxSmall).When(ChBoxSmall);
    BitBtnOk = R.Ok("BitBtnOk", "OK", 12, 180, 100);
    BitBtnOk->OnClick = [this] { BitBtnOkClick(); };
    BitBtnCancel = R.Cancel("BitBtnCancel", "Storno", 122, 180, 100);
    BitBtnCancel->OnClick = [] { WriteLog("Usr:cancel"); };
    MemoHelp = R.At<TMemo>("MemoHelp", 336, 12, 244, 196);
    MemoHelp->ReadOnly = true;
    MemoHelp->Lines = {
        "Filtr krátkých úseků: z vybraných polyline se vypustí úseky kratší než zadaná délka "
        "(nejvýše 1 mm); začátek a konec polyline zůstanou.",
        "Duplicitní polyline: ze stejných polyline (i nakreslených opačným směrem) zůstane jen první "
        "v pořadí obrábění.",
        "Oblouky s loukotěmi: smažou se samostatné oblouky a úsečky, které vedou ze středu oblouku na "
        "oblouk.",
    };
    OnShow = [] { WriteLog("Sys:FilterDg Open"); };
    LangRegisterForm("FiltrDg", this);
}

TFiltrDialog::~TFiltrDialog() {
    LangUnregisterForm(this);
    // Clears the global only while it still points here, so deleting an older instance leaves a
    // newer one in place.
    if (FiltrDialog == this) FiltrDialog = nullptr;
}

void TFiltrDialog::BitBtnOkClick() {
    WriteLog("Usr:ok");
    TFiltrParams P;
    P.Short = ChBoxSmall->Checked;
    // The length goes as the field's text, unparsed; Short and the other choices are passed
    // whether or not their filter is ticked.
    P.ShortLen = EditSmall->Text;
    P.Duplicity = ChBoxDuplicity->Checked;
    // Only RBtnEqLayer is read: with RBtnAnyLayer chosen, SameLayer is false.
    P.SameLayer = RBtnEqLayer->Checked;
    P.ArcRungs = ChBoxArc->Checked;
    RunFilters(P);
}

void CreateFiltrDialog() {
    // Deleting first runs the old destructor, which unregisters its language form and nulls
    // FiltrDialog before the new instance is stored.
    delete FiltrDialog;
    FiltrDialog = new TFiltrDialog();
}

void FreeFiltrDialog() {
    // Deleting a null pointer does nothing, so a second call only sets the pointer to null again.
    delete FiltrDialog;
    FiltrDialog = nullptr;
}
