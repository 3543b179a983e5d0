// Long work (a command over a large selection, a file read) tells how far it is. After
// about a second, or at once where the command shows it from its start, the shell shows
// it in the main window's progress bar and keeps the window painted; Escape there asks
// the work to stop, which it does where it can stop cleanly, or, in a part that cannot
// stop, is kept for the work's end, which then takes back what it did. An Escape pressed
// until the bar goes at that end is the work's. Work that ends sooner shows nothing.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

// The work is shown through the main window (TMainWindow::ShowWork): ShowWork(Percent,
// Text) while it runs, at most every tenth of a second from its first second (or from
// ShowNow) on, and ShowWork(-1, "") once the work that was shown ended. Without a window nothing is shown
// and nothing stops.

// How long work runs before it is shown (tests make it 0).
extern uint64_t WorkShowAfterMs;

// One piece of long work, from construction to destruction. Work started inside other
// work counts in the outer one: only the outermost is shown, and the inner work's steps
// (and phases) move the bar within the outer one's current step.
class TWork {
public:
    // CanStop false: the work cannot end cleanly half-way (a repaint), so the user's
    // stop request is not offered and not taken.
    explicit TWork(std::string Text, bool CanStop = true);
    ~TWork();
    TWork(const TWork&) = delete;
    TWork& operator=(const TWork&) = delete;
    // Done of Total so far; false once the user asked to stop.
    bool Step(int64_t Done, int64_t Total);
    // Work of several phases: the steps that follow (this work's and those of work
    // started inside it) fill this work's part of the bar from From to To percent; the
    // bar never goes back. CanStop false: from this phase on the work cannot end half-way
    // (what it made is being put in place), so a stop is no longer offered. TakenBack: it
    // still is, and a stop asked now (or one asked before in a part that could do nothing
    // with it) is kept for the work's end, where the work takes back what it did
    // (StopAsked). Only the outermost work says what a stop does; work inside it only
    // divides its part of the bar.
    void Phase(int From, int To, bool CanStop = true, bool TakenBack = false);
    // Shows the bar at once, before the work's first second: the window is painted
    // again (a dialog just closed over it stays in the picture until then), and an Escape
    // the user pressed since confirming the work is taken from the window's input.
    void ShowNow();
    // The outermost work has made its result and decides whether it is kept: the window's
    // input that came since the bar last showed is looked at with the bar on the screen,
    // and from then on the work cannot stop: it keeps its result and shows it, the bar
    // still there, and an Escape until the bar goes is the work's and does nothing.
    // Returns StopAsked(): the caller takes back what it did.
    bool LastLook();
    // The outermost work is at its end: the bar goes (when it showed), and the window's
    // input that came since it last showed is looked at as it goes, so that an Escape
    // pressed up to that moment is the work's (and closes no message that follows). What
    // the window paints meanwhile (the result put on the screen) is painted as the bar
    // goes. Nothing is shown after it. Returns StopAsked(): without LastLook before, the
    // caller stops or takes back what it did.
    bool End();
    // The user asked to stop.
    bool Stopped() const;
    // The user asked to stop, also in a phase that goes on to its end and is taken back
    // there (Phase with TakenBack).
    bool StopAsked() const;
    // How many works the user has stopped so far: a command compares the count before
    // and after a routine it called to learn that the routine was stopped.
    static uint64_t StopCount();
    // Whether the outermost work running now can be stopped (the display offers Escape).
    static bool CanStopNow();
    // Whether the outermost work running now was asked to stop and is stopping: at its
    // next step, or going on to its end, which takes back what it did (the display says so
    // from the moment the stop was asked).
    static bool Stopping();

private:
    // How many works run around this one (0: the outermost).
    size_t Level = 0;
};
