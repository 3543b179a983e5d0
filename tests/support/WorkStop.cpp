/*
 * Counts the progress showings of long work in file-scope state, so the counts are shared by every
 * TWorkStop and `Shown` and `Text` read them. `ShowWork` and `EndWork` each count one showing and
 * answer true from the StopAt-th on. The clock is held fixed while a TWorkStop lives. The free
 * helpers print the job without its date and time, and name the first line where two prints
 * differ.
 */
#include "support/WorkStop.h"

#include <sstream>

#include "formats/UniYDF.h"
#include "platform/Clock.h"

namespace {

int StopAt = 0, Count = 0;
std::string Last;

}  // namespace

TWorkStop::TWorkStop(int At) {
    StopAt = At;
    Count = 0;
    Last.clear();
    FixClock(TDateTimeParts{});
    // With 0, work is shown from its first step; the destructor sets this back to 1000.
    WorkShowAfterMs = 0;
}

TWorkStop::~TWorkStop() {
    WorkShowAfterMs = 1000;
    ReleaseClock();
}

bool TWorkStop::ShowWork(int Percent, const std::string& Text) {
    // A negative percent is neither counted nor answered as a stop.
    if (Percent < 0) return false;
    ++Count;
    Last = Text;
    // The next step is shown again.
    AdvanceClock(100);
    // With StopAt 3, the third showing returns true, and so does every later one.
    return StopAt > 0 && Count >= StopAt;
}

bool TWorkStop::EndWork() {
    ++Count;
    return StopAt > 0 && Count >= StopAt;
}

int TWorkStop::Shown() { return Count; }
const std::string& TWorkStop::Text() { return Last; }

std::string JobPrint() {
    std::string Text;
    if (!YdfJobText("print.ydf", true, false, Text)) return "(no job text)";
    std::istringstream In(Text);
    std::string Out, Line;
    while (std::getline(In, Line))
        if (Line.rfind("Date=", 0) != 0 && Line.rfind("Time=", 0) != 0) Out += Line + "\n";
    return Out;
}

std::string PrintDifference(const std::string& A, const std::string& B) {
    if (A == B) return "";
    std::istringstream InA(A), InB(B);
    std::string La, Lb;
    for (int Line = 1;; ++Line) {
        const bool Ha = bool(std::getline(InA, La)), Hb = bool(std::getline(InB, Lb));
        // Both prints ended with every line equal, so they differ only in what getline drops, such
        // as a last newline.
        if (!Ha && !Hb) return "equal lines, other bytes";
        if (!Ha || !Hb || La != Lb)
            return "line " + std::to_string(Line) + ": \"" + (Ha ? La : "(end)") + "\" / \"" + (Hb ? Lb : "(end)") + "\"";
    }
}
