#include "shell/MainFiles.h"

#include <sys/stat.h>

#include <cstring>
#include <optional>

#include "cam/CamOpList.h"
#include "cam/RegenQueue.h"
#include "commands/TellFile.h"
#include "core/Backup.h"
#include "core/Entity.h"
#include "core/FileStamp.h"
#include "core/Glob.h"
#include "core/Global.h"
#include "core/JobLock.h"
#include "core/MainVars.h"
#include "core/ObjIndex.h"
#include "core/ObjRecords.h"
#include "core/SafeWrite.h"
#include "core/TextFile.h"
#include "core/UniLang.h"
#include "core/UniLog.h"
#include "core/UniWalk.h"
#include "core/WorkProgress.h"
#include "formats/ReadResult.h"
#include "formats/SafeFile.h"
#include "formats/UniYDF.h"
#include "platform/Controls.h"
#include "platform/Dialogs.h"
#include "platform/Files.h"
#include "shell/FileHist.h"
#include "shell/FileNames.h"
#include "shell/Main.h"
#include "shell/SaveConflict.h"
#include "shell/StartupState.h"
#include "shell/NewFileDg.h"
#include "shell/ReadEnd.h"

namespace {

const char* const Title = "Kestrilon";
const char* const YdfFilter = "Yorvan Data Format (*.ydf)|*.ydf";

using namespace FileCmd;

void SetJobTitle(TMainForm& F, const std::string& File, bool UpperCaption) {
    Glob.JmSouboru = Stem(File);
    F.Caption = std::string(Title) + " - " + (UpperCaption ? UpCaseStr(Glob.JmSouboru) : Glob.JmSouboru);
    F.AppTitle = Glob.JmSouboru;
}

// The question before NEW and OPEN: false when the user stepped back (Escape, the box
// closed) or wanted the job saved and it was not (SAVE AS cancelled, the write failed):
// the command then stops and the job stays.
bool SavedOrDeclined(TMainForm& F, bool ByName) {
    if (MainVars.FileSaved) return true;
    const int Answer = MessageDlg(Msg[8], TMsgDlgType::mtConfirmation, mbYesNoCancel);
    if (Answer == mrNo) return true;
    if (Answer != mrYes && Answer != mrOk) return false;
    if (ByName && !Glob.JmSouboru.empty()) return ComSave(F);
    return ComSaveAs(F);
}

// SAVE AS takes the lock of the file it writes as SAVE does: another program saving that
// file at this moment is waited for or asked about, never written over a moment later.
// When the file changed after the user said it may be replaced (the other program's
// save ended meanwhile), that is asked again.
TJobLock TakeSaveAsLock(TFileLock& Lock, const std::string& File) {
    const std::string written = WriteTargetOf(File);
    const TFileSeen asked = SeenNow(written);
    const TJobLock taken = TakeJobLock(Lock, File);
    if ((taken != TJobLock::Held && taken != TJobLock::Unlocked) || SeenNow(written) == asked) return taken;
    Lock.Release();
    WriteLog("Err:File saved by another program meanwhile (" + File + ")");
    const int answer = AskAboutSave("Soubor " + File + " mezitím uložil jiný program.",
                                    {"uložit pod jiným jménem", "Save under another name",
                                     "přepsat (změny druhého programu se ztratí)", "Overwrite",
                                     "neukládat, práce zůstane v programu neuložená"});
    if (answer == mrYes) return TJobLock::OtherName;
    return answer == mrNo ? TakeJobLock(Lock, File) : TJobLock::Cancel;
}

// The job was opened from Job with parts of the file not read as written: a save would
// write the job as read over the file (Chosen: the name the user gave it, when another
// that reaches the file). Asked once; true when the save goes on.
bool DamagedJobOverwriteAnswered(const std::string& Job, const std::string& Bak, const std::string& Chosen = {}) {
    const bool backup = Glob.SaveBakFiles && FileExists(Job);
    WriteLog("Sys:Job read with damage, asking before overwriting (" + Job + ")");
    const int answer = MessageDlg(
        "Výkres byl otevřen ze souboru " + Job +
            ", jehož části nešlo přečíst tak, jak byly uloženy (vypsáno při otevření). Uložení ho přepíše výkresem "
            "tak, jak byl přečten" +
            (Chosen.empty() || Chosen == Job ? "" : " (jméno " + Chosen + " vede na tento soubor)") +
            (backup ? "; soubor, jak byl, zůstane v záloze " + Bak + ", kterou další uložení nepřepíší."
                    : ". Zálohy se nevytvářejí: soubor, jak byl, se ztratí.") +
            "\r\nUložit?",
        TMsgDlgType::mtConfirmation, mbYesNo);
    if (answer == mrYes || answer == mrOk) return true;
    WriteLog("Sys:Job not saved, file read with damage kept");
    return false;
}

// The backup the question above promised could not be made (Failed says why): the file
// read with damage is not replaced, and the user is told so. OfferOther: asked whether
// to save under another name (true on Ano); else only told (false).
bool DamagedJobNotBackedUp(const std::string& Job, const std::string& Failed, bool OfferOther) {
    WriteLog("Err:Job not saved, the file read with damage was not backed up (" + Job + ")");
    const std::string told = Failed + "\r\nSoubor " + Job +
                             " proto nebyl přepsán a zůstal, jak byl; výkres zůstává v programu neuložený.";
    if (!OfferOther) {
        ShowMessage(told);
        return false;
    }
    const int answer = MessageDlg(told + "\r\nUložit výkres pod jiným jménem?", TMsgDlgType::mtConfirmation, mbYesNo);
    const bool other = answer == mrYes || answer == mrOk;
    WriteLog(other ? "Usr:Save under another name" : "Usr:Cancel");
    return other;
}

// The job read and the open one changing places, as OPEN puts the one read in and, on an
// Escape, takes it back: the drawing (its records moved, not copied), the queue of
// operations an escaped COPY left, the sections. The job not in place is held here and
// freed with it.
class TJobExchange {
public:
    TJobExchange(TReadResult& R, TYdfJob& Job) : Job(Job), Queue(CopyRegenQueue) {
        R.GiveTo(Start, End);
        // The job read has no operations a COPY queued.
        Queue.Clear();
    }
    ~TJobExchange() { FreeObjList(Start, End); }
    TJobExchange(const TJobExchange&) = delete;
    TJobExchange& operator=(const TJobExchange&) = delete;
    void Swap() {
        std::swap(MainVars.DataStart, Start);
        std::swap(MainVars.DataEnd, End);
        DrawingIndex().Invalidate();
        std::swap(CopyRegenQueue, Queue);
        SwapYdfJob(Job);
    }

private:
    TYdfJob& Job;
    TObjHeader* Start = nullptr;
    TObjHeader* End = nullptr;
    TRegenQueue Queue;
};

// The job's file as SAVE writes it, and its backup's name (of the job Name in Folder).
std::string JobFile() { return Glob.IniDirOpenSave + "/" + Glob.JmSouboru + ".ydf"; }
std::string BackupStem(const std::string& Folder = Glob.IniDirOpenSave, const std::string& Name = Glob.JmSouboru) {
    std::string bakDir = Glob.BakFilesDir.empty() ? Folder : Glob.BakFilesDir;
    while (bakDir.size() > 1 && (bakDir.back() == '/' || bakDir.back() == '\\')) bakDir.pop_back();
    return bakDir + "/" + Name;
}
std::string JobBackup(const std::string& Folder = Glob.IniDirOpenSave, const std::string& Name = Glob.JmSouboru) {
    return BackupStem(Folder, Name) + ".bak";
}

// Whether the files A and B hold the same bytes.
bool SameBytes(const std::string& A, const std::string& B) {
    struct stat a {}, b {};
    if (::stat(A.c_str(), &a) != 0 || ::stat(B.c_str(), &b) != 0 || a.st_size != b.st_size) return false;
    std::string x, y;
    return ReadFileBytes(A, x, MaxJobBytes) && ReadFileBytes(B, y, MaxJobBytes) && x == y;
}

// Where the file the job was read from with a message is kept when a write first goes
// over it: a name of its own beside the backup ("<job>.puvodni.bak"), which the backup of
// later saves never rotates, so the original stays on disk as long as the user keeps it.
// An original kept there before (of an earlier reading) is not replaced: the next free
// name takes this one ("<job>.puvodni2.bak" ...), unless it holds the same bytes.
std::string OriginalBackup() {
    const std::string stem = BackupStem() + ".puvodni";
    constexpr int Names = 1000;
    std::string name;
    for (int n = 1; n <= Names; ++n) {
        name = stem + (n == 1 ? std::string() : std::to_string(n)) + ".bak";
        struct stat st {};
        if (::lstat(name.c_str(), &st) != 0 || SameBytes(name, JobFile())) break;
    }
    return name;
}

// An opening of File refused: the backup SAVE made of the job before it last replaced
// it is named, where there is one (the drawing may survive there alone).
void TellJobBackup(const std::string& File, TReadResult& R) {
    const std::string bak = JobBackup(Folder(File), Stem(File));
    if (R.Problems.empty() || !FileExists(bak)) return;
    WriteLog("Sys:Job backup (" + bak + ")");
    R.Problems.back().Text += "\r\n\r\nZáloha úlohy z jejího předchozího uložení: " + bak;
}

// Whether File reaches the file the job was read from with a message: under its own
// name, another spelling of its path, a link or another hard link to it.
bool ReachesDamagedJob(const std::string& File) {
    if (!MainVars.ReadDamaged || Glob.JmSouboru.empty()) return false;
    struct stat a {}, b {};
    return ::stat(File.c_str(), &a) == 0 && ::stat(JobFile().c_str(), &b) == 0 && a.st_dev == b.st_dev &&
           a.st_ino == b.st_ino;
}

}  // namespace

