#include "core/WorkProgress.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "core/MainWindow.h"
#include "platform/Clock.h"
#include "platform/VectorState.h"

uint64_t WorkShowAfterMs = 1000;

namespace {

// One work of those running now, the outermost first: the part of the bar it fills, the
// part its current phase fills, and its last step in that phase (work started inside it
// fills the part up to its next step).
struct TLevel {
    double Lo = 0, Hi = 100, PhaseLo = 0, PhaseHi = 100;
    int64_t Done = 0, Total = 0;
    // Where the bar stands after Done of Total (Next: the step after it).
    double At(int64_t D, bool Next = false) const {
        if (Total <= 0) return Next ? PhaseHi : PhaseLo;
        const double F = std::min(1.0, double(std::clamp<int64_t>(D + (Next ? 1 : 0), 0, Total)) / double(Total));
        return PhaseLo + F * (PhaseHi - PhaseLo);
    }
};

struct TWorkState {
    std::vector<TLevel> Levels;
    uint64_t Start = 0, LastShown = 0;
    bool Shown = false, Stop = false;
    std::string Text;
    bool CanStop = true;
    int Percent = 0;
    // A phase that goes on to its end and is then taken back when a stop was asked in it.
    bool StopLater = false, AskedLater = false;
    // Escape pressed in a phase that can neither stop nor be taken back: kept for a phase
    // that is taken back, so that it is not lost.
    bool Pending = false;
    // The work ended (End): the bar is gone and shows no more.
    bool Ended = false;
};
TWorkState& State() {
    static TWorkState S;
    return S;
}

constexpr uint64_t ShowEveryMs = 100;
uint64_t Stops = 0;

// A stop asked in a phase taken back at the work's end: counted once, kept for the end.
void KeepForEnd(TWorkState& S) {
    if (S.AskedLater) return;
    S.AskedLater = true;
    ++Stops;
}

// The user asked to stop: the work stops, or a stop is kept for its end (true: the bar is
// to say so at once), or, in a part that can do neither, for a part that can.
bool TakeStop(TWorkState& S) {
    if (S.CanStop) {
        S.Stop = true;
        ++Stops;
    } else if (S.StopLater && !S.AskedLater) {
        // Kept for the work's end: every Escape in the bar stops the work.
        KeepForEnd(S);
        return true;
    } else {
        S.Pending = true;
    }
    return false;
}

// Shows the bar at the state's percent in window W; true when the user asked to stop.
bool ShowState(TWorkState& S, uint64_t Now, TMainWindow& W) {
    if (S.Ended) return !S.Stop;
    S.LastShown = Now;
    S.Shown = true;
    const bool Asked = W.ShowWork(S.Percent, S.Text);
    // The display painted: the work goes on in scalar arithmetic.
    LeaveWideVectorState();
    // The work goes on to its end, so the bar says at once that it is stopping.
    if (Asked && TakeStop(S)) {
        W.ShowWork(S.Percent, S.Text);
        LeaveWideVectorState();
    }
    return !S.Stop;
}

}  // namespace

TWork::TWork(std::string Text, bool CanStop) {
    TWorkState& S = State();
    Level = S.Levels.size();
    if (Level == 0) {
        S = TWorkState{};
        S.Start = TickCount();
        S.Text = std::move(Text);
        S.CanStop = CanStop;
        S.Levels.push_back(TLevel{});
        return;
    }
    // Work inside a step of the work around it fills that step.
    const TLevel& Around = S.Levels.back();
    const double Lo = Around.At(Around.Done), Hi = std::max(Lo, Around.At(Around.Done, true));
    S.Levels.push_back(TLevel{Lo, Hi, Lo, Hi, 0, 0});
}

TWork::~TWork() {
    TWorkState& S = State();
    S.Levels.resize(Level);
    if (Level != 0) return;
    if (S.Shown) MainWindow().ShowWork(-1, "");
    S = TWorkState{};
}

