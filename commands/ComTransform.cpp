#include "commands/ComTransform.h"

#include <cmath>
#include <string>
#include <vector>

#include "commands/ComCommon.h"
#include "commands/ComRegen.h"
#include "core/DrawRange.h"
#include "core/Entity.h"
#include "core/Glob.h"
#include "core/Global.h"
#include "core/MainVars.h"
#include "core/UniGeom.h"
#include "core/UniLang.h"
#include "core/UniLog.h"
#include "core/UniWalk.h"
#include "platform/Dialogs.h"

namespace {

constexpr Extended Pi = 3.1415926535897932385L;

// The user's choice: transform the objects themselves (true) or copies.
bool RotateInPlace() { return !Glob.RotateLeave; }
bool MirrorInPlace() { return !Glob.MirrorLeave; }

// Step 0 of the four commands.
void TransformStart(const char* StartLine) {
    WriteLog(StartLine);
    SelectStepStart();
}

// Step 1: the selection is made; asks for a point with prompt Text.
// True when the routine is done with this Enter.
bool TransformSelect(int PromptNo) {
    if (SelectStepPrevious("Usr:Select previous")) return true;
    SetPrompt(Prompt[PromptNo]);
    PointModes();
    ComRedrawView();
    return true;
}

// Step 2: the first point into SavePick; then the prompt PromptNo with the rubber band
// Band and the click meaning Down. False when it did not read (asked again) or nothing
// was typed (the command ended).
bool TransformBase(const char* EndLine, int PromptNo, TMouseMove Band, TMouseDown Down) {
    TMainVars& V = MainVars;
    if (const TAnswer A = ReadPointAnswer(V.Command[2], Osy{}, V.PickPoint); A != TAnswer::Read) {
        if (A == TAnswer::AskedAgain) return false;
        WrongPickPoint(V.Command[2]);
        WriteLog(EndLine);
        return false;
    }
    LogPickPoint();
    V.SavePick = V.PickPoint;
    SelEnvelope();
    SetPrompt(Prompt[PromptNo]);
    V.Mouse.NextMove = Band;
    V.Mouse.NextDown = Down;
    V.Mouse.OsnapAuto.Search = true;
    ComRedrawView();
    return true;
}

// The final step's settings: the base point back in PickPoint.
void TransformFinal() {
    MainVars.PickPoint = MainVars.SavePick;
    FinalSettings();
}

// ROTATE's and MIRROR's walk over the objects present when it starts: in place, or a
// copy (recorded for the links with Glob.CopyCamOps on); each transformed object is
// recorded as its own replacement. Then the copy sweep and the hand-off.
template <class Fn>
void TransformSelected(bool InPlace, bool Unselect, Fn Transform) {
    TMainVars& V = MainVars;
    ResetEditAdr();
    TObjHeader* Last = V.DataEnd;
    for (TObjHeader* p = V.DataStart; p;) {
        TObjHeader* Next = (p == Last) ? nullptr : p->Next;
        if (p->Flags & FlagSelected) {
            if (Unselect) p->Flags &= static_cast<uint8_t>(~FlagSelected);
            TObjHeader* T = p;
            if (!InPlace) {
                T = CopyIdentObj(p, V.DataStart, V.DataEnd);
                if (T && Glob.CopyCamOps) AddEditAdr(p).New = {T};
            }
            if (T) {
                Transform(T);
                AddEditAdr(T).New = {T};
            }
        }
        p = Next;
    }
    ClearSelection(V.DataStart);
    TRegenQueue Q;
    CopySweep(Q, true);
    HandOffRegen(Q);
    ComRedrawView();
}

// SCALE's and SIZE's walk with a pair of factors: each selected object is scaled in its
// place, rebuilt at a new address where its kind must, and recorded for the links.
// Polylines take positive factors only, so a pair that is not positive is refused
// as a whole (logged and shown) before any object changes; false then.
bool NpropScaleSelected(const Osy& Base, const Osy& Factors, bool Unselect) {
    TMainVars& V = MainVars;
    if (!(Factors.x > 0 && Factors.y > 0 && InDrawRange(Factors))) {
        MarkInvalidInput();
        WriteLog("Err:Wrong scale factors (x=" + GeneralNumText(Factors.x) + ", y=" + GeneralNumText(Factors.y) +
                 ")");
        MessageDlg(Msg[56], TMsgDlgType::mtError, mbOK);
        return false;
    }
    ResetEditAdr();
    for (TObjHeader* p = V.DataStart; p;) {
        TObjHeader* Next = p->Next;
        if (p->Flags & FlagSelected) {
            if (Unselect) p->Flags &= static_cast<uint8_t>(~FlagSelected);
            TObjHeader* Adr = p;
            // A group keeps its record and rebuilds its members in their places: each
            // rebuilt member is recorded, the group as scaled where it is.
            const bool Group = p->Type == ObjGroup;
            const std::vector<TObjHeader*> Members = MembersOf(p);
            if (NpropScaleObj(p, Base, Factors, V.DataStart, V.DataEnd, true, Adr) && Adr) {
                AddEditAdr(p).New = {Group ? p : Adr};
                if (Group) RecordRebuiltMembers(p, Members);
            }
        }
        p = Next;
    }
    return true;
}

void ReplaceAndHandOff() {
    TRegenQueue Q;
    ReplaceSweep(Q);
    HandOffRegen(Q);
}

std::string Trim(const std::string& S) {
    const size_t a = S.find_first_not_of(' ');
    if (a == std::string::npos) return {};
    const size_t b = S.find_last_not_of(' ');
    return S.substr(a, b - a + 1);
}

}  // namespace

