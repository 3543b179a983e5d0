// The post-processor record of the G-code writer and its file "Gcode.cfg" in the
// program folder: every word, separator, number format, multiplier and style of the
// program. Built-in defaults are in force where the file is missing or silent.
#pragma once
#include <string>
#include <vector>

#include "core/Types.h"

struct TGcodeConfig {
    std::string OddelovacCislovani = " ";
    std::string OddelovacPrikazu = " ";
    std::string OddelovacSouradnic = " ";
    std::string OddelovacKomentare = ";";
    std::string UkonceniKomentare;
    std::string NaKonciRadku;
    std::string CislovaniRadku = "N";
    int InkrementRadku = 1;
    std::string AbsolutniSouradnice = " ";  // kept, not used: "G90 " is literal
    std::string Rychloposuv = "G0";
    bool RozkladRychloposuvu = true;
    std::string Posuv = "G1";
    std::string ObloukCW = "G2";
    std::string ObloukCCW = "G3";
    bool ObloukZ = false;  // kept, not used
    std::string SouradniceX = "X";
    std::string SouradniceY = "Y";
    std::string SouradniceZ = "Z";
    std::string SouradniceA = "A";
    std::string AltSouradniceX = "I";
    std::string AltSouradniceY = "J";
    std::string AltSouradniceZ = "K";  // kept, not used
    std::string StylOblouku = "A";     // A absolute centre, R relative centre, P radius, empty chords
    Extended NasobitelSouradnic = 1;
    int DesetinnychMistSouradnic = 3;
    std::string VymenaNastroje = "T";
    std::string KorekceNastroje;
    int StylVymeny = 0;
    std::string RychlostZapichu = "F";
    std::string RychlostPosuvu = "F";
    int StylPosuvu = 0;
    Extended NasobitelRychlosti = 1;
    int DesetinnychMistRychlosti = 1;
    std::string ZapnoutVretenoDoprava = "M3";
    std::string ZapnoutVretenoDoleva = "M4";  // kept, not used
    std::string VypnoutVreteno = "M5";
    std::string UrceniOtacek = "S";
    Extended NasobitelOtacek = 1;
    int DesetinnychMistOtacek = 0;
    // The dwell time is a P word: "G4" followed by a bare number reads as another G code.
    std::string UrceniProdlev = "G4 P";
    Extended NasobitelProdlev = 1;
    int DesetinnychMistProdlev = 0;
    std::string ZapnoutVzduchoveChlazeni = "M7";
    std::string ZapnoutMlhoveChlazeni = "M7";
    std::string ZapnoutKapalinoveChlazeni = "M8";
    std::string VypnoutVsechnoChlazeni = "M9";
    std::string ZapnoutLaser, VypnoutLaser, ZapnoutOfuk, VypnoutOfuk;  // kept, not used
    Extended OdchylkaSecny = 0.01L;
    std::string Hlavicka;
    std::string Paticka;
    std::string Vymena;
    // The lines of the files Hlavicka, Paticka and Vymena name, read with the profile
    // (LoadGcodeCfg), so that the program carries what was checked; none for no name.
    std::vector<std::string> HlavickaLines, PatickaLines, VymenaLines;
};

// The largest number of decimals a number field may ask for.
inline constexpr int MaxNcDecimals = 9;

// Key and value of one line (the program's text reader in the profile's form): the key
// is the text before the first "=", unchanged; the value starts two characters after it
// and ends before the next "'" (empty without one). A line without "=" gives false (it
// sets nothing).
[[nodiscard]] bool ParseGcodeCfgLine(const std::string& Line, std::string& Key, std::string& Value);

// Applies the lines of a configuration text to Config. Every value is read as strictly
// as its key: a value that is not of its key's kind (a number, a whole number, TRUE or
// FALSE, an arc form A, R, P or empty), or one that would write a broken program
// (decimals outside 0..MaxNcDecimals, a zero coordinate multiplier, a feed, speed or
// dwell multiplier not above 0, a feed style that writes no feed, a chord deviation not
// above 0, an empty move or axis word, no feed word at all, coordinates in steps of 1 mm
// or more, an empty tool word or centre word where one is written, negative line numbers, a
// comment bracket nothing closes) is refused: the field
// keeps its value (the default), "Err:Gcode CFG value refused (Key=value)" is logged and
// a line naming File, the line, the key and the value is added to Refused. A decimal
// comma is read as a decimal point.
void ApplyGcodeCfgText(const std::string& Bytes, TGcodeConfig& Config, std::vector<std::string>& Refused,
                       const std::string& File = "Gcode.cfg");

// One "Key='value'" line per field, in the order of the record; read back by
// ApplyGcodeCfgText into the same record (values holding "'" excepted).
std::vector<std::string> GcodeCfgLines(const TGcodeConfig& Config);

// What loading the profile found: what the user is told while the export goes on, and
// why the export is refused.
struct TGcodeCfgRead {
    std::vector<std::string> Warnings;  // no profile: the program is written with the built-in settings
    std::vector<std::string> Refusal;   // empty: the export goes on
    bool Refused() const { return !Refusal.empty(); }
};

// Defaults, then "Gcode.cfg" of the program folder when it exists (logged as the run's
// configuration step, its lines split and read once), and the lines of the files it
// names. A line saying that the built-in defaults are in force is a warning when the
// file is missing. The export is refused, with a line for each reason, when the file is
// there but cannot be read (too large, a folder or a FIFO in its place), is a link to a
// file that is not reachable, does not give a whole profile (empty, binary, half
// written), holds a value ApplyGcodeCfgText refuses, or names a file that cannot be read
// (missing, a folder, unreadable, a link leading nowhere, outside the program folder,
// binary): a program written without it would not be the user's. A named file that is
// empty is taken.
TGcodeCfgRead LoadGcodeCfg(TGcodeConfig& Config);
