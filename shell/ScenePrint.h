// A print of what the drawing area shows besides the pointer's marks: the drawing's
// and the view list's records (every byte but the saved selection, which only a later
// command reads; members and outlines included) and the settings. A command that
// changed none of it leaves the last painted picture right, so the picture kept by the
// canvas is put back instead of painting a large drawing again. The print errs on the side of a change: settings are taken whole but for
// the snaps, the edit records and the layer panel's marks of the layers in use, which
// nothing paints.
//
// The selected bit of the drawing's records is left out of the print too: a change of the selection alone repaints only where the records whose
// bit changed lie, so the records selected are handed out beside the print.
#pragma once
#include <cstdint>
#include <vector>

#include "core/ObjRecords.h"

// A selected record of the drawing: its place in the walk over the drawing (records,
// members and outlines, the same for the same list) and the top-level record holding it.
struct TSelMark {
    uint64_t Order = 0;
    TObjHeader* Top = nullptr;
    bool operator==(const TSelMark&) const = default;
};

uint64_t ScenePrint(std::vector<TSelMark>* Selected = nullptr);
// A print of the drawing's records alone (members and outlines included), without the
// selection: equal prints, a drawing an undo step would put back as it is.
uint64_t DrawingPrint();
// The records selected now, as ScenePrint gives them, without the print.
void SelectionMarks(std::vector<TSelMark>& Selected);
