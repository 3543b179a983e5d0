#include "commands/ComDraw.h"

#include <algorithm>
#include <cmath>

#include "commands/ComCommon.h"
#include "core/DrawRange.h"
#include "core/Entity.h"
#include "core/Glob.h"
#include "core/Global.h"
#include "core/MainVars.h"
#include "core/UniDraw.h"
#include "core/UniGeom.h"
#include "core/UniLang.h"
#include "core/UniLog.h"
#include "core/UniPline.h"
#include "core/UniPoint.h"

namespace {

constexpr Extended Pi = 3.1415926535897932385L;

// A point that did not parse (or was refused) ends the command with its end line.
void FailPoint(const std::string& Input, const char* EndLine) {
    WrongPickPoint(Input);
    WriteLog(EndLine);
}

// The first point of a command: typed relative to the origin; an answer that does not
// read is asked for again.
TAnswer FirstPoint(const std::string& Input) { return ReadPointAnswer(Input, Osy{}, MainVars.PickPoint); }

// The answer of a radius step (ARC, CIRCLE, POLYLINE): a number, or a point typed or
// clicked (it holds a blank).
const std::string& RadiusNeed() {
    static const std::string Need = NeedEither(NeedText(TNeed::Number), NeedText(TNeed::Point));
    return Need;
}

// The need of a point step whose point must differ from the one before.
const std::string& OtherPoint() {
    static const std::string Need = "bod různý od předchozího bodu";
    return Need;
}

// Whether P lies on the line through A and B (within the tolerance), or on A.
bool OnChordLine(const Osy& A, const Osy& B, const Osy& P) {
    const Extended L = Dist(A, B);
    const Extended Cross = (B.x - A.x) * (P.y - A.y) - (B.y - A.y) * (P.x - A.x);
    return Dist(A, P) <= CoordTol || std::fabs(Cross) <= CoordTol * L;
}

// The start of a command that asks for points: osnap on, the first prompt.
void AskFirstPoint(const char* StartLine, const std::string& Text) {
    WriteLog(StartLine);
    PointModes();
    SetPrompt(Text);
    ComRedrawView();
}

// Asks for the next point with the rubber band Band from the saved point.
void AskNextPoint(const std::string& Text, TMouseMove Band) {
    SetPrompt(Text);
    MainVars.Mouse.NextMove = Band;
    MainVars.Mouse.NextDown = mdCoord;
    ComRedrawView();
}

// Draws the drawing's last object (the one just added).
void DrawLast() {
    if (MainVars.DataEnd) DrawObj(MainVars.DataEnd, MainCanvas);
}

// POINTTOCIR's walk: every selected object loses the bit; a selected full circle gives a
// point at its centre at the end of the drawing; groups are walked member by member.
// Returns the number of points made.
int PointsToCircles(TObjHeader* First) {
    int Made = 0;
    for (TObjHeader* p = First; p; p = p->Next) {
        if (!(p->Flags & FlagSelected)) continue;
        p->Flags &= static_cast<uint8_t>(~FlagSelected);
        switch (p->Type) {
            case ObjPline: {
                Osy C;
                Extended R = 0;
                if (EnPline.IsCircle(p, C, R)) {
                    EnPoint.Add(C, Glob.LayerDraw, MainVars.DataStart, MainVars.DataEnd);
                    ++Made;
                }
                DrawObj(p, MainCanvas);
                break;
            }
            case ObjGroup:
                Made += PointsToCircles(AsGroup(p)->First);
                DrawObj(p, MainCanvas);
                break;
            default:
                DrawObj(p, MainCanvas);
                break;
        }
    }
    return Made;
}

}  // namespace

void ComPoint() {
    TMainVars& V = MainVars;
    if (V.ComCnt == 0) {
        AskFirstPoint("Sys:ComPoint Start", Prompt[17]);
        return;
    }
    const TAnswer A = FirstPoint(V.Command[1]);
    if (A == TAnswer::AskedAgain) return;
    FinalSettings();
    if (A == TAnswer::Read) {
        WriteLog("Sys:PointTo" + PickPointText());
        EnPoint.Add(V.PickPoint, Glob.LayerDraw, V.DataStart, V.DataEnd);
        ComLayPanelUpdate();
    } else {
        WrongPickPoint(V.Command[1]);
    }
    WriteLog("Sys:ComPoint End");
}

void ComPointToCircle() {
    TMainVars& V = MainVars;
    if (V.ComCnt == 0) {
        WriteLog("Sys:ComPointToCircle Start");
        SelectStepStart();
        return;
    }
    if (SelectStepPrevious("Usr:Select previous.")) return;
    WorkStepStart();
    if (PointsToCircles(V.DataStart) == 0)
        MadeLess("Err:No circle selected", "Body nevznikly: mezi vybranými objekty není žádná kružnice.");
    ComLayPanelUpdate();
    WriteLog("Sys:ComPointToCircle End");
}

