#include "cam/ContourBuild.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "cam/CamOpList.h"
#include "cam/CamOpListDelete.h"
#include "cam/CamOpListRecord.h"
#include "cam/ContourClearance.h"
#include "cam/ContourDg.h"
#include "cam/ContourLeads.h"
#include "cam/LayerPasses.h"
#include "cam/WideArcs.h"
#include "core/Builder.h"
#include "core/CommandSteps.h"
#include "core/Global.h"
#include "core/Glob.h"
#include "core/MainVars.h"
#include "core/NumText.h"
#include "core/UniGeom.h"
#include "core/UniLang.h"
#include "core/UniLog.h"
#include "core/UniNesting.h"
#include "core/UniPline.h"
#include "core/UniPlineFilletParts.h"
#include "core/UniPoint.h"
#include "core/UniWalk.h"
#include "core/WorkProgress.h"
#include "platform/Dialogs.h"
#include "tools/ToolDg.h"
#include "tools/ToolSmallDgs.h"

namespace {

std::string B(bool V) { return V ? "true" : "false"; }

bool IsPline(const TObjHeader* p) { return p && p->Type == ObjPline; }

// How far a rounded source may lie from the original where the rounding leaves it.
constexpr Extended FilletKeepTol = 0.001L;

// Takes the first record out of a list that a routine filled and frees the rest.
TObjHeader* TakeFirst(TObjHeader*& S, TObjHeader*& E) {
    TObjHeader* First = S;
    if (!First) return nullptr;
    UnlinkObj(First, S, E);
    FreeObjList(S, E);
    return First;
}

Osy PolarPt(const Osy& C, Extended R, Extended A) { return {C.x + R * std::cos(A), C.y + R * std::sin(A)}; }

// The lead-in arc to Q0, the segments of Path, the lead-out arc, as a new record on La
// (linked into no list); repeated points within 0.001 mm dropped. T is the centre of
// the lead arcs, A the direction from the source's start to Q0, s the side sign.
TObjHeader* BuildWithLeads(const TObjHeader* Path, bool TgIn, bool TgOut, Extended TgPolomer, Extended TgUhel,
                           const Osy& T, Extended A, Extended s, uint8_t La, bool LogLeads) {
    const Osy Q0 = AsPline(Path)->S;
    const std::string LaText = LogLeads ? ", La:" + std::to_string(La) : "";
    if (TgIn) {
        WriteLog("CAM:Adding tangent IN (Angle:" + GeneralNumText(TgUhel) + " Radius:" + GeneralNumText(TgPolomer) +
                 LaText + ")");
        StartObj(PolarPt(T, TgPolomer, NormAngleOf(A - GeomPi + s * TgUhel)));
        AddSeg(Q0, -s * TgUhel, 0.001L);
    } else {
        StartObj(Q0);
    }
    const TPlineSeg* Seg = PlineSegs(Path);
    for (int32_t i = 0, n = PlineSegCount(Path); i < n; ++i) AddSeg(Seg[i].E, Seg[i].Alfa, 0.001L);
    if (TgOut) {
        WriteLog("CAM:Adding tangent OUT (Angle:" + GeneralNumText(TgUhel) + " Radius:" + GeneralNumText(TgPolomer) +
                 LaText + ")");
        AddSeg(PolarPt(T, TgPolomer, NormAngleOf(A - GeomPi - s * TgUhel)), -s * TgUhel, 0.001L);
    }
    TObjHeader *S = nullptr, *E = nullptr;
    return MakeObj(La, S, E);
}

// Without leads: a closed path whose last segment is a corner arc of radius Dist starts
// at the beginning of that arc.
TObjHeader* StartAtCornerArc(TObjHeader* Path, Extended Dist) {
    const int32_t n = PlineSegCount(Path);
    if (n == 0) return Path;
    WriteLog("CAM:Changing st.point of pline");
    const Osy P = PlineSegStart(Path, n - 1);
    const TPlineSeg& Last = PlineSegs(Path)[n - 1];
    Extended R = 0;
    if (std::fabs(Last.Alfa) > CoordTol) {
        Osy C;
        ArcCenter(P, Last.E, Last.Alfa, C, R);
    }
    if (std::fabs(R - Dist) > CoordTol) return Path;
    TObjHeader* N = EnPline.ChangeStart(Path, P, {P.x - 0.01L, P.y - 0.01L}, {P.x + 0.01L, P.y + 0.01L});
    if (!N) return Path;
    FreeObjBlock(Path);
    return N;
}

// A text field of the contour dialog as a number; on failure the log line and message.
[[nodiscard]] bool ReadField(const TEdit* E, Extended& V, const char* LogStem, int MsgNo) {
    if (StrToExtCalc(E->Text, V, false)) return true;
    WriteLog(std::string(LogStem) + E->Text + ")");
    ShowMessage(Msg[MsgNo]);
    return false;
}

// The crossing warning before the dialog: false when the user declines to go on.
bool AcceptCrossings(TObjHeader* First) {
    std::vector<TObjHeader*> Objs;
    for (TObjHeader* p = First; p; p = p->Next)
        if (IsPline(p)) Objs.push_back(p);
    bool Go = true;
    ForCrossingPairs(Objs, [&Go](int, int) {
        WriteLog("CAM:Warning intersections, Continue?");
        if (ConfirmYes(Msg[70])) {
            WriteLog("Usr:Yes");
        } else {
            WriteLog("Usr:no");
            Go = false;
        }
        return false;  // one question decides
    });
    return Go;
}

// Rounds every corner sharper than radius F: out by F, back by 2F, out by F again. A
// copy whose rounding fails, or would take a part narrower than 2F away with it (the
// path would then run across that part), stays as it is; returns how many stayed.
int FilletSources(TObjHeader*& S, TObjHeader*& E, Extended F, uint8_t La) {
    int Kept = 0;
    for (TObjHeader* p = S; p;) {
        TObjHeader* Next = p->Next;
        if (IsPline(p)) {
            const bool Open = EnPline.OpenPline(p);
            TObjHeader* Cur = p;
            bool Ok = true;
            TObjHeader* Made[3] = {nullptr, nullptr, nullptr};
            const Extended Dist[3] = {F, 2 * F, F};
            for (int k = 0; k < 3 && Ok; ++k) {
                TObjHeader *OS = nullptr, *OE = nullptr;
                const bool Out = k != 1;
                if (Open)
                    EnPline.GenOffsetOpen(Cur, Dist[k], !Out, OS, OE, La);
                else
                    EnPline.GenOffsetClose(Cur, Dist[k], !Out, true, OS, OE, La);
                Ok = OS && OS == OE;
                if (Ok) {
                    Made[k] = TakeFirst(OS, OE);
                    Cur = Made[k];
                } else {
                    FreeObjList(OS, OE);
                }
            }
            for (int k = 0; k < 2; ++k)
                if (Made[k]) FreeObjBlock(Made[k]);
            Ok = Ok && RoundingKeepsParts(p, Made[2], F, FilletKeepTol);
            if (!Ok) {
                ++Kept;
                WriteLog("Err:Contour fillet radius " + GeneralNumText(F) + " above what the outline allows, not rounded");
            }
            if (Ok) {
                Made[2]->Layer = p->Layer;
                Made[2]->Flags = p->Flags;
                ReplaceObj(p, Made[2], S, E);
            } else if (Made[2]) {
                FreeObjBlock(Made[2]);
            }
        }
        p = Next;
    }
    return Kept;
}

struct TContourParams {
    bool Inside = false, Outside = false, Revers = false, Sousledne = false, Fillet = false, Corner3D = false;
    bool TgIn = false, TgOut = false;
    Extended Depth = 0, Dist = 0, Pridavek = 0, D = 0, TgPolomer = 1, TgUhel = GeomPi / 4, Corner3DUhel = 0;
};

// Steps 6 to 10: the dialog's values. False (with log line and message) for an invalid one.
[[nodiscard]] bool ReadParams(TContourDialog& Dg, TContourParams& P) {
    if (!ReadField(Dg.EditDepth, P.Depth, "Err:Wrong depth (", 106)) return false;
    const int La = Dg.ContourLa;
    // One layer per operation: after the last tool layer no layer is left to propose.
    if (La > ToolLayerCount) {
        WriteLog("Err:No tool layer left (La:" + std::to_string(La) + ")");
        ShowMessage(NoToolLayerLeftText() + "\r\nOperace nebyla vytvořena.");
        return false;
    }
    const char* const NotMade = Glob.OpEdit || Glob.OpRegen ? "\r\nOperace nebyla přepočtena." : "\r\nOperace nebyla vytvořena.";
    if (const std::string No = DepthGivesNoPassText(P.Depth, La); !No.empty()) {
        ShowMessage(No + NotMade);
        return false;
    }
    // The depth becomes the layer's passes, or the contour is refused by what keeps it
    // from them: kept passes would cut less deep than the operation says.
    if (Glob.AutoApplyToolOpen && La >= 1 && La <= ToolLayerCount) {
        if (const TPassFault F = DepthToTool(P.Depth, La, false); F != TPassFault::None) {
            ShowMessage(PassFaultText(F, P.Depth, La, false) + NotMade);
            return false;
        }
    }
    if (!(La >= 1 && La <= ToolLayerCount) || !ToolDistLa(La, P.Dist, P.Depth, false)) {
        WriteLog("Err:Wrong depth/offset dist.");
        ShowMessage(Msg[40]);
        return false;
    }
    P.Inside = Dg.RBtnInside->Checked || Dg.RBtnBoth->Checked;
    P.Outside = Dg.RBtnOutside->Checked || Dg.RBtnBoth->Checked;
    P.Revers = Dg.ChBoxInsideRevers->Checked;
    P.Sousledne = Dg.RBtnSousledne->Checked;
    P.Fillet = Dg.ChBoxFillet->Checked;
    P.Corner3D = Dg.ChBox3DCorner->Checked;
    if (!ReadField(Dg.EditPridavek, P.Pridavek, "Err:Wrong stock (", 41)) return false;
    P.D = P.Dist + P.Pridavek;
    if (P.Corner3D) {
        Extended Deg = 0;
        if (!ReadField(Dg.Edit3DAngle, Deg, "Err:Wrong 3D angle (", 42)) return false;
        P.Corner3DUhel = Deg * GeomPi / 180;
        // A limit of no angle would leave flat paths where 3D ones are asked for.
        if (P.Corner3DUhel < CoordTol) {
            WriteLog("Err:Wrong 3D angle (" + Dg.Edit3DAngle->Text + ")");
            ShowMessage(Msg[42]);
            return false;
        }
    }
    P.TgIn = Dg.ChBoxTgIn->Checked && Dg.RBtnToolTang->Checked;
    P.TgOut = Dg.ChBoxTgOut->Checked && Dg.RBtnToolTang->Checked;
    if (P.TgIn || P.TgOut) {
        if (!ReadField(Dg.EditTangRad, P.TgPolomer, "Err:Wrong tang. radius (", 43)) return false;
        Extended Deg = 0;
        if (!ReadField(Dg.EditTangAngle, Deg, "Err:Wrong tang. angle (", 44)) return false;
        P.TgUhel = Deg * GeomPi / 180;
    }
    return true;
}

// Signed area of an open polyline closed across the gap between its ends (counter-
// clockwise positive), arcs with their bulges.
Extended GapClosedArea(const TObjHeader* M) {
    const int32_t n = PlineSegCount(M);
    const TPlineSeg* Seg = PlineSegs(M);
    Osy S = AsPline(M)->S;
    const Osy First = S;
    Extended A = 0;
    for (int32_t i = 0; i < n; ++i) {
        const Osy E = Seg[i].E;
        A += (S.x * E.y - E.x * S.y) / 2;
        const Extended a = std::fabs(Seg[i].Alfa), c = Dist(S, E);
        if (a > CoordTol && c > CoordTol) {
            // A counter-clockwise arc bulges to the right of its chord: outwards of a
            // counter-clockwise outline.
            const Extended r = c / (2 * std::sin(a / 2));
            A += (Seg[i].Alfa > 0 ? 1 : -1) * r * r / 2 * (a - std::sin(a));
        }
        S = E;
    }
    return A + (S.x * First.y - First.x * S.y) / 2;
}

// The side an open polyline's path goes along. An outline left open (its ends nearer
// each other than a twentieth of its length, the area it encloses not a sliver) is
// machined as the user sees it: "Zvenčí" away from its area, "Zevnitř" into it,
// whichever way it was drawn. Any other open polyline goes by its direction: right for
// "Zvenčí / Vpravo", left for "Zevnitř / Vlevo".
TOpenSide OpenSide(TObjHeader* M, const TContourParams& P) {
    if (P.Inside && P.Outside) return TOpenSide::Both;
    const TOpenSide ByDir = P.Outside ? TOpenSide::Right : TOpenSide::Left;
    const Extended Len = EnPline.Length(M), Gap = Dist(EnPline.StartPt(M), EnPline.EndPt(M));
    if (!(Len > 0) || !(Gap < Len / 20)) return ByDir;
    const Extended A = GapClosedArea(M);
    if (!(std::fabs(A) >= Len * Len / 1000)) return ByDir;
    // Counter-clockwise the area lies on the left: its outside is on the right.
    const bool Right = (A > 0) == P.Outside;
    WriteLog("CAM:Open outline (gap " + GeneralNumText(Gap) + ") machined " + (P.Outside ? "outside" : "inside"));
    return Right ? TOpenSide::Right : TOpenSide::Left;
}

// Step 14 for one source: the paths it gives, appended to Res; returns the failures.
// A closed outline's 2D offsets come bare: their leads are placed once every path keeps
// its distance from every source.
int PathsOfMember(TObjHeader* M, bool First, const TContourParams& P, uint8_t La, std::vector<TPathItem>& Res) {
    int Failed = 0;
    auto Keep = [&](TObjHeader* Path) {
        if (Path)
            Res.push_back({M, Path, false, 1});
        else
            ++Failed;
    };
    if (M->Type == ObjPoint) {
        TObjHeader* C = EnPoint.Offset(M, P.TgIn, P.TgOut, P.D, P.TgPolomer, P.TgUhel);
        if (C) {
            C->Layer = La;  // the contour's layer, not the current drawing layer
            if (P.Sousledne) EnPline.ChangeDir(C);
        }
        Keep(C);
    } else if (M->Type == ObjPline) {
        if (EnPline.OpenPline(M)) {
            Keep(CreateOpenContour(M, P.Sousledne, P.TgIn, P.TgOut, P.D, P.TgPolomer, P.TgUhel, La, OpenSide(M, P)));
        } else {
            const bool Swap = !First && P.Revers;
            const bool InPass = Swap ? P.Outside : P.Inside;
            const bool OutPass = Swap ? P.Inside : P.Outside;
            const bool Cw = EnPline.FindDir(M);
            auto Pass = [&](bool Inside) {
                const bool Dir = Inside ? Cw ^ P.Sousledne ^ true : Cw ^ P.Sousledne;
                if (P.Corner3D) {
                    Keep(CreateClosedContour3D(M, Inside, Dir, P.TgIn, P.TgOut, P.D, P.TgPolomer, P.TgUhel, La));
                    return;
                }
                // Every loop of the offset is cut: an inside one splits where the outline
                // narrows below the tool, an outside one may leave a hollow behind a
                // narrow mouth. The side of a further loop is found once the sources are
                // indexed.
                Extended s = 1;
                std::vector<TObjHeader*> More;
                if (TObjHeader* O = ClosedOffset(M, Inside, Dir, P.D, La, s, &More)) {
                    Res.push_back({M, O, true, s});
                    for (TObjHeader* p : More) Res.push_back({M, p, true, 0});
                } else {
                    ++Failed;
                }
            };
            if (InPass) Pass(true);
            if (OutPass) Pass(false);
        }
    }
    return Failed;
}

std::string ModeText() {
    return "OpNew:" + B(Glob.OpNew) + " OpEdit:" + B(Glob.OpEdit) + " OpRegen:" + B(Glob.OpRegen);
}

}  // namespace

