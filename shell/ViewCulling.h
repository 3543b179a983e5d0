// Which records of the drawing a redraw of the current view has to visit: the records
// whose box, grown by how far their drawing can reach beyond it, meets the view.
#pragma once
#include <vector>

#include "core/ObjRecords.h"

// The records to draw, in list order. False when every record must be visited (the
// sort view numbers and links them all; a view that holds the whole drawing).
bool VisibleRecords(std::vector<TObjHeader*>& Out);

// How far beyond its box a record's drawing can reach in this view, in millimetres:
// pens, marks and selection wear, the tool's width in the tool views, a helical
// point's circle.
Extended DrawReach();
// The same without the full redraw's spare margin: the pixels of pens, dots, point
// marks and arrowheads outside the sort view, for a repaint of part of the picture
// that paints every record reaching it.
Extended TightReach();

// Those of the records VisibleRecords gives (every record where it gives false) whose
// box meets Min..Max, in list order. False in the sort view.
bool VisibleRecordsWithin(const Osy& Min, const Osy& Max, std::vector<TObjHeader*>& Out);
