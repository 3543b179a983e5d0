// The point entity: drawing, picking, transforms, copies and the tool path.
#include <gtest/gtest.h>

#include <cmath>

#include "core/Entity.h"
#include "core/Glob.h"
#include "core/MainVars.h"
#include "core/ObjRecords.h"
#include "core/UniDraw.h"
#include "core/UniGeom.h"
#include "core/UniPoint.h"
#include "platform/RecordingCanvas.h"
#include "support/DrawArea.h"
#include "support/Fixture.h"

namespace {
using K = TCanvasOpKind;

// Each test gets the test draw area, the layer view, layers 1 (blue) and 2 (green) shown with
// layer 1 current, and its own list Start..End. The drawing tests check these colours and this
// current layer.
class PointTest : public KestrilonTest {
protected:
    void SetUp() override {
        KestrilonTest::SetUp();
        SetTestDrawArea();
        Glob.View = vLayer;
        Glob.TabLayer[1].Show = true;
        Glob.TabLayer[1].Color = 0x0000FF;
        Glob.TabLayer[2].Show = true;
        Glob.TabLayer[2].Color = 0x00FF00;
        Glob.LayerDraw = 1;
        // Select and the Raw transforms draw on the main canvas, so pointing it at C lets the
        // tests count what they drew there.
        MainCanvas = &C;
    }
    void TearDown() override {
        // Every point made by Add, Copy or CopyIdent is on Start..End, so this one call frees all
        // the records a test made.
        FreeObjList(Start, End);
        KestrilonTest::TearDown();
    }
    // Appends through EnPoint.Add, so End is left on the new record. The layer defaults to 1, the
    // shown and current layer.
    TObjHeader* Add(Osy S, uint8_t Layer = 1) { return EnPoint.Add(S, Layer, Start, End); }
    static Osy S(TObjHeader* P) { return AsPoint(P)->S; }
    // Converts to double because EXPECT_NEAR takes doubles. The 1e-9 tolerance absorbs rounding
    // from the trigonometry in rotations.
    static void ExpectPt(const Osy& A, Extended X, Extended Y) {
        EXPECT_NEAR(double(A.x), double(X), 1e-9);
        EXPECT_NEAR(double(A.y), double(Y), 1e-9);
    }
    // Both null while the list is empty. Add, Copy and CopyIdent update them through the
    // references they take.
    TObjHeader *Start = nullptr, *End = nullptr;
    TRecordingCanvas C{800, 600};
};

TEST_F(PointTest, AddMakesAPointRecord) {
    TObjHeader* p = Add({3, 4}, 7);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->Type, ObjPoint);
    EXPECT_EQ(p->Size, PointRecSize);
    EXPECT_EQ(p->Layer, 7);
    EXPECT_EQ(p->Flags, 1);
    EXPECT_EQ(p->SavedFlags, 0);
    EXPECT_EQ(AsPoint(p)->PlineFlags, 0);
    ExpectPt(S(p), 3, 4);
    EXPECT_EQ(End, p);
    // An empty string from CheckObjList means the list found no fault in its links.
    EXPECT_EQ(CheckObjList(Start, End), "");
}

TEST_F(PointTest, SelectToggletsOnTheBorderAndIgnoresHiddenLayers) {
    TObjHeader* p = Add({10, 10});
    // The window is x 10..20 and y 5..10, so (10,10) lies on its left and top borders and still
    // counts as hit. The return value is the selected bit after the toggle, so a second call on
    // the same point turns it off and returns false.
    EXPECT_TRUE(EnPoint.Select(p, {10, 5}, {20, 10}, true));  // both borders through the point
    EXPECT_TRUE(p->Flags & FlagSelected);
    EXPECT_EQ(C.Count(K::Ellipse), 1u);  // drawn at once on the main canvas
    EXPECT_FALSE(EnPoint.Select(p, {10, 5}, {20, 10}, false));
    EXPECT_FALSE(p->Flags & FlagSelected);
    EXPECT_FALSE(EnPoint.Select(p, {11, 5}, {20, 10}, true));  // a miss changes nothing
    // RawSelect reports the hit (true) but leaves the selected bit as it was, as the next check
    // shows.
    EXPECT_TRUE(EnPoint.RawSelect(p, {0, 0}, {20, 20}, true));
    EXPECT_FALSE(p->Flags & FlagSelected);
    // With layer 1 hidden, neither call may hit or draw. The canvas is reset first so that
    // C.Ops.empty() covers only these two calls.
    Glob.TabLayer[1].Show = false;
    C.Reset();
    EXPECT_FALSE(EnPoint.Select(p, {0, 0}, {20, 20}, true));
    EXPECT_FALSE(EnPoint.RawSelect(p, {0, 0}, {20, 20}, true));
    EXPECT_FALSE(p->Flags & FlagSelected);
    EXPECT_TRUE(C.Ops.empty());
}

