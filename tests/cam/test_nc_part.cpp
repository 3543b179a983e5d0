// Jobs made as a user makes them (drawing, CONTOUR, MEANDR, SURFACE with their
// dialogs), exported to G-code, run through the standard interpreter and judged against
// the drawn part with GEOS: no tool disc enters the part, pockets and surfaces are cut
// wherever the tool reaches, contours touch every wall they can reach, every plunge
// stays in what is cut away, and the deepest Z is the deepest pass. The same jobs are
// exported to every other control and read back by that control's reader.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <set>

#include "ContourFixture.h"
#include "cam/CamOpList.h"
#include "cam/ErrorDg.h"
#include "commands/TellFile.h"
#include "core/Builder.h"
#include "core/Glob.h"
#include "core/MainVars.h"
#include "core/ParText.h"
#include "core/UniGeom.h"
#include "core/UniPline.h"
#include "core/UniText.h"
#include "formats/SafeFile.h"
#include "output/Comagrav.h"
#include "output/GcodeProfiles.h"
#include "output/NcOut.h"
#include "output/Sinumeric802.h"
#include "commands/SinumericDg.h"
#include "output/UniGravoGraph.h"
#include "output/UniMcr.h"
#include "output/UniNcp.h"
#include "shell/ViewDg.h"
#include "support/NcControls.h"
#include "support/NcNpmJudge.h"
#include "support/NcPartCheck.h"
#include "tools/ToolLibFile.h"

