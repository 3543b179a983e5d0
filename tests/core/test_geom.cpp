/*
 * Checks the plane geometry routines against tables of cases with known answers: angle
 * normalisation, direction angles, sine and cosine, point tolerance, cyclic angle ranges, arc
 * centres and ends, perpendicular feet, segment intersections, arc bounding boxes and clipping to
 * a rectangle. The intersection tests share one case type, XCase, and one runner, CheckCases,
 * which takes a small adapter function per routine. Each exact routine and its offs::fast
 * counterpart run the same table, so the two must agree on the count, the order and the position
 * of the points. Near and NearL return gtest assertion results, so a failure prints the actual and
 * expected values.
 */
#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "core/UniGeom.h"
#include "core/UniPlineOffsetGeom.h"
#include "support/Fixture.h"

namespace {

// Adds nothing to KestrilonTest, so every test here runs with that fixture's setup and teardown.
class GeomTest : public KestrilonTest {};

// Used in expected coordinates: the line y = 1 meets the circle of radius 2 at x = ±sqrt(3),
// because 4 - 1 = 3.
const Extended S3 = std::sqrt(3.0L);
// The 45-degree point on the circle of radius 2 is (sqrt2, sqrt2); the chord from (0, 0) to (2, 0)
// under a quarter turn has radius sqrt2.
const Extended S2 = std::sqrt(2.0L);

::testing::AssertionResult Near(const Osy& P, Extended X, Extended Y, Extended Tol = 1e-12L) {
    // Both coordinates must lie within Tol, bounds included. A Tol of 0 demands exact equality, as
    // the AddPt check and the straight midpoint check use.
    if (std::fabs(P.x - X) <= Tol && std::fabs(P.y - Y) <= Tol) return ::testing::AssertionSuccess();
    // Values are cast to double for printing at the stream's default precision, so two points that
    // print alike may still differ by more than Tol.
    return ::testing::AssertionFailure() << "(" << static_cast<double>(P.x) << ", "
                                         << static_cast<double>(P.y) << ") != ("
                                         << static_cast<double>(X) << ", "
                                         << static_cast<double>(Y) << ")";
}

::testing::AssertionResult NearL(Extended A, Extended B, Extended Tol) {
    // Scalar form of Near. The failure text adds the difference, so a miss far below the printed
    // digits still shows its size.
    if (std::fabs(A - B) <= Tol) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << static_cast<double>(A) << " != " << static_cast<double>(B)
                                         << " (difference " << static_cast<double>(A - B) << ")";
}

// One intersection case: two segments, the expected count and points.
struct XCase {
    // Passed to SCOPED_TRACE, so a failing assertion names its case.
    const char* Name;
    Osy S1, E1;
    // Swept angle of the first segment: 0 for a straight one, positive for counter-clockwise
    // (GeomPi from R0 to L0 is the upper half) and negative for clockwise.
    Extended Alfa1;
    Osy S2, E2;
    Extended Alfa2;
    // Expected number of intersection points, from 0 to 2.
    unsigned Count;
    // Checked only as far as Count reaches; the unused points stay default and are ignored.
    Osy X1, X2;
};

// Fn is a plain function pointer, so each routine is reached through an adapter that unpacks the
// XCase into that routine's own parameter list.
void CheckCases(const std::vector<XCase>& Cases,
                unsigned (*Fn)(const XCase&, Osy&, Osy&)) {
    for (const XCase& c : Cases) {
        SCOPED_TRACE(c.Name);
        // Outputs start at -777, so a routine that returns a count without writing its point fails
        // the comparison instead of passing on a leftover value.
        Osy x1{-777, -777}, x2{-777, -777};
        // An ASSERT that fails returns from CheckCases, so the cases after a wrong count in the
        // same table are not run.
        ASSERT_EQ(Fn(c, x1, x2), c.Count);
        // Points are compared at 1e-9, looser than Near's default of 1e-12.
        if (c.Count >= 1) EXPECT_TRUE(Near(x1, c.X1.x, c.X1.y, 1e-9L));
        if (c.Count == 2) EXPECT_TRUE(Near(x2, c.X2.x, c.X2.y, 1e-9L));
    }
}

TEST_F(GeomTest, NormAngle) {
    struct Case {
        Extended In, Out;
    };
    // Results lie in [0, 2pi). Values within a hair of 0, pi/2, pi or 3pi/2 snap to them exactly.
    // Only one wrap is taken off, so 5pi comes back as 3pi, not pi.
    const std::vector<Case> cases = {
        {-0.5L, Geom2Pi - 0.5L},
        {Geom2Pi + 1e-16L, 0},
        {GeomPi2 + 5e-16L, GeomPi2},
        {GeomPi - 5e-16L, GeomPi},
        {GeomPi32 + 1e-16L, GeomPi32},
        {-1e-16L, 0},
        {1e-16L, 0},
        {Geom2Pi, 0},
        {1, 1},
        {5 * GeomPi, 5 * GeomPi - Geom2Pi},  // one wrap only: 3pi
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<double>(c.In));
        // Both the in-place form and the value-returning form are checked with exact equality
        // against the same table.
        Extended a = c.In;
        NormAngle(a);
        EXPECT_EQ(a, c.Out);
        EXPECT_EQ(NormAngleOf(c.In), c.Out);
    }
}

