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

// The fuzz target puts the settings' dialogs back from a kept state instead of reading
// the start-up block again: after any block, both end with every control of every form
// as it was.
TEST_F(YdfFuzzReplayTest, SettingsDialogsPutBackAsTheStartBlockReadAgain) {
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
    // Another block, written by the program from forms whose every text and choice changed.
    for (const TState& s : before) {
        s.Control->Text += "1";
        s.Control->Checked = !s.Checked;
    }
    const std::vector<std::string> other = GlobalCfgLines(true);
    ASSERT_NE(other, start);
    for (const bool putBack : {true, false}) {
        for (const TState& s : before) {
            s.Control->Text = s.Text;
            s.Control->Checked = s.Checked;
        }
        LinesToGlobalCfg(other);
        EXPECT_NE(state(), before);
        if (putBack) kept.PutBack();
        else LinesToGlobalCfg(start);
        EXPECT_EQ(state(), before) << (putBack ? "put back" : "read again");
    }
}

}  // namespace
