// An operation machines what the user asked, whatever is done to its sources: every
// editing command (and UNDO of it) over every kind of operation, with automatic
// regeneration on and off, typed as the user types it; EXPORT answered Ano to the
// question about operations not current; the program read back by rs274 and held
// against the edited sources by GEOS. Where the operation cannot machine them as asked,
// the step or the export's question names it and what it lost. A bridged contour cannot
// be made again: it cuts its paths as made, bridges and all, and is named as kept.
// The kinds of a job are its operations side by side, each judged by its own tool.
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

// What the export told in its window (its list of lines, too), from log line From on.
std::string ExportTold(size_t From = 0) {
    std::string t;
    const std::vector<std::string> Log = TCmdHarness::LogTexts();
    for (size_t i = From; i < Log.size(); ++i)
        if (Log[i].rfind("Sys:Export told: ", 0) == 0) t += "export told: " + Log[i].substr(17) + "\n";
    return t;
}

// Whether what was said names the operation with one of the phrases: in the words said
// of it (from its name to the next name of the line) or in what the line says of every
// operation it names (the words before the first name).
bool Names(const std::string& Said, const std::string& OpName, std::initializer_list<const char*> Phrases) {
    const std::string Quoted = "\"" + OpName + "\"";
    size_t Line = 0;
    while (Line < Said.size()) {
        const size_t End = std::min(Said.find('\n', Line), Said.size());
        const std::string L = Said.substr(Line, End - Line);
        const std::string Head = L.substr(0, L.find('"'));
        for (size_t At = L.find(Quoted); At != std::string::npos; At = L.find(Quoted, At + 1)) {
            const std::string Of = Head + L.substr(At, L.find(", \"", At + Quoted.size()) - At);
            for (const char* P : Phrases)
                if (Of.find(P) != std::string::npos) return true;
        }
        Line = End + 1;
    }
    return false;
}

// What a regeneration that could not machine the sources as asked says (the step's
// message or the export's question), with the operation's name.
bool NamesALoss(const std::string& Said, const std::string& OpName) {
    return Names(Said, OpName,
                 {"přišla o zdrojové objekty", "nemá žádné zdrojové objekty", "méně drah", "nepodařilo regenerovat"});
}

// What is said of an operation that keeps its paths as made when its sources or its
// tool change.
bool NamesKept(const std::string& Said, const std::string& OpName) {
    return Names(Said, OpName, {"nelze regenerovat", "nelze ji regenerovat"});
}

// The drawn part of the job: a 40 x 30 rectangle, and an island of radius 5 in it.
const Osy RectA{10, 10}, RectB{50, 40}, IslandC{30, 25};
constexpr Extended IslandR = 5;

struct TKindRow {
    const char* Name;
    TOpKind Kind;
    // A contour bridged (BRIDGE answered Ano): its paths stay as they were made.
    bool Bridged = false;
};

// The jobs: the rectangle alone, and with the island. Each kind is an operation of the
// job on a tool layer of its own, its tool numbered as the layer, so that one program
// holds them all and each is judged by its own tool's moves. The bridged contour comes
// first: made before the other contours, its bridge cuts no path of theirs.
struct TJobRow {
    const char* Name;
    bool Island;
    std::vector<TKindRow> Kinds;
};
const std::vector<TJobRow> Jobs = {
    {"Rect",
     false,
     {{"BridgedContour", TOpKind::ContourOutside, true},
      {"ContourOutside", TOpKind::ContourOutside},
      {"ContourInside", TOpKind::ContourInside},
      {"ContourOnTheLine", TOpKind::ContourOnLine},
      {"Meander", TOpKind::Meander},
      {"Offsets", TOpKind::Offsets},
      {"Spiral", TOpKind::Spiral},
      {"Surfacing", TOpKind::Surfacing}}},
    {"Island",
     true,
     {{"MeanderIsland", TOpKind::Meander}, {"OffsetsIsland", TOpKind::Offsets}, {"SpiralIsland", TOpKind::Spiral}}},
};
// Where the bridge is put: on the outside contour's path below the rectangle.
const Osy BridgeAt{30, 8.5};
constexpr Extended BridgeWidth = 2;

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
    size_t Edit, Job;
    bool AutoRegen, Undo;
};

