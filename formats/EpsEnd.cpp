#include "formats/EpsEnd.h"

#include <cstdint>
#include <cstdlib>
#include <vector>

namespace {

// Structure comments that come in pairs, %%Begin<Name> ... %%End<Name>.
bool IsPairName(std::string_view N) {
    for (const char* k : {"Prolog", "Setup", "PageSetup", "Document", "Resource", "ProcSet", "Font", "File", "Feature",
                          "Object", "Preview", "Data", "Binary", "Defaults"})
        if (N == k) return true;
    return false;
}

// The name after "%%Begin" or "%%End": up to a colon or a blank.
std::string_view PairName(std::string_view L, size_t From) {
    size_t e = From;
    while (e < L.size() && L[e] != ':' && L[e] != ' ' && L[e] != '\t') ++e;
    return L.substr(From, e - From);
}

uint32_t Le32(std::string_view B, size_t At) {
    uint32_t v = 0;
    for (int i = 3; i >= 0; --i) v = v << 8 | static_cast<unsigned char>(B[At + size_t(i)]);
    return v;
}

}  // namespace

std::string PostScriptMissingEnd(std::string_view B) {
    if (B.starts_with("%PDF")) {
        // A PDF ends with %%EOF, again after each update appended to it.
        const std::string_view tail = B.substr(B.size() > 1024 ? B.size() - 1024 : 0);
        return tail.find("%%EOF") == std::string_view::npos ? "%%EOF" : "";
    }
    if (B.starts_with("\xC5\xD0\xD3\xC6")) {
        // The binary header of an EPS file with a preview: where its PostScript lies.
        if (B.size() < 12) return "binární hlavička";
        const uint64_t from = Le32(B, 4), length = Le32(B, 8);
        if (from + length > B.size()) return "část PostScriptu, kterou ohlašuje binární hlavička";
        B = B.substr(size_t(from), size_t(length));
    }
    if (!B.starts_with("%!PS-Adobe-")) return "";
    bool header = true, endComments = false, atend = false, trailer = false;
    long pages = 0, pageComments = 0;
    std::vector<std::string_view> open;
    int documents = 0;  // embedded documents the walk is in: their comments are theirs
    size_t pos = 0;
    while (pos < B.size()) {
        size_t e = B.find_first_of("\r\n", pos);
        if (e == std::string_view::npos) e = B.size();
        const std::string_view l = B.substr(pos, e - pos);
        pos = e + 1;
        if (e < B.size() && B[e] == '\r' && pos < B.size() && B[pos] == '\n') ++pos;
        if (header) {
            if (l.starts_with("%%EndComments") || l.starts_with("%%Begin") || !l.starts_with("%")) {
                header = false;
                endComments = l.starts_with("%%EndComments");
            } else {
                atend = atend || l.find("(atend)") != std::string_view::npos;
                if (l.starts_with("%%Pages:") && !pages) pages = std::strtol(std::string(l.substr(8)).c_str(), nullptr, 10);
                continue;
            }
        }
        if (!l.starts_with("%%")) continue;
        if (l.starts_with("%%Begin")) {
            const std::string_view n = PairName(l, 7);
            if (!IsPairName(n)) continue;
            open.push_back(n);
            documents += n == "Document";
            // Binary and counted data are skipped whole: their bytes are no comments.
            if (n == "Binary" || n == "Data") {
                char* end = nullptr;
                const std::string count(l.substr(l.find(':') == std::string_view::npos ? l.size() : l.find(':') + 1));
                const long long k = std::strtoll(count.c_str(), &end, 10);
                if (k <= 0) continue;
                if (n == "Data" && count.find("Lines") != std::string::npos) {
                    for (long long i = 0; i < k && pos < B.size(); ++i) {
                        const size_t nl = B.find('\n', pos);
                        pos = nl == std::string_view::npos ? B.size() : nl + 1;
                    }
                } else {
                    pos = uint64_t(k) > B.size() - pos ? B.size() : pos + size_t(k);
                }
            }
        } else if (l.starts_with("%%End")) {
            const std::string_view n = PairName(l, 5);
            for (size_t i = open.size(); i-- > 0;)
                if (open[i] == n) {
                    for (size_t j = i; j < open.size(); ++j) documents -= open[j] == "Document";
                    open.resize(i);
                    break;
                }
        } else if (documents == 0) {
            if (l.starts_with("%%Trailer") || l.starts_with("%%EOF")) trailer = true;
            if (l.starts_with("%%Page:")) ++pageComments;
        }
    }
    if (!open.empty()) return "%%End" + std::string(open.back());
    if (atend && !trailer) return "%%Trailer";
    if (pageComments > 0 && pageComments < pages) return "%%Page: " + std::to_string(pageComments + 1);
    if (endComments && !trailer) return "%%Trailer";
    return "";
}
