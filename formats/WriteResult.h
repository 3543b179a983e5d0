// What a writer hands back to the command that called it. A writer shows nothing
// itself: the command tells the user once, in order, after the writing ends.
#pragma once
#include <string>
#include <utility>
#include <vector>

#include "formats/FileProblem.h"

struct TWriteResult {
    // The target file was written whole.
    bool Written = false;
    // What the user is to be told, in the order it arose, each a plain message or an
    // error box as it says.
    std::vector<TFileProblem> Problems;
    // Lesser problems, shown after Problems in the error list window under ListCaption;
    // empty: no list.
    std::vector<std::string> ErrorList;
    std::string ListCaption;

    void Problem(std::string Text) { Problems.push_back({std::move(Text), 0, false}); }
    void ErrorProblem(std::string Text) { Problems.push_back({std::move(Text), 0, true}); }
    void List(std::vector<std::string> Lines, std::string Caption) {
        ErrorList = std::move(Lines);
        ListCaption = std::move(Caption);
    }
    // Takes another part's problems after its own (a layer's, an object's).
    void Take(const TWriteResult& Other) {
        Problems.insert(Problems.end(), Other.Problems.begin(), Other.Problems.end());
    }
};
