#include "formats/ReadResult.h"

#include "core/MainVars.h"
#include "core/ObjRecords.h"

void TReadResult::Added(TObjHeader* Before) { First = Before ? Before->Next : MainVars.DataStart; }

std::vector<std::string> TReadResult::Messages() const {
    std::vector<std::string> r;
    for (const TReadProblem& p : Problems) r.push_back(p.Text);
    if (!Summary.empty()) r.push_back(Summary);
    return r;
}
