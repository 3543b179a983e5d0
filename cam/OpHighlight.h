// The highlight of one operation's source objects in the drawing view.
#pragma once

// Fills the view's highlight outlines with the sources of operation OpNum (a group
// source keeps an empty entry), sets the highlight kind to its type and redraws.
void HighlightCamOp(int OpNum);
// Clears the highlight (kind 0) and redraws.
void ClearCamOpHighlight();
// The highlight's outlines of an operation taken again at the view's present scale (a
// zoom or a pan moved them on the screen); no redraw. A highlight whose operation is
// gone is dropped.
void FollowCamOpHighlight();
// Drops the highlight without a redraw: the operation list changed, so the highlighted
// number may name another operation or none.
void DropCamOpHighlight();
