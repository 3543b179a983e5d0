// CONTOUR, MEANDR and SURFACE where a computation comes out empty or smaller than asked:
// a depth step of 0, a depth past the pass table's 255 rows, a lower diameter typed over
// a smaller upper one, an outline left open by a hair, an area smaller than the tool, a
// negative overlap. Every row is made as asked, or told (with what to change) and left
// unmade: nothing less in silence.
#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "ContourFixture.h"
#include "cam/CamOpList.h"
#include "core/Builder.h"
#include "core/Glob.h"
#include "core/MainVars.h"
#include "core/UniLang.h"
#include "platform/ScriptResponder.h"
#include "tools/ToolDg.h"
#include "tools/ToolLibFile.h"

namespace {

// Answers the operation's dialog once (Setup, then OK as the user clicks it) and any
// later showing of it with Cancel; collects every message and every error list line.
class TToldResponder : public TScriptResponder {
public:
    std::string Dialog;
    std::function<void(TForm&)> Setup;
    bool ClickOk = true;
    int Showings = 0;
    std::vector<std::string> Told;

    int ShowModal(TForm& F) override {
        Shown.push_back("modal:" + F.Name);
        F.DoShow();
        int r = mrOk;
        if (F.Name == Dialog) {
            if (Showings++ == 0) {
                if (Setup) Setup(F);
                if (ClickOk) F.ClickButton("BitBtnOK");
                else F.ModalResult = mrOk;  // the values as a job gives them: no field rule
            }
            r = mrCancel;
        } else if (const TMemo* L = F.Find<TMemo>("ErrorList")) {
            for (const std::string& Line : L->Lines) Told.push_back(Line);
        }
        if (F.ModalResult == mrNone) F.ModalResult = r;
        F.DoCloseQuery();
        F.DoClose();
        return F.ModalResult;
    }
    int MessageDlg(const std::string&, const std::string& Msg, TMsgDlgType, uint16_t) override {
        Told.push_back(Msg);
        return mrOk;
    }
    std::string All() const {
        std::string S;
        for (const std::string& T : Told) S += T + "\n";
        return S;
    }
};

class AskedOrToldTest : public ContourTest {
protected:
    void SetUp() override {
        ContourTest::SetUp();
        InitMaterial();
        InitTool();  // the shipped tools: a 45 degree point, upper diameter 3, Ap 10 % of the lower one
        Glob.AutoApplyToolOpen = true;
    }
};

// The tools of the rows, made from the shipped one of layer 1.
void Shipped(Extended Ds) { Glob.Tool[1].SpodniPrumer = Ds; }
void Ball(Extended R) {
    TTool& T = Glob.Tool[1];
    T.ToolType = 3;
    T.SpodniPrumer = 0;
    T.Radius = R;
    T.UhelSpicky = 0;
    T.HorniPrumer = 2 * R;
}
void Mill(Extended D, Extended ApMm) {
    TTool& T = Glob.Tool[1];
    T.ToolType = 1;
    T.SpodniPrumer = T.HorniPrumer = D;
    T.Radius = T.UhelSpicky = 0;
    T.Material.Tech.ApPercent = false;
    T.Material.Tech.Ap = ApMm;
}

// An outline on layer 1, selected: a rectangle (0,0)-(40,30), drawn counter-clockwise or
// clockwise, its last corner short of the start by Gap (0: closed).
TObjHeader* Outline(bool Cw, Extended Gap) {
    std::vector<Osy> P = {{0, 0}, {40, 0}, {40, 30}, {0, 30}};
    if (Cw) std::reverse(P.begin() + 1, P.end());
    StartObj(P[0]);
    for (size_t i = 1; i < P.size(); ++i) AddSeg(P[i], 0, CoordTol);
    const Osy Last = P.back();
    const Extended L = std::hypot(Last.x, Last.y);
    AddSeg(Gap > 0 ? Osy{Last.x * Gap / L, Last.y * Gap / L} : P[0], 0, CoordTol);
    TObjHeader* O = MakeObj(1, MainVars.DataStart, MainVars.DataEnd);
    O->Flags |= FlagSelected;
    return O;
}

// Signed distance of Q from the rectangle (0,0)-(40,30): positive outside.
Extended FromRect(const Osy& Q) {
    const Extended dx = std::max({-Q.x, Extended(0), Q.x - 40}), dy = std::max({-Q.y, Extended(0), Q.y - 30});
    if (dx > 0 || dy > 0) return std::hypot(dx, dy);
    return -std::min({Q.x, 40 - Q.x, Q.y, 30 - Q.y});
}

// Least and largest distance of the points of an operation's paths (Childs: its
// children, paths or groups of them) from the rectangle.
std::pair<Extended, Extended> PathSpan(const std::vector<TObjHeader*>& Childs) {
    Extended Lo = 1e9, Hi = -1e9;
    std::vector<TObjHeader*> Ps;
    for (TObjHeader* C : Childs) {
        if (C->Type == ObjGroup)
            for (TObjHeader* p = AsGroup(C)->First; p; p = p->Next) Ps.push_back(p);
        else
            Ps.push_back(C);
    }
    for (TObjHeader* P : Ps)
        for (const Osy& Q : SamplePath(P, 8)) Lo = std::min(Lo, FromRect(Q)), Hi = std::max(Hi, FromRect(Q));
    return {Lo, Hi};
}

TEST_F(AskedOrToldTest, EveryRowIsMadeAsAskedOrToldWhatKeepsIt) {
    struct TRow {
        const char* Name;
        const char* Command;  // CONTOUR, MEANDR or SURFACE
        std::function<void()> Tool;
        std::function<void()> Geometry;
        const char* Depth;
        const char* Side;     // the dialog's side button, or null
        const char* Overlap;  // pocket and surfacing overlap, or null
        bool ClickOk;         // OK clicked (the fields' rules read them) or the values taken as a job gives them
        std::vector<const char*> Told;  // empty: made as asked; else each named in what the user is told
        // Made: the least and the largest distance of the paths from the outline (outside
        // positive); NaN: not looked at (a pocket's passes sweep the inside).
        Extended Lo = 0, Hi = 0;
    };
    const auto Rect = [] { Outline(false, 0); };
    const auto Small = [] { AddRect({0, 0}, {2, 2}, true); };
    const std::vector<TRow> Rows = {
        // A depth step that computes to 0: 10 % of a lower diameter of 0, or an Ap of 0.
        {"V-bit Ds 0, 10 %", "CONTOUR", [] { Shipped(0); }, Rect, "3", "RBtnOutside", nullptr, true,
         {"Ap - Max. hloubka", "Ds = Spodní průměr", "10 %"}},
        {"ball Ds 0, 10 %", "MEANDR", [] { Ball(1); }, Rect, "3", nullptr, "0", true,
         {"Ap - Max. hloubka", "Ds = Spodní průměr"}},
        {"mill, Ap 0 mm", "SURFACE", [] { Mill(2, 0); }, Rect, "3", "RBtnInside", "0", true,
         {"Ap - Max. hloubka", "je 0 mm"}},
        // 256 passes of 0.01 mm: one past the table; 255 fit.
        {"256 passes", "CONTOUR", [] { Mill(2, 0.01L); }, Rect, "2.56", "RBtnOutside", nullptr, true,
         {"nejvýše 255", "Ap alespoň 0,011 mm"}},
        {"256 passes", "MEANDR", [] { Mill(2, 0.01L); }, Rect, "2.56", nullptr, "0", true, {"nejvýše 255"}},
        {"256 passes", "SURFACE", [] { Mill(2, 0.01L); }, Rect, "2.56", "RBtnInside", "0", true, {"nejvýše 255"}},
        {"255 passes", "CONTOUR", [] { Mill(2, 0.01L); }, Rect, "2.55", "RBtnOutside", nullptr, true, {}, 1, 1},
        // The shipped point with the cutter's diameter typed as its lower one: the part is
        // not cut into by what the upper diameter lacks.
        {"shipped, Ds 6", "CONTOUR", [] { Shipped(6); }, Rect, "1", "RBtnOutside", nullptr, true, {}, 3, 3},
        {"shipped, Ds 6", "MEANDR", [] { Shipped(6); }, Rect, "1", nullptr, "1", true, {}, NAN, -3},
        // An outline left open by 0.3 mm: outside and inside as the user sees them,
        // whichever way it was drawn.
        {"open 0.3, cw", "CONTOUR", [] { Mill(2, 1); }, [] { Outline(true, 0.3L); }, "1", "RBtnOutside",
         nullptr, true, {}, 1, 1},
        {"open 0.3, ccw", "CONTOUR", [] { Mill(2, 1); }, [] { Outline(false, 0.3L); }, "1", "RBtnOutside",
         nullptr, true, {}, 1, 1},
        {"open 0.3, cw", "CONTOUR", [] { Mill(2, 1); }, [] { Outline(true, 0.3L); }, "1", "RBtnInside", nullptr,
         true, {}, -1, -1},
        // An area the tool does not enter.
        {"area below the tool", "SURFACE", [] { Mill(3, 1); }, Small, "1", "RBtnInside", "0", true,
         {"Nástroj se nevejde do 1 objektů"}},
        // A negative overlap: the dialog names it, and a job's value is refused as well.
        {"overlap -1", "SURFACE", [] { Mill(1, 1); }, Rect, "1", "RBtnInside", "-1", true,
         {"Přesah: \"-1\" musí být nejméně 0"}},
        {"overlap -1 of a job", "SURFACE", [] { Mill(1, 1); }, Rect, "1", "RBtnInside", "-1", false,
         {"Špatně definovaný přesah", "nejméně 0 mm"}},
        // A tool of diameter 0 surfaces no width: what keeps it is named.
        {"ball Ds 0", "SURFACE", [] { Ball(1); }, Rect, "0.2", "RBtnInside", "0", true,
         {"Velký přesah", "spodní průměr 0 mm"}},
    };
    const std::string Dialog[] = {"ContourDialog", "FillDialog", "SurfaceDialog"};
    for (const TRow& Row : Rows) {
        SCOPED_TRACE(std::string(Row.Command) + ": " + Row.Name + (Row.Side ? std::string(" ") + Row.Side : ""));
        InitTool();
        Row.Tool();
        // Each row is an operation of its own: an earlier row's operation on the layer would
        // be named as one the row's depth changes.
        InitCamOps();
        for (TObjHeader* p = MainVars.DataStart; p; p = p->Next) p->Flags &= uint8_t(~FlagSelected);
        Row.Geometry();
        const auto Passes = Glob.Tool[1].Pruchod;
        const int Ops = OpList.CamCnt;
        TToldResponder T;
        const int Kind = std::string(Row.Command) == "CONTOUR" ? 0 : std::string(Row.Command) == "MEANDR" ? 1 : 2;
        T.Dialog = Dialog[Kind];
        T.ClickOk = Row.ClickOk;
        T.Setup = [&Row, Kind](TForm& F) {
            F.Find<TEdit>("EditDepth")->Text = Row.Depth;
            if (Row.Side) F.Find<TControl>(Row.Side)->Click();
            if (Kind == 1) F.Find<TControl>("RBtnSingleTool")->Click(), F.Find<TEdit>("EditAllError")->Text = "0";
            if (Kind == 2) F.Find<TEdit>("EditDistOver")->Text = "0";
            if (Row.Overlap) F.Find<TEdit>(Kind == 1 ? "EditPresahSrafMm" : "EditPresahSraf")->Text = Row.Overlap;
        };
        Run({Row.Command, ""});
        const std::string Said = T.All();
        if (!Row.Told.empty()) {
            for (const char* Part : Row.Told) EXPECT_NE(Said.find(Part), std::string::npos) << Part << "\n" << Said;
            EXPECT_EQ(OpList.CamCnt, Ops) << Said;
            EXPECT_TRUE(Glob.Tool[1].Pruchod == Passes) << "the passes stay as they were";
            continue;
        }
        // Made as asked: one operation, passes down to the depth, the paths where the tool belongs.
        EXPECT_EQ(Said, "");
        ASSERT_EQ(OpList.CamCnt, Ops + (Kind == 1 ? 3 : 1));
        Extended Deepest = 0;
        ASSERT_TRUE(MaxDepth(1, Deepest, false));
        EXPECT_NEAR(double(Deepest), std::stod(Row.Depth), 1e-9);
        const auto [Lo, Hi] = PathSpan(Childs(Ops));
        if (!std::isnan(double(Row.Lo))) EXPECT_NEAR(double(Lo), double(Row.Lo), 1e-6);
        if (!std::isnan(double(Row.Hi))) EXPECT_NEAR(double(Hi), double(Row.Hi), 1e-6);
    }
}

}  // namespace
