// The G-code export: the post-processor record's control of the shared walk (header,
// tool changes, pass openings, footer) and the frame that writes the program through
// the temporary file.
#include <algorithm>
#include <bitset>
#include <charconv>
#include <filesystem>
#include <cmath>

#include "core/Glob.h"
#include "core/ToolCutDiameter.h"
#include "core/MainVars.h"
#include "core/ObjRecords.h"
#include "core/TextFile.h"
#include "core/UniLang.h"
#include "core/UniLog.h"
#include "core/UniWalk.h"
#include "output/NcOut.h"
#include "output/NcSave.h"
#include "output/NcWalk.h"

namespace {

bool SameToolAs(const TTool& A, const TTool& B) {
    return A.JmNastroje == B.JmNastroje && A.MatNastroje == B.MatNastroje && A.SpodniPrumer == B.SpodniPrumer &&
           A.Radius == B.Radius && A.UhelSpicky == B.UhelSpicky && A.VyskaKuzele == B.VyskaKuzele &&
           A.HorniPrumer == B.HorniPrumer && A.DelkaBritu == B.DelkaBritu && A.Tnum == B.Tnum;
}

// The lines of a file the profile names, as read with it, written as they are.
void CopyProgramFile(TNcRun& R, const std::vector<std::string>& Lines) {
    for (const std::string& l : Lines) WriteNcRawLine(R, l);
}

void Header(TNcRun& R) {
    const TGcodeConfig& c = R.Config;
    if (!c.OddelovacKomentare.empty()) {
        WriteNcLine(R, NcComment(R, "Vytvoreno programem Kestrilon 2.5 beta 6"));
        WriteNcLine(R, NcComment(R, "Datum " + ShortDateText()));
        WriteNcLine(R, NcComment(R, "Cas " + LogTimeText().substr(0, 8)));
        WriteNcLine(R, NcComment(R, "Zdrojovy soubor " + Glob.JmSouboru));
    }
    CopyProgramFile(R, c.HlavickaLines);
    WriteNcLine(R, "G90 " + NcComment(R, "Absolutni souradnice"));
    WriteNcLine(R, "G17 " + NcComment(R, "Pracovni rovina XY"));
    // Arc centres written as absolute coordinates need the control's absolute arc
    // mode; without it a control takes I and J as offsets from the arc start.
    const char style = c.StylOblouku.empty() ? ' ' : c.StylOblouku[0];
    if (style == 'A' && (!c.ObloukCW.empty() || !c.ObloukCCW.empty()))
        WriteNcLine(R, "G90.1 " + NcComment(R, "Absolutni stred oblouku"));
    R.ClearLast();
}

void SpindleAndCoolantOff(TNcRun& R) {
    NcCoolant(R, Zadne, 0);
    NcSpindle(R, 0, 0);
}

// A stop for a tool changed by hand: the spindle is already off; the tool rises to
// the higher of the clearance heights, and the pause names the tool to put in. Only
// words every control reads (no tool word, no M6): the controls without a tool change
// reject those.
// The tool as the operator knows it: number, name and the diameter that cuts.
std::string ToolLabel(const TTool& T, int La) {
    return "T" + std::to_string(NcToolNumber(T, La)) + " " + T.JmNastroje + " D" +
           FormatNcNumber(3, ToolCutDiameter(T));
}

void ManualChangeStop(TNcRun& R, const TTool& T, int La) {
    R.ForceMove = true;
    NcMoveZ(R, true, R.OverClamps);
    WriteNcLine(R, "M0" + NcComment(R, "Vymena nastroje " + ToolLabel(T, La)));
}

// The tool change of the configured style.
void ToolChange(TNcRun& R) {
    const TGcodeConfig& c = R.Config;
    const TTool& T = R.Tool();
    const int La = R.CurLayer;
    const bool written = c.StylVymeny >= 0 && c.StylVymeny <= 3;
    const std::string tword = c.VymenaNastroje + std::to_string(NcToolNumber(T, La));
    const std::string name = NcComment(R, T.JmNastroje);
    const std::string corr =
        c.KorekceNastroje.empty() ? std::string() : c.KorekceNastroje + std::to_string(NcCorrectionNumber(T, La));
    // The first tool is loaded before the program starts: the program says which one,
    // so that the operator need not look it up in the job.
    if (R.PrevLayer == NoPrevLayer) {
        const std::string first = NcComment(R, "Nastroj " + ToolLabel(T, La));
        if (!first.empty()) WriteNcLine(R, first);
    }
    if (!written) {
        // Without a tool change the machine would cut the next tool's paths with the
        // tool it holds: the program stops for the operator to change it by hand.
        if (R.PrevLayer != NoPrevLayer) {
            R.Error("Vrstva " + std::to_string(La) + ": jiný nástroj (" + tword +
                    ") se mění ručně, program se před ním zastaví (M0)");
            ManualChangeStop(R, T, La);
        }
        // The first move of the program, and of the new tool, starts from the
        // clearance height.
        R.ForceMove = true;
        NcMoveZ(R, true, R.Clear);
        R.ForceMove = true;
        return;
    }
    switch (c.StylVymeny) {
        case 0:
            WriteNcLine(R, tword + name);
            if (!c.Vymena.empty()) {
                CopyProgramFile(R, c.VymenaLines);
            } else {
                WriteNcLine(R, "M6" + NcComment(R, "Nasadit nastroj"));
                WriteNcLine(R, corr);
            }
            break;
        case 1:
            WriteNcLine(R, tword + c.OddelovacPrikazu + "M6" + name);
            WriteNcLine(R, corr);
            CopyProgramFile(R, c.VymenaLines);
            break;
        case 2:
            WriteNcLine(R, "M6" + NcComment(R, "Nasadit nastroj"));
            WriteNcLine(R, tword + name);
            WriteNcLine(R, corr);
            CopyProgramFile(R, c.VymenaLines);
            break;
        default:
            WriteNcLine(R, "M6" + c.OddelovacPrikazu + tword);
            WriteNcLine(R, corr);
            CopyProgramFile(R, c.VymenaLines);
            break;
    }
    // A tool change leaves the tool at a height of the machine's choosing: rise to the
    // clearance height before the first move across the stock. The next move is
    // still written in full, whatever the tool change did to the axes.
    R.ForceMove = true;
    NcMoveZ(R, true, R.Clear);
    R.ForceMove = true;
}

// The G-code control of the shared walk: the post-processor record's words.
class TGcodeControl final : public TNcWriter {
public:
    explicit TGcodeControl(TNcRun& R) : TNcWriter(R), R(R) {}

private:
    TNcRun& R;

