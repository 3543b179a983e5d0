#include "core/WorkProgress.h"

#include <algorithm>
#include <utility>

#include "platform/Clock.h"
#include "platform/VectorState.h"

TWorkShow WorkShow = nullptr;
uint64_t WorkShowAfterMs = 1000;

namespace {

struct TWorkState {
    int Depth = 0;
    uint64_t Start = 0, LastShown = 0;
    bool Shown = false, Stop = false;
    std::string Text;
    bool CanStop = true;
};
TWorkState& State() {
    static TWorkState S;
    return S;
}

constexpr uint64_t ShowEveryMs = 100;
uint64_t Stops = 0;

}  // namespace

TWork::TWork(std::string Text, bool CanStop) {
    TWorkState& S = State();
    Outer = S.Depth++ == 0;
    if (!Outer) return;
    S = TWorkState{1, TickCount(), 0, false, false, std::move(Text), CanStop};
}

TWork::~TWork() {
    TWorkState& S = State();
    --S.Depth;
    if (!Outer) return;
    if (S.Shown && WorkShow) WorkShow(-1, "");
    S = TWorkState{};
}

bool TWork::Step(int64_t Done, int64_t Total) {
    TWorkState& S = State();
    if (S.Stop || !WorkShow) return !S.Stop;
    const uint64_t now = TickCount();
    if (now - S.Start < WorkShowAfterMs || (S.Shown && now - S.LastShown < ShowEveryMs)) return true;
    S.LastShown = now;
    S.Shown = true;
    const int percent = Total > 0 ? int(std::clamp<int64_t>(Done, 0, Total) * 100 / Total) : 0;
    const bool Asked = WorkShow(percent, S.Text);
    // The display painted: the work goes on in scalar arithmetic.
    LeaveWideVectorState();
    if (Asked && S.CanStop) {
        S.Stop = true;
        ++Stops;
    }
    return !S.Stop;
}

bool TWork::Stopped() const { return State().Stop; }

uint64_t TWork::StopCount() { return Stops; }

bool TWork::CanStopNow() { return State().Depth == 0 || State().CanStop; }