TEST_F(GeomTest, AngleDirections) {
    struct Case {
        Osy P2;
        Extended A;
    };
    // The angle from the origin to P2 is measured counter-clockwise from +x. For example, (1, -1)
    // gives 7pi/4. A P2 within the point tolerance of the origin gives 0.
    const std::vector<Case> cases = {
        {{1, 0}, 0},
        {{1, 1}, GeomPi / 4},
        {{0, 1}, GeomPi2},
        {{-1, 1}, 3 * GeomPi / 4},
        {{-1, 0}, GeomPi},
        {{-1, -1}, 5 * GeomPi / 4},
        {{0, -1}, GeomPi32},
        {{1, -1}, 7 * GeomPi / 4},
        {{1, -1e-20L}, 0},     // a hair below 2pi is cut to 0
        {{5e-7L, -5e-7L}, 0},  // the same point within the tolerance
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<double>(c.A));
        EXPECT_TRUE(NearL(Angle(Osy{0, 0}, c.P2), c.A, 1e-18L));
        // Angle2 must equal Angle bit for bit on every case, not just within the tolerance.
        EXPECT_EQ(Angle2(Osy{0, 0}, c.P2), Angle(Osy{0, 0}, c.P2));
    }
    // Exact check: a direction a hair below 2pi must come back as exactly 0, not merely near it.
    EXPECT_EQ(Angle(Osy{0, 0}, Osy{1, -1e-20L}), 0);
}

// The reduced sine and cosine agree with the library's to the last bits of long
// double, in every quadrant and on the quarter turns themselves.
TEST_F(GeomTest, SinCosMatchesTheLibrary) {
    // Arguments include zero, values either side of it at 1e-30, and large values where reducing
    // by 2pi matters.
    std::vector<Extended> args = {0, 1e-30L, -1e-30L, 0.5L, -0.5L, 100, -1000.25L, 123456.789L};
    // k*pi/2 + d for k from -12 to 12 covers every quadrant over several turns in both directions.
    // The offsets 0.785 and 0.786 lie on either side of pi/4.
    for (int k = -12; k <= 12; ++k)
        for (Extended d : {-1e-12L, 0.0L, 1e-12L, 0.3L, 0.785L, 0.786L}) args.push_back(k * GeomPi2 + d);
    for (Extended a : args) {
        // Seeded with 7, so an output that SinCos leaves unwritten fails the comparison.
        Extended s = 7, c = 7;
        SinCos(a, s, c);
        EXPECT_TRUE(NearL(s, std::sin(a), 1e-18L)) << double(a);
        EXPECT_TRUE(NearL(c, std::cos(a), 1e-18L)) << double(a);
    }
}

TEST_F(GeomTest, PointsAndDistances) {
    // A shift of 0.9e-6 on each axis still counts as the same point, while 2e-6 on one axis does
    // not, so the tolerance lies between the two.
    EXPECT_TRUE(SamePt(Osy{1, 1}, Osy{1 + 0.9e-6L, 1 - 0.9e-6L}));
    EXPECT_FALSE(SamePt(Osy{1, 1}, Osy{1 + 2e-6L, 1}));
    // Compared exactly, because the 3-4-5 triangle and the 2-3-6 box below (diagonal 7) have exact
    // roots.
    EXPECT_EQ(Dist(Osy{0, 0}, Osy{3, 4}), 5);
    EXPECT_EQ(Dist3D(Osy3D{1, 1, 1}, Osy3D{3, 4, 7}), 7);
    Osy s = AddPt(Osy{1, 2}, Osy{3, -5});
    EXPECT_TRUE(Near(s, 4, -3, 0));
}

TEST_F(GeomTest, InRangeIsCyclic) {
    // InRange(x, from, to) asks whether x lies on the counter-clockwise sweep from "from" to "to".
    // When from > to, as with 6 and 0.5, the range wraps through 0.
    EXPECT_TRUE(InRange(1, 0.5L, 2));
    EXPECT_FALSE(InRange(3, 0.5L, 2));
    EXPECT_TRUE(InRange(0.1L, 6, 0.5L));  // through 0
    EXPECT_TRUE(InRange(6.1L, 6, 0.5L));
    EXPECT_FALSE(InRange(3, 6, 0.5L));
    // The ends are widened by the same tolerance as SamePt: 2 + 0.9e-6 is inside, 2 + 2e-6 is not.
    EXPECT_TRUE(InRange(2 + 0.9e-6L, 0.5L, 2));
    EXPECT_FALSE(InRange(2 + 2e-6L, 0.5L, 2));
    // A hair below 2pi lies within the tolerance of a range starting at 0.
    EXPECT_TRUE(InRange(Geom2Pi - 1e-12L, 0, 1));
    // The wrap works at both ends: 1e-12 lies within the tolerance of a range ending a hair below
    // 2pi.
    EXPECT_TRUE(InRange(1e-12L, 5, Geom2Pi - 1e-12L));
}

