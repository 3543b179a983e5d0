// Commands that restructure polylines machining operations may use: EXPLODE splits the
// selected polylines into one-segment polylines, JOIN joins those whose ends meet,
// CHANGEDIR reverses them, CHANGESTART moves the start of a picked closed polyline.
// Operation links follow the changed objects (cam/OpLinks.h, with JOIN's joining).
#pragma once
#include "cam/OpLinks.h"

void ComExplode();
void ComJoin();
void ComChangeDir();
void ComChangeStart();
