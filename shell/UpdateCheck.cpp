#include "shell/UpdateCheck.h"

#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <thread>

#include "core/Glob.h"
#include "core/Global.h"
#include "core/SafeWrite.h"
#include "core/SaveQuestions.h"
#include "core/SetCfg.h"
#include "core/TextFile.h"
#include "core/UniLang.h"
#include "core/UniLog.h"
#include "platform/Controls.h"
#include "platform/Dialogs.h"
#include "platform/Files.h"
#include "platform/Http.h"
#include "platform/Desktop.h"
#include "shell/DefaultCfg.h"
#include "shell/Main.h"
#include "shell/SaveConflict.h"
#include "shell/StartupState.h"

int UpdateVersionLimitMs = 60 * 1000;
int UpdateInstallerLimitMs = 30 * 60 * 1000;

namespace {

// A file of the check that could not be written: told as a failed write, not as a
// failed connection.
struct EWriteFailed : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// One transfer: the client, the running request, the file it writes, how it ended.
struct TDownload {
    std::unique_ptr<THttpClient> FClient;
    std::shared_ptr<THttpRequest> FAsyncResult;
    // The file the running transfer writes into: a temporary file of the safe write
    // beside its target, put in the target's place only once whole.
    TTempFile FDownloadStream;
    std::chrono::steady_clock::time_point FGlobalStart;
    std::chrono::milliseconds TimeLimit{0};  // the most the transfer may take, from FGlobalStart
    bool DownDone = false;
    bool Aborted = false;  // the main window closed while it ran
    bool Running = false;
    THttpOutcome Outcome;
    // What the server may send: the most bytes taken; a version file ends at its first line.
    int64_t Limit = 0;
    bool FirstLineOnly = false;
    int64_t Written = 0;
    bool Enough = false;  // the first line arrived: the rest is not wanted
    std::string Head;     // what a transfer of the first line only took, to judge it by
    bool WriteFailed = false;  // a piece could not be written (the reason noted for the message)
    std::string Refused;  // why the transfer was stopped here, empty when it was not
};
TDownload D;

// The server is not ours to trust: what it sends is taken only up to these sizes, so that
// neither the disk nor the memory of the program is at its mercy.
constexpr int64_t VersionFileCap = 4096;
// An installer is a few tens of megabytes.
constexpr int64_t MaxInstallerBytes = int64_t(256) << 20;

TControl* MainControl(const char* Name) { return MainForm ? MainForm->FindComponent(Name) : nullptr; }

}  // namespace

// The download panel and its parts on the main form, hidden until an installer transfer.
void CreateDownloadPanel() {
    if (!MainForm || MainForm->FindComponent("PanelDownload")) return;
    auto* P = MainForm->Make<TPanel>("PanelDownload");
    P->Visible = false;
    P->Stacked = true;  // shown over the drawing only while it runs
    P->Left = 8, P->Top = 8, P->Width = 360, P->Height = 64;
    auto* L = MainForm->Make<TLabel>("LabProgress", P);
    L->Left = 8, L->Top = 6, L->Width = 344, L->Height = 17;
    auto* B = MainForm->Make<TProgressBar>("RzProgressBar1", P);
    B->Left = 8, B->Top = 30, B->Width = 250, B->Height = 22;
    auto* C = MainForm->Make<TButton>("BtnDownCancel", P);
    C->Caption = "Cancel";
    C->Left = 268, C->Top = 28, C->Width = 84, C->Height = 26;
    C->OnClick = [] { BtnDownCancelClick(); };
}

