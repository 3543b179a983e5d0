// Long work shown in the main window (core/WorkProgress.h): the progress bar and label of
// the download panel, over the drawing while the work runs.
#include "core/MainWindow.h"
#include "core/WorkProgress.h"
#include "platform/Controls.h"
#include "platform/Dialogs.h"
#include "shell/Main.h"
#include "shell/UpdateCheck.h"

namespace {

// The bar over the drawing hidden again (its panel serves downloads too).
void HideWork(TMainForm& F) {
    if (TControl* Panel = F.FindComponent("PanelDownload")) Panel->Visible = false;
    if (TControl* Cancel = F.FindComponent("BtnDownCancel")) Cancel->Visible = true;
}

}  // namespace

bool TMainForm::ShowWork(int Percent, const std::string& Text) {
    CreateDownloadPanel();
    TControl* Panel = FindComponent("PanelDownload");
    // The panel's button cancels a download; the work stops on Escape.
    TControl* Cancel = FindComponent("BtnDownCancel");
    if (Percent < 0) {
        HideWork(*this);
        return false;
    }
    if (Panel) Panel->Visible = true;
    if (Cancel) Cancel->Visible = false;
    if (auto* B = dynamic_cast<TProgressBar*>(FindComponent("RzProgressBar1"))) B->Position = Percent;
    if (auto* L = dynamic_cast<TLabel*>(FindComponent("LabProgress")))
        L->Caption = Text + " " + std::to_string(Percent) +
                     (TWork::Stopping() ? " % (přerušuje se)" : TWork::CanStopNow() ? " % (Esc)" : " %");
    return ProcessWorkEvents();
}

bool TMainForm::EndWork() {
    HideWork(*this);
    // The window painted without the bar takes the input that came meanwhile: an Escape
    // pressed while the bar was still on the screen is the work's, not the command line's.
    return ProcessWorkEvents();
}

void TMainForm::WaitAMoment() { SleepAMoment(); }
