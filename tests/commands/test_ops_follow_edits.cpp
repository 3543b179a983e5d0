// An operation machines what the user asked, whatever is done to its sources: every
// editing command (and UNDO of it) over every kind of operation, with automatic
// regeneration on and off, typed as the user types it; EXPORT answered Ano to the
// question about operations not current; the program read back by rs274 and held
// against the edited sources by GEOS. Where the operation cannot machine them as asked,
// the step or the export's question names it and what it lost.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "OpsEditFixture.h"
#include "cam/CamOpList.h"
#include "core/Glob.h"
#include "core/MainVars.h"
#include "core/ObjRecords.h"
#include "core/UniGeom.h"
#include "core/UniPline.h"
#include "core/UniWalk.h"
#include "platform/Controls.h"

namespace {

using T = OpsEditTest;

// What the export told in its window (its list of lines, too).
std::string ExportTold() {
    std::string t;
    for (const std::string& l : TCmdHarness::LogTexts())
        if (l.rfind("Sys:Export told: ", 0) == 0) t += "export told: " + l.substr(17) + "\n";
    return t;
}

// What a regeneration that could not machine the sources as asked says (the step's
// message or the export's question), with the operation's name.
bool NamesALoss(const std::string& Said, const std::string& OpName) {
    return Said.find("\"" + OpName + "\"") != std::string::npos &&
           (Said.find("přišla o zdrojové objekty") != std::string::npos ||
            Said.find("nemá žádné zdrojové objekty") != std::string::npos ||
            Said.find("méně drah") != std::string::npos ||
            Said.find("nepodařilo regenerovat") != std::string::npos);
}

// The drawn part of the job: a 40 x 30 rectangle, and an island of radius 5 in it.
const Osy RectA{10, 10}, RectB{50, 40}, IslandC{30, 25};
constexpr Extended IslandR = 5;

struct TKindRow {
    const char* Name;
    TOpKind Kind;
    bool Island;
};
const std::vector<TKindRow> Kinds = {
    {"ContourOutside", TOpKind::ContourOutside, false},
    {"ContourInside", TOpKind::ContourInside, false},
    {"ContourOnTheLine", TOpKind::ContourOnLine, false},
    {"Meander", TOpKind::Meander, false},
    {"MeanderIsland", TOpKind::Meander, true},
    {"Offsets", TOpKind::Offsets, false},
    {"OffsetsIsland", TOpKind::Offsets, true},
    {"Spiral", TOpKind::Spiral, false},
    {"SpiralIsland", TOpKind::Spiral, true},
    {"Surfacing", TOpKind::Surfacing, false},
};

bool IsContour(TOpKind K) {
    return K == TOpKind::ContourOutside || K == TOpKind::ContourInside || K == TOpKind::ContourOnLine;
}

// The open polylines of the part layer that Keep takes.
std::vector<const TObjHeader*> DrawnPieces(const std::function<bool(const TObjHeader*)>& Keep) {
    std::vector<const TObjHeader*> Out;
    for (TObjHeader* p = MainVars.DataStart; p; p = p->Next)
        if (p->Type == ObjPline && p->Layer == T::PartLayer && EnPline.OpenPline(p) && Keep(p)) Out.push_back(p);
    return Out;
}

bool Within(const TObjHeader* p, Extended X0, Extended Y0, Extended X1, Extended Y1) {
    Osy Mn, Mx;
    EnPline.Envelope(const_cast<TObjHeader*>(p), Mn, Mx);
    return Mn.x >= X0 - 1e-6 && Mn.y >= Y0 - 1e-6 && Mx.x <= X1 + 1e-6 && Mx.y <= Y1 + 1e-6;
}

// What an edit leaves to be machined.
struct TExpect {
    std::vector<const TObjHeader*> Closed;  // outlines, judged as the kind asks
    std::vector<const TObjHeader*> Open;    // open pieces (contours only)
};

struct TEditRow {
    const char* Name;
    std::function<void(T&)> Edit;               // typed after the operation was made
    std::function<TExpect(T&, bool)> Expect;    // after the edit; the bool: the job has the island
    bool Pockets = true;                        // also for pockets and surfacing
    // The edit changes the drawing (an UNDO after it takes it back; after one that
    // changed nothing UNDO takes back the operation itself).
    bool Changes = true;
    // What UNDO of the edit's last step leaves, when not the original job.
    std::function<TExpect(T&, bool)> Undone = nullptr;
};

TExpect Original(T& t, bool Island) {
    TExpect E;
    E.Closed.push_back(t.Outline({RectA, {RectB.x, RectA.y}, RectB, {RectA.x, RectB.y}}));
    if (Island) E.Closed.push_back(t.CircleOutline(IslandC, IslandR));
    return E;
}

// Everything closed on the part layers, less what lies in the box (the objects an edit
// drew beside the part).
std::function<TExpect(T&, bool)> Drawn(Extended X0 = 1e9, Extended Y0 = 1e9, Extended X1 = 1e9, Extended Y1 = 1e9) {
    return [=](T&, bool) {
        TExpect E;
        E.Closed = T::PartOutlines([=](const TObjHeader* p) { return !Within(p, X0, Y0, X1, Y1); });
        return E;
    };
}

// The open pieces left of the rectangle (and the island, closed).
TExpect OpenRest(T&, bool) {
    TExpect E;
    E.Open = DrawnPieces([](const TObjHeader* p) { return Within(p, RectA.x, RectA.y, RectB.x, RectB.y); });
    E.Closed = T::PartOutlines();
    return E;
}

void Select(const std::function<bool(const TObjHeader*)>& Which) {
    ClearSelection(MainVars.DataStart);
    for (TObjHeader* p = MainVars.DataStart; p; p = p->Next)
        if (Which(p)) p->Flags |= FlagSelected;
}
bool IsRect(const TObjHeader* p) {
    return p->Type == ObjPline && p->Layer > ToolLayerCount && PlineSegCount(p) == 4 && !EnPline.OpenPline(const_cast<TObjHeader*>(p));
}

const std::vector<TEditRow> Edits = {
    {"Divide",
     [](T& t) {
         T::Line({30, 0}, {30, 50});
         T::SelectParts();
         t.Run({"DIVIDE", ""});
     },
     [](T& t, bool I) { return Original(t, I); }},
    {"Trim",
     [](T& t) {
         TObjHeader* L = T::Line({45, 0}, {45, 50});
         Select([L](const TObjHeader* p) { return p == L; });
         t.Run({"TRIM", "", "50 25"});
         t.H->Esc();
     },
     OpenRest},
    {"Break",
     [](T& t) {
         t.Run({"BREAK", "50 20", "50 30"});
         t.H->Esc();
     },
     OpenRest},
    {"Size", [](T& t) { T::SelectParts(); t.Run({"SIZE", "", "60 ?"}); }, Drawn()},
    {"Scale", [](T& t) { T::SelectParts(); t.Run({"SCALE", "", "10 10", "2 1"}); }, Drawn()},
    // Mirrored where it is ("Původní objekt smazat"), and a mirrored copy beside the
    // part, which no operation was given.
    {"Mirror",
     [](T& t) {
         Glob.MirrorLeave = false;
         T::SelectParts();
         t.Run({"MIRROR", "", "60 0", "60 10"});
     },
     Drawn()},
    {"MirrorCopy",
     [](T& t) {
         Glob.MirrorLeave = true;
         T::SelectParts();
         t.Run({"MIRROR", "", "60 0", "60 10"});
     },
     [](T& t, bool I) { return Original(t, I); }},
    {"Align",
     [](T& t) {
         T::SelectParts();
         t.Run({"ALIGN", "", "70 5"});
     },
     Drawn()},
    {"Fillet", [](T& t) { T::SelectParts(); t.Run({"FILLETALL", "3", ""}); }, Drawn()},
    {"Chamfer", [](T& t) { T::SelectParts(); t.Run({"CHAMFERALL", "3", ""}); }, Drawn()},
    {"Offset",
     [](T& t) {
         Glob.LayerDraw = T::PartLayer;
         T::SelectParts();
         t.Run({"OFFSET", "2", "", "0 0"});
         t.H->Esc();
     },
     Drawn()},
    {"Explode",
     [](T& t) {
         Select(IsRect);
         t.Run({"EXPLODE", ""});
     },
     [](T& t, bool I) { return Original(t, I); }},
    {"Group",
     [](T& t) {
         T::Circle({80, 25}, 5);
         T::SelectParts();
         t.Run({"GROUP", ""});
     },
     Drawn(70, 15, 90, 35)},
    {"GroupUngroup",
     [](T& t) {
         T::Circle({80, 25}, 5);
         T::SelectParts();
         t.Run({"GROUP", ""});
         T::SelectParts();
         t.Run({"UNGROUP", ""});
     },
     Drawn(70, 15, 90, 35)},
    {"ExplodeJoin",
     [](T& t) {
         Select(IsRect);
         t.Run({"EXPLODE", ""});
         T::SelectParts();
         t.Run({"JOIN", ""});
     },
     [](T& t, bool I) { return Original(t, I); }},
    {"Weld",
     [](T& t) {
         T::Rect({40, 30}, {70, 45});
         T::SelectParts();
         t.Run({"WELD", ""});  // "the object is used by an operation": refused
     },
     Drawn(40, 30, 70, 45), true, false},
    {"Reverse",
     [](T& t) {
         T::SelectParts();
         t.Run({"CHANGEDIR", ""});
     },
     Drawn()},
    {"ChangeStart",
     [](T& t) {
         t.Run({"CHANGESTART", "30 10"});
         t.H->Esc();
     },
     Drawn()},
    {"ChangeLayer",
     [](T& t) {
         Glob.TabLayer[LayerMat].Name = "Mat";
         T::SelectParts();
         t.Run({"CHANGELAYER", "", "Mat"});
     },
     [](T& t, bool I) { return Original(t, I); }},
    // The outline opened on its right side, the lower end then extended to a line
    // across the gap (UNDO takes back the extension only).
    {"Extend",
     [](T& t) {
         t.Run({"BREAK", "50 20", "50 30"});
         t.H->Esc();
         TObjHeader* L = T::Line({40, 25}, {60, 25});
         Select([L](const TObjHeader* p) { return p == L; });
         t.Run({"EXTEND", "", "50 19"});
         t.H->Esc();
     },
     OpenRest, true, true, OpenRest},
};

struct TCaseRow {
    std::string Name;
    size_t Edit, Kind;
    bool AutoRegen, Undo;
};

// Each edit with every contour, the surfacing, and a pocket without and one with an
// island, the pocket strategy taken in turn over the edits (so that each strategy with
// and without an island meets a third of the edits and the table stays within a
// minute or two); automatic regeneration and UNDO taken in turn, so that every edit
// meets both settings and its UNDO over the kinds.
std::vector<TCaseRow> Cases() {
    std::vector<TCaseRow> Out;
    for (size_t e = 0; e < Edits.size(); ++e)
        for (size_t k = 0; k < Kinds.size(); ++k) {
            const TOpKind Kind = Kinds[k].Kind;
            if (!Edits[e].Pockets && !IsContour(Kind)) continue;
            const TOpKind Strategy = e % 3 == 0 ? TOpKind::Meander : e % 3 == 1 ? TOpKind::Offsets : TOpKind::Spiral;
            if (!IsContour(Kind) && Kind != TOpKind::Surfacing && Kind != Strategy) continue;
            const size_t turn = (e + k) % 4;
            const bool AutoRegen = turn % 2 == 0, Undo = turn >= 2 && Edits[e].Changes;
            Out.push_back({std::string(Edits[e].Name) + (Undo ? "Undone" : "") + "_" + Kinds[k].Name +
                               (AutoRegen ? "_AutoRegen" : ""),
                           e, k, AutoRegen, Undo});
        }
    return Out;
}

void PrintTo(const TCaseRow& C, std::ostream* Os) { *Os << C.Name; }

class OpsFollowEdits : public OpsEditTest, public ::testing::WithParamInterface<TCaseRow> {};

TEST_P(OpsFollowEdits, MachinedAsAskedOrTheLossNamed) {
    const TCaseRow& C = GetParam();
    const TEditRow& Ed = Edits[C.Edit];
    const TKindRow& K = Kinds[C.Kind];
    Rect(RectA, RectB);
    if (K.Island) Circle(IslandC, IslandR);
    MakeOp(K.Kind, {0, 0}, {60, 50});
    ASSERT_GE(OpList.CamCnt, 1);
    const std::string OpName = OpList.Cam[0].Name;
    Glob.AutoRegen = C.AutoRegen;
    TRowUser Step;
    Ed.Edit(*this);
    if (C.Undo) Run({"UNDO"});
    const TExported X = Export("edit.nc");
    // What is drawn after the export: a pocket closes an open outline in the drawing.
    auto Expected = [&] {
        if (!C.Undo) return Ed.Expect(*this, K.Island);
        return Ed.Undone ? Ed.Undone(*this, K.Island) : Original(*this, K.Island);
    };
    const TExpect E = Expected();
    auto Judge = [&](const TExported& X, const TExpect& E, double D) {
        const std::string Said = this->Said + Step.All() + X.All() + ExportTold();
        if (!X.Written) {
            EXPECT_TRUE(NamesALoss(Said, OpName)) << "nothing written\n" << Said;
            return;
        }
        const TMachineRun Run = ReadBack("edit.nc");
        std::string Faults;
        if (!E.Open.empty() && IsContour(K.Kind)) {
            Faults = OpenFaults(Run, K.Kind == TOpKind::ContourOnLine ? std::fabs(D - ToolD) / 2 : D / 2, E.Open);
        } else {
            // A pocket closes an open outline with a straight line.
            std::vector<const TObjHeader*> Closed = E.Closed;
            for (const TObjHeader* p : E.Open) Closed.push_back(ClosedByLine(p));
            Faults = this->Faults(Run, K.Kind, Closed, D);
        }
        if (!Faults.empty()) EXPECT_TRUE(NamesALoss(Said, OpName)) << D << " mm\n" << Faults << Said;
    };
    Judge(X, E, ToolD);
    if (HasFailure()) return;
    // Made again of what it links now, for a 2 mm tool.
    ChangeTool("2");
    const TExported Y = Export("edit.nc");
    Judge(Y, Expected(), 2);
    // No command left a link to a record it freed.
    for (const std::string& l : TCmdHarness::LogTexts())
        EXPECT_EQ(l.find("gone without a record"), std::string::npos) << l;
}

INSTANTIATE_TEST_SUITE_P(Edits, OpsFollowEdits, ::testing::ValuesIn(Cases()),
                         [](const ::testing::TestParamInfo<TCaseRow>& I) { return I.param.Name; });

// Edits of a contoured text: converted to polylines, or its string changed by
// CHANGETEXTS; each contour follows the letters then drawn, before and after a tool
// change, and UNDO brings back the letters it had.
const Osy TextAt{10, 10};
constexpr Extended TextHeight = 10;

struct TTextEditRow {
    const char* Name;
    std::function<void(T&)> Edit;
    const char* Drawn;  // the string the letters then show
};
const std::vector<TTextEditRow> TextEdits = {
    {"TextToPline", [](T& t) { T::SelectParts(); t.Run({"TEXTTOPLINE", ""}); }, "IL"},
    {"ChangeTexts",
     [](T& t) {
         TRowUser U;
         U.OnModal = [](TForm& F) {
             if (F.Name != "ChangeTextDialog") return;
             F.Find<TEdit>("EditReplaced")->Text = "L";
             F.Find<TRadioButton>("RBtnConstText")->Click();
             F.Find<TEdit>("EditConstText")->Text = "I";
             F.ClickButton("BitBtnOK");
         };
         T::SelectParts();
         t.Run({"CHANGETEXTS", ""});
         t.Said += U.All();
     },
     "II"},
};

// The contour round the letters (the stroke font's letters are open polylines).
std::vector<TCaseRow> TextCases() {
    std::vector<TCaseRow> Out;
    for (size_t e = 0; e < TextEdits.size(); ++e)
        for (size_t k = 0; k < Kinds.size(); ++k)
            if (Kinds[k].Kind == TOpKind::ContourOutside)
                for (const bool AutoRegen : {false, true})
                    for (const bool Undo : {false, true})
                        Out.push_back({std::string(TextEdits[e].Name) + (Undo ? "Undone" : "") + "_" + Kinds[k].Name +
                                           (AutoRegen ? "_AutoRegen" : ""),
                                       e, k, AutoRegen, Undo});
    return Out;
}

class OpsFollowTextEdits : public OpsEditTest, public ::testing::WithParamInterface<TCaseRow> {};

TEST_P(OpsFollowTextEdits, LettersMachinedAsDrawn) {
    const TCaseRow& C = GetParam();
    const TKindRow& K = Kinds[C.Kind];
    Text("IL", TextAt, TextHeight);
    MakeOp(K.Kind, {0, 0}, {60, 50});
    ASSERT_EQ(OpList.CamCnt, 1);
    const std::string OpName = OpList.Cam[0].Name;
    Glob.AutoRegen = C.AutoRegen;
    TRowUser Step;
    TextEdits[C.Edit].Edit(*this);
    if (C.Undo) Run({"UNDO"});
    const std::vector<const TObjHeader*> Letters =
        TextStrokes(C.Undo ? "IL" : TextEdits[C.Edit].Drawn, TextAt, TextHeight);
    for (const double D : {ToolD, 2.0}) {
        if (D != ToolD) ChangeTool("2");
        const TExported X = Export("text.nc");
        const std::string Said = this->Said + Step.All() + X.All() + ExportTold();
        ASSERT_TRUE(X.Written || NamesALoss(Said, OpName)) << Said;
        if (!X.Written) continue;
        const std::string F = OpenFaults(ReadBack("text.nc"), D / 2, Letters);
        if (!F.empty()) EXPECT_TRUE(NamesALoss(Said, OpName)) << D << " mm\n" << F << Said;
    }
    for (const std::string& l : TCmdHarness::LogTexts())
        EXPECT_EQ(l.find("gone without a record"), std::string::npos) << l;
}

INSTANTIATE_TEST_SUITE_P(TextEdits, OpsFollowTextEdits, ::testing::ValuesIn(TextCases()),
                         [](const ::testing::TestParamInfo<TCaseRow>& I) { return I.param.Name; });

}  // namespace
