// What a reader hands back to the command that called it. A reader shows nothing
// itself: the command tells the user once, in order, and decides from this alone
// whether anything came in and whether the user stopped the reading.
#pragma once
#include <string>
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
    // What a read that went well tells the user, after the problems; empty: nothing.
    std::string Summary;
    // The user stopped the reading with Escape; what it had read is gone again.
    bool Stopped = false;

    void Problem(std::string Text, int Line = 0) { Problems.push_back({std::move(Text), Line}); }
    // Notes the objects after Before (nullptr: the whole list) as the ones read.
    void Added(TObjHeader* Before);
    // Whether the user is told anything: a problem or a summary.
    bool Tells() const { return !Problems.empty() || !Summary.empty(); }
    // The texts the user is told, in order: each problem, then the summary.
    std::vector<std::string> Messages() const;
};