bool DamagedJobKeptBeforeWriting(const std::string& File, bool* Asked) {
    if (Asked) *Asked = false;
    if (!ReachesDamagedJob(File)) return true;
    if (Asked) *Asked = true;
    const std::string bak = OriginalBackup();
    if (!DamagedJobOverwriteAnswered(JobFile(), bak, File)) return false;
    bool noBak = !Glob.SaveBakFiles;
    if (!noBak && !BackupThroughLinkAnswered(bak, noBak)) return false;
    const std::string noBackup = noBak ? std::string() : CopyToBackup(File, bak);
    return noBackup.empty() || DamagedJobNotBackedUp(JobFile(), noBackup, false);
}

void ComNew(TMainForm& F) {
    WriteLog("Sys:ComNew Start");
    if (!SavedOrDeclined(F, false)) {
        WriteLog("Err:ComNew cancelled, job not saved");
        WriteLog("Sys:ComNew End");
        return;
    }
    // The whole drawing goes with the whole operation list: no operation links what is left.
    FreeObjList(MainVars.DataStart, MainVars.DataEnd);
    F.Caption = Title;
    Glob.JmSouboru.clear();
    F.ComZoomObject();
    MainVars.FileSaved = true;
    MainVars.ReadDamaged = false;
    F.LayPanelUpdate();
    InitCamOps();
    F.CamOpsToPanel();
    if (Glob.ShowNewFileDg) AskNewJobType(true);
    WriteLog("Sys:ComNew End");
}