// Copy offsets by Rel and leaves both records unselected, with the copy's SavedFlags at 0.
// CopyIdent keeps the position, the selected bit and SavedFlags.
TEST_F(PointTest, CopiesAndTheSelectedBit) {
    TObjHeader* p = Add({1, 2});
    p->Flags |= FlagSelected;
    p->SavedFlags = 2;
    // (1,2) + (10,20) = (11,22) is the copy's point.
    TObjHeader* c = EnPoint.Copy(p, {10, 20}, Start, End);
    EXPECT_FALSE(p->Flags & FlagSelected);
    EXPECT_FALSE(c->Flags & FlagSelected);
    EXPECT_EQ(c->SavedFlags, 0);
    EXPECT_EQ(c->Layer, 1);
    ExpectPt(S(c), 11, 22);
    // Copy cleared the source's bit, so it is set again to show that CopyIdent carries it over.
    p->Flags |= FlagSelected;
    TObjHeader* i = EnPoint.CopyIdent(p, Start, End);
    EXPECT_TRUE(i->Flags & FlagSelected);
    EXPECT_EQ(i->SavedFlags, 2);
    ExpectPt(S(i), 1, 2);
    // The source plus two copies make three records.
    EXPECT_EQ(CountObjs(Start), 3);
    EXPECT_EQ(CheckObjList(Start, End), "");
}

// Each case takes a fresh selected point, applies one transform and checks the point and the
// cleared bit. Rotating (3,4) by pi about (1,1) gives (1-2, 1-3) = (-1,-2). Scaling about (1,1) by
// 2 gives (1+2*2, 1+2*3) = (5,7). Scaling by (2,3) gives (5, 1+3*3) = (5,10).
TEST_F(PointTest, Transforms) {
    struct Case {
        const char* Name;
        void (*Op)(TObjHeader*);
        Osy From, To;
    };
    const Case cases[] = {
        {"move", [](TObjHeader* p) { EnPoint.Move(p, {1, -2}); }, {3, 4}, {4, 2}},
        {"rotate pi", [](TObjHeader* p) { EnPoint.Rotate(p, {1, 1}, GeomPi); }, {3, 4}, {-1, -2}},
        {"rotate 3pi/2 wraps", [](TObjHeader* p) { EnPoint.Rotate(p, {0, 0}, 3 * GeomPi2); }, {0, 2}, {2, 0}},
        {"mirror x axis", [](TObjHeader* p) { EnPoint.Mirror(p, {0, 0}, {5, 0}); }, {3, 4}, {3, -4}},
        {"mirror diagonal", [](TObjHeader* p) { EnPoint.Mirror(p, {0, 0}, {1, 1}); }, {3, 1}, {1, 3}},
        {"scale", [](TObjHeader* p) { EnPoint.Scale(p, {1, 1}, 2); }, {3, 4}, {5, 7}},
        {"nprop scale",
         [](TObjHeader* p) {
             TObjHeader* adr = nullptr;
             EnPoint.NpropScale(p, {1, 1}, {2, 3}, adr);
             // A point leaves adr untouched.
             EXPECT_EQ(adr, nullptr);
         },
         {3, 4}, {5, 10}},
    };
    // SCOPED_TRACE labels a failure with the case name. A new point per case keeps the cases
    // independent; all of them stay on Start..End until TearDown.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        TObjHeader* p = Add(c.From);
        p->Flags |= FlagSelected;
        c.Op(p);
        ExpectPt(S(p), c.To.x, c.To.y);
        EXPECT_FALSE(p->Flags & FlagSelected);
    }
}

