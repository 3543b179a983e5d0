// A command shows each problem a reader or writer handed back in the kind of box the
// problem asks for, in order: an error box or a plain message.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "commands/TellFile.h"
#include "platform/ScriptResponder.h"

namespace {

// Notes the kind of each box besides answering it from the script.
class TKindResponder : public TScriptResponder {
public:
    std::vector<TMsgDlgType> Kinds;
    int MessageDlg(const std::string& Caption, const std::string& Msg, TMsgDlgType Type,
                   uint16_t Buttons) override {
        Kinds.push_back(Type);
        return TScriptResponder::MessageDlg(Caption, Msg, Type, Buttons);
    }
};

TEST(TellFileTest, EachProblemIsShownInItsKindOfBoxAReadingInOne) {
    constexpr TMsgDlgType Plain = TMsgDlgType::mtCustom, Error = TMsgDlgType::mtError;
    const std::vector<TFileProblem> problems = {{"první", 0, false}, {"druhý", 3, true}, {"třetí", 0, false}};
    const struct {
        const char* Name;
        bool Read;
        std::vector<std::string> Texts;  // the boxes, in order
        std::vector<TMsgDlgType> Kinds;
    } Cases[] = {
        // A reading is told in one box, an error box when one of its problems is one.
        {"read", true, {"první\r\ndruhý\r\ntřetí\r\nshrnutí"}, {Error}},
        {"write", false, {"první", "druhý", "třetí"}, {Plain, Error, Plain}},
    };
    for (const auto& c : Cases) {
        SCOPED_TRACE(c.Name);
        TKindResponder R;
        for (const std::string& t : c.Texts) R.ExpectMessage(mrOk, t);
        if (c.Read) {
            TReadResult r;
            r.Problems = problems;
            r.Summary = "shrnutí";
            TellRead(r);
        } else {
            TWriteResult w;
            w.Problem("první");
            w.ErrorProblem("druhý");
            w.Problem("třetí");
            EXPECT_FALSE(TellWrite(w));
        }
        EXPECT_TRUE(R.Done());
        EXPECT_EQ(R.Kinds, c.Kinds);
    }
}

}  // namespace