bool TWork::Step(int64_t Done, int64_t Total) {
    TWorkState& S = State();
    if (S.Stop || S.Ended || Level >= S.Levels.size()) return !S.Stop;
    TLevel& L = S.Levels[Level];
    L.Total = std::max<int64_t>(Total, 0);
    L.Done = std::clamp<int64_t>(Done, 0, L.Total);
    const uint64_t now = TickCount();
    // A bar on the screen moves on every tenth of a second; one not yet shown shows once
    // the work has run for its time.
    if (S.Shown ? now - S.LastShown < ShowEveryMs : now - S.Start < WorkShowAfterMs) return true;
    S.Percent = std::max(S.Percent, int(L.At(L.Done)));
    return ShowState(S, now, MainWindow());
}

void TWork::Phase(int From, int To, bool CanStop, bool TakenBack) {
    TWorkState& S = State();
    if (Level >= S.Levels.size()) return;
    TLevel& L = S.Levels[Level];
    From = std::clamp(From, 0, 100);
    To = std::clamp(To, From, 100);
    L.PhaseLo = L.Lo + (L.Hi - L.Lo) * From / 100;
    L.PhaseHi = L.Lo + (L.Hi - L.Lo) * To / 100;
    L.Done = L.Total = 0;
    const bool Offered = TWork::CanStopNow(), WasStopping = TWork::Stopping();
    if (Level == 0) {
        S.CanStop = S.CanStop && CanStop;
        S.StopLater = !S.CanStop && TakenBack;
        // An Escape kept from a phase that could do nothing with it is this phase's.
        if (S.StopLater && std::exchange(S.Pending, false)) KeepForEnd(S);
    }
    if (S.Ended) return;
    // The bar shows where the phase begins, when it is due; a bar on the screen shows it
    // at once, with what Escape does now (unless nothing it shows changed).
    if (S.Shown && !S.Stop) {
        const int Percent = std::max(S.Percent, int(L.PhaseLo));
        if (Percent == S.Percent && Offered == TWork::CanStopNow() && WasStopping == TWork::Stopping()) return;
        S.Percent = Percent;
        ShowState(S, TickCount(), MainWindow());
        return;
    }
    Step(0, 1);
}

void TWork::ShowNow() {
    TWorkState& S = State();
    if (Level != 0 || S.Levels.empty() || S.Stop || S.Shown || S.Ended) return;
    ShowState(S, TickCount(), MainWindow());
}

bool TWork::LastLook() {
    TWorkState& S = State();
    if (Level != 0 || S.Levels.empty() || S.Ended) return StopAsked();
    const bool Stoppable = S.CanStop || S.StopLater;
    // Told at once: the bar no longer offers Escape.
    S.CanStop = S.StopLater = false;
    if (S.Shown && !S.Stop) {
        S.LastShown = TickCount();
        const bool Asked = MainWindow().ShowWork(S.Percent, S.Text);
        LeaveWideVectorState();
        if (Asked && Stoppable) KeepForEnd(S);
    }
    S.Pending = false;
    return StopAsked();
}

bool TWork::End() {
    TWorkState& S = State();
    if (Level != 0 || S.Levels.empty() || S.Ended) return StopAsked();
    S.Ended = true;
    if (S.Shown) {
        // The bar goes with a last look at the input: what came up to now is the work's.
        S.Shown = false;
        const bool Asked = MainWindow().EndWork();
        LeaveWideVectorState();
        if (Asked && !S.Stop) TakeStop(S);
    }
    return StopAsked();
}

bool TWork::Stopped() const { return State().Stop; }

bool TWork::StopAsked() const { return State().Stop || State().AskedLater; }

bool TWork::Stopping() { return !State().Levels.empty() && (State().Stop || State().AskedLater); }

uint64_t TWork::StopCount() { return Stops; }

bool TWork::CanStopNow() { return State().Levels.empty() || State().CanStop || State().StopLater; }
