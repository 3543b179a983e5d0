/*
 * Reports, for the layers a drill file's pieces land on, which diameters each layer gets and warns
 * where a layer mixes diameters, already holds points of other or unknown diameter, or has a tool
 * of another diameter. A point carries no size, so diameters of earlier imports are kept in a
 * static map keyed by layer and place that lives across calls until ResetDrillMemory.
 * DrillLayerReport reads that memory against the drawing as it stands, builds the Czech user text
 * and the log lines, and only then rewrites the memory for the layers it touched.
 */
#include "formats/DrillLayers.h"

#include <cmath>
#include <cstdio>
#include <map>
#include <set>
#include <utility>

#include "core/Glob.h"
#include "core/Global.h"
#include "core/ObjRecords.h"
#include "core/ToolCutDiameter.h"
#include "core/ToolRecords.h"

namespace {

// Diameters and places compared in micrometres: finer than any drill file writes them.
using TMicro = long long;
// Rounds to the nearest micrometre, so 0.8004 mm and 0.7996 mm both become 800 and compare equal.
TMicro Micro(Extended Mm) { return TMicro(std::llround(double(Mm * 1000))); }

// The remembered holes: layer and place (micrometres) -> diameter (micrometres).
using TPlace = std::pair<TMicro, TMicro>;
// A function-local static: built on first use and shared by every report until ResetDrillMemory
// clears it.
std::map<uint8_t, std::map<TPlace, TMicro>>& Memory() {
    static std::map<uint8_t, std::map<TPlace, TMicro>> M;
    return M;
}

std::string Mm(TMicro Um, bool Comma) {
    char b[48];
    std::snprintf(b, sizeof b, "%.3f mm", double(Um) / 1000);
    return Comma ? DecimalComma(b) : std::string(b);
}

std::string LayerName(uint8_t L) {
    const std::string& N = Glob.TabLayer[L].Name;
    // A layer without a name is shown by its number, e.g. layer 3 as "T3".
    return N.empty() ? "T" + std::to_string(L) : N;
}

// The diameter of a layer's tool as the operator knows it (0: none).
TMicro ToolDiameter(uint8_t L) {
    // Layers outside 1..ToolLayerCount have no tool entry; 0 turns the tool check off for them.
    if (L < 1 || L > ToolLayerCount) return 0;
    const TTool& T = Glob.Tool[L];
    const Extended D = ToolCutDiameter(T);
    return D > CoordTol ? Micro(D) : 0;
}

std::string Join(const std::set<TMicro>& Dias, bool Comma) {
    std::string S;
    for (TMicro D : Dias) S += (S.empty() ? "" : ", ") + Mm(D, Comma);
    return S;
}

}  // namespace

