// Object records: allocation, list operations and the list-invariant check.
#include "core/ObjRecords.h"

#include <cstdlib>
#include <new>
#include <cstring>
#include <unordered_set>

#include "core/ObjIndex.h"
#include "core/UniGroup.h"
#include "core/UniLog.h"

// Allocates, copies and frees object records as single heap blocks, links and unlinks them in
// doubly linked lists given by two end variables, and checks such lists for soundness. Each
// operation that changes a list first asks IndexOf whether the drawing index follows that list's
// start variable and, if so, reports the change to it; AppendObj reports after linking, the others
// before the links change. Freeing goes through FreeOwned, which also frees group members and text
// outline groups. CheckObjList walks a list and every group under it with an explicit job stack
// and returns the first fault as text.
static std::string AdrText(const void* p) { return std::to_string(reinterpret_cast<uintptr_t>(p)); }

// The drawing's index when StartAdr is the list it follows, else nullptr.
static TObjIndex* IndexOf(TObjHeader* const& StartAdr) {
    // The index is matched by the address of the start variable, not by its value, so a followed
    // list is recognised even while it is empty.
    TObjIndex& I = DrawingIndex();
    return I.Follows(StartAdr) ? &I : nullptr;
}

TObjHeader* AllocObj(int32_t Size, uint8_t Type) {
    // Sizes below the header are raised to it, so Size 0 gives a header-only block whose Size
    // field says sizeof(TObjHeader).
    if (Size < int32_t(sizeof(TObjHeader))) Size = sizeof(TObjHeader);
    // malloc aligns to 16 bytes, which the extended-real fields need.
    auto* p = static_cast<TObjHeader*>(std::calloc(1, size_t(Size)));
    if (!p) throw std::bad_alloc();
    p->Size = Size;
    p->Type = Type;
    p->Flags = FlagNew;
    return p;
}

TObjHeader* CopyObjBlock(const TObjHeader* Src) {
    // Src's Size is kept, so a polyline's copy carries all its segments.
    auto* p = static_cast<TObjHeader*>(std::malloc(size_t(Src->Size)));
    if (!p) throw std::bad_alloc();
    std::memcpy(p, Src, size_t(Src->Size));
    p->Next = nullptr;
    p->Prev = nullptr;
    return p;
}

void FreeObjBlock(TObjHeader* Obj) { std::free(Obj); }

TObjHeader* AppendObj(TObjHeader* Obj, TObjHeader*& StartAdr, TObjHeader*& EndAdr) {
    if (!Obj) return nullptr;
    Obj->Next = nullptr;
    // An empty list is recognised by StartAdr alone; whatever EndAdr held is overwritten.
    if (!StartAdr) {
        StartAdr = Obj;
        Obj->Prev = nullptr;
    } else {
        Obj->Prev = EndAdr;
        EndAdr->Next = Obj;
    }
    EndAdr = Obj;
    if (TObjIndex* I = IndexOf(StartAdr)) I->Appended(Obj);
    return Obj;
}

void UnlinkObj(TObjHeader* Obj, TObjHeader*& StartAdr, TObjHeader*& EndAdr) {
    if (!Obj) return;
    // Obj must be in this list: its own Prev and Next decide which end variables change, with no
    // membership check. A lone record leaves both ends nullptr.
    if (TObjIndex* I = IndexOf(StartAdr)) I->Unlinked(Obj);
    TObjHeader* p = Obj->Prev;
    TObjHeader* n = Obj->Next;
    if (p) {
        p->Next = n;
        if (n)
            n->Prev = p;
        else
            EndAdr = p;
    } else if (n) {
        StartAdr = n;
        n->Prev = nullptr;
    } else {
        StartAdr = nullptr;
        EndAdr = nullptr;
    }
    // Cleared links let Obj be appended or inserted again at once.
    Obj->Next = nullptr;
    Obj->Prev = nullptr;
}