namespace {

using TSetup = std::function<void(TForm&)>;

class NcPartTest : public ContourTest {
protected:
    void SetUp() override {
        ContourTest::SetUp();
        InitMaterial();
        SafeFileDiskFree = [](const std::string&) { return int64_t(1) << 40; };
        Glob.SpolParObr.PrejezdNadMat = 5;
        Glob.SpolParObr.PrejezdNadUpin = 10;
        Glob.SpolParObr.DepthToPlunge = 0.5L;
        Glob.TabLayer[PartLayer].Show = true;
        for (int La : {1, 2}) {
            Glob.TabLayer[La].Show = true;
            Tool(La, TToolShape::Cylinder(2), {1});
        }
    }

public:
    // Tool layer La: the shape, passes at the given depths, feed 10 mm/s, plunges at
    // 2 mm/s; the program calls it T<La>.
    static TTool& Tool(int La, const TToolShape& S, std::initializer_list<Extended> Depths) {
        TTool& T = Glob.Tool[La];
        const bool Cone = S.AngleDeg > 0, Ball = S.Ball > 0;
        T.ToolType = Cone ? 2 : Ball ? 3 : 1;
        T.SpodniPrumer = S.TipDiam;
        T.HorniPrumer = S.TopDiam;
        T.Radius = S.Ball;
        T.UhelSpicky = S.AngleDeg;
        T.Tnum = La;
        T.Obrob = CelyPruchod;
        T.Pruchod.fill(TPruchod{-1, -1, 10, 12000});
        int i = 1;
        for (Extended d : Depths) T.Pruchod[i++].Hloubka = d;
        for (TToolPlunge& p : T.Material.Zapich) {
            p.Method = 0;
            p.FeedTime = 2;
            p.FeedPercent = false;
        }
        return T;
    }
    // The part is drawn on a layer without a tool, so that only the paths are cut.
    static constexpr int PartLayer = LayerOrig;
    static TObjHeader* Selected(TObjHeader* P) {
        P->Flags |= FlagSelected;
        P->Layer = PartLayer;
        return P;
    }
    static TObjHeader* RoundRect(Osy A, Osy B, Extended R) {
        StartObj({A.x + R, A.y});
        AddSeg({B.x - R, A.y}, 0, CoordTol);
        AddSeg({B.x, A.y + R}, GeomPi2, CoordTol);
        AddSeg({B.x, B.y - R}, 0, CoordTol);
        AddSeg({B.x - R, B.y}, GeomPi2, CoordTol);
        AddSeg({A.x + R, B.y}, 0, CoordTol);
        AddSeg({A.x, B.y - R}, GeomPi2, CoordTol);
        AddSeg({A.x, A.y + R}, 0, CoordTol);
        AddSeg({A.x + R, A.y}, GeomPi2, CoordTol);
        TObjHeader* P = MakeObj(1, MainVars.DataStart, MainVars.DataEnd);
        EnPline.OpenPline(P);
        return Selected(P);
    }
    static TObjHeader* Circle(Osy C, Extended R) {
        EnPline.CircleAdd(C, R, 1, MainVars.DataStart, MainVars.DataEnd);
        return Selected(MainVars.DataEnd);
    }
    static TObjHeader* Rect(Osy A, Osy B) { return Selected(AddRect(A, B, true)); }
    // A closed chain of Count arcs of different radii between points on a circle of
    // radius R round C: each arc bulges out by its own included angle.
    static TObjHeader* Scallops(Osy C, Extended R, int Count) {
        const auto At = [&](int k) {
            const Extended a = 2 * GeomPi * k / Count;
            return Osy{C.x + R * std::cos(a), C.y + R * std::sin(a)};
        };
        StartObj(At(0));
        for (int k = 1; k <= Count; ++k) AddSeg(At(k % Count), 0.3L + 0.9L * ((k * 7) % Count) / Count, CoordTol);
        TObjHeader* P = MakeObj(1, MainVars.DataStart, MainVars.DataEnd);
        EnPline.OpenPline(P);
        return Selected(P);
    }
    // A circle of radius R round C drawn as arcs of the given sweeps (degrees, anticlockwise
    // from the rightmost point), closed by a line where they fall short of a full turn.
    static TObjHeader* CircleOfArcs(Osy C, Extended R, std::initializer_list<Extended> Sweeps) {
        const auto At = [&](Extended Deg) {
            const Extended a = Deg / 180 * GeomPi;
            return Osy{C.x + R * std::cos(a), C.y + R * std::sin(a)};
        };
        StartObj(At(0));
        Extended Deg = 0;
        for (Extended s : Sweeps) {
            Deg += s;
            AddSeg(At(Deg), s / 180 * GeomPi, CoordTol);
        }
        if (Deg < 360) AddSeg(At(0), 0, CoordTol);
        TObjHeader* P = MakeObj(1, MainVars.DataStart, MainVars.DataEnd);
        EnPline.OpenPline(P);
        return Selected(P);
    }
    // A star of Points tips at radius Outer round C (the first straight up), its notches
    // at radius Inner.
    static TObjHeader* Star(Osy C, Extended Outer, Extended Inner, int Points) {
        const auto At = [&](int k) {
            const Extended a = GeomPi2 + GeomPi * k / Points, r = k % 2 ? Inner : Outer;
            return Osy{C.x + r * std::cos(a), C.y + r * std::sin(a)};
        };
        StartObj(At(0));
        for (int k = 1; k <= 2 * Points; ++k) AddSeg(At(k % (2 * Points)), 0, CoordTol);
        TObjHeader* P = MakeObj(1, MainVars.DataStart, MainVars.DataEnd);
        EnPline.OpenPline(P);
        return Selected(P);
    }
    // SURFACE of the selection along X, on the outline or outside it by DistOver.
    void SurfaceOf(const char* Edge, const char* DistOver, const char* Overlap) {
        R->ExpectModal("SurfaceDialog", [=](TForm& F) {
            F.Find<TControl>(Edge)->Click();
            F.Find<TControl>("EditDistOver")->Text = DistOver;
            F.Find<TControl>("EditPresahSraf")->Text = Overlap;
            F.Find<TControl>("RbtnAlongX")->Click();
            F.ClickButton("BitBtnOK");
            return mrOk;
        });
        Run({"SURFACE", ""});
        EXPECT_TRUE(R->Done());
    }
    void Type(const std::vector<std::string>& Lines) { Run(Lines); }
    TScriptResponder& Answers() { return *R; }
    // CONTOUR of the selection on one side, climb milling, with the given allowance.
    void ContourOn(const char* Side, const char* Allowance, const TSetup& More = nullptr) {
        Contour([=](TForm& F) {
            F.Find<TControl>(Side)->Click();
            F.Find<TControl>("RBtnSousledne")->Click();
            F.Find<TControl>("EditPridavek")->Text = Allowance;
            if (More) More(F);
        });
    }
    static TSetup Leads(const char* Radius) {
        return [=](TForm& F) {
            F.Find<TControl>("RBtnToolTang")->Click();
            F.Find<TCheckBox>("ChBoxTgIn")->Checked = true;
            F.Find<TCheckBox>("ChBoxTgOut")->Checked = true;
            F.Find<TControl>("EditTangRad")->Text = Radius;
            F.Find<TControl>("EditTangAngle")->Text = "90";
        };
    }
    static TSetup Corners3D() {
        return [](TForm& F) {
            F.Find<TControl>("ChBoxInsideRevers")->Click();
            F.Find<TCheckBox>("ChBox3DCorner")->Checked = true;
            F.Find<TControl>("Edit3DAngle")->Text = "170";
        };
    }
    // MEANDR of the selection with one tool (Fill: "RBtnMeandr" or "RBtnOffset").
    void PocketOf(const char* Fill, const char* Overlap, const TSetup& More = nullptr) {
        R->ExpectModal("FillDialog", [=](TForm& F) {
            F.Find<TControl>(Fill)->Click();
            F.Find<TControl>("RBtnSingleTool")->Click();
            F.Find<TControl>("EditPresahSrafMm")->Text = Overlap;
            F.Find<TControl>("EditUhelSraf")->Text = "0";
            F.Find<TControl>("EditPridSrafMm")->Text = "0";
            F.Find<TControl>("EditAllError")->Text = "0";
            if (More) More(F);
            F.ClickButton("BitBtnOK");
            return mrOk;
        });
        Run({"MEANDR", ""});
        EXPECT_TRUE(R->Done());
    }
    static TSetup RoughPlunge(const char* Method) {
        return [=](TForm& F) { F.Find<TControl>(std::string(Method) + "Rough")->Click(); };
    }

