// The one walk of every NC control: the layers it opens, the order of passes and
// objects it asks a control for, and a layer without a pass told the same way by every
// control.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "NcJob.h"
#include "core/MainVars.h"
#include "core/TextFile.h"
#include "core/UniLog.h"
#include "core/UniPline.h"
#include "core/UniPoint.h"
#include "output/Comagrav.h"
#include "output/GcodeProfiles.h"
#include "output/NcOut.h"
#include "output/NcProgress.h"
#include "output/NcWalk.h"
#include "output/Sinumeric802.h"
#include "output/UniGravoGraph.h"
#include "output/UniMcr.h"
#include "output/UniNcp.h"
#include "support/CmdHarness.h"

namespace {

using TCalls = std::vector<std::string>;

// A control that writes its calls down: "L2" a tool change, "O1" a pass opening,
// "P3@1" a point at x 3 in pass 1 ("F"/"L" when it is the object's first or last),
// "C3" a polyline from x 3, "E" a layer end.
class TRecorder final : public TNcWriter {
public:
    TRecorder() : TNcWriter(R) {}
    TNcRunBase R;
    TCalls Calls;
    TLayer Answer = TLayer::Cut;
    int FailAtLayer = 0, SkipLayer = 0;

    void Header() override { Calls.push_back("H"); }
    void Footer() override { Calls.push_back("F"); }
    TLayer ToolChange() override {
        Calls.push_back("L" + std::to_string(R.CurLayer));
        if (R.CurLayer == FailAtLayer) return TLayer::Fail;
        if (R.CurLayer == SkipLayer) return TLayer::Skip;
        return TLayer::Cut;
    }
    bool LayerEnd() override {
        Calls.push_back("E");
        return true;
    }
    void PassOpening(int Row) override { Calls.push_back("O" + std::to_string(Row)); }
    void PointPass(TObjHeader* A, const TNcPass& P) override { Object("P", FirstPt(A).x, P); }
    void PlinePass(TObjHeader* A, const TNcPass& P) override { Object("C", AsPline(A)->S.x, P); }
    void Pline3DPass(TObjHeader* A, const TNcPass& P) override { Object("D", AsPline3D(A)->S.x, P); }

private:
    void Object(const char* Kind, Extended X, const TNcPass& P) {
        Calls.push_back(Kind + std::to_string(int(X)) + "@" + std::to_string(P.Row) + (P.First ? "F" : "") +
                        (P.Last ? "L" : ""));
    }
};

class NcWalkTest : public NcJobTest {
protected:
    static TObjHeader*& DS() { return MainVars.DataStart; }
    static TObjHeader*& DE() { return MainVars.DataEnd; }
    static TCalls Walk(TRecorder& C, TNcWalkEnd Want = TNcWalkEnd::Done) {
        TNcProgress progress;
        EXPECT_EQ(WalkNc(C, progress), Want);
        return C.Calls;
    }
};

// Layers in ascending order, hidden and empty ones left out; whole-pass order hands
// every object out once per pass after the pass's opening, whole-object order runs each
// object through all its passes, each opened.
TEST_F(NcWalkTest, LayersPassesAndObjectsInTheirOrder) {
    SetTool(2, {0.5L, 1.0L});
    SetTool(4, {0.5L, 1.0L}, CelyObjekt);
    Glob.TabLayer[5].Show = false;
    EnPoint.Add(Osy{4, 0}, 4, DS(), DE());
    EnPoint.Add(Osy{2, 0}, 2, DS(), DE());
    EnPoint.Add(Osy{5, 0}, 5, DS(), DE());
    EnPline.LineAdd(Osy{6, 0}, Osy{9, 0}, 4, DS(), DE());
    EnPline.LineAdd(Osy{7, 0}, Osy{9, 0}, 2, DS(), DE());
    TRecorder C;
    EXPECT_EQ(Walk(C), (TCalls{"H", "L2", "O1", "P2@1FL", "C7@1FL", "O2", "P2@2FL", "C7@2FL", "E", "L4", "O1",
                               "P4@1F", "O2", "P4@2L", "O1", "C6@1F", "O2", "C6@2L", "E", "F"}));
}

// Groups hand on their members, whatever the group's own layer, and a selected-only run
// takes the selected objects of the drawing's top level: a selected group with all
// its members, selected or not.
TEST_F(NcWalkTest, GroupsOpenAndSelectedOnlyRunsTakeTheSelection) {
    EnPoint.Add(Osy{1, 0}, 1, DS(), DE());
    EnPoint.Add(Osy{2, 0}, 1, DS(), DE())->Flags |= FlagSelected;
    EnPline.LineAdd(Osy{3, 0}, Osy{9, 0}, 1, DS(), DE());
    TObjHeader* g = MakeGroup(false, DS(), DE());
    ASSERT_NE(g, nullptr);
    g->Layer = 7;
    AppendObj(g, DS(), DE());
    EnPoint.Add(Osy{4, 0}, 1, DS(), DE())->Flags |= FlagSelected;
    EnPoint.Add(Osy{5, 0}, 1, DS(), DE());
    {
        TRecorder C;
        EXPECT_EQ(Walk(C), (TCalls{"H", "L1", "O1", "P1@1FL", "P2@1FL", "C3@1FL", "P4@1FL", "P5@1FL", "E", "F"}));
    }
    {
        TRecorder C;
        C.R.All = false;
        EXPECT_EQ(Walk(C), (TCalls{"H", "L1", "O1", "P4@1FL", "E", "F"}));
    }
    g->Flags |= FlagSelected;
    TRecorder C;
    C.R.All = false;
    EXPECT_EQ(Walk(C), (TCalls{"H", "L1", "O1", "P1@1FL", "P2@1FL", "C3@1FL", "P4@1FL", "E", "F"}));
}

// A layer a control leaves out is not cut; one it cannot open ends the walk without the
// footer; a layer whose tool has no pass ends it too, and the walk says which.
TEST_F(NcWalkTest, LayersLeftOutAndRunsThatEnd) {
    SetTool(3, {0.5L});
    for (int La : {1, 2, 3}) EnPoint.Add(Osy{Extended(La), 0}, uint8_t(La), DS(), DE());
    {
        TRecorder C;
        C.SkipLayer = 2;
        EXPECT_EQ(Walk(C), (TCalls{"H", "L1", "O1", "P1@1FL", "E", "L2", "L3", "O1", "P3@1FL", "E", "F"}));
    }
    {
        TRecorder C;
        C.FailAtLayer = 2;
        EXPECT_EQ(Walk(C, TNcWalkEnd::Failed), (TCalls{"H", "L1", "O1", "P1@1FL", "E", "L2"}));
    }
    SetTool(2, {});
    ResetLog();
    TRecorder C;
    EXPECT_EQ(Walk(C, TNcWalkEnd::Failed), (TCalls{"H", "L1", "O1", "P1@1FL", "E", "L2"}));
    EXPECT_TRUE(TCmdHarness::LogHas("Err:No pass in layer (La:2)"));
    ASSERT_EQ(C.R.Result.Problems.size(), 1u);
    EXPECT_EQ(C.R.Result.Problems[0].Text, NcNoPassText(2) + ", program nebyl zapsán");
}

// Object by object, a tool without a pass would cut none of the layer's objects: the
// run ends there as it does pass by pass, and says which layer.
TEST_F(NcWalkTest, WholeObjectOrderWithoutAPassEndsTheRunAsPassOrderDoes) {
    SetTool(1, {}, CelyObjekt);
    EnPoint.Add(Osy{1, 0}, 1, DS(), DE());
    ResetLog();
    TRecorder C;
    EXPECT_EQ(Walk(C, TNcWalkEnd::Failed), (TCalls{"H", "L1"}));
    EXPECT_TRUE(C.R.Errors.empty());
    ASSERT_EQ(C.R.Result.Problems.size(), 1u);
    EXPECT_EQ(C.R.Result.Problems[0].Text, NcNoPassText(1) + ", program nebyl zapsán");
    EXPECT_TRUE(TCmdHarness::LogHas("Err:No pass in layer (La:1)"));
}

// Every control tells a layer whose tool has no first pass row the same way: the run
// stops with that problem, logged, and no program of the layer is written.
TEST_F(NcWalkTest, EveryControlTellsALayerWithoutAPassOneWay) {
    const struct {
        const char* Name;
        std::function<TWriteResult(const std::string&)> Save;
        const char* NotWritten;
    } Controls[] = {
        {"G-code", [](const std::string& F) { return SaveNc(F, true); }, "program nebyl zapsán"},
        {"Isel", [](const std::string& F) { return SaveNcp(F, true); }, "program nebyl zapsán"},
        {"Datron", [](const std::string& F) { return SaveMcr(F, true); }, "program nebyl zapsán"},
        {"GravoGraph", [](const std::string& F) { return SaveExp(F, true); }, "program nebyl zapsán"},
        {"Sinumerik", [](const std::string& F) { return SaveMpf(F, true, TMpfOptions{}); }, "program nebyl zapsán"},
        {"Comagrav", [](const std::string& F) { return SaveCnc(F, true); },
         "soubor vrstvy ani dalších nebyl zapsán"},
    };
    // Layer 1 has a later row but no first: the clamp outlines can be made, and the
    // pass table starts empty.
    TTool& T = SetTool(1, {-1, -1, 2.0L});
    T.Tnum = T.Dnum = 1;
    EnPline.LineAdd(Osy{0, 0}, Osy{10, 0}, 1, DS(), DE());
    for (const auto& C : Controls) {
        SCOPED_TRACE(C.Name);
        ResetLog();
        const TWriteResult R = C.Save(InDir("job.out"));
        EXPECT_FALSE(R.Written);
        ASSERT_FALSE(R.Problems.empty());
        EXPECT_EQ(R.Problems[0].Text, NcNoPassText(1) + ", " + C.NotWritten);
        // Told as the run's problem, not among the lesser ones of the error list.
        for (const std::string& l : R.ErrorList) EXPECT_EQ(l.find("nemá žádný průchod"), std::string::npos) << l;
        EXPECT_TRUE(TCmdHarness::LogHas("Err:No pass in layer (La:1)"));
        EXPECT_FALSE(TextFileExists(InDir("job.out")));
        EXPECT_FALSE(TextFileExists(InDir("job_T1.out")));
    }
}

// A layer whose tool has no pass ends the run of every output alike in both orders:
// nothing of the layer written, its older program removed, the layer named. Comagrav
// keeps the layers written before it, in either order.
TEST_F(NcWalkTest, ALayerWithoutAPassEndsEveryOutputAlikeInBothOrders) {
    std::filesystem::remove(InDir("Gcode.cfg"));
    ASSERT_TRUE(WriteGcodeProfileFiles(Dir()));
    std::filesystem::copy_file(InDir("Gcode.cfg"), InDir("GcodeLinuxCnc.cfg"));
    const struct {
        const char* Name;
        std::function<TWriteResult(const std::string&)> Save;
        const char* Profile;
        bool PerLayer;
    } Outputs[] = {
        {"G-code", [](const std::string& F) { return SaveNc(F, true); }, "GcodeLinuxCnc.cfg", false},
        {"GRBL", [](const std::string& F) { return SaveNc(F, true); }, GrblCfgName, false},
        {"Isel", [](const std::string& F) { return SaveNcp(F, true); }, nullptr, false},
        {"Datron", [](const std::string& F) { return SaveMcr(F, true); }, nullptr, false},
        {"GravoGraph", [](const std::string& F) { return SaveExp(F, true); }, nullptr, false},
        {"Sinumerik", [](const std::string& F) { return SaveMpf(F, true, TMpfOptions{}); }, nullptr, false},
        {"Comagrav", [](const std::string& F) { return SaveCnc(F, true); }, nullptr, true},
    };
    EnPline.LineAdd(Osy{0, 0}, Osy{10, 0}, 1, DS(), DE());
    EnPline.LineAdd(Osy{0, 5}, Osy{10, 5}, 2, DS(), DE());
    for (const TObrob Order : {CelyPruchod, CelyObjekt})
        for (const auto& O : Outputs) {
            SCOPED_TRACE(std::string(O.Name) + (Order == CelyPruchod ? ", pass by pass" : ", object by object"));
            if (O.Profile)
                std::filesystem::copy_file(InDir(O.Profile), InDir("Gcode.cfg"),
                                           std::filesystem::copy_options::overwrite_existing);
            TTool& T1 = SetTool(1, {0.5L}, Order);
            T1.Tnum = T1.Dnum = 1;
            // A later row but no first: the clamp outlines can be made, the passes cannot.
            TTool& T2 = SetTool(2, {-1, -1, 2.0L}, Order);
            T2.Tnum = T2.Dnum = 2;
            const std::string older = InDir(O.PerLayer ? "job_T2.out" : "job.out");
            WriteFile(older, "older\r\n");
            ResetLog();
            const TWriteResult R = O.Save(InDir("job.out"));
            EXPECT_FALSE(R.Written);
            ASSERT_FALSE(R.Problems.empty());
            EXPECT_EQ(R.Problems[0].Text, NcNoPassText(2) + (O.PerLayer ? ", soubor vrstvy ani dalších nebyl zapsán"
                                                                          : ", program nebyl zapsán"));
            EXPECT_TRUE(TCmdHarness::LogHas("Err:No pass in layer (La:2)"));
            EXPECT_FALSE(TextFileExists(older));
            EXPECT_EQ(TextFileExists(InDir("job_T1.out")), O.PerLayer);
            std::filesystem::remove(InDir("job_T1.out"));
        }
}

}  // namespace
