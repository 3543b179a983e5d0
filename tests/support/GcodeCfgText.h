// A whole "Gcode.cfg" for tests that shape the program by a few keys: every key at its
// built-in value, then the lines of Extra, whose keys take their last value.
#pragma once
#include <string>

#include "core/TextFile.h"
#include "output/GcodeCfg.h"

inline std::string GcodeCfgText(const std::string& Extra = "") {
    return JoinTextLines(GcodeCfgLines(TGcodeConfig())) + Extra;
}