TDrillReport DrillLayerReport(const std::vector<TDrillPiece>& Pieces, const TObjHeader* Drawing) {
    TDrillReport R;
    // What the file puts on each layer: its diameters, and how many holes of each.
    struct TLayerIn {
        std::map<TMicro, int> Holes;  // diameter -> holes (slots and routes count 0)
        bool Unknown = false;         // pieces whose tool has no diameter
    };
    std::map<uint8_t, TLayerIn> In;
    for (const TDrillPiece& P : Pieces) {
        // The entry is made even for pieces without a diameter, so such a layer still gets its
        // line in the report.
        TLayerIn& L = In[P.Layer];
        // Slots and routes add 0 holes but still enter their diameter, so they count among the
        // layer's diameters.
        if (P.DiameterMm > CoordTol)
            L.Holes[Micro(P.DiameterMm)] += P.Hole ? 1 : 0;
        else
            L.Unknown = true;
    }
    // What the layers hold already: the points there, with the diameters remembered at
    // their places.
    struct TLayerHas {
        std::map<TMicro, int> Known;
        int Unknown = 0;
    };
    std::map<uint8_t, TLayerHas> Has;
    std::map<uint8_t, std::map<TPlace, TMicro>> Kept;
    // Only points on layers the file puts pieces on are looked at; other layers keep their memory
    // untouched.
    for (const TObjHeader* p = Drawing; p; p = p->Next) {
        if (p->Type != ObjPoint) continue;
        const auto L = In.find(p->Layer);
        if (L == In.end()) continue;
        const Osy At = static_cast<const TPointRec*>(p)->S;
        const TPlace Place{Micro(At.x), Micro(At.y)};
        const auto& M = Memory()[p->Layer];
        const auto D = M.find(Place);
        if (D == M.end()) {
            ++Has[p->Layer].Unknown;
        } else {
            ++Has[p->Layer].Known[D->second];
            // Kept holds just the remembered places where a point still stands, so places whose
            // point was removed are dropped.
            Kept[p->Layer][Place] = D->second;
        }
    }
    std::string Layers, LogLayers, Warnings;
    for (const auto& [La, L] : In) {
        const std::string Name = LayerName(La);
        std::set<TMicro> Dias;
        std::string Part;
        for (const auto& [D, N] : L.Holes) {
            Dias.insert(D);
            // A diameter with no holes (only slots or routes) is listed without a count.
            Part += (Part.empty() ? "" : ", ") + Mm(D, true) + (N ? " (" + CzechCount(N, "díra", "díry", "děr") + ")" : "");
            LogLayers += " " + Name + " " + Mm(D, false) + " " + std::to_string(N) + " holes;";
        }
        if (L.Unknown) Part += std::string(Part.empty() ? "" : ", ") + "průměr neudán";
        Layers += (Layers.empty() ? "" : "; ") + Name + ": " + Part;
        const auto Warn = [&](const std::string& User, const std::string& Log) {
            Warnings += "\r\n- " + User;
            R.Log.push_back("Err:Load DRL, layer " + Name + " " + Log);
            R.Warned = true;
        };
        if (Dias.size() > 1)
            Warn("hladina " + Name + " dostává díry několika průměrů (" + Join(Dias, true) + ")",
                 "gets holes of several diameters (" + Join(Dias, false) + ")");
        const auto H = Has.find(La);
        if (H != Has.end()) {
            std::set<TMicro> Other;
            for (const auto& [D, N] : H->second.Known)
                if (!Dias.count(D)) Other.insert(D);
            if (!Other.empty())
                Warn("hladina " + Name + " už má díry o průměru " + Join(Other, true),
                     "holds holes of " + Join(Other, false) + " already");
            if (H->second.Unknown)
                Warn("hladina " + Name + " už má " + CzechCount(H->second.Unknown, "bod", "body", "bodů") +
                         " (díry, jejichž průměr není známý)",
                     "holds " + std::to_string(H->second.Unknown) + " points of unknown diameter already");
        }
        // A zero tool diameter means no tool or none set, and skips this check.
        if (const TMicro T = ToolDiameter(La)) {
            std::set<TMicro> Other;
            for (TMicro D : Dias)
                if (D != T) Other.insert(D);
            if (!Other.empty()) {
                const std::string& Tool = Glob.Tool[La].JmNastroje;
                Warn("nástroj hladiny " + Name + (Tool.empty() ? "" : " (" + Tool + ")") + " má průměr " + Mm(T, true) +
                         ", díry " + Join(Other, true),
                     "tool has " + Mm(T, false) + ", holes " + Join(Other, false));
            }
        }
    }
    if (!Layers.empty()) {
        R.User = "Hladiny: " + Layers;
        // The summary goes first, ahead of the Err lines pushed while building the warnings.
        R.Log.insert(R.Log.begin(), "Sys:Load DRL layers" + LogLayers);
    }
    if (!Warnings.empty()) R.User += "\r\nPozor:" + Warnings;
    // Remembered from now on: the holes still standing on these layers, and the new ones.
    for (const auto& [La, L] : In) Memory()[La] = std::move(Kept[La]);
    for (const TDrillPiece& P : Pieces)
        if (P.Hole && P.DiameterMm > CoordTol) Memory()[P.Layer][{Micro(P.At.x), Micro(P.At.y)}] = Micro(P.DiameterMm);
    return R;
}

void ResetDrillMemory() { Memory().clear(); }