TEST_F(GeomTest, ArcCentreAnglesAndMiddle) {
    // All arcs run from (0, 0) to (2, 0). With Alfa = pi/2 counter-clockwise, the centre is (1, 1)
    // and the radius sqrt2; seen from that centre, (0, 0) lies at 5pi/4 and (2, 0) at 7pi/4. Alfa
    // = 3pi/2 puts the centre on the other side at (1, -1), with the middle at (1, -1 - sqrt2).
    struct Case {
        Extended Alfa;
        Osy C;
        Extended R, Start, End;
        Osy Mid;
    };
    // Arcs from (0, 0) to (2, 0).
    const std::vector<Case> cases = {
        {GeomPi, {1, 0}, 1, GeomPi, 0, {1, -1}},
        {-GeomPi, {1, 0}, 1, GeomPi, 0, {1, 1}},
        {GeomPi2, {1, 1}, S2, 5 * GeomPi / 4, 7 * GeomPi / 4, {1, 1 - S2}},
        {-GeomPi2, {1, -1}, S2, 3 * GeomPi / 4, GeomPi / 4, {1, S2 - 1}},
        {3 * GeomPi2, {1, -1}, S2, 3 * GeomPi / 4, GeomPi / 4, {1, -1 - S2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<double>(c.Alfa));
        Osy C, M;
        Extended R;
        ArcCenter(Osy{0, 0}, Osy{2, 0}, c.Alfa, C, R);
        EXPECT_TRUE(Near(C, c.C.x, c.C.y));
        EXPECT_TRUE(NearL(R, c.R, 1e-15L));
        // Only ArcCenter2's centre is compared; the radius it writes is not checked.
        ArcCenter2(Osy{0, 0}, Osy{2, 0}, c.Alfa, C, R);
        EXPECT_TRUE(Near(C, c.C.x, c.C.y));
        EXPECT_TRUE(NearL(ArcStartAngle(Osy{0, 0}, Osy{2, 0}, c.Alfa), c.Start, 1e-15L));
        EXPECT_TRUE(NearL(ArcEndAngle(Osy{0, 0}, Osy{2, 0}, c.Alfa), c.End, 1e-15L));
        SegMidPt(Osy{0, 0}, Osy{2, 0}, c.Alfa, M);
        EXPECT_TRUE(Near(M, c.Mid.x, c.Mid.y));
    }
    Osy M;
    // For a straight segment the midpoint is the plain average, so it is compared exactly.
    SegMidPt(Osy{0, 0}, Osy{2, 4}, 0, M);
    EXPECT_TRUE(Near(M, 1, 2, 0));
}

TEST_F(GeomTest, PerpendicularFeet) {
    struct Case {
        Osy P;
        bool On;
        Osy F;
        Extended D;
    };
    const std::vector<Case> lineCases = {
        {{5, 3}, true, {5, 0}, 3},
        {{5, -3}, true, {5, 0}, 3},
        {{-2, 1}, false, {-2, 0}, 1},
        {{12, 1}, false, {12, 0}, 1},
        {{10 + 0.5e-6L, 1}, true, {10 + 0.5e-6L, 0}, 1},
        {{0, 0}, true, {0, 0}, 0},
    };
    // The bool is true when the foot lies on the segment, ends included, within the tolerance: 10
    // + 0.5e-6 still counts. The foot and distance are also set when the foot lies off the
    // segment, as (-2, 0) at distance 1 shows.
    for (const Case& c : lineCases) {
        Osy F;
        Extended D;
        EXPECT_EQ(PerpFootLine(c.P, Osy{0, 0}, Osy{10, 0}, F, D), c.On);
        EXPECT_TRUE(Near(F, c.F.x, c.F.y));
        EXPECT_TRUE(NearL(D, c.D, 1e-12L));
    }
    // The lower half circle (0,0)->(2,0), centre (1,0), radius 1.
    const std::vector<Case> arcCases = {
        {{1, -3}, true, {1, -1}, 2},
        {{1, 3}, false, {1, 1}, 2},
        {{1.5L, -0.5L}, true, {1 + 0.5L * S2, -0.5L * S2}, 1 - 0.5L * S2},
        {{3, 0}, true, {2, 0}, 1},  // on the end of the arc
    };
    // The foot lies on the ray from the centre (1, 0). For (1.5, -0.5) the direction (0.5, -0.5)
    // gives the foot (1 + sqrt2/2, -sqrt2/2) at distance 1 - sqrt2/2. For (1, 3) the foot (1, 1)
    // lies on the circle but off the lower half, so the result is false.
    for (const Case& c : arcCases) {
        Osy F;
        Extended D;
        EXPECT_EQ(PerpFootArc(c.P, Osy{0, 0}, Osy{2, 0}, GeomPi, F, D), c.On);
        EXPECT_TRUE(Near(F, c.F.x, c.F.y));
        EXPECT_TRUE(NearL(D, c.D, 1e-12L));
    }
    // The same half circle drawn clockwise is the upper half.
    Osy F;
    Extended D;
    // With -pi the sweep from (0, 0) to (2, 0) is the upper half, so the foot (1, 1) of (1, 3)
    // lies on it.
    EXPECT_TRUE(PerpFootArc(Osy{1, 3}, Osy{0, 0}, Osy{2, 0}, -GeomPi, F, D));
}

// Both segments are straight here, so the Alfa fields are not passed.
unsigned CallLineLine(const XCase& c, Osy& x1, Osy& x2) {
    return IntersLineLine(c.S1, c.E1, c.S2, c.E2, x1, x2);
}
unsigned CallFastLineLine(const XCase& c, Osy& x1, Osy& x2) {
    return offs::fast::LineLine(c.S1, c.E1, c.S2, c.E2, x1, x2);
}

// Collinear overlaps give two points ordered along A, even when B runs the other way ("overlap
// reversed" gives (5, 0) and then T). A crossing counts only inside both segments.
TEST_F(GeomTest, IntersLineLine) {
    const Osy O{0, 0}, T{10, 0};
    const std::vector<XCase> cases = {
        {"crossing", O, {10, 10}, 0, {0, 10}, {10, 0}, 0, 1, {5, 5}, {}},
        {"joined at an angle", O, T, 0, T, {10, 10}, 0, 1, T, {}},
        {"joined end of B at start of A", O, T, 0, {0, -5}, O, 0, 1, O, {}},
        {"folding back over A", O, T, 0, T, {4, 0}, 0, 2, {4, 0}, T},
        {"folding back, a hair above the axis", O, T, 0, T, {4, 1e-9L}, 0, 2, {4, 0}, T},
        {"collinear continuation", O, T, 0, T, {20, 0}, 0, 1, T, {}},
        {"collinear overlap", O, T, 0, {5, 0}, {20, 0}, 0, 2, {5, 0}, T},
        {"overlap from before A", O, T, 0, {-5, 0}, {5, 0}, 0, 2, O, {5, 0}},
        {"overlap reversed", O, T, 0, {20, 0}, {5, 0}, 0, 2, {5, 0}, T},
        {"B covers A", O, T, 0, {-5, 0}, {15, 0}, 0, 2, O, T},
        {"B inside A reversed", O, T, 0, {8, 0}, {2, 0}, 0, 2, {2, 0}, {8, 0}},
        {"collinear touching before A", O, T, 0, O, {-5, 0}, 0, 1, O, {}},
        {"collinear apart", O, T, 0, {11, 0}, {20, 0}, 0, 0, {}, {}},
        {"parallel", O, T, 0, {0, 1}, {10, 1}, 0, 0, {}, {}},
        {"boxes apart", O, T, 0, {20, -1}, {30, 1}, 0, 0, {}, {}},
        {"T touch", O, T, 0, {5, 0}, {5, 5}, 0, 1, {5, 0}, {}},
        {"crossing at A's end", O, T, 0, {11, -1}, {9, 1}, 0, 1, T, {}},
        {"crossing beyond A", O, T, 0, {12, -1}, {11, 1}, 0, 0, {}, {}},
        {"B on one side", O, T, 0, {2, 1}, {8, 3}, 0, 0, {}, {}},
        // B ends within the tolerance of A on the side of its start: the touch lies
        // at B's end, not on the extension of B.
        {"end within tolerance", O, T, 0, {5, 2e-6L}, {6, 0.9e-6L}, 0, 1, {6, 0}, {}},
        {"end within tolerance, nearly parallel", O, T, 0, {5, 1.0001e-6L}, {6, 0.9999e-6L},
         0, 1, {6, 0}, {}},
    };
    // The exact and fast versions must both pass every case of the table.
    for (auto fn : {CallLineLine, CallFastLineLine}) CheckCases(cases, fn);
}

// Line first, arc second; only Alfa2 is passed, and the points come out in order from the line's
// start.
unsigned CallLineArc(const XCase& c, Osy& x1, Osy& x2) {
    return IntersLineArc(c.S1, c.E1, c.S2, c.E2, c.Alfa2, x1, x2);
}
unsigned CallFastLineArc(const XCase& c, Osy& x1, Osy& x2) {
    return offs::fast::LineArc(c.S1, c.E1, c.S2, c.E2, c.Alfa2, x1, x2);
}
// Same arguments as CallLineArc, but the points come out in order along the arc.
unsigned CallArcLine(const XCase& c, Osy& x1, Osy& x2) {
    return IntersArcLine(c.S1, c.E1, c.S2, c.E2, c.Alfa2, x1, x2);
}
unsigned CallFastArcLine(const XCase& c, Osy& x1, Osy& x2) {
    return offs::fast::ArcLine(c.S1, c.E1, c.S2, c.E2, c.Alfa2, x1, x2);
}

// The upper half of the circle of radius 2 around the origin, counter-clockwise
// from (2, 0) and clockwise from (-2, 0).
const Osy R0{2, 0}, L0{-2, 0};

TEST_F(GeomTest, IntersLineArcOrderedFromLineStart) {
    // The line from (0, 3) to R0 is x = 2t, y = 3 - 3t. Putting it into x² + y² = 4 gives 13t² -
    // 18t + 5 = 0, so t = 10/26 or t = 1. The first crossing is therefore (2u, 3 - 3u).
    const Extended u = 10.0L / 26;
    const std::vector<XCase> cases = {
        {"two points", {-5, 1}, {5, 1}, 0, R0, L0, GeomPi, 2, {-S3, 1}, {S3, 1}},
        {"two points, line reversed", {5, 1}, {-5, 1}, 0, R0, L0, GeomPi, 2, {S3, 1}, {-S3, 1}},
        {"two points, clockwise arc", {-5, 1}, {5, 1}, 0, L0, R0, -GeomPi, 2, {-S3, 1}, {S3, 1}},
        {"tangent", {-5, 2}, {5, 2}, 0, R0, L0, GeomPi, 1, {0, 2}, {}},
        {"misses the arc, hits the circle", {-5, -1}, {5, -1}, 0, R0, L0, GeomPi, 0, {}, {}},
        {"misses the circle", {-5, 3}, {5, 3}, 0, R0, L0, GeomPi, 0, {}, {}},
        {"ends before the circle", {-5, 1}, {-3, 1}, 0, R0, L0, GeomPi, 0, {}, {}},
        {"starts behind the circle", {3, 1}, {5, 1}, 0, R0, L0, GeomPi, 0, {}, {}},
        {"ends inside", {-5, 1}, {0, 1}, 0, R0, L0, GeomPi, 1, {-S3, 1}, {}},
        {"joined at the arc's start", {5, 0}, R0, 0, R0, L0, GeomPi, 1, R0, {}},
        {"joined at the arc's end", L0, {-5, 0}, 0, R0, L0, GeomPi, 1, L0, {}},
        {"joined, running back into the arc", {0, 3}, R0, 0, R0, L0, GeomPi, 2,
         {2 * u, 3 - 3 * u}, R0},
        {"through the arc's ends on a chord", {-5, 0}, {5, 0}, 0, R0, L0, GeomPi, 2, L0, R0},
    };
    for (auto fn : {CallLineArc, CallFastLineArc}) CheckCases(cases, fn);
}

TEST_F(GeomTest, IntersArcLineOrderedAlongArc) {
    // For the same line and arc, the order follows the arc's direction, not the line's, so
    // reversing the line leaves the order as it was.
    const std::vector<XCase> cases = {
        {"counter-clockwise from (2,0)", {-5, 1}, {5, 1}, 0, R0, L0, GeomPi, 2, {S3, 1}, {-S3, 1}},
        {"line reversed, same order", {5, 1}, {-5, 1}, 0, R0, L0, GeomPi, 2, {S3, 1}, {-S3, 1}},
        {"clockwise from (-2,0)", {5, 1}, {-5, 1}, 0, L0, R0, -GeomPi, 2, {-S3, 1}, {S3, 1}},
        {"tangent", {-5, 2}, {5, 2}, 0, R0, L0, GeomPi, 1, {0, 2}, {}},
        {"joined: line leaves the arc's end", L0, {-5, 0}, 0, R0, L0, GeomPi, 1, L0, {}},
        // A quarter arc through angle 0 (from -45 to 45 degrees) cut by x = sqrt2 at
        // both of its ends: the start comes first although rounding may put it a
        // hair before the start angle.
        {"arc through 0", {S2, 5}, {S2, -5}, 0, {S2, -S2}, {S2, S2}, GeomPi2, 2, {S2, -S2},
         {S2, S2}},
        // A line through the arc's start: that crossing comes first, on long arcs in
        // either direction.
        {"through the start, counter-clockwise", {8, 3}, {-8, 3}, 0, {4, 3}, {5, 0},
         Geom2Pi - Angle(Osy{0, 0}, Osy{4, 3}), 2, {4, 3}, {-4, 3}},
        {"through the start, clockwise", {8, 3}, {-8, 3}, 0, {4, 3}, {0, 5},
         NormAngleOf(GeomPi2 - Angle(Osy{0, 0}, Osy{4, 3})) - Geom2Pi, 2, {4, 3}, {-4, 3}},
    };
    for (auto fn : {CallArcLine, CallFastArcLine}) CheckCases(cases, fn);
}

unsigned CallArcArc(const XCase& c, Osy& x1, Osy& x2) {
    return IntersArcArc(c.S1, c.E1, c.S2, c.E2, c.Alfa1, c.Alfa2, x1, x2);
}
// The offset's trigonometry-free variants answer every case alike.
unsigned CallFastArcArc(const XCase& c, Osy& x1, Osy& x2) {
    return offs::fast::ArcArc(c.S1, c.E1, c.S2, c.E2, c.Alfa1, c.Alfa2, x1, x2);
}

TEST_F(GeomTest, IntersArcArc) {
    // The points where the circle of radius 2 meets the axes and the diagonals; they serve as the
    // ends of the arcs below.
    const Osy top{0, 2};
    const Osy q45{S2, S2}, qm45{S2, -S2};
    // Two arcs on one circle that share a stretch give the two ends of the shared stretch. Arcs
    // that only meet at an end give one point, and arcs that are apart give none. Concentric
    // circles of different radii give none.
    const std::vector<XCase> cases = {
        // One circle.
        {"two halves one after the other", R0, L0, GeomPi, L0, R0, GeomPi, 2, R0, L0},
        {"two halves, second first", L0, R0, GeomPi, R0, L0, GeomPi, 2, L0, R0},
        {"quarters joined", R0, top, GeomPi2, top, L0, GeomPi2, 1, top, {}},
        {"quarters joined at A's start", top, L0, GeomPi2, R0, top, GeomPi2, 1, top, {}},
        {"opposite, common start", R0, top, GeomPi2, R0, {0, -2}, -GeomPi2, 1, R0, {}},
        {"opposite, common end", R0, top, GeomPi2, L0, top, -GeomPi2, 1, top, {}},
        {"the same arc reversed", R0, top, GeomPi2, top, R0, -GeomPi2, 2, R0, top},
        {"overlap, same direction", R0, top, GeomPi2, qm45, q45, GeomPi2, 2, R0, q45},
        {"overlap, opposite", R0, top, GeomPi2, q45, qm45, -GeomPi2, 2, R0, q45},
        {"overlap at A's end", R0, top, GeomPi2, q45, {-S2, S2}, GeomPi2, 2, q45, top},
        {"B inside A", R0, L0, GeomPi, q45, {-S2, S2}, GeomPi2, 2, q45, {-S2, S2}},
        {"apart on one circle", R0, top, GeomPi2, L0, {0, -2}, GeomPi2, 0, {}, {}},
        // Two circles.
        {"two crossings", {0, -2}, top, GeomPi, {2, 2}, {2, -2}, GeomPi, 2, {1, -S3}, {1, S3}},
        {"one crossing on the arcs", R0, L0, GeomPi, {4, 0}, {0, 0}, GeomPi, 1, {1, S3}, {}},
        {"outer touch", {0, -1}, {0, 1}, GeomPi, {2, 1}, {2, -1}, GeomPi, 1, {1, 0}, {}},
        {"inner touch", {0, -2}, top, GeomPi, {1, -1}, {1, 1}, GeomPi, 1, R0, {}},
        {"inner touch, small first", {1, -1}, {1, 1}, GeomPi, {0, -2}, top, GeomPi, 1, R0, {}},
        {"concentric", R0, L0, GeomPi, {1, 0}, {-1, 0}, GeomPi, 0, {}, {}},
        {"far apart", R0, L0, GeomPi, {12, 0}, {8, 0}, GeomPi, 0, {}, {}},
        // (2, 0) lies at angle 0 of the first arc and at about 2pi of the second
        // circle's computation.
        {"crossing at angle 0", R0, top, GeomPi2, {4, -2}, {0, -2}, GeomPi, 1, R0, {}},
        {"common start at angle 0", {5, 0}, {3, 4}, Angle(Osy{0, 0}, Osy{3, 4}), {5, 0},
         {-4, -3}, -GeomPi, 1, {5, 0}, {}},
    };
    for (auto fn : {CallArcArc, CallFastArcArc}) CheckCases(cases, fn);
}

// At a large radius a point off an arc's end by far more than the coordinate tolerance
// is still within that tolerance of it in radians: the routines measure along the arc.
// And a short chord lies within the tolerance of its arc: it shares a stretch with it.
TEST_F(GeomTest, LargeArcsAreMetWithinTheToleranceAlongThem) {
    // At this radius, 0.05 mm along the arc is about 1.1e-7 rad, a small angle on a long distance.
    const Extended R = 450000;
    // The point s millimetres along the circle of radius R through the origin, centre
    // (0, -R), counter-clockwise from the top.
    auto P = [&](Extended s) { return Osy{-R * std::sin(s / R), R * std::cos(s / R) - R}; };
    // Quarter arcs: up to the top (A) and from it onwards (B), counter-clockwise.
    const Osy top = P(0), a1 = P(-1000), b2 = P(1000);
    // A sweep of 1000 mm along the arc, so a1 to top and top to b2 are each that long.
    const Extended q = 1000 / R;
    // A circle of radius 1000 through P(s), crossing the large one at a clear angle;
    // its half turn centred on that point.
    auto across = [&](Extended s, Osy& H1, Osy& H2) {
        // The centre is offset by (500, -1000*sqrt(0.75)), which has length 1000. H1 and H2 are x
        // turned by -90 and +90 degrees about c, so the counter-clockwise half turn from H1 to H2
        // passes through x at its middle.
        const Osy x = P(s), c{x.x + 500, x.y - 1000 * std::sqrt(0.75L)};
        H1 = {c.x + (x.y - c.y), c.y - (x.x - c.x)};
        H2 = {c.x - (x.y - c.y), c.y + (x.x - c.x)};
    };
    Osy in1, in2, out1, out2;
    across(-0.05L, in1, in2);
    across(0.05L, out1, out2);
    // A line through P(s) at a clear angle.
    auto through = [&](Extended s, Extended k) { return Osy{P(s).x + 300 * k, P(s).y + 400 * k}; };
    // A 0.05 mm chord lies within the tolerance of the arc along its whole length, so it counts as
    // shared and its ends are returned.
    const std::vector<XCase> lineArc = {
        {"chord on the arc: its ends", P(-300), P(-300.05L), 0, a1, top, q, 2, P(-300), P(-300.05L)},
        {"chord reversed", P(-300.05L), P(-300), 0, a1, top, q, 2, P(-300.05L), P(-300)},
        {"chord past the arc's end", P(0.01L), P(0.06L), 0, a1, top, q, 0, {}, {}},
        {"chord over the arc's end", P(-0.02L), P(0.03L), 0, a1, top, q, 2, P(-0.02L), top},
        {"crossing just before the end", through(-0.05L, -1), through(-0.05L, 1), 0, a1, top, q, 1, P(-0.05L), {}},
        {"crossing just past the end", through(0.05L, -1), through(0.05L, 1), 0, a1, top, q, 0, {}, {}},
    };
    for (auto fn : {CallLineArc, CallFastLineArc}) CheckCases(lineArc, fn);
    // P(s) moves counter-clockwise as s grows, so along the arc from a1 the point P(-300.05) comes
    // before P(-300).
    for (auto fn : {CallArcLine, CallFastArcLine})
        CheckCases({{"chord on the arc, along the arc", P(-300), P(-300.05L), 0, a1, top, q, 2, P(-300.05L), P(-300)}},
                   fn);
    // The far side of the circle lies on the chord's normal through the centre, not on it.
    CheckCases({{"chord and the circle's far side", P(0.01L), P(0.06L), 0, P(0.03L + GeomPi * R), b2,
                 -(GeomPi - 1000 / R), 0, {}, {}}},
               CallLineArc);
    // Crossing at -0.05 mm lies on A. At +0.05 mm it lies past A's end, and for the arc starting
    // at top it lies before that arc's start.
    const std::vector<XCase> arcArc = {
        {"crossing just before the end", a1, top, q, in1, in2, GeomPi, 1, P(-0.05L), {}},
        {"crossing just past the end", a1, top, q, out1, out2, GeomPi, 0, {}, {}},
        {"crossing just past the start", top, b2, q, in1, in2, GeomPi, 0, {}, {}},
    };
    for (auto fn : {CallArcArc, CallFastArcArc}) CheckCases(arcArc, fn);
}

unsigned CallSegSeg(const XCase& c, Osy& x1, Osy& x2) {
    return IntersSegSeg(c.S1, c.E1, c.S2, c.E2, c.Alfa1, c.Alfa2, x1, x2);
}

TEST_F(GeomTest, IntersSegSegDispatchesAndOrdersFromFirstStart) {
    // IntersSegSeg picks the routine from the two angles: an angle of 1e-7 is treated as a line.
    // An arc followed by a line is ordered along the arc, and joints between polyline segments
    // give their single common point.
    CheckCases(
        {
            {"lines", {0, 0}, {10, 10}, 0, {0, 10}, {10, 0}, 0, 1, {5, 5}, {}},
            {"line then arc", {5, 1}, {-5, 1}, 0, R0, L0, GeomPi, 2, {S3, 1}, {-S3, 1}},
            {"arc then line: along the arc", R0, L0, GeomPi, {-5, 1}, {5, 1}, 0, 2, {S3, 1}, {-S3, 1}},
            {"clockwise arc then line", L0, R0, -GeomPi, {-5, 1}, {5, 1}, 0, 2, {-S3, 1}, {S3, 1}},
            {"arcs", {0, -2}, {0, 2}, GeomPi, {2, 2}, {2, -2}, GeomPi, 2, {1, -S3}, {1, S3}},
            {"tiny angle is a line", {0, 0}, {10, 0}, 1e-7L, {5, -5}, {5, 5}, 0, 1, {5, 0}, {}},
            {"polyline joint line-arc", {5, 0}, R0, 0, R0, L0, GeomPi, 1, R0, {}},
            {"polyline joint arc-line", R0, L0, GeomPi, L0, {-5, 0}, 0, 1, L0, {}},
        },
        CallSegSeg);
}

TEST_F(GeomTest, ArcEnvelope) {
    struct Case {
        const char* Name;
        Osy P1, P2;
        Extended Alfa;
        Osy Min, Max;
    };
    // The box takes in every axis extreme the arc passes. For example, the three-quarter turn from
    // (2, 0) counter-clockwise to (0, -2) passes (0, 2) and (-2, 0), so the box is (-2, -2) to (2,
    // 2).
    const std::vector<Case> cases = {
        {"upper half", R0, L0, GeomPi, {-2, 0}, {2, 2}},
        {"lower half", L0, R0, GeomPi, {-2, -2}, {2, 0}},
        {"right half through 0", {0, -2}, {0, 2}, GeomPi, {0, -2}, {2, 2}},
        {"quarter", R0, {0, 2}, GeomPi2, {0, 0}, {2, 2}},
        {"quarter clockwise", {0, 2}, R0, -GeomPi2, {0, 0}, {2, 2}},
        {"three quarters", R0, {0, -2}, 3 * GeomPi2, {-2, -2}, {2, 2}},
        {"small arc through 0", {S2, -S2}, {S2, S2}, GeomPi2, {S2, -S2}, {2, S2}},
        {"clockwise through 0", {S2, S2}, {S2, -S2}, -GeomPi2, {S2, -S2}, {2, S2}},
        {"large clockwise through 0", {-S2, S2}, {-S2, -S2}, -3 * GeomPi2, {-S2, -2}, {2, 2}},
        {"small arc inside a quadrant", {S2, S2}, {1, S3}, GeomPi / 12, {1, S2}, {S2, S3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Osy mn, mx;
        ArcEnvelope(c.P1, c.P2, c.Alfa, mn, mx);
        EXPECT_TRUE(Near(mn, c.Min.x, c.Min.y));
        EXPECT_TRUE(Near(mx, c.Max.x, c.Max.y));
    }
}

// The box holds the arc's ends whatever the rounding of its centre and radius: an end at
// an axis direction lay a hair outside (a drill route's vertex beyond the extents the
// reader gave).
TEST_F(GeomTest, ArcEnvelopeHoldsTheEnds) {
    // A fixed seed keeps the 20000 arcs the same on every run.
    std::mt19937_64 gen(78);
    std::uniform_real_distribution<double> u(0, 1);
    int outside = 0;
    for (int i = 0; i < 20000; ++i) {
        const Osy c{Extended(u(gen) * 200 - 100), Extended(u(gen) * 200 - 100)};
        // The radius runs from 1e-3 to 1e3, spread evenly on a log scale.
        const Extended r = std::pow(10.0L, Extended(u(gen) * 6 - 3));
        // The end at one of the axis directions, the start anywhere before it.
        const Extended at = GeomPi2 * std::floor(Extended(u(gen)) * 4);
        // The sweep runs from 0.01 to 6.01 rad in either direction, and the start is the end
        // turned back by it.
        const Extended sweep = (u(gen) < 0.5 ? -1 : 1) * Extended(0.01 + u(gen) * 6);
        const Osy e{c.x + r * std::cos(at), c.y + r * std::sin(at)};
        const Osy s{c.x + r * std::cos(at - sweep), c.y + r * std::sin(at - sweep)};
        Osy mn, mx;
        ArcEnvelope(s, e, sweep, mn, mx);
        // Counts each end that lies outside the box; the comparisons let points on the box's edge
        // count as inside.
        for (const Osy& p : {s, e})
            outside += p.x < mn.x || p.x > mx.x || p.y < mn.y || p.y > mx.y;
    }
    EXPECT_EQ(outside, 0);
}

TEST_F(GeomTest, ClipSegToRect) {
    struct Case {
        const char* Name;
        Osy A, B;
        bool InA, InB, Left, Bottom, Right, Top;
        Osy PLeft, PBottom, PRight, PTop;  // checked where the flag is set
    };
    const Osy Min{0, 0}, Max{10, 10};
    // A side's flag is set when the segment crosses that side within the rectangle. InA and InB
    // report whether each end lies inside, with the edge counting as inside, as (5, 0) shows.
    const std::vector<Case> cases = {
        {"inside", {1, 1}, {9, 9}, true, true, false, false, false, false, {}, {}, {}, {}},
        {"both left", {-5, 1}, {-1, 9}, false, false, false, false, false, false, {}, {}, {}, {}},
        {"both above", {1, 11}, {9, 12}, false, false, false, false, false, false, {}, {}, {}, {}},
        {"through left and right", {-5, 2}, {15, 12}, false, false, true, false, true, false,
         {0, 4.5L}, {}, {10, 9.5L}, {}},
        {"from inside to the right", {5, 5}, {15, 10}, true, false, false, false, true, false,
         {}, {}, {10, 7.5L}, {}},
        {"from below into the inside", {4, -4}, {6, 4}, false, true, false, true, false, false,
         {}, {5, 0}, {}, {}},
        {"horizontal through", {-5, 5}, {15, 5}, false, false, true, false, true, false,
         {0, 5}, {}, {10, 5}, {}},
        {"horizontal out to the right", {5, 5}, {15, 5}, true, false, false, false, true, false,
         {}, {}, {10, 5}, {}},
        {"vertical through", {5, -5}, {5, 15}, false, false, false, true, false, true, {},
         {5, 0}, {}, {5, 10}},
        {"vertical from the bottom edge", {5, 0}, {5, 20}, true, false, false, true, false, true,
         {}, {5, 0}, {}, {5, 10}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // The outputs start at -1 and true, so a flag or point the routine leaves unwritten shows
        // in the comparison.
        Osy pl{-1, -1}, pb{-1, -1}, pr{-1, -1}, pt{-1, -1};
        bool l = true, b = true, r = true, t = true, ia = true, ib = true;
        ClipSegToRect(Min, Max, c.A, c.B, pl, pb, pr, pt, l, b, r, t, ia, ib);
        EXPECT_EQ(ia, c.InA);
        EXPECT_EQ(ib, c.InB);
        EXPECT_EQ(l, c.Left);
        EXPECT_EQ(b, c.Bottom);
        EXPECT_EQ(r, c.Right);
        EXPECT_EQ(t, c.Top);
        if (c.Left) EXPECT_TRUE(Near(pl, c.PLeft.x, c.PLeft.y));
        if (c.Bottom) EXPECT_TRUE(Near(pb, c.PBottom.x, c.PBottom.y));
        if (c.Right) EXPECT_TRUE(Near(pr, c.PRight.x, c.PRight.y));
        if (c.Top) EXPECT_TRUE(Near(pt, c.PTop.x, c.PTop.y));
    }
    // A crossing of the top side's line outside the rectangle sets the point, not the flag.
    Osy pl, pb, pr, pt;
    // The segment has slope 0.5 and meets y = 10 at x = 11, beyond the right side at 10.
    bool l, b, r, t, ia, ib;
    // pt is written as (11, 10), but t stays false because that point lies outside the rectangle.
    ClipSegToRect(Min, Max, Osy{-5, 2}, Osy{15, 12}, pl, pb, pr, pt, l, b, r, t, ia, ib);
    EXPECT_FALSE(t);
    EXPECT_TRUE(Near(pt, 11, 10));
}

}  // namespace
