/*
 * Hands programs to node, which reads them with the npm gcode-toolpath package, and compares the
 * moves it reports with a TMachineRun. ReadWithNpm writes each program to a temporary folder, runs
 * one node process over all of them and parses its "program" headers and move lines into TNpmRun.
 * NpmDisagreements then sets one program's npm moves against the suite's moves index by index.
 */
#include "support/NcNpmJudge.h"

#include <stdlib.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

namespace fs = std::filesystem;

std::string ReadAll(const fs::path& File) {
    std::ifstream in(File, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The folder scripts/deps.sh installs the package in.
fs::path NpmDir() {
    const char* cache = std::getenv("XDG_CACHE_HOME");
    const char* home = std::getenv("HOME");
    // A non-empty XDG_CACHE_HOME wins; otherwise $HOME/.cache is used, or a relative .cache when
    // HOME is unset.
    const fs::path base = cache && *cache ? fs::path(cache) : fs::path(home ? home : "") / ".cache";
    return base / "kestrilon" / "npm";
}

// Wraps S in single quotes for the shell, turning each quote into '\'' so that a'b becomes
// 'a'\''b'.
std::string Quoted(const std::string& S) {
    std::string q = "'";
    for (char c : S) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

}  // namespace

TNpmRun ReadWithNpm(const std::vector<std::string>& Programs) {
    TNpmRun run;
    const fs::path modules = NpmDir();
    // Without the installed package, the run returns with Ok false and a message naming the
    // folder.
    if (!fs::exists(modules / "node_modules" / "gcode-toolpath" / "package.json")) {
        run.Messages = "the npm G-code interpreter is not in " + modules.string() + ": run scripts/deps.sh\n";
        return run;
    }
    std::string dirTemplate = (fs::temp_directory_path() / "kestrilon-npm-XXXXXX").string();
    // mkdtemp replaces the XXXXXX in the buffer itself, which is why the string's own data is
    // passed.
    if (!mkdtemp(dirTemplate.data())) {
        run.Messages = "no temporary folder for node\n";
        return run;
    }
    const fs::path dir = dirTemplate;
    const std::string script = std::string(KESTRILON_SOURCE_DIR) + "/tests/support/GcodeMoves.js";
    // timeout sends TERM after 120 s and KILL 5 s later, so a hung node cannot stall the suite.
    std::string cmd = "timeout -k 5 120 node " + Quoted(script) + " " + Quoted(modules.string());
    for (size_t k = 0; k < Programs.size(); ++k) {
        const fs::path file = dir / ("program" + std::to_string(k) + ".nc");
        std::ofstream(file, std::ios::binary) << Programs[k];
        cmd += " " + Quoted(file.string());
    }
    cmd += " </dev/null >" + Quoted((dir / "moves").string()) + " 2>" + Quoted((dir / "errors").string());
    const int rc = std::system(cmd.c_str());
    std::istringstream out(ReadAll(dir / "moves"));
    // Both outputs are read before the folder is removed; the error_code form keeps a failed
    // removal from throwing.
    run.Messages = ReadAll(dir / "errors");
    std::error_code ec;
    fs::remove_all(dir, ec);
    std::string line;
    while (std::getline(out, line)) {
        // Each "program " header starts the move list of the next program, in the order the files
        // were passed.
        if (line.rfind("program ", 0) == 0) {
            run.Programs.emplace_back();
            continue;
        }
        // Numbers as node prints them, "NaN" and "Infinity" among them.
        std::istringstream l(line);
        std::string g, word;
        // Words that are missing stay NaN, so NpmDisagreements will not match them to any number.
        double v[5] = {NAN, NAN, NAN, NAN, NAN};
        l >> g;
        for (double& x : v)
            if (l >> word) x = std::strtod(word.c_str(), nullptr);
        TNpmMove m;
        m.G = g == "G1" ? 1 : g == "G2" ? 2 : g == "G3" ? 3 : 0;
        m.To = Osy3D{v[0], v[1], v[2]};
        m.C = Osy{v[3], v[4]};
        // A move line before any header, or one with a G word other than G0 to G3, is reported and
        // skipped.
        if (run.Programs.empty() || (g != "G0" && m.G == 0)) {
            run.Messages += "an unknown line from node: " + line + "\n";
            continue;
        }
        run.Programs.back().push_back(m);
    }
    if (rc != 0) run.Messages += "node ended with " + std::to_string(rc) + "\n";
    if (run.Programs.size() != Programs.size())
        run.Messages +=
            std::to_string(run.Programs.size()) + " programs read of " + std::to_string(Programs.size()) + "\n";
    // Ok requires an empty Messages, so any text node writes to stderr fails the run even when the
    // exit code is 0.
    run.Ok = run.Messages.empty();
    return run;
}

// A count mismatch is reported once, and then the common prefix of both lists is still compared
// move by move.
std::vector<std::string> NpmDisagreements(const std::vector<TNpmMove>& Npm, const TMachineRun& Ours, double Tol) {
    std::vector<std::string> bad;
    if (Npm.size() != Ours.Moves.size())
        bad.push_back(std::to_string(Npm.size()) + " moves in npm, " + std::to_string(Ours.Moves.size()) + " ours");
    // A NaN on either side compares false, so it is always reported as a disagreement.
    auto near = [&](Extended A, Extended B) { return std::fabs(double(A - B)) <= Tol; };
    char b[300];
    for (size_t k = 0; k < std::min(Npm.size(), Ours.Moves.size()); ++k) {
        const TNpmMove& n = Npm[k];
        const TMachineMove& o = Ours.Moves[k];
        // The suite's move is given as a G number the same way npm's are: an arc turning
        // anticlockwise is G3 and any other arc is G2.
        const int g = o.Arc ? (o.Turn > 0 ? 3 : 2) : o.Rapid ? 0 : 1;
        // Z is compared only where the suite's height is known, and the centre only for arcs.
        const bool same = n.G == g && near(n.To.x, o.To.x) && near(n.To.y, o.To.y) &&
                          (!std::isfinite(double(o.To.z)) || near(n.To.z, o.To.z)) &&
                          (g < 2 || (near(n.C.x, o.C.x) && near(n.C.y, o.C.y)));
        if (same) continue;
        std::snprintf(b, sizeof b, "move %zu: npm G%d to %.6f %.6f %.6f centre %.6f %.6f, ", k, n.G, double(n.To.x),
                      double(n.To.y), double(n.To.z), double(n.C.x), double(n.C.y));
        std::string d = b;
        std::snprintf(b, sizeof b, "ours G%d to %.6f %.6f %.6f centre %.6f %.6f", g, double(o.To.x), double(o.To.y),
                      double(o.To.z), double(o.C.x), double(o.C.y));
        bad.push_back(d + b);
    }
    return bad;
}
