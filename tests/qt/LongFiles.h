// Files of every kind that take the real window a while to read: 20,000 lines, holes,
// moves or strokes, so that the work shows its bar and looks at its input many times.
#pragma once
#include <string>

inline std::string ManyLines() {
    std::string t = "0\nSECTION\n2\nENTITIES\n";
    for (int i = 0; i < 20000; ++i)
        t += "0\nLINE\n8\n0\n10\n" + std::to_string(i * 2) + "\n20\n0\n11\n" + std::to_string(i * 2 + 1) + "\n21\n0\n";
    return t + "0\nENDSEC\n0\nEOF\n";
}

inline std::string ManyHoles() {
    std::string t = "M48\nMETRIC\nT1C0.8\n%\nT1\n";
    for (int i = 0; i < 20000; ++i) t += "X" + std::to_string(i % 500) + ".0Y" + std::to_string(i / 500) + ".0\n";
    return t + "M30\n";
}

inline std::string ManyMoves() {
    std::string t = "G21\nG90\n";
    for (int i = 0; i < 20000; ++i)
        t += "G0 X" + std::to_string(i % 500) + " Y" + std::to_string(i / 500) + "\nG1 X" + std::to_string(i % 500) +
             ".5\n";
    return t + "M2\n";
}

inline std::string ManyStrokes() {
    std::string t = "IN;SP1;";
    for (int i = 0; i < 20000; ++i) {
        const int x = (i % 200) * 40, y = (i / 200) * 40;
        t += "PU" + std::to_string(x) + "," + std::to_string(y) + ";PD" + std::to_string(x + 30) + "," +
             std::to_string(y + 20) + ";";
    }
    return t + "PU0,0;SP0;";
}

inline std::string ManyPaths() {
    std::string t = "%!PS-Adobe-3.0 EPSF-3.0\n%%EndSetup\n";
    for (int i = 0; i < 5000; ++i) t += std::to_string(i) + " 0 m\n" + std::to_string(i) + " 5 L\n";
    return t + "%%EOF\n";
}

// Tracks of 8 mils on PCB layer 1.
inline std::string ManyTracks() {
    std::string t = "DIMENSIONS (\n  LINES (\n    (2 ((1 2) 8) 0)\n  )\n)\nLayout (\n  Lines (\n";
    for (int i = 0; i < 3000; ++i)
        t += "    (" + std::to_string(i * 40) + " 0 " + std::to_string(i * 40) + " 500 2 1)\n";
    return t + "  )\n)\n";
}