void ComLine() {
    TMainVars& V = MainVars;
    switch (V.ComCnt) {
        case 0:
            AskFirstPoint("Sys:ComLine Start", Prompt[3]);
            return;
        case 1:
            if (const TAnswer A = FirstPoint(V.Command[1]); A != TAnswer::Read) {
                if (A == TAnswer::Empty) FailPoint(V.Command[1], "Sys:ComLine End");
                return;
            }
            V.SavePick = V.PickPoint;
            AskNextPoint(Prompt[4], mmLine);
            return;
        default:
            break;
    }
    // An empty answer (the right button) ends the chain.
    Osy To;
    const TAnswer A = ReadPointAnswer(V.Command[2], V.SavePick, To);
    if (A == TAnswer::AskedAgain) return;
    if (A == TAnswer::Read && SamePt(To, V.SavePick))
        return AskWithin(OtherPoint(), "Err:Wrong pickpoint (" + V.Command[2] + ")");
    V.PickPoint = V.SavePick;
    WorkStepStart();
    if (A == TAnswer::Empty) return FailPoint(V.Command[2], "Sys:ComLine End");
    V.PickPoint = To;
    WriteLog("Sys:LineTo" + PickPointText());
    EnPline.LineAdd(V.SavePick, V.PickPoint, Glob.LayerDraw, V.DataStart, V.DataEnd);
    DrawLast();
    // The chain goes on from the new end; only Command[1] and [2] are used, so any
    // number of segments fits.
    V.ComCnt = 1;
    V.Command[1] = V.Command[2];
    V.Command[2].clear();
    V.SavePick = V.PickPoint;
    AskNextPoint(Prompt[4], mmLine);
    ComLayPanelUpdate();
    WriteLog("Sys:ComLine End");
}

void ComArc() {
    TMainVars& V = MainVars;
    switch (V.ComCnt) {
        case 0:
            AskFirstPoint("Sys:ComArc Start", Prompt[18]);
            return;
        case 1:
            if (const TAnswer A = FirstPoint(V.Command[1]); A != TAnswer::Read) {
                if (A == TAnswer::Empty) FailPoint(V.Command[1], "Sys:ComArc End");
                return;
            }
            WriteLog("Usr:PickPoint1" + PickPointText());
            V.ArcStart = V.PickPoint;
            V.SavePick = V.PickPoint;
            AskNextPoint(Prompt[19], mmLine);
            return;
        case 2: {
            // An end on the start gives no arc: asked for again.
            Osy End;
            const TAnswer A = ReadPointAnswer(V.Command[2], V.SavePick, End);
            if (A == TAnswer::AskedAgain) return;
            if (A == TAnswer::Read && SamePt(End, V.SavePick))
                return AskWithin("bod různý od počátku", "Err:Wrong pickpoint (" + V.Command[2] + ")");
            if (A == TAnswer::Empty) return FailPoint(V.Command[2], "Sys:ComArc End");
            V.PickPoint = End;
            WriteLog("Usr:PickPoint2" + PickPointText());
            V.ArcEnd = V.PickPoint;
            V.PickPoint = V.SavePick;
            AskNextPoint(Prompt[13], mmArc);
            return;
        }
        default:
            break;
    }
    const std::string& In = V.Command[3];
    const bool Direction = In.find(' ') != std::string::npos;
    Osy Towards;
    Extended Value = 0;
    // A radius or a direction point that does not read (or a radius beyond the
    // drawing's range) is asked for again.
    const Extended Chord = Dist(V.ArcStart, V.ArcEnd);
    if (!In.empty()) {
        const bool Read = Direction ? StrToPt(In, V.SavePick, Towards)
                                    : StrToExtCalc(In, Value, false) && InDrawRange(std::fabs(Value));
        if (!Read)
            return AskAgain(RadiusNeed(), (Direction ? "Err:Wrong angle (" : "Err:Wrong radius (") + In + ")");
        // No arc of a smaller radius joins the two ends; a direction along the chord's
        // line gives a straight segment, or no side to bend to.
        if (!Direction && std::fabs(Value) < Chord / 2 - CoordTol)
            return AskWithin(NeedEither("číslo, jehož velikost je aspoň polovina tětivy " + GeneralNumText(Chord / 2),
                                        "bod mimo přímku počátku a konce"),
                             "Err:Radius below half the chord (" + In + ")");
        if (Direction && OnChordLine(V.ArcStart, V.ArcEnd, Towards))
            return AskWithin(NeedEither(NeedText(TNeed::Number), "bod mimo přímku počátku a konce"),
                             "Err:Wrong angle (" + In + ")");
    }
    V.PickPoint = V.SavePick;
    FinalSettings();
    Extended Alfa = 0;
    if (Direction) {
        // A direction point: the arc leaves its start towards it.
        V.PickPoint = Towards;
        Extended d = Angle(V.ArcStart, V.PickPoint) - Angle(V.ArcStart, V.ArcEnd);
        WriteLog("Sys:Arc angle:" + GeneralNumText(d));
        if (d > Pi) d -= 2 * Pi;
        if (d < -Pi) d += 2 * Pi;
        d = std::clamp(d, -Pi / 2, Pi / 2);
        Alfa = -2 * d;
    } else {
        // Nothing typed: the command ends without an arc.
        if (In.empty()) {
            MarkInvalidInput();
            WriteLog("Err:Wrong radius (" + In + ")");
            WriteLog("Sys:ComArc End");
            return;
        }
        const Extended R = std::fabs(Value);
        WriteLog("Sys:Arc radius:" + GeneralNumText(R));
        const Extended H = Chord / 2;
        // Half the chord (within the tolerance) gives a half circle.
        Alfa = R - H <= CoordTol ? Pi : 2 * std::atan(Chord / (2 * std::sqrt(R * R - H * H)));
        if (Value < 0) Alfa = -Alfa;
    }
    WriteLog("Sys:ArcTo" + PickPointText());
    EnPline.ArcAdd(V.ArcStart, V.ArcEnd, Alfa, Glob.LayerDraw, V.DataStart, V.DataEnd);
    ComLayPanelUpdate();
    WriteLog("Sys:ComArc End");
}

