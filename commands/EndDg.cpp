/*
 * Builds the quit dialog that asks whether to save. YES, NO and "back to the program" each close
 * it with their own modal result (mrYes, mrNo, mrRetry); Enter picks YES, Escape picks back, and
 * every click is logged.
 */
#include "commands/EndDg.h"

#include <utility>

#include "core/DialogLog.h"
#include "core/UniLang.h"
#include "core/UniLog.h"
#include "platform/FormRemake.h"
#include "platform/FormRows.h"

TEndDialog* EndDialog = nullptr;

TEndDialog::TEndDialog() : TForm("EndDialog") {
    Caption = "Ukončení programu";
    BorderStyle = TBorderStyle::bsDialog;
    Width = 330;
    Height = 110;
    const TRows R(*this);
    LabSaveFile = R.Label("LabSaveFile", "Uložit soubor ?", 16, 14, 290, 20);
    BitBtnYes = R.Closer("BitBtnYes", "ANO", mrYes, 12, 52, 80);
    BitBtnNo = R.Closer("BitBtnNo", "NE", mrNo, 98, 52, 80);
    BitBtnReturn = R.Closer("BitBtnReturn", "Zpět do programu", mrRetry, 184, 52, 134);
    BitBtnYes->Default = true;
    BitBtnReturn->Cancel = true;
    const std::pair<TBitBtn*, const char*> Clicks[] = {
        {BitBtnYes, "Usr:Yes"}, {BitBtnNo, "Usr:No"}, {BitBtnReturn, "Usr:return"}};
    // Line is copied into each lambda, so each button logs its own text.
    for (const auto& [B, Line] : Clicks) B->OnClick = [Line = Line] { WriteLog(Line); };
    LogOpenAndClose(*this, "EndDg");
    LangRegisterForm("EndDg", this);
}

TEndDialog::~TEndDialog() {
    LangUnregisterForm(this);
    if (EndDialog == this) EndDialog = nullptr;
}

void CreateEndDialog() {
    EndDialog = RemakeForm<TEndDialog>();
}
