// The update check against an HTTP server on the loopback address, through the Qt
// client the program uses: the version file, the user's answers, the installer handed
// to the desktop only when it arrived whole.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <vector>


#include "core/Glob.h"
#include "core/SafeWrite.h"
#include "core/TextFile.h"
#include "core/UniLang.h"
#include "platform/Files.h"
#include "platform/Http.h"
#include "platform/qt/QtDesktop.h"
#include "platform/qt/QtProbe.h"
#include "shell/Main.h"
#include "shell/UpdateCheck.h"
#include "support/CmdHarness.h"
#include "support/Fixture.h"
#include "support/LoopServer.h"

namespace {

using TMode = TLoopServer::TMode;

// Dialogs answered from a queue; the wait loops turn Qt's event loop.
struct TNetResponder : TCmdResponder {
    int Turns = 0;
    std::function<void(int)> OnTurn;
    void ProcessMessages() override {
        ++Turns;
        QtProbe::ProcessEvents();
        if (OnTurn) OnTurn(Turns);
    }
};

class UpdateCheckTest : public KestrilonTest {
protected:
    void SetUp() override {
        KestrilonTest::SetUp();
        OwnApp = QtProbe::EnsureApp();
        Previous = SetDesktop(&Notes);
    }
    void TearDown() override {
        SetDesktop(Previous);
        HttpTimeoutMs = 30000;
        UpdateVersionLimitMs = 60 * 1000;
        UpdateInstallerLimitMs = 30 * 60 * 1000;
        if (OwnApp) QtProbe::EndApp();
        KestrilonTest::TearDown();
    }
    // Runs the check on a started program with the server's address and the answers queued.
    void Check(std::initializer_list<int> Answers) {
        TCmdHarness H(Dir());
        SetDesktop(&Notes);  // the harness's reset put the headless one back
        Glob.CheckUpdates = true;
        Glob.UpdateServer = Server.Address();
        SetResponder(&R);
        R.Answers.clear();
        for (int A : Answers) R.Answers.push_back(A);
        CheckForUpdates();
        SetResponder(nullptr);
        Log = TCmdHarness::LogTexts();
    }
    // The size of a file the check wrote, 0 when there is none.
    static uintmax_t FileSize(const std::string& Path) {
        std::error_code E;
        const uintmax_t N = std::filesystem::file_size(Path, E);
        return E ? 0 : N;
    }
    bool Logged(const std::string& Text) const { return std::find(Log.begin(), Log.end(), Text) != Log.end(); }
    // The temporary files of writes of Name in the program folder.
    std::vector<std::string> TempFilesOf(const std::string& Name) const {
        std::vector<std::string> Found;
        std::error_code E;
        for (const auto& F : std::filesystem::directory_iterator(Dir(), E))
            if (IsTempFileName(F.path().filename().string(), Name)) Found.push_back(F.path().string());
        return Found;
    }