void ComCircle() {
    TMainVars& V = MainVars;
    switch (V.ComCnt) {
        case 0:
            AskFirstPoint("Sys:ComCircle Start", Prompt[7]);
            return;
        case 1:
            if (const TAnswer A = FirstPoint(V.Command[1]); A != TAnswer::Read) {
                if (A == TAnswer::Empty) FailPoint(V.Command[1], "Sys:ComCircle End");
                return;
            }
            V.SavePick = V.PickPoint;
            AskNextPoint(Prompt[13], mmCircle);
            return;
        default:
            break;
    }
    const std::string& In = V.Command[2];
    // A point on the circle (it holds a blank), else a radius, or a diameter after "D".
    const bool OnCircle = In.find(' ') != std::string::npos;
    const bool Diameter = !OnCircle && !In.empty() && (In[0] == 'D' || In[0] == 'd');
    const std::string Rest = Diameter ? In.substr(1) : In;
    Extended R = 0;
    bool Read = false;
    Osy OnPt = V.SavePick;
    if (OnCircle) {
        Read = StrToPt(In, V.SavePick, OnPt);
        if (Read) R = Dist(V.SavePick, OnPt);
    } else if (StrToExtCalc(Rest, R, false)) {
        Read = true;
        R = std::fabs(Diameter ? R / 2 : R);
    }
    // A radius that does not read, a circle of no size or one whose far side lies beyond
    // the drawing's range is asked for again; nothing typed ends the command.
    const bool Fits = Read && R > CoordTol && InDrawRange(R) &&
                      InDrawRange(Osy{std::fabs(V.SavePick.x) + R, std::fabs(V.SavePick.y) + R});
    if (!In.empty() && !Fits) {
        static const std::string Need = NeedEither(NeedText(TNeed::Positive) + ", D a průměr", NeedText(TNeed::Point));
        return AskAgain(Need, "Err:Wrong radius (" + (OnCircle ? In : Rest) + ")");
    }
    V.PickPoint = V.SavePick;
    FinalSettings();
    V.PickPoint = OnPt;
    if (In.empty()) {
        MarkInvalidInput();
        WriteLog("Err:Wrong radius ()");
        WriteLog("Sys:ComCircle End");
        return;
    }
    if (OnCircle) WriteLog("Sys:Circle radius:" + GeneralNumText(R));
    WriteLog("Sys:CircleTo" + PickPointText());
    EnPline.CircleAdd(V.SavePick, R, Glob.LayerDraw, V.DataStart, V.DataEnd);
    ComLayPanelUpdate();
    WriteLog("Sys:ComCircle End");
}

void ComRectangle() {
    TMainVars& V = MainVars;
    switch (V.ComCnt) {
        case 0:
            AskFirstPoint("Sys:ComRectangle Start", Prompt[1]);
            return;
        case 1:
            if (const TAnswer A = FirstPoint(V.Command[1]); A != TAnswer::Read) {
                if (A == TAnswer::Empty) FailPoint(V.Command[1], "Sys:ComRectangle End");
                return;
            }
            LogPickPoint();
            V.SavePick = V.PickPoint;
            AskNextPoint(Prompt[2], mmRect);
            return;
        default:
            break;
    }
    Osy Corner;
    const TAnswer A = ReadPointAnswer(V.Command[2], V.SavePick, Corner);
    if (A == TAnswer::AskedAgain) return;
    // Corners on one horizontal or vertical line bound no rectangle.
    if (A == TAnswer::Read &&
        (std::fabs(Corner.x - V.SavePick.x) <= CoordTol || std::fabs(Corner.y - V.SavePick.y) <= CoordTol))
        return AskWithin("bod, jehož x i y se liší od prvního rohu", "Err:Wrong pickpoint (" + V.Command[2] + ")");
    V.PickPoint = V.SavePick;
    FinalSettings();
    if (A == TAnswer::Empty) return FailPoint(V.Command[2], "Sys:ComRectangle End");
    V.PickPoint = Corner;
    LogPickPoint();
    WriteLog("Sys:RectangleTo" + PickPointText());
    EnPline.RectangleAdd(V.SavePick, V.PickPoint, Glob.LayerDraw, V.DataStart, V.DataEnd);
    ComLayPanelUpdate();
    WriteLog("Sys:ComRectangle End");
}
