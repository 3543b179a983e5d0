// The one walk of every NC control: the layers it opens, the order of passes and
// objects it asks a control for, a layer without a pass told the same way by every
// control, and every refused export ending alike.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "NcJob.h"
#include "core/Builder.h"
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
    int FailAtLayer = 0;
    // The tool a control cannot call: its layers are left out.
    std::string Uncallable;

    TNcTable Table() const override {
        TNcTable t;
        t.Name = "Recorder";
        const std::string u = Uncallable;
        t.Callable = [u](const TTool& T) { return u.empty() || T.JmNastroje != u; };
        t.Uncallable = "nástroj nelze zavolat, vrstva nebyla vyvezena";
        return t;
    }
    void RiseOverClamps(const Osy& From, const Osy& To, Extended) override {
        Calls.push_back("U" + std::to_string(int(From.x)) + "-" + std::to_string(int(To.x)));
    }
    void Header() override { Calls.push_back("H"); }
    void Footer() override { Calls.push_back("F"); }
    TLayer ToolChange() override {
        Calls.push_back("L" + std::to_string(R.CurLayer));
        if (R.CurLayer == FailAtLayer) return TLayer::Fail;
        return TLayer::Cut;
    }
    bool LayerEnd() override {
        Calls.push_back("E");
        return true;
    }
    void PassOpening(int Row) override { Calls.push_back("O" + std::to_string(Row)); }
    void PointPass(TObjHeader* A, const TNcPass& P) override {
        NcAcross(R, FirstPt(A));
        Object("P", FirstPt(A).x, P);
        R.LastPos = FirstPt(A);
    }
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

