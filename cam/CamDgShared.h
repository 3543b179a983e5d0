// What the machining dialogs share beside their layout: the tool distance line their
// tool boxes show, the layer's depth, the drawing-layer panel, the tool's cutting data
// and the numbering of a new operation.
#pragma once
#include <cstdint>
#include <string>

#include "core/Types.h"
#include "platform/Forms.h"

// "Odstup: 1.25mm" for the tool of layer La at its deepest pass, or BadTool.
std::string ToolDistText(int La, const std::string& Distance, const std::string& BadTool);

struct TTool;
// The deepest pass of layer La's tool, 0 without one.
Extended LayerDepth(int La);
// The main window's drawing-layer panel shows tool layer La.
void ShowDrawLayer(int La);
// A new operation's climb buttons and overlap from the tool's cutting data.
void ApplyToolTech(const TTool& T, TRadioButton* Climb, TRadioButton* Conv, TEdit* Overlap);
// How many recorded operations are of kind OpType (naming a new one).
int CamOpCountOfType(uint8_t OpType);
