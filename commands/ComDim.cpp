// The dimension commands DIMHOR, DIMVERT, DIMROT (one routine, the kind set by the
// command line), DIMANGLE and DIMLEADER: they collect the points and the text; the
// dimension itself is built by core/UniDim from the dimension text style.
#include "commands/ComDim.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>

#include "commands/ComCommon.h"
#include "commands/ComText.h"
#include "commands/TextDg.h"
#include "core/CommandMade.h"
#include "core/Entity.h"
#include "core/Glob.h"
#include "core/Global.h"
#include "core/MainVars.h"
#include "core/ParText.h"
#include "core/UniDim.h"
#include "core/UniDraw.h"
#include "core/UniGeom.h"
#include "core/UniLang.h"
#include "core/UniLog.h"
#include "core/UniPline.h"
#include "core/UniText.h"
#include "platform/Dialogs.h"

namespace {

constexpr Extended Pi = 3.1415926535897932385L;

// A point typed relative to Base into PickPoint, logged; one that does not read is asked
// for again, nothing typed ends the command.
[[nodiscard]] bool DimPoint(const std::string& In, const Osy& Base, const char* EndLine) {
    if (const TAnswer A = ReadPointAnswer(In, Base, MainVars.PickPoint); A != TAnswer::Read) {
        if (A == TAnswer::Empty) {
            WrongPickPoint(In);
            WriteLog(EndLine);
        }
        return false;
    }
    LogPickPoint();
    return true;
}

// The dimension text: the dimension style with the last input as typed, in the 8-bit
// code page, at most 255 characters (a longer one is cut and told, as TEXT does).
void DimensionText() {
    WorkText = DimTextStyle;
    WorkText.Text = TextWithinLimit(MainVars.OrigText);
}

// The length a linear dimension of the kind Mode measures between A and B.
Extended MeasuredLength(TDimLinMode Mode, const Osy& A, const Osy& B) {
    if (Mode == Horizontal) return std::fabs(A.x - B.x);
    if (Mode == Vertical) return std::fabs(A.y - B.y);
    return Dist(A, B);
}

// The need of a point of an angle dimension that must not lie on its vertex.
std::string OffVertex() { return "bod různý od vrcholu úhlu"; }

// Whether P lies on the vertex or on the ray from Vertex through First.
bool OneRay(const Osy& Vertex, const Osy& First, const Osy& P) {
    if (SamePt(P, Vertex)) return true;
    const Extended Gap = std::fabs(Angle(Vertex, First) - Angle(Vertex, P));
    return std::min(Gap, 2 * Pi - Gap) < CoordTol;
}

// The prompt offering a measured value as the default text.
void OfferText(const std::string& Value) {
    SetPrompt(Prompt[24] + Value);
    MainVars.Mouse.NextDown = mdNone;
    ComRedrawView();
}

// The first step of every dimension command: the first point is asked for.
void DimStart(const char* StartLine, int PromptNo) {
    WriteLog(StartLine);
    PointModes();
    SetPrompt(Prompt[PromptNo]);
    ComRedrawView();
}

// A point step: the input of step K into Into, then the next question with the pointer
// mode Next. A point Refused names (the need it breaks) is asked for again. False when
// the point did not parse or was refused.
bool DimPointStep(int K, Osy& Into, int PromptNo, const char* EndLine, TMouseMove Next,
                  const std::function<std::string(const Osy&)>& Refused = nullptr) {
    if (Osy P; Refused && StrToPt(MainVars.Command[K], Osy{}, P))
        if (const std::string Need = Refused(P); !Need.empty()) {
            AskWithin(Need, "Err:Wrong pickpoint (" + MainVars.Command[K] + ")");
            return false;
        }
    if (!DimPoint(MainVars.Command[K], Osy{}, EndLine)) return false;
    Into = MainVars.PickPoint;
    MainVars.Mouse.NextMove = Next;
    SetPrompt(Prompt[PromptNo]);
    ComRedrawView();
    return true;
}

// The last step once the dimension is built from the text: the layer panel and the log.
template <typename F>
void DimFinish(const char* EndLine, F Build) {
    DimensionText();
    // A character the dimension font cannot draw would be missing from the drawing unseen.
    TTextLacks Lacks;
    Build();
    if (Lacks.Any()) MadeLess("", Lacks.Told());
    ComLayPanelUpdate();
    WriteLog(EndLine);
}

}  // namespace