// The chain runs (10,10) moved by (1,0) to (11,10), then rotated by pi about (10,10) to (9,10),
// then mirrored about x = 10 to (11,10). Scaling by 2 about the origin gives (22,20), and scaling
// by (0.5,1) gives (11,20).
TEST_F(PointTest, RawTransformsDrawOnTheMainCanvas) {
    TObjHeader* p = Add({10, 10});
    p->Flags |= FlagSelected;
    EnPoint.RawMove(p, {1, 0});
    EXPECT_TRUE(p->Flags & FlagSelected);  // RawMove keeps the bit
    ExpectPt(S(p), 11, 10);
    EnPoint.RawRotate(p, {10, 10}, GeomPi);
    // Unlike RawMove, RawRotate clears the selected bit.
    EXPECT_FALSE(p->Flags & FlagSelected);
    ExpectPt(S(p), 9, 10);
    EnPoint.RawMirror(p, {10, 0}, {10, 1});
    ExpectPt(S(p), 11, 10);
    EnPoint.RawScale(p, {0, 0}, 2);
    TObjHeader* adr = nullptr;
    EnPoint.RawNpropScale(p, {0, 0}, {0.5L, 1}, adr);
    ExpectPt(S(p), 11, 20);
    // Each of the five Raw calls drew one ellipse on the main canvas.
    EXPECT_EQ(C.Count(K::Ellipse), 5u);
}

// An unselected point takes its layer's colour with pen width 1, and MainVars.LastPos is left on
// the point. A selected point takes the SelObj colour, width and opacity.
TEST_F(PointTest, DrawFollowsTheViewMode) {
    Glob.SelObjColor = 0xABCDEF;
    Glob.SelObjWidth = 3;
    Glob.SelObjOpac = 0.5f;
    TObjHeader* p = Add({10, 10});
    EnPoint.Draw(p, &C);
    ASSERT_EQ(C.Ops.size(), 1u);
    EXPECT_EQ(C.Ops[0].PenColor, 0x0000FFu);
    EXPECT_EQ(C.Ops[0].PenWidth, 1);
    ExpectPt(MainVars.LastPos, 10, 10);

    C.Reset();
    p->Flags |= FlagSelected;
    EnPoint.Draw(p, &C);
    EXPECT_EQ(C.Ops[0].PenColor, 0xABCDEFu);
    EXPECT_EQ(C.Ops[0].PenWidth, 3);
    EXPECT_FLOAT_EQ(C.Ops[0].Opacity, 0.5f);
    p->Flags &= ~FlagSelected;

    // The tool-bottom view draws the tool's footprint.
    C.Reset();
    Glob.View = vToolDn;
    // A 2 mm tool at 8 px per mm gives the 16 px pen width. The sort test's mapping of (10,10) to
    // pixel (80,520) shows that scale.
    Glob.Tool[1].SpodniPrumer = 2;
    EnPoint.Draw(p, &C);
    EXPECT_EQ(C.Ops[0].PenWidth, 16);

    // The direction view shows points only with the open class.
    C.Reset();
    Glob.View = vDir;
    // Only the open class's Show and Color govern a point in this view.
    Glob.Direct[dkOpen] = {false, 0x111111};
    EnPoint.Draw(p, &C);
    EXPECT_TRUE(C.Ops.empty());
    Glob.Direct[dkOpen].Show = true;
    EnPoint.Draw(p, &C);
    ASSERT_EQ(C.Ops.size(), 1u);
    EXPECT_EQ(C.Ops[0].PenColor, 0x111111u);

    // Hidden layer: nothing.
    C.Reset();
    Glob.View = vLayer;
    Glob.TabLayer[1].Show = false;
    EnPoint.Draw(p, &C);
    EXPECT_TRUE(C.Ops.empty());
}