    void Header() override { ::Header(R); }

    void Footer() override {
        if (R.SpindleOn) SpindleAndCoolantOff(R);
        // Where the program changes no tool it ends as it stops for one: the tool up at
        // the higher clearance height, out of the operator's way.
        if (!(R.Config.StylVymeny >= 0 && R.Config.StylVymeny <= 3)) {
            R.ForceMove = true;
            NcMoveZ(R, true, R.OverClamps);
        }
        CopyProgramFile(R, R.Config.PatickaLines);
        WriteNcLine(R, "M30 " + NcComment(R, "Konec programu"));
    }

    TNcTable Table() const override { return GcodeTable(R.Config); }
    void RiseOverClamps(const Osy&, const Osy&, Extended Z) override { NcMoveZ(R, true, Z); }

    TLayer ToolChange() override {
        const TTool& T = R.Tool();
        R.APending = true;
        R.SameTool = R.PrevLayer != NoPrevLayer && SameToolAs(T, Glob.Tool[R.PrevLayer]);
        if (R.SpindleOn && !R.SameTool) SpindleAndCoolantOff(R);
        if (!R.SameTool) ::ToolChange(R);
        return TLayer::Cut;
    }

    bool LayerEnd() override {
        R.PrevLayer = R.CurLayer;
        R.SameTool = false;
        return true;
    }

    void PassOpening(int P) override {
        const TTool& T = R.Tool();
        NcSpindle(R, T.Pruchod[P].Otacky, T.VretTime);
        NcCoolant(R, T.Chlaz, T.ChlazTime);
    }

