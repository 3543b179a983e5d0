// What a reader's result tells the user, judged as the message boxes the command shows
// for it: one text per part, in order, each holding its part.
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/MainVars.h"
#include "formats/ReadResult.h"

inline ::testing::AssertionResult Tells(const TReadResult& R, const std::vector<std::string>& Parts) {
    const std::vector<std::string> m = R.Messages();
    std::string all;
    for (const std::string& t : m) all += "\n  \"" + t + "\"";
    bool ok = m.size() == Parts.size();
    for (size_t i = 0; ok && i < m.size(); ++i) ok = m[i].find(Parts[i]) != std::string::npos;
    if (ok) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "the reader tells:" << (all.empty() ? " nothing" : all);
}

// The result of a read with its objects put into the drawing, as IMPORT puts them in: the
// test then looks at the drawing (First and Last still name what was read).
template <class TResult>
TResult Drawn(TResult&& R) {
    R.GiveTo(MainVars.DataStart, MainVars.DataEnd);
    return std::move(R);
}
