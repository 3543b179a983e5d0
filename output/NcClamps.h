// The clamps every NC writer keeps clear of: the areas of the clamp layer around the
// cutting distance of a layer's tool (core/ClampAreas.h), and the test of an object
// against them.
#pragma once
#include "core/ClampAreas.h"

struct TObjHeader;
struct TWriteResult;

// Builds the areas for layer La's tool into Clamps; false when the tool has no cutting
// distance (no pass or an unknown tool type).
bool BuildClampOutlines(int La, TClampAreas& Clamps);
// A point, polyline or 3D polyline clear of the areas: true; else the user is told in
// Result that it was left out (a point and a path each have their message).
bool ClearOfClamps(const TClampAreas& Clamps, TObjHeader* A, TWriteResult& Result);