TEST_F(PointTest, SortViewNumbersAndRapids) {
    // In the sort view only records on Glob.LayerDraw (1) draw. A drawn point adds its rapid line
    // from LastPos, a background box and its order number Glob.Sort.Index.
    Glob.View = vSort;
    Glob.Arrow = false;
    Glob.Sort.Cisla = true;
    Glob.Sort.Prejezdy = true;
    Glob.Sort.PointColor = 0x222222;
    Glob.Sort.Index = 7;
    Glob.RapidsWidth = 2;
    Glob.RapidsOpac = 0.3f;
    Glob.BackColor = 0x010101;
    // From the world origin, the rapid line starts at pixel (0,600), the bottom left of the 600 px
    // tall canvas.
    MainVars.LastPos = {0, 0};
    TObjHeader* other = Add({20, 20}, 2);
    EnPoint.Draw(other, &C);  // not the current layer: nothing, no number
    EXPECT_TRUE(C.Ops.empty());

    TObjHeader* p = Add({10, 10});
    EnPoint.Draw(p, &C);
    auto lines = C.OfKind(K::Line);
    ASSERT_EQ(lines.size(), 1u);  // the rapid move from LastPos
    // (10,10) maps to (10*8, 600-10*8) = (80,520).
    EXPECT_EQ(lines[0].Pts, (std::vector<TPoint>{{0, 600}, {80, 520}}));
    EXPECT_FLOAT_EQ(lines[0].Opacity, 0.3f);
    EXPECT_EQ(lines[0].PenColor, 0x222222u);
    auto rects = C.OfKind(K::Rectangle);
    auto texts = C.OfKind(K::Text);
    ASSERT_EQ(rects.size(), 1u);
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].Text, "7");
    // Text 8 x 16 px: box from (px + 3, py - 9), 12 x 18, filled with the background.
    EXPECT_EQ(rects[0].Pts, (std::vector<TPoint>{{83, 511}, {95, 529}}));
    EXPECT_EQ(rects[0].BrushColor, 0x010101u);
    // The text sits 2 px right of and 1 px below the box's corner (83,511).
    EXPECT_EQ(texts[0].Pts[0], (TPoint{85, 512}));
    EXPECT_EQ(texts[0].Color, 0x222222u);
}

// MoveObj, EnvelopeObj, SelectObj and CopyObj choose the entity by the record's Type. A point's
// envelope is the point itself, min and max alike.
TEST_F(PointTest, DispatchOnTheKindByte) {
    TObjHeader* p = Add({1, 1});
    MoveObj(p, {1, 1});
    ExpectPt(S(p), 2, 2);
    Osy mn, mx;
    EnvelopeObj(p, mn, mx);
    ExpectPt(mn, 2, 2);
    ExpectPt(mx, 2, 2);
    EXPECT_TRUE(SelectObj(p, {0, 0}, {5, 5}, true));
    // No entity handles kind 9, so every call on it does nothing or returns false or null. The
    // record is on no list, so FreeObjBlock frees it alone.
    TObjHeader* bogus = AllocObj(PointRecSize, 9);
    MoveObj(bogus, {1, 1});  // unknown kinds are skipped
    EXPECT_FALSE(SelectObj(bogus, {-1e9L, -1e9L}, {1e9L, 1e9L}, true));
    EXPECT_EQ(CopyObj(bogus, {1, 1}, Start, End), nullptr);
    FreeObjBlock(bogus);
}

// The tool path around a point.
class PointOffsetTest : public PointTest {
protected:
    // The path Offset returns is on no list. TearDown frees it if a test leaves it here.
    TObjHeader* Path = nullptr;
    void TearDown() override {
        if (Path) FreeObjBlock(Path);
        PointTest::TearDown();
    }
    // Lists the polyline's start followed by each segment's end point.
    std::vector<Osy> Points() const {
        std::vector<Osy> v{AsPline(Path)->S};
        for (int32_t i = 0; i < PlineSegCount(Path); ++i) v.push_back(PlineSegs(Path)[i].E);
        return v;
    }
};

