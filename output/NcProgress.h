// An export's progress in the main window's bar: the objects handed out in all passes of
// the shown layers that hold objects. A writer that leaves a layer out only makes the bar
// end early. Escape stops the export: the program half written is no program, so the
// save drops its temporary files and the target stays as it was (output/NcSave.h), up to
// the moment the bar goes.
#pragma once
#include <cstdint>

#include "core/WorkProgress.h"

class TNcProgress {
public:
    TNcProgress();
    // One object handed out; false once the user asked to stop. The display is asked at
    // every 1024th only, so a drawing of small objects pays no clock reading per object.
    bool Object() {
        if ((++Done & 1023) == 0 && !Work.Step(Done, Total)) Stop = true;
        return !Stop;
    }
    bool Stopped() const { return Stop; }
    // The walk is over, before the files go in place: the bar goes with a last look at
    // the input, and an Escape pressed up to then stops the export as one pressed during
    // the walk does. True when the user asked to stop.
    bool End() { return Stop = Work.End() || Stop; }

private:
    TWork Work{"EXPORT"};
    int64_t Done = 0, Total = 1;
    bool Stop = false;
};
