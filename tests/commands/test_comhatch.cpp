// HATCH and INTELIHATCH typed through the command line: the checks of the selection,
// nesting, the "Orig" layer's areas round clicked points, and their messages.
#include <cmath>

#include "core/Glob.h"
#include "core/MainVars.h"
#include "core/ObjRecords.h"
#include "core/UniPline.h"
#include "shell/Main.h"
#include "support/CmdTest.h"

namespace {

using Lines = std::vector<std::string>;

// Hatch pieces are appended after the drawn outlines; the helpers count them from there and read
// the messages the responder showed.
class ComHatchTest : public CmdTest {
protected:
    // Hatch pieces: one-segment polylines, nested in groups or loose.
    static void Collect(const TObjHeader* First, std::vector<const TObjHeader*>& Out) {
        // Walks the list by Next and descends into each group's own list, so pieces inside nested
        // groups count too.
        for (const TObjHeader* p = First; p; p = p->Next) {
            if (p->Type == ObjGroup) Collect(AsGroup(const_cast<TObjHeader*>(p))->First, Out);
            if (p->Type == ObjPline && PlineSegCount(p) == 1) Out.push_back(p);
        }
    }
    static int Pieces(const TObjHeader* First) {
        std::vector<const TObjHeader*> Out;
        Collect(First, Out);
        return int(Out.size());
    }
    // Skips the first Skip records, giving null when the list is shorter; the hatch, if any,
    // starts there.
    static const TObjHeader* After(int Skip) {
        const TObjHeader* p = MainVars.DataStart;
        for (int i = 0; i < Skip && p; ++i) p = p->Next;
        return p;
    }
    bool Shown(const std::string& Text) const {
        for (const std::string& S : H->Responder().Shown)
            if (S.find(Text) != std::string::npos) return true;
        return false;
    }
    // Draws each script's objects, selects all of them and hatches.
    void HatchAll(const std::vector<Lines>& Draw, const Lines& Rest) {
        for (const Lines& L : Draw) Run(L);
        // Every drawn object is selected before HATCH, whose empty answer takes the selection.
        for (TObjHeader* p = MainVars.DataStart; p; p = p->Next) p->Flags |= FlagSelected;
        Run({"HATCH", ""});
        Run(Rest);
    }
};

// Each case either shows a message and ends, or asks for the spacing; "boxes touch" has a triangle
// whose box meets the square's only at 10 10, so it is hatched.
TEST_F(ComHatchTest, SelectionChecksAndNesting) {
    const Lines Sq0 = {"RECTANGLE", "0 0", "10 10"};
    const struct {
        const char* Name;
        std::vector<Lines> Draw;
        const char* Msg;  // message shown, nullptr none
        bool Hatched;
    } Cases[] = {
        {"square", {Sq0}, nullptr, true},
        {"ring", {Sq0, {"RECTANGLE", "3 3", "7 7"}}, nullptr, true},
        {"open", {Sq0, {"LINE", "20 0", "30 0", ""}}, "Jsou vybrány otevřené objekty", false},
        {"overlap", {Sq0, {"RECTANGLE", "5 5", "15 15"}}, "Objekty se navzájem protínají", false},
        {"shared edge", {Sq0, {"RECTANGLE", "10 0", "20 10"}}, "Objekty se navzájem protínají", false},
        {"boxes touch", {Sq0, {"POLYLINE", "10 20", "20 20", "", "20 10", "", "10 20", "", ""}}, nullptr, true},
        {"bow tie", {{"POLYLINE", "0 0", "10 10", "", "10 0", "", "0 10", "", "0 0", "", ""}},
         "Počet nalezených smyček: 1", false},
        {"nothing", {}, nullptr, false},
    };
    for (const auto& C : Cases) {
        Start();
        HatchAll(C.Draw, {});
        // Drawn counts the outlines before hatching, so After(Drawn) is the first record the hatch
        // could add.
        const int Drawn = CountObjs(MainVars.DataStart);
        if (C.Msg) {
            EXPECT_TRUE(Shown(C.Msg)) << C.Name;
            EXPECT_EQ(MainVars.ComCnt, -1) << C.Name;
        } else {
            EXPECT_EQ(H->Prompt(), "Vzdálenost šraf>") << C.Name;
            Run({"2", "45"});
        }
        EXPECT_EQ(Pieces(After(Drawn)) > 0, C.Hatched) << C.Name;
        EXPECT_TRUE(TCmdHarness::LogHas("Sys:ComHatch End")) << C.Name;
        // Whatever the outcome, SaveStart must be empty again and CheckObjList must report
        // nothing.
        EXPECT_EQ(MainVars.SaveStart, nullptr) << C.Name;
        EXPECT_EQ(CheckObjList(MainVars.DataStart, MainVars.DataEnd), "") << C.Name;
        H.reset();
    }
}

// The ring's count is compared with a full square's at the same spacing, then, at angle 0, each
// horizontal piece between y 3 and 7 must keep to one side of x 5.
TEST_F(ComHatchTest, RingLeavesTheHoleEmptyAndBadNumbersMakeNothing) {
    Start();
    HatchAll({{"RECTANGLE", "0 0", "10 10"}, {"RECTANGLE", "3 3", "7 7"}}, {"2", "45"});
    const int Ring = Pieces(After(2));
    H.reset();
    Start();
    HatchAll({{"RECTANGLE", "0 0", "10 10"}}, {"2", "45"});
    const int Full = Pieces(After(1));
    // A horizontal line at y 5 meets the ring as two pieces, 0 to 3 and 7 to 10.
    EXPECT_GT(Ring, Full);  // lines broken by the hole come in two pieces
    // No piece crosses the hole.
    H.reset();
    Start();
    HatchAll({{"RECTANGLE", "0 0", "10 10"}, {"RECTANGLE", "3 3", "7 7"}}, {"2", "0"});
    std::vector<const TObjHeader*> Found;
    Collect(After(2), Found);
    ASSERT_FALSE(Found.empty());
    for (const TObjHeader* q : Found) {
        const Extended y = AsPline(q)->S.y;
        const Extended x1 = AsPline(q)->S.x, x2 = PlineSegs(q)[0].E.x;
        if (y > 3 && y < 7) EXPECT_FALSE(std::fmin(x1, x2) < 5 && std::fmax(x1, x2) > 5) << double(y);
    }
    // A spacing that does not read is asked for again; nothing typed then makes nothing.
    for (const Lines& Bad : {Lines{"x", "", "45"}, Lines{"2", ""}}) {
        H.reset();
        Start();
        // "x" is asked again and the empty answer ends before 45 is used; "2" then an empty angle
        // ends too: only the square remains.
        HatchAll({{"RECTANGLE", "0 0", "10 10"}}, Bad);
        EXPECT_EQ(CountObjs(MainVars.DataStart), 1);
        EXPECT_EQ(MainVars.ComCnt, -1);
    }
}

// Only a square on layer 68 is hatched round a click inside it; a click outside or a square on
// another layer shows the message, and no click does nothing.
TEST_F(ComHatchTest, InteliHatchAreasOfTheOrigLayer) {
    const struct {
        const char* Name;
        uint8_t Layer;      // of the square 0 0 .. 10 10
        Lines Clicks;
        bool Hatched, Msg13;
    } Cases[] = {
        {"inside", 68, {"5 5"}, true, false},
        {"outside", 68, {"50 50"}, false, true},
        {"inside and outside", 68, {"5 5", "50 50"}, true, true},
        {"not orig", 1, {"5 5"}, false, true},
        {"no click", 68, {}, false, false},
    };
    for (const auto& C : Cases) {
        Start();
        // The square is drawn on the case's layer, and LayerDraw goes back to 1 before
        // INTELIHATCH.
        Glob.LayerDraw = C.Layer;
        Run({"RECTANGLE", "0 0", "10 10"});
        MainVars.DataStart->Flags |= FlagSelected;
        Glob.LayerDraw = 1;
        Run({"INTELIHATCH", "2", "45"});
        EXPECT_EQ(H->Prompt(), "Bod uvnitř plochy>") << C.Name;
        Run(C.Clicks);
        Run({""});
        EXPECT_EQ(Pieces(After(1)) > 0, C.Hatched) << C.Name;
        EXPECT_EQ(Shown("Nepodařilo se vytvořit všechny oblasti pro výplně."), C.Msg13) << C.Name;
        // Every case ends with an empty pick, logged as a wrong pickpoint, and leaves the Area,
        // View and Save lists empty.
        EXPECT_TRUE(TCmdHarness::LogHas("Err:Wrong pickpoint ()")) << C.Name;
        EXPECT_TRUE(TCmdHarness::LogHas("Sys:ComInteliHatch End")) << C.Name;
        EXPECT_EQ(MainVars.AreaStart, nullptr);
        EXPECT_EQ(MainVars.ViewStart, nullptr);
        EXPECT_EQ(MainVars.SaveStart, nullptr);
        H.reset();
    }
    H.reset();
    Start();
    // x is refused and logged in upper case; the empty answer then ends the command with ComCnt
    // -1.
    Run({"INTELIHATCH", "x", "", "45"});
    EXPECT_TRUE(TCmdHarness::LogHas("Err:Wrong hatch distance (X)"));
    EXPECT_TRUE(TCmdHarness::LogHas("Err:Wrong dist or angle (/45)"));
    EXPECT_EQ(MainVars.ComCnt, -1);
    // Escape while clicking frees the working lists.
    H.reset();
    Start();
    Glob.LayerDraw = 68;
    Run({"RECTANGLE", "0 0", "10 10"});
    // Escape after one click keeps only the square and empties the area list.
    Run({"INTELIHATCH", "2", "45", "5 5"});
    H->Esc();
    EXPECT_EQ(CountObjs(MainVars.DataStart), 1);
    EXPECT_EQ(MainVars.AreaStart, nullptr);
}

}  // namespace
