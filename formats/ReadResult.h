// What a reader hands back to the command that called it. A reader shows nothing
// itself: the command tells the user once, in order, and decides from this alone
// whether anything came in and whether the user stopped the reading.
#pragma once
#include <string>
#include <utility>
#include <vector>

#include "core/Types.h"
#include "formats/FileProblem.h"

struct TObjHeader;

struct TReadResult {
    // The objects read, a list of the reader's own (First..Last; nullptr: nothing read),
    // not in the drawing: the command puts them in as one change (GiveTo) or drops them.
    // The result frees them unless they were given away.
    TObjHeader* First = nullptr;
    TObjHeader* Last = nullptr;
    // The extents of what was read (as they start when nothing was).
    Osy Min{1000000, 1000000}, Max{-1000000, -1000000};
    std::vector<TFileProblem> Problems;
    // The lines a reader left out, each in the user's language, shown in the error list
    // window under ListCaption before the problems; empty: no list.
    std::vector<std::string> ErrorList;
    std::string ListCaption;
    // What a read that went well tells the user, after the problems; empty: nothing.
    std::string Summary;
    // The user stopped the reading with Escape; what it had read is gone again (the job
    // reader leaves it to its caller, which put the job aside, to take out).
    bool Stopped = false;
    // The file ends without its end mark (or inside an instruction): what was read is
    // kept, and the user is told the file may be cut short.
    bool CutShort = false;
    // Parts of the file were not read as they were written (told in Problems, with their
    // lines): what was read differs from the file.
    bool Damaged = false;

    TReadResult() = default;
    TReadResult(TReadResult&& O) noexcept { *this = std::move(O); }
    TReadResult& operator=(TReadResult&& O) noexcept;
    TReadResult(const TReadResult&) = delete;
    TReadResult& operator=(const TReadResult&) = delete;
    ~TReadResult() { Drop(); }

    void Problem(std::string Text, int Line = 0) { Problems.push_back({std::move(Text), Line, false}); }
    void List(std::vector<std::string> Lines, std::string Caption) {
        ErrorList = std::move(Lines);
        ListCaption = std::move(Caption);
    }
    // Appends the list S..E (emptied) to the objects read.
    void Take(TObjHeader*& S, TObjHeader*& E);
    // Appends the objects read to the list Start..End (the drawing), which owns them from
    // then on; First and Last still name them.
    void GiveTo(TObjHeader*& Start, TObjHeader*& End);
    // Frees the objects read (unless given away): nothing was read.
    void Drop();
    // Whether the objects are still the result's own.
    bool Owns() const { return !Given; }
    // Whether the user is told anything: the error list, a problem or a summary.
    bool Tells() const { return !ErrorList.empty() || !Problems.empty() || !Summary.empty(); }
    // The texts of the message boxes the user is told, in order (after the error list):
    // each problem, then the summary.
    std::vector<std::string> Messages() const;

private:
    bool Given = false;
};