void ComOpen(TMainForm& F) {
    WriteLog("Sys:ComOpen Start");
    TOpenDialog d;
    d.Filter = YdfFilter;
    d.InitialDir = Glob.IniDirOpenSave;
    d.Title = "Otevřít";
    if (!SavedOrDeclined(F, true)) {
        WriteLog("Err:ComOpen cancelled, job not saved");
    } else if (d.Execute()) {
        const std::string file = WithExt(d.FileName, ".ydf");
        const std::string ext = LowerExt(file);
        // The job is replaced only by a file that can be read whole.
        if (ext != ".ydf") {
            WrongExtension(ext);
            ShowMessage("Chybná přípona, otevřít lze jen soubor YDF:\r\n" + file);
        } else {
            // The opening is one work from here: its bar shows at once, so the window is
            // painted again where the file dialog was, and the reading and the first
            // picture each fill their part of it. An Escape pressed at any moment from
            // the file dialog's Return until the bar goes is the opening's: the reading
            // stops on it, and once the job read replaced the open one (the first
            // picture, which cannot stop half-way) the opening is taken back at its end.
            std::optional<TWork> Work(std::in_place, "OPEN");
            Work->Phase(0, 65);
            Work->ShowNow();
            // The file is read once, whole, into a value: the open job stays as it is
            // until the job read takes its place, at the one moment an Escape can still
            // take back. A file that is not whole is refused before (its result says why).
            TReadResult r;
            TYdfJob job;
            TYdfLoadOptions o = TYdfLoadOptions::Whole(Glob.ReadYdfCfg);
            o.EscapeStops = true;
            bool read = LoadYdfFile(file, o, r, job);
            if (!read && !r.Stopped) TellJobBackup(file, r);
            // An Escape the reading took after its last look at it stops the opening all
            // the same.
            if (read && Work->Stopped()) {
                r.Drop();
                r.Stopped = true;
                read = false;
            }
            TJobExchange exchange(r, job);
            const TViewKept view;
            const int32_t undo = Glob.MaxUndo;
            TReadEnd e;
            e.Read = read;
            e.PutIn = [&] {
                // The job read replaces the open one; the drawing's index built again and
                // the first picture.
                Work->Phase(65, 100, false, true);
                exchange.Swap();
                FindDirAll(MainVars.DataStart);
                F.ComZoomObject();
            };
            e.CanTakeBack = true;
            e.TakeBack = [&] {
                exchange.Swap();
                view.PutBack();
                F.ComRedraw();
                F.LayPanelUpdate();
                return true;
            };
            e.Keep = [&] {
                Glob.IniDirOpenSave = Folder(file);
                SetJobTitle(F, file, true);
                MainVars.FileSaved = true;
                MainVars.ReadDamaged = r.Damaged;
                // The undo depth is the machine's: the ring empties only when the range
                // check of the job's settings moved it.
                if (Glob.MaxUndo != undo) F.UndoSizeChanged();
                F.LayPanelUpdate();
            };
            e.TakenBackLog = "Usr:ComOpen stopped, job as it was";
            e.TakenBackText = "Otevírání souboru " + file +
                              " bylo přerušeno klávesou Esc až po jeho načtení: otevření bylo vráceno zpět, otevřený "
                              "výkres zůstal beze změny.";
            if (EndReading(Work, r, e) == TReadEnded::TakenBack) {
                F.DropUndoSnapshot("OPEN");
            } else if (r.Stopped) {
                F.DropUndoSnapshot("OPEN");
                WriteLog("Usr:ComOpen stopped, job as it was");
                ShowMessage("Otevírání souboru " + file +
                            " bylo přerušeno klávesou Esc, otevřený výkres zůstal beze změny.");
            }
        }
    }
    WriteLog("Sys:ComOpen End");
}

