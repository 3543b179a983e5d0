#include "output/NcWalk.h"

#include <algorithm>
#include <bitset>
#include <utility>

#include "core/Glob.h"
#include "core/MainVars.h"
#include "core/NumText.h"
#include "core/ObjRecords.h"
#include "core/UniLog.h"
#include "core/UniText.h"
#include "output/NcClamps.h"
#include "output/NcOut.h"
#include "output/NcProgress.h"
#include "output/NcTold.h"
#include "output/PassWalk.h"

TNcRunBase::~TNcRunBase() = default;

const TTool& TNcRunBase::Tool() const {
    return Glob.Tool[CurLayer >= 1 && CurLayer <= ToolLayerCount ? CurLayer : 1];
}

bool TNcRunBase::Error(const std::string& Line) {
    for (const std::string& e : Errors)
        if (e == Line) return false;
    Errors.push_back(Line);
    return true;
}

namespace {

// One walk of the drawing that ends once each wanted layer has an object: its records
// lie apart in memory, and a walk for each shown layer would read each of them again.
bool FindUsedLayers(TObjHeader* First, std::bitset<256>& Wanted, std::bitset<256>& Used) {
    for (TObjHeader* p = First; p; p = p->Next) {
        if (p->Type == ObjGroup) {
            if (FindUsedLayers(AsGroup(p)->First, Wanted, Used)) return true;
        } else if (Wanted[p->Layer]) {
            Used.set(p->Layer);
            Wanted.reset(p->Layer);
            if (Wanted.none()) return true;
        }
    }
    return false;
}

}  // namespace

std::vector<int> NcUsedLayers() {
    std::bitset<256> shown, used;
    for (int La = 1; La <= ToolLayerCount; ++La) shown[size_t(La)] = Glob.TabLayer[La].Show;
    if (shown.any()) FindUsedLayers(MainVars.DataStart, shown, used);
    std::vector<int> Layers;
    for (int La = 1; La <= ToolLayerCount; ++La)
        if (used[size_t(La)]) Layers.push_back(La);
    return Layers;
}

int64_t NcObjectsHandedOut() {
    int64_t passes = 0;
    for (const int La : NcUsedLayers()) {
        const TTool& T = Glob.Tool[La];
        passes += T.Obrob == CelyPruchod ? std::max(1, NcPassCount(T)) : 1;
    }
    return passes * CountObjs(MainVars.DataStart);
}

namespace {

// Whether an object of the list from First (a group by its members; Alone: First only)
// lies on one of Layers.
bool OnLayers(TObjHeader* First, const std::vector<int>& Layers, bool Alone) {
    for (TObjHeader* p = First; p; p = Alone ? nullptr : p->Next) {
        if (p->Type == ObjGroup ? OnLayers(AsGroup(p)->First, Layers, false)
                                : std::find(Layers.begin(), Layers.end(), int(p->Layer)) != Layers.end())
            return true;
    }
    return false;
}

}  // namespace

std::string NcNothingToMachine(bool All) {
    WriteLog("Err:Export refused, nothing to machine");
    const std::vector<int> used = NcUsedLayers();
    bool chosen = All;
    for (TObjHeader* p = MainVars.DataStart; p && !chosen; p = p->Next)
        chosen = (p->Flags & FlagSelected) && OnLayers(p, used, true);
    const std::string why = used.empty() ? "žádná zobrazená vrstva nástroje (T1 až T64) nemá objekty"
                            : !chosen    ? "na zobrazených vrstvách nástrojů není vybrán žádný objekt"
                                         : "všechny objekty byly vynechány z důvodů uvedených výše";
    return "Program by neobsahoval žádné obrábění (" + why + "), nebyl zapsán.";
}

namespace {

// Marks the layers of the objects of the list from First (a group by its members;
// Chosen: only the selected ones of the top level).
void LayersOf(TObjHeader* First, bool Chosen, std::bitset<256>& Layers) {
    for (TObjHeader* p = First; p; p = p->Next) {
        if (Chosen && !(p->Flags & FlagSelected)) continue;
        if (p->Type == ObjGroup) LayersOf(AsGroup(p)->First, false, Layers);
        else Layers.set(p->Layer);
    }
}

}  // namespace

std::string NcHiddenLayersText(bool All) {
    std::bitset<256> layers;
    LayersOf(MainVars.DataStart, !All, layers);
    std::string names, log;
    int count = 0;
    for (int La = 1; La <= ToolLayerCount; ++La) {
        if (Glob.TabLayer[La].Show || !layers[size_t(La)]) continue;
        names += (names.empty() ? "" : ", ") + std::to_string(La);
        log += (log.empty() ? "" : ",") + std::to_string(La);
        ++count;
    }
    if (!count) return {};
    WriteLog("Err:Export, hidden layers left out (La:" + log + ")");
    return count == 1 ? "Vrstva " + names + " je skrytá v panelu vrstev: její objekty nebyly vyvezeny"
                      : "Vrstvy " + names + " jsou skryté v panelu vrstev: jejich objekty nebyly vyvezeny";
}

void NcNoLayerWritten(TNcWriter& C) {
    for (int La : NcUsedLayers()) C.LayerNotWritten(La);
}

