// The layer dialog's delete, insert and exchange move the machining operations with the
// objects and tools of their layers: every operation keeps the tool it was made with,
// its sub-operations and its rest tool included, and the program written after a
// regeneration cuts at that tool's offset. An operation whose layer goes is named in the
// question before anything goes, and goes with the layer only when the user agrees.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "cam/CamOpList.h"
#include "core/Glob.h"
#include "core/MainVars.h"
#include "core/ObjRecords.h"
#include "core/UniPline.h"
#include "platform/Controls.h"
#include "support/NcPartCheck.h"
#include "support/OpJobTest.h"

namespace {

// The job: a 40 x 30 rectangle contoured outside with the 6 mm mill of T2, a circle
// pocketed with the 4 mm mill of T3 (a roughing and a finishing sub-operation), a 20 mm
// square pocketed with the 6 mm mill of T4 and the 2 mm rest tool of T5 in its corners; a
// 1 mm mill on T1. The mills are numbered in the program as their layers at the start.
constexpr int T1Mill = 1, ContourMill = 2, PocketMill = 3, MainMill = 4, RestMill = 5;
const std::map<int, double> Diameter = {{T1Mill, 1}, {ContourMill, 6}, {PocketMill, 4}, {MainMill, 6}, {RestMill, 2}};
// The pockets' names as the fill dialog proposes them.
const char* const P1 = "Výplň objektu1";
const char* const P2 = "Výplň objektu2";
const Osy RectA{10, 10}, RectB{50, 40}, C1{80, 25}, C2{110, 25};
constexpr double R1 = 6, Half2 = 10;

struct TRow {
    const char* Name;
    const char* Button;                 // "BtnDelete", "BtnInsert", "BtnChange"
    std::vector<std::string> Layers;    // typed into the dialog's layer boxes
    int Answer = mrYes;                 // to the question, when one comes
    const char* Asked = nullptr;        // a part of the question; nullptr: none comes
    std::map<std::string, std::pair<int, int>> Now;  // each operation's La1, La2 afterwards
};

void PrintTo(const TRow& R, std::ostream* Os) { *Os << R.Name; }

class LayerOpsFollow : public OpJobTest, public ::testing::WithParamInterface<TRow> {
protected:
    void MakeJob(TJobUser& U) {
        for (const auto& [Tnum, D] : Diameter) Mill(Tnum, D, Tnum);
        Parts = {Rect(RectA, RectB), Circle(C1, R1), Rect({C2.x - Half2, C2.y - Half2}, {C2.x + Half2, C2.y + Half2})};
        Contour(U, 2, {{30, RectA.y}});
        Pocket(U, 3, {{C1.x + R1, C1.y}});
        Pocket(U, 4, {{C2.x, C2.y - Half2}}, true);
        ASSERT_EQ(OpNamed("Kontura1"), 0) << U.Said();
        ASSERT_GE(OpNamed(P1), 0);
        ASSERT_GE(OpNamed(P2), 0);
        ASSERT_EQ(OpList.Cam[OpNamed(P2)].La2, 5);
        ASSERT_EQ(OpList.CamCnt, 5);  // the first pocket's sub-operations follow it
    }
    std::vector<TObjHeader*> Parts;  // the rectangle, the circle, the square
    // The layers of a path's records (a group's members: the group record keeps the layer
    // it was made on).
    static std::vector<int> PathLayers(TObjHeader* P) {
        if (P->Type != ObjGroup) return {P->Layer};
        std::vector<int> L;
        for (TObjHeader* m = AsGroup(P)->First; m; m = m->Next)
            for (const int La : PathLayers(m)) L.push_back(La);
        return L;
    }
    // The program's tool number of each main operation's layers.
    static std::map<std::string, std::pair<int, int>> ToolsOfOps() {
        std::map<std::string, std::pair<int, int>> T;
        for (int i = 0; i < OpList.CamCnt; ++i) {
            const TCamOp& Op = OpList.Cam[i];
            if (Op.MasterOp >= 0) continue;
            T[Op.Name] = {Glob.Tool[Op.La1].Tnum, Op.La2 ? Glob.Tool[Op.La2].Tnum : 0};
        }
        return T;
    }
};

TEST_P(LayerOpsFollow, EachOperationKeepsItsTool) {
    const TRow& Row = GetParam();
    TJobUser U;
    MakeJob(U);
    const auto ToolsBefore = ToolsOfOps();

    // The layer dialog: the button, the layers typed, the question answered, OK.
    U.Forms["ViewDialog"] = [&Row](TForm& F) {
        F.Find<TButton>(Row.Button)->Click();
        F.ClickButton("BitBtnOK");
    };
    U.Typed.assign(Row.Layers.begin(), Row.Layers.end());
    U.Answers = {Row.Answer};
    U.Asked.clear();
    H->Enter("LAYER");
    if (Row.Asked) {
        ASSERT_EQ(U.Asked.size(), 1u) << U.Said();
        EXPECT_NE(U.Asked[0].find(Row.Asked), std::string::npos) << U.Asked[0];
    } else {
        EXPECT_TRUE(U.Asked.empty()) << U.Said();
    }

    // Each operation on the layers the row expects, with the tools it had; its paths and
    // its sub-operations on its layers.
    std::map<std::string, std::pair<int, int>> Now;
    for (int i = 0; i < OpList.CamCnt; ++i) {
        const TCamOp& Op = OpList.Cam[i];
        if (Op.MasterOp >= 0) {
            EXPECT_EQ(Op.La1, OpList.Cam[Op.MasterOp].La1) << Op.Name;
            continue;
        }
        Now[Op.Name] = {Op.La1, Op.La2};
        const auto Was = ToolsBefore.find(Op.Name);
        ASSERT_NE(Was, ToolsBefore.end()) << Op.Name;
        EXPECT_EQ(Glob.Tool[Op.La1].Tnum, Was->second.first) << Op.Name;
        if (Op.La2) {
            EXPECT_EQ(Glob.Tool[Op.La2].Tnum, Was->second.second) << Op.Name;
        }
        for (int k = 0; k < Op.ChilCnt; ++k)
            for (const int La : PathLayers(Op.Childs[k])) EXPECT_TRUE(La == Op.La1 || La == Op.La2) << Op.Name;
    }
    EXPECT_EQ(Now, Row.Now);

    // The sources moved 20 mm up, the operations regenerated at EXPORT's question.
    Move(Parts, 0, 20);
    const TMachineRun Run = Export(U, "job.nc");
    const TCutDistance Cut = CutDistanceFromRect(MovesOfTool(Run, ContourMill), -0.1, RectA.x, RectA.y + 20,
                                                 RectB.x, RectB.y + 20);
    EXPECT_GT(Cut.Points, 100);
    EXPECT_NEAR(Cut.Nearest, 3, 0.002);
    EXPECT_NEAR(Cut.Farthest, 3, 0.002);
    // The pockets: no tool enters the part round them.
    for (const auto& [Name, Tools] : ToolsBefore) {
        if (Name == "Kontura1") continue;
        TObjHeader* Outline = nullptr;
        for (TObjHeader* p = MainVars.DataStart; p; p = p->Next)
            if (p->Layer == LayerOrig && p->Type == ObjPline) {
                Osy Lo, Hi;
                EnPline.Envelope(p, Lo, Hi);
                const Osy C = Name == P1 ? C1 : C2;
                if (std::fabs((Lo.x + Hi.x) / 2 - C.x) < 0.01 && std::fabs((Lo.y + Hi.y) / 2 - C.y - 20) < 0.01)
                    Outline = p;
            }
        ASSERT_NE(Outline, nullptr) << Name;
        TPartJob Job;
        Job.Outlines = {Outline};
        Job.WasteInside = true;
        Job.Deepest = 1;
        TMachineRun Own;
        for (int T : {Tools.first, Tools.second}) {
            if (!T) continue;
            Job.Tools[T] = TToolShape::Cylinder(Diameter.at(T));
            const TMachineRun M = MovesOfTool(Run, T);
            Own.Moves.insert(Own.Moves.end(), M.Moves.begin(), M.Moves.end());
        }
        const bool Kept = Row.Now.count(Name) > 0;
        EXPECT_EQ(Own.Moves.empty(), !Kept) << Name;
        if (!Kept) continue;
        const TPartReport Rep = CheckAgainstPart(Own, Job);
        EXPECT_LT(Rep.Gouge, 0.002) << Name << " at " << Rep.GougeAt;
    }
}

const std::map<std::string, std::pair<int, int>> Before = {{"Kontura1", {2, 0}}, {P1, {3, 0}}, {P2, {4, 5}}};

INSTANTIATE_TEST_SUITE_P(
    Rows, LayerOpsFollow,
    ::testing::Values(
        // T1 holds no object and no operation: nothing is asked, the layers above move down.
        TRow{"DeleteT1", "BtnDelete", {"T1"}, mrYes, nullptr, {{"Kontura1", {1, 0}}, {P1, {2, 0}}, {P2, {3, 4}}}},
        TRow{"InsertT1", "BtnInsert", {"T1"}, mrYes, nullptr, {{"Kontura1", {3, 0}}, {P1, {4, 0}}, {P2, {5, 6}}}},
        // Between a pocket's tool and its rest tool.
        TRow{"InsertT5", "BtnInsert", {"T5"}, mrYes, nullptr, {{"Kontura1", {2, 0}}, {P1, {3, 0}}, {P2, {4, 6}}}},
        TRow{"ExchangeT1T2", "BtnChange", {"T1", "T2"}, mrYes, nullptr,
             {{"Kontura1", {1, 0}}, {P1, {3, 0}}, {P2, {4, 5}}}},
        TRow{"ExchangeT5T2", "BtnChange", {"T5", "t2"}, mrYes, nullptr,
             {{"Kontura1", {5, 0}}, {P1, {3, 0}}, {P2, {4, 2}}}},
        // The rest tool's layer goes: its pocket is named, and goes with it.
        TRow{"DeleteRestLayerAsked", "BtnDelete", {"T5"}, mrYes, "\"Výplň objektu2\"", {{"Kontura1", {2, 0}}, {P1, {3, 0}}}},
        // The question declined: nothing moves, nothing goes.
        TRow{"DeleteContourLayerDeclined", "BtnDelete", {"T2"}, mrNo, "\"Kontura1\"", Before}),
    [](const ::testing::TestParamInfo<TRow>& I) { return std::string(I.param.Name); });

}  // namespace
