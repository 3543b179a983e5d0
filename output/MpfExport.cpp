// The Sinumerik export: its control of the shared walk (the header, tool changes
// through the fixed point, pass openings, the end of the program) and the frame that
// writes the program, named by its file, through the temporary file.
#include "core/Glob.h"
#include "core/MainVars.h"
#include "core/ObjRecords.h"
#include "core/UniLang.h"
#include "core/UniLog.h"
#include "core/UniWalk.h"
#include "output/MpfRun.h"
#include "output/NcOut.h"
#include "output/NcSave.h"
#include "output/NcWalk.h"
#include "output/Sinumeric802.h"

namespace {

std::string LaText(int La) { return "(La:" + std::to_string(La) + ")"; }

std::string FileNamePart(const std::string& Path) {
    const size_t s = Path.find_last_of("/\\");
    return s == std::string::npos ? Path : Path.substr(s + 1);
}

std::string Trim(const std::string& S) {
    const size_t a = S.find_first_not_of(' ');
    if (a == std::string::npos) return "";
    return S.substr(a, S.find_last_not_of(' ') - a + 1);
}

// A note of several lines stays one comment: a line break would start a block of its own.
std::string OneLine(std::string S) {
    for (char& c : S)
        if (c == '\r' || c == '\n' || c == '\t') c = ' ';
    return S;
}

void ToolChange(TMpfRun& R, const std::string& Call, const std::string& Rest) {
    const TTool& T = R.Tool();
    if (R.SpindleOn) MpfSpindle(R, 0, 0);
    MpfWriteBlock(R, "G75 X0 Y0 Z0");
    // The fixed point lies in machine coordinates: where the tool stands in the
    // workpiece's is unknown, so every axis of the next moves is written.
    R.LastX.clear();
    R.LastY.clear();
    R.LastZ.clear();
    MpfWriteBlock(R, "M0");
    const size_t d = Call.find('D');
    MpfWriteBlock(R, Call.substr(0, d) + " " + Call.substr(d) + " ;" + Trim(OneLine(Rest)) + "," +
                         Trim(OneLine(T.Poznamka)));
    MpfWriteBlock(R, "M6");
    R.ForceMove = true;
    R.LastToolCall = Call;
}

// The Sinumerik control of the shared walk: tool changes through the fixed point,
// the spindle request that opens every pass, coolant over the rapids.
class TMpfControl final : public TNcWriter {
public:
    TMpfControl(TMpfRun& R, const TMpfOptions& Options, const std::string& FileName)
        : TNcWriter(R), R(R), Options(Options), FileName(FileName) {}

private:
    TMpfRun& R;
    const TMpfOptions& Options;
    const std::string& FileName;

    void Header() override {
        // The program's name lines: the control names a program by its file.
        std::string name = FileNamePart(FileName);
        for (char& c : name)
            if (c == '.') c = '_';
        MpfWriteLine(R, "%_N_" + name);
        MpfWriteLine(R, ";$PATH=/_N_MPF_DIR");
        MpfWriteBlock(R, ";Kestrilon 2.5 beta 6");
        MpfWriteBlock(R, ";Dne: " + ShortDateText());
        MpfWriteBlock(R, "G90");
        MpfWriteBlock(R, "G17");
        MpfWriteBlock(R, Options.ZeroPoint);
    }
    void Footer() override {
        if (R.SpindleOn) MpfSpindle(R, 0, 0);
        MpfWriteBlock(R, "G75 X0 Y0 Z0");
        MpfWriteBlock(R, "M2");
    }

    TNcTable Table() const override { return SinumerikTable(); }
    void RiseOverClamps(const Osy&, const Osy&, Extended Z) override { MpfMoveZ(R, "G0", Z); }

    // A layer whose tool has no call the walk leaves out (by the table).
    TLayer ToolChange() override {
        const TTool& T = R.Tool();
        const int La = R.CurLayer;
        std::string call, rest;
        MpfToolCall(T, call, rest);
        // Tapping and reversal retract only points: a layer cut that way may hold
        // nothing else.
        if (T.VyjezdZapichem == Revers || T.VyjezdZapichem == CyklG63)
            for (uint8_t kind : {ObjPline, ObjText, ObjPline3D})
                if (HasObjOfType(kind, uint8_t(La), MainVars.DataStart)) {
                    WriteLog("Err:Thread cuting layer must be only points " + LaText(La));
                    R.Result.Problem(Msg[62] + std::to_string(La) + Msg[63]);
                    return TLayer::Fail;
                }
        if (call != R.LastToolCall) {
            ::ToolChange(R, call, rest);
        } else if (!Options.LayerStop.empty()) {
            MpfWriteBlock(R, Options.LayerStop);
        }
        if (T.ChlazPrejezd) MpfCoolant(R, T.Chlaz, T.ChlazTime);
        return TLayer::Cut;
    }
    bool LayerEnd() override {
        if (R.Tool().ChlazPrejezd) MpfCoolant(R, Zadne, 0);
        return true;
    }

    void PassOpening(int P) override { MpfSpindle(R, R.Tool().VretTime, R.Tool().Pruchod[P].Otacky); }

    void PointPass(TObjHeader* A, const TNcPass& P) override { MpfPointPass(R, A, P); }
    void PlinePass(TObjHeader* A, const TNcPass& P) override { MpfPlinePass(R, A, P); }
    void Pline3DPass(TObjHeader* A, const TNcPass& P) override { MpfPline3DPass(R, A, P); }
    void Flush() override { R.Flush(); }

    // The control reads no longer block: a program with one is not written at all.
    bool Complete() override {
        if (R.LongBlock.empty()) return true;
        WriteLog("Err:Block longer than 39 characters (" + R.LongBlock + ")");
        R.Result.Problem("Blok programu je delší než 39 znaků, program nebyl zapsán:\n" + R.LongBlock);
        return false;
    }
};

}  // namespace

TWriteResult SaveMpf(const std::string& FileName, bool All, const TMpfOptions& Options) {
    TMpfRun R;
    R.All = All;
    R.BlockIncrement = Options.BlockIncrement;
    TMpfControl control(R, Options, FileName);
    TNcSaving S;
    S.Name = "MPF";
    S.Start = "Sys:Save MPF Start (" + FileName + ")";
    S.DiskFullNamesTemp = true;
    S.End = "Sys:Save MPF End";
    return SaveNcProgram(FileName, control, S);
}
