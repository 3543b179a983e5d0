// What the program of a control leaves out or writes otherwise of the job, read against
// the control's row of the table (output/NcTable.cpp) and told once per layer and
// setting; the log gets a line with each.
#include "output/NcTold.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "cam/CamOpList.h"
#include "cam/OpFixed.h"
#include "core/Glob.h"
#include "core/Global.h"
#include "core/NumText.h"
#include "core/ObjRecords.h"
#include "core/UniLang.h"
#include "core/UniLog.h"
#include "core/UniPline.h"
#include "core/UniSpace.h"
#include "output/NcClamps.h"
#include "output/PassWalk.h"
#include "tools/CommonHeights.h"

namespace {

std::string Lay(int La) { return "Vrstva " + std::to_string(La) + ": "; }

// Whether a value written as W is another than V asked: gone (written as 0), or off by
// more than half a per cent (a step of the words, such as a coordinate's last decimal
// in inches, keeps a value within that).
bool NcChanged(Extended V, Extended W) {
    if (std::fabs(W - V) <= CoordTol) return false;
    return (W == 0) != (V == 0) || std::fabs(W - V) > 0.005L * std::fabs(V);
}

// A value for the user: at most four decimals, without trailing zeros, a decimal comma.
std::string Num(Extended V) {
    char b[80];
    std::snprintf(b, sizeof b, "%.4Lf", V);
    std::string s = b;
    if (s.find('.') != std::string::npos) {
        while (s.back() == '0') s.pop_back();
        if (s.back() == '.') s.pop_back();
    }
    if (s == "-0") s = "0";
    return DecimalComma(s);
}

void Tell(TNcRunBase& R, const std::string& Line, const std::string& Log, bool Layer = true) {
    if (R.Error(Line))
        WriteLog("Err:Export, " + Log + (Layer ? " (La:" + std::to_string(R.CurLayer) + ")" : std::string()));
}

// "Vrstva 1: Comagrav nezapisuje chlazení (M8), program je bez něj"; a profile's empty
// key is named after the setting.
void NotWritten(TNcRunBase& R, const TNcTable& Tb, const TNcForm& F, const std::string& What, const std::string& Tail,
                const char* Log) {
    Tell(R, Lay(R.CurLayer) + Tb.Name + " nezapisuje " + What + (F.Why.empty() ? "" : " (" + F.Why + ")") + ", " + Tail,
         std::string(Log) + " not written");
}

// A value the control writes as another: "posuv 50 mm/s zapsán jako 35 (GravoGraph bere
// jen celá čísla 1 až 35)"; Prefix goes before (the layer). True when told.
bool Rounded(TNcRunBase& R, const TNcForm& F, Extended V, const std::string& What, const char* Unit,
             const char* Participle, const std::string& Prefix, bool Layer = true) {
    const Extended w = F.Of(V);
    if (!NcChanged(V, w)) return false;
    Tell(R, Prefix + What + " " + Num(V) + Unit + " " + Participle + " jako " + Num(w) + " (" + F.Why + ")",
         "number written as another (" + Num(V) + " as " + Num(w) + ")", Layer);
    return true;
}

// A feed as the control writes it: one that is not positive as written is not written
// (the feed in force stays), else one written otherwise is told.
void Feed(TNcRunBase& R, const TNcForm& F, Extended V, const std::string& What) {
    const std::string text = F.Text(V);
    // A limited form writes its nearest bound (told as any other value written otherwise).
    if (!F.Limited && (!(V > 0) || text.find_first_not_of("-0.") == std::string::npos)) {
        Tell(R, Lay(R.CurLayer) + What + " " + text + " není kladný, nezapsán", "feed not positive");
        return;
    }
    Rounded(R, F, V, What, " mm/s", "zapsán", Lay(R.CurLayer));
}

// Distinct values in the order they come, "15500 a 9000".
std::string List(const std::vector<Extended>& V) {
    std::string s;
    for (size_t i = 0; i < V.size(); ++i) s += (i == 0 ? "" : i + 1 == V.size() ? " a " : ", ") + Num(V[i]);
    return s;
}

const char* CoolantName(int Kind) {
    return Kind == Proud ? "chlazení (M8)" : Kind == Mlha ? "chlazení (M7)" : "chlazení vzduchem";
}

}  // namespace