bool NcAcross(TNcRunBase& R, const Osy& To) {
    if (!R.Writer || !R.Clamps.Crosses(R.LastPos, To)) return false;
    R.Writer->RiseOverClamps(R.LastPos, To, R.OverClamps);
    return true;
}

namespace {

// Tools a machine cannot tell apart by what they cut: one number may stand for both.
bool SameCutter(const TTool& A, const TTool& B) {
    return A.ToolType == B.ToolType && A.SpodniPrumer == B.SpodniPrumer && A.HorniPrumer == B.HorniPrumer &&
           A.Radius == B.Radius && A.UhelSpicky == B.UhelSpicky && A.VyskaKuzele == B.VyskaKuzele &&
           A.DelkaBritu == B.DelkaBritu;
}

// Whether every number the program calls a tool by stands for one tool: false (said,
// the log told) when two used layers whose tools differ in shape are called by one
// number, which a machine would cut both with.
bool ToolNumbersOne(TNcRunBase& R, const TNcTable& Tb) {
    if (!Tb.ToolCalled) return true;
    std::vector<std::pair<int, int>> called;  // the number and the first layer calling it
    for (const int La : NcUsedLayers()) {
        const TTool& T = Glob.Tool[La];
        if (Tb.Callable && !Tb.Callable(T)) continue;
        const int n = Tb.ToolCalled(T, La);
        if (n == 0) continue;
        for (const auto& [m, Lb] : called) {
            if (m != n || SameCutter(Glob.Tool[Lb], T)) continue;
            WriteLog("Err:Export refused, tool number clash (La:" + std::to_string(Lb) + ", La:" + std::to_string(La) +
                     ", Tool:" + std::to_string(n) + ")");
            R.Result.Problem("Vrstva " + std::to_string(Lb) + " (" + Glob.Tool[Lb].JmNastroje + ") a vrstva " +
                             std::to_string(La) + " (" + T.JmNastroje + "): různé nástroje mají stejné číslo nástroje " +
                             std::to_string(n) + " (" + Tb.Name +
                             "), stroj by obě vrstvy obrobil jedním z nich. Program nebyl zapsán; dejte nástrojům "
                             "různá čísla.");
            return false;
        }
        called.emplace_back(n, La);
    }
    return true;
}

using TPassFn = void (TNcWriter::*)(TObjHeader*, const TNcPass&);

class TWalk {
public:
    TWalk(TNcWriter& C, TNcProgress& Progress) : C(C), R(C.Run), Progress(Progress), Tb(C.Table()) {}

    TNcWalkEnd Run() {
        R.Writer = &C;
        R.Table = &Tb;
        struct TDetach {
            TNcRunBase& R;
            ~TDetach() {
                R.Writer = nullptr;
                R.Table = nullptr;
            }
        } detach{R};
        NcChooseHeights(R, Tb);
        const bool heights = NcHeightsWritten(R, Tb), tools = ToolNumbersOne(R, Tb);
        if (!heights || !tools) {
            NcNoLayerWritten(C);
            return TNcWalkEnd::Failed;
        }
        R.Progress = &Progress;
        C.Header();
        bool ok = true;
        const std::vector<int> layers = NcUsedLayers();
        for (size_t i = 0; i < layers.size() && !Progress.Stopped(); ++i) {
            R.CurLayer = uint8_t(layers[i]);
            if (Layer()) continue;
            ok = false;
            NcNoLayerWritten(C);
            break;
        }
        // The run's object walks are over; the counter ends with the caller's run.
        R.Progress = nullptr;
        if (Progress.Stopped()) return TNcWalkEnd::Stopped;
        if (!ok) return TNcWalkEnd::Failed;
        C.Footer();
        return TNcWalkEnd::Done;
    }

private:
    TNcWriter& C;
    TNcRunBase& R;
    TNcProgress& Progress;
    const TNcTable Tb;
    TNcObjectsTold Told;

    // One used layer; false ends the run.
    bool Layer() {
        const TTool& T = R.Tool();
        const int La = R.CurLayer;
        R.ObjectOrder = T.Obrob != CelyPruchod;
        if (!NcLayerCalled(R, Tb, La)) return true;
        // A pass table without a first row would cut nothing of the layer, in either
        // order, and a program without it is none the user asked for.
        if (NcPassCount(T) == 0) {
            WriteLog("Err:No pass in layer (La:" + std::to_string(La) + ")");
            R.Result.Problem(NcNoPassText(La) + ", program nebyl zapsán");
            return false;
        }
        // Every control keeps off the clamps: their areas for this layer's tool.
        if (!BuildClampOutlines(La, R.Clamps)) {
            WriteLog("Err:Wrong def. of tool or clamp (La:" + std::to_string(La) + ")");
            R.Result.Problem(NcToolFault(La));
            return false;
        }
        NcTellOpenClamps(R);
        switch (C.ToolChange()) {
            case TNcWriter::TLayer::Fail: return false;
            case TNcWriter::TLayer::Cut: break;
        }
        NcTellLayer(R, Tb);
        Told.Layer();
        Outputs(T, La);
        if (!Retract(T, La)) return false;
        if (!R.ObjectOrder) {
            WalkPasses(R, [&](int p) {
                C.PassOpening(p);
                Objects(p);
            });
        } else {
            Objects(0);
        }
        return Progress.Stopped() || C.LayerEnd();
    }