namespace {

void ShowPanel(bool Show) {
    CreateDownloadPanel();
    if (TControl* P = MainControl("PanelDownload")) {
        P->Visible = Show;
    }
}

void SetProgress(int Percent, const std::string& Text) {
    if (auto* B = dynamic_cast<TProgressBar*>(MainControl("RzProgressBar1"))) {
        B->Position = std::clamp(Percent, 0, 100);
    }
    if (auto* L = dynamic_cast<TLabel*>(MainControl("LabProgress"))) {
        L->Caption = Text;
    }
}

// What the transfer wrote goes; its target is left as it was.
void CloseStream() { DiscardTemp(D.FDownloadStream); }

// Writes a piece into the transfer's file; false (and the failure noted) when it cannot.
bool WritePiece(const char* Data, size_t N) {
    if (AppendTemp(D.FDownloadStream, std::string_view(Data, N))) return true;
    D.WriteFailed = true;
    return false;
}

// Takes a piece of the body within the transfer's limit; false stops the transfer.
bool TakePiece(const char* Data, size_t N) {
    if (D.FDownloadStream.Fd < 0 || !D.Refused.empty()) return false;
    const int64_t Room = D.Limit - D.Written;
    if (D.FirstLineOnly) {
        const size_t Take = size_t(std::min<int64_t>(int64_t(N), Room));
        const bool LineEnd = std::memchr(Data, '\n', Take) != nullptr;
        if (!WritePiece(Data, Take)) return false;
        D.Head.append(Data, Take);
        D.Written += int64_t(Take);
        if (LineEnd || D.Written >= D.Limit) {
            D.Enough = true;
            return false;
        }
        return true;
    }
    if (int64_t(N) > Room) {
        D.Refused = "more than " + std::to_string(D.Limit) + " bytes";
        return false;
    }
    if (!WritePiece(Data, N)) return false;
    D.Written += int64_t(N);
    return true;
}

// Progress of a transfer: percent of the announced length (none announced: no percent)
// and the average speed since the GET started. An announced length above the limit ends
// the transfer; a known one is the most the rest may bring.
void ReceiveDataEvent(int64_t ContentLength, int64_t ReadCount) {
    if (!D.FirstLineOnly && ContentLength >= 0 && D.Refused.empty()) {
        if (ContentLength > D.Limit) {
            D.Refused = "announced " + std::to_string(ContentLength) + " bytes, more than " + std::to_string(D.Limit);
            if (D.FAsyncResult) D.FAsyncResult->Cancel();
            return;
        }
        D.Limit = ContentLength;
    }
    const auto Elapsed =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - D.FGlobalStart).count();
    const int64_t Speed = ReadCount * 1000 / std::max<int64_t>(1, Elapsed);
    const int Percent = ContentLength > 0 ? int(std::nearbyint(double(ReadCount) / double(ContentLength) * 100)) : 0;
    char Text[64];
    std::snprintf(Text, sizeof Text, "Speed: %lld KB/s", static_cast<long long>(Speed / 1024));
    SetProgress(Percent, Text);
}

// The transfer's file stays open until the wait has seen how the transfer ended: it is
// then put in its target's place or removed.
void DownloadDone(const THttpOutcome& O) {
    D.Outcome = O;
    D.DownDone = true;
}

// Starts the transfer of Url into Target, at most Limit bytes (FirstLineOnly: up to the
// first line end) within TimeLimitMs; throws when it cannot be started (EWriteFailed
// when Target cannot be written: a folder has its name, its folder takes no file).
void DownloadFile(const std::string& Url, const std::string& Target, int64_t Limit, bool FirstLineOnly,
                  int TimeLimitMs) {
    SetProgress(0, "");
    WriteLog("Sys:Download Start (" + Url + ")");
    struct TCancelEnabled {
        ~TCancelEnabled() {
            if (auto* C = MainControl("BtnDownCancel")) {
                C->Enabled = D.FAsyncResult != nullptr;
            }
        }
    } Final;
    D.FAsyncResult = nullptr;
    D.Outcome = {};
    D.Limit = Limit;
    D.FirstLineOnly = FirstLineOnly;
    D.Written = 0;
    D.Enough = false;
    D.Head.clear();
    D.WriteFailed = false;
    D.Refused.clear();
    if (!D.FClient) D.FClient = Desktop().MakeHttpClient();
    if (!D.FClient) throw EHttpError("no HTTP client in this build");
    const THttpHead H = D.FClient->Head(Url);
    char Head[256];
    std::snprintf(Head, sizeof Head, "Head response: %d - %s", H.Status, H.Text.c_str());
    SetProgress(0, std::string("Download Start (") + Head + ")");
    // Written as every file is: beside the file its name reaches, renamed over it once
    // whole. A folder there would take no file at the end: told before the transfer.
    if (DirectoryExists(WriteTargetOf(Target))) {
        NoteWriteErrno(EISDIR);
        throw EWriteFailed(Target);
    }
    if (!OpenTempFile(Target, D.FDownloadStream)) throw EWriteFailed(Target);
    D.FGlobalStart = std::chrono::steady_clock::now();
    D.TimeLimit = std::chrono::milliseconds(TimeLimitMs);
    D.FAsyncResult = D.FClient->Get(Url, TakePiece, ReceiveDataEvent, DownloadDone);
}

