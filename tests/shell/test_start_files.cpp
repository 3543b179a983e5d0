// What the start does with files it finds: it removes only the temporary files its own
// saves left (of processes that ended), in every folder it cleans, and says which; and a
// program file that is there but cannot be read (too large, a folder, a FIFO) is told
// with its reason, never as "not found", never copied.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "core/SafeWrite.h"
#include "core/TextFile.h"
#include "shell/FileHist.h"
#include "shell/ProgramFolder.h"
#include "support/ChildHolds.h"
#include "support/CmdHarness.h"
#include "support/Fixture.h"
#include "support/WindowOver.h"

namespace {

namespace fs = std::filesystem;

class StartFilesTest : public KestrilonTest {
protected:
    void SetUp() override {
        KestrilonTest::SetUp();
        ASSERT_TRUE(WriteProgramFolderFiles(Dir()));
        ASSERT_TRUE(SwitchWizardOff());
        Cwd = fs::current_path();
    }
    void TearDown() override {
        fs::current_path(Cwd);
        KestrilonTest::TearDown();
    }
    // The messages the start showed.
    static std::vector<std::string> Messages(TCmdHarness& H) {
        std::vector<std::string> m;
        for (const std::string& s : H.Responder().Shown)
            if (s.rfind("message:", 0) == 0) m.push_back(s);
        return m;
    }
    fs::path Cwd;
};

// A temporary file of a save of Target that a process of this program left when it was
// killed: made by a child that ends without finishing its write.
std::string LeftByAKilledSave(const std::string& Target) {
    const pid_t pid = ::fork();
    if (pid == 0) {
        TTempFile t;
        _exit(OpenTempFile(Target, t) ? 0 : 1);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    const std::string folder = fs::path(Target).parent_path().string();
    for (const auto& e : fs::directory_iterator(folder)) {
        const std::string name = e.path().filename().string();
        if (IsTempFileName(name, fs::path(Target).filename().string()) &&
            name.find("-" + std::to_string(pid) + ".tmp") != std::string::npos)
            return e.path().string();
    }
    return {};
}

// The start's looks at its folders driven by the test instead of the clock, through the
// window that stands over the form during the start: its looks at Held stay held (as a
// share whose server is off holds them) until this ends, and the first moment the start
// waits lasts until the looks at Answering have ended and those at Held have begun, so
// that the start passes over exactly Held however fast the machine and the build are. A
// minute at most, so that a fault ends the test instead of hanging the suite.
class TLooksDriven {
public:
    TLooksDriven(const std::vector<std::string>& Answering, const std::vector<std::string>& Held)
        : S(std::make_shared<TState>()) {
        S->Answering = SameAll(Answering);
        S->Held = SameAll(Held);
    }
    ~TLooksDriven() {
        {
            std::lock_guard<std::mutex> l(S->M);
            S->Open = true;
        }
        S->C.notify_all();
    }
    TLooksDriven(const TLooksDriven&) = delete;
    TLooksDriven& operator=(const TLooksDriven&) = delete;

    // The window the harness stands over the form for the start.
    TCmdHarness::TStartWindow Window() const {
        return [s = S] { return std::make_unique<TLooksWindow>(s); };
    }
    // The folders the start looked at.
    std::set<std::string> Looked() const {
        std::lock_guard<std::mutex> l(S->M);
        return S->Began;
    }
    // A folder as the start names it and as the test does (the current folder is the
    // one the system gives).
    static std::string Same(const std::string& Folder) { return fs::weakly_canonical(Folder).string(); }
    static std::set<std::string> SameAll(const std::vector<std::string>& Folders) {
        std::set<std::string> same;
        for (const std::string& f : Folders) same.insert(Same(f));
        return same;
    }

private:
    struct TState {
        std::mutex M;
        std::condition_variable C;
        std::set<std::string> Answering, Held, Began, Ended;
        bool Open = false;
    };

    // A look's end, told when its thread ends: after the start counted the folder as
    // answered, so that the start's next look at its looks sees it.
    struct TEndTold {
        std::shared_ptr<TState> S;
        std::string Folder;
        ~TEndTold() {
            if (!S) return;
            std::lock_guard<std::mutex> l(S->M);
            S->Ended.insert(Folder);
            S->C.notify_all();
        }
    };

    // The window under it with its moments counted, the first held as said above, and its
    // looks held or seen to end. A look keeps only the state, as the start asks of it.
    class TLooksWindow : public TMomentsCounted {
    public:
        explicit TLooksWindow(std::shared_ptr<TState> State) : S(std::move(State)) {
            Each = [s = S](int Count) {
                if (Count > 1) return;
                std::unique_lock<std::mutex> l(s->M);
                s->C.wait_for(l, std::chrono::minutes(1), [&] {
                    return std::includes(s->Ended.begin(), s->Ended.end(), s->Answering.begin(), s->Answering.end()) &&
                           std::includes(s->Began.begin(), s->Began.end(), s->Held.begin(), s->Held.end());
                });
            };
        }
        std::function<void(const std::string&)> FolderLook() override {
            return [s = S, under = Under.FolderLook()](const std::string& Folder) {
                const std::string same = Same(Folder);
                {
                    std::unique_lock<std::mutex> l(s->M);
                    s->Began.insert(same);
                    s->C.notify_all();
                    if (s->Held.count(same)) s->C.wait_for(l, std::chrono::minutes(1), [&] { return s->Open; });
                }
                under(Folder);
                thread_local TEndTold told;
                told.S = s;
                told.Folder = same;
            };
        }

    private:
        std::shared_ptr<TState> S;
    };

    std::shared_ptr<TState> S;
};

// The folders the start passed over, as its log names them.
std::set<std::string> PassedOver() {
    const std::string said = "Err:Folder did not answer at the start, passed over (";
    std::set<std::string> over;
    for (const std::string& t : TCmdHarness::LogTexts())
        if (t.rfind(said, 0) == 0 && t.back() == ')')
            over.insert(TLooksDriven::Same(t.substr(said.size(), t.size() - said.size() - 1)));
    return over;
}

// In the program folder, the job folder (the current one at the start), the folder of a
// recent file and a folder the program only exported to: a user's own
// "zaloha.tmp202612", a file named as the program's temporary files were named before,
// held open by another process, and a temporary file another running program is writing
// all stay; the files of killed saves go, named to the user.
TEST_F(StartFilesTest, TheStartRemovesOnlyItsOwnLeftTemporaryFiles) {
    const std::string folders[] = {Dir(), InDir("jobs"), InDir("recent"), InDir("exports")};
    for (const std::string& f : folders) fs::create_directories(f);
    WriteFile("FileHist", InDir("recent/r.ydf") + "\r\n");
    fs::current_path(InDir("jobs"));
    std::vector<std::string> kept, left;
    std::vector<std::unique_ptr<TChildHolds>> holders;
    for (const std::string& f : folders) {
        kept.push_back(WriteFile(fs::relative(f, Dir()).string() + "/zaloha.tmp202612", "user's own"));
        const std::string open = f + "/data.ydf.tmpAb12Cd";
        kept.push_back(open);
        holders.push_back(std::make_unique<TChildHolds>([open] {
            return ::open(open.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644) >= 0;
        }));
        ASSERT_TRUE(holders.back()->Held());
        // Another program's save running now.
        holders.push_back(std::make_unique<TChildHolds>([f] {
            static TTempFile t;
            return OpenTempFile(f + "/busy.ydf", t);
        }));
        ASSERT_TRUE(holders.back()->Held());
        left.push_back(LeftByAKilledSave(f + "/job.ydf"));
        ASSERT_FALSE(left.back().empty());
    }
    const std::vector<std::string> others(std::begin(folders) + 1, std::end(folders));
    TLooksDriven looks(others, {});
    TCmdHarness H(Dir(), TCmdHarness::TStartUp::Program, looks.Window());
    EXPECT_EQ(PassedOver(), std::set<std::string>{});
    EXPECT_EQ(looks.Looked(), TLooksDriven::SameAll(others));
    for (const std::string& k : kept) EXPECT_TRUE(fs::exists(k)) << k;
    for (const std::string& l : left) EXPECT_FALSE(fs::exists(l)) << l;
    for (const std::string& f : folders) {
        int busy = 0;
        for (const auto& e : fs::directory_iterator(f))
            busy += IsTempFileName(e.path().filename().string(), "busy.ydf");
        EXPECT_EQ(busy, 1) << f;
    }
    // Said, each file named.
    bool told = false;
    for (const std::string& m : Messages(H)) {
        if (m.find("Smazány dočasné soubory") == std::string::npos) continue;
        told = true;
        for (const std::string& l : left) EXPECT_NE(m.find(fs::path(l).filename().string()), std::string::npos) << m;
        for (const std::string& k : kept) EXPECT_EQ(m.find(fs::path(k).filename().string()), std::string::npos) << m;
    }
    EXPECT_TRUE(told);
    for (const std::string& l : left) {
        bool logged = false;
        for (const std::string& t : TCmdHarness::LogTexts())
            logged = logged || (t.rfind("Sys:Removed temporary file (", 0) == 0 &&
                                t.find(fs::path(l).filename().string()) != std::string::npos);
        EXPECT_TRUE(logged) << l;
    }
}

// A recent file's folder that does not answer (a share whose server is off: its look is
// held here) does not hold the start: the start ends, passes the folder over (its left
// temporary file stays for a later start), and shows its entries as not checked; the
// folder that answers is cleaned as always.
TEST_F(StartFilesTest, ARecentFolderThatDoesNotAnswerIsPassedOver) {
    const std::string slow = InDir("slow"), recent = InDir("recent"), jobs = InDir("jobs");
    for (const std::string& f : {slow, recent, jobs}) fs::create_directories(f);
    WriteFile("slow/a.ydf", "");
    WriteFile("recent/r.ydf", "");
    WriteFile("FileHist", InDir("slow/a.ydf") + "\r\n" + InDir("recent/r.ydf") + "\r\n");
    fs::current_path(jobs);
    const std::string leftSlow = LeftByAKilledSave(slow + "/job.ydf"), leftRecent = LeftByAKilledSave(recent + "/job.ydf");
    TLooksDriven looks({recent, jobs}, {slow});
    TCmdHarness H(Dir(), TCmdHarness::TStartUp::Program, looks.Window());
    EXPECT_EQ(PassedOver(), TLooksDriven::SameAll({slow}));
    EXPECT_EQ(looks.Looked(), TLooksDriven::SameAll({slow, recent, jobs}));
    EXPECT_TRUE(TCmdHarness::LogHas("Err:Folder did not answer at the start, passed over (" + slow + ")"));
    EXPECT_TRUE(fs::exists(leftSlow));
    EXPECT_FALSE(fs::exists(leftRecent));
    EXPECT_EQ(FileHistLines(true, "( CHYBA ) "),
              (std::vector<std::string>{InDir("recent/r.ydf"), "( NEOVĚŘENO ) " + InDir("slow/a.ydf")}));
}

// The names the program's temporary files have, and names it leaves to others.
TEST_F(StartFilesTest, OwnTemporaryFilesAreToldByTheirNames) {
    const std::string own = TempFileNameOf("job.ydf", 4321, "Ab12Cd");
    EXPECT_TRUE(IsTempFileName(own));
    EXPECT_TRUE(IsTempFileName(own, "job.ydf"));
    EXPECT_FALSE(IsTempFileName(own, "job.yd"));
    EXPECT_TRUE(IsTempFileName(TempFileNameOf("a.kestrilon-b.ydf", 7, "xxxxxx"), "a.kestrilon-b.ydf"));
    for (const char* other : {"zaloha.tmp202612", "job.ydf.tmpAb12Cd", ".job.ydf.tmpAb12Cd",
                              ".job.ydf.kestrilon-host.tmpAb12Cd", ".job.ydf.kestrilon-host-12.tmpAb1",
                              ".job.ydf.kestrilon-host-1x.tmpAb12Cd", ".job.ydf.kestrilon-host-12.tmpAb12Cd.keep"})
        EXPECT_FALSE(IsTempFileName(other)) << other;
}

// Computers whose names begin alike (up to and beyond the 32 characters older versions
// kept) are told apart in the temporary files' names; a short name is kept whole, as
// before, and this computer still knows the older form of its own long name.
TEST_F(StartFilesTest, ComputersWhoseNamesBeginAlikeAreToldApart) {
    const std::string base = "engraving-workshop-station-0001.";  // 32 characters
    const std::string names[] = {"pc-1", base, base + "hall-a.example", base + "hall-b.example",
                                 base + "hall-a.example2", std::string(60, 'x'), std::string(61, 'x')};
    std::vector<std::string> tags;
    for (const std::string& n : names) {
        SCOPED_TRACE(n);
        const std::string tag = TempHostTag(n);
        EXPECT_LE(tag.size(), 41u);
        EXPECT_TRUE(TempHostOf(tag, n));
        EXPECT_TRUE(IsTempFileName("." + std::string("job.ydf.kestrilon-") + tag + "-12.tmpAb12Cd", "job.ydf"));
        if (n.size() <= 32) EXPECT_EQ(tag, n == base ? "engraving-workshop-station-0001_" : n);
        // The older form of a long name: its first 32 letters ("_" for a point).
        std::string older = n.substr(0, 32);
        std::replace(older.begin(), older.end(), '.', '_');
        if (n.size() > 32) EXPECT_TRUE(TempHostOf(older, n));
        for (size_t i = 0; i < tags.size(); ++i) {
            EXPECT_NE(tag, tags[i]) << names[i];
            EXPECT_FALSE(TempHostOf(tag, names[i])) << names[i];
        }
        tags.push_back(tag);
    }
}

// Program files that are there but cannot be read are told with their reason, the start
// goes on with the built-in values, and nothing is copied.
TEST_F(StartFilesTest, RefusedProgramFilesAreToldWithTheirReason) {
    const struct {
        const char* Name;
        const char* Kind;
    } Cases[] = {
        {"Default.cfg", "large"}, {"Default.cfg", "folder"},  {"ComSet.cfg", "fifo"},    {"ComSet.cfg", "large"},
        {"FileHist", "folder"},   {"FileHist", "large"},      {"TTypeDef.ytf", "large"}, {"TTypeDef.ytf", "fifo"},
        {"ToolLib.ylf", "fifo"},  {"ToolLib.ylf", "folder"},
    };
    for (const auto& C : Cases) {
        SCOPED_TRACE(std::string(C.Name) + " " + C.Kind);
        const std::string file = InDir(C.Name);
        const std::string kind = C.Kind;
        fs::remove_all(file);
        if (kind == "folder") fs::create_directories(file);
        if (kind == "fifo") {
            ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0);
        }
        if (kind == "large") {
            WriteFile(C.Name, "x");
            ASSERT_EQ(::truncate(file.c_str(), off_t(TextFileMaxBytes) + 1), 0);  // a hole
        }
        std::vector<std::string> messages;
        {
            TCmdHarness H(Dir(), TCmdHarness::TStartUp::Program);
            messages = Messages(H);
        }
        const std::string said = kind == "large" ? "Soubor " + file + " je příliš velký" : file + " není soubor";
        int told = 0;
        for (const std::string& m : messages) told += m.find(said) != std::string::npos;
        EXPECT_EQ(told, 1);
        for (const std::string& l : TCmdHarness::LogTexts())
            if (l.find(file) != std::string::npos || l.find(C.Name) != std::string::npos) {
                EXPECT_EQ(l.find("not found"), std::string::npos) << l;
            }
        EXPECT_FALSE(fs::exists(file + ".bak"));
        fs::remove_all(file);
        ASSERT_TRUE(WriteProgramFolderFiles(Dir()));
        if (std::string(C.Name) == "Default.cfg") {
            ASSERT_TRUE(SwitchWizardOff());
        }
    }
}

}  // namespace
