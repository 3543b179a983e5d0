#include "shell/WorkShow.h"

#include "core/WorkProgress.h"
#include "platform/Controls.h"
#include "platform/Dialogs.h"
#include "shell/Main.h"
#include "shell/UpdateCheck.h"

bool ShowWorkOnMainForm(int Percent, const std::string& Text) {
    if (!MainForm) return false;
    CreateDownloadPanel();
    TControl* Panel = MainForm->FindComponent("PanelDownload");
    // The panel's button cancels a download; the work stops on Escape.
    TControl* Cancel = MainForm->FindComponent("BtnDownCancel");
    if (Percent < 0) {
        if (Panel) Panel->Visible = false;
        if (Cancel) Cancel->Visible = true;
        return false;
    }
    if (Panel) Panel->Visible = true;
    if (Cancel) Cancel->Visible = false;
    if (auto* B = dynamic_cast<TProgressBar*>(MainForm->FindComponent("RzProgressBar1"))) B->Position = Percent;
    if (auto* L = dynamic_cast<TLabel*>(MainForm->FindComponent("LabProgress")))
        L->Caption = Text + " " + std::to_string(Percent) + (TWork::CanStopNow() ? " % (Esc)" : " %");
    return ProcessWorkEvents();
}
