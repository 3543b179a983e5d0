// The heights of the common machining parameters that keep the tool above the
// material: the clearance above the stock and above the clamps, and the plunge height
// (above the depth reached before). One at or below the material's top (0) would rapid
// the tool through the stock and the clamps.
#pragma once
#include <string>
#include <vector>

#include "core/ToolRecords.h"

struct TCommonHeight {
    const char* Key;   // the key of the job file's TOOLS section ("PrejezdNadMat")
    const char* Name;  // the height's name for the user ("výška přejezdu nad materiálem")
    Extended Value;
};

// The heights of S, in the order of the section's keys.
std::vector<TCommonHeight> CommonHeights(const TSpolParObr& S);
// Whether a height keeps the tool above the material: above 0 (a number).
bool HeightAboveMaterial(Extended V);
// The heights of S that do not.
std::vector<TCommonHeight> HeightsNotAbove(const TSpolParObr& S);
// "výška přejezdu nad materiálem -2 mm" for the user.
std::string HeightText(const TCommonHeight& H);
