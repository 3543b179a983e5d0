#include "tools/CamToolPick.h"

#include "core/Glob.h"
#include "tools/ToolDg.h"
#include "tools/ToolDialog.h"
#include "tools/ToolLibPick.h"

// The library dialogs give a library record; the tool dialog opens on La's tab and
// leaves it on the tab the user chose. Cancel puts back the pass table that the
// operation's depth may have rebuilt.
bool ShowToolChoice(TCamToolPick& Pick) {
    if (Pick.Library) {
        if (!ToolLibOpenDialog || !ToolLocDialog) return false;
        bool ok;
        if (Glob.ToolLoc == 0) {
            ToolLocOpen = true;
            ToolLocDialog->Caption = ToolLocDialog->StrOpenTool;
            ok = ToolLocDialog->ShowModal() == mrOk;
        } else {
            ok = ToolLibOpenDialog->ShowModal() == mrOk;
        }
        if (!ok || LibPickIndex < 0 || size_t(LibPickIndex) >= Glob.ToolLib.size()) return false;
        Pick.LibTool = LibPickIndex;
        return true;
    }
    if (!ToolDialog) return false;
    const int shown = Pick.La >= 1 && Pick.La <= ToolLayerCount ? Pick.La : 1;
    const auto passes = Glob.Tool[shown].Pruchod;
    // What the depth's passes lack is told by the operation's build, which refuses it.
    if (Glob.AutoApplyToolOpen && Pick.Depth > 0) (void)DepthToTool(Pick.Depth, shown, false);
    ToolTmp = Glob.Tool;
    if (Pick.Prepare) Pick.Prepare(ToolTmp[shown]);
    ToolDialog->TabControl->ActivePageIndex = shown - 1;
    const bool ok = ToolDialog->ShowModal() == mrOk;
    if (!ok) Glob.Tool[shown].Pruchod = passes;
    Pick.La = ToolDialog->CurLayer();
    Pick.Changes = ToolDialog->Changes;
    return ok;
}

void PressPicksTool(std::initializer_list<TControl*> Box, const std::function<void()>& Pick) {
    for (TControl* C : Box)
        C->OnMouseDown = [Pick](TMouseButton B, uint8_t, int32_t, int32_t) {
            if (B == TMouseButton::mbLeft) Pick();
        };
}
