// Commands that act at a point or over a stretch of a closed path take it as a loop: the
// place where the record starts is nobody's business. Picked at that start, a hair or a
// millimetre beside it, or far from it, each command makes what it was asked, and the
// same as on the same loop started elsewhere.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "core/Glob.h"
#include "core/IntFont.h"
#include "core/MainVars.h"
#include "core/ObjRecords.h"
#include "core/ParText.h"
#include "core/UniGeom.h"
#include "core/UniPline.h"
#include "core/UniText.h"
#include "support/CmdTest.h"

namespace {

constexpr Extended Apart = 40;  // the copies stand this far apart along X
constexpr Extended Cut = 3;     // TRIM's edges cross the loop this far from a picked place

// ---- paths judged by the tests' own geometry ----

struct TArcOf {
    Osy C;
    Extended R = 0;
};
TArcOf ArcOf(const Osy& S, const Osy& E, Extended Alfa) {
    TArcOf A;
    if (std::fabs(Alfa) > CoordTol) ArcCenter(S, E, Alfa, A.C, A.R);
    return A;
}
Extended SegLen(const Osy& S, const Osy& E, Extended Alfa) {
    const TArcOf A = ArcOf(S, E, Alfa);
    return A.R > 0 ? std::fabs(Alfa) * A.R : Dist(S, E);
}
Extended Length(const TObjHeader* P) {
    Extended L = 0;
    for (int32_t i = 0; i < PlineSegCount(P); ++i)
        L += SegLen(PlineSegStart(P, i), PlineSegs(P)[i].E, PlineSegs(P)[i].Alfa);
    return L;
}
// The point S along the path from its start, and the direction of travel there.
Osy Along(const TObjHeader* P, Extended S, Osy* Dir = nullptr) {
    Osy A = AsPline(P)->S;
    for (int32_t i = 0; i < PlineSegCount(P); ++i) {
        const TPlineSeg& g = PlineSegs(P)[i];
        const Extended Len = SegLen(A, g.E, g.Alfa);
        if (S <= Len || i + 1 == PlineSegCount(P)) {
            const Extended t = Len > 0 ? std::clamp<Extended>(S / Len, 0, 1) : 0;
            const TArcOf C = ArcOf(A, g.E, g.Alfa);
            if (C.R == 0) {
                if (Dir) *Dir = {(g.E.x - A.x) / Len, (g.E.y - A.y) / Len};
                return {A.x + (g.E.x - A.x) * t, A.y + (g.E.y - A.y) * t};
            }
            const Extended a = std::atan2(A.y - C.C.y, A.x - C.C.x) + g.Alfa * t, s = g.Alfa > 0 ? 1 : -1;
            if (Dir) *Dir = {-std::sin(a) * s, std::cos(a) * s};
            return {C.C.x + C.R * std::cos(a), C.C.y + C.R * std::sin(a)};
        }
        S -= Len;
        A = g.E;
    }
    return A;
}
// Points along a path: every vertex and 8 inside every segment.
std::vector<Osy> Samples(const TObjHeader* P) {
    std::vector<Osy> Out;
    const Extended L = Length(P);
    for (int k = 0; k <= 64 * PlineSegCount(P); ++k) Out.push_back(Along(P, L * k / (64 * PlineSegCount(P))));
    return Out;
}
Extended DistToPath(const TObjHeader* P, const Osy& Q) {
    Extended Best = Dist(Q, AsPline(P)->S);
    for (int32_t i = 0; i < PlineSegCount(P); ++i) {
        const Osy S = PlineSegStart(P, i);
        const TPlineSeg& g = PlineSegs(P)[i];
        Osy F;
        Extended D = 0;
        const bool On =
            std::fabs(g.Alfa) > CoordTol ? PerpFootArc(Q, S, g.E, g.Alfa, F, D) : PerpFootLine(Q, S, g.E, F, D);
        Best = std::min({Best, Dist(Q, g.E), On ? D : Best});
    }
    return Best;
}
bool Closed(const TObjHeader* P) { return Dist(AsPline(P)->S, PlineEndPt(P)) <= CoordTol; }

// Two sets of paths (the second shifted by Shift) are the same: as many, and each of
// the first runs along one of the second of its length and kind, and back.
std::string Differs(std::vector<const TObjHeader*> A, std::vector<const TObjHeader*> B, Extended Shift) {
    if (A.size() != B.size()) return std::to_string(A.size()) + " paths against " + std::to_string(B.size());
    auto ByLength = [](const TObjHeader* a, const TObjHeader* b) { return Length(a) < Length(b); };
    std::sort(A.begin(), A.end(), ByLength);
    std::sort(B.begin(), B.end(), ByLength);
    for (size_t k = 0; k < A.size(); ++k) {
        if (std::fabs(Length(A[k]) - Length(B[k])) > 1e-6 || Closed(A[k]) != Closed(B[k]))
            return "lengths " + std::to_string(double(Length(A[k]))) + " against " +
                   std::to_string(double(Length(B[k])));
        for (const Osy& Q : Samples(A[k]))
            if (DistToPath(B[k], {Q.x + Shift, Q.y}) > 1e-6) return "a path runs elsewhere";
        for (const Osy& Q : Samples(B[k]))
            if (DistToPath(A[k], {Q.x - Shift, Q.y}) > 1e-6) return "a path runs elsewhere";
    }
    return "";
}

// ---- the loops ----

TObjHeader* Circle(Osy O) {
    EnPline.CircleAdd({O.x, O.y}, 5, 1, MainVars.DataStart, MainVars.DataEnd);
    return MainVars.DataEnd;
}
TObjHeader* Rectangle(Osy O) {
    EnPline.RectangleAdd(O, {O.x + 20, O.y + 10}, 1, MainVars.DataStart, MainVars.DataEnd);
    return MainVars.DataEnd;
}
// The letter "O" of the stroke font, 8 mm high, as the closed polyline of its stroke.
TObjHeader* LetterO(Osy O) {
    WorkText = ParText{};
    WorkText.Text = "O";
    WorkText.JmFontu = IntFontName;
    WorkText.Vyska = 8;
    WorkText.WidthFactor = 1;
    WorkText.Origin = O;
    TObjHeader *ts = nullptr, *te = nullptr, *ps = nullptr, *pe = nullptr;
    EnText.Add(1, ts, te, false);
    EnText.Explode(ts, false, ps, pe);
    FreeObjList(ts, te);
    TObjHeader* P = ps;
    UnlinkObj(P, ps, pe);
    FreeObjList(ps, pe);
    P->Layer = 1;
    EnPline.OpenPline(P);
    return AppendObj(P, MainVars.DataStart, MainVars.DataEnd);
}

struct TShape {
    const char* Name;
    TObjHeader* (*Make)(Osy);
};
const TShape Shapes[] = {{"circle", Circle}, {"rectangle", Rectangle}, {"letter O", LetterO}};

// The picks: mm along the loop from its start; NAN: half way round.
struct TPick {
    const char* Name;
    Extended Beside;
};
const TPick Picks[] = {{"at the start", 0},   {"a hair ahead", 1e-4L}, {"a hair behind", -1e-4L},
                       {"1 mm ahead", 1},     {"1 mm behind", -1},     {"far from it", NAN}};

// ---- the commands ----

// A command: what starts it, what is typed for each pick P (the command goes on to the
// next pick), and what it must make of the loop Src picked at position At.
struct TCommand {
    const char* Name;
    bool Edges;  // TRIM's and EXTEND's edges cross each loop
    std::vector<std::string> Start;
    std::function<std::vector<std::string>(const std::string& P)> Pick;
    std::function<std::string(const std::vector<const TObjHeader*>& Made, const TObjHeader* Src, Extended At)> Made;
};

std::string One(const std::vector<const TObjHeader*>& Made, bool IsClosed, Extended Len) {
    if (Made.size() != 1) return std::to_string(Made.size()) + " paths made";
    if (Closed(Made[0]) != IsClosed) return IsClosed ? "the loop is open" : "the path is closed";
    if (std::fabs(Length(Made[0]) - Len) > 1e-6) return "length " + std::to_string(double(Length(Made[0])));
    return "";
}

// The corner nearest the pick rounded with a radius / bevelled by the chord of that
// rounding: one loop, shorter by what that corner turns (nothing where the path runs on
// smoothly). The sizes fit on the sides of every corner here.
constexpr Extended FilletSize = 0.5L, ChamferSize = 0.2L;
std::string Cornered(const std::vector<const TObjHeader*>& Made, const TObjHeader* Src, Extended At, bool Chamfer) {
    const Extended L = Length(Src);
    const Osy Pick = Along(Src, At);
    Extended Corner = 0;  // the path position of the corner nearest the pick
    Extended S = 0;
    for (int32_t i = 0; i < PlineSegCount(Src); ++i) {
        S += SegLen(PlineSegStart(Src, i), PlineSegs(Src)[i].E, PlineSegs(Src)[i].Alfa);
        if (Dist(PlineSegs(Src)[i].E, Pick) < Dist(Along(Src, Corner), Pick) - 1e-9) Corner = S;
    }
    Osy In, Out;
    Along(Src, (Corner > 0 ? Corner : L) - 1e-9L, &In);
    Along(Src, Corner + 1e-9L, &Out);
    const Extended Turn = std::fabs(std::atan2(In.x * Out.y - In.y * Out.x, In.x * Out.x + In.y * Out.y));
    // The bevel is the chord of the rounding arc.
    const Extended Shorter = Chamfer ? ChamferSize * (2 * std::tan(Turn / 2) - 2 * std::sin(Turn / 2))
                                     : FilletSize * (2 * std::tan(Turn / 2) - Turn);
    return One(Made, true, L - Shorter);
}

using TMade = std::vector<const TObjHeader*>;
const TCommand Commands[] = {
    // The stretch between the edges round the pick goes, wherever the loop starts.
    {"TRIM", true, {"TRIM", ""}, [](const std::string& P) { return std::vector<std::string>{P}; },
     [](const TMade& Made, const TObjHeader* Src, Extended) { return One(Made, false, Length(Src) - 2 * Cut); }},
    // A loop broken at a point is one path from that point round to it.
    {"BREAK", false, {"BREAK"}, [](const std::string& P) { return std::vector<std::string>{P, P}; },
     [](const TMade& Made, const TObjHeader* Src, Extended At) {
         const std::string Why = One(Made, true, Length(Src));
         if (!Why.empty()) return Why;
         return Dist(AsPline(Made[0])->S, Along(Src, At)) > 1e-6 ? std::string("it does not start at the pick") : Why;
     }},
    // A loop has no end to lengthen.
    {"EXTEND", true, {"EXTEND", ""}, [](const std::string& P) { return std::vector<std::string>{P}; },
     [](const TMade& Made, const TObjHeader* Src, Extended) { return Differs(Made, {Src}, 0); }},
    // The corner nearest the pick, the same corner wherever the loop starts.
    {"FILLETONE", false, {"FILLETONE", "0.5"}, [](const std::string& P) { return std::vector<std::string>{P}; },
     [](const TMade& Made, const TObjHeader* Src, Extended At) { return Cornered(Made, Src, At, false); }},
    {"CHAMFERONE", false, {"CHAMFERONE", "0.2"}, [](const std::string& P) { return std::vector<std::string>{P}; },
     [](const TMade& Made, const TObjHeader* Src, Extended At) { return Cornered(Made, Src, At, true); }},
};

std::string Typed(const Osy& P) {
    char b[80];
    std::snprintf(b, sizeof b, "%.9Lf %.9Lf", P.x, P.y);
    return b;
}

class LoopPickTest : public CmdTest {
protected:
    void SetUp() override {
        CmdTest::SetUp();
        Start();
        Glob.TabLayer[1].Show = Glob.TabLayer[2].Show = true;
        Glob.LayerDraw = 1;
    }
    // A short selected edge on layer 2 across the path P at position S, shifted by Dx.
    static void EdgeAcross(const TObjHeader* P, Extended S, Extended Dx) {
        Osy D;
        const Osy Q = Along(P, S, &D);
        EnPline.LineAdd({Q.x + Dx - D.y / 10, Q.y + D.x / 10}, {Q.x + Dx + D.y / 10, Q.y - D.x / 10}, 2,
                        MainVars.DataStart, MainVars.DataEnd);
        MainVars.DataEnd->Flags |= FlagSelected;
    }
};

// Each command on each loop: the copy picked at each place stands beside the same loop
// started a third of the way round, picked at the same place. Each pair makes the same,
// and the loop as drawn makes what the command was asked.
TEST_F(LoopPickTest, EveryCommandMakesTheSameWhereverTheLoopStarts) {
    for (const TShape& Shape : Shapes)
        for (const TCommand& Com : Commands) {
            SCOPED_TRACE(std::string(Com.Name) + " on a " + Shape.Name);
            FreeObjList(MainVars.DataStart, MainVars.DataEnd);
            // Copy 2k is the loop as drawn, copy 2k + 1 the loop restarted; pick k on both.
            struct TCopies : std::vector<TObjHeader*> {
                ~TCopies() {
                    for (TObjHeader* p : *this) FreeObjBlock(p);
                }
            } Src;  // the loops as drawn
            std::vector<std::string> Lines = Com.Start;
            std::vector<Extended> At;
            for (size_t k = 0; k < std::size(Picks); ++k) {
                const Osy O{Apart * Extended(2 * k), 0};
                TObjHeader* P = Shape.Make(O);
                TObjHeader* Q = Shape.Make({O.x + Apart, 0});
                const Extended L = Length(P), B = Picks[k].Beside;
                const Osy S = Along(Q, L / 3);
                TObjHeader* N = EnPline.ChangeStart(Q, S, {S.x - 1e-9L, S.y - 1e-9L}, {S.x + 1e-9L, S.y + 1e-9L});
                ASSERT_NE(N, nullptr);
                DeleteObj(Q, MainVars.DataStart, MainVars.DataEnd);
                AppendObj(N, MainVars.DataStart, MainVars.DataEnd);
                if (Com.Edges)
                    for (const Extended E : {Cut, L - Cut, L / 2 - Cut, L / 2 + Cut})
                        for (const Extended Dx : {Extended(0), Apart}) EdgeAcross(P, E, Dx);
                At.push_back(std::isnan(B) ? L / 2 : B < 0 ? L + B : B);
                const Osy Pick = Along(P, At.back());
                for (const Extended Dx : {Extended(0), Apart})
                    for (const std::string& l : Com.Pick(Typed({Pick.x + Dx, Pick.y}))) Lines.push_back(l);
                Src.push_back(CopyObjBlock(P));
            }
            Run(Lines);
            H->Esc();
            std::vector<TMade> Made(2 * std::size(Picks));
            for (TObjHeader* p = MainVars.DataStart; p; p = p->Next)
                if (p->Type == ObjPline && p->Layer == 1) {
                    const size_t j = size_t(std::floor((AsPline(p)->S.x + 10) / Apart));
                    ASSERT_LT(j, Made.size());
                    Made[j].push_back(p);
                }
            for (size_t k = 0; k < std::size(Picks); ++k) {
                const std::string Same = Differs(Made[2 * k], Made[2 * k + 1], Apart);
                EXPECT_EQ(Same, "") << Picks[k].Name << ": not the same as on the loop restarted";
                EXPECT_EQ(Com.Made(Made[2 * k], Src[k], At[k]), "") << Picks[k].Name;
            }
        }
}

}  // namespace