// Frees an unlinked record and everything it owns. Iterative, so that deeply nested
// groups (from any file) cannot exhaust the stack.
static void FreeOwned(TObjHeader* Obj) {
    // Most records own nothing: freed without the work list, whose allocation would
    // double the heap traffic of freeing a large drawing.
    if (Obj->Type != ObjGroup && !(Obj->Type == ObjText && AsText(Obj)->AdrGroup)) {
        FreeObjBlock(Obj);
        return;
    }
    std::vector<TObjHeader*> work{Obj};
    while (!work.empty()) {
        TObjHeader* r = work.back();
        work.pop_back();
        if (r->Type == ObjGroup) {
            // All members are pushed before r is freed, so First and each Next are read from live
            // blocks.
            for (TObjHeader* m = AsGroup(r)->First; m;) {
                TObjHeader* next = m->Next;
                work.push_back(m);
                m = next;
            }
        } else if (r->Type == ObjText && AsText(r)->AdrGroup) {
            // The outline group is linked into no list, so it is pushed by itself; its members
            // follow when it is popped.
            work.push_back(AsText(r)->AdrGroup);
        }
        FreeObjBlock(r);
    }
}

void DeleteObj(TObjHeader* Obj, TObjHeader*& StartAdr, TObjHeader*& EndAdr) {
    if (!Obj) return;
    UnlinkObj(Obj, StartAdr, EndAdr);
    FreeOwned(Obj);
}

void FreeObjList(TObjHeader*& StartAdr, TObjHeader*& EndAdr) {
    // The index is told before any block is freed.
    if (TObjIndex* I = IndexOf(StartAdr)) I->Cleared();
    for (TObjHeader* r = StartAdr; r;) {
        TObjHeader* next = r->Next;
        FreeOwned(r);
        r = next;
    }
    StartAdr = nullptr;
    EndAdr = nullptr;
}

void ReplaceObj(TObjHeader* Old, TObjHeader* New, TObjHeader*& StartAdr, TObjHeader*& EndAdr) {
    // New's own links are overwritten without unlinking, so New must be in no list; it must also
    // not be anything Old owns, since FreeOwned(Old) frees all of that.
    if (!Old || !New || Old == New) return;
    if (TObjIndex* I = IndexOf(StartAdr)) I->Replaced(Old, New);
    New->Next = Old->Next;
    New->Prev = Old->Prev;
    if (New->Prev) New->Prev->Next = New;
    if (New->Next) New->Next->Prev = New;
    if (StartAdr == Old) StartAdr = New;
    if (EndAdr == Old) EndAdr = New;
    Old->Next = nullptr;
    Old->Prev = nullptr;
    FreeOwned(Old);
}

void InsertObjAfter(TObjHeader* After, TObjHeader* Obj, TObjHeader*& StartAdr, TObjHeader*& EndAdr) {
    if (!Obj) return;
    // Inserting after the last record is an append and is reported as Appended; After == nullptr
    // on a non-empty list puts Obj first.
    if (!StartAdr || After == EndAdr) {
        AppendObj(Obj, StartAdr, EndAdr);
        return;
    }
    if (TObjIndex* I = IndexOf(StartAdr)) I->Inserted(Obj);
    if (After) {
        Obj->Prev = After;
        Obj->Next = After->Next;
        // After is not the end here, so After->Next is not null.
        After->Next->Prev = Obj;
        After->Next = Obj;
    } else {
        Obj->Prev = nullptr;
        Obj->Next = StartAdr;
        StartAdr->Prev = Obj;
        StartAdr = Obj;
    }
}

