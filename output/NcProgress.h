// An export's progress in the main window's bar: the objects handed out in all passes of
// the shown layers that hold objects. A writer that leaves a layer out only makes the bar
// end early. An export changes no drawing, but the program half written is no program:
// the bar shows how far it is and Escape is not offered.
#pragma once
#include <cstdint>

#include "core/WorkProgress.h"

class TNcProgress {
public:
    TNcProgress();
    // One object handed out; the display is asked at every 1024th only, so a drawing of
    // small objects pays no clock reading per object.
    void Object() {
        if ((++Done & 1023) == 0) Work.Step(Done, Total);
    }

private:
    TWork Work{"EXPORT"};
    int64_t Done = 0, Total = 1;
};