void ComDimStyle() {
    WriteLog("Sys:ComDimStyle Start");
    WorkText = DimTextStyle;
    if (!TextDialog) CreateTextDialog();
    // Cancel keeps the style, even when live edits already reached the current
    // parameters.
    if (TextDialog->ShowModal() == mrOk) DimTextStyle = WorkText;
    MainVars.ComCnt = -1;
    WriteLog("Sys:ComDimStyle End");
}

void ComDimLinear() {
    TMainVars& V = MainVars;
    const char* const End = "Sys:ComDimLinear End";
    switch (V.ComCnt) {
        case 0:
            return DimStart("Sys:ComDimLinear Start", 21);
        case 1:
            if (DimPointStep(1, V.SelEnv1, 22, End, mmLine)) V.SavePick = V.SelEnv1;
            return;
        case 2:
            // Points that coincide along the measured direction give nothing to measure.
            DimPointStep(2, V.SelEnv2, 23, End, mmCross, [&](const Osy& P) {
                if (MeasuredLength(V.DimLinearMode, V.SelEnv1, P) >= CoordTol) return std::string();
                if (V.DimLinearMode == Horizontal) return std::string("bod, jehož x se liší od prvního bodu");
                if (V.DimLinearMode == Vertical) return std::string("bod, jehož y se liší od prvního bodu");
                return std::string("bod různý od prvního bodu");
            });
            return;
        case 3: {
            if (!DimPoint(V.Command[3], Osy{}, End)) return;
            V.SelEnv3 = V.PickPoint;
            V.PickPoint = V.SavePick;
            V.PosMouse = V.SelEnv2;
            V.Mouse.Move = mmLine;
            V.Mouse.NextMove = mmCross;
            ComRedrawView();
            OfferText(PatternNumText(MeasuredLength(V.DimLinearMode, V.SelEnv1, V.SelEnv2), Glob.DimDecForm));
            return;
        }
        default:
            break;
    }
    FinalSettings();
    if (!DimPoint(V.Command[2], Osy{}, End)) return;
    WriteLog("Usr:Param text:" + Cp1250ToUtf8(WorkText.Text));
    DimFinish(End, [&] {
        if (V.DimLinearMode == Horizontal) DimHor(V.SelEnv1, V.SelEnv2, V.SelEnv3);
        else if (V.DimLinearMode == Vertical) DimVert(V.SelEnv1, V.SelEnv2, V.SelEnv3);
        else DimRot(V.SelEnv1, V.SelEnv2, V.SelEnv3);
    });
}