void ForCrossingPairs(const std::vector<TObjHeader*>& Objs, const std::function<bool(int, int)>& Visit) {
    struct TBox {
        Osy Min, Max;
        int I;
    };
    std::vector<TBox> Boxes;
    Boxes.reserve(Objs.size());
    for (int i = 0; i < int(Objs.size()); ++i) {
        TBox Bx{{}, {}, i};
        EnPline.Envelope(Objs[i], Bx.Min, Bx.Max);
        Boxes.push_back(Bx);
    }
    std::sort(Boxes.begin(), Boxes.end(), [](const TBox& a, const TBox& b) { return a.Min.x < b.Min.x; });
    std::vector<std::pair<int, int>> Pairs;
    for (size_t a = 0; a < Boxes.size(); ++a)
        for (size_t b = a + 1; b < Boxes.size() && Boxes[b].Min.x <= Boxes[a].Max.x; ++b) {
            const TBox &A = Boxes[a], &Bb = Boxes[b];
            if (Bb.Min.y > A.Max.y || A.Min.y > Bb.Max.y) continue;
            Pairs.emplace_back(std::min(A.I, Bb.I), std::max(A.I, Bb.I));
        }
    std::sort(Pairs.begin(), Pairs.end());
    for (const auto& [i, j] : Pairs) {
        Osy X;
        if (EnPline.CrossTest(Objs[i], Objs[j], X) && !Visit(i, j)) return;
    }
}

