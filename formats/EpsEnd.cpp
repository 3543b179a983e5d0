#include "formats/EpsEnd.h"

#include "core/TextFile.h"

#include <cstdint>
#include <cstdlib>
#include <iterator>
#include <vector>

namespace {

// Structure comments that come in pairs, %%Begin<Name> ... %%End<Name>.
constexpr const char* PairNames[] = {"Prolog", "Setup",  "PageSetup", "Document", "Resource", "ProcSet", "Font",
                                     "File",   "Feature", "Object",   "Preview",  "Data",     "Binary",  "Defaults"};
constexpr int PairCount = int(std::size(PairNames));

// Which pair N names, -1 for none.
int PairIndex(std::string_view N) {
    for (int i = 0; i < PairCount; ++i)
        if (N == PairNames[i]) return i;
    return -1;
}

// The name after "%%Begin" or "%%End": up to a colon or a blank.
std::string_view PairName(std::string_view L, size_t From) {
    size_t e = From;
    while (e < L.size() && L[e] != ':' && L[e] != ' ' && L[e] != '\t') ++e;
    return L.substr(From, e - From);
}

// Writers that end every file with the same line, by the start of their %%Creator text
// (a part of it where a version comes first): a structure comment, or for writers that
// promise none (matplotlib), the operator that prints the page.
struct TWriterEnd {
    const char* Creator;
    bool Start;  // the creator text starts with it; else it holds it
    const char* End;
};
constexpr TWriterEnd WriterEnds[] = {
    {"cairo ", true, "%%EOF"},
    {"Ghostscript", false, "%%EOF"},
    {"fig2dev ", true, "%%Trailer"},
    {"Matplotlib ", true, "showpage"},
    {"matplotlib ", true, "showpage"},
    {"Adobe Illustrator", true, "%%Trailer"},
};

// The end the writer a "%%Creator:" line names always writes; null for another writer.
const char* WriterEndOf(std::string_view L) {
    std::string_view c = L.substr(10);
    while (!c.empty() && (c[0] == ' ' || c[0] == '\t')) c.remove_prefix(1);
    for (const TWriterEnd& w : WriterEnds)
        if (w.Start ? c.starts_with(w.Creator) : c.find(w.Creator) != std::string_view::npos) return w.End;
    return nullptr;
}

// Illustrator's private data, "%AI9_PrivateDataBegin" (the number its version's): the
// name of its end, empty for another line.
std::string PrivateDataEnd(std::string_view L) {
    if (!L.starts_with("%AI")) return {};
    size_t i = 3;
    while (i < L.size() && L[i] >= '0' && L[i] <= '9') ++i;
    if (i == 3 || L.substr(i) != "_PrivateDataBegin") return {};
    return std::string(L.substr(0, i)) + "_PrivateDataEnd";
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
    bool header = true, atend = false, trailer = false, eof = false, writerEnded = false;
    const char* writerEnd = nullptr;
    long pages = 0, pageComments = 0;
    // The open sections, innermost last, and how many of each name are open: an %%End
    // of a name not open is passed over at once, so the walk stays linear.
    std::vector<int> open;
    int openOf[PairCount] = {};
    const int document = PairIndex("Document");
    int documents = 0;  // embedded documents the walk is in: their comments are theirs
    // The lines as every text of the program is cut into them; skipped data starts the
    // walk again after it.
    TTextLineWalk walk(B);
    size_t base = 0;  // where the walk's text begins in B
    std::string_view l;
    while (walk.Next(l)) {
        if (header) {
            if (l.starts_with("%%EndComments") || l.starts_with("%%Begin") || !l.starts_with("%")) {
                header = false;
            } else {
                atend = atend || l.find("(atend)") != std::string_view::npos;
                if (l.starts_with("%%Pages:") && !pages) pages = std::strtol(std::string(l.substr(8)).c_str(), nullptr, 10);
                if (l.starts_with("%%Creator:") && !writerEnd) writerEnd = WriterEndOf(l);
                continue;
            }
        }
        if (writerEnd && documents == 0 && l.starts_with(writerEnd)) writerEnded = true;
        if (!l.starts_with("%%")) continue;
        if (documents == 0 && l.starts_with("%%Creator:")) {
            // A file wrapped in a few lines of PostScript names its writer after them:
            // the writer's end is promised from there on.
            if (const char* e = WriterEndOf(l)) {
                writerEnd = e;
                writerEnded = false;
            }
            continue;
        }
        if (l.starts_with("%%Begin")) {
            const std::string_view n = PairName(l, 7);
            const int k = PairIndex(n);
            if (k < 0) continue;
            open.push_back(k);
            ++openOf[k];
            documents += k == document;
            // Binary and counted data are skipped whole: their bytes are no comments.
            if (n == "Binary" || n == "Data") {
                char* end = nullptr;
                const std::string count(l.substr(l.find(':') == std::string_view::npos ? l.size() : l.find(':') + 1));
                const long long c = std::strtoll(count.c_str(), &end, 10);
                if (c <= 0) continue;
                if (n == "Data" && count.find("Lines") != std::string::npos) {
                    std::string_view skipped;
                    for (long long i = 0; i < c && walk.Next(skipped); ++i) {
                    }
                } else {
                    const size_t pos = base + walk.Offset();
                    base = uint64_t(c) > B.size() - pos ? B.size() : pos + size_t(c);
                    walk = TTextLineWalk(B.substr(base));
                }
            }
        } else if (l.starts_with("%%End")) {
            // An %%End closes the innermost open section of its name and all within it.
            const int k = PairIndex(PairName(l, 5));
            if (k < 0 || openOf[k] == 0) continue;
            int top;
            do {
                top = open.back();
                open.pop_back();
                --openOf[top];
                documents -= top == document;
            } while (top != k);
        } else if (documents == 0) {
            trailer = trailer || l.starts_with("%%Trailer");
            if (l.starts_with("%%Page:")) ++pageComments;
            if (l.starts_with("%%EOF")) {
                // The document ends here: what follows is the writer's private data,
                // which the document's own code skips (Illustrator's copy of its file,
                // opening with the same header and %%Creator again), not more of it.
                eof = true;
                break;
            }
        }
    }
    // Private data the document's code reads up to its end line: a copy cut in it lacks
    // that line.
    std::string privateEnd;
    while (eof && walk.Next(l)) {
        if (privateEnd.empty()) privateEnd = PrivateDataEnd(l);
        else if (l.starts_with(privateEnd)) privateEnd.clear();
    }
    if (!open.empty()) return "%%End" + std::string(PairNames[open.back()]);
    if (atend && !trailer && !eof) return "%%Trailer";
    if (pageComments > 0 && pageComments < pages) return "%%Page: " + std::to_string(pageComments + 1);
    if (writerEnd && !writerEnded) return writerEnd;
    return privateEnd;
}