// Keeps the window live until the running transfer has ended; a transfer past its time
// limit is ended (its completion still comes).
void WaitDownDone() {
    D.Running = true;
    while (!D.DownDone) {
        if (D.FAsyncResult && D.Refused.empty() && std::chrono::steady_clock::now() - D.FGlobalStart > D.TimeLimit) {
            D.Refused = "not whole within " + std::to_string(D.TimeLimit.count() / 1000) + " s";
            D.FAsyncResult->Cancel();
        }
        ProcessMessages();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    D.Running = false;
}

// Whether the server answered with success: the first line taken before the end of the
// body counts only under a 2xx status too.
bool Succeeded() { return D.Outcome.Status >= 200 && D.Outcome.Status < 300; }

// The transfer ended with a whole file: it is put at Target (EWriteFailed when that
// fails). Otherwise the partial file is removed, Target left as it was, and the log says
// why.
bool KeepIfComplete(const std::string& Target) {
    if ((D.Outcome.Complete() || (D.Enough && Succeeded())) && D.Refused.empty() && !D.Aborted && !D.WriteFailed) {
        if (!CommitTemp(D.FDownloadStream, Target)) throw EWriteFailed(Target);
        return true;
    }
    CloseStream();
    if (D.WriteFailed && !D.Aborted) throw EWriteFailed(Target);
    std::string Why = D.Aborted             ? "program closing"
                      : !D.Refused.empty()  ? D.Refused
                      : D.Outcome.Cancelled ? "cancelled"
                                            : D.Outcome.Error;
    // An error status says more than the end of a transfer the reader broke off.
    if ((Why.empty() || D.Enough) && D.Outcome.Status != 0 && !Succeeded())
        Why = "status " + std::to_string(D.Outcome.Status);
    if (Why.empty())
        Why = "received " + std::to_string(D.Outcome.Received) + " of " + std::to_string(D.Outcome.ContentLength) + " bytes";
    WriteLog("Err:Download incomplete, file removed (" + Why + ")");
    return false;
}

std::string VerStr(Extended X) {
    std::string S = CfgRegionalReal(X);
    return S;
}

}  // namespace

std::string UpdateUrl(const std::string& Path) {
    std::string S = Glob.UpdateServer;
    while (!S.empty() && S.back() == '/') S.pop_back();
    if (S.find("://") == std::string::npos) S = "http://" + S;
    return S + Path;
}

void OfferUpdateCheckOff() {
    WriteLog("Err:FAILED Check updates, set checking off?");
    const int A = MessageBox(Msg[123] + "\r\n\r\n" + Msg[124], "", MB_YESNO | MB_ICONERROR);
    if (A != IDYES) {
        WriteLog("Usr:No");
        return;
    }
    WriteLog("Usr:Yes");
    Glob.CheckUpdates = false;
    WriteDefaultCfg();
}

