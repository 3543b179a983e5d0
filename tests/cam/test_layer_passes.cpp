// The end of a machining command that wrote a depth into a layer's passes: kept only
// for the operation made there at that depth (or a tool the user confirmed meanwhile),
// given back otherwise; the layer's other operations take the depth and are named once.
#include <functional>
#include <string>
#include <vector>

#include "cam/CamOpList.h"
#include "cam/LayerPasses.h"
#include "core/CommandMade.h"
#include "core/Glob.h"
#include "support/Fixture.h"
#include "tools/ToolChanges.h"
#include "tools/ToolDg.h"

namespace {

class LayerPassesTest : public KestrilonTest {
protected:
    // Layer La's passes: one row at Depth (the table empty after it).
    static void Passes(int La, Extended Depth) {
        Glob.Tool[La].Pruchod.fill(TPruchod{-1, -1, 0.888L, 8888});
        Glob.Tool[La].Pruchod[1] = TPruchod{Depth, -1, 10, 12000};
    }
    static Extended Deepest(int La) {
        Extended D = 0;
        return MaxDepth(La, D, false) ? D : -1;
    }
    // Kontura1 and Kapsa1 (with a sub-operation) on T1, Kontura2 on T2, all 1 mm deep.
    static void Job() {
        const struct {
            const char* Name;
            int Type, La, Master;
            Extended Depth;
        } Ops[] = {{"Kontura1", OpTypeContour, 1, -1, 1},
                   {"Kapsa1", OpTypePocket, 1, -1, 1},
                   {"Pocket rough", OpTypePocketRough, 1, 1, 0},
                   {"Kontura2", OpTypeContour, 2, -1, 1}};
        int i = 0;
        for (const auto& o : Ops) {
            TCamOp& Op = OpList.Cam[i++];
            Op.Name = o.Name;
            Op.OpType = o.Type;
            Op.La1 = o.La;
            Op.MasterOp = o.Master;
            Op.Depth = o.Depth;
            Op.Status = 0;
        }
        OpList.CamCnt = i;
        Passes(1, 1);
        Passes(2, 1);
    }
};

TEST_F(LayerPassesTest, KeptForTheOperationMadeAtThemGivenBackOtherwise) {
    struct TCase {
        const char* Name;
        std::function<int()> Command;    // what the command did; returns the operation it built
        Extended T1;                     // T1's deepest pass afterwards
        const char* Told;                // a part of the step's message; nullptr: nothing told
        std::vector<int> Status;         // of the four operations afterwards
    };
    const TCase Cases[] = {
        {"NothingMade", [] { Passes(1, 3); return -1; }, 1, nullptr, {0, 0, 0, 0}},
        {"MadeOnAnotherLayer", [] { Passes(1, 3); return 3; }, 1, nullptr, {0, 0, 0, 0}},
        {"MadeAtAnotherDepth",
         [] {
             Passes(1, 2);
             OpList.Cam[0].Depth = 3;
             return 0;
         },
         1, nullptr, {0, 0, 0, 0}},
        // Kontura1 made 3 mm deep: the pocket is named (its sub-operation with it).
        {"MadeThere",
         [] {
             Passes(1, 3);
             OpList.Cam[0].Depth = 3;
             return 0;
         },
         3, "Průchody hladiny T1 jsou teď do hloubky 3 mm, a tak se do 3 mm obrobí i operace \"Kapsa1\" (dosud 1 mm).",
         {0, 1, 0, 0}},
        // The tool dialog's OK put T1's tool in place meanwhile: the user's tool stays.
        {"ToolConfirmed",
         [] {
             TToolChanges C;
             C.Confirmed = true;
             TTool T = Glob.Tool[1];
             T.Pruchod[1].Hloubka = 2;
             C.Changed.push_back({1, T});
             PutChangedTools(C);
             return -1;
         },
         2, "operace \"Kontura1\" (dosud 1 mm), \"Kapsa1\" (dosud 1 mm).", {1, 1, 0, 0}},
    };
    for (const TCase& C : Cases) {
        SCOPED_TRACE(C.Name);
        Job();
        Glob.AutoRegen = false;
        ForgetMadeLess();
        const TKeptPasses Before = KeepLayerPasses();
        const int Built = C.Command();
        SettleLayerPasses(Before, Built);
        EXPECT_EQ(Deepest(1), C.T1);
        EXPECT_EQ(Deepest(2), 1);
        const std::string Told = TakeMadeLess();
        if (C.Told) {
            EXPECT_NE(Told.find(C.Told), std::string::npos) << Told;
        } else {
            EXPECT_EQ(Told, "");
        }
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(int(OpList.Cam[i].Status), C.Status[size_t(i)]) << OpList.Cam[i].Name;
            // Every operation of a layer is cut to its deepest pass.
            if (OpList.Cam[i].MasterOp < 0 && i != Built) EXPECT_EQ(OpList.Cam[i].Depth, Deepest(OpList.Cam[i].La1)) << i;
        }
    }
}

TEST_F(LayerPassesTest, ATypedDepthOfNoneIsRefusedByName) {
    Passes(1, 2);
    Glob.AutoApplyToolOpen = true;
    const std::string Said = DepthGivesNoPassText(0, 1);
    for (const char* Part : {"Hloubka 0 mm", "do hloubky 2 mm", "hladiny T1", "větší než 0"})
        EXPECT_NE(Said.find(Part), std::string::npos) << Part << "\n" << Said;
    EXPECT_NE(DepthGivesNoPassText(-1, 1), "");
    EXPECT_EQ(DepthGivesNoPassText(0.5L, 1), "");
    // A stored depth rebuilt, or a depth that is the passes' own: nothing to refuse.
    Glob.OpRegen = true;
    EXPECT_EQ(DepthGivesNoPassText(0, 1), "");
    Glob.OpRegen = false;
    Glob.AutoApplyToolOpen = false;
    EXPECT_EQ(DepthGivesNoPassText(0, 1), "");
}

}  // namespace