void ComRotate() {
    TMainVars& V = MainVars;
    const char* End = "Sys:ComRotate End;";
    switch (V.ComCnt) {
        case 0: return TransformStart("Sys:ComRotate Start");
        case 1: TransformSelect(11); return;
        case 2: TransformBase(End, 33, mmRotEnv, mdCoord); return;
        default: break;
    }
    const Osy Centre = V.SavePick;
    const std::string Input = V.Command[3];
    Extended A = 0;
    Osy Towards = Centre;
    bool Ok;
    if (Input.find(' ') != std::string::npos) {
        // A clicked point: the direction of the point seen from the centre.
        Ok = StrToPt(Input, Centre, Towards);
        if (Ok) A = Angle(Centre, Towards);
    } else {
        // An angle beyond what a person types turns by no meaningful amount.
        Ok = StrToExtCalc(Input, A, false) && NeedHolds(TNeed::Angle, A);
        A = A * Pi / 180;
    }
    // An angle or a direction that does not read is asked for again.
    if (!Ok && !Input.empty()) {
        static const std::string Need = NeedEither(NeedText(TNeed::Angle), NeedText(TNeed::Point));
        return AskAgain(Need, "Err:Wrong angle (" + Input + ")");
    }
    TransformFinal();
    if (!Ok) {
        MarkInvalidInput();
        WriteLog("Err:Wrong angle (" + Input + ")");
        return WriteLog(End);
    }
    if (Input.find(' ') != std::string::npos) V.PickPoint = Towards;
    WriteLog("Usr:Angle:" + GeneralNumText(A));
    TransformSelected(RotateInPlace(), false, [&](TObjHeader* T) { RotateObj(T, Centre, A); });
    WriteLog(End);
}

void ComMirror() {
    TMainVars& V = MainVars;
    const char* End = "Sys:ComMirror End";
    switch (V.ComCnt) {
        case 0: return TransformStart("Sys:ComMirror Start");
        case 1: TransformSelect(34); return;
        case 2: TransformBase(End, 35, mmMirEnv, mdCoord); return;
        default: break;
    }
    const std::string Input = V.Command[3];
    Osy Second;
    const TAnswer Read = ReadPointAnswer(Input, V.SavePick, Second);
    if (Read == TAnswer::AskedAgain) return;
    // Two points that coincide give no line to mirror about: asked for again.
    if (Read == TAnswer::Read && std::fabs(Second.x - V.SavePick.x) < CoordTol &&
        std::fabs(Second.y - V.SavePick.y) < CoordTol)
        return AskWithin("bod různý od prvního bodu", "Err:Wrong mirror axis");
    TransformFinal();
    if (Read == TAnswer::Empty) {
        WrongPickPoint(Input);
        return WriteLog(End);
    }
    V.PickPoint = Second;
    LogPickPoint();
    const Osy P1 = V.SavePick, P2 = V.PickPoint;
    TransformSelected(MirrorInPlace(), true, [&](TObjHeader* T) { MirrorObj(T, P1, P2); });
    WriteLog(End);
}

