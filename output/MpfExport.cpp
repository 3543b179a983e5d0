// The frame of the Sinumerik export: the program name lines, the header, the tool
// layers in ascending order with tool changes through the fixed point, passes,
// dispatch by object kind, and the end of the program.
#include "core/Glob.h"
#include "core/MainVars.h"
#include "core/ObjRecords.h"
#include "core/UniLang.h"
#include "core/UniLog.h"
#include "core/UniWalk.h"
#include "formats/SafeFile.h"
#include "output/MpfRun.h"
#include "output/NcClamps.h"
#include "output/NcOut.h"
#include "output/NcProgress.h"
#include "output/PassWalk.h"
#include "output/Sinumeric802.h"

namespace {

std::string LaText(int La) { return "(La:" + std::to_string(La) + ")"; }

// Tapping and reversal retract only points: a layer cut that way may hold nothing else.
int ThreadLayerCheck() {
    for (int L = 1; L <= ToolLayerCount; ++L) {
        const TTool& T = Glob.Tool[L];
        std::string call, rest;
        if ((T.VyjezdZapichem != Revers && T.VyjezdZapichem != CyklG63) || !Glob.TabLayer[L].Show ||
            !MpfToolCall(T, call, rest))
            continue;
        for (uint8_t kind : {ObjPline, ObjText, ObjPline3D})
            if (HasObjOfType(kind, uint8_t(L), MainVars.DataStart)) return L;
    }
    return 0;
}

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

void Dispatch(TMpfRun& R, int Pass) {
    for (TObjHeader* p = MainVars.DataStart; p; p = p->Next) {
        if (R.Progress && !R.Progress->Object()) return;
        if (!R.All && !(p->Flags & FlagSelected)) continue;
        MpfObjectOut(R, p, Pass);
    }
}

// Exports one used layer; false ends the run.
bool ExportLayer(TMpfRun& R, const TMpfOptions& Options, const std::string& Call, const std::string& Rest) {
    const TTool& T = R.Tool();
    const int La = R.CurLayer;
    if (!BuildClampOutlines(La, R.ClampStart, R.ClampEnd)) {
        WriteLog("Err:Wrong def. of tool or clamp " + LaText(La));
        R.Result.Problem(NcToolFault(La));
        return false;
    }
    if (Call != R.LastToolCall) {
        ToolChange(R, Call, Rest);
    } else if (!Options.LayerStop.empty()) {
        MpfWriteBlock(R, Options.LayerStop);
    }
    if (T.ChlazPrejezd) MpfCoolant(R, T.Chlaz, T.ChlazTime);
    if (T.Obrob == CelyPruchod) {
        const int passes = WalkPasses(R, [&](int p) {
            MpfSpindle(R, T.VretTime, T.Pruchod[p].Otacky);
            Dispatch(R, p);
        });
        if (passes == 0) {
            WriteLog("Err:No pass in layer " + LaText(La));
            R.Error(NcNoPassText(La) + ", program nebyl zapsán");
            return false;
        }
    } else {
        Dispatch(R, 0);
    }
    if (T.ChlazPrejezd) MpfCoolant(R, Zadne, 0);
    return true;
}

}  // namespace

TWriteResult SaveMpf(const std::string& FileName, bool All, const TMpfOptions& Options) {
    WriteLog("Sys:Save MPF Start (" + FileName + ")");
    TMpfRun R;
    if (const int L = ThreadLayerCheck()) {
        WriteLog("Err:Thread cuting layer must be only points " + LaText(L));
        R.Result.Problem(Msg[62] + std::to_string(L) + Msg[63]);
        WriteLog("Sys:Save MPF End");
        return std::move(R.Result);
    }
    if (!BeginTempFile(FileName)) {
        WriteLog("Err:FAILED Save MPF");
        R.Result.Problem(FileNotWrittenText(FileName));
        return std::move(R.Result);
    }
    R.All = All;
    R.BlockIncrement = Options.BlockIncrement;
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
    TNcProgress progress;
    R.Progress = &progress;
    bool ok = true;
    for (int La = 1; La <= ToolLayerCount && ok && !progress.Stopped(); ++La) {
        R.CurLayer = uint8_t(La);
        if (!Glob.TabLayer[La].Show || LayerIsEmpty(MainVars.DataStart, uint8_t(La))) continue;
        std::string call, rest;
        if (!MpfToolCall(Glob.Tool[La], call, rest)) {
            // Left out as the user may intend (a layer of another machine), but never silently.
            R.Error("Vrstva " + std::to_string(La) +
                    ": nástroj nemá volání T..D.. (číslo nástroje a korekce ani jméno T1D1...), vrstva nebyla vyvezena");
            continue;
        }
        ok = ExportLayer(R, Options, call, rest);
    }
    if (progress.Stopped()) {
        NcExportStopped({FileName}, R.Result);
        WriteLog("Sys:Save MPF End");
        return std::move(R.Result);
    }
    if (ok) {
        if (R.SpindleOn) MpfSpindle(R, 0, 0);
        MpfWriteBlock(R, "G75 X0 Y0 Z0");
        MpfWriteBlock(R, "M2");
    }
    R.Flush();
    if (ok && !R.LongBlock.empty()) {
        DeleteTempFile();
        WriteLog("Err:Block longer than 39 characters (" + R.LongBlock + ")");
        R.Result.Problem("Blok programu je delší než 39 znaků, program nebyl zapsán:\n" + R.LongBlock);
        WriteLog("Sys:Save MPF End");
    } else if (!ok) {
        DeleteTempFile();
        NcDropStaleTarget(FileName, R.Result);
        WriteLog("Sys:Save MPF End");
    } else if (R.WriteFailed) {
        DeleteTempFile();
        WriteLog("Err:FAILED Save MPF");
        R.Result.Problem(FileNotWrittenText(FileName));
    } else {
        CommitTempFile(FileName, "Err:FAILED save MPF, not enough free disk space (" + TempFilePath() + ")",
                       "Err:FAILED Save MPF", "Sys:Save MPF End", R.Result);
    }
    NcErrorList(R.Errors, R.Result);
    return std::move(R.Result);
}
