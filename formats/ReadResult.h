// What a reader hands back to the command that called it. A reader shows nothing
// itself: the command tells the user once, in order, and decides from this alone
// whether anything came in and whether the user stopped the reading.
#pragma once
#include <string>
#include <utility>
#include <vector>

#include "core/Types.h"

struct TObjHeader;

struct TReadProblem {
    std::string Text;  // in the user's language, as it is shown
    int Line = 0;      // the file's line it concerns; 0: the file as a whole
};

struct TReadResult {
    // The first object the reader added at the drawing list's end; nullptr: nothing read.
    TObjHeader* First = nullptr;
    // The extents of what was read (as they start when nothing was).
    Osy Min{1000000, 1000000}, Max{-1000000, -1000000};
    std::vector<TReadProblem> Problems;
    // The lines a reader left out, each in the user's language, shown in the error list
    // window under ListCaption before the problems; empty: no list.
    std::vector<std::string> ErrorList;
    std::string ListCaption;
    // What a read that went well tells the user, after the problems; empty: nothing.
    std::string Summary;
    // The user stopped the reading with Escape; what it had read is gone again (the job
    // reader leaves it to its caller, which put the job aside, to take out).
    bool Stopped = false;

    void Problem(std::string Text, int Line = 0) { Problems.push_back({std::move(Text), Line}); }
    void List(std::vector<std::string> Lines, std::string Caption) {
        ErrorList = std::move(Lines);
        ListCaption = std::move(Caption);
    }
    // Notes the objects after Before (nullptr: the whole list) as the ones read.
    void Added(TObjHeader* Before);
    // Whether the user is told anything: the error list, a problem or a summary.
    bool Tells() const { return !ErrorList.empty() || !Problems.empty() || !Summary.empty(); }
    // The texts of the message boxes the user is told, in order (after the error list):
    // each problem, then the summary.
    std::vector<std::string> Messages() const;
};
