#include "core/WorkProgress.h"

#include <algorithm>
#include <utility>

#include "core/MainWindow.h"
#include "platform/Clock.h"
#include "platform/VectorState.h"

uint64_t WorkShowAfterMs = 1000;

namespace {

struct TWorkState {
    int Depth = 0;
    uint64_t Start = 0, LastShown = 0;
    bool Shown = false, Stop = false;
    std::string Text;
    bool CanStop = true;
    int From = 0, To = 100, Percent = 0;
    // The outermost work's last step in this phase: work started inside it fills the
    // part up to its next step.
    int64_t Done = 0, Total = 0;
    // A phase that goes on to its end and is then taken back when a stop was asked in it.
    bool StopLater = false, AskedLater = false;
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
    S = TWorkState{1, TickCount(), 0, false, false, std::move(Text), CanStop, 0, 100, 0, 0, 0};
}

TWork::~TWork() {
    TWorkState& S = State();
    --S.Depth;
    if (!Outer) return;
    if (S.Shown) MainWindow().ShowWork(-1, "");
    S = TWorkState{};
}

namespace {

// Shows the bar at the state's percent in window W; true when the user asked to stop.
bool ShowState(TWorkState& S, uint64_t Now, TMainWindow& W) {
    S.LastShown = Now;
    S.Shown = true;
    const bool Asked = W.ShowWork(S.Percent, S.Text);
    // The display painted: the work goes on in scalar arithmetic.
    LeaveWideVectorState();
    if (Asked && S.CanStop) {
        S.Stop = true;
        ++Stops;
    } else if (Asked && S.StopLater && !S.AskedLater) {
        // Kept for the work's end: every Escape in the bar stops the work.
        S.AskedLater = true;
        ++Stops;
    }
    return !S.Stop;
}

}  // namespace

bool TWork::Step(int64_t Done, int64_t Total) {
    TWorkState& S = State();
    if (S.Stop) return false;
    const double Own = Total > 0 ? double(std::clamp<int64_t>(Done, 0, Total)) / double(Total) : 0;
    if (Outer) {
        S.Done = std::clamp<int64_t>(Done, 0, std::max<int64_t>(Total, 0));
        S.Total = std::max<int64_t>(Total, 0);
    }
    const uint64_t now = TickCount();
    if (now - S.Start < WorkShowAfterMs || (S.Shown && now - S.LastShown < ShowEveryMs)) return true;
    // Inner work: its share of the outer work's current step.
    const double Part = Outer || S.Total <= 0 ? Own : std::min(1.0, (double(S.Done) + Own) / double(S.Total));
    S.Percent = std::max(S.Percent, S.From + int(Part * (S.To - S.From)));
    return ShowState(S, now, MainWindow());
}

void TWork::Phase(int From, int To, bool CanStop, bool TakenBack) {
    if (!Outer) return;
    TWorkState& S = State();
    S.CanStop = S.CanStop && CanStop;
    S.StopLater = !S.CanStop && TakenBack;
    S.From = std::clamp(From, 0, 100);
    S.To = std::clamp(To, S.From, 100);
    S.Done = S.Total = 0;
    // The bar shows where the phase begins, when it is due; a bar on the screen shows it
    // at once, with what Escape does now.
    if (S.Shown && !S.Stop) {
        S.Percent = std::max(S.Percent, S.From);
        ShowState(S, TickCount(), MainWindow());
        return;
    }
    Step(0, 1);
}

void TWork::ShowNow() {
    TWorkState& S = State();
    if (!Outer || S.Stop) return;
    ShowState(S, TickCount(), MainWindow());
}

bool TWork::Stopped() const { return State().Stop; }

bool TWork::StopAsked() const { return State().Stop || State().AskedLater; }

uint64_t TWork::StopCount() { return Stops; }

bool TWork::CanStopNow() { return State().Depth == 0 || State().CanStop || State().StopLater; }