    void ObjectStart(TObjHeader* A) override {
        if (A->Type == ObjPoint) WriteLog("Out:Point out Start");
        if (A->Type == ObjPline) NcPlineStart(R, A);
    }
    void ObjectEnd(TObjHeader* A) override {
        if (A->Type == ObjPoint) WriteLog("Out:Point out End");
        if (A->Type == ObjPline) WriteLog("Out:Pline End");
    }

    void PointPass(TObjHeader* A, const TNcPass& P) override { NcPointPass(R, A, P); }
    void PlinePass(TObjHeader* A, const TNcPass& P) override { NcPlinePass(R, A, P); }
    void Pline3DPass(TObjHeader* A, const TNcPass& P) override { NcPline3DPass(R, A, P); }
    void Flush() override { R.Flush(); }
};

}  // namespace


bool ToolNumberFromName(const std::string& Name, std::string& TWord, std::string& Rest) {
    TWord.clear();
    Rest = Name;
    if (Name.empty() || Name[0] != 'T') return false;
    size_t i = 1;
    while (i < Name.size() && Name[i] >= '0' && Name[i] <= '9') ++i;
    const std::string digits = Name.substr(1, i - 1);
    int v = 0;
    auto r = std::from_chars(digits.data(), digits.data() + digits.size(), v);
    if (digits.empty() || r.ec != std::errc() || v < 0) return false;
    TWord = "T" + digits;
    Rest = Name.substr(i, 24);
    return true;
}

int NcToolNumber(const TTool& T, int La) {
    if (T.Tnum >= 1) return T.Tnum;
    std::string w, rest;
    if (ToolNumberFromName(T.JmNastroje, w, rest)) return std::stoi(w.substr(1));
    return La;
}

int NcCorrectionNumber(const TTool& T, int La) {
    if (T.Dnum >= 1) return T.Dnum;
    std::string w, rest;
    if (T.Tnum < 1 && ToolNumberFromName(T.JmNastroje, w, rest)) return std::stoi(w.substr(1));
    return La;
}

Extended NcPlungeFeed(const TTool& T, int P, int K) { return PlungeFeedOf(T, T.Pruchod[size_t(P)], K); }

void NcRetract(TNcRun& R, int P, int K) {
    const bool rapid = !R.RetractAtFeed;
    if (!rapid) NcFeed(R, true, NcPlungeFeed(R.Tool(), P, K));
    NcMoveZ(R, rapid, R.Clear);
}

void NcRapidToStart(TNcRun& R, const Osy& S, Extended Z) {
    const bool rose = NcAcross(R, S);
    // A slanting rapid is written only where it stays above the material top: below
    // it the straight line would pass through material not yet cut. Nor where it rose
    // over a clamp: slanting down, it would cross the clamp below the clearance.
    if (R.Config.RozkladRychloposuvu) {
        NcMoveXY(R, true, S);
        NcMoveZ(R, true, Z);
    } else if (Z < 0 || rose) {
        // Split only for safety: the configuration asked for no A word on these rapids.
        const bool a = R.APending;
        R.APending = false;
        NcMoveXY(R, true, S);
        R.APending = a;
        NcMoveZ(R, true, Z);
    } else {
        NcMoveXYZ(R, true, Osy3D{S.x, S.y, Z});
    }
}

TWriteResult SaveNc(const std::string& FileName, bool All) {
    WriteLog("Sys:Save NC Start (" + FileName + ")");
    TNcRun R;
    R.All = All;
    TNcSaving S;
    S.Name = "NC";
    S.End = "Sys:Save NC End";
    const TGcodeCfgRead cfg = LoadGcodeCfg(R.Config);
    if (cfg.Refused()) {
        // A profile that cannot be read whole, a value it holds or a file it names that
        // cannot be used is no reason to write with anything else: the program would
        // not be the one the profile describes (other units, feeds, tool changes).
        WriteLog("Err:FAILED Save NC, Gcode.cfg refused (" + FileName + ")");
        for (const std::string& e : cfg.Refusal) S.Refusal += e + "\r\n";
        S.Refusal += "Program " + FileName + " nebyl zapsán: nebyl by takový, jaký ho popisuje Gcode.cfg.";
    } else {
        R.Errors = cfg.Warnings;
    }
    TGcodeControl control(R);
    return SaveNcProgram(FileName, control, S);
}
