// The group entity: layer searches, drawing, picking, envelope, deletion, copies and
// transforms, each by the entity dispatch over the member list.
#include "core/UniGroup.h"
#include "core/LayerShown.h"
#include "core/UniText.h"

#include <string>

#include "core/Entity.h"
#include "core/Glob.h"
#include "core/UniDraw.h"
#include "core/UniLog.h"

// Instance through which DrawGroupOnMain and PredictSelect reach the group functions for nested
// groups.
TEnGroup EnGroup;

namespace {

// Empty result of an envelope (no member gives a box).
constexpr Extended EmptyEnvMin = 10000, EmptyEnvMax = -10000;

TGroupRec* G(TObjHeader* p) { return AsGroup(p); }

// Clears only the selection bit and keeps every other flag; the cast keeps the inverted mask
// within the byte.
void ClearSel(TObjHeader* p) { p->Flags &= uint8_t(~FlagSelected); }


// A plain range test on the kind value, so it holds only while the kinds from ObjPoint to
// ObjPline3D stay contiguous; callers check ObjGroup before it.
bool KnownKind(const TObjHeader* m) { return m->Type >= ObjPoint && m->Type <= ObjPline3D; }

}  // namespace

void DrawGroupOnMain(TObjHeader* g) { EnGroup.Draw(g, MainCanvas); }

namespace {

// The box of one member; false when it has none (unknown kind, group without members).
bool MemberBox(TObjHeader* m, Osy& Min, Osy& Max);

// The first member that gives a box seeds Min and Max, so no sentinel is needed, and members
// without a box are skipped. For example, boxes (0,0)-(2,1) and (1,-1)-(3,0) give (0,-1)-(3,1).
// Nested groups recurse through MemberBox.
bool MembersBox(TObjHeader* g, Osy& Min, Osy& Max) {
    bool Any = false;
    for (TObjHeader* m = G(g)->First; m; m = m->Next) {
        Osy a, b;
        if (!MemberBox(m, a, b)) continue;
        if (!Any) {
            Min = a;
            Max = b;
            Any = true;
            continue;
        }
        if (a.x < Min.x) Min.x = a.x;
        if (a.y < Min.y) Min.y = a.y;
        if (b.x > Max.x) Max.x = b.x;
        if (b.y > Max.y) Max.y = b.y;
    }
    return Any;
}

bool MemberBox(TObjHeader* m, Osy& Min, Osy& Max) {
    if (m->Type == ObjGroup) return MembersBox(m, Min, Max);
    if (!KnownKind(m)) return false;
    EnvelopeObj(m, Min, Max);
    return true;
}

// The selected state a member's Select would leave, computed without side effects.
bool PredictSelect(TObjHeader* m, const Osy& Min, const Osy& Max, bool Window) {
    // For a nested group, RawSelect reports whether it would flip, and the current flag XOR that
    // flip is its new state. A plain member on a hidden layer or of an unknown kind counts as
    // unselected.
    bool Sel = (m->Flags & FlagSelected) != 0;
    if (m->Type == ObjGroup) return Sel != EnGroup.RawSelect(m, Min, Max, Window);
    if (!KnownKind(m) || !LayerShown(m->Layer)) return false;
    return Sel != RawSelectObj(m, Min, Max, Window);
}

// Whether a group with n members of which Diff came back differing from its own
// state flips: a window needs all of them, a crossing one.
bool Flips(int32_t n, int32_t Diff, bool Window) {
    // With 3 members of which 2 differ, a window leaves the group as it is, but a crossing flips
    // it. An empty group never flips.
    return n > 0 && (Window ? Diff == n : Diff > 0);
}

void LogRefused(TObjHeader* Adresa, const Osy& Sc) {
    WriteLog("Err:Non-proportional scale refused, factors must be positive (Adr:" +
             std::to_string(uintptr_t(Adresa)) + ", x:" + std::to_string(double(Sc.x)) +
             ", y:" + std::to_string(double(Sc.y)) + ")");
}

}  // namespace

// Recounts the member list, stores the count in the record and returns it.
int32_t TEnGroup::UpdateCount(TObjHeader* Adresa) {
    return G(Adresa)->Count = CountObjs(G(Adresa)->First);
}

// ---------------------------------------------------------------- layer searches

bool TEnGroup::StartPt(TObjHeader* Adresa, uint8_t Layer, Osy& S) {
    // Depth first from the first member, each nested group searched where it stands. Only points,
    // polylines and texts on Layer count; other kinds on that layer are passed over.
    for (TObjHeader* m = G(Adresa)->First; m; m = m->Next) {
        if (m->Type == ObjGroup) {
            if (StartPt(m, Layer, S)) return true;
            continue;
        }
        if (m->Layer != Layer) continue;
        if (m->Type == ObjPoint || m->Type == ObjPline) {
            S = AsPline(m)->S;
            return true;
        }
        if (m->Type == ObjText) {
            Osy E;
            EnText.StartEndPt(m, S, E);
            return true;
        }
    }
    return false;
}