void ComScale() {
    TMainVars& V = MainVars;
    const char* End = "Sys:ComScale End";
    switch (V.ComCnt) {
        case 0: return TransformStart("Sys:ComScale Start");
        case 1: TransformSelect(11); return;
        case 2: TransformBase(End, 36, mmScalEnv, mdScale); return;
        default: break;
    }
    const std::string Input = V.Command[3];
    // A factor, or a pair of factors "x y" (a click gives one); a factor of zero would
    // collapse every object into its base point, and polylines take positive pairs only.
    const bool Pair = Input.find(' ') != std::string::npos;
    Osy F;
    Extended S = 0;
    const bool Ok = Pair ? StrToPt(Input, Osy{}, F) && F.x > 0 && F.y > 0 && InDrawRange(F)
                         : StrToExtCalc(Input, S, false) && std::fabs(S) >= CoordTol && InDrawRange(S);
    if (!Ok && !Input.empty()) {
        static const std::string Need = "číslo různé od 0, nebo dvě čísla „x y“ větší než 0";
        return AskAgain(Need, "Err:Wrong scale (" + Input + ")");
    }
    TransformFinal();
    // A selection without width or height (a horizontal line, a point) scales as any
    // other: the factors are typed, and a click gives 1 for an axis without extent.
    const Osy Base = V.SavePick;
    if (Ok && Pair) {
        if (!NpropScaleSelected(Base, F, false)) return WriteLog(End);
    } else if (Ok) {
        // A factor of zero would collapse every object into its base point.
        WriteLog("Usr:Scale:" + GeneralNumText(S));
        ResetEditAdr();
        for (TObjHeader* p = V.DataStart; p; p = p->Next) {
            if (!(p->Flags & FlagSelected)) continue;
            ScaleObj(p, Base, S);
            AddEditAdr(p).New = {p};
        }
    } else {
        MarkInvalidInput();
        WriteLog("Err:Wrong scale (" + Input + ")");
        return WriteLog(End);
    }
    ReplaceAndHandOff();
    WriteLog(End);
}

void ComSize() {
    TMainVars& V = MainVars;
    const char* End = "Sys:ComScale End";
    if (V.ComCnt == 0) return TransformStart("Sys:ComScale Start");
    if (V.ComCnt == 1) {
        if (SelectStepPrevious("Usr:Select previous")) return;
        SelEnvelope();
        V.SavePick = {(V.SelEnv1.x + V.SelEnv3.x) / 2, (V.SelEnv1.y + V.SelEnv3.y) / 2};
        V.PickPoint = V.SavePick;
        V.Mouse.OsnapAuto.Search = true;
        SetPrompt(Prompt[37]);
        V.Mouse.NextMove = mmSizeEnv;
        V.Mouse.NextDown = mdSize;
        ComRedrawView();
        return;
    }
    const Osy Base = V.SavePick;
    const Extended W0 = V.SelEnv3.x - V.SelEnv1.x, H0 = V.SelEnv3.y - V.SelEnv1.y;
    const std::string Input = Trim(V.Command[2]);
    // An axis without extent keeps its size: it takes "?" only (a size typed for it is
    // refused below); "?" against an axis without extent keeps its own size too (no
    // proportion to keep).
    const bool WFlat = std::fabs(W0) < CoordTol, HFlat = std::fabs(H0) < CoordTol;
    Extended Sx = 1, Sy = 1;
    std::string ErrLine = "Err:wrong size";
    bool Ok = false;
    if (const size_t Blank = Input.find(' '); Blank != std::string::npos) {
        const std::string WText = Input.substr(0, Blank), HText = Trim(Input.substr(Blank + 1));
        Extended W = 0, H = 0;
        Osy WH;
        if (WText == "?") {
            ErrLine = "Err:Wrong size Y (" + Input + ")";
            Ok = HText.find(' ') == std::string::npos && StrToExtCalc(HText, H, false);
            if (!HFlat) Sy = H / H0;
            Sx = HFlat ? 1 : Sy;
        } else if (HText == "?") {
            ErrLine = "Err:Wrong size X (" + Input + ")";
            Ok = StrToExtCalc(WText, W, false);
            if (!WFlat) Sx = W / W0;
            Sy = WFlat ? 1 : Sx;
        } else {
            ErrLine = "Err:Wrong size (" + Input + ")";
            Ok = StrToPt(Input, Osy{}, WH);
            if (!WFlat) Sx = WH.x / W0;
            if (!HFlat) Sy = WH.y / H0;
        }
        // Polylines take positive factors only.
        Ok = Ok && Sx > 0 && Sy > 0 && InDrawRange(Osy{Sx, Sy});
    }
    if (!Ok && !Input.empty()) {
        static const std::string Need = "dvě čísla „x y“ větší než 0, jedno z nich může být ?";
        return AskAgain(Need, ErrLine);
    }
    // A size typed for an axis without extent cannot be made: no factor gives it.
    if (Ok && ((WFlat && Input.rfind("? ", 0) != 0) || (HFlat && Input.substr(Input.size() - 2) != " ?"))) {
        if (WFlat && HFlat) return AskWithin("výběr nemá šířku ani výšku", ErrLine);
        return AskWithin(WFlat ? "? za šířku a výška větší než 0: výběr nemá šířku"
                               : "šířka větší než 0 a ? za výšku: výběr nemá výšku",
                         ErrLine);
    }
    FinalSettings();
    if (!Ok) {
        WriteLog(ErrLine);
        return WriteLog(End);
    }
    WriteLog("Usr:Size X:" + GeneralNumText(Sx) + " Y:" + GeneralNumText(Sy));
    if (!NpropScaleSelected(Base, {Sx, Sy}, true)) return WriteLog(End);
    ReplaceAndHandOff();
    ComRedrawView();
    WriteLog(End);
}
