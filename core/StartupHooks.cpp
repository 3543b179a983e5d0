/*
 * Stores the program file's path and the screen's pixels per inch, which stay 96 until the program
 * sets them.
 */
#include "core/StartupHooks.h"

std::string ProgramFile;
int ScreenPxPerInch = 96;