bool IsNewerVersion(const std::string& TS_VerStr) {
    if (TS_VerStr.empty()) {
        OfferUpdateCheckOff();
        return false;
    }
    Extended V = 0;
    if (!StrToExtCalc(TS_VerStr, V, false) || !std::isfinite(V)) return false;
    WriteLog("Sys:AktVer:" + VerStr(ProgramVersion) + " UpdtVer:" + VerStr(V));
    if (!(V > ProgramVersion)) return false;
    Glob.WebVerze = V;
    WriteLog("Sys:Newer version aviable, download?");
    const std::string Text = Msg[119] + "\r\n" + Msg[120] + "\r\n\r\n" + Msg[121] + VerStr(ProgramVersion) + "\r\n" +
                             Msg[122] + VerStr(Glob.WebVerze) + "\r\n\r\n" + Msg[125];
    if (MessageBox(Text, "", MB_YESNO | MB_ICONINFORMATION) == IDYES) {
        WriteLog("Usr:Yes");
        return true;
    }
    WriteLog("Usr:No");
    return false;
}

namespace {

// The first line of the version file, read no further than the transfer may have written.
std::string VersionLine(const std::string& VerFile) {
    std::string Line(size_t(VersionFileCap), '\0');
    std::FILE* F = std::fopen(VerFile.c_str(), "rb");
    if (!F) return {};
    Line.resize(std::fread(Line.data(), 1, Line.size(), F));
    std::fclose(F);
    const size_t End = Line.find_first_of("\r\n");
    if (End != std::string::npos) Line.resize(End);
    return Line;
}

// Why what the server sent for the version file is none, empty when it may be one: an
// error status (its page is no version file), or a web page or binary data under a
// success status (a portal or a server that answers every address). A line of text that
// holds no number is a version file the check finds nothing in.
std::string NoVersionFile() {
    if (D.Outcome.Status != 0 && !Succeeded()) return "status " + std::to_string(D.Outcome.Status);
    std::string_view H = D.Head;
    if (H.starts_with("\xEF\xBB\xBF")) H.remove_prefix(3);
    const size_t At = H.find_first_not_of(" \t\r\n");
    if (At != std::string_view::npos && H[At] == '<') {
        std::string Line(H.substr(At, H.find_first_of("\r\n", At) - At));
        if (Line.size() > 60) Line.resize(60);
        return "a web page: " + Line;
    }
    if (H.find('\0') != std::string_view::npos) return "binary data";
    return {};
}

// A file of the check was not written: said as every failed write is, with the reason.
void TellNotWritten(const std::string& File) {
    WriteLog("Err:Check update FAILED, file not written (" + File + ")");
    ShowFileNotWritten(File);
}

// Where the installer goes: its name in the program folder, asked about as every written
// file's name is when it is a link (another name, through the link, or not at all).
// Empty when the user chose not to have it.
std::string InstallerTarget(const std::string& Setup) {
    switch (AskBeforeWritingThroughLinks({Setup})) {
        case TReplaceChoice::Overwrite: return Setup;
        case TReplaceChoice::OtherName: return OtherFileName("Instalační program (*.exe)|*.exe", ".exe");
        case TReplaceChoice::Cancel: break;
    }
    return {};
}

void RunCheck(const std::string& VerFile, const std::string& Setup) {
    bool Started = false;
    try {
        DownloadFile(UpdateUrl(VersionFilePath), VerFile, VersionFileCap, true, UpdateVersionLimitMs);
        Started = true;
    } catch (const EWriteFailed&) {
        // The program folder takes no file: the check cannot be made there.
        CloseStream();
        D.DownDone = true;
        TellNotWritten(VerFile);
        OfferUpdateCheckOff();
    } catch (const std::exception& e) {
        CloseStream();
        WriteLog("Err:Check update FAILED, no connection");
        D.DownDone = true;
        OfferUpdateCheckOff();
    }
    WaitDownDone();
    WriteLog("Sys:Download End");
    D.DownDone = false;
    // An answer that is no version file is a failed check, not a check that found
    // nothing newer; nothing of it is kept at the version file's name.
    if (const std::string Not = Started && !D.Aborted ? NoVersionFile() : std::string(); !Not.empty()) {
        CloseStream();
        WriteLog("Err:Check update FAILED, no version file (" + Not + ")");
        OfferUpdateCheckOff();
        return;
    }
    try {
        if (Started && !KeepIfComplete(VerFile) && !D.Aborted) OfferUpdateCheckOff();
    } catch (const EWriteFailed&) {
        TellNotWritten(VerFile);
        OfferUpdateCheckOff();
        return;
    }
    if (D.Aborted || !FileExists(VerFile) || !IsNewerVersion(VersionLine(VerFile))) return;
    const std::string Target = InstallerTarget(Setup);
    if (Target.empty()) {
        WriteLog("Sys:Installer not downloaded (" + Setup + ")");
        return;
    }
    ShowPanel(true);
    try {
        DownloadFile(UpdateUrl(InstallerPath), Target, MaxInstallerBytes, false, UpdateInstallerLimitMs);
        WaitDownDone();
        D.DownDone = false;
        WriteLog("Sys:Download End");
        ShowPanel(false);
        if (KeepIfComplete(Target)) {
            // The desktop opens it as a user's double click would; the program
            // never runs downloaded bytes itself. Where nothing on the machine opens
            // it, the download went well all the same: the user is told where it lies.
            if (!Desktop().OpenDocument(Target)) {
                WriteLog("Err:Installer downloaded, no program opens it (" + Target + ")");
                ShowMessage("Instalační program nové verze byl stažen celý do souboru " + Target +
                            ", ale v tomto počítači není program, který by jej otevřel. Novou verzi nainstalujte "
                            "z tohoto souboru sami.");
                return;
            }
            WriteLog("Sys:Installer handed to the desktop (" + Target + ")");
            if (MainForm) MainForm->Close();
        } else if (!D.Aborted && (!D.Outcome.Cancelled || !D.Refused.empty())) {
            throw EHttpError("incomplete");
        }
    } catch (const EWriteFailed&) {
        // The check went well: the installer could not be written where it was to go.
        // That is a failed write, and switching the check off would mend nothing.
        CloseStream();
        ShowPanel(false);
        TellNotWritten(Target);
    } catch (const std::exception& e) {
        CloseStream();
        ShowPanel(false);
        WriteLog("Err:Check update FAILED, cannot download new version");
        OfferUpdateCheckOff();
    }
}

}  // namespace