TObjHeader* CreateClosedContour(TObjHeader* Adresa, bool Inside, bool Dir, bool TgIn, bool TgOut, Extended Dist,
                                Extended TgPolomer, Extended TgUhel, uint8_t La) {
    Extended s = 1;
    TObjHeader* Offs = ClosedOffset(Adresa, Inside, Dir, Dist, La, s);
    return Offs ? FinishClosedContour(Adresa, Offs, s, TgIn, TgOut, Dist, TgPolomer, TgUhel, La) : nullptr;
}

TObjHeader* ClosedOffset(TObjHeader* Adresa, bool Inside, bool Dir, Extended Dist, uint8_t La, Extended& s,
                         std::vector<TObjHeader*>* More) {
    WriteLog("CAM:Creating closed contour Start (La:" + std::to_string(La) + ")");
    TObjHeader *OS = nullptr, *OE = nullptr;
    EnPline.GenOffsetClose(Adresa, Dist, Inside, true, OS, OE, La);
    TObjHeader* Offs = OS;
    if (Offs) UnlinkObj(Offs, OS, OE);
    while (More && OS) {
        TObjHeader* p = OS;
        UnlinkObj(p, OS, OE);
        if (Dir) EnPline.ChangeDir(p);
        More->push_back(p);
    }
    FreeObjList(OS, OE);
    if (!Offs) {
        WriteLog("Err:No object to contour");
        return nullptr;
    }
    if (Dir) EnPline.ChangeDir(Offs);
    s = EnPline.FindDir(Offs) == Inside ? 1 : -1;
    return Offs;
}