void SwapObjs(TObjHeader* A, TObjHeader* B, TObjHeader*& StartAdr, TObjHeader*& EndAdr) {
    if (!A || !B || A == B) return;
    if (TObjIndex* I = IndexOf(StartAdr)) I->Swapped(A, B);
    TObjHeader* pa = A->Prev;
    TObjHeader* na = A->Next;
    TObjHeader* pb = B->Prev;
    TObjHeader* nb = B->Next;
    // x directly before y; a missing x or y is a list end.
    auto link = [&](TObjHeader* x, TObjHeader* y) {
        if (x)
            x->Next = y;
        else
            StartAdr = y;
        if (y)
            y->Prev = x;
        else
            EndAdr = x;
    };
    // Adjacent records need their own order of links: with the general sequence, link(B, na) would
    // set B->Next = B when na == B.
    if (na == B) {
        link(pa, B);
        link(B, A);
        link(A, nb);
    } else if (nb == A) {
        link(pb, A);
        link(A, B);
        link(B, na);
    } else {
        // Apart records: none of pa, na, pb, nb is A or B, so the four links cannot overwrite one
        // another.
        link(pa, B);
        link(B, na);
        link(pb, A);
        link(A, nb);
    }
}

void ReverseObjList(TObjHeader*& StartAdr, TObjHeader*& EndAdr) {
    if (TObjIndex* I = IndexOf(StartAdr)) I->Reordered();
    for (TObjHeader* r = StartAdr; r;) {
        TObjHeader* next = r->Next;
        // Next is read before it is overwritten; for A, B, C each record's links swap, and the
        // swapped ends make C first.
        r->Next = r->Prev;
        r->Prev = next;
        r = next;
    }
    std::swap(StartAdr, EndAdr);
}

void ConcatObjLists(TObjHeader*& StartAdr1, TObjHeader*& EndAdr1, TObjHeader*& StartAdr2,
                    TObjHeader*& EndAdr2) {
    // Every record of the second list is reported as appended, in order, before the lists are
    // joined.
    if (TObjIndex* I = IndexOf(StartAdr1))
        for (TObjHeader* r = StartAdr2; r; r = r->Next) I->Appended(r);
    // The second list always ends empty, so an index following it is cleared.
    if (TObjIndex* I = IndexOf(StartAdr2)) I->Cleared();
    if (!StartAdr1) {
        StartAdr1 = StartAdr2;
        EndAdr1 = EndAdr2;
    } else if (StartAdr2) {
        // An empty second list leaves the first untouched.
        EndAdr1->Next = StartAdr2;
        StartAdr2->Prev = EndAdr1;
        EndAdr1 = EndAdr2;
    }
    StartAdr2 = nullptr;
    EndAdr2 = nullptr;
}

int32_t CountObjs(const TObjHeader* StartAdr) {
    int32_t n = 0;
    for (const TObjHeader* r = StartAdr; r; r = r->Next) ++n;
    return n;
}

TObjHeader* MakeGroup(bool Draw, TObjHeader*& StartAdr, TObjHeader*& EndAdr, int32_t Count) {
    if (!StartAdr) return nullptr;
    // The followed list becomes empty, since all its records move into the group.
    if (TObjIndex* I = IndexOf(StartAdr)) I->Cleared();
    TObjHeader* g = AllocObj(GroupRecSize, ObjGroup);
    g->Layer = StartAdr->Layer;
    AsGroup(g)->First = StartAdr;
    AsGroup(g)->Last = EndAdr;
    // A Count given by the caller is not checked here; a wrong one shows later in CheckObjList as
    // "group count differs from members".
    AsGroup(g)->Count = Count >= 0 ? Count : CountObjs(StartAdr);
    StartAdr = nullptr;
    EndAdr = nullptr;
    if (Draw) DrawGroupOnMain(g);
    return g;
}

// ---- invariant check ----

