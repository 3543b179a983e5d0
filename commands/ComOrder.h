// The object order commands (the drawing list is the machining order). The re-pointing
// of operation links after such an edit is in cam/OpLinks.h.
#pragma once
#include "cam/OpLinks.h"

// A top-level record that is not a group and lies on Glob.LayerDraw, or a group that
// holds, at any depth, an object on that layer.
struct TObjHeader;
bool IsActiveLayerObj(const TObjHeader* p);

// Command routines (keywords TOSTART, TOEND, ONETOSTART, ONETOEND, TOPOS).
void ComToStart();
void ComToEnd();
void ComOneToStart();
void ComOneToEnd();
void ComToPos();

// ORIGTOFRONT: every object of the "Orig" layer (68) to the end of the drawing list.
void ComOrigToFront();