// Each edit on both jobs, automatic regeneration and UNDO taken in turn: each job meets
// each edit twice, once with regeneration on and once off, once undone and once not,
// the island job in the two turns the rectangle did not take. So every kind of either
// job meets each edit with both settings, and each edit meets every setting with and
// without its UNDO.
std::vector<TCaseRow> Cases() {
    std::vector<TCaseRow> Out;
    for (size_t e = 0; e < Edits.size(); ++e)
        for (size_t j = 0; j < Jobs.size(); ++j) {
            const size_t First = (e % 4) ^ j;
            for (const size_t turn : {First, 3 - First}) {
                const bool AutoRegen = turn % 2 == 0, Undo = turn >= 2 && Edits[e].Changes;
                Out.push_back({std::string(Edits[e].Name) + (Undo ? "Undone" : "") + "_" + Jobs[j].Name +
                                   (AutoRegen ? "_AutoRegen" : ""),
                               e, j, AutoRegen, Undo});
            }
        }
    return Out;
}

void PrintTo(const TCaseRow& C, std::ostream* Os) { *Os << C.Name; }

// The number of the operation named Name, -1 when there is none.
int OpNamed(const std::string& Name) {
    for (int i = 0; i < OpList.CamCnt; ++i)
        if (OpList.Cam[i].Name == Name) return i;
    return -1;
}

// The moves of tool N, as the one tool of the run.
TMachineRun OfTool(const TMachineRun& Run, int N) {
    TMachineRun Out = Run;
    Out.Moves.clear();
    for (TMachineMove m : Run.Moves)
        if (m.Tool == N) {
            m.Tool = 1;
            Out.Moves.push_back(m);
        }
    return Out;
}

class OpsFollowEdits : public OpsEditTest, public ::testing::WithParamInterface<TCaseRow> {
public:
    // The faults of a bridged outside contour of Outlines cut by a D mm tool: a cut
    // not its radius off the outlines, or in the part, a bridge other than the one made,
    // or the rest of the outlines not cut.
    static std::string BridgedFaults(const TMachineRun& Run, const std::vector<const TObjHeader*>& Outlines,
                                     double D) {
        std::string F = OpenFaults(Run, D / 2, Outlines, false);
        TPartJob Job;
        Job.Outlines = Outlines;
        Job.WasteInside = false;
        Job.Tools = {{1, TToolShape::Cylinder(D)}};
        Job.Deepest = 1;
        for (const std::string& s : CheckAgainstPart(Run, Job).Faults) F += s + "\n";
        const std::vector<double> Bridges = UncutBridges(Run, Job);
        if (Bridges.size() != 1 || std::fabs(Bridges[0] - BridgeWidth) > 0.05) {
            F += "bridges left:";
            for (const double b : Bridges) F += " " + std::to_string(b);
            F += "\n";
        }
        return F;
    }
};