    TLoopServer Server;
    TNetResponder R;
    std::vector<std::string> Opened, Log;
    // The Qt client; documents handed to the desktop are noted, not opened.
    struct TNoteDesktop : TQtDesktop {
        std::vector<std::string>* Opened;
        bool Opens = true;  // a program on the machine opens the document
        explicit TNoteDesktop(std::vector<std::string>* O) : Opened(O) {}
        bool OpenDocument(const std::string& Path) override {
            if (!Opens) return false;
            Opened->push_back(Path);
            return true;
        }
    };
    TNoteDesktop Notes{&Opened};
    TDesktop* Previous = nullptr;
    bool OwnApp = false;
};

const std::string Installer(200000, 'x');

TEST_F(UpdateCheckTest, ANewerVersionIsFetchedWholeAndHandedToTheDesktopOnlyWithConsent) {
    Server.Route(VersionFilePath, {200, "2,6 beta\r\nignored\r\n"});
    Server.Route(InstallerPath, {200, Installer});
    Check({mrNo});
    EXPECT_TRUE(Opened.empty());
    EXPECT_EQ(double(Glob.WebVerze), 2.6);
    EXPECT_TRUE(Logged("Usr:No"));
    EXPECT_FALSE(FileExists(InDir("SetupKestrilon.exe")));

    Check({mrYes});
    ASSERT_EQ(Opened.size(), 1u);
    EXPECT_EQ(Opened[0], InDir("SetupKestrilon.exe"));
    EXPECT_EQ(ReadFile(InDir("SetupKestrilon.exe")), Installer);
    EXPECT_TRUE(Logged("Sys:Check updates End"));
    EXPECT_GT(R.Turns, 0);  // the window stayed live while it waited
}

// An installer that came whole but that nothing on the machine opens is no failed check:
// the user is told where it lies, and the check stays on without a question.
TEST_F(UpdateCheckTest, AWholeInstallerNothingOpensIsToldWhereItLies) {
    Server.Route(VersionFilePath, {200, "3.0\r\n"});
    Server.Route(InstallerPath, {200, Installer});
    Notes.Opens = false;
    R.Shown.clear();
    Check({mrYes, mrOk});
    EXPECT_EQ(ReadFile(InDir("SetupKestrilon.exe")), Installer);
    ASSERT_EQ(R.Shown.size(), 2u);
    EXPECT_NE(R.Shown.back().find("byl stažen celý do souboru " + InDir("SetupKestrilon.exe")), std::string::npos)
        << R.Shown.back();
    EXPECT_EQ(R.Shown.back().find(Msg[123]), std::string::npos);
    EXPECT_TRUE(Logged("Err:Installer downloaded, no program opens it (" + InDir("SetupKestrilon.exe") + ")"));
    EXPECT_FALSE(Logged("Err:Check update FAILED, cannot download new version"));
    EXPECT_TRUE(Glob.CheckUpdates);
    EXPECT_TRUE(Logged("Sys:Check updates End"));
}

TEST_F(UpdateCheckTest, NothingIsOfferedForTheSameVersionOrAMalformedFile) {
    for (const char* Body : {"2.56\r\n", "2,5\r\n", "verze nova\r\n"}) {
        Server.Route(VersionFilePath, {200, Body});
        R.Shown.clear();
        Check({});
        EXPECT_TRUE(R.Shown.empty()) << Body;
        EXPECT_TRUE(Opened.empty()) << Body;
        EXPECT_TRUE(Logged("Sys:Check updates End")) << Body;
    }
}

TEST_F(UpdateCheckTest, ABrokenTransferOrAnErrorStatusHandsNothingOnAndRemovesThePartialFile) {
    struct TCase {
        TLoopServer::TRoute Version, Setup;
        std::initializer_list<int> Answers;  // the newer version wanted, the check kept on
        const char* Err;
    } Cases[] = {
        {{200, "3.0"}, {200, Installer, TMode::Broken}, {mrYes, mrNo}, "Err:Check update FAILED, cannot download new version"},
        {{200, "3.0"}, {500, Installer}, {mrYes, mrNo}, "Err:Check update FAILED, cannot download new version"},
        {{404, "no such file"}, {200, Installer}, {mrNo}, "Err:FAILED Check updates, set checking off?"},
    };
    for (const TCase& C : Cases) {
        Server.Route(VersionFilePath, C.Version);
        Server.Route(InstallerPath, C.Setup);
        Check(C.Answers);
        EXPECT_TRUE(Opened.empty()) << C.Err;
        EXPECT_FALSE(FileExists(InDir("SetupKestrilon.exe"))) << C.Err;
        EXPECT_TRUE(Logged(C.Err)) << C.Err;
        EXPECT_TRUE(Glob.CheckUpdates);  // answered No to switching it off
    }
}

// An answer that is no version file is a failed check, never one that found nothing
// newer: a page under an error status (a number in it too), a web page under a success
// status (a portal answering every address), binary data. Nothing of it is kept as the
// version file; the failure is logged and the check offers to be switched off, as every
// failed check does, and a Yes switches it off.
TEST_F(UpdateCheckTest, AnAnswerThatIsNoVersionFileIsAFailedCheck) {
    const std::string Page = "<!DOCTYPE html>\r\n<html><head><title>404 Not Found</title></head>\r\n"
                             "<body>Version 9.0 not found</body></html>\r\n";
    const struct {
        TLoopServer::TRoute Version;
        const char* Why;
    } Cases[] = {
        {{404, Page}, "status 404"},
        {{404, ""}, "status 404"},
        {{500, "3.0\r\n"}, "status 500"},
        {{200, Page}, "a web page: <!DOCTYPE html>"},
        {{200, "  \r\n<html><body>3.0</body></html>"}, "a web page: <html><body>3.0</body></html>"},
        {{200, std::string("3\0\0\0PK\x03\x04\r\n", 10)}, "binary data"},
    };
    for (const auto& C : Cases) {
        SCOPED_TRACE(C.Why);
        Server.Route(VersionFilePath, C.Version);
        R.Shown.clear();
        Glob.WebVerze = 0;
        Check({mrNo});
        EXPECT_FALSE(FileExists(InDir("verinfo.txt")));
        EXPECT_TRUE(TempFilesOf("verinfo.txt").empty());
        EXPECT_TRUE(Logged(std::string("Err:Check update FAILED, no version file (") + C.Why + ")"));
        EXPECT_TRUE(Logged("Err:FAILED Check updates, set checking off?"));
        ASSERT_EQ(R.Shown.size(), 1u);
        EXPECT_NE(R.Shown[0].find(Msg[123]), std::string::npos) << R.Shown[0];
        EXPECT_EQ(double(Glob.WebVerze), 0);
        EXPECT_TRUE(Opened.empty());
        EXPECT_TRUE(Glob.CheckUpdates);
        EXPECT_TRUE(Logged("Sys:Check updates End"));
    }
    Server.Route(VersionFilePath, {404, Page});
    Check({mrYes});
    EXPECT_FALSE(Glob.CheckUpdates);
    EXPECT_NE(ReadFile(InDir("Default.cfg")).find("CheckUpdates=FALSE"), std::string::npos);
}

// A hostile server: a version file of 1.5 GB is read by its first line only; an installer
// announced far beyond any installer's size is refused with the failed download's message.
// The program goes on (the address-space limit in CTest shows that nothing was held whole).
TEST_F(UpdateCheckTest, AHugeVersionFileAndAnOversizedInstallerEndInTheFailureMessage) {
    Server.Route(VersionFilePath, {200, "3.0\r\n", TMode::Stream, int64_t(1536) << 20});
    Server.Route(InstallerPath, {200, "MZ", TMode::Stream, int64_t(3) << 30});
    Check({mrYes, mrNo});
    EXPECT_EQ(double(Glob.WebVerze), 3.0);
    EXPECT_LE(FileSize(InDir("verinfo.txt")), 4096);
    EXPECT_TRUE(Opened.empty());
    EXPECT_FALSE(FileExists(InDir("SetupKestrilon.exe")));
    EXPECT_TRUE(Logged("Err:Check update FAILED, cannot download new version"));
    EXPECT_TRUE(Logged("Sys:Check updates End"));
    ASSERT_FALSE(R.Shown.empty());
    EXPECT_NE(R.Shown.back().find(Msg[123]), std::string::npos) << R.Shown.back();

    // Without a line end the version file is still cut at its cap.
    Server.Route(VersionFilePath, {200, "2", TMode::Stream, int64_t(1536) << 20});
    Check({});
    EXPECT_LE(FileSize(InDir("verinfo.txt")), 4096);
    EXPECT_TRUE(Logged("Sys:Check updates End"));
}

TEST_F(UpdateCheckTest, AServerThatDoesNotAnswerIsGivenUpAndTheCheckCanBeSwitchedOff) {
    Server.Route(VersionFilePath, {200, "3.0", TMode::Silent});
    HttpTimeoutMs = 600;
    const auto T0 = std::chrono::steady_clock::now();
    Check({mrYes});
    EXPECT_LT(std::chrono::steady_clock::now() - T0, std::chrono::seconds(10));
    EXPECT_TRUE(Logged("Err:Check update FAILED, no connection"));
    EXPECT_FALSE(Glob.CheckUpdates);
    EXPECT_NE(ReadFile(InDir("Default.cfg")).find("CheckUpdates=FALSE"), std::string::npos);
}

// A server that sends its head and then a byte now and then is never silent for as long
// as the inactivity timeout: each transfer ends at its time limit, as a failed check
// ends, and leaves no part of its file.
TEST_F(UpdateCheckTest, ASlowDripServerEndsAtTheTimeLimitAsAFailedCheck) {
    HttpTimeoutMs = 1000;
    UpdateVersionLimitMs = UpdateInstallerLimitMs = 2000;
    Server.Route(VersionFilePath, {200, std::string(100, '3'), TMode::Drip, 0, 200});
    auto T0 = std::chrono::steady_clock::now();
    Check({mrNo});
    EXPECT_LT(std::chrono::steady_clock::now() - T0, std::chrono::seconds(10));
    EXPECT_TRUE(Logged("Err:Download incomplete, file removed (not whole within 2 s)"));
    EXPECT_FALSE(FileExists(InDir("verinfo.txt")));
    ASSERT_FALSE(R.Shown.empty());
    EXPECT_NE(R.Shown.back().find(Msg[123]), std::string::npos) << R.Shown.back();

    Server.Route(VersionFilePath, {200, "3.0\r\n"});
    Server.Route(InstallerPath, {200, Installer, TMode::Drip, 0, 200});
    T0 = std::chrono::steady_clock::now();
    Check({mrYes, mrNo});
    EXPECT_LT(std::chrono::steady_clock::now() - T0, std::chrono::seconds(10));
    EXPECT_TRUE(Logged("Err:Download incomplete, file removed (not whole within 2 s)"));
    EXPECT_TRUE(Logged("Err:Check update FAILED, cannot download new version"));
    EXPECT_TRUE(Opened.empty());
    EXPECT_FALSE(FileExists(InDir("SetupKestrilon.exe")));
    EXPECT_TRUE(Logged("Sys:Check updates End"));
}

// A server that announces more than it sends and closes: the transfer ends as a broken
// one does, and the client has nothing to warn about on the way.
TEST_F(UpdateCheckTest, AServerLyingAboutItsLengthEndsCleanly) {
    std::vector<std::string> Warnings;
    {
        QtProbe::TToolkitWarnings Kept;
        Server.Route(VersionFilePath, {200, "3.0\r\n"});
        Server.Route(InstallerPath, {200, Installer, TMode::Lying, int64_t(Installer.size()) * 2});
        Check({mrYes, mrNo});
        Warnings = Kept.Texts();
    }
    EXPECT_TRUE(Opened.empty());
    EXPECT_FALSE(FileExists(InDir("SetupKestrilon.exe")));
    EXPECT_TRUE(Logged("Err:Check update FAILED, cannot download new version"));
    EXPECT_TRUE(Logged("Sys:Check updates End"));
    for (const std::string& W : Warnings) ADD_FAILURE() << W;
}

// The installer is written beside its name and put there only once whole: closing the
// window during the transfer leaves neither the name nor a part of the file.
TEST_F(UpdateCheckTest, ClosingTheMainWindowDuringATransferRemovesThePartialFile) {
    Server.Route(VersionFilePath, {200, "3.0"});
    Server.Route(InstallerPath, {200, Installer, TMode::SilentBody});
    bool Seen = false;
    R.OnTurn = [&](int) {
        if (!Seen && !TempFilesOf("SetupKestrilon.exe").empty()) {
            Seen = true;
            EXPECT_FALSE(FileExists(InDir("SetupKestrilon.exe")));
            MainForm->Close();
        }
    };
    Check({mrYes});
    R.OnTurn = nullptr;
    EXPECT_TRUE(Seen);
    EXPECT_TRUE(Opened.empty());
    EXPECT_FALSE(FileExists(InDir("SetupKestrilon.exe")));
    EXPECT_TRUE(TempFilesOf("SetupKestrilon.exe").empty());
    EXPECT_TRUE(Logged("Err:Download incomplete, file removed (program closing)"));
}

TEST_F(UpdateCheckTest, WithoutAServerAddressOrWithTheCheckOffNothingHappens) {
    TCmdHarness H(Dir());
    SetDesktop(&Notes);  // the harness's reset put the headless one back
    Glob.CheckUpdates = true;
    Glob.UpdateServer.clear();
    CheckForUpdates();
    EXPECT_FALSE(TCmdHarness::LogHas("Sys:Check updates Start"));
    Glob.UpdateServer = Server.Address();
    Glob.CheckUpdates = false;
    CheckForUpdates();
    EXPECT_FALSE(TCmdHarness::LogHas("Sys:Check updates Start"));
    EXPECT_TRUE(Server.Requests().empty());
}

// The installer's name is asked about as every written file's is: a link there is named
// with the file it leads to, and the installer goes where the user says (nowhere, through
// the link, under another name). A folder at its name is a failed write, told as one:
// the check went well, so it is not offered to be switched off.
TEST_F(UpdateCheckTest, TheInstallersNameIsCheckedAsEveryWrittenFilesIs) {
    Server.Route(VersionFilePath, {200, "3.0\r\n"});
    Server.Route(InstallerPath, {200, Installer});
    const std::string Setup = InDir("SetupKestrilon.exe"), Theirs = InDir("theirs/keep.exe");
    std::filesystem::create_directories(InDir("theirs"));
    WriteFile("theirs/keep.exe", "not ours");
    std::filesystem::create_symlink(Theirs, Setup);
    const struct {
        int Answer;  // to the question about the link: Ano another name, Ne through it, Zrušit none
        const char* Where;  // the file the installer lands in, empty: none
    } Cases[] = {{mrCancel, ""}, {mrYes, "other.exe"}, {mrNo, "theirs/keep.exe"}};
    for (const auto& C : Cases) {
        SCOPED_TRACE(C.Answer);
        WriteFile("theirs/keep.exe", "not ours");
        Opened.clear();
        R.Shown.clear();
        R.Files.assign({InDir("other.exe")});
        Check({mrYes, C.Answer});
        ASSERT_GE(R.Shown.size(), 2u);
        EXPECT_NE(R.Shown[1].find(Setup + "  ->  " + Theirs), std::string::npos) << R.Shown[1];
        EXPECT_TRUE(std::filesystem::is_symlink(Setup));
        EXPECT_EQ(ReadFile(Theirs), C.Answer == mrNo ? Installer : "not ours");
        if (*C.Where) {
            EXPECT_EQ(ReadFile(InDir(C.Where)), Installer);
            ASSERT_EQ(Opened.size(), 1u);
            EXPECT_EQ(Opened[0], C.Answer == mrNo ? Setup : InDir(C.Where));
        } else {
            EXPECT_TRUE(Opened.empty());
            EXPECT_TRUE(Logged("Sys:Installer not downloaded (" + Setup + ")"));
        }
        for (const std::string& S : R.Shown) EXPECT_EQ(S.find(Msg[123]), std::string::npos) << S;
        EXPECT_TRUE(Glob.CheckUpdates);
    }

    // A folder in the installer's place: the failed write says where and why, and the
    // check stays on without a question.
    std::filesystem::remove(Setup);
    std::filesystem::create_directory(Setup);
    Opened.clear();
    R.Shown.clear();
    Check({mrYes});
    ASSERT_EQ(R.Shown.size(), 2u);
    EXPECT_NE(R.Shown[1].find(Msg[25] + ":\r\n" + Setup + "\r\n(na místě souboru je složka)"), std::string::npos)
        << R.Shown[1];
    EXPECT_TRUE(Opened.empty());
    EXPECT_TRUE(std::filesystem::is_directory(Setup));
    EXPECT_TRUE(TempFilesOf("SetupKestrilon.exe").empty());
    EXPECT_TRUE(Logged("Err:Check update FAILED, file not written (" + Setup + ")"));
    EXPECT_FALSE(Logged("Err:FAILED Check updates, set checking off?"));
    EXPECT_TRUE(Glob.CheckUpdates);
    EXPECT_EQ(ReadFile(InDir("Default.cfg")).find("CheckUpdates=FALSE"), std::string::npos);
    EXPECT_TRUE(Logged("Sys:Check updates End"));
}

}  // namespace
