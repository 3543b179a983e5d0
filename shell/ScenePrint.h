// A print of what the drawing area shows besides the pointer's marks: the drawing's
// and the view list's records (every byte but the saved selection, members and
// outlines included) and the settings. A command that changed none of it leaves the last painted picture right,
// so the picture kept by the canvas is put back instead of painting a large drawing
// again. The print errs on the side of a change: settings are taken whole but for
// the snaps and the edit records, which nothing paints.
#pragma once
#include <cstdint>

uint64_t ScenePrint();
