// Object records and list operations.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cam/CamOpList.h"
#include "core/Glob.h"
#include "core/ObjRecords.h"
#include "core/UniDraw.h"
#include "core/UniLog.h"
#include "platform/RecordingCanvas.h"
#include "support/DrawArea.h"
#include "support/Fixture.h"

namespace {

// A point record named by its x coordinate.
TObjHeader* Pt(int Name, uint8_t Layer = 1) {
    // Allocates a point record with no links and stores Name as the x of its point, with y 0.
    // NameOf reads that x back to tell records apart.
    TObjHeader* r = AllocObj(PointRecSize, ObjPoint);
    r->Layer = Layer;
    AsPoint(r)->S = {Extended(Name), 0};
    return r;
}

// Valid only for records made by Pt: it treats the record as a point and truncates x back to the
// int name.
int NameOf(const TObjHeader* r) { return int(static_cast<const TPointRec*>(r)->S.x); }

// Builds a list of N points named 0 to N-1 in order, and R[i] keeps the record named i. The
// destructor frees only what is still linked between S and E, so a test that unlinks a record must
// free that record itself.
struct List {
    TObjHeader* S = nullptr;
    TObjHeader* E = nullptr;
    std::vector<TObjHeader*> R;  // records by name

    explicit List(int N) {
        for (int i = 0; i < N; ++i) R.push_back(AppendObj(Pt(i), S, E));
    }
    ~List() { FreeObjList(S, E); }
    // Follows Next links only, so the tests pair it with CheckObjList to cover the Prev links and
    // the end pointer.
    std::vector<int> Order() const {
        std::vector<int> v;
        for (const TObjHeader* r = S; r; r = r->Next) v.push_back(NameOf(r));
        return v;
    }
};

using V = std::vector<int>;

class ObjRecordsTest : public KestrilonTest {};

TEST_F(ObjRecordsTest, LayoutSharesFirstPointAndCountsSegmentsFromSize) {
    // The segment count is worked out from the block size, so PlineSizeFor(3) must read back as 3.
    // The asserts that follow require the point, polyline and 3D polyline views to place S and
    // PlineFlags at the same offsets.
    TObjHeader* p = AllocObj(PlineSizeFor(3), ObjPline);
    EXPECT_EQ(PlineSegCount(p), 3);
    EXPECT_EQ(reinterpret_cast<uint8_t*>(&AsPoint(p)->S), reinterpret_cast<uint8_t*>(&AsPline(p)->S));
    EXPECT_EQ(reinterpret_cast<uint8_t*>(&AsPoint(p)->PlineFlags),
              reinterpret_cast<uint8_t*>(&AsPline3D(p)->PlineFlags));
    // Writing the end of the last segment (index 2) moves PlineEndPt. A fresh block is expected to
    // read 0 at its start and to carry FlagNew.
    PlineSegs(p)[2].E = {7, 8};
    EXPECT_EQ(PlineEndPt(p).x, 7);
    EXPECT_EQ(PlineSegStart(p, 0).x, 0);
    EXPECT_EQ(p->Flags, FlagNew);
    FreeObjBlock(p);

    TObjHeader* q = AllocObj(Pline3DSizeFor(0), ObjPline3D);
    EXPECT_EQ(Pline3DSegCount(q), 0);
    FreeObjBlock(q);

    TObjHeader* t = AllocObj(TextRecSize, ObjText);
    // Strings that are too long are cut, not refused: the font name keeps 37 characters and the
    // text keeps 255.
    AsText(t)->JmFontu.Set(std::string(50, 'F'));
    EXPECT_EQ(AsText(t)->JmFontu.Get(), std::string(37, 'F'));
    AsText(t)->Text.Set(std::string(300, 'x'));
    EXPECT_EQ(AsText(t)->Text.Get().size(), 255u);
    FreeObjBlock(t);
}

TEST_F(ObjRecordsTest, UnlinkKeepsEndsAndLinks) {
    struct Case {
        int N, Victim;
        V Rest;
    };
    // The cases are the only record, then the head, a middle record and the tail of three.
    for (const Case& c : {Case{1, 0, {}}, Case{3, 0, {1, 2}}, Case{3, 1, {0, 2}}, Case{3, 2, {0, 1}}}) {
        List l(c.N);
        TObjHeader* v = l.R[size_t(c.Victim)];
        UnlinkObj(v, l.S, l.E);
        EXPECT_EQ(l.Order(), c.Rest) << "N " << c.N << " victim " << c.Victim;
        EXPECT_EQ(CheckObjList(l.S, l.E), "");
        // An unlinked record has both links cleared and is no longer owned by the list, so it is
        // freed on the next lines.
        EXPECT_EQ(v->Next, nullptr);
        EXPECT_EQ(v->Prev, nullptr);
        if (c.N == 1) EXPECT_TRUE(l.S == nullptr && l.E == nullptr);
        FreeObjBlock(v);
    }
    List l(2);
    // A null record is a no-op and leaves the list as it was.
    UnlinkObj(nullptr, l.S, l.E);
    EXPECT_EQ(l.Order(), (V{0, 1}));
}

TEST_F(ObjRecordsTest, InsertAfterFrontMiddleEnd) {
    struct Case {
        int N, After;  // -1: After = nullptr
        V Result;
    };
    // The cases insert at the front (After null), at the tail, in the middle, and into an empty
    // list, where the new record becomes both ends.
    for (const Case& c : {Case{3, -1, {9, 0, 1, 2}}, Case{3, 2, {0, 1, 2, 9}}, Case{3, 0, {0, 9, 1, 2}},
                          Case{0, -1, {9}}}) {
        List l(c.N);
        InsertObjAfter(c.After < 0 ? nullptr : l.R[size_t(c.After)], Pt(9), l.S, l.E);
        EXPECT_EQ(l.Order(), c.Result) << "after " << c.After;
        EXPECT_EQ(CheckObjList(l.S, l.E), "");
    }
}

TEST_F(ObjRecordsTest, SwapNeighboursEndsAndDistant) {
    struct Case {
        int N, A, B;
        V Result;
    };
    // The cases are neighbours in both argument orders, head with tail, records far apart, and
    // records one apart (0 and 2 of 3), where the middle record must stay in place.
    for (const Case& c : {Case{2, 0, 1, {1, 0}}, Case{2, 1, 0, {1, 0}}, Case{3, 1, 2, {0, 2, 1}},
                          Case{3, 2, 1, {0, 2, 1}}, Case{3, 0, 1, {1, 0, 2}}, Case{4, 0, 3, {3, 1, 2, 0}},
                          Case{4, 3, 0, {3, 1, 2, 0}}, Case{5, 1, 3, {0, 3, 2, 1, 4}}, Case{3, 0, 2, {2, 1, 0}}}) {
        List l(c.N);
        SwapObjs(l.R[size_t(c.A)], l.R[size_t(c.B)], l.S, l.E);
        EXPECT_EQ(l.Order(), c.Result) << c.N << ": " << c.A << "<->" << c.B;
        EXPECT_EQ(CheckObjList(l.S, l.E), "");
    }
}

TEST_F(ObjRecordsTest, ReverseAndConcat) {
    List a(4);
    ReverseObjList(a.S, a.E);
    EXPECT_EQ(a.Order(), (V{3, 2, 1, 0}));
    EXPECT_EQ(CheckObjList(a.S, a.E), "");

    struct Case {
        int N1, N2;
    };
    for (const Case& c : {Case{0, 0}, Case{0, 2}, Case{2, 0}, Case{2, 3}}) {
        List l1(c.N1), l2(c.N2);
        // The second list is emptied into the first, so l2's destructor frees nothing and l1 frees
        // every record. The cases include empty lists on either side.
        ConcatObjLists(l1.S, l1.E, l2.S, l2.E);
        EXPECT_EQ(int(l1.Order().size()), c.N1 + c.N2);
        EXPECT_EQ(CheckObjList(l1.S, l1.E), "");
        EXPECT_TRUE(l2.S == nullptr && l2.E == nullptr);
    }
}

// A group of Members points, themselves optionally holding a nested group.
TObjHeader* Group(int Members, TObjHeader* Nested = nullptr) {
    // Members are named 100 and up. A nested group goes last, and MakeGroup takes over s and e.
    TObjHeader *s = nullptr, *e = nullptr;
    for (int i = 0; i < Members; ++i) AppendObj(Pt(100 + i), s, e);
    if (Nested) AppendObj(Nested, s, e);
    return MakeGroup(false, s, e);
}

TObjHeader* TextWithOutline() {
    TObjHeader* t = AllocObj(TextRecSize, ObjText);
    TObjHeader *s = nullptr, *e = nullptr;
    TObjHeader* pl = AllocObj(PlineSizeFor(2), ObjPline);
    AppendObj(pl, s, e);
    AsText(t)->AdrGroup = MakeGroup(false, s, e);
    AsText(t)->Justify = JustifyHasOutline;
    return t;
}

TEST_F(ObjRecordsTest, DeleteFreesNestedGroupsAndTextOutlines) {
    // Leaks or double frees are caught by the address sanitizer.
    List l(2);
    // Three levels of groups; deleting the outer one must free all of them.
    TObjHeader* g = AppendObj(Group(2, Group(3, Group(1))), l.S, l.E);
    TObjHeader* t = AppendObj(TextWithOutline(), l.S, l.E);
    ASSERT_EQ(CheckObjList(l.S, l.E), "");
    DeleteObj(g, l.S, l.E);
    DeleteObj(t, l.S, l.E);
    EXPECT_EQ(l.Order(), (V{0, 1}));
    EXPECT_EQ(CheckObjList(l.S, l.E), "");

    // A whole list with nested owners.
    TObjHeader *s = nullptr, *e = nullptr;
    AppendObj(Group(1, Group(2)), s, e);
    AppendObj(TextWithOutline(), s, e);
    FreeObjList(s, e);
    EXPECT_TRUE(s == nullptr && e == nullptr);
}

TEST_F(ObjRecordsTest, ReplaceTakesPlaceAndDeletesOldWithMembers) {
    for (int at : {0, 1, 2}) {
        List l(3);
        TObjHeader* g = Group(2);
        ReplaceObj(l.R[size_t(at)], g, l.S, l.E);
        TObjHeader* back = Pt(at);
        // Neither the replaced point nor g is freed by the test, so ReplaceObj must delete each
        // record it replaces, including members, and the sanitizer checks this.
        ReplaceObj(g, back, l.S, l.E);  // the group goes with its members
        EXPECT_EQ(l.Order(), (V{0, 1, 2}));
        EXPECT_EQ(CheckObjList(l.S, l.E), "");
    }
}

// A group made with Draw is drawn at once on the main canvas; one made without it
// paints nothing.
TEST_F(ObjRecordsTest, MakeGroupCountsAndEmptiesList) {
    TObjHeader *s = nullptr, *e = nullptr;
    // An empty list gives no group, even when Draw is asked for.
    EXPECT_EQ(MakeGroup(true, s, e), nullptr);

    SetTestDrawArea();
    Glob.View = vLayer;
    // Layers 7 and 3, the ones the points below use, are shown, so only Draw decides whether
    // anything is painted.
    Glob.TabLayer[3].Show = Glob.TabLayer[7].Show = true;
    TRecordingCanvas C;
    MainCanvas = &C;
    for (const bool Draw : {false, true}) {
        SCOPED_TRACE(Draw);
        C.Ops.clear();
        AppendObj(Pt(0, 7), s, e);
        AppendObj(Pt(1, 3), s, e);
        AppendObj(Pt(2, 3), s, e);
        TObjHeader* g = MakeGroup(Draw, s, e);
        ASSERT_NE(g, nullptr);
        EXPECT_EQ(C.Ops.empty(), !Draw);
        EXPECT_TRUE(s == nullptr && e == nullptr);
        EXPECT_EQ(AsGroup(g)->Count, 3);
        // The group's layer matches the first member's 7, not the 3 of the other two.
        EXPECT_EQ(g->Layer, 7);
        EXPECT_EQ(g->Type, ObjGroup);
        EXPECT_EQ(g->Flags, FlagNew);
        EXPECT_TRUE(g->Next == nullptr && g->Prev == nullptr);
        // The group is relinked so that FreeObjList frees it with its members, which leaves s and
        // e empty for the next iteration.
        AppendObj(g, s, e);
        EXPECT_EQ(CheckObjList(s, e), "");
        FreeObjList(s, e);
    }
    MainCanvas = nullptr;
}

TEST_F(ObjRecordsTest, AddObjsToSubOpLinksTheChain) {
    // A null start only logs a failure, and the children count stays 0.
    AddObjsToSubOp(3, nullptr);
    EXPECT_EQ(LogLastText(), "Err:FAILED Add obj to SubOp (Adr:0)");
    EXPECT_EQ(OpList.Cam[3].ChilCnt, 0);

    List l(3);
    // Starting at R[1], the chain is followed along Next, so R[1] and R[2] are added but not R[0].
    AddObjsToSubOp(3, l.R[1]);
    ASSERT_EQ(OpList.Cam[3].ChilCnt, 2);
    EXPECT_EQ(OpList.Cam[3].Childs[0], l.R[1]);
    EXPECT_EQ(OpList.Cam[3].Childs[1], l.R[2]);
    bool logged = false;
    // The address is logged in decimal, so the message is searched for among the newest ten log
    // lines.
    for (const std::string& line : LogNewestLines(10))
        logged |= line.find("Ops:Adding Child to SubOp (SubOpId:3, Adr:" +
                            std::to_string(reinterpret_cast<uintptr_t>(l.R[1])) + ")") != std::string::npos;
    EXPECT_TRUE(logged);
}

TEST_F(ObjRecordsTest, CheckerFindsBrokenLists) {
    {
        List l(3);
        l.R[2]->Prev = l.R[0];
        EXPECT_NE(CheckObjList(l.S, l.E), "");
        l.R[2]->Prev = l.R[1];
        // A correct list paired with the wrong end pointer, or with none, must also be reported.
        EXPECT_NE(CheckObjList(l.S, l.R[1]), "");  // wrong end
        EXPECT_NE(CheckObjList(l.S, nullptr), "");
        // An unknown type is reported. It is then reset so the destructor can free the record.
        l.R[0]->Type = 9;
        EXPECT_NE(CheckObjList(l.S, l.E), "");
        l.R[0]->Type = ObjPoint;
    }
    {
        List l(1);
        TObjHeader* g = AppendObj(Group(2), l.S, l.E);
        // A member count that differs from the real chain of two is reported.
        AsGroup(g)->Count = 3;
        EXPECT_NE(CheckObjList(l.S, l.E), "");
        AsGroup(g)->Count = 2;
        TObjHeader* t = AppendObj(TextWithOutline(), l.S, l.E);
        EXPECT_EQ(CheckObjList(l.S, l.E), "");
        AsText(t)->Justify = 0;
        EXPECT_NE(CheckObjList(l.S, l.E), "");
        AsText(t)->Justify = JustifyHasOutline;
    }
    {
        // A cycle ends the walk instead of looping.
        List l(3);
        // Closing the list into a ring is restored to nullptr before the destructor, which walks
        // Next until it reaches null.
        l.R[2]->Next = l.R[0];
        EXPECT_NE(CheckObjList(l.S, l.E), "");
        l.R[2]->Next = nullptr;
    }
}

}  // namespace
