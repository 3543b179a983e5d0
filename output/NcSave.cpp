#include "output/NcSave.h"

#include <algorithm>
#include <exception>

#include "core/FileStamp.h"
#include "core/MainVars.h"
#include "core/UniLang.h"
#include "core/UniLog.h"
#include "formats/RefusedExport.h"
#include "formats/SafeFile.h"
#include "output/NcOut.h"
#include "output/NcProgress.h"

bool TNcFiles::Begin(const std::string& Target) {
    Made.push_back({Target, TTempFile{}, false});
    if (OpenTempFile(Target, Made.back().Temp)) return true;
    Made.pop_back();
    Failed = Target;
    return false;
}

bool TNcFiles::Append(std::string_view Bytes) {
    if (Made.empty() || !Failed.empty()) return false;
    if (AppendTemp(Made.back().Temp, Bytes)) return true;
    Failed = Made.back().Target;
    return false;
}

void TNcFiles::EndLast() {
    if (!Made.empty()) Made.back().Whole = true;
}

void TNcFiles::DropAll() {
    for (TFile& f : Made) DiscardTemp(f.Temp);
    Made.clear();
}

class TNcSave {
public:
    TNcSave(const std::string& FileName, TNcWriter& C, const TNcSaving& S, const TNcSaveOptions& O)
        : FileName(FileName), C(C), R(C.Run), S(S), O(O) {}

    TNcWriteResult Run() {
        R.Files = &Files;
        struct TDetach {
            TNcRunBase& R;
            ~TDetach() { R.Files = nullptr; }
        } detach{R};
        if (!S.Start.empty()) WriteLog(S.Start);
        // Refused before anything is made: the control cannot be written for (its
        // settings), or the drawing reaches beyond the numbers a control is given.
        if (!S.Refusal.empty()) {
            R.Result.Problem(S.Refusal);
            return Refused(AllTargets(), false);
        }
        if (const std::string far = NcRangeProblem(MainVars.DataStart, R.All); !far.empty()) {
            R.Result.Problem(far);
            return Refused(AllTargets(), false);
        }
        // The free space where the program goes, asked before any temporary file takes
        // some of it.
        const int64_t free = DiskFreeFor(WriteTargetOf(FileName));
        try {
            return Walk(free);
        } catch (const std::exception& E) {
            // Out of memory while the program is made: nothing is written, the job stays;
            // what the run said before is still told.
            Files.DropAll();
            WriteLog("Err:Exception in Save " + S.Name + ": " + E.what());
            Log(CopyFail());
            TNcWriteResult out = Told();
            out.Written = false;
            out.ErrorList.clear();
            out.Problem(FileNotWrittenText(FileName));
            return out;
        }
    }

private:
    const std::string& FileName;
    TNcWriter& C;
    TNcRunBase& R;
    const TNcSaving& S;
    const TNcSaveOptions& O;
    TNcFiles Files;

    static void Log(const std::string& Line) {
        if (!Line.empty()) WriteLog(Line);
    }
    // A file not written.
    std::string CopyFail() const { return "Err:FAILED Save " + S.Name; }
    TNcWriteResult Told() {
        TNcWriteResult out;
        static_cast<TWriteResult&>(out) = std::move(R.Result);
        return out;
    }
    // A file could not be made or written: nothing is.
    TNcWriteResult FileFailed() {
        Files.DropAll();
        Log(CopyFail());
        R.Result.Problem(FileNotWrittenText(Files.Failed.empty() ? FileName : Files.Failed));
        NcErrorList(R.Errors, R.Result);
        return Told();
    }