bool ComSave(TMainForm& F) {
    WriteLog("Sys:ComSave Start");
    if (Glob.JmSouboru.empty()) {
        WriteLog("Sys:File never saved, saving as");
        const bool saved = ComSaveAs(F);
        WriteLog("Sys:ComSave End");
        return saved;
    }
    const std::string job = JobFile();
    // A file read with a message is kept under a name of its own, the question names it.
    const std::string bak = MainVars.ReadDamaged ? OriginalBackup() : JobBackup();
    if (MainVars.ReadDamaged && !DamagedJobOverwriteAnswered(job, bak)) {
        WriteLog("Sys:ComSave End");
        return false;
    }
    F.Timer1.SetEnabled(false);
    bool noBak = !Glob.SaveBakFiles || !FileExists(job);
    if (!noBak && !BackupThroughLinkAnswered(bak, noBak)) {
        F.Timer1.SetEnabled(true);
        WriteLog("Sys:ComSave End");
        return false;
    }
    // Another program may have saved the job since this one opened or saved it: its work
    // is not thrown away without the user's word. The look and the write are one step:
    // another program saving the job at the same moment waits for this one's file and
    // then finds it changed. A lock held longer than a moment is told, never waited for
    // with the window frozen.
    TFileLock lock;
    auto choiceOf = [](TJobLock T) {
        return T == TJobLock::OtherName ? TReplaceChoice::OtherName
               : T == TJobLock::Cancel  ? TReplaceChoice::Cancel
                                        : TReplaceChoice::Overwrite;
    };
    const TJobLock taken = TakeJobLock(lock, job);
    TReplaceChoice choice = choiceOf(taken);
    if (choice == TReplaceChoice::Overwrite) choice = AskBeforeReplacing(job, &lock);
    // The lock was given back while the user read the question: taken again.
    if (choice == TReplaceChoice::Overwrite && taken == TJobLock::Held && !lock.Held())
        choice = choiceOf(TakeJobLock(lock, job));
    if (choice != TReplaceChoice::Overwrite) {
        if (choice == TReplaceChoice::Cancel) WriteLog("Sys:Job not saved, kept in the program");
        const bool saved = choice == TReplaceChoice::OtherName && ComSaveAs(F);
        F.Timer1.SetEnabled(true);
        WriteLog("Sys:ComSave End");
        return saved;
    }
    const std::string noBackup = noBak ? std::string() : CopyToBackup(job, bak);
    if (MainVars.ReadDamaged && !noBackup.empty()) {
        // The question promised the file as it was in the backup: without it the file
        // stays, and the job may go under another name.
        lock.Release();
        F.Timer1.SetEnabled(true);
        const bool saved = DamagedJobNotBackedUp(job, noBackup, true) && ComSaveAs(F);
        WriteLog("Sys:ComSave End");
        return saved;
    }
    // A failed write is shown; the job stays unsaved.
    const TWriteResult written = SaveYdfFile(job, true, true);
    lock.Release();
    if (!noBackup.empty()) ShowMessage(noBackup);
    const bool saved = TellWrite(written);
    if (saved) MainVars.FileSaved = true;
    if (saved) MainVars.ReadDamaged = false;
    F.Timer1.SetEnabled(true);
    WriteLog("Sys:ComSave End");
    return saved;
}