bool NcHeightsWritten(TNcRunBase& R, const TNcTable& Tb) {
    bool above = true;
    const auto refuse = [&](const TCommonHeight& h, const std::string& Written) {
        WriteLog(std::string("Err:Export refused, height not above the material (") + h.Key + "=" +
                 GeneralNumText(h.Value) + (Written.empty() ? "" : ", written " + Written) + ")");
        R.Result.Problem("Program nebyl zapsán: " + HeightText(h) +
                         (Written.empty() ? "" : " se zapíše jako " + Written + " (" + Tb.Height.Why + ") a") +
                         " neleží nad materiálem, rychloposuvy by vedly materiálem. Zadejte ji větší než 0 ve "
                         "Společných parametrech obrábění.");
        above = false;
    };
    for (const TCommonHeight& h : CommonHeights(Glob.SpolParObr)) {
        if (!HeightAboveMaterial(h.Value)) {
            refuse(h, "");
            continue;
        }
        if (std::string(h.Key) == "VyskaZapichRez" && (!Tb.PlungeHeight || Tb.FixedPlunge >= 0)) {
            // The control's own way down, told where it is not the one asked.
            if (!(Tb.FixedPlunge >= 0 && std::fabs(Tb.FixedPlunge - h.Value) <= CoordTol))
                Tell(R, Tb.Name + " nezapisuje výšku zápichu k řezu " + Num(h.Value) + " mm, " + Tb.PlungeHeightInstead,
                     "plunge height not written", false);
            continue;
        }
        // The height as the program carries it keeps the tool above the material.
        const Extended w = Tb.Height.Of(h.Value);
        if (!HeightAboveMaterial(w))
            refuse(h, Num(w));
        else
            Rounded(R, Tb.Height, h.Value, h.Name, " mm", "zapsána", "", false);
    }
    return above;
}

void NcChooseHeights(TNcRunBase& R, const TNcTable& Tb) {
    const TSpolParObr& P = Glob.SpolParObr;
    R.Clear = P.PrejezdNadMat;
    R.OverClamps = std::max(P.PrejezdNadMat, P.PrejezdNadUpin);
    R.PlungeHeight = Tb.FixedPlunge >= 0 ? Tb.FixedPlunge : P.DepthToPlunge;
}

void NcTellOpenClamps(TNcRunBase& R) {
    const std::vector<TClampLine>& open = R.Clamps.OpenLines();
    if (open.empty()) return;
    if (R.Error(ClampOpenLinesText(open)))
        WriteLog("Err:Export, open clamp lines keep the tool off themselves only (" + std::to_string(open.size()) + ")");
}

bool NcLayerCalled(TNcRunBase& R, const TNcTable& Tb, int La) {
    if (!Tb.Callable || Tb.Callable(Glob.Tool[La])) return true;
    // Left out as the user may intend (a layer of another machine), but never silently.
    Tell(R, Lay(La) + Tb.Uncallable, "layer without a tool call left out");
    return false;
}

