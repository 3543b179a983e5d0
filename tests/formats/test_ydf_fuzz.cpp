// Every kept fuzz input of the job-file reader runs through the fuzz target's entry.
#include <gtest/gtest.h>

#define FUZZ_REQUIRE(cond) EXPECT_TRUE(cond) << #cond
#define KESTRILON_FUZZ_ENTRY_ONLY
#include "fuzz/fuzz_ydf.cpp"

#include "support/Corpus.h"
#include "support/Fixture.h"

namespace {

using YdfFuzzReplayTest = KestrilonTest;

TEST_F(YdfFuzzReplayTest, Corpus) {
    TAnswerAllResponder answers;
    EXPECT_GE(ReplayCorpus("ydf", Dir(), FuzzYdfFile), 5u);
}

// The fuzz target puts the settings record back by assignment after a block and checks
// the dialogs only now and then: a block, however its settings differ, is read into the
// record alone and leaves every control of every form as it was.
TEST_F(YdfFuzzReplayTest, ABlockLeavesEveryDialogAsItWas) {
    TAnswerAllResponder answers;
    SetCfgDecimalSeparator(',');
    const std::vector<std::string> start = GlobalCfgLines(true);
    LinesToGlobalCfg(start);
    const TFuzzSettingsDialogs kept;
    struct TState {
        TControl* Control;
        std::string Text;
        bool Checked;
        bool operator==(const TState&) const = default;
    };
    const auto state = [] {
        std::vector<TState> all;
        for (TForm* f : LiveForms())
            for (TControl* c : f->Components()) all.push_back({c, c->Text, c->Checked});
        return all;
    };
    const std::vector<TState> before = state();
    // Another block: every choice the dialogs show from the record changed.
    TGlob& g = Glob;
    for (bool* b : {&g.RotateLeave, &g.MirrorLeave, &g.OffsetLeave, &g.ContInside, &g.ContOutside, &g.ContSousl,
                    &g.MeaFinSousl, &g.WheelCheck, &g.ZoomCenter})
        *b = !*b;
    for (std::string* t : {&g.ContAdd, &g.ContDepth, &g.MeaAllErr, &g.MeaThinErr, &g.MeaHatAngle, &g.MeaHatOver,
                           &g.MeaHatAdd, &g.SmallHatAngle, &g.SmallHatOver, &g.SmallHatAdd, &g.HpImpX, &g.HpImpY,
                           &g.HpExpX, &g.HpExpY})
        *t = *t == "3" ? "4" : "3";
    const std::vector<std::string> other = GlobalCfgLines(true);
    ASSERT_NE(other, start);
    LinesToGlobalCfg(start);
    LinesToGlobalCfg(other);
    EXPECT_EQ(GlobalCfgLines(true), other);
    EXPECT_EQ(state(), before);
    EXPECT_TRUE(kept.AllAsKept());
    LinesToGlobalCfg(start);
}

}  // namespace
