#include "output/GcodeProfiles.h"

#include <vector>

#include "core/WriteIfMissing.h"

namespace {

// Lines without "=" set nothing: they explain the file to its reader.
std::vector<std::string> CfgFile(const std::vector<std::string>& Notes, const TGcodeConfig& C) {
    std::vector<std::string> lines = Notes;
    lines.push_back("");
    for (const std::string& l : GcodeCfgLines(C)) lines.push_back(l);
    return lines;
}

}  // namespace

TGcodeConfig LinuxCncProfile() {
    TGcodeConfig c;
    // Line numbers above 99999 stop an RS-274/NGC control; the program needs none.
    c.CislovaniRadku.clear();
    c.StylOblouku = "R";
    c.SouradniceA.clear();
    c.NasobitelRychlosti = 60;
    c.Hlavicka = GcodeHeaderName;
    c.Vymena = GcodeToolChangeName;
    // The operator takes the part off with the tool out of the way.
    c.Paticka = GcodeFooterName;
    return c;
}

TGcodeConfig GrblProfile() {
    TGcodeConfig c = LinuxCncProfile();
    // No tool change GRBL accepts (it rejects M6 and G43): at a new tool the program
    // stops with M0 and a comment naming the tool, and the operator changes it.
    c.StylVymeny = 4;
    c.Vymena.clear();
    // G53 is a machine position GRBL may not have homed: the end lifts as the stop does.
    c.Paticka.clear();
    // Senders of GRBL programs show bracket comments, also on the pause line.
    c.OddelovacKomentare = "(";
    c.UkonceniKomentare = ")";
    // GRBL switches only the flood coolant output unless built otherwise.
    c.ZapnoutVzduchoveChlazeni = "M8";
    c.ZapnoutMlhoveChlazeni = "M8";
    return c;
}

bool WriteGcodeProfileFiles(const std::string& Dir) {
    bool ok = WriteIfMissing(Dir + "/Gcode.cfg",
                             CfgFile({"Postprocesor G-kódu pro řízení RS-274/NGC (LinuxCNC).",
                                      "Posuvy v mm/min, hlavička " + std::string(GcodeHeaderName) +
                                          " s G21 a G94, středy oblouků vůči jejich začátku.",
                                      "Výměna nástroje: " + std::string(GcodeToolChangeName) +
                                          " (G53 G0 Z0 vyjede na vrchol osy Z, M6, G43).",
                                      "Konec programu: " + std::string(GcodeFooterName) +
                                          " (G53 G0 Z0 vyjede na vrchol osy Z).",
                                      "Pro řízení GRBL 1.1 nahraďte tento soubor souborem " +
                                          std::string(GrblCfgName) + "."},
                                     LinuxCncProfile()));
    ok = WriteIfMissing(Dir + "/" + GrblCfgName,
                        CfgFile({"Postprocesor G-kódu pro řízení GRBL 1.1.",
                                 "Použijete-li ho, zkopírujte ho jako Gcode.cfg.",
                                 "Bez M6, G43, G90.1 a bez osy A: před dalším nástrojem program zastaví (M0)",
                                 "s poznámkou, který nástroj nasadit; po výměně a nastavení délky nástroje",
                                 "pokračujte spuštěním cyklu (vřeteno a chlazení se zapnou samy).",
                                 "Na konci programu nástroj vyjede do vyšší z bezpečných výšek."},
                                GrblProfile())) &&
         ok;
    ok = WriteIfMissing(Dir + "/" + GcodeHeaderName, {"G21", "G94"}) && ok;
    ok = WriteIfMissing(Dir + "/" + GcodeToolChangeName, {"G53 G0 Z0", "M6", "G43"}) && ok;
    ok = WriteIfMissing(Dir + "/" + GcodeFooterName, {"G53 G0 Z0"}) && ok;
    return ok;
}
