// The first step of a command that works on areas picked by points (hatching, pocketing
// the areas round clicked points).
#pragma once
#include <string>

// The objects of the "Orig" layer become the boundaries (the temporary list), the pointer
// picks points, the prompt is PromptText, the area and marker lists start empty.
void StartAreaPicks(const std::string& PromptText);
