// Every drawing and editing command against a degenerate input: a size of zero or next
// to zero, a parameter larger than the geometry, a count past its limit, two equal
// points, an outline open by a hair. Each row is typed through the command line as a
// user types it and ends in one of three ways: the command made what was asked; it
// refused the value before anything changed (the prompt asked again, naming the
// limit); or it told, in one message and an "Err:" log line, what it did not make.
// Nothing, or less than asked, in silence fails the row.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "core/Glob.h"
#include "core/MainVars.h"
#include "core/NumText.h"
#include "core/ObjRecords.h"
#include "core/ParText.h"
#include "core/UniPline.h"
#include "core/UniPoint.h"
#include "platform/Desktop.h"
#include "support/CmdTest.h"

namespace {

using Lines = std::vector<std::string>;
// Kept as a long double so HalfCircleOf10 can hold an arc's sweep against a half turn to 1e-12
// without losing digits to a double.
constexpr Extended Pi = 3.1415926535897932385L;
// The wording a prompt gives for a point; the CIRCLE, POLYLINE and DIMLEADER rows build their
// expected needs from it, so it must match the prompt text exactly.
const std::string PointNeed = "bod: dvě čísla „x y“";

// Each ending is checked differently below: Made wants no new dialog; Told wants exactly one new
// dialog containing Says and a log line starting with Log; Refused wants the prompt to end with
// Says in parentheses, the drawing unchanged and no dialog.
enum class TOutcome { Made, Told, Refused };

// One case, run by IsMadeToldOrRefused; Name also becomes the test's name.
struct TRow {
    const char* Name;
    std::function<void()> Draw;  // the drawing before the command (selected where it selects)
    // Every line but the last is run as preparation and the last is the step under test, so Typed
    // must hold at least one line.
    Lines Typed;
    TOutcome Outcome;
    std::string Says;  // Told: a part of the one message; Refused: the need the prompt names
    std::string Log;   // Told, Refused: the start of its log line
    // Runs after the outcome checks, whatever the outcome; a null Check skips it.
    std::function<void()> Check = nullptr;  // what is in the drawing afterwards
};

// Found by gtest through argument-dependent lookup, so a failing row is printed by its name rather
// than as the struct's raw bytes.
void PrintTo(const TRow& R, std::ostream* Os) { *Os << R.Name; }

// The using declarations make CmdTest's drawing helpers public, so the free drawing and check
// functions below can call them through the class name.
class DegenerateInput : public CmdTest, public ::testing::WithParamInterface<TRow> {
public:
    using CmdTest::AddLine;
    using CmdTest::AddRect;
    using CmdTest::Drawing;
};

// ---- drawings and checks ----

void Rect10() { DegenerateInput::AddRect({0, 0}, {10, 10}, true); }
// A selected line of length 10 along x; scaling it by 2 about 0 0 must give 0 0 to 20 0, and
// sizing it to width 20 with "?" keeps its centre at 5, giving -5 0 to 15 0.
void HorizontalLine() { DegenerateInput::AddLine({0, 0}, {10, 0}, true); }
// Scaling by 0.5 about 0 0 must give 0 0 to 0 5.
void VerticalLine() { DegenerateInput::AddLine({0, 0}, {0, 10}, true); }
// A selected point at 5 5; scaling it by 2 about 0 0 must move it to 10 10, which PointMovedTo10
// checks.
void SelectedPoint() {
    EnPoint.Add({5, 5}, 1, MainVars.DataStart, MainVars.DataEnd);
    // Marks the list's last object, the new point, as selected, so commands that act on the
    // selection take it.
    MainVars.DataEnd->Flags |= FlagSelected;
}
// A 10 x 10 outline of four selected lines whose last one stops Gap short of the start.
std::function<void()> OpenSquare(Extended Gap) {
    // Gap is captured by value so the drawing can run after OpenSquare returns. With Gap 0.3 the
    // last line ends 0.3 short of 0 0, over the 0.01 joining tolerance, so JOIN tells of one gap;
    // with 0.005 it lies within it and the outline closes.
    return [Gap] {
        DegenerateInput::AddLine({0, 0}, {10, 0}, true);
        DegenerateInput::AddLine({10, 0}, {10, 10}, true);
        DegenerateInput::AddLine({10, 10}, {0, 10}, true);
        DegenerateInput::AddLine({0, 10}, {0, Gap}, true);
    };
}

// A drawing a pick can hit: its layer shown.
std::function<void()> Shown(std::function<void()> Draw) {
    // Layer 1 is the layer the test draws on, so making it shown lets a FILLETONE pick find the
    // outline; a null Draw leaves just the layer shown.
    return [Draw] {
        Glob.TabLayer[1].Show = true;
        if (Draw) Draw();
    };
}
// A selected polyline of two segments along one line: a joint that is no corner.
void StraightJoint() {
    // Room for two segments; the start 0 0 and the ends 5 0 and 10 0 all lie on the x axis, so the
    // vertex at 5 0 turns by no angle, and FILLETONE there and FILLETALL both find no corner.
    TObjHeader* P = AllocObj(PlineSizeFor(2), ObjPline);
    // The layer that Shown makes visible.
    P->Layer = 1;
    AsPline(P)->S = {0, 0};
    PlineSegs(P)[0] = {0, {5, 0}};
    PlineSegs(P)[1] = {0, {10, 0}};
    P->Flags |= FlagSelected;
    // Appended to the drawing's list like the objects the helpers add.
    AppendObj(P, MainVars.DataStart, MainVars.DataEnd);
}
// The text style of a usable stroke font, and a clipboard holding a text of the user's.
void TextStyleOfTheStrokeFont() {
    // The font's name reappears in the expected message of TextCutAndMissingALetter, which names
    // the font lacking a shape for €.
    TextStyle.JmFontu = "YF01.SHP";
    TextStyle.Vyska = 5;
}
// The clipboard holds the user's text beforehand, so the copy and cut rows with nothing selected
// can check it is still there.
void ClipboardOfTheUser() { Desktop().SetClipboardText("kept"); }

// The drawing holds one polyline only; its start, end and segment count.
const TObjHeader* OnlyPline() {
    // The size check reports a wrong count; any mismatch also returns null, so callers stop before
    // reading a polyline that is not there.
    const std::vector<TObjHeader*> D = DegenerateInput::Drawing();
    EXPECT_EQ(D.size(), 1u);
    if (D.size() != 1 || D[0]->Type != ObjPline) {
        ADD_FAILURE() << "not one polyline";
        return nullptr;
    }
    return D[0];
}
// Start and end are captured by value and compared to 1e-9 when the row's check runs.
std::function<void()> LineFromTo(Osy S, Osy E) {
    return [S, E] {
        const TObjHeader* P = OnlyPline();
        if (!P) return;
        EXPECT_NEAR(double(AsPline(P)->S.x), double(S.x), 1e-9);
        EXPECT_NEAR(double(AsPline(P)->S.y), double(S.y), 1e-9);
        EXPECT_NEAR(double(PlineEndPt(P).x), double(E.x), 1e-9);
        EXPECT_NEAR(double(PlineEndPt(P).y), double(E.y), 1e-9);
    };
}
// One outline of four segments, closed or open as Closed says.
std::function<void()> FourSegmentOutline(bool Closed) {
    // The row's Closed flag is captured for the check that runs later.
    return [Closed] {
        const TObjHeader* P = OnlyPline();
        if (!P) return;
        EXPECT_EQ(PlineSegCount(P), 4);
        // OpenPline answers true for an open outline, so its negation must equal Closed.
        EXPECT_EQ(!EnPline.OpenPline(const_cast<TObjHeader*>(P)), Closed);
        if (Closed) {
            // Compared exactly, not within a tolerance: a closed outline must end on the very
            // point it starts from.
            EXPECT_EQ(PlineEndPt(P).x, AsPline(P)->S.x);
            EXPECT_EQ(PlineEndPt(P).y, AsPline(P)->S.y);
        }
    };
}
// ARC from 0 0 to 10 0 with radius 5, exactly half the 10 chord, must give one segment sweeping a
// half turn.
void HalfCircleOf10() {
    const TObjHeader* P = OnlyPline();
    if (!P) return;
    ASSERT_EQ(PlineSegCount(P), 1);
    EXPECT_NEAR(double(PlineSegs(P)[0].Alfa), double(Pi), 1e-12);
}
// The selected point at 5 5 scaled by 2 about 0 0 must lie at 10 10 and still be the drawing's
// only object.
void PointMovedTo10() {
    const std::vector<TObjHeader*> D = DegenerateInput::Drawing();
    ASSERT_EQ(D.size(), 1u);
    ASSERT_EQ(D[0]->Type, ObjPoint);
    EXPECT_NEAR(double(AsPoint(D[0])->S.x), 10, 1e-9);
    EXPECT_NEAR(double(AsPoint(D[0])->S.y), 10, 1e-9);
}

// Numbers in expected messages go through the program's own number formatting, so values such as
// 0.0000001 or CoordTol read exactly as the program writes them.
std::string Num(Extended X) { return GeneralNumText(X); }

// The limits of a radius below half the chord of 10.
const std::string RadiusLimit =
    "číslo, jehož velikost je aspoň polovina tětivy 5, nebo bod mimo přímku počátku a konce";
// Shared by the rows typing an empty count, 2 and 1000001, each outside 3 to 1000000.
const std::string MarkNeed = "počet bodů: celé číslo od 3 do 1000000";
// Every hatch shortfall message begins with this; each row appends its reason.
const std::string HatchNone = "Šrafy nevznikly: ";
// Built from CoordTol, so the expected need follows the tolerance; OFFSET, FILLETALL, CHAMFERONE
// and FILLETOFFS rows of 0 or 0.0000001 expect it.
const std::string SizeAboveTol = "číslo, jehož velikost je větší než " + Num(CoordTol);
// Starts with a space, to follow the operation's name, such as Zaoblení or Zkosení.
const std::string NoCorner = " nevzniklo: vybrané objekty nemají žádný roh.";
// The whole expected offset message, CRLF included; the inward offsets of 5 and 6 from the 10 wide
// square both expect it.
const std::string OffsetNone = "Neprovedeno, nevejde se:1\r\nProhlédněte si důkladně výsledek";

// The rows are built once, on the first call, and handed out by reference.
const std::vector<TRow>& Rows() {
    using O = TOutcome;
    static const std::vector<TRow> R = {
        // ---- the cases users met ----
        {"HatchSpacingWiderThanTheArea", Rect10, {"HATCH", "", "50", "45"}, O::Told,
         HatchNone + "vzdálenost šraf 50 mm je větší než šrafovaná plocha.",
         "Err:Hatch refused, no line crosses the area"},
        {"DimAngleLineOnTheVertex", nullptr, {"DIMANGLE", "0 0", "10 0", "0 10", "0 0"}, O::Refused,
         "bod různý od vrcholu úhlu", "Err:Wrong pickpoint (0 0)"},
        {"ScaleOfAHorizontalLine", HorizontalLine, {"SCALE", "", "0 0", "2"}, O::Made, "", "",
         LineFromTo({0, 0}, {20, 0})},
        {"ScaleOfAVerticalLine", VerticalLine, {"SCALE", "", "0 0", "0.5"}, O::Made, "", "",
         LineFromTo({0, 0}, {0, 5})},
        {"MarkWithAnEmptyCount", HorizontalLine, {"MARK", ""}, O::Refused, MarkNeed, "Err:Wrong count ()"},
        {"ArcRadiusBelowHalfTheChord", nullptr, {"ARC", "0 0", "10 0", "2"}, O::Refused, RadiusLimit,
         "Err:Radius below half the chord (2)"},
        {"MirrorAboutTwoEqualPoints", Rect10, {"MIRROR", "", "0 0", "0 0"}, O::Refused, "bod různý od prvního bodu",
         "Err:Wrong mirror axis"},
        {"JoinOfAnOutlineOpenBy0.3", OpenSquare(0.3L), {"JOIN", ""}, O::Told,
         "Objektů ke spojení: 4, po spojení: 1. Mezi konci zůstaly otevřené mezery větší než tolerance spojování " +
             Num(0.01L) + " mm: 1, největší " + Num(0.3L) + " mm",
         "Err:Join left gaps (1, largest " + Num(0.3L) + ")", FourSegmentOutline(false)},
        {"JoinOfAnOutlineOpenWithinItsTolerance", OpenSquare(0.005L), {"JOIN", ""}, O::Made, "", "",
         FourSegmentOutline(true)},

        // ---- zero and near-zero sizes, two equal points ----
        {"LineToItsOwnStart", nullptr, {"LINE", "0 0", "0 0"}, O::Refused, "bod různý od předchozího bodu",
         "Err:Wrong pickpoint (0 0)"},
        {"LineNextToItsOwnStart", nullptr, {"LINE", "0 0", "0.0000001 0"}, O::Refused, "bod různý od předchozího bodu",
         "Err:Wrong pickpoint (0.0000001 0)"},
        {"ArcEndOnItsStart", nullptr, {"ARC", "0 0", "@0 0"}, O::Refused, "bod různý od počátku",
         "Err:Wrong pickpoint (@0 0)"},
        {"ArcRadiusZero", nullptr, {"ARC", "0 0", "10 0", "0"}, O::Refused, RadiusLimit,
         "Err:Radius below half the chord (0)"},
        {"ArcRadiusOfHalfTheChord", nullptr, {"ARC", "0 0", "10 0", "5"}, O::Made, "", "", HalfCircleOf10},
        {"ArcDirectionOnItsStart", nullptr, {"ARC", "0 0", "10 0", "0 0"}, O::Refused,
         "číslo, nebo bod mimo přímku počátku a konce", "Err:Wrong angle (0 0)"},
        {"ArcDirectionAlongItsChord", nullptr, {"ARC", "0 0", "10 0", "20 0"}, O::Refused,
         "číslo, nebo bod mimo přímku počátku a konce", "Err:Wrong angle (20 0)"},
        {"CircleRadiusZero", nullptr, {"CIRCLE", "0 0", "0"}, O::Refused,
         "číslo větší než 0, D a průměr, nebo " + PointNeed, "Err:Wrong radius (0)"},
        {"CircleRadiusNextToZero", nullptr, {"CIRCLE", "0 0", "0.0000001"}, O::Refused,
         "číslo větší než 0, D a průměr, nebo " + PointNeed, "Err:Wrong radius (0.0000001)"},
        {"RectangleOfEqualCorners", nullptr, {"RECTANGLE", "0 0", "0 0"}, O::Refused,
         "bod, jehož x i y se liší od prvního rohu", "Err:Wrong pickpoint (0 0)"},
        {"RectangleWithoutHeight", nullptr, {"RECTANGLE", "0 0", "10 0"}, O::Refused,
         "bod, jehož x i y se liší od prvního rohu", "Err:Wrong pickpoint (10 0)"},
        {"PolylineToItsOwnStart", nullptr, {"POLYLINE", "0 0", "0 0"}, O::Refused, "bod různý od předchozího bodu",
         "Err:Wrong pickpoint (0 0)"},
        {"PolylineRadiusBelowHalfTheChord", nullptr, {"POLYLINE", "0 0", "10 0", "2"}, O::Refused,
         "číslo, jehož velikost je aspoň polovina tětivy 5, nebo " + PointNeed, "Err:Radius below half the chord (2)"},
        {"DimHorOfPointsAboveEachOther", nullptr, {"DIMHOR", "0 0", "0 10"}, O::Refused,
         "bod, jehož x se liší od prvního bodu", "Err:Wrong pickpoint (0 10)"},
        {"DimVertOfPointsBesideEachOther", nullptr, {"DIMVERT", "0 0", "10 0"}, O::Refused,
         "bod, jehož y se liší od prvního bodu", "Err:Wrong pickpoint (10 0)"},
        {"DimRotOfEqualPoints", nullptr, {"DIMROT", "5 5", "5 5"}, O::Refused, "bod různý od prvního bodu",
         "Err:Wrong pickpoint (5 5)"},
        {"DimAngleLegOnTheVertex", nullptr, {"DIMANGLE", "0 0", "0 0"}, O::Refused, "bod různý od vrcholu úhlu",
         "Err:Wrong pickpoint (0 0)"},
        {"DimAngleBothLegsOnOneRay", nullptr, {"DIMANGLE", "0 0", "10 0", "20 0"}, O::Refused,
         "bod různý od vrcholu, mimo první rameno", "Err:Wrong pickpoint (20 0)"},
        {"DimLeaderWithoutALeg", nullptr, {"DIMLEADER", "0 0", ""}, O::Refused,
         PointNeed + ", odkaz potřebuje aspoň jeden úsek", "Err:Wrong pickpoint ()"},
        {"DimLeaderLegOfEqualPoints", nullptr, {"DIMLEADER", "0 0", "0 0"}, O::Refused,
         "bod různý od předchozího bodu", "Err:Wrong pickpoint (0 0)"},
        {"CopyOntoItsBasePoint", Rect10, {"COPY", "", "5 5", "5 5"}, O::Refused, "bod různý od prvního bodu",
         "Err:Wrong pickpoint (5 5)"},
        {"CopyByNothing", Rect10, {"COPY", "", "5 5", "@0 0"}, O::Refused, "bod různý od prvního bodu",
         "Err:Wrong pickpoint (@0 0)"},
        {"MirrorAboutPointsNextToEachOther", Rect10, {"MIRROR", "", "0 0", "0.0000001 0"}, O::Refused,
         "bod různý od prvního bodu", "Err:Wrong mirror axis"},
        {"ScaleOfAPoint", SelectedPoint, {"SCALE", "", "0 0", "2"}, O::Made, "", "", PointMovedTo10},
        {"ScaleByZero", Rect10, {"SCALE", "", "0 0", "0"}, O::Refused,
         "číslo různé od 0, nebo dvě čísla „x y“ větší než 0", "Err:Wrong scale (0)"},
        {"SizeOfAHorizontalLineGivenAHeight", HorizontalLine, {"SIZE", "", "20 5"}, O::Refused,
         "šířka větší než 0 a ? za výšku: výběr nemá výšku", "Err:Wrong size (20 5)"},
        {"SizeOfAHorizontalLineKeepingItsHeight", HorizontalLine, {"SIZE", "", "20 ?"}, O::Made, "", "",
         LineFromTo({-5, 0}, {15, 0})},
        {"SizeOfZero", Rect10, {"SIZE", "", "0 5"}, O::Refused, "dvě čísla „x y“ větší než 0, jedno z nich může být ?",
         "Err:Wrong size (0 5)"},
        {"HatchSpacingNextToZero", Rect10, {"HATCH", "", "0.0000001", "45"}, O::Told,
         HatchNone + "vzdálenost šraf " + Num(0.0000001L) + " mm není větší než " + Num(CoordTol) + " mm.",
         "Err:Hatch refused, spacing is 0"},

        // ---- a parameter larger than the geometry, a count past its limit ----
        {"HatchOfMoreLinesThanAHatchHolds", [] { DegenerateInput::AddRect({0, 0}, {200, 200}, true); },
         {"HATCH", "", "0.0001", "45"}, O::Told, HatchNone + "vzdálenost šraf " + Num(0.0001L) +
         " mm by dala víc než 1000000 čar.", "Err:Hatch refused, too many lines"},
        // The same shortfall of two areas is told once, counted.
        {"HatchOfTwoAreasNarrowerThanTheSpacing",
         [] {
             // Two 10 x 10 areas, both narrower than the spacing of 50, so the same reason is told
             // once with a count of 2.
             Rect10();
             DegenerateInput::AddRect({30, 0}, {40, 10}, true);
         },
         {"HATCH", "", "50", "45"}, O::Told, HatchNone + "vzdálenost šraf 50 mm je větší než šrafovaná plocha. (2×)",
         "Err:Hatch refused, no line crosses the area"},
        {"HatchOfNothingSelected", nullptr, {"HATCH", "", "2", "45"}, O::Told,
         HatchNone + "nebyla vybrána žádná uzavřená polylinie.", "Err:Hatch of no closed polyline"},
        {"InteliHatchSpacingWiderThanTheArea",
         [] { DegenerateInput::AddRect({0, 0}, {10, 10}, false)->Layer = 68; },
         {"INTELIHATCH", "50", "45", "5 5", ""}, O::Told,
         HatchNone + "vzdálenost šraf 50 mm je větší než šrafovaná plocha.",
         "Err:Hatch refused, no line crosses the area"},
        // A click outside every area and a spacing too wide: one message tells both.
        {"InteliHatchOfAnAreaMissedAndAnAreaTooNarrow",
         [] { DegenerateInput::AddRect({0, 0}, {10, 10}, false)->Layer = 68; },
         {"INTELIHATCH", "50", "45", "5 5", "50 50", ""}, O::Told,
         "Nepodařilo se vytvořit všechny oblasti pro výplně.\r\n" + HatchNone +
             "vzdálenost šraf 50 mm je větší než šrafovaná plocha.",
         "Err:Hatch areas not found (1)"},
        {"PointsToCirclesOfNoCircle", HorizontalLine, {"POINTTOCIR", ""}, O::Told,
         "Body nevznikly: mezi vybranými objekty není žádná kružnice.", "Err:No circle selected"},
        {"FilletLargerThanTheOutline", Rect10, {"FILLETALL", "20", ""}, O::Told,
         "Zaoblení se nevešlo do 4 rohů, zůstaly ostré.", "Sys:Corners left sharp (4)"},
        {"MarkCountPastItsLimit", HorizontalLine, {"MARK", "1000001"}, O::Refused, MarkNeed,
         "Err:Wrong count (1000001)"},
        {"MarkCountBelowThree", HorizontalLine, {"MARK", "2"}, O::Refused, MarkNeed, "Err:Wrong count (2)"},
        {"MarkOfNoPolyline", SelectedPoint, {"MARK", "5", ""}, O::Told,
         "Body nevznikly: mezi vybranými objekty není žádná polylinie.", "Err:Mark of no polyline"},
        {"MarkOfMorePointsThanThePathHolds", [] { DegenerateInput::AddLine({0, 0}, {0.0005L, 0}, true); },
         {"MARK", "1000", ""}, O::Told, "Bodů vzniklo jen 999 z 1000: polylinie délky " + Num(0.0005L) +
         " mm je na ně příliš krátká.", "Err:Mark placed fewer points (999 of 1000)"},
        // ---- offset, fillet and chamfer: a size of nothing, larger than the shape ----
        {"OffsetByZero", Rect10, {"OFFSET", "0"}, O::Refused, SizeAboveTol, "Err:Wrong distance (0)"},
        {"OffsetNextToZero", Rect10, {"OFFSET", "0.0000001"}, O::Refused, SizeAboveTol,
         "Err:Wrong distance (0.0000001)"},
        {"OffsetOfAPointByZero", SelectedPoint, {"OFFSET", "0"}, O::Refused, SizeAboveTol, "Err:Wrong distance (0)"},
        {"OffsetInwardOfHalfTheWidth", Rect10, {"OFFSET", "5", "", "5 5"}, O::Told, OffsetNone,
         "Err:Offset did not fit"},
        {"OffsetInwardWiderThanTheShape", Rect10, {"OFFSET", "6", "", "5 5"}, O::Told, OffsetNone,
         "Err:Offset did not fit"},
        {"FilletAllRadiusZero", Rect10, {"FILLETALL", "0"}, O::Refused, SizeAboveTol, "Sys:Wrong fillet radius"},
        {"ChamferOneLengthNextToZero", Rect10, {"CHAMFERONE", "0.0000001"}, O::Refused, SizeAboveTol,
         "Err: Wrong value (0.0000001)"},
        {"FilletOffsRadiusZero", Rect10, {"FILLETOFFS", "0"}, O::Refused, SizeAboveTol, "Err:Wrong distance (0)"},
        {"FilletOnePickedOffEveryPolyline", Shown(Rect10), {"FILLETONE", "1", "50 50"}, O::Refused,
         "bod na polylinii", "Err:No polyline at the pickpoint (50 50)"},
        {"FilletOneOfALineWithoutCorner", Shown(HorizontalLine), {"FILLETONE", "1", "5 0"}, O::Refused,
         "bod u rohu polylinie", "Err:No corner at the pickpoint (5 0)"},
        {"FilletOneAtAJointAlongOneLine", Shown(StraightJoint), {"FILLETONE", "1", "5 0"}, O::Refused,
         "bod u rohu polylinie", "Err:No corner at the pickpoint (5 0)"},
        {"FilletOneLargerThanTheCorner", Shown(Rect10), {"FILLETONE", "20", "9.9 0"}, O::Told,
         "Zaoblení se nevešlo do 1 rohu, zůstal ostrý.", "Sys:Corners left sharp (1)"},
        {"FilletAllOfALine", HorizontalLine, {"FILLETALL", "1", ""}, O::Told, "Zaoblení" + NoCorner,
         "Err:Fillet of no corner"},
        {"FilletAllAlongOneLine", StraightJoint, {"FILLETALL", "1", ""}, O::Told, "Zaoblení" + NoCorner,
         "Err:Fillet of no corner"},
        {"ChamferAllOfNothingSelected", nullptr, {"CHAMFERALL", "1", ""}, O::Told, "Zkosení" + NoCorner,
         "Err:Chamfer of no corner"},
        {"FilletOffsOfALine", HorizontalLine, {"FILLETOFFS", "1", ""}, O::Told, "Zaoblení" + NoCorner,
         "Err:Fillet of no corner"},
        {"FilletOffsLargerThanTheOutline", Rect10, {"FILLETOFFS", "20", ""}, O::Told,
         "Poloměr 20 je větší, než obrys dovolí", "Err:FilletOffset radius 20"},

        // ---- a text of no strokes, a clipboard step of nothing ----
        {"TextOfBlanks", TextStyleOfTheStrokeFont, {"TEXT", "0 0", "   "}, O::Told, "Prázdný text nelze vytvořit.",
         "Err:Text not made, the string builds nothing"},
        {"TextOfNothing", TextStyleOfTheStrokeFont, {"TEXT", "0 0", ""}, O::Told, "Prázdný text nelze vytvořit.",
         "Err:Text not made, the string builds nothing"},
        // Two shortfalls of one Enter: one message.
        {"TextCutAndMissingALetter", TextStyleOfTheStrokeFont, {"TEXT", "0 0", "€" + std::string(299, 'a')}, O::Told,
         "Text má 300 znaků, ponechalo se prvních 255.\r\nPísmo YF01.SHP nemá tvar pro znaky €",
         "Err:Text cut to 255 characters (300)"},
        {"CopyOfNothingSelected", ClipboardOfTheUser, {"CLIPCOPY", "", "0 0"}, O::Told,
         "Schránka se nezměnila: nebyl vybrán žádný objekt.", "Err:Clipboard copy of no object",
         [] { EXPECT_EQ(Desktop().ClipboardText(), "kept"); }},
        {"CutOfNothingSelected", ClipboardOfTheUser, {"CLIPCUT", "", "0 0"}, O::Told,
         "Schránka se nezměnila: nebyl vybrán žádný objekt.", "Err:Clipboard copy of no object",
         [] { EXPECT_EQ(Desktop().ClipboardText(), "kept"); }},
        {"PasteOfNoObjects", ClipboardOfTheUser, {"CLIPPASTE", "0 0"}, O::Told,
         "Schránka neobsahuje objekty programu, nic nebylo vloženo.", "Err:Clipboard holds no objects"},
        {"JoinOfPiecesFarApart",
         [] {
             // The ends at 10 0 and 15 0 lie 5 apart, far past the 0.01 joining tolerance, so
             // nothing joins.
             DegenerateInput::AddLine({0, 0}, {10, 0}, true);
             DegenerateInput::AddLine({15, 0}, {25, 0}, true);
         },
         {"JOIN", ""}, O::Told,
         "Nic nebylo spojeno: žádné konce vybraných polylinií neleží blíž než tolerance spojování " + Num(0.01L) +
             " mm.",
         "Err:Join joined nothing"},
    };
    // The same vector on every call.
    return R;
}

// rfind from position 0 matches only at a line's start; one matching line among all the harness's
// log texts is enough.
bool LogStartsWith(const std::string& Start) {
    for (const std::string& L : TCmdHarness::LogTexts())
        if (L.rfind(Start, 0) == 0) return true;
    return false;
}

// Prepares the drawing, runs every typed line but the last, takes a snapshot, then runs the last
// line and judges what changed against that snapshot.
TEST_P(DegenerateInput, IsMadeToldOrRefused) {
    const TRow& R = GetParam();
    Start();
    // Drawings and typed objects go on layer 1, the layer Shown makes visible.
    Glob.LayerDraw = 1;
    if (R.Draw) R.Draw();
    // Typed.end() - 1 leaves out the step under test; an empty Typed would make this range
    // invalid.
    const Lines Before(R.Typed.begin(), R.Typed.end() - 1);
    Run(Before);
    // The drawing and the count of dialogs as they stood before the last step, so only that step's
    // effect is judged.
    const std::vector<std::string> Drawn = H->DumpLines();
    const size_t Dialogs = H->Responder().Shown.size();
    // The step under test.
    Run({R.Typed.back()});
    // A reference, so it sees the dialogs the last step added.
    const std::vector<std::string>& Shown = H->Responder().Shown;
    switch (R.Outcome) {
        case TOutcome::Made:
            // A made result tells nothing; what it made is left to the row's Check.
            EXPECT_EQ(Shown.size(), Dialogs) << "nothing to tell of";
            break;
        case TOutcome::Told:
            // One message, once the step is over.
            ASSERT_EQ(Shown.size(), Dialogs + 1) << "told in one message";
            // Says needs only to appear somewhere in the newest dialog, not to be its whole text.
            EXPECT_NE(Shown.back().find(R.Says), std::string::npos) << Shown.back();
            EXPECT_TRUE(LogStartsWith(R.Log)) << R.Log;
            break;
        case TOutcome::Refused: {
            // Asked again before anything changed, the limit named.
            ASSERT_GE(MainVars.ComCnt, 0) << "the command ended";
            // For ArcRadiusBelowHalfTheChord the prompt must end with " (" + RadiusLimit + ")>";
            // the size test keeps compare from reading before the prompt's start.
            const std::string Tail = " (" + R.Says + ")>";
            const std::string Prompt = H->Prompt();
            EXPECT_TRUE(Prompt.size() > Tail.size() && Prompt.compare(Prompt.size() - Tail.size(), Tail.size(), Tail) == 0)
                << Prompt;
            // The dump must equal the snapshot: a refused value changed nothing.
            EXPECT_EQ(H->DumpLines(), Drawn);
            EXPECT_EQ(Shown.size(), Dialogs);
            EXPECT_TRUE(LogStartsWith(R.Log)) << R.Log;
            // Ends the command that is still waiting for input before the row's Check runs.
            H->Esc();
            break;
        }
    }
    // Runs for every outcome, after the outcome checks.
    if (R.Check) R.Check();
}

// Each row becomes its own test, named after its row.
INSTANTIATE_TEST_SUITE_P(Commands, DegenerateInput, ::testing::ValuesIn(Rows()),
                         [](const ::testing::TestParamInfo<TRow>& I) {
                             std::string N = I.param.Name;
                             // Test names may not hold dots, so "JoinOfAnOutlineOpenBy0.3" becomes
                             // "JoinOfAnOutlineOpenBy0_3".
                             for (char& c : N)
                                 if (c == '.') c = '_';
                             return N;
                         });

}  // namespace