static std::string CheckRecord(const TObjHeader* r) {
    const std::string at = " at " + AdrText(r);
    switch (r->Type) {
        case ObjPoint:
            if (r->Size != PointRecSize) return "bad point size" + at;
            break;
        case ObjPline:
            // A polyline needs at least one segment and a whole number of them: PlineSizeFor(3)
            // passes, one byte more fails. A 3D polyline may have zero segments.
            if (r->Size < PlineSizeFor(1) || (r->Size - PlineSizeFor(0)) % int32_t(sizeof(TPlineSeg)) != 0)
                return "bad polyline size" + at;
            break;
        case ObjGroup:
            if (r->Size != GroupRecSize) return "bad group size" + at;
            break;
        case ObjText:
            if (r->Size != TextRecSize) return "bad text size" + at;
            break;
        case ObjPline3D:
            if (r->Size < Pline3DSizeFor(0) ||
                (r->Size - Pline3DSizeFor(0)) % int32_t(sizeof(TPlineSeg3D)) != 0)
                return "bad 3D polyline size" + at;
            break;
        default:
            return "unknown type " + std::to_string(r->Type) + at;
    }
    return "";
}

std::string CheckObjList(const TObjHeader* StartAdr, const TObjHeader* EndAdr) {
    struct Job {
        const TObjHeader* Start;
        const TObjHeader* End;
        const TObjHeader* Owner;  // group whose members these are, or nullptr
    };
    // Groups are checked from a job stack, not by recursion, so deep nesting cannot exhaust the
    // stack; seen is shared by all jobs, so a record in two lists is caught.
    std::vector<Job> jobs{{StartAdr, EndAdr, nullptr}};
    std::unordered_set<const TObjHeader*> seen;
    while (!jobs.empty()) {
        Job j = jobs.back();
        jobs.pop_back();
        const std::string in = j.Owner ? " in group " + AdrText(j.Owner) : "";
        // An empty list must have both ends nullptr, and an empty group must have Count 0.
        if (!j.Start || !j.End) {
            if (j.Start || j.End) return "one list end is empty" + in;
            if (j.Owner && static_cast<const TGroupRec*>(j.Owner)->Count != 0)
                return "group count differs from members" + in;
            continue;
        }
        if (j.Start->Prev) return "first record has Prev" + in;
        int32_t n = 0;
        const TObjHeader* prev = nullptr;
        for (const TObjHeader* r = j.Start; r; r = r->Next) {
            // This also stops a Next cycle, which would otherwise loop forever.
            if (!seen.insert(r).second) return "record " + AdrText(r) + " reached twice" + in;
            if (r->Prev != prev) return "broken Prev link at " + AdrText(r) + in;
            if (std::string e = CheckRecord(r); !e.empty()) return e + in;
            if (r->Type == ObjGroup) {
                auto* g = static_cast<const TGroupRec*>(r);
                jobs.push_back({g->First, g->Last, r});
            } else if (r->Type == ObjText) {
                auto* t = static_cast<const TTextRec*>(r);
                bool flagged = (t->Justify & JustifyHasOutline) != 0;
                // The JustifyHasOutline bit and AdrGroup must agree: both set or both clear.
                if (flagged != (t->AdrGroup != nullptr))
                    return "text outline flag and group disagree at " + AdrText(r) + in;
                if (const TObjHeader* g = t->AdrGroup) {
                    if (g->Type != ObjGroup || g->Size != GroupRecSize)
                        return "text outline is not a group at " + AdrText(r) + in;
                    if (g->Next || g->Prev) return "text outline group is linked at " + AdrText(r) + in;
                    // The outline group goes into seen as well, so two texts sharing one outline
                    // are reported.
                    if (!seen.insert(g).second) return "outline group reached twice at " + AdrText(r) + in;
                    auto* gg = static_cast<const TGroupRec*>(g);
                    jobs.push_back({gg->First, gg->Last, g});
                }
            }
            ++n;
            prev = r;
        }
        // The walk ends at a null Next; that last record must be the list's given end.
        if (prev != j.End) return "last record is not the end" + in;
        if (j.Owner && static_cast<const TGroupRec*>(j.Owner)->Count != n)
            return "group count differs from members" + in;
    }
    return "";
}