TEST_P(OpsFollowEdits, MachinedAsAskedOrTheLossNamed) {
    const TCaseRow& C = GetParam();
    const TEditRow& Ed = Edits[C.Edit];
    const TJobRow& J = Jobs[C.Job];
    const int Layers = int(J.Kinds.size());
    Rect(RectA, RectB);
    if (J.Island) Circle(IslandC, IslandR);
    std::vector<std::string> OpNames;
    for (int La = 1; La <= Layers; ++La) {
        const TKindRow& K = J.Kinds[size_t(La - 1)];
        // The window catches the part, not the paths made before.
        if (La > 1) Glob.TabLayer[La - 1].Show = false;
        MillOn(La);
        Glob.LayerDraw = uint8_t(La);
        const int First = OpList.CamCnt;
        MakeOp(K.Kind, {0, 0}, {60, 50});
        ASSERT_GT(OpList.CamCnt, First) << K.Name;
        ASSERT_EQ(OpList.Cam[First].La1, La) << K.Name;
        OpNames.push_back(OpList.Cam[First].Name);
        if (!K.Bridged) continue;
        TRowUser U;
        Run({"BRIDGE", std::to_string(double(BridgeWidth)),
             std::to_string(double(BridgeAt.x)) + " " + std::to_string(double(BridgeAt.y)), ""});
        ASSERT_TRUE(OpList.Cam[First].Fixed) << U.All();
    }
    Glob.LayerDraw = 1;
    Said.clear();
    Glob.AutoRegen = C.AutoRegen;
    TRowUser Step;
    // The part picked with the paths hidden: the contour on the line lies on it.
    for (int La = 1; La <= Layers; ++La) Glob.TabLayer[La].Show = false;
    Ed.Edit(*this);
    if (C.Undo) Run({"UNDO"});
    for (int La = 1; La <= Layers; ++La) Glob.TabLayer[La].Show = true;
    // What is drawn after the export: a pocket closes an open outline in the drawing.
    auto Expected = [&] {
        if (!C.Undo) return Ed.Expect(*this, J.Island);
        return Ed.Undone ? Ed.Undone(*this, J.Island) : Original(*this, J.Island);
    };
    // Made again of what each links now, for a 2 mm tool on every layer.
    for (const double D : {ToolD, 2.0}) {
        const size_t SaidFrom = Said.size();
        if (D != ToolD) ChangeTool("2", Layers);
        const size_t LogFrom = TCmdHarness::LogTexts().size();
        const TExported X = Export("edit.nc");
        const TExpect E = Expected();
        // What was said since the edit, and what was said at this tool's export.
        const std::string Heard = Said + Step.All() + X.All() + ExportTold();
        const std::string HeardNow =
            Said.substr(SaidFrom) + (D == ToolD ? Step.All() : "") + X.All() + ExportTold(LogFrom);
        const TMachineRun Run = X.Written ? ReadBack("edit.nc") : TMachineRun{};
        for (int La = 1; La <= Layers; ++La) {
            const TKindRow& K = J.Kinds[size_t(La - 1)];
            const std::string& Name = OpNames[size_t(La - 1)];
            SCOPED_TRACE(std::string(K.Name) + " (" + Name + "), " + std::to_string(D) + " mm");
            if (K.Bridged) {
                // Never deleted, never made again: its paths cut as they were made; where
                // they no longer cut the sources as asked (edited, or another tool), the
                // step names it as kept.
                const int n = OpNamed(Name);
                ASSERT_TRUE(n >= 0 && OpList.Cam[n].Fixed) << Heard;
                ASSERT_TRUE(X.Written) << Heard;
                const TMachineRun Mine = OfTool(Run, La);
                EXPECT_EQ(BridgedFaults(Mine, Original(*this, false).Closed, ToolD), "") << HeardNow;
                const std::string Asked =
                    E.Open.empty() ? BridgedFaults(Mine, E.Closed, D) : "the outline is opened\n";
                if (!Asked.empty()) {
                    EXPECT_TRUE(NamesKept(HeardNow, Name)) << Asked << HeardNow;
                }
                continue;
            }
            if (!X.Written) {
                EXPECT_TRUE(NamesALoss(Heard, Name)) << "nothing written\n" << Heard;
                continue;
            }
            const TMachineRun Mine = OfTool(Run, La);
            std::string Faults;
            if (!E.Open.empty() && IsContour(K.Kind)) {
                Faults = OpenFaults(Mine, K.Kind == TOpKind::ContourOnLine ? std::fabs(D - ToolD) / 2 : D / 2, E.Open);
            } else {
                // A pocket closes an open outline with a straight line.
                std::vector<const TObjHeader*> Closed = E.Closed;
                for (const TObjHeader* p : E.Open) Closed.push_back(ClosedByLine(p));
                Faults = this->Faults(Mine, K.Kind, Closed, D);
            }
            if (!Faults.empty()) {
                EXPECT_TRUE(NamesALoss(Heard, Name)) << Faults << Heard;
            }
        }
        if (HasFailure()) return;
    }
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
        for (const bool AutoRegen : {false, true})
            for (const bool Undo : {false, true})
                Out.push_back({std::string(TextEdits[e].Name) + (Undo ? "Undone" : "") + "_ContourOutside" +
                                   (AutoRegen ? "_AutoRegen" : ""),
                               e, 0, AutoRegen, Undo});
    return Out;
}

class OpsFollowTextEdits : public OpsEditTest, public ::testing::WithParamInterface<TCaseRow> {};

TEST_P(OpsFollowTextEdits, LettersMachinedAsDrawn) {
    const TCaseRow& C = GetParam();
    Text("IL", TextAt, TextHeight);
    MakeOp(TOpKind::ContourOutside, {0, 0}, {60, 50});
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
