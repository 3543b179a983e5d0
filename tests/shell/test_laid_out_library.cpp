// The tool library a fresh program folder starts with, as the program reads it: the
// end mills and the engraving tools, each with its type and its cutting data.
#include <set>

#include "core/Glob.h"
#include "platform/Files.h"
#include "shell/ProgramFolder.h"
#include "support/Fixture.h"
#include "tools/ToolLibFile.h"

namespace {

class LaidOutLibraryTest : public KestrilonTest {};

const TToolLib* Named(const std::string& Name) {
    for (const TToolLib& R : Glob.ToolLib)
        if (R.Tool.JmNastroje == Name) return &R;
    return nullptr;
}

TEST_F(LaidOutLibraryTest, HoldsTheEngravingToolsWithTypeAndCuttingData) {
    ASSERT_TRUE(WriteProgramFolderFiles(Dir()));
    ASSERT_TRUE(FileExists(InDir("ToolLib.ylf")));
    InitMaterial();
    Glob.ToolLib.clear();
    ASSERT_TRUE(FileToToolLib(InDir("ToolLib.ylf")));
    ASSERT_FALSE(Glob.Material.empty());
    const struct {
        const char* Name;
        int32_t Type;  // 2 "Fréza kuželová", 3 "Fréza kulová"
        Extended Angle;
    } Cases[] = {{"V-fréza 30°", 2, 30}, {"V-fréza 60°", 2, 60}, {"V-fréza 90°", 2, 90},
                 {"Rytec 0,3mm", 2, 20}, {"Fréza kulová 3mm", 3, 0}};
    for (const auto& C : Cases) {
        const TToolLib* R = Named(C.Name);
        ASSERT_NE(R, nullptr) << C.Name;
        EXPECT_EQ(R->Tool.ToolType, C.Type) << C.Name;
        EXPECT_EQ(double(R->Tool.UhelSpicky), double(C.Angle)) << C.Name;
        EXPECT_GT(double(R->Tool.SpodniPrumer), 0) << C.Name;
        // Cutting data of its own in every material of the library.
        ASSERT_EQ(R->Material.size(), Glob.Material.size()) << C.Name;
        for (size_t m = 0; m < R->Material.size(); ++m) {
            const TMaterial& M = R->Material[m];
            EXPECT_EQ(M.MID, Glob.Material[m].MID) << C.Name;
            EXPECT_EQ(M.TID, R->Tool.TID) << C.Name;
            EXPECT_GT(M.Tech.N, 0) << C.Name;
            EXPECT_GT(double(M.Tech.Vf), 0) << C.Name;
            EXPECT_FALSE(M.Tech.ApPercent) << C.Name;
            EXPECT_GT(double(M.Tech.Ap), 0) << C.Name;
            EXPECT_LE(double(M.Tech.Ap), 0.5) << C.Name;  // an engraving pass, not a mill's
            for (const TToolPlunge& P : M.Zapich) EXPECT_GT(double(P.FeedTime), 0) << C.Name;
        }
    }
    // The end mills stay, and every tool has a number of its own (the pick keeps tools by it).
    for (int d = 2; d <= 6; ++d) EXPECT_NE(Named("Fréza válc. " + std::to_string(d) + "mm"), nullptr) << d;
    std::set<int32_t> Ids;
    for (const TToolLib& R : Glob.ToolLib) Ids.insert(R.Tool.TID);
    EXPECT_EQ(Ids.size(), Glob.ToolLib.size());
}

}  // namespace