void CheckForUpdates() {
    if (!Glob.CheckUpdates || Glob.UpdateServer.empty()) return;
    D.DownDone = false;
    D.Aborted = false;
    const std::string VerFile = Glob.ProgramDir + "/verinfo.txt";
    const std::string Setup = Glob.ProgramDir + "/SetupKestrilon.exe";
    // The last check's version file goes, and so does a link left at its name: the new
    // one is written in its place, not through it.
    std::error_code Ec;
    if (FileExists(VerFile) || std::filesystem::is_symlink(VerFile, Ec)) std::filesystem::remove(VerFile, Ec);
    WriteLog("Sys:Check updates Start");
    // Whatever the server sends, the check ends here and the program goes on.
    try {
        RunCheck(VerFile, Setup);
    } catch (const std::exception& e) {
        if (D.FAsyncResult) D.FAsyncResult->Cancel();
        // A transfer cut off here leaves no part of its file: nothing was put at its name.
        CloseStream();
        ShowPanel(false);
        WriteLog(std::string("Err:Check update FAILED (") + e.what() + ")");
        OfferUpdateCheckOff();
    }
    D.FAsyncResult = nullptr;
    D.FClient.reset();
    WriteLog("Sys:Check updates End");
}

void BtnDownCancelClick() {
    if (auto* C = MainControl("BtnDownCancel")) {
        C->Enabled = false;
    }
    if (D.FAsyncResult) D.FAsyncResult->Cancel();
}

void AbortUpdateCheck() {
    if (!D.Running) return;
    D.Aborted = true;
    if (D.FAsyncResult) D.FAsyncResult->Cancel();
}

bool UpdateCheckRunning() { return D.Running; }

void InstallUpdateCheck() {
    CreateDownloadPanel();
}
