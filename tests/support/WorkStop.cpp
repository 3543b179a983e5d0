#include "support/WorkStop.h"

#include <sstream>

#include "formats/UniYDF.h"
#include "platform/Clock.h"

namespace {

int StopAt = 0, Count = 0;
std::string Last;

bool Show(int Percent, const std::string& Text) {
    if (Percent < 0) return false;
    ++Count;
    Last = Text;
    // The next step is shown again.
    AdvanceClock(100);
    return StopAt > 0 && Count >= StopAt;
}

}  // namespace

TWorkStop::TWorkStop(int At) : Kept(WorkShow) {
    StopAt = At;
    Count = 0;
    Last.clear();
    FixClock(TDateTimeParts{});
    WorkShowAfterMs = 0;
    WorkShow = &Show;
}

TWorkStop::~TWorkStop() {
    WorkShow = Kept;
    WorkShowAfterMs = 1000;
    ReleaseClock();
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
