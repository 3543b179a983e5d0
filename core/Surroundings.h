// What the program's main routine tells the start-up about its surroundings.
#pragma once
#include <string>

// The program file's path (set by the program's main routine before FormCreate);
// empty keeps ProgramDir as it is (tests set it themselves).
extern std::string ProgramFile;
// Pixels per inch of the screen (set by the program from the display).
extern int ScreenPxPerInch;
