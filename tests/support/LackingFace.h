// A TrueType face made by the tests and known to fontconfig for the run, so that a test
// has a face that lacks characters whatever fonts the machine has: family
// "Kestrilon Lacking", one box glyph 0.7 of the cell high for each printable ASCII
// character but "@", a blank space, and no glyph beyond ASCII (no "ü"). A character
// without a glyph draws the face's substitute glyph, a wider box.
#pragma once
#include <string>

// The family name once the face is written and added to fontconfig's fonts (made on the
// first call); empty when it could not be.
std::string LackingFaceFamily();