void ComDimAngle() {
    TMainVars& V = MainVars;
    const char* const End = "Sys:ComDimAngle End";
    switch (V.ComCnt) {
        case 0:
            return DimStart("Sys:ComDimAngle Start", 25);
        case 1:
            DimPointStep(1, V.SelEnv1, 26, End, mmCross);
            return;
        case 2:
            // A leg needs a direction from the vertex.
            DimPointStep(2, V.SelEnv2, 27, End, mmCross,
                         [&](const Osy& P) { return SamePt(P, V.SelEnv1) ? OffVertex() : std::string(); });
            return;
        case 3: {
            // Nothing typed here ends the command without the error line. The second leg
            // needs a direction from the vertex other than the first leg's.
            Osy P;
            const TAnswer A = ReadPointAnswer(V.Command[3], Osy{}, P);
            if (A == TAnswer::Read && OneRay(V.SelEnv1, V.SelEnv2, P))
                return AskWithin("bod různý od vrcholu, mimo první rameno", "Err:Wrong pickpoint (" + V.Command[3] + ")");
            if (A != TAnswer::Read) {
                if (A == TAnswer::AskedAgain) return;
                V.ComCnt = -1;
                V.Mouse.OsnapAuto.Search = false;
                WriteLog(End);
                return;
            }
            V.PickPoint = P;
            LogPickPoint();
            V.SelEnv3 = V.PickPoint;
            SetPrompt(Prompt[23]);
            ComRedrawView();
            return;
        }
        case 4: {
            // The arc is drawn through this point about the vertex: on the vertex it has
            // no radius.
            if (Osy P; StrToPt(V.Command[4], Osy{}, P) && SamePt(P, V.SelEnv1))
                return AskWithin(OffVertex(), "Err:Wrong pickpoint (" + V.Command[4] + ")");
            if (!DimPoint(V.Command[4], Osy{}, End)) return;
            V.SelEnv4 = V.PickPoint;
            // The sector in which the arc is placed is measured.
            Extended A1 = Angle(V.SelEnv1, V.SelEnv2), A2 = Angle(V.SelEnv1, V.SelEnv3);
            const Extended AL = Angle(V.SelEnv1, V.SelEnv4);
            if (A1 > A2) std::swap(A1, A2);
            const Extended Sweep = A1 <= AL && AL <= A2 ? A2 - A1 : 2 * Pi - (A2 - A1);
            const std::string Value = PatternNumText(Sweep * 180 / Pi, Glob.DimDecForm);
            WriteLog("Usr:Dim angle:" + Value);
            OfferText(Value + "°");
            return;
        }
        default:
            break;
    }
    FinalSettings();
    DimFinish(End, [&] { DimAngle(V.SelEnv1, V.SelEnv2, V.SelEnv3, V.SelEnv4); });
}

void ComDimLeader() {
    TMainVars& V = MainVars;
    const char* const End = "Sys:ComDimLeader End";
    switch (V.ComCnt) {
        case 0:
            DimStart("Sys:ComDimLeader Start", 3);
            FreeObjList(V.SaveStart, V.SaveEnd);
            return;
        case 1:
            if (!DimPoint(V.Command[1], Osy{}, End)) return;
            V.SavePick = V.PickPoint;
            SetPrompt(Prompt[4]);
            V.Mouse.NextMove = mmLine;
            V.Mouse.NextDown = mdCoord;
            ComRedrawView();
            return;
        case 2: {
            Osy To;
            const TAnswer A = ReadPointAnswer(V.Command[2], V.SavePick, To);
            if (A == TAnswer::AskedAgain) return;
            // A leg needs two points; the leader needs one leg before its text.
            if (A == TAnswer::Read && SamePt(To, V.SavePick))
                return AskWithin("bod různý od předchozího bodu", "Err:Wrong pickpoint (" + V.Command[2] + ")");
            if (A == TAnswer::Empty && !V.SaveStart)
                return AskWithin(NeedText(TNeed::Point) + ", odkaz potřebuje aspoň jeden úsek",
                                 "Err:Wrong pickpoint ()");
            V.PickPoint = V.SavePick;
            V.FileSaved = false;
            V.Mouse.NextMove = mmNone;
            V.Mouse.NextDown = mdNone;
            ComRedrawView();
            if (A == TAnswer::Read) {
                V.PickPoint = To;
                LogPickPoint();
                // The legs wait in SaveStart/SaveEnd; Escape frees them.
                EnPline.LineAdd(V.SavePick, V.PickPoint, Glob.LayerDraw, V.SaveStart, V.SaveEnd);
                if (V.SaveEnd) DrawObj(V.SaveEnd, MainCanvas);
                V.ComCnt = 1;
                V.Command[1] = V.Command[2];
                V.Command[2].clear();
                V.SavePick = V.PickPoint;
                SetPrompt(Prompt[4]);
                V.Mouse.NextMove = mmLine;
                V.Mouse.NextDown = mdCoord;
                ComRedrawView();
                return;
            }
            // Nothing typed goes on to the text.
            WriteLog("Err:Wrong pickpoint (" + V.Command[2] + ")");
            SetPrompt(Prompt[24]);
            V.Mouse.NextDown = mdNone;
            ComRedrawView();
            return;
        }
        default:
            break;
    }
    FinalSettings();
    DimFinish(End, [&] {
        WriteLog("Usr:Param Text:" + Cp1250ToUtf8(WorkText.Text));
        DimLeader(V.SaveStart, V.SaveEnd);
    });
}
