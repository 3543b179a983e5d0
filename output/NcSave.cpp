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
    TNcSave(const std::string& FileName, TNcWriter& C, const TNcSaving& S, const TFileSetAnswer& O)
        : FileName(FileName), C(C), R(C.Run), S(S), O(O) {
        // The name typed is the command's: it asked about it.
        this->O.Asked.push_back(FileName);
    }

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
            TellSetNotWhole({}, Family(), out);
            return out;
        }
    }

private:
    const std::string& FileName;
    TNcWriter& C;
    TNcRunBase& R;
    const TNcSaving& S;
    TFileSetAnswer O;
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
    // Every name the files of a set may have (a program per layer); none for a program
    // of one file, which is the name typed alone.
    std::vector<std::string> Family() const { return S.FilePerLayer ? S.Family : std::vector<std::string>{}; }
    // A file could not be made or written: nothing is.
    TNcWriteResult FileFailed() {
        Files.DropAll();
        Log(CopyFail());
        R.Result.Problem(FileNotWrittenText(Files.Failed.empty() ? FileName : Files.Failed));
        TellSetNotWhole({}, Family(), R.Result);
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
            // Every file of the set that stands is named, not only those begun.
            std::vector<std::string> targets;
            for (const TNcFiles::TFile& f : Files.Made) targets.push_back(f.Target);
            for (const std::string& f : Family())
                if (std::find(targets.begin(), targets.end(), f) == targets.end() && SeenNow(f).Size >= 0)
                    targets.push_back(f);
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
            if (f.Whole) whole.push_back(std::move(f));
            else DiscardTemp(f.Temp);
        Files.Made = std::move(whole);
        // The set asked about as a whole before any file of it is replaced.
        std::vector<std::string> targets;
        for (const TNcFiles::TFile& f : Files.Made) targets.push_back(f.Target);
        if (TFileSetAsk q = SetQuestion(targets, Family(), O); q.Any()) {
            Files.DropAll();
            Log(S.End);
            TNcWriteResult asked;
            if (!O.Ask) TellSetUnasked(q, asked);
            asked.Ask = std::move(q);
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
    // refused (a link among them is asked about first, as a write through it would be);
    // the older files of the set it would not have written are named.
    // Walked: the run's lesser problems follow (a refusal before the walk found none).
    TNcWriteResult Refused(const std::vector<std::string>& Stale, bool Walked = true) {
        Files.DropAll();
        if (TNcWriteResult asked; StaleLinks(Stale, asked)) {
            Log(S.End);
            return asked;
        }
        for (const std::string& t : Stale) DropStaleTarget(t, R.Result);
        TellSetNotWhole({}, Family(), R.Result);
        Log(S.End);
        if (Walked) NcErrorList(R.Errors, R.Result);
        TNcWriteResult out = Told();
        out.Written = false;
        return out;
    }

    // The links among the older files a refused export would remove that the user did
    // not allow: it removes none of them, and Out asks about them.
    bool StaleLinks(const std::vector<std::string>& Stale, TNcWriteResult& Out) {
        for (const std::string& n : Stale) {
            if (n == FileName || !LinkNotNoted(n)) continue;
            const TSetLink link{n, WriteTargetOf(n)};
            if (std::find(O.Links.begin(), O.Links.end(), link) != O.Links.end() ||
                std::find(Out.Ask.Links.begin(), Out.Ask.Links.end(), link) != Out.Ask.Links.end())
                continue;
            WriteLog("Err:Export file is a link (" + link.Name + ", writes to " + link.Target + ")");
            Out.Ask.Links.push_back(link);
        }
        if (!Out.Ask.Links.empty() && !O.Ask) TellSetUnasked(Out.Ask, Out);
        return !Out.Ask.Links.empty();
    }

    // Puts the whole files in place, all of them or none, when there is room for all;
    // false when a file was not written.
    bool Commit(int64_t Free) {
        const TNcFiles::TFile& first = Files.Made.front();
        const std::string fullLog = "Err:FAILED save " + S.Name + ", not enough free disk space (" +
                                    (S.DiskFullNamesTemp ? first.Temp.Path : first.Target) + ")";
        const TSetCommitted c = CommitFileSet(Files.Made, Free, R.Result);
        switch (c.End) {
            case TTempEnd::NoRoom:
                Log(fullLog);
                R.Result.Problem(Msg[24]);
                TellSetNotWhole({}, Family(), R.Result);
                Log(S.End);
                return false;
            case TTempEnd::NotWritten:
                for (const std::string& f : c.Failed) Log(S.FilePerLayer ? CopyFail() + " (" + f + ")" : CopyFail());
                TellSetNotWhole(c.Written, Family(), R.Result);
                return false;
            case TTempEnd::Written: break;
        }
        Log(S.End);
        EndFileSet(c.Written, Family(), O, R.Result);
        return true;
    }
};

TNcWriteResult SaveNcProgram(const std::string& FileName, TNcWriter& C, const TNcSaving& Saving,
                             const TFileSetAnswer& Set) {
    return TNcSave(FileName, C, Saving, Set).Run();
}
