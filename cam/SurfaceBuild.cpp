#include "cam/SurfaceBuild.h"

#include <algorithm>
#include <string>

#include "cam/CamOpList.h"
#include "cam/CamOpListDelete.h"
#include "cam/CamOpListRecord.h"
#include "cam/LayerPasses.h"
#include "cam/PocketFill.h"
#include "cam/SurfaceDg.h"
#include "core/CommandSteps.h"
#include "core/Global.h"
#include "core/Glob.h"
#include "core/MainCursor.h"
#include "core/MainVars.h"
#include "core/UniLang.h"
#include "core/UniLog.h"
#include "core/UniNesting.h"
#include "tools/ToolDg.h"

namespace {


// A field as a number; on failure the log line and the error line, which refuses the
// surface: a caller that needs no value of its own takes no answer.
bool Field(const TEdit* E, Extended& V, const std::string& LogStem, int MsgNo) {
    if (StrToExtCalc(E->Text, V, true)) return true;
    WriteLog(LogStem + E->Text + ")");
    FillErrors().push_back(Msg[MsgNo]);
    return false;
}

}  // namespace

bool CreateSurfaceToolpath(TObjHeader*& SrcStart, TObjHeader*& SrcEnd, bool TestObjects) {
    TFillRun Run("surface");
    const int Idx = Run.Idx;
    TSurfaceDialog* Dg = SurfaceDialog;
    if (!Run.HasSlot() || !Dg) {
        FreeObjList(SrcStart, SrcEnd);
        return false;
    }
    auto End = [&]() { return Run.End(SrcStart, SrcEnd); };
    if (TestObjects) {
        if (!TestFillObjects(SrcStart, SrcEnd) || !FillErrors().empty()) {
            Run.Failed = true;
            return End();
        }
    }
    Dg->Switch();
    ResetMainCursor();
    if (!Glob.OpEdit) {
        if (Glob.AutoLayNum)
            SurfaceLa = uint8_t(std::clamp(OpList.LastLa, 1, ToolLayerCount));
        else
            SurfaceLa = Glob.LayerDraw == 0 || Glob.LayerDraw > ToolLayerCount ? 1 : uint8_t(Glob.LayerDraw);
        if (!Glob.OpRegen) {
            int Surfaces = 0;
            for (int i = 0; i < OpList.CamCnt; ++i)
                if (OpList.Cam[i].OpType == OpTypeSurface) ++Surfaces;
            Dg->EditOpSurfName->Text = Dg->StrSurface + std::to_string(Surfaces + 1);
        }
    } else {
        SurfaceLa = uint8_t(OpList.Cam[Idx].La1);
    }
    Dg->SurfaceDgShowLayer(SurfaceLa);
    if (!Glob.OpRegen && Dg->ShowModal() != mrOk) {
        Run.Done = Run.Failed = true;
        return End();
    }
    GroupByNesting(SrcStart, SrcEnd, SurfaceLa);
    const bool Climb = Dg->RBtnSousledne->Checked;
    OrientRegions(SrcStart, Climb);
    Extended Depth = 0, DistOver = 0, Overlap = 0, Dist = 0;
    const bool DepthRead = Field(Dg->EditDepth, Depth, "Err:Wrong depth (", 108);
    const uint8_t EdgeMode = Dg->RBtnInside->Checked ? 0 : Dg->RbtnOutside->Checked ? 2 : 1;
    if (EdgeMode != 1) Field(Dg->EditDistOver, DistOver, "Err:Wrong Dist. over (", 72);
    const int La = SurfaceLa;
    const bool ToolOk = La >= 1 && La <= ToolLayerCount;
    if (!ToolOk || !ToolDistLa(La, Dist, -1, false)) FillErrors().push_back(Msg[40]);
    const Extended D = ToolOk ? Glob.Tool[La].SpodniPrumer : 0;
    const Extended R = D > 0 ? D / 2 : 0;
    const Extended V9 = D - 0.1L * D;
    const Extended Direction = Dg->RbtnAlongX->Checked ? 0 : SurfaceAlongY;
    Extended Step = 0.75L * D;
    if (Field(Dg->EditPresahSraf, Overlap, "Err:Wrong hangover (", 74)) Step = D - Overlap;
    if (!(Step >= 0.01L)) {
        WriteLog("Wrong fill dist. too low");
        // The largest overlap the tool takes and the width it cuts: a tool without a flat
        // bottom (a V or a ball) cuts no width to step by.
        FillErrors().push_back(Msg[75] + " (Přesah): nejvýše " + MmText(std::max<Extended>(0, D - 0.01L)) +
                               ", nástroj hladiny T" + std::to_string(La) + " má spodní průměr " + MmText(D));
    } else if (Overlap < 0) {
        // A negative overlap spaces the passes wider than the tool: strips stay standing.
        WriteLog("Err:Wrong hangover (" + Dg->EditPresahSraf->Text + ")");
        FillErrors().push_back(Msg[74] + " (Přesah " + MmText(Overlap) +
                               "): záporný přesah nechá mezi průchody pruhy materiálu, nejméně 0 mm");
    }
    // The depth becomes the layer's passes, or the surfacing is refused by what keeps it
    // from them: kept passes would cut less deep than the operation says.
    if (const std::string No = DepthRead && ToolOk ? DepthGivesNoPassText(Depth, La) : ""; !No.empty())
        FillErrors().push_back(No);
    if (FillErrors().empty() && Glob.AutoApplyToolOpen)
        if (const TPassFault F = PassFault(Depth, La, false); F != TPassFault::None)
            FillErrors().push_back(PassFaultText(F, Depth, La, false));
    if (!FillErrors().empty()) {
        Run.Failed = true;
        return End();
    }
    ComRedrawView();
    const auto Passes = Glob.Tool[La].Pruchod;  // a surfacing that cuts nothing gives them back
    if (Glob.AutoApplyToolOpen) (void)DepthToTool(Depth, La, false);  // its fault was refused above
    if (!Glob.OpEdit) OpList.Index = OpList.CamCnt;
    RecordOpSurface(Climb, La, Dg->EditOpSurfName->Text, V9, Direction, Overlap, DistOver, Depth, EdgeMode);
    if (Glob.OpEdit) {
        CamOpDelAllChilds(Idx);
    } else {
        for (TObjHeader* p = MainVars.DataStart; p; p = p->Next)
            if (p->Flags & FlagSelected) CamOpAddParent(p, Idx);
        Glob.OpCamOp = true;
    }
    TFillParams F;
    F.Meander = true;
    F.EdgePass = true;
    F.La = uint8_t(La);
    F.R = R;
    F.Angle = Direction;
    F.Step = Step;
    F.Rough = EdgeMode == 1 ? 0 : D / 2 + DistOver;
    F.ThinError = V9;
    // A region the tool does not enter gets no path: counted and told, as the pocket
    // does; a new surfacing that cuts nothing at all is not kept.
    int NotFit = 0;
    for (TObjHeader* G = SrcStart; G; G = G->Next) {
        TRegionCounts C;
        const int32_t Before = OpList.Cam[Idx].ChilCnt;
        FillWithWidening(G, F, EdgeMode == 0, false, C);
        if (OpList.Cam[Idx].ChilCnt == Before) ++NotFit;
    }
    if (NotFit > 0) {
        WriteLog("Err:Tool does not fit (" + std::to_string(NotFit) + ")");
        FillErrors().push_back(Msg[80] + std::to_string(NotFit) + Msg[81]);
    }
    if (!Glob.OpEdit && NotFit > 0 && OpList.Cam[Idx].ChilCnt == 0) {
        DropUnbuiltPocket(Idx);
        Glob.Tool[La].Pruchod = Passes;
        Run.Failed = true;
        return End();
    }
    Run.Done = true;
    return End();
}
