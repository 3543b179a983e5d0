#include "support/Fixture.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "core/Glob.h"
#include "core/ResetState.h"
#include "platform/Dialogs.h"

namespace fs = std::filesystem;

namespace {

// A dialog no script expected fails its test, also when the exception it threw was
// caught on the way (a command's guard logs an exception and goes on). Told at the test's
// end, before the result is printed (the ends reach the listeners last added first).
class TUnexpectedDialogs : public ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo&) override { TakeUnexpectedDialogs(); }
    void OnTestEnd(const ::testing::TestInfo&) override {
        for (const std::string& D : TakeUnexpectedDialogs()) ADD_FAILURE() << D;
    }
};

[[maybe_unused]] const bool Listening = [] {
    ::testing::UnitTest::GetInstance()->listeners().Append(new TUnexpectedDialogs);
    return true;
}();

}  // namespace

void KestrilonTest::SetUp() {
    ResetAllState();
    std::string Pattern = (fs::temp_directory_path() / "kestrilon-test-XXXXXX").string();
    char* Made = mkdtemp(Pattern.data());
    ASSERT_NE(Made, nullptr) << "cannot create a temporary program folder";
    TempDir = Made;
    Glob.ProgramDir = TempDir;
}

void KestrilonTest::TearDown() {
    if (!TempDir.empty()) {
        std::error_code ec;
        fs::remove_all(TempDir, ec);
    }
    Glob.ProgramDir.clear();
}

std::string KestrilonTest::InDir(const std::string& Name) const { return TempDir + "/" + Name; }

std::string KestrilonTest::WriteFile(const std::string& Name, const std::string& Content) const {
    const std::string Path = InDir(Name);
    std::error_code ec;
    fs::create_directories(fs::path(Path).parent_path(), ec);
    std::ofstream f(Path, std::ios::binary | std::ios::trunc);
    f << Content;
    return Path;
}

std::string KestrilonTest::ReadFile(const std::string& Path) {
    std::ifstream f(Path, std::ios::binary);
    if (!f) return {};
    std::ostringstream ss;
    ss << f.rdbuf();
    return ss.str();
}

bool KestrilonTest::SwitchWizardOff() const {
    const std::string On = "ShowNewFileDg=TRUE", Cfg = ReadFile(InDir("Default.cfg"));
    const size_t At = Cfg.find(On);
    if (At == std::string::npos) return false;
    WriteFile("Default.cfg", Cfg.substr(0, At) + "ShowNewFileDg=FALSE" + Cfg.substr(At + On.size()));
    return true;
}