TObjHeader* FinishClosedContour(const TObjHeader* Adresa, TObjHeader* Offs, Extended s, bool TgIn, bool TgOut,
                                Extended Dist, Extended TgPolomer, Extended TgUhel, uint8_t La,
                                const TSourceIndex* All) {
    const TLeadPlace L = PlaceLeads(Adresa, Offs, TgIn, TgOut, Dist, TgPolomer, TgUhel, s, La, All);
    if (L.Restarted) {
        FreeObjBlock(Offs);
        Offs = L.Restarted;
    }
    const Osy T = PolarPt(AsPline(Offs)->S, L.Rad, L.A);
    TObjHeader* Res = BuildWithLeads(Offs, TgIn && L.Rad > 0, TgOut && L.Rad > 0, L.Rad, TgUhel, T, L.A, s, La, true);
    FreeObjBlock(Offs);
    if (!Res) return nullptr;
    if (!TgIn && !TgOut && !EnPline.OpenPline(Res)) Res = StartAtCornerArc(Res, Dist);
    EnPline.OpenPline(Res);
    WriteLog("CAM:Creating closed contour End");
    return Res;
}

TObjHeader* CreateOpenContour(TObjHeader* Adresa, bool Dir, bool TgIn, bool TgOut, Extended Dist,
                              Extended TgPolomer, Extended TgUhel, uint8_t La) {
    const TContourDialog* Dg = ContourDialog;
    const TOpenSide Side = Dg && Dg->RBtnBoth->Checked      ? TOpenSide::Both
                           : Dg && Dg->RBtnOutside->Checked ? TOpenSide::Right
                                                            : TOpenSide::Left;
    return CreateOpenContour(Adresa, Dir, TgIn, TgOut, Dist, TgPolomer, TgUhel, La, Side);
}