void NcTellLayer(TNcRunBase& R, const TNcTable& Tb) {
    const TTool& T = R.Tool();
    const int La = R.CurLayer;
    const std::string lay = Lay(La);
    const int n = NcPassCount(T);
    // The tool's number and correction as the program calls them.
    const int called = Tb.ToolCalled ? Tb.ToolCalled(T, La) : 0;
    if (T.Tnum >= 1 && called != T.Tnum)
        Tell(R, lay + Tb.Name + " nezapisuje číslo nástroje T " + std::to_string(T.Tnum) +
                    (called ? ", program volá nástroj " + std::to_string(called) : ", program je bez něj"),
             "tool number not written");
    const int corr = Tb.CorrectionCalled ? Tb.CorrectionCalled(T, La) : 0;
    // A control that calls no correction takes the tool's own offsets: a correction of
    // the tool's number, or its first (the edge a control takes unless told), asks for
    // nothing else.
    if (T.Dnum >= 1 && corr != T.Dnum && !(corr == 0 && (T.Dnum == called || T.Dnum == 1)))
        Tell(R, lay + Tb.Name + " nezapisuje číslo korekce D " + std::to_string(T.Dnum) +
                    (corr ? ", program volá korekci D " + std::to_string(corr) : ", program je bez něj"),
             "correction number not written");
    if (std::fabs(T.AngleA) > CoordTol) {
        if (!Tb.AxisA.Written)
            NotWritten(R, Tb, Tb.AxisA, "úhel natočení osy A " + Num(T.AngleA) + "°", "program je bez něj", "axis A");
        else
            Rounded(R, Tb.AxisA, T.AngleA, "úhel natočení osy A", "°", "zapsán", lay);
    }
    // The spindle: the speeds of the passes, and the dwell after it starts.
    std::vector<Extended> speeds;
    for (int p = 1; p <= n; ++p) {
        const Extended s = T.Pruchod[size_t(p)].Otacky;
        if (std::fabs(s) <= CoordTol) continue;
        bool seen = false;
        for (Extended v : speeds) seen = seen || v == s;
        if (!seen) speeds.push_back(s);
    }
    if (!speeds.empty()) {
        const bool dwell = T.VretTime > CoordTol;
        // Without the speed the dwell after it is named with it.
        if (!Tb.Speed.Written)
            NotWritten(R, Tb, Tb.Speed,
                       "otáčky vřetena " + List(speeds) + " ot/min" +
                           (dwell ? " ani prodlevu na roztočení vřetena " + Num(T.VretTime) + " s" : ""),
                       "program je bez nich", "speed");
        else
            for (Extended s : speeds) Rounded(R, Tb.Speed, s, "otáčky vřetena", " ot/min", "zapsány", lay);
        if (dwell && Tb.Speed.Written) {
            if (!Tb.RunUpDwell.Written)
                NotWritten(R, Tb, Tb.RunUpDwell, "prodlevu na roztočení vřetena " + Num(T.VretTime) + " s",
                           "program je bez ní", "spindle dwell");
            else
                Rounded(R, Tb.RunUpDwell, T.VretTime, "prodleva na roztočení vřetena", " s", "zapsána", lay);
        }
    }
    if (T.Chlaz != Zadne && T.Chlaz <= Proud) {
        const TNcForm& c = Tb.Coolant[T.Chlaz];
        if (!c.Written) NotWritten(R, Tb, c, CoolantName(T.Chlaz), "program je bez něj", "coolant");
        if (T.ChlazTime > CoordTol) {
            if (!c.Written || !Tb.CoolantDwell.Written)
                NotWritten(R, Tb, c.Written ? Tb.CoolantDwell : TNcForm{},
                           "prodlevu pro spuštění chlazení " + Num(T.ChlazTime) + " s", "program je bez ní",
                           "coolant dwell");
            else
                Rounded(R, Tb.CoolantDwell, T.ChlazTime, "prodleva pro spuštění chlazení", " s", "zapsána", lay);
        }
    }
    if (T.HloubkaRychloposuvem > CoordTol) {
        if (!Tb.RapidDepth)
            Tell(R, lay + Tb.Name + " nezapisuje hloubku rychloposuvem " + Num(T.HloubkaRychloposuvem) + " mm, " +
                        Tb.RapidDepthInstead,
                 "rapid depth not written");
        else
            Rounded(R, Tb.Height, T.HloubkaRychloposuvem, "hloubka rychloposuvem", " mm", "zapsána", lay);
        // Below the first pass the rapid would run into material no pass has cut yet:
        // the walk takes the tool down at rapid to the first pass only.
        if (Tb.RapidDepth && n >= 1 && T.HloubkaRychloposuvem > T.Pruchod[1].Hloubka + CoordTol)
            Tell(R, lay + "hloubka rychloposuvem " + Num(T.HloubkaRychloposuvem) + " mm leží pod 1. průchodem (" +
                        Num(T.Pruchod[1].Hloubka) +
                        " mm), rychloposuv by vjel do neobrobeného materiálu: nástroj jede rychloposuvem jen k "
                        "hloubce 1. průchodu",
                 "rapid depth below the first pass, taken to the first pass");
    }
    for (int p = 1; p <= n; ++p)
        Rounded(R, Tb.Height, T.Pruchod[size_t(p)].Hloubka, "hloubka " + std::to_string(p) + ". průchodu", " mm",
                "zapsána", lay);
}

