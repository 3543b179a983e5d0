// A GRBL 1.1 control's view of a G-code program, written from its documented command
// set: the words and codes it accepts (anything else is its "unsupported command"
// error), modal motion, G20/G21, G90/G91, arcs with I and J from their start or with a
// radius word, feed per minute, spindle and coolant, G4, and M0, which holds the program until the operator
// resumes. There is no tool change: the tool is changed by hand at a stop, after which
// its tip height is not known until the program moves Z.
#pragma once
#include <string>

#include "support/NcMachine.h"

// Moves in millimetres, feeds in mm/min. The tool in the spindle is 1 at the start and
// counts up at every stop (ToolChanges holds those counts). Errors are named in
// Messages: a byte above 127 (a real-time command to the control, even in a comment),
// an unsupported word or code, a feed move with the spindle off, a feed move
// without a feed rate, anything after the program end, no program end.
TMachineRun ReadGrblProgram(const std::string& Text);
