/*
 * Stores the program path and screen pixels per inch that the main routine reports, with 96 until
 * set.
 */
#include "core/Surroundings.h"

std::string ProgramFile;
int ScreenPxPerInch = 96;