bool TEnGroup::EndPt(TObjHeader* Adresa, uint8_t Layer, Osy& E) {
    // The mirror of StartPt: it walks back from Last through Prev, so it finds the last qualifying
    // member.
    for (TObjHeader* m = G(Adresa)->Last; m; m = m->Prev) {
        if (m->Type == ObjGroup) {
            if (EndPt(m, Layer, E)) return true;
            continue;
        }
        if (m->Layer != Layer) continue;
        if (m->Type == ObjPoint || m->Type == ObjPline) {
            E = PlineEndPt(m);
            return true;
        }
        if (m->Type == ObjText) {
            Osy S;
            EnText.StartEndPt(m, S, E);
            return true;
        }
    }
    return false;
}

// True for any member kind on Layer, nested ones included; the group records' own Layer is never
// compared.
bool TEnGroup::Contents(uint8_t Layer, TObjHeader* Adresa) {
    for (TObjHeader* m = G(Adresa)->First; m; m = m->Next) {
        if (m->Type == ObjGroup) {
            if (Contents(Layer, m)) return true;
        } else if (m->Layer == Layer) {
            return true;
        }
    }
    return false;
}

// ---------------------------------------------------------------- drawing and picking

void TEnGroup::Draw(TObjHeader* Adresa, TCanvas* Canv) {
    if (!Adresa) return;
    // Stays set for the remaining members of an enclosing group.
    bool Outer = Glob.Sort.InGroup;
    Glob.Sort.InGroup = true;
    for (TObjHeader* m = G(Adresa)->First; m; m = m->Next) {
        // Overwrites each member's whole Flags byte with the group's, which makes every member
        // show the group's selected state.
        m->Flags = Adresa->Flags;
        DrawObj(m, Canv);
    }
    Glob.Sort.InGroup = Outer;
}

void TEnGroup::RawDraw(TObjHeader* Adresa, TCanvas* Canv) {
    if (!Adresa) return;
    bool Outer = Glob.Sort.InGroup;
    Glob.Sort.InGroup = true;
    for (TObjHeader* m = G(Adresa)->First; m; m = m->Next) {
        // Nested groups are skipped here because their own RawDraw sets the pen for each of their
        // members.
        if (m->Type != ObjGroup && Canv && m->Layer <= LayerCount)
            Canv->PenColor = Glob.TabLayer[m->Layer].Color;
        RawDrawObj(m, Canv);
    }
    Glob.Sort.InGroup = Outer;
}

// SelectObj toggles each member it catches, and Diff counts the members that now differ from the
// group. For example, a window over 3 members of which 2 differ leaves the group unflipped, and
// the redraw copies the group's Flags back onto all 3. Count is refreshed as a side effect.
bool TEnGroup::Select(TObjHeader* Adresa, const Osy& Min, const Osy& Max, bool Window) {
    bool Sel = (Adresa->Flags & FlagSelected) != 0;
    int32_t n = 0, Diff = 0;
    for (TObjHeader* m = G(Adresa)->First; m; m = m->Next) {
        ++n;
        if (SelectObj(m, Min, Max, Window) != Sel) ++Diff;
    }
    G(Adresa)->Count = n;
    if (Flips(n, Diff, Window)) Adresa->Flags ^= FlagSelected;
    // Members caught were toggled one by one; drawing gives them the group's state.
    if (Diff > 0) Draw(Adresa, MainCanvas);
    return (Adresa->Flags & FlagSelected) != 0;
}

// Makes the same decision as Select through PredictSelect, without touching any flag or Count. It
// returns whether the group would flip, not its new state.
bool TEnGroup::RawSelect(TObjHeader* Adresa, const Osy& Min, const Osy& Max, bool Window) {
    bool Sel = (Adresa->Flags & FlagSelected) != 0;
    int32_t n = 0, Diff = 0;
    for (TObjHeader* m = G(Adresa)->First; m; m = m->Next) {
        ++n;
        if (PredictSelect(m, Min, Max, Window) != Sel) ++Diff;
    }
    return Flips(n, Diff, Window);
}

void TEnGroup::Envelope(const TObjHeader* Adresa, Osy& Min, Osy& Max) {
    if (!MembersBox(const_cast<TObjHeader*>(Adresa), Min, Max)) {
        // With no box, the result is inverted, with Min above Max.
        Min = {EmptyEnvMin, EmptyEnvMin};
        Max = {EmptyEnvMax, EmptyEnvMax};
    }
}

// ---------------------------------------------------------------- list and transforms

void TEnGroup::Delete(TObjHeader* Adresa, TObjHeader*& StartAdr, TObjHeader*& EndAdr) {
    TGroupRec* g = G(Adresa);
    for (TObjHeader* m = g->First; m;) {
        // Next is taken before the call, because deleting m unlinks it.
        TObjHeader* Next = m->Next;
        // Members are removed from the group's own list, nested groups depth first, and the group
        // record is removed from the outer list last.
        if (m->Type == ObjGroup)
            Delete(m, g->First, g->Last);
        else
            DeleteObj(m, g->First, g->Last);
        m = Next;
    }
    g->Count = 0;
    DeleteObj(Adresa, StartAdr, EndAdr);
}