TObjHeader* CreateOpenContour(TObjHeader* Adresa, bool Dir, bool TgIn, bool TgOut, Extended Dist,
                              Extended TgPolomer, Extended TgUhel, uint8_t La, TOpenSide Side) {
    WriteLog("CAM:Creating open contour Start (La:" + std::to_string(La) + ")");
    const bool Both = Side == TOpenSide::Both;
    const bool Outside = Side == TOpenSide::Right;
    std::vector<bool> Sides;
    if (Both)
        Sides = {true, false};
    else
        Sides = {Outside};
    std::vector<TObjHeader*> Offs;
    for (bool Right : Sides) {
        TObjHeader *OS = nullptr, *OE = nullptr;
        // The tool's centre on the line (an allowance of minus its radius): the polyline
        // itself, which the offset routine, made for a distance, does not give.
        if (std::fabs(Dist) <= CoordTol) {
            if (TObjHeader* C = EnPline.CopyIdent(Adresa, OS, OE)) C->Layer = La;
        } else {
            EnPline.GenOffsetOpen(Adresa, Dist, Right, OS, OE, La);
        }
        if (!OS || OS != OE) {
            WriteLog("Err:FAILED, Gen. offset");
            FreeObjList(OS, OE);
            for (TObjHeader* p : Offs) FreeObjBlock(p);
            return nullptr;
        }
        Offs.push_back(TakeFirst(OS, OE));
    }
    if (!Outside) EnPline.ChangeDir(Offs.back());
    TObjHeader* Path = Offs[0];
    if (Both) {
        // Right offset, half circle round the end, reversed left offset, half circle back.
        const TObjHeader* L = Offs[1];
        StartObj(AsPline(Path)->S);
        for (const TObjHeader* Part : {static_cast<const TObjHeader*>(Path), L}) {
            if (Part == L) AddSeg(AsPline(L)->S, GeomPi, CoordTol);
            const TPlineSeg* Seg = PlineSegs(Part);
            for (int32_t i = 0, n = PlineSegCount(Part); i < n; ++i) AddSeg(Seg[i].E, Seg[i].Alfa, CoordTol);
        }
        AddSeg(AsPline(Path)->S, GeomPi, CoordTol);
        TObjHeader *S = nullptr, *E = nullptr;
        TObjHeader* Slot = MakeObj(La, S, E);
        for (TObjHeader* p : Offs) FreeObjBlock(p);
        if (!Slot) return nullptr;
        AsPline(Slot)->PlineFlags |= PlineClosed;
        Path = Slot;
    }
    if (Dir) EnPline.ChangeDir(Path);
    const Extended s = Dir ? -1 : 1;
    const Osy Q0 = AsPline(Path)->S;
    const Extended A = NormAngleOf(Angle(FirstPt(Adresa), Q0));
    const Osy T = PolarPt(Q0, TgPolomer, A);
    TObjHeader* Res = BuildWithLeads(Path, Both && TgIn, Both && TgOut, TgPolomer, TgUhel, T, A, s, La, false);
    FreeObjBlock(Path);
    if (Res) EnPline.OpenPline(Res);
    WriteLog("CAM:Creating open contour End");
    return Res;
}

