/*
 * Hosts a three-button modal dialog that reads a measuring protocol from a text file into the
 * dialog's Data and then draws a dial face from it. BtnLoadClick must succeed before BitBtnOKClick
 * can draw anything, because GenerateDaskovin refuses Data that is not marked loaded.
 * CreateDaskovinDialog sets the shared global the rest of the program reaches the dialog through.
 */
#include "commands/Daskovin.h"

#include "core/Global.h"
#include "core/TextFile.h"
#include "core/UniLang.h"
#include "core/UniLog.h"
#include "core/UniText.h"
#include "platform/Files.h"
#include "platform/FormRemake.h"

// Null until CreateDaskovinDialog runs.
TDaskovinDialog* DaskovinDialog = nullptr;

TDaskovinDialog::TDaskovinDialog() : TForm("DaskovinDialog") {
    Caption = "Speciál Daskovin";
    BorderStyle = TBorderStyle::bsDialog;
    Width = 300;
    Height = 170;
    BtnLoad = Make<TButton>("BtnLoad");
    BtnLoad->Caption = "Načíst měřící protokol";
    BtnLoad->Left = 30, BtnLoad->Top = 16, BtnLoad->Width = 230, BtnLoad->Height = 30;
    BtnLoad->OnClick = [this] { BtnLoadClick(); };
    BitBtnOK = Make<TBitBtn>("BitBtnOK");
    BitBtnOK->Caption = "Vygenerovat ciferník";
    BitBtnOK->ModalResult = mrOk;
    BitBtnOK->Left = 30, BitBtnOK->Top = 58, BitBtnOK->Width = 230, BitBtnOK->Height = 30;
    BitBtnOK->OnClick = [this] { BitBtnOKClick(); };
    BitBtnStorno = Make<TBitBtn>("BitBtnStorno");
    BitBtnStorno->Caption = "Storno";
    BitBtnStorno->ModalResult = mrCancel;
    BitBtnStorno->Cancel = true;
    BitBtnStorno->Left = 30, BitBtnStorno->Top = 100, BitBtnStorno->Width = 230, BitBtnStorno->Height = 30;
    OpenDg.DefaultExt = "txt";
    OpenDg.Filter = "Měřící protokol  (*.txt)|*.txt|Jakýkoli soubor|*.*";
}

// False on a cancelled pick, an unreadable file or a refused protocol. LoadDaskovinProtocol writes
// Data only on success, so a refused file leaves any earlier protocol in place.
bool TDaskovinDialog::BtnLoadClick() {
    if (!OpenDg.Execute()) return false;
    const std::string File = OpenDg.FileName;
    std::vector<std::string> Lines;
    if (!FileExists(File) || !ReadTextLines(File, Lines)) {
        WriteLog("Err:Daskovin protocol not found (" + File + ")");
        ShowMessage(MsgText(53));
        return false;
    }
    std::string Problem;
    if (!LoadDaskovinProtocol(Lines, Data, Problem)) {
        WriteLog("Err:Daskovin protocol refused (" + File + ", " + Problem + ")");
        ShowMessage(MsgText(54) + ":\r\n" + File + "\r\n" + Problem);
        return false;
    }
    return true;
}

bool TDaskovinDialog::BitBtnOKClick() {
    // A label's character the font cannot draw would be missing from the dial unseen.
    TTextLacks Lacks;
    if (GenerateDaskovin(Data)) {
        if (Lacks.Any()) ShowMessage(Lacks.Told());
        return true;
    }
    // A loaded protocol can still fail here when the centre, a diameter or the start angle is
    // negative, so Loaded decides which log line is written.
    WriteLog(Data.Loaded ? "Err:Daskovin wrong scale values" : "Err:Daskovin no protocol loaded");
    ShowMessage(MsgText(54));
    return false;
}

void CreateDaskovinDialog() { DaskovinDialog = RemakeForm<TDaskovinDialog>(); }