    TNcWriteResult Walk(int64_t Free) {
        // Left out as the layer panel asks, but never in silence: a hidden layer's parts
        // are missing from the program.
        if (const std::string hidden = NcHiddenLayersText(R.All); !hidden.empty()) R.Error(hidden);
        if (!S.FilePerLayer && !Files.Begin(FileName)) {
            Log(CopyFail());
            R.Result.Problem(FileNotWrittenText(FileName));
            Log(S.End);
            return Told();
        }
        TNcWalkEnd end;
        {
            TNcProgress progress;
            end = WalkNc(C, progress);
            if (progress.End()) end = TNcWalkEnd::Stopped;
        }
        if (end == TNcWalkEnd::Stopped) {
            std::vector<std::string> targets;
            for (const TNcFiles::TFile& f : Files.Made) targets.push_back(f.Target);
            Files.DropAll();
            NcExportStopped(targets, R.Result);
            Log(S.End);
            return Told();
        }
        C.Flush();
        if (R.WriteFailed || !Files.Failed.empty()) return FileFailed();
        // A run the control ended (it told why), or a program it does not take, is no
        // program at all.
        if (end == TNcWalkEnd::Failed) return Refused(S.FilePerLayer ? Files.StaleTargets : std::vector{FileName});
        // A program that machines nothing (no visible tool layer with objects, nothing
        // selected there, every object left out) is no program: an empty one would pass
        // for the job's at the machine.
        if (R.ObjectsCut == 0) {
            R.Result.Problem(NcNothingToMachine(R.All));
            return Refused(AllTargets());
        }
        if (!C.Complete()) return Refused(AllTargets());
        if (!S.FilePerLayer) Files.EndLast();
        // Only the files the control ended whole go in place.
        std::vector<TNcFiles::TFile> whole;
        for (TNcFiles::TFile& f : Files.Made)
            if (f.Whole) whole.push_back(f);
            else DiscardTemp(f.Temp);
        Files.Made = whole;
        if (TNcWriteResult asked; Unasked({}, asked)) {
            Files.DropAll();
            Log(S.End);
            return asked;
        }
        bool written = true;
        const bool any = !Files.Made.empty();
        if (any && !Commit(Free)) written = false;
        if (S.FilePerLayer && !any) {
            R.Error("Žádná viditelná vrstva s objekty: nebyl zapsán žádný soubor");
            written = false;
        }
        // The lesser problems follow the main ones whatever the ending (but Escape, which
        // the user chose): what to mend besides, also when nothing was written.
        NcErrorList(R.Errors, R.Result);
        TNcWriteResult out = Told();
        out.Written = written;
        return out;
    }

    // Every name the export writes: the typed one, or the file of every used layer.
    std::vector<std::string> AllTargets() {
        if (!S.FilePerLayer) return {FileName};
        NcNoLayerWritten(C);
        return Files.StaleTargets;
    }

    // A refused export: it writes nothing, and the older files of the names it writes
    // are removed, each said, so that none runs at the machine in place of the program
    // refused (a link among them is asked about first, as a write through it would be).
    // Walked: the run's lesser problems follow (a refusal before the walk found none).
    TNcWriteResult Refused(const std::vector<std::string>& Stale, bool Walked = true) {
        Files.DropAll();
        if (TNcWriteResult asked; Unasked(Stale, asked)) {
            Log(S.End);
            return asked;
        }
        for (const std::string& t : Stale) DropStaleTarget(t, R.Result);
        Log(S.End);
        if (Walked) NcErrorList(R.Errors, R.Result);
        TNcWriteResult out = Told();
        out.Written = false;
        return out;
    }

    // The links among the files besides the name typed that this run would write or
    // remove and the user did not allow: the run writes and removes none of its files,
    // and Out asks about them.
    bool Unasked(const std::vector<std::string>& Stale, TNcWriteResult& Out) {
        std::vector<std::string> names = Stale;
        for (const TNcFiles::TFile& f : Files.Made) names.push_back(f.Target);
        for (const std::string& n : names) {
            if (n == FileName || !LinkNotNoted(n)) continue;
            const TNcLink link{n, WriteTargetOf(n)};
            if (std::find(O.Allowed.begin(), O.Allowed.end(), link) != O.Allowed.end() ||
                std::find(Out.Links.begin(), Out.Links.end(), link) != Out.Links.end())
                continue;
            WriteLog("Err:Export file is a link (" + link.Name + ", writes to " + link.Target + ")");
            Out.Links.push_back(link);
        }
        return !Out.Links.empty();
    }

    // Puts the whole files in place when there is room for all of them; false when a
    // file was not written.
    bool Commit(int64_t Free) {
        int64_t size = 0;
        for (const TNcFiles::TFile& f : Files.Made) size += f.Temp.Written;
        if (Free < 0 || Free < size) {
            const TNcFiles::TFile& first = Files.Made.front();
            Log("Err:FAILED save " + S.Name + ", not enough free disk space (" +
                (S.DiskFullNamesTemp ? first.Temp.Path : first.Target) + ")");
            Files.DropAll();
            R.Result.Problem(Msg[24]);
            Log(S.End);
            return false;
        }
        bool ok = true;
        for (TNcFiles::TFile& f : Files.Made)
            if (!CommitTemp(f.Temp, f.Target)) {
                Log(S.FilePerLayer ? CopyFail() + " (" + f.Target + ")" : CopyFail());
                R.Result.Problem(FileNotWrittenText(f.Target));
                ok = false;
            }
        Files.Made.clear();
        if (ok) Log(S.End);
        return ok;
    }
};

TNcWriteResult SaveNcProgram(const std::string& FileName, TNcWriter& C, const TNcSaving& Saving,
                             const TNcSaveOptions& Options) {
    return TNcSave(FileName, C, Saving, Options).Run();
}
