/*
 * Keeps a reader's object list and its ownership. The Given flag records whether the list went to
 * the drawing, so that the list is freed exactly once: by Drop or the destructor while owned,
 * never after GiveTo.
 */
#include "formats/ReadResult.h"

#include "core/ObjRecords.h"

TReadResult& TReadResult::operator=(TReadResult&& O) noexcept {
    if (this == &O) return *this;
    // This result's own list is freed before the other's is taken, or it would leak.
    Drop();
    First = O.First;
    Last = O.Last;
    Given = O.Given;
    // With O's pointers cleared and Given false, O's destructor has nothing left to free.
    O.First = O.Last = nullptr;
    O.Given = false;
    Min = O.Min;
    Max = O.Max;
    Problems = std::move(O.Problems);
    ErrorList = std::move(O.ErrorList);
    ListCaption = std::move(O.ListCaption);
    Summary = std::move(O.Summary);
    Stopped = O.Stopped;
    CutShort = O.CutShort;
    Damaged = O.Damaged;
    return *this;
}

void TReadResult::Take(TObjHeader*& S, TObjHeader*& E) {
    if (Given) {
        // A result whose objects went to the drawing starts a list of its own again.
        First = Last = nullptr;
        Given = false;
    }
    ConcatObjLists(First, Last, S, E);
}

void TReadResult::GiveTo(TObjHeader*& Start, TObjHeader*& End) {
    // The call does nothing when the list was already given or is empty. Linking the same objects
    // into the drawing twice would corrupt it.
    if (Given || !First) return;
    TObjHeader *s = First, *e = Last;
    ConcatObjLists(Start, End, s, e);
    Given = true;
}

void TReadResult::Drop() {
    // Given objects belong to the drawing, so only the pointers are cleared.
    if (!Given) FreeObjList(First, Last);
    First = Last = nullptr;
    Given = false;
}

std::vector<std::string> TReadResult::Messages() const {
    std::vector<std::string> r;
    for (const TFileProblem& p : Problems) r.push_back(p.Text);
    // The summary always comes after every problem.
    if (!Summary.empty()) r.push_back(Summary);
    return r;
}