// Applies CALL to each direct member, since nested groups dispatch through the Obj call, and then
// clears the group's selection bit; the caller supplies the closing semicolon.
#define GROUP_EACH(CALL)                                                       \
    for (TObjHeader* m = G(Adresa)->First; m; m = m->Next) CALL;               \
    ClearSel(Adresa)

void TEnGroup::Move(TObjHeader* Adresa, const Osy& Rel) { GROUP_EACH(MoveObj(m, Rel)); }
void TEnGroup::RawMove(TObjHeader* Adresa, const Osy& Rel) { GROUP_EACH(RawMoveObj(m, Rel)); }
void TEnGroup::Rotate(TObjHeader* Adresa, const Osy& Base, Extended Angle) {
    GROUP_EACH(RotateObj(m, Base, Angle));
}
void TEnGroup::RawRotate(TObjHeader* Adresa, const Osy& Base, Extended Angle) {
    GROUP_EACH(RawRotateObj(m, Base, Angle));
}
void TEnGroup::Scale(TObjHeader* Adresa, const Osy& Base, Extended Scale) {
    GROUP_EACH(ScaleObj(m, Base, Scale));
}
void TEnGroup::RawScale(TObjHeader* Adresa, const Osy& Base, Extended Scale) {
    GROUP_EACH(RawScaleObj(m, Base, Scale));
}
void TEnGroup::Mirror(TObjHeader* Adresa, const Osy& P1, const Osy& P2) {
    GROUP_EACH(MirrorObj(m, P1, P2));
}
void TEnGroup::RawMirror(TObjHeader* Adresa, const Osy& P1, const Osy& P2) {
    GROUP_EACH(RawMirrorObj(m, P1, P2));
}

#undef GROUP_EACH

bool TEnGroup::NpropScale(TObjHeader* Adresa, const Osy& Base, const Osy& Scale, bool Draw,
                          TObjHeader*& Adr) {
    // Refused once for the whole group, so no member is left half scaled.
    if (!(Scale.x > 0 && Scale.y > 0)) {
        LogRefused(Adresa, Scale);
        return false;
    }
    TGroupRec* g = G(Adresa);
    // NpropScaleObj may replace members and relink the list through these local ends, which are
    // written back and recounted afterwards.
    TObjHeader* First = g->First;
    TObjHeader* Last = g->Last;
    for (TObjHeader* m = First; m;) {
        TObjHeader* Next = m->Next;  // m may be replaced
        NpropScaleObj(m, Base, Scale, First, Last, Draw, Adr);
        m = Next;
    }
    ClearSel(Adresa);
    g->First = First;
    g->Last = Last;
    UpdateCount(Adresa);
    return true;
}

namespace {

// The new group record of a copy: the source's Flags and Layer, linked at the end of
// StartAdr..EndAdr; the members are filled in by the caller.
TObjHeader* NewGroupLike(TObjHeader* Src, TObjHeader*& StartAdr, TObjHeader*& EndAdr) {
    TObjHeader* N = AllocObj(GroupRecSize, ObjGroup);
    N->Flags = Src->Flags;
    N->Layer = Src->Layer;
    // Returns what AppendObj returns, and Copy and CopyIdent use that as the new group.
    return AppendObj(N, StartAdr, EndAdr);
}

}  // namespace

TObjHeader* TEnGroup::Copy(TObjHeader* Adresa, const Osy& Rel, TObjHeader*& StartAdr, TObjHeader*& EndAdr) {
    // The source's selection is cleared first, so the copied Flags carry no selection bit.
    ClearSel(Adresa);
    TObjHeader* N = NewGroupLike(Adresa, StartAdr, EndAdr);
    // Copy starts SavedFlags at zero, while CopyIdent keeps the source's.
    N->SavedFlags = 0;
    TGroupRec* ng = G(N);
    // Members are appended to the new group's own list, then counted.
    for (TObjHeader* m = G(Adresa)->First; m; m = m->Next) CopyObj(m, Rel, ng->First, ng->Last);
    UpdateCount(N);
    return N;
}

TObjHeader* TEnGroup::CopyIdent(TObjHeader* Adresa, TObjHeader*& StartAdr, TObjHeader*& EndAdr) {
    ClearSel(Adresa);
    TObjHeader* N = NewGroupLike(Adresa, StartAdr, EndAdr);
    N->SavedFlags = Adresa->SavedFlags;
    TGroupRec* ng = G(N);
    for (TObjHeader* m = G(Adresa)->First; m; m = m->Next) CopyIdentObj(m, ng->First, ng->Last);
    UpdateCount(N);
    return N;
}

void TEnGroup::ChangeLayer(TObjHeader* Adresa, uint8_t Layer) {
    // Only members of known kinds change layer; nested group records, like Adresa itself, keep
    // their Layer.
    for (TObjHeader* m = G(Adresa)->First; m; m = m->Next) {
        if (m->Type == ObjGroup)
            ChangeLayer(m, Layer);
        else if (KnownKind(m))
            m->Layer = Layer;
    }
    ClearSel(Adresa);
}