TEST_F(PointOffsetTest, CircleWithoutLeads) {
    // The path takes the current drawing layer (5), not the point's layer 1.
    Glob.LayerDraw = 5;
    TObjHeader* p = Add({10, 20});
    Path = EnPoint.Offset(p, false, false, 3, 1, 0.5L);
    ASSERT_NE(Path, nullptr);
    EXPECT_EQ(Path->Type, ObjPline);
    EXPECT_EQ(Path->Layer, 5);
    EXPECT_EQ(Path->Next, nullptr);
    EXPECT_EQ(Path->Prev, nullptr);
    EXPECT_EQ(Path->SavedFlags, 0);
    // A circle of radius 3 around (10,20) made of four quarter arcs (Alfa pi/2), starting and
    // ending at (13,20) and closed.
    ASSERT_EQ(PlineSegCount(Path), 4);
    EXPECT_TRUE(AsPline(Path)->PlineFlags & PlineClosed);
    ExpectPt(AsPline(Path)->S, 13, 20);
    for (int i = 0; i < 4; ++i) EXPECT_NEAR(double(PlineSegs(Path)[i].Alfa), double(GeomPi2), 1e-12);
    EXPECT_EQ(CountObjs(Start), 1);  // the drawing list is untouched
}

TEST_F(PointOffsetTest, Leads) {
    TObjHeader* p = Add({10, 20});
    const Extended d = 3, r = 2, u = 0.7L;
    const Osy q{10 + d + r, 20};
    struct Case {
        bool In, Out;
        int Segs;
    };
    // Each lead adds one arc: 4 + 2 = 6 segments, or 5 with one lead. With any lead the path is
    // left open.
    for (const Case c : {Case{true, true, 6}, Case{true, false, 5}, Case{false, true, 5}}) {
        SCOPED_TRACE(std::to_string(c.In) + std::to_string(c.Out));
        Path = EnPoint.Offset(p, c.In, c.Out, d, r, u);
        ASSERT_NE(Path, nullptr);
        ASSERT_EQ(PlineSegCount(Path), c.Segs);
        EXPECT_FALSE(AsPline(Path)->PlineFlags & PlineClosed);
        auto pts = Points();
        if (c.In) {
            // With d = 3, r = 2 and u = 0.7, the lead arc's centre q is (15,20). It starts at (15
            // - 2 cos 0.7, 20 - 2 sin 0.7), about (13.470, 18.712). It turns by -u and ends on the
            // circle's start (13,20).
            ExpectPt(pts.front(), q.x + r * std::cos(u + GeomPi), q.y + r * std::sin(u + GeomPi));
            EXPECT_LT(pts.front().y, 20);
            EXPECT_NEAR(double(PlineSegs(Path)[0].Alfa), -double(u), 1e-12);
            ExpectPt(pts[1], 13, 20);
        } else {
            ExpectPt(pts.front(), 13, 20);
        }
        if (c.Out) {
            // The lead out ends at about (13.470, 21.288), q + r(cos(pi-u), sin(pi-u)).
            ExpectPt(pts.back(), q.x + r * std::cos(GeomPi - u), q.y + r * std::sin(GeomPi - u));
            EXPECT_GT(pts.back().y, 20);  // above the circle's start
            EXPECT_NEAR(double(PlineSegs(Path)[c.Segs - 1].Alfa), -double(u), 1e-12);
        }
        if (c.In && c.Out) {  // mirror images about y = S.y
            EXPECT_NEAR(double(pts.front().x), double(pts.back().x), 1e-9);
            EXPECT_NEAR(double(pts.front().y - 20), double(20 - pts.back().y), 1e-9);
        }
        // Freed and nulled inside the loop so each case starts with no path, and TearDown does not
        // free it twice.
        FreeObjBlock(Path);
        Path = nullptr;
    }
}

TEST_F(PointOffsetTest, NoPathBelowTheTolerance) {
    TObjHeader* p = Add({10, 20});
    // A distance of 0, 1e-7 or -5 gives no path, whatever the leads.
    EXPECT_EQ(EnPoint.Offset(p, false, false, 0, 1, 1), nullptr);
    EXPECT_EQ(EnPoint.Offset(p, true, true, 1e-7L, 1, 1), nullptr);
    EXPECT_EQ(EnPoint.Offset(p, true, true, -5, 1, 1), nullptr);
}
}  // namespace
