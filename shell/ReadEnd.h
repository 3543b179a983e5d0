// The end of a command that reads a file into the drawing (IMPORT, OPEN), once the
// reading itself is done: what was read goes in and is shown as the work's last phase,
// which cannot stop half-way and, on an Escape up to the work's last look at the input,
// is taken back; the drawing on the screen stays as it was until the work is kept, and
// the bar stays until the result is on the screen; the user is told once, after the bar
// went.
#pragma once
#include <functional>
#include <optional>
#include <string>

#include "core/Glob.h"
#include "core/WorkProgress.h"

struct TReadResult;

struct TReadEnd {
    // Something was read to put in (else the put-in phase is left out).
    bool Read = false;
    // Puts what was read into the drawing and shows it, in phases of the work it sets.
    std::function<void()> PutIn;
    // An Escape during PutIn takes the command back: puts the drawing as it was before the
    // command and shows it; false when it could not (the work is then kept).
    bool CanTakeBack = false;
    std::function<bool()> TakeBack;
    // What the command does once the work is kept.
    std::function<void()> Keep;
    // Told instead of the reading's result when the command was taken back.
    std::string TakenBackLog, TakenBackText;
};

enum class TReadEnded { Kept, NotRead, TakenBack };

// The view as it was before a reading zoomed to what it read, to be put back.
struct TViewKept {
    Osy Min = Glob.ZoomMin, Max = Glob.ZoomMax;
    Extended Scale = Glob.BoduNaMm;
    uint8_t Index = Glob.ZoomIndex;
    decltype(TGlob::ZoomArr) History = Glob.ZoomArr;
    void PutBack() const {
        Glob.ZoomMin = Min;
        Glob.ZoomMax = Max;
        Glob.BoduNaMm = Scale;
        Glob.ZoomIndex = Index;
        Glob.ZoomArr = History;
    }
};

// Ends the reading of Work (shown since the user's word) with its result R as E says,
// and tells the user: R's error list and one box, or the taking back.
TReadEnded EndReading(std::optional<TWork>& Work, const TReadResult& R, const TReadEnd& E);
