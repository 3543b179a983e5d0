#include "support/WorkStop.h"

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
