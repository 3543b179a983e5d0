// Long work as a test drives it: shown from its first step on and at every step (the
// clock is held and each showing moves it on by the display's interval), with Escape
// answered from the StopAt-th showing on (0: never); the bar's going at the end of work
// that decides there is a showing too. It stands over the window (the
// harness's, or none) in place of the window's own display while it lives.
#pragma once
#include <string>

#include "core/WorkProgress.h"
#include "support/WindowOver.h"

class TWorkStop : public TWindowOver {
public:
    explicit TWorkStop(int StopAt);
    ~TWorkStop() override;
    TWorkStop(const TWorkStop&) = delete;
    TWorkStop& operator=(const TWorkStop&) = delete;
    // Showings so far, and the text of the last.
    static int Shown();
    static const std::string& Text();

    bool ShowWork(int Percent, const std::string& Text) override;
    bool EndWork() override;
};

// The open job as a job file holds it (settings, tools, operations, every record),
// without the date and time of the writing: equal prints, equal jobs.
std::string JobPrint();
// "" when the prints are equal, else the first line where they differ (a diff of two
// long prints would take all the memory).
std::string PrintDifference(const std::string& A, const std::string& B);
