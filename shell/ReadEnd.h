// The end of a command that reads a file into the drawing (IMPORT, OPEN), once the
// reading itself is done: what was read goes in and is shown as the work's last phase,
// which cannot stop half-way and, on an Escape, is taken back at its end; the drawing on
// the screen stays as it was until the work is kept; the bar goes before the user is
// told, once.
#pragma once
#include <functional>
#include <optional>
#include <string>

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

// Ends the reading of Work (shown since the user's word) with its result R as E says,
// and tells the user: R's error list and one box, or the taking back.
TReadEnded EndReading(std::optional<TWork>& Work, const TReadResult& R, const TReadEnd& E);
