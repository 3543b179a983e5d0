// What a writer hands back to the command that called it. A writer shows nothing
// itself: the command tells the user once, in order, after the writing ends.
#pragma once
#include <string>
#include <vector>

struct TWriteResult {
    // The target file was written whole.
    bool Written = false;
    // What the user is to be told, in the user's language, in the order it arose.
    std::vector<std::string> Problems;

    void Problem(std::string Text) { Problems.push_back(std::move(Text)); }
    // Takes another part's problems after its own (a layer's, an object's).
    void Take(const TWriteResult& Other) { Problems.insert(Problems.end(), Other.Problems.begin(), Other.Problems.end()); }
};
