// A number no transform can mean (beyond what the program holds, as the number fields
// refuse it) typed into a prompt of ROTATE, SCALE, SIZE or OFFSET: the prompt is asked
// again naming the number as too large, and the drawing stays as it was.
#include <string>
#include <vector>

#include "core/MainVars.h"
#include "core/ObjRecords.h"
#include "support/CmdTest.h"

namespace {

class PromptTooLargeTest : public CmdTest {
protected:
    // The drawing's geometry (the dump without the selection flags, which Escape clears).
    std::vector<std::string> Geometry() const {
        std::vector<std::string> G = H->DumpLines();
        for (std::string& L : G)
            if (const size_t At = L.find(" flags="); At != std::string::npos) L.erase(At, L.find(' ', At + 1) - At);
        return G;
    }
};

TEST_F(PromptTooLargeTest, TransformPromptsNameATooLargeNumber) {
    // The numbers generated: beyond the extended range, far beyond and just beyond what a
    // person types, written plain, with an exponent and in groups of three, either sign.
    std::vector<std::string> Numbers;
    for (const char* N : {"1234567890123456789012345", "1e300", "1e5000", "2e15", "1000000000000001",
                          "1 000 000 000 000 000 000"})
        for (const char* Sign : {"", "-"}) Numbers.push_back(Sign + std::string(N));
    // Each prompt: the command's answers up to it, and the answer that holds the number.
    struct TPrompt {
        const char* Name;
        std::vector<std::string> Before;
        std::string (*Answer)(const std::string& N);
    };
    const TPrompt Prompts[] = {
        {"ROTATE angle", {"ROTATE", "", "0 0"}, [](const std::string& N) { return N; }},
        {"ROTATE direction", {"ROTATE", "", "0 0"}, [](const std::string& N) { return N + " 5"; }},
        {"SCALE factor", {"SCALE", "", "0 0"}, [](const std::string& N) { return N; }},
        {"SCALE pair", {"SCALE", "", "0 0"}, [](const std::string& N) { return "2 " + N; }},
        {"SIZE width", {"SIZE", ""}, [](const std::string& N) { return N + " ?"; }},
        {"SIZE height", {"SIZE", ""}, [](const std::string& N) { return "? " + N; }},
        {"SIZE both", {"SIZE", ""}, [](const std::string& N) { return "30 " + N; }},
        {"OFFSET distance", {"OFFSET"}, [](const std::string& N) { return N; }},
    };
    Start();
    for (const TPrompt& P : Prompts)
        for (const std::string& N : Numbers) {
            const std::string Typed = P.Answer(N);
            SCOPED_TRACE(std::string(P.Name) + ": " + Typed);
            FreeObjList(MainVars.DataStart, MainVars.DataEnd);
            AddRect({0, 0}, {20, 10}, true);
            const std::vector<std::string> Before = Geometry();
            Run(P.Before);
            Run({Typed});
            // The number is named as the command line took it (in capitals).
            std::string Word = N;
            for (char& c : Word) c = c == 'e' ? 'E' : c;
            EXPECT_GE(MainVars.ComCnt, 0) << "the command ended";
            EXPECT_NE(H->Prompt().find("„" + Word + "“ je příliš velké číslo"), std::string::npos) << H->Prompt();
            H->Esc();
            EXPECT_EQ(Geometry(), Before);
        }
}

}  // namespace
