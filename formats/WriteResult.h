// What a writer hands back to the command that called it. A writer shows nothing
// itself: the command tells the user once, in order, after the writing ends.
#pragma once
#include <string>
#include <utility>
#include <vector>

struct TWriteResult {
    // The target file was written whole.
    bool Written = false;
    // What the user is to be told, in the user's language, in the order it arose.
    std::vector<std::string> Problems;
    // The indices of Problems shown as error boxes; the others are plain messages.
    std::vector<size_t> ErrorBoxes;
    // Lesser problems, shown after Problems in the error list window under ListCaption;
    // empty: no list.
    std::vector<std::string> ErrorList;
    std::string ListCaption;

    void Problem(std::string Text) { Problems.push_back(std::move(Text)); }
    void ErrorProblem(std::string Text) {
        ErrorBoxes.push_back(Problems.size());
        Problem(std::move(Text));
    }
    bool IsErrorBox(size_t Index) const {
        for (size_t i : ErrorBoxes)
            if (i == Index) return true;
        return false;
    }
    void List(std::vector<std::string> Lines, std::string Caption) {
        ErrorList = std::move(Lines);
        ListCaption = std::move(Caption);
    }
    // Takes another part's problems after its own (a layer's, an object's).
    void Take(const TWriteResult& Other) {
        for (size_t i : Other.ErrorBoxes) ErrorBoxes.push_back(Problems.size() + i);
        Problems.insert(Problems.end(), Other.Problems.begin(), Other.Problems.end());
    }
};
