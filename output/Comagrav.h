// G-code for Comagrav engraving machines (".cnc"): one program per used layer, compact
// words without blanks, modal G words and feeds, three-decimal coordinates, arcs as chords.
#pragma once
#include <string>

#include "output/NcSave.h"

// Writes one file per used layer, the layers' files being one set (formats/FileSet.h);
// Written when every file was written, and what the user is to be told. A layer file
// whose name is a link is written only when Set allows it, and with Set.Ask an existing
// file of the set or an older one of a layer not written only as the user said;
// otherwise nothing is written and the result's Ask names what to ask.
TNcWriteResult SaveCnc(const std::string& FileName, bool All, const TFileSetAnswer& Set = {});
// The file of layer La: "_T" and La inserted before the extension of the file name
// (after the name when it has none).
std::string CncLayerFile(const std::string& FileName, int La);