bool ComSaveAs(TMainForm& F) {
    WriteLog("Sys:ComSaveAs Start");
    TSaveDialog d;
    d.Title = Msg[3];
    d.Filter = "Yorvan Data Format (*.ydf)|*.ydf|YDF  (ver.<1.165)  (*.ydf)|*.ydf";
    d.FileName = Glob.JmSouboru;
    d.InitialDir = Glob.IniDirOpenSave;
    bool saved = false;
    // A name that is a link to a file elsewhere is asked about, naming that file, and an
    // existing file is asked about; under another name the dialog comes again.
    const auto named = [](const std::string& Name) {
        const std::string file = WithExt(Name, ".ydf");
        if (LowerExt(file) == ".ydf") return file;
        WrongExtension(LowerExt(file));
        ShowMessage(Msg[4]);
        return std::string();
    };
    // A name that reaches the file the job was read from with a message is asked about
    // as SAVE asks (naming the backup) in place of the plain overwrite question, and that
    // file is kept in the backup before it is replaced.
    std::string chosen;
    bool damagedAsked = false;
    const auto namedAndNoted = [&](const std::string& Name) { return chosen = named(Name); };
    const auto overwrite = [&] {
        if (ReachesDamagedJob(chosen)) {
            damagedAsked = true;
            return DamagedJobOverwriteAnswered(JobFile(), OriginalBackup(), chosen);
        }
        const int r = MessageDlg(Msg[5], TMsgDlgType::mtConfirmation, mbYesNo);
        return r == mrYes || r == mrOk;
    };
    std::string file;
    while (ChooseFileToWrite(d, file, namedAndNoted, overwrite)) {
        // Through a link the plain question was not asked, nor this one.
        const bool damaged = ReachesDamagedJob(file);
        if (damaged && !damagedAsked && !DamagedJobOverwriteAnswered(JobFile(), OriginalBackup(), file)) break;
        damagedAsked = false;
        const std::string bak = damaged ? OriginalBackup() : std::string();
        bool noBak = !damaged || !Glob.SaveBakFiles;
        if (!noBak && !BackupThroughLinkAnswered(bak, noBak)) break;
        F.Timer1.SetEnabled(false);
        TFileLock lock;
        const TJobLock taken = TakeSaveAsLock(lock, file);
        if (taken == TJobLock::Held || taken == TJobLock::Unlocked) {
            const std::string noBackup = noBak ? std::string() : CopyToBackup(file, bak);
            if (!noBackup.empty()) {
                // The file read with damage stays as it was without the backup the
                // question promised; on the user's word the dialog comes again.
                lock.Release();
                F.Timer1.SetEnabled(true);
                if (DamagedJobNotBackedUp(JobFile(), noBackup, true)) continue;
                break;
            }
            // The job keeps its title, folder and unsaved state when the file was not
            // written (and the user is told why).
            saved = TellWrite(SaveYdfFile(file, true, d.FilterIndex != 2));
            lock.Release();
            if (saved) {
                Glob.IniDirOpenSave = Folder(file);
                SetJobTitle(F, file, false);
                AddToFileHist(file);
                FileHistToFile(FileHistPath());
                MainVars.FileSaved = true;
                MainVars.ReadDamaged = false;
            }
        }
        F.Timer1.SetEnabled(true);
        if (taken != TJobLock::OtherName) break;
    }
    WriteLog("Sys:ComSaveAs End");
    return saved;
}

bool TMainForm::ReadJob(const std::string& File, const TYdfLoadOptions& Options, Osy& Min, Osy& Max) {
    TReadResult r;
    const bool read = LoadYdfFile(File, Options, r);
    r.GiveTo(MainVars.DataStart, MainVars.DataEnd);
    MainVars.ReadDamaged = r.Damaged;
    TellRead(r);
    if (read) {
        Min = r.Min;
        Max = r.Max;
    }
    return read;
}

void TMainForm::SaveAsBeforeClose() { ComSaveAs(*this); }