void TNcObjectsTold::Feeds(TNcRunBase& R, const TNcTable& Tb, int Kind, bool Path) {
    const TTool& T = R.Tool();
    const int n = NcPassCount(T);
    if (Path && !PathFeeds) {
        PathFeeds = true;
        if (!Tb.Feed.Written)
            NotWritten(R, Tb, Tb.Feed, "posuv", "řeže se posuvem zápichu", "feed");
        else
            for (int p = 1; p <= n; ++p) Feed(R, Tb.Feed, T.Pruchod[size_t(p)].Posuv, "posuv");
    }
    if (Kinds[size_t(Kind)]) return;
    Kinds.set(size_t(Kind));
    if (!Tb.PlungeFeed.Written) {
        NotWritten(R, Tb, Tb.PlungeFeed, "posuv zápichu", "zápich jede posuvem, který platí", "plunge feed");
        return;
    }
    // A control of one plunge feed per pass writes the open objects' for every object.
    const int k = Tb.PlungeFeedPerKind ? Kind : int(poOpen);
    if (k != Kind) Feeds(R, Tb, k, false);
    const std::string what = std::string("posuv zápichu") + (Kind == poOpen ? "" : std::string(" (") + NcPlungeTab(Kind) + ")");
    for (int p = 1; p <= n; ++p) {
        const TPruchod& row = T.Pruchod[size_t(p)];
        const Extended asked = PlungeFeedOf(T, row, Kind);
        if (k == Kind) {
            Feed(R, Tb.PlungeFeed, asked, what);
            continue;
        }
        const Extended written = Tb.PlungeFeed.Of(PlungeFeedOf(T, row, k));
        if (NcChanged(asked, written))
            Tell(R, Lay(R.CurLayer) + what + " " + Num(asked) + " mm/s zapsán jako " + Num(written) + " (" + Tb.Name +
                        " zapisuje jeden posuv zápichu na průchod, ten objektů " + NcPlungeTab(k) + ")",
                 "one plunge feed per pass");
    }
}

TNcPlungeMade TNcObjectsTold::Plunge(TNcRunBase& R, const TNcTable& Tb, const TNcPlungeAsk& Ask) {
    if (!Tb.Plunge || Ask.Method == 0) return TNcPlungeMade::Made;
    const size_t key = (size_t(Ask.Obj % 6) * 4 + size_t(Ask.Method % 4)) * 32 + size_t(Ask.Point) * 16 +
                       size_t(Ask.Path3D) * 8 + size_t(Ask.Drawn) * 4 + size_t(Ask.Lead) * 2 + size_t(Ask.Closed);
    // Once per layer and kind of plunge: a pocket asks for it on every path.
    if (Cells[key] < 0) {
        const TNcPlungeCell cell = Tb.Plunge(Ask);
        Cells[key] = int8_t(cell.Made);
        if (cell.Made == TNcPlungeMade::Vertical)
            Tell(R,
                 Lay(R.CurLayer) + (cell.Text.empty() ? Tb.Name + " nezapisuje " + NcPlungeName(Ask.Method) + " (" +
                                                            NcPlungeTab(Ask.Obj) + "), zanořeno kolmo"
                                                      : cell.Text),
                 "plunge not made, vertical");
    }
    return TNcPlungeMade(Cells[key]);
}

bool TNcObjectsTold::PlungeOk(TNcRunBase& R, const TNcTable& Tb, const TNcPlungeAsk& Ask) {
    if (Plunge(R, Tb, Ask) != TNcPlungeMade::LeftOut) return true;
    // A point the control cannot drill as asked is left out, each said.
    if (R.ObjectOrder) WriteLog("Err:Internal Error, pline out plunge");
    R.Result.ErrorProblem(Msg[105] + ": vrstva " + std::to_string(R.CurLayer) + ", " + NcPlungeName(Ask.Method) + " (" +
                          NcPlungeTab(Ask.Obj) + ") u bodu program nedělá, bod vynechán");
    return false;
}