// A layer whose tool the control cannot call is left out by the walk, told; one the
// control cannot open ends the walk without the footer; a layer whose tool has no pass
// ends it too, and the walk says which.
TEST_F(NcWalkTest, LayersLeftOutAndRunsThatEnd) {
    SetTool(3, {0.5L});
    for (int La : {1, 2, 3}) EnPoint.Add(Osy{Extended(La), 0}, uint8_t(La), DS(), DE());
    {
        TRecorder C;
        Glob.Tool[2].JmNastroje = C.Uncallable = "bez volani";
        EXPECT_EQ(Walk(C), (TCalls{"H", "L1", "O1", "P1@1FL", "E", "L3", "O1", "P3@1FL", "E", "F"}));
        ASSERT_EQ(C.R.Errors.size(), 1u);
        EXPECT_EQ(C.R.Errors[0], "Vrstva 2: nástroj nelze zavolat, vrstva nebyla vyvezena");
        Glob.Tool[2].JmNastroje = Glob.Tool[1].JmNastroje;
    }
    {
        TRecorder C;
        C.FailAtLayer = 2;
        EXPECT_EQ(Walk(C, TNcWalkEnd::Failed), (TCalls{"H", "L1", "O1", "P1@1FL", "E", "L2"}));
    }
    SetTool(2, {});
    ResetLog();
    TRecorder C;
    EXPECT_EQ(Walk(C, TNcWalkEnd::Failed), (TCalls{"H", "L1", "O1", "P1@1FL", "E"}));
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
    EXPECT_EQ(Walk(C, TNcWalkEnd::Failed), (TCalls{"H"}));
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
        {"Comagrav", [](const std::string& F) { return SaveCnc(F, true); }, "program nebyl zapsán"},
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

// Every output of the program: the G-code profile put in place for it (the LinuxCNC
// one kept as "GcodeLinuxCnc.cfg" beside the GRBL one), and whether it writes a file per
// layer. Sinumerik numbers its blocks.
struct TNcOutput {
    const char* Name;
    std::function<TWriteResult(const std::string&)> Save;
    const char* Profile;
    bool PerLayer;
};
const TNcOutput NcOutputs[] = {
    {"G-code", [](const std::string& F) { return SaveNc(F, true); }, "GcodeLinuxCnc.cfg", false},
    {"GRBL", [](const std::string& F) { return SaveNc(F, true); }, GrblCfgName, false},
    {"Isel", [](const std::string& F) { return SaveNcp(F, true); }, nullptr, false},
    {"Datron", [](const std::string& F) { return SaveMcr(F, true); }, nullptr, false},
    {"GravoGraph", [](const std::string& F) { return SaveExp(F, true); }, nullptr, false},
    {"Sinumerik", [](const std::string& F) { return SaveMpf(F, true, TMpfOptions{"G54", 10, ""}); }, nullptr, false},
    {"Comagrav", [](const std::string& F) { return SaveCnc(F, true); }, nullptr, true},
};

// A layer whose tool has no pass ends the run of every output alike in both orders:
// nothing written, the older program removed, the layer named. Comagrav writes no
// layer's file either, and removes the older file of every layer.
TEST_F(NcWalkTest, ALayerWithoutAPassEndsEveryOutputAlikeInBothOrders) {
    std::filesystem::remove(InDir("Gcode.cfg"));
    ASSERT_TRUE(WriteGcodeProfileFiles(Dir()));
    std::filesystem::copy_file(InDir("Gcode.cfg"), InDir("GcodeLinuxCnc.cfg"));
    EnPline.LineAdd(Osy{0, 0}, Osy{10, 0}, 1, DS(), DE());
    EnPline.LineAdd(Osy{0, 5}, Osy{10, 5}, 2, DS(), DE());
    for (const TObrob Order : {CelyPruchod, CelyObjekt})
        for (const auto& O : NcOutputs) {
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
            WriteFile(O.PerLayer ? "job_T2.out" : "job.out", "older\r\n");
            ASSERT_TRUE(TextFileExists(older));
            ResetLog();
            const TWriteResult R = O.Save(InDir("job.out"));
            EXPECT_FALSE(R.Written);
            ASSERT_FALSE(R.Problems.empty());
            EXPECT_EQ(R.Problems[0].Text, NcNoPassText(2) + ", program nebyl zapsán");
            EXPECT_TRUE(TCmdHarness::LogHas("Err:No pass in layer (La:2)"));
            EXPECT_FALSE(TextFileExists(older));
            EXPECT_FALSE(TextFileExists(InDir("job_T1.out")));
        }
}

// Every refused export ends alike on every control: nothing new is written, no
// temporary file stays, and the older program of every name the export writes is
// removed and said, so that it does not run at the machine in place of the program
// refused (a program per layer: the older file of every used layer).
TEST_F(NcWalkTest, EveryRefusedExportEndsAlikeOnEveryControl) {
    namespace fs = std::filesystem;
    fs::remove(InDir("Gcode.cfg"));
    ASSERT_TRUE(WriteGcodeProfileFiles(Dir()));
    fs::copy_file(InDir("Gcode.cfg"), InDir("GcodeLinuxCnc.cfg"));
    // Layer 1 is sound; each refusal is made on layer 2 (or of the whole export), for the
    // controls it concerns (empty: all).
    const struct {
        const char* Name;
        std::function<void()> Make;
        std::vector<std::string> Only;
    } Refusals[] = {
        {"a layer without a pass", [&] { SetTool(2, {-1, -1, 2.0L}).Tnum = 2; }, {}},
        {"a tool without a cutting distance", [&] { SetTool(2, {}).Tnum = 2; }, {}},
        {"an object beyond the drawing's range",
         [&] { EnPline.LineAdd(Osy{0, 9}, Osy{1e8L, 9}, 2, MainVars.DataStart, MainVars.DataEnd); }, {}},
        {"a Gcode.cfg that cannot be read",
         [&] {
             fs::remove(InDir("Gcode.cfg"));
             fs::create_directories(InDir("Gcode.cfg"));
         },
         {"G-code", "GRBL"}},
        {"a block longer than the control reads",
         [&] {
             SetTool(2, {12.345L}).Tnum = 2;
             StartObj3D(Osy3D{-123456.789L, -123456.789L, 0});
             AddSeg3D(Osy3D{-123466.789L, -123456.789L, -1}, 0, CoordTol);
             MakeObj3D(2, MainVars.DataStart, MainVars.DataEnd);
         },
         {"Sinumerik"}},
        {"a tap that only the spindle reversal takes out of its thread",
         [&] { Glob.Tool[2].VyjezdZapichem = Revers; }, {}},
        {"two tools of one number",
         [&] {
             Glob.Tool[1].JmNastroje = "N5 fréza";
             Glob.Tool[2].JmNastroje = "N5 kužel";
         },
         {"Datron"}},
    };
    for (const auto& F : Refusals)
        for (const auto& O : NcOutputs) {
            if (!F.Only.empty() && std::find(F.Only.begin(), F.Only.end(), O.Name) == F.Only.end()) continue;
            SCOPED_TRACE(std::string(F.Name) + ", " + O.Name);
            FreeObjList(MainVars.DataStart, MainVars.DataEnd);
            ResetTools();
            for (int La : {1, 2}) {
                TTool& T = SetTool(La, {0.5L});
                T.Tnum = T.Dnum = La;
                T.JmNastroje = "T" + std::to_string(La);
                EnPline.LineAdd(Osy{0, 5.0L * La}, Osy{10, 5.0L * La}, uint8_t(La), MainVars.DataStart,
                                MainVars.DataEnd);
            }
            if (fs::is_directory(InDir("Gcode.cfg"))) fs::remove_all(InDir("Gcode.cfg"));
            if (O.Profile)
                fs::copy_file(InDir(O.Profile), InDir("Gcode.cfg"), fs::copy_options::overwrite_existing);
            F.Make();
            const std::vector<std::string> older =
                O.PerLayer ? std::vector<std::string>{InDir("job_T1.out"), InDir("job_T2.out")}
                           : std::vector<std::string>{InDir("job.out")};
            for (const std::string& f : older) WriteFile(fs::path(f).filename(), "older\r\n");
            const auto before = [&] {
                std::vector<std::string> names;
                for (const auto& e : fs::directory_iterator(Dir())) names.push_back(e.path().filename());
                std::sort(names.begin(), names.end());
                return names;
            };
            std::vector<std::string> kept = before();
            const TWriteResult R = O.Save(InDir("job.out"));
            EXPECT_FALSE(R.Written);
            ASSERT_FALSE(R.Problems.empty());
            for (const std::string& f : older) {
                EXPECT_FALSE(fs::exists(f)) << f;
                const std::string said = "Starší soubor " + f + " byl odstraněn, aby se nespustil místo nového programu";
                EXPECT_TRUE(std::any_of(R.Problems.begin(), R.Problems.end(),
                                        [&](const auto& P) { return P.Text == said; }))
                    << said;
            }
            // Nothing else came or went: no new program, no temporary file.
            for (const std::string& f : older)
                kept.erase(std::find(kept.begin(), kept.end(), fs::path(f).filename()));
            EXPECT_EQ(before(), kept);
        }
}

}  // namespace