bool CreateContourToolpath(TObjHeader*& SrcStart, TObjHeader*& SrcEnd, TObjHeader*& DrawStart,
                           TObjHeader*& DrawEnd, bool* Stopped) {
    WriteLog("CAM:Creating contour toolpath Start");
    if (!Glob.OpEdit && Glob.OpNew) OpList.Index = OpList.CamCnt;
    const int Idx = OpList.Index;
    const bool ValidIdx = Idx >= 0 && Idx < MaxCamOps;
    WriteLog("CAM:" + ModeText() + ", OpNum:" + std::to_string(Idx) + ", OpCnt:" + std::to_string(OpList.CamCnt) +
             ", OpName:" + (ValidIdx ? OpList.Cam[Idx].Name : std::string()));
    if (!ValidIdx || !ContourDialog) {
        // The list is full (or nothing to record into): nothing can be made.
        WriteLog("Err:No free operation record");
        FreeObjList(SrcStart, SrcEnd);
        return false;
    }
    auto Fail = [&] {
        FreeObjList(SrcStart, SrcEnd);
        return false;
    };
    if (!AcceptCrossings(SrcStart)) return Fail();
    // Escape is offered only where the caller can put the drawing back.
    auto Stop = [&] {
        *Stopped = true;
        WriteLog("CAM:Creating contour toolpath End");
        FreeObjList(SrcStart, SrcEnd);
        return false;
    };
    {
        // Self-crossing sources are cut before the dialog asks; only the copies change.
        TWork Work("CONTOUR");
        const int64_t Sources = CountObjs(SrcStart);
        int64_t Done = 0;
        for (TObjHeader* p = SrcStart; p;) {
            if (!Work.Step(Done++, Sources) && Stopped) return Stop();
            TObjHeader* Next = p->Next;
            if (IsPline(p)) EnPline.Divide(SplitWideArcs(p, SrcStart, SrcEnd), SrcStart, SrcEnd);
            p = Next;
        }
    }
    TContourDialog& Dg = *ContourDialog;
    if (!Glob.OpEdit) {
        Dg.ChBox3DCorner->Checked = false;
        if (Glob.AutoLayNum) {
            Dg.ContourLa = OpList.LastLa;
            Dg.ContourTID = OpList.LastTID;
        } else {
            Dg.ContourLa = Glob.LayerDraw == 0 || Glob.LayerDraw > ToolLayerCount ? 1 : Glob.LayerDraw;
        }
        WriteLog("CAM:ContourLa:" + std::to_string(Dg.ContourLa));
    }
    if (!Glob.OpRegen && Dg.ShowModal() != mrOk) {
        // Cancelled: nothing counted, and an edited operation keeps its status.
        WriteLog("CAM:Creating contour toolpath End");
        FreeObjList(SrcStart, SrcEnd);
        return true;
    }
    // The dialog's depth may be given to the tool: a stopped build gives it back.
    std::unique_ptr<TToolArr> KeptTools;
    if (Stopped && Glob.AutoApplyToolOpen) KeptTools = std::make_unique<TToolArr>(Glob.Tool);
    TContourParams P;
    if (!ReadParams(Dg, P)) return Fail();
    const uint8_t La = uint8_t(Dg.ContourLa);

    RecordOpContour(P.TgIn, P.TgOut, P.Revers, P.Inside, P.Outside, P.Fillet, P.Corner3D, P.Sousledne, P.Pridavek,
                    P.TgPolomer, P.TgUhel, P.Corner3DUhel, La, Dg.EditOpConName->Text, P.Depth);
    TCamOp& Op = OpList.Cam[Idx];
    if (Glob.OpEdit) {
        if (Glob.AutoLayNum) {
            OpList.LastLa = std::max(1, MaxCamOpLayer());
            OpList.LastTID = Glob.Tool[std::clamp(OpList.LastLa, 1, ToolLayerCount)].TID;
        }
        CamOpDelAllChilds(Idx);
    } else {
        for (TObjHeader* p = MainVars.DataStart; p; p = p->Next)
            if (p->Flags & FlagSelected) CamOpAddParent(p, Idx);
        Glob.OpCamOp = true;
    }
    ComRedrawView();

    if (P.Fillet) {
        const Extended F = P.Corner3D ? Glob.Tool[La].SpodniPrumer / 2 : P.D;
        const int Kept = F > CoordTol ? FilletSources(SrcStart, SrcEnd, F, La) : 0;
        if (Kept > 0)
            ShowMessage("Zaoblení poloměrem " + GeneralNumText(F) + " je větší, než obrys dovolí: část obrysu užší než " +
                        GeneralNumText(2 * F) + " by zmizela.\r\nObrysů obrobených bez zaoblení: " +
                        std::to_string(Kept) + ".");
    }
    GroupByNesting(SrcStart, SrcEnd, La);
    std::vector<TObjHeader*> Paths;
    int Failed = 0;
    // The paths' progress is shown. The operation is recorded already: a stopped build
    // drops what it made and the caller takes the record back with the drawing.
    TWork Work("CONTOUR");
    const int64_t Groups = CountObjs(SrcStart);
    int64_t Done = 0;
    auto StopHere = [&] {
        for (TObjHeader* p : Paths) FreeObjBlock(p);
        if (KeptTools) Glob.Tool = *KeptTools;
        return Stop();
    };
    std::vector<TPathItem> Items;
    auto DropItems = [&] {
        for (const TPathItem& I : Items) FreeObjBlock(I.Path);
        Items.clear();
    };
    for (TObjHeader* G = SrcStart; G; G = G->Next) {
        if (!Work.Step(Done++, Groups) && Stopped) {
            DropItems();
            return StopHere();
        }
        if (G->Type != ObjGroup) {
            Failed += PathsOfMember(G, true, P, La, Items);
            continue;
        }
        for (TObjHeader* M = AsGroup(G)->Last; M; M = M->Prev)
            Failed += PathsOfMember(M, M == AsGroup(G)->First, P, La, Items);
    }
    // No path cuts into another source of the operation; then the leads, which keep
    // off every source as well.
    const TSourceIndex Sources(SrcStart);
    const TClearance Clear = KeepClearOfSources(Items, Sources, P.D, La, Stopped != nullptr);
    if (Clear.Stopped) {
        DropItems();
        return StopHere();
    }
    Failed += Clear.Lost;
    for (TPathItem& I : Items) {
        if (I.Bare && I.Side == 0) I.Side = SourceSide(I.Path, Sources, P.D);
        if (!I.Bare) {
            Paths.push_back(I.Path);
        } else if (TObjHeader* R = FinishClosedContour(I.Src, I.Path, I.Side, P.TgIn, P.TgOut, P.D, P.TgPolomer,
                                                         P.TgUhel, La, &Sources)) {
            Paths.push_back(R);
        } else {
            ++Failed;
        }
    }
    Items.clear();
    // An Escape pressed until the bar goes takes the contour back as well.
    if (Stopped && Work.End()) return StopHere();
    // A new contour of which no path could be made is refused whole: no operation that
    // cuts nothing stays listed (and the depth it gave the layer's passes goes back).
    // Where the tool does not fit between the outlines, the message says so.
    const std::string Narrow = Clear.Changed ? "Nástroj se nevejde mezi obrysy, upraveno drah: " +
                                                   std::to_string(Clear.Changed) +
                                                   " (úzká místa zůstanou neobrobena)\r\n"
                                             : std::string();
    if (!Glob.OpEdit && Paths.empty() && Failed > 0) {
        WriteLog("Err:Contour made no path, no operation (OpNum:" + std::to_string(Idx) + ")");
        std::fill_n(Op.Parents.begin(), std::clamp<int>(Op.ParCnt, 0, int(Op.Parents.size())), nullptr);
        Op.ParCnt = 0;
        Op.Name.clear();
        Op.OpType = 0;
        FreeObjList(SrcStart, SrcEnd);
        ShowMessage(Msg[45] + std::to_string(Failed) + "\r\n" + Narrow + "Nástroj hladiny T" + std::to_string(La) +
                    " nevytvoří žádnou dráhu. Operace nebyla vytvořena.");
        return false;
    }
    int Crossings = 0;
    if (!P.Corner3D) {
        std::vector<TObjHeader*> Flat;
        for (TObjHeader* p : Paths)
            if (IsPline(p)) Flat.push_back(p);
        ForCrossingPairs(Flat, [&Crossings](int, int) {
            ++Crossings;
            return true;
        });
    }
    if (Glob.ContGroup && !Paths.empty()) {
        WriteLog("CAM:Grouping toolpath");
        TObjHeader *S = nullptr, *E = nullptr;
        for (TObjHeader* p : Paths) AppendObj(p, S, E);
        // The group is the operation's path: deleting the paths deletes it with its members.
        TObjHeader* G = MakeGroup(false, S, E);
        G->Layer = La;
        AppendObj(G, DrawStart, DrawEnd);
        CamOpAddChild(G, Idx);
    } else {
        for (TObjHeader* p : Paths) {
            AppendObj(p, DrawStart, DrawEnd);
            CamOpAddChild(p, Idx);
        }
    }
    WriteLog("CAM:Creating contour toolpath End");
    FreeObjList(SrcStart, SrcEnd);
    if (Failed || Crossings || Clear.Changed) {
        Op.Status = 2;
        ShowMessage(Msg[45] + std::to_string(Failed) + "\r\n" + Msg[46] + std::to_string(Crossings) + "\r\n" +
                    Narrow + "Prohlédněte si důkladně výsledek");
    } else {
        Op.Status = 0;
    }
    if (!Glob.OpEdit) {
        OpList.CamCnt = std::min(OpList.CamCnt + 1, MaxCamOps);
        if (Glob.AutoLayNum) {
            OpList.LastLa = std::max(1, MaxCamOpLayer());
            OpList.LastTID = Glob.Tool[std::clamp(OpList.LastLa, 1, ToolLayerCount)].TID;
        }
    }
    return true;
}