namespace {

// The plunge a polyline asks for: a path an operation made by the operation's kind,
// a drawn one by the open objects' setting.
TNcPlungeAsk PathAsk(TNcRunBase& R, TObjHeader* A) {
    TNcPlungeAsk a;
    a.Closed = !EnPline.OpenPline(A);
    a.Obj = poOpen;
    if (const auto role = NcOpRoleOf(R, A); role && role->Role == 2 && role->Op >= 0 && role->Op < OpList.CamCnt) {
        const TCamOp& op = OpList.Cam[size_t(role->Op)];
        a.Drawn = false;
        a.Lead = op.TgIn;
        a.Obj = op.OpType == OpTypePocketRough ? poPocketRough : op.OpType == OpTypePocketFin ? poPocketFin : poContour;
        // A piece of a bridged contour plunges as the closed contour it was cut from.
        if (NcContourPiece(R, A)) a.Closed = true;
    }
    a.Method = R.Tool().Material.Zapich[a.Obj].Method;
    return a;
}

// A 3D polyline on a control that engraves only at one height: its sloped segments are
// left out, and the user learns which path lost them; false when nothing of it is flat.
bool FlatPart(TNcRunBase& R, TObjHeader* A) {
    const TPline3DRec* pl = AsPline3D(A);
    const int32_t n = Pline3DSegCount(A);
    int32_t sloped = 0;
    Extended z = pl->S.z;
    for (int32_t i = 0; i < n; ++i) {
        const Extended e = Pline3DSegs(A)[i].E.z;
        if (std::fabs(e - z) > CoordTol) ++sloped;
        z = e;
    }
    TObjHeader* flat = EnSpace.Only2D(A);
    const bool any = flat && flat->Type == ObjPline;
    if (flat) FreeObjBlock(flat);
    if (sloped == 0) return any;
    const std::string La = std::to_string(int(A->Layer));
    const std::string line = "Vrstva " + La + ": 3D polyline z bodu " + PatternNumText(pl->S.x, "0.000") + "; " +
                             PatternNumText(pl->S.y, "0.000") +
                             (sloped == n ? " vynechána celá"
                                          : ": vynechány šikmé úseky (" + std::to_string(sloped) + " z " +
                                                std::to_string(n) + ")") +
                             ", " + R.Table->Name + " ryje jen úseky ve stálé výšce";
    if (R.Error(line))
        WriteLog("Err:Sloped 3D segments not engraved (La:" + La + ", " + std::to_string(sloped) + " of " +
                 std::to_string(n) + ")");
    return any;
}

}  // namespace

void TNcObjectsTold::KeptPaths(TNcRunBase& R, TObjHeader* A) {
    const auto role = NcOpRoleOf(R, A);
    if (!role || role->Role != 2 || role->Op < 0 || role->Op >= OpList.CamCnt) return;
    // A pocket's paths are its sub-operations': the master keeps them.
    const int m = OpList.Cam[size_t(role->Op)].MasterOp;
    const int op = m >= 0 && m < OpList.CamCnt ? m : role->Op;
    // Looked at once per operation: a pocket has thousands of paths.
    if (op >= int(KeptChecked.size()) || KeptChecked[size_t(op)]) return;
    KeptChecked.set(size_t(op));
    if (FixedOpFits(op)) return;
    Tell(R, "Zapsány dráhy operace, kterou nelze regenerovat, vytvořené pro jiný nástroj nebo hloubku: " +
                FixedOpsText({op}),
         "paths kept as made written for another tool (Op:" + std::to_string(op) + ")", false);
}

bool TNcObjectsTold::Admit(TNcRunBase& R, const TNcTable& Tb, TObjHeader* A) {
    // Safety first: nothing under a clamp is cut, on any control.
    if (!ClearOfClamps(R.Clamps, A, R.Result)) {
        WriteLog("Err:Wrong def. of tool or clamp (La:" + std::to_string(R.CurLayer) + ")");
        return false;
    }
    if (A->Type == ObjPline) KeptPaths(R, A);
    TNcPlungeAsk ask;
    switch (A->Type) {
        case ObjPoint:
            ask.Point = true;
            ask.Obj = poPoint;
            ask.Method = R.Tool().Material.Zapich[poPoint].Method;
            Feeds(R, Tb, poPoint, false);
            break;
        case ObjPline:
            ask = PathAsk(R, A);
            Feeds(R, Tb, ask.Closed ? poContour : poOpen, true);
            // A helix or a descent an operation's path takes goes down at its own feed.
            if (!ask.Drawn && ask.Method == 3 && Plunge(R, Tb, ask) == TNcPlungeMade::Made) Feeds(R, Tb, ask.Obj, true);
            break;
        default:
            ask.Path3D = true;
            ask.Method = R.Tool().Material.Zapich[poOpen].Method;
            Feeds(R, Tb, poOpen, true);
            if (!Tb.Sloped3D && !FlatPart(R, A)) return false;
            break;
    }
    if (!PlungeOk(R, Tb, ask)) return false;
    // The tool stays in the cut between the passes of a closed path only where the
    // control writes it so.
    if (!NoRetract && !Tb.NoRetract && ask.Closed && R.Tool().BezVyjezdu && R.ObjectOrder &&
        NcPassCount(R.Tool()) > 1) {
        NoRetract = true;
        Tell(R, Lay(R.CurLayer) + Tb.Name + " nezapisuje nevyjíždění mezi průchody, nástroj vyjede po každém průchodu",
             "no retract between passes not written");
    }
    return true;
}