    // The laser (water jet, plasma) and the air blow of the tool's outputs are kept with
    // the job, but the table gives no control a word for them: the user learns that the
    // program goes without them.
    void Outputs(const TTool& T, int La) {
        const bool laser = (T.UseLaser || T.Material.Vystup.LaserUse) && !Tb.Laser,
                   blow = (T.UseOfuk || T.Material.Vystup.OfukUse) && !Tb.AirBlow;
        if (!laser && !blow) return;
        const std::string what = laser && blow ? "laser (vodní paprsek, plazma) a ofuk"
                                 : laser       ? "laser (vodní paprsek, plazma)"
                                               : "ofuk";
        if (R.Error("Vrstva " + std::to_string(La) + ": nástroj má zapnutý " + what +
                    " (stránka Výstupy), žádný výstup " + (laser && blow ? "je" : "ho") +
                    " do programu nezapisuje, program je bez " + (laser && blow ? "nich" : "něj")))
            WriteLog("Err:Export, tool outputs not written (La:" + std::to_string(La) + ")");
    }

    // How the layer's tool leaves the cut; false ends the run. A tap pulled out at rapid
    // with the spindle still turning forward strips the thread it cut: a control that
    // can neither reverse the spindle nor run the tapping cycle writes no program of it.
    // One that cannot rise at the plunge feed rises at rapid, and the user is told.
    bool Retract(const TTool& T, int La) {
        static const char* const Names[] = {"Rychloposuvem", "Zapich.rychlostí", "Zapich.rychlostí s reverzací vřetene",
                                            "Závitový cykl G63"};
        const TVyjezd mode = T.VyjezdZapichem;
        R.RetractAtFeed = false;
        if (mode <= CyklG63 && Tb.Retract[mode]) {
            R.RetractAtFeed = mode == Zapich;
            return true;
        }
        const std::string la = std::to_string(La);
        const std::string said = "Vrstva " + la + ": výjezd z řezu \"" + Names[mode <= CyklG63 ? mode : Revers] +
                                 "\" (nástroj \"" + T.JmNastroje + "\") ";
        if (mode == Zapich) {
            if (R.Error(said + "tento výstup nezapisuje, nástroj vyjíždí rychloposuvem"))
                WriteLog("Err:Export, retract at rapid in place of plunge feed (La:" + la + ")");
            return true;
        }
        WriteLog("Err:Export refused, retract mode not written (La:" + la + ", mode " + std::to_string(int(mode)) + ")");
        R.Result.Problem(said + "zapisuje jen výstup Sinumeric 802, vyjetí rychloposuvem by strhlo závit, program nebyl zapsán");
        return false;
    }

    // The drawing's objects (or its selected ones) for pass Row.
    void Objects(int Row) {
        for (TObjHeader* p = MainVars.DataStart; p; p = p->Next) {
            if (!Progress.Object()) return;
            if (!R.All && !(p->Flags & FlagSelected)) continue;
            Object(p, Row);
        }
    }

    // Groups hand on their members without a layer or selection test of their own;
    // texts of the current layer are cut polyline by polyline through their outlines.
    void Object(TObjHeader* A, int Row) {
        switch (A->Type) {
            case ObjPoint: Cut(A, Row, &TNcWriter::PointPass); break;
            case ObjPline: Cut(A, Row, &TNcWriter::PlinePass); break;
            case ObjPline3D: Cut(A, Row, &TNcWriter::Pline3DPass); break;
            case ObjGroup:
                for (TObjHeader* m = AsGroup(A)->First; m; m = m->Next) Object(m, Row);
                break;
            case ObjText: {
                if (A->Layer != R.CurLayer) break;
                TObjHeader *s = nullptr, *e = nullptr;
                EnText.Explode(A, false, s, e);
                for (TObjHeader* p = s; p; p = p->Next)
                    if (p->Type == ObjPline) Cut(p, Row, &TNcWriter::PlinePass);
                FreeObjList(s, e);
                break;
            }
            default: break;
        }
    }

    // An object of the current layer: pass Row in whole-pass order, else every pass of
    // the tool, each after its opening lines.
    void Cut(TObjHeader* A, int Row, TPassFn Pass) {
        if (A->Layer != R.CurLayer) return;
        C.ObjectStart(A);
        if (Told.Admit(R, Tb, A)) {
            ++R.ObjectsCut;
            if (!R.ObjectOrder) {
                (C.*Pass)(A, TNcPass{Row, true, true});
            } else {
                WalkPasses(R, [&](int p) {
                    C.PassOpening(p);
                    (C.*Pass)(A, TNcPass{p, p == 1, p == R.PassCount});
                });
            }
        }
        C.ObjectEnd(A);
    }
};

}  // namespace

TNcWalkEnd WalkNc(TNcWriter& C, TNcProgress& Progress) { return TWalk(C, Progress).Run(); }