    std::vector<std::string> NcErrors;
    // Exports the job and runs it on the machine.
    TMachineRun Machine() {
        const std::string Nc = Dir() + "/job.nc";
        // The export's list of what it could not do as asked (a plunge it replaced).
        R->ExpectModal("ErrorDialog", [this](TForm&) {
            NcErrors = ErrorDialog->ErrorList->Lines;
            return mrOk;
        });
        EXPECT_TRUE(TellWrite(SaveNc(Nc, true)));
        TMachineRun Run = RunOnMachine(Nc, Dir());
        EXPECT_TRUE(Run.Ok) << Run.Messages;
        return Run;
    }
};

struct TRow {
    const char* Name;
    std::function<void(NcPartTest&)> Make;  // draws the part and makes the operation
    TPartJob Job;                           // without the outlines: operation 0's sources
    const char* Pending = nullptr;          // a fault being mended elsewhere: the check finds it
    const char* Logs = nullptr;             // the start of a log line the job must write
};

const TToolShape Cyl6 = TToolShape::Cylinder(6), Cyl2 = TToolShape::Cylinder(2), Ball4 = TToolShape::BallNose(4),
                 Vee = TToolShape::Cone(0.2, 60, 6);

TPartJob Walls(bool Inside, double Allowance, const TToolShape& S, double Deepest) {
    TPartJob J;
    J.WasteInside = Inside;
    J.Allowance = Allowance;
    J.Tools = {{1, S}};
    J.Deepest = Deepest;
    J.Walls = true;
    return J;
}
TPartJob Area(const std::map<int, TToolShape>& Tools, double Deepest, double Allowance = 0) {
    TPartJob J;
    J.Tools = Tools;
    J.Deepest = Deepest;
    J.Allowance = Allowance;
    J.Cover = true;
    return J;
}

const std::vector<TRow>& Rows() {
    using T = NcPartTest;
    static const std::vector<TRow> rows = {
        {"WindowFromInsideSharpCorners",
         [](T& t) {
             T::Tool(1, Cyl6, {0.5, 1});
             T::Rect({0, 0}, {30, 20});
             t.ContourOn("RBtnInside", "0");
         },
         Walls(true, 0, Cyl6, 1)},
        {"WindowFromInsideWithLeadsAtACorner",
         [](T& t) {
             T::Tool(1, Cyl6, {1});
             T::Rect({0, 0}, {30, 20});
             t.ContourOn("RBtnInside", "0", T::Leads("2"));
         },
         Walls(true, 0, Cyl6, 1), nullptr, "CAM:Lead moved to"},
        {"NarrowSlotFromInsideWithLeadsShrunk",
         [](T& t) {
             T::Tool(1, Cyl2, {1});
             T::Rect({0, 0}, {30, 4});
             t.ContourOn("RBtnInside", "0", T::Leads("3"));
         },
         Walls(true, 0, Cyl2, 1), nullptr, "CAM:Lead radius reduced to"},
        {"BlockFromOutsideWithLeadsAndAllowance",
         [](T& t) {
             T::Tool(1, Cyl6, {0.6, 1.2});
             T::Rect({0, 0}, {30, 20});
             t.ContourOn("RBtnOutside", "0.5", T::Leads("2"));
         },
         Walls(false, 0.5, Cyl6, 1.2)},
        {"RoundedWindowWithLeadsRampedPasses",
         [](T& t) {
             TTool& Tl = T::Tool(1, Cyl2, {0.5, 1, 1.5});
             Tl.Material.Zapich[poContour].Method = 2;
             Tl.Material.Zapich[poContour].RampAngle = 5;
             Tl.Material.Zapich[poContour].RampLength = 8;
             T::RoundRect({0, 0}, {30, 20}, 4);
             t.ContourOn("RBtnInside", "0", T::Leads("2"));
         },
         Walls(true, 0, Cyl2, 1.5)},
        {"RoundedBlockFromOutsideDescending",
         [](T& t) {
             TTool& Tl = T::Tool(1, Cyl6, {0.5, 1});
             Tl.Material.Zapich[poContour].Method = 3;
             Tl.Material.Zapich[poContour].SpiralAngle = 3;
             T::RoundRect({0, 0}, {30, 20}, 3);
             t.ContourOn("RBtnOutside", "0");
         },
         Walls(false, 0, Cyl6, 1)},
        {"CircleFromOutsideWithLeads",
         [](T& t) {
             T::Tool(1, Cyl6, {1});
             T::Circle({10, 10}, 6);
             t.ContourOn("RBtnOutside", "0.2", T::Leads("2"));
         },
         Walls(false, 0.2, Cyl6, 1)},
        {"CircleFromInsideBallNose",
         [](T& t) {
             T::Tool(1, Ball4, {0.5, 1.5});
             T::Circle({10, 10}, 8);
             t.ContourOn("RBtnInside", "0", T::Leads("1"));
         },
         Walls(true, 0, Ball4, 1.5)},
        {"BallNosePocketAroundAnIsland",
         [](T& t) {
             T::Tool(1, Ball4, {0.5, 1});
             T::Rect({0, 0}, {24, 16});
             T::Rect({9, 6}, {14, 10});
             t.PocketOf("RBtnMeandr", "1");
         },
         Area({{1, Ball4}}, 1)},
        {"WindowWithVBitAnd3DCorners",
         [](T& t) {
             T::Tool(1, Vee, {1});
             T::Rect({0, 0}, {20, 12});
             t.ContourOn("RBtnInside", "0", T::Corners3D());
         },
         Walls(true, 0, Vee, 1)},
        {"WindowWithCylinderAnd3DCorners",
         [](T& t) {
             T::Tool(1, Cyl2, {1});
             T::Rect({0, 0}, {20, 12});
             t.ContourOn("RBtnInside", "0", T::Corners3D());
         },
         Walls(true, 0, Cyl2, 1), nullptr, "CAM:3D corners limited by the tool's shape"},
        {"VBitMeanderWith3DCorners",
         [](T& t) {
             T::Tool(1, Vee, {1});
             T::Rect({0, 0}, {20, 12});
             t.PocketOf("RBtnMeandr", "0.05", [](TForm& F) {
                 F.Find<TCheckBox>("ChBox3DCorner")->Checked = true;
                 F.Find<TControl>("Edit3DAngle")->Text = "170";
             });
         },
         Area({{1, Vee}}, 1), nullptr, "CAM:Creating 3D finish Start"},
        {"MeanderAroundAnIslandRamped",
         [](T& t) {
             T::Tool(1, Cyl2, {0.5, 1});
             T::Rect({0, 0}, {20, 14});
             T::Rect({7, 5}, {12, 9});
             t.PocketOf("RBtnMeandr", "0.5", T::RoughPlunge("RBtnToolRamp"));
         },
         Area({{1, Cyl2}}, 1)},
        {"OffsetFillAroundTwoIslands",
         [](T& t) {
             T::Tool(1, Cyl2, {0.4, 0.8, 1.2});
             T::Rect({0, 0}, {24, 16});
             T::Rect({3, 3}, {7, 7});
             T::Rect({14, 5}, {19, 11});
             t.PocketOf("RBtnOffset", "0.6");
         },
         Area({{1, Cyl2}}, 1.2)},
        {"OffsetFillAroundAnIsland",
         [](T& t) {
             T::Tool(1, Cyl2, {0.4, 0.8});
             T::Rect({0, 0}, {20, 14});
             T::Rect({7, 5}, {12, 9});
             t.PocketOf("RBtnOffset", "0.6");
         },
         Area({{1, Cyl2}}, 0.8)},
        {"MeanderWithAHelixPlungeAtEveryPass",
         [](T& t) {
             TTool& Tl = T::Tool(1, Cyl2, {0.5, 1, 1.5});
             Tl.Material.Zapich[poPoint].SpiralRad = 1.8;
             Tl.Material.Zapich[poPocketRough].SpiralPitch = 0.5;
             T::Rect({0, 0}, {20, 14});
             T::Rect({7, 5}, {12, 9});
             t.PocketOf("RBtnMeandr", "0.5", T::RoughPlunge("RBtnToolSpiral"));
         },
         Area({{1, Cyl2}}, 1.5)},
        {"HelixWithoutRoomPlungesVertically",
         [](T& t) {
             TTool& Tl = T::Tool(1, Cyl2, {1});
             Tl.Material.Zapich[poPoint].SpiralRad = 6;
             Tl.Material.Zapich[poPocketRough].SpiralPitch = 0.5;
             T::Rect({0, 0}, {30, 5});
             t.PocketOf("RBtnMeandr", "0.5", T::RoughPlunge("RBtnToolSpiral"));
         },
         Area({{1, Cyl2}}, 1), nullptr, "Out:No room for the helix"},
        {"RoundPocketWithARoundIsland",
         [](T& t) {
             T::Tool(1, Cyl2, {1});
             T::Circle({0, 0}, 10);
             T::Circle({2, 1}, 3);
             t.PocketOf("RBtnMeandr", "0.5");
         },
         Area({{1, Cyl2}}, 1)},
        {"PocketWideningANarrowCorridor",
         [](T& t) {
             T::Tool(1, Cyl2, {1});
             StartObj({0, 0});
             for (const Osy& P : std::vector<Osy>{{10, 0}, {10, 4}, {30, 4}, {30, 0}, {40, 0}, {40, 10}, {30, 10},
                                                  {30, 5.9L}, {10, 5.9L}, {10, 10}, {0, 10}, {0, 0}})
                 AddSeg(P, 0, CoordTol);
             EnPline.OpenPline(T::Selected(MakeObj(1, MainVars.DataStart, MainVars.DataEnd)));
             t.PocketOf("RBtnMeandr", "0.5", [](TForm& F) {
                 F.Find<TControl>("RBtnSingleToolErr")->Click();
                 F.Find<TControl>("EditThinError")->Text = "0.5";
             });
         },
         [] {
             TPartJob J = Area({{1, Cyl2}}, 1);
             J.Widen = 0.05;  // the centre line of the 1.9 mm corridor
             return J;
         }()},
        {"RestMachiningWithTwoTools",
         [](T& t) {
             T::Tool(1, TToolShape::Cylinder(4), {0.5, 1});
             T::Tool(2, TToolShape::Cylinder(1), {0.5, 1});
             T::Rect({0, 0}, {30, 20});
             T::Rect({10, 3}, {20, 12});
             t.PocketOf("RBtnMeandr", "1", [](TForm& F) {
                 F.Find<TControl>("RBtnDoubleTool")->Click();
                 F.Find<TControl>("EditSmPresahSraf")->Text = "0.2";
                 F.Find<TControl>("EditSmPridSraf")->Text = "0";
                 F.Find<TControl>("EditSmUhelSraf")->Text = "90";
             });
         },
         Area({{1, TToolShape::Cylinder(4)}, {2, TToolShape::Cylinder(1)}}, 1)},
        {"RestToolAtTheDialogsDepth",
         [](T& t) {
             for (int La : {1, 2}) {
                 T::Tool(La, TToolShape::Cylinder(La == 1 ? 4 : 1), {1});
                 Glob.Tool[La].Material.Tech.Ap = 1;
                 Glob.Tool[La].Material.Tech.ApPercent = false;
             }
             Glob.AutoApplyToolOpen = true;
             T::Rect({0, 0}, {30, 20});
             T::Rect({10, 3}, {20, 12});
             t.PocketOf("RBtnMeandr", "1", [](TForm& F) {
                 F.Find<TControl>("EditDepth")->Text = "2";
                 F.Find<TControl>("RBtnDoubleTool")->Click();
                 F.Find<TControl>("EditSmPresahSraf")->Text = "0.2";
                 F.Find<TControl>("EditSmPridSraf")->Text = "0";
                 F.Find<TControl>("EditSmUhelSraf")->Text = "90";
             });
         },
         Area({{1, TToolShape::Cylinder(4)}, {2, TToolShape::Cylinder(1)}}, 2)},
        {"SurfacingInsideTheEdge",
         [](T& t) {
             T::Tool(1, Cyl6, {0.3});
             T::Rect({0, 0}, {40, 30});
             t.Answers().ExpectModal("SurfaceDialog", [](TForm& F) {
                 F.Find<TControl>("RBtnInside")->Click();
                 F.Find<TControl>("EditDistOver")->Text = "2";
                 F.Find<TControl>("EditPresahSraf")->Text = "1";
                 F.Find<TControl>("RbtnAlongX")->Click();
                 F.ClickButton("BitBtnOK");
                 return mrOk;
             });
             t.Type({"SURFACE", ""});
         },
         Area({{1, Cyl6}}, 0.3, 2)},
        {"TrueTypeTextPocket",
         [](T& t) {
             T::Tool(1, TToolShape::Cylinder(0.6), {0.3, 0.6});
             WorkText = ParText{};
             WorkText.Text = "Ko";
             WorkText.JmFontu = "DejaVu Sans";
             WorkText.Vyska = 8;
             WorkText.WidthFactor = 1;
             WorkText.Justify = JustifyTrueType;
             EnText.Add(T::PartLayer, MainVars.DataStart, MainVars.DataEnd, false);
             T::Selected(MainVars.DataEnd);
             t.Type({"TEXTTOPLINE", ""});
             for (TObjHeader* p = MainVars.DataStart; p; p = p->Next) p->Flags |= FlagSelected;
             t.PocketOf("RBtnOffset", "0.1");
         },
         Area({{1, TToolShape::Cylinder(0.6)}}, 0.6)},
        {"ChainOfArcsOfDifferentRadii",
         [](T& t) {
             T::Tool(1, Cyl2, {0.5, 1});
             T::Scallops({0, 0}, 15, 24);
             t.ContourOn("RBtnOutside", "0");
         },
         Walls(false, 0, Cyl2, 1)},
        {"TrueTypeTextContour",
         [](T& t) {
             T::Tool(1, TToolShape::Cylinder(0.4), {0.3});
             WorkText = ParText{};
             WorkText.Text = "S";
             WorkText.JmFontu = "DejaVu Sans";
             WorkText.Vyska = 12;
             WorkText.WidthFactor = 1;
             WorkText.Justify = JustifyTrueType;
             EnText.Add(T::PartLayer, MainVars.DataStart, MainVars.DataEnd, false);
             T::Selected(MainVars.DataEnd);
             t.Type({"TEXTTOPLINE", ""});
             for (TObjHeader* p = MainVars.DataStart; p; p = p->Next) p->Flags |= FlagSelected;
             t.ContourOn("RBtnOutside", "0");
         },
         Walls(false, 0, TToolShape::Cylinder(0.4), 0.3)},
        // The first tool is named with the second layer's number, the second has no
        // number in its name: the Datron program must not call both by one number.
        {"TwoToolsOneNamedWithTheOthersNumber",
         [](T& t) {
             T::Tool(1, TToolShape::Cylinder(4), {0.5, 1}).JmNastroje = "N2 fréza";
             T::Tool(2, TToolShape::Cylinder(1), {0.5, 1}).JmNastroje = "rytec";
             T::Rect({0, 0}, {30, 20});
             T::Rect({10, 3}, {20, 12});
             t.PocketOf("RBtnMeandr", "1", [](TForm& F) {
                 F.Find<TControl>("RBtnDoubleTool")->Click();
                 F.Find<TControl>("EditSmPresahSraf")->Text = "0.2";
                 F.Find<TControl>("EditSmPridSraf")->Text = "0";
                 F.Find<TControl>("EditSmUhelSraf")->Text = "90";
             });
         },
         Area({{1, TToolShape::Cylinder(4)}, {2, TToolShape::Cylinder(1)}}, 1)},
        {"VBitPocketDeeperThanTheToolsPasses",
         [](T& t) {
             T::Tool(1, Vee, {1});
             Glob.AutoApplyToolOpen = true;
             Glob.Tool[1].Material.Tech.Ap = 3;
             Glob.Tool[1].Material.Tech.ApPercent = false;
             T::Rect({0, 0}, {8, 6});
             t.PocketOf("RBtnMeandr", "0.05", [](TForm& F) { F.Find<TControl>("EditDepth")->Text = "3"; });
         },
         Area({{1, Vee}}, 3)},
        // Arcs at the edges of what the controls take: a circle drawn as one nearly full
        // arc closed by a line shorter than the output's step, or by one a little longer;
        // circles of a nearly full arc and a tiny one.
        {"CircleAsOneNearlyFullArcAndATinyLine",
         [](T& t) {
             T::Tool(1, Cyl2, {1});
             T::CircleOfArcs({30, 20}, 10, {359.999L});
             t.ContourOn("RBtnOutside", "0");
         },
         Walls(false, 0, Cyl2, 1)},
        {"CircleAsOneNearlyFullArcAndAShortLine",
         [](T& t) {
             T::Tool(1, Cyl2, {1});
             T::CircleOfArcs({30, 20}, 10, {359.914L});
             t.ContourOn("RBtnOutside", "0");
         },
         Walls(false, 0, Cyl2, 1)},
        {"CircleAsArcsOf359_9And0_1Degrees",
         [](T& t) {
             T::Tool(1, Cyl2, {1});
             T::CircleOfArcs({80, 20}, 6, {359.9L, 0.1L});
             t.ContourOn("RBtnOutside", "0");
         },
         Walls(false, 0, Cyl2, 1)},
        {"CircleAsArcsOf359_99And0_01Degrees",
         [](T& t) {
             T::Tool(1, Cyl2, {1});
             T::CircleOfArcs({80, 20}, 6, {359.99L, 0.01L});
             t.ContourOn("RBtnOutside", "0");
         },
         Walls(false, 0, Cyl2, 1)},
        {"StarSurfacedWithItsTips",
         [](T& t) {
             T::Tool(1, Cyl6, {0.3});
             T::Star({30, 40}, 15, 6, 5);
             t.SurfaceOf("RbtnEdge", "0", "1");
         },
         Area({{1, Cyl6}}, 0.3, -3)},  // the tool's centre runs on the outline
        // Inside a chain of 100 arcs of radius 0.05-0.2: paths of smaller arcs still and
        // the tool's corner arcs between them, a few grid steps of the engraver round.
        {"ChainOfSmallArcsFromInside",
         [](T& t) {
             T::Tool(1, TToolShape::Cylinder(0.1), {0.2});
             T::Scallops({0, 0}, 1, 100);
             t.ContourOn("RBtnInside", "0");
         },
         Walls(true, 0, TToolShape::Cylinder(0.1), 0.2)},
        {"SixtyArcsOfRadius500",
         [](T& t) {
             T::Tool(1, Cyl2, {1});
             // Vertices at uneven angles round a ring, so that the arcs' angles are no
             // round numbers; every arc has a radius of 500.
             const auto At = [](int k) {
                 const Extended a = 2 * GeomPi * (k + 0.37L * std::sin(k * 1.7L)) / 60;
                 return Osy{50 * std::cos(a), 50 * std::sin(a)};
             };
             StartObj(At(0));
             for (int k = 1; k <= 60; ++k) {
                 const Osy A = At(k - 1), B = At(k % 60);
                 AddSeg(B, 2 * std::asin(Dist(A, B) / 1000), CoordTol);
             }
             TObjHeader* P = MakeObj(1, MainVars.DataStart, MainVars.DataEnd);
             EnPline.OpenPline(P);
             T::Selected(P);
             t.ContourOn("RBtnOutside", "0");
         },
         Walls(false, 0, Cyl2, 1)},
        // Round islands 0.41 mm apart, a hair over the tool's diameter (at exactly one
        // diameter the pocket is refused as too narrow for the tool).
        {"PocketWithIslandsOneToolDiameterApart",
         [](T& t) {
             T::Tool(1, TToolShape::Cylinder(0.4), {0.2});
             T::Rect({0, 0}, {6, 4});
             T::Circle({2, 2}, 0.8L);
             T::Circle({4.01L, 2}, 0.8L);
             t.PocketOf("RBtnOffset", "0.1");
         },
         Area({{1, TToolShape::Cylinder(0.4)}}, 0.2)},
    };
    return rows;
}

void PrintTo(const TRow& R, std::ostream* Os) { *Os << R.Name; }

class NcPartCheck : public NcPartTest, public ::testing::WithParamInterface<TRow> {};

TEST_P(NcPartCheck, ProgramKeepsToThePart) {
    const TRow& Row = GetParam();
    Row.Make(*this);
    ASSERT_GE(OpList.CamCnt, 1);
    TPartJob Job = Row.Job;
    for (TObjHeader* p : Parents(0))
        if (p->Type == ObjPline) Job.Outlines.push_back(p);
    const TMachineRun Run = Machine();
    const TPartReport Rep = CheckAgainstPart(Run, Job);
    std::string Faults;
    for (const std::string& f : Rep.Faults) Faults += f + "\n";
    for (const std::string& e : NcErrors) Faults += "(export: " + e + ")\n";
    if (Row.Pending) {
        EXPECT_FALSE(Rep.Faults.empty()) << "mended (" << Row.Pending << "): turn this row on";
        GTEST_SKIP() << "expected to fail until mended: " << Row.Pending << "\n" << Faults;
    }
    EXPECT_TRUE(Rep.Faults.empty()) << Faults << "gouge " << Rep.Gouge << " at " << Rep.GougeAt;
    if (Row.Logs) {
        bool Found = false;
        for (const std::string& L : TCmdHarness::LogTexts()) Found = Found || L.rfind(Row.Logs, 0) == 0;
        EXPECT_TRUE(Found) << Row.Logs;
    }
}

// The job saved and opened again (operations, their sources, layers and tools read back
// from the file) makes a program that keeps to the part just the same. The layers carry
// the names a started program gives them: the file names an object's layer by its name.
TEST_P(NcPartCheck, ReopenedJobKeepsToThePart) {
    const TRow& Row = GetParam();
    if (Row.Pending) GTEST_SKIP() << "expected to fail until mended: " << Row.Pending;
    if (!ViewDialog) CreateViewDialog();
    ViewDialog->InitView();
    Row.Make(*this);
    const int Ops = OpList.CamCnt;
    ASSERT_GE(Ops, 1);
    R->ExpectSave(InDir("part"));
    Run({"SAVEAS"});
    Run({"NEW"});
    ASSERT_EQ(OpList.CamCnt, 0);
    R->ExpectOpen(InDir("part.ydf"));
    Run({"OPEN"});
    ASSERT_EQ(OpList.CamCnt, Ops);
    TPartJob Job = Row.Job;
    for (TObjHeader* p : Parents(0))
        if (p->Type == ObjPline) Job.Outlines.push_back(p);
    const TPartReport Rep = CheckAgainstPart(Machine(), Job);
    std::string Faults;
    for (const std::string& f : Rep.Faults) Faults += f + "\n";
    EXPECT_TRUE(Rep.Faults.empty()) << Faults << "gouge " << Rep.Gouge << " at " << Rep.GougeAt;
}

// Answers every dialog of an export as its user would with OK, and keeps what the
// export's message list says.
class TExportAnswers : public TResponder {
public:
    TExportAnswers() : Previous(SetResponder(this)) {}
    ~TExportAnswers() override { SetResponder(Previous); }
    std::vector<std::string> Said;
    int ShowModal(TForm& Form) override {
        Form.DoShow();
        if (&Form == ErrorDialog)
            for (const std::string& l : ErrorDialog->ErrorList->Lines) Said.push_back(l);
        if (Form.ModalResult == mrNone) Form.ModalResult = mrOk;
        Form.DoCloseQuery();
        Form.DoClose();
        return Form.ModalResult;
    }
    int MessageDlg(const std::string&, const std::string& Msg, TMsgDlgType, uint16_t) override {
        Said.push_back(Msg);
        return mrOk;
    }
    bool OpenDialog(TOpenDialog&) override { return false; }
    bool SaveDialog(TSaveDialog&) override { return false; }
    bool ColorDialog(TColorDialog&) override { return false; }

private:
    TResponder* Previous;
};

// The job's program for one control, written by its export in the program folder and
// read back as that control reads it.
TMachineRun ExportFor(const TNcControlInfo& C, const std::string& Dir, std::vector<std::string>& Said) {
    namespace fs = std::filesystem;
    const std::string file = Dir + "/job" + C.Extension;
    fs::remove(Dir + "/Gcode.cfg");
    EXPECT_TRUE(WriteGcodeProfileFiles(Dir));
    if (C.Control == TNcControl::Grbl)
        fs::copy_file(Dir + "/" + GrblCfgName, Dir + "/Gcode.cfg", fs::copy_options::overwrite_existing);
    TExportAnswers answers;
    bool written = false;
    switch (C.Control) {
        case TNcControl::LinuxCnc:
        case TNcControl::Grbl: written = TellWrite(SaveNc(file, true)); break;
        case TNcControl::Isel: written = TellWrite(SaveNcp(file, true)); break;
        case TNcControl::Sinumerik:
            if (!SinumericDialog) CreateSinumericDialog();
            written = TellWrite(SaveMpf(file, true, SinumericDialog->Options()));
            break;
        case TNcControl::Datron: written = TellWrite(SaveMcr(file, true)); break;
        case TNcControl::Comagrav: written = TellWrite(SaveCnc(file, true)); break;
        case TNcControl::GravoGraph: written = TellWrite(SaveExp(file, true)); break;
    }
    EXPECT_TRUE(written);
    Said = answers.Said;
    return ReadBackProgram(C.Control, file, Dir);
}

// Every control's program of the job, read back by a reader written from that
// control's documentation: the tool keeps to the part as on the standard interpreter
// (GravoGraph to within its 1/40 mm step), lifts before it first moves across, cuts
// every pass of its tool at the job's feeds, leaves the spindle stopped, and on GRBL
// stops for each tool change and reads as the npm interpreter reads it.
TEST_P(NcPartCheck, EveryControlKeepsToThePart) {
    const TRow& Row = GetParam();
    if (Row.Pending) GTEST_SKIP() << "expected to fail until mended: " << Row.Pending;
    Row.Make(*this);
    ASSERT_GE(OpList.CamCnt, 1);
    TPartJob Job = Row.Job;
    for (TObjHeader* p : Parents(0))
        if (p->Type == ObjPline) Job.Outlines.push_back(p);
    TNcRules Rules;
    Rules.Clearance = double(Glob.SpolParObr.PrejezdNadMat);
    Rules.Feeds = {10, 2};
    Glob.SpolParObr.Rychloposuv = 50;  // Isel's program states its rapid feed
    for (const auto& [La, Shape] : Job.Tools) Glob.Tool[La].Dnum = 1;  // Sinumerik calls T<n>D1
    // The tools are numbered by their layers, and each layer's tool is a tool change.
    for (const auto& [La, Shape] : Job.Tools)
        for (int p = 1; p <= NcPassCount(Glob.Tool[La]); ++p)
            Rules.Passes[La].push_back(double(Glob.Tool[La].Pruchod[p].Hloubka));
    for (const TNcControlInfo& C : NcControls()) {
        SCOPED_TRACE(C.Name);
        std::vector<std::string> Said;
        const TMachineRun Run = ExportFor(C, Dir(), Said);
        std::string Faults;
        for (const std::string& s : Said) Faults += "(export: " + s + ")\n";
        ASSERT_TRUE(Run.Ok) << Run.Messages << Faults;
        TPartJob J = Job;
        J.Step = C.Step;
        const TPartReport Rep = CheckAgainstPart(Run, J);
        std::vector<std::string> All = Rep.Faults;
        for (const std::string& f : ControlFaults(C, Run, Rules)) All.push_back(f);
        // Each tool of the job is called by a number of its own.
        const std::set<int> Numbers(Run.ToolChanges.begin(), Run.ToolChanges.end());
        if (Numbers.size() < std::min(Run.ToolChanges.size(), Job.Tools.size()))
            All.push_back(std::to_string(Job.Tools.size()) + " tools called by " + std::to_string(Numbers.size()) +
                          " numbers");
        // The npm interpreter reads the GRBL program's moves as the suite's reader does, to
        // the profile's three decimals.
        if (C.Control == TNcControl::Grbl) {
            const TNpmRun npm = ReadWithNpm({ReadFile(Dir() + "/job" + C.Extension)});
            if (!npm.Ok) All.push_back("npm: " + npm.Messages);
            const std::vector<std::string> f =
                npm.Ok ? NpmDisagreements(npm.Programs[0], Run, 0.001) : std::vector<std::string>{};
            for (size_t k = 0; k < std::min<size_t>(f.size(), 5); ++k) All.push_back("npm: " + f[k]);
            if (f.size() > 5) All.push_back("npm: " + std::to_string(f.size()) + " moves apart in all");
        }
        for (const std::string& f : All) Faults += f + "\n";
        EXPECT_TRUE(All.empty()) << Faults << "gouge " << Rep.Gouge << " at " << Rep.GougeAt;
    }
}

// The check of every control finds a path 0.005 mm off (GravoGraph: beyond its 1/40 mm
// step), a first move across before the lift, and on GRBL a tool change without its
// stop: each program of a two-tool job passes, then fails when spoiled so.
TEST_F(NcPartTest, ControlCheckCatchesAShiftAMissingLiftAndAMissingStop) {
    const auto row = std::find_if(Rows().begin(), Rows().end(),
                                  [](const TRow& R) { return std::string(R.Name) == "RestMachiningWithTwoTools"; });
    ASSERT_NE(row, Rows().end());
    row->Make(*this);
    TPartJob Job = row->Job;
    for (TObjHeader* p : Parents(0))
        if (p->Type == ObjPline) Job.Outlines.push_back(p);
    TNcRules Rules;
    Rules.Clearance = double(Glob.SpolParObr.PrejezdNadMat);
    Rules.Feeds = {10, 2};
    Rules.Passes = {{1, {0.5, 1}}, {2, {0.5, 1}}};
    Glob.SpolParObr.Rychloposuv = 50;
    for (int La : {1, 2}) Glob.Tool[La].Dnum = 1;
    // The line a spoiled program lacks: the lift after the first tool's change, or the stop.
    const std::map<TNcControl, std::string> Drop = {{TNcControl::Grbl, "M0"},
                                                    {TNcControl::Isel, "FASTABS Z5000"},
                                                    {TNcControl::Datron, "Axyz 1, 0, 0, 5, 0, 0;"},
                                                    {TNcControl::Comagrav, "G0Z5.000"}};
    for (const TNcControlInfo& C : NcControls()) {
        SCOPED_TRACE(C.Name);
        std::vector<std::string> Said;
        const TMachineRun Run = ExportFor(C, Dir(), Said);
        ASSERT_TRUE(Run.Ok) << Run.Messages;
        TPartJob J = Job;
        J.Step = C.Step;
        EXPECT_TRUE(CheckAgainstPart(Run, J).Faults.empty());
        EXPECT_TRUE(ControlFaults(C, Run, Rules).empty());
        EXPECT_FALSE(CheckAgainstPart(ShiftedRun(Run, 0.005 + C.Step, 0), J).Faults.empty());
        const auto d = Drop.find(C.Control);
        if (d == Drop.end()) continue;
        const std::string file =
            C.Control == TNcControl::Comagrav ? Dir() + "/job_T1.cnc" : Dir() + "/job" + C.Extension;
        std::string text = ReadFile(file);
        const size_t at = text.find("\n" + d->second);
        ASSERT_NE(at, std::string::npos);
        text.erase(at + 1, text.find('\n', at + 1) - at);
        WriteFile(file.substr(Dir().size() + 1), text);
        const TMachineRun Spoiled = ReadBackProgram(C.Control, Dir() + "/job" + C.Extension, Dir());
        EXPECT_FALSE(ControlFaults(C, Spoiled, Rules).empty());
    }
}

INSTANTIATE_TEST_SUITE_P(Jobs, NcPartCheck, ::testing::ValuesIn(Rows()),
                         [](const ::testing::TestParamInfo<TRow>& I) { return std::string(I.param.Name); });

// The check itself finds a path 0.005 mm off: the same program moved toward a wall.
TEST_F(NcPartTest, CheckCatchesAPathMovedTowardAWall) {
    Tool(1, Cyl6, {1});
    TObjHeader* Window = Rect({0, 0}, {30, 20});
    ContourOn("RBtnInside", "0");
    const TMachineRun Run = Machine();
    TPartJob Job = Walls(true, 0, Cyl6, 1);
    Job.Outlines = {Window};
    EXPECT_TRUE(CheckAgainstPart(Run, Job).Faults.empty());
    const TPartReport Moved = CheckAgainstPart(ShiftedRun(Run, 0.005, 0), Job);
    EXPECT_NEAR(Moved.Gouge, 0.005, 1e-4);
    EXPECT_GT(Moved.UncutWall, 10);  // the left wall is no longer reached
    EXPECT_EQ(Moved.Faults.size(), 2u);
}

}  // namespace
