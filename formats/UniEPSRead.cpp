// The PostScript path reader. Only the last operator of a line is carried out; text,
// fills, colours and every other operator are passed over.
#include <charconv>
#include <cmath>
#include <string>
#include <string_view>

#include "core/Builder.h"
#include "core/Glob.h"
#include "core/Global.h"
#include "core/TextFile.h"
#include "core/UniBezier.h"
#include "core/UniLang.h"
#include "core/UniLog.h"
#include "core/WorkProgress.h"
#include "formats/EpsEnd.h"
#include "formats/EpsFlat.h"
#include "formats/ImportKind.h"
#include "formats/ImportRead.h"
#include "formats/ImportStop.h"
#include "formats/ReadResult.h"
#include "formats/TextBytes.h"
#include "formats/UniEPS.h"

namespace {

constexpr Extended PtToMm = 25.4L / 72;

bool NumStart(char C) { return C == '+' || C == '-' || C == '.' || (C >= '0' && C <= '9'); }

// One line of the file into L (its buffer kept from line to line): CR left out, blanks
// and control characters cut at both ends, ASCII letters upper-cased, the first comma
// made a decimal point.
void EpsLine(std::string_view Raw, std::string& L) {
    size_t a = 0, b = Raw.size();
    // A CR is a control character: cut at the ends, left out within.
    while (a < b && static_cast<unsigned char>(Raw[a]) <= ' ') ++a;
    while (b > a && static_cast<unsigned char>(Raw[b - 1]) <= ' ') --b;
    L.clear();
    bool comma = false;
    for (size_t i = a; i < b; ++i) {
        char c = Raw[i];
        if (c == '\r') continue;
        if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
        if (c == ',' && !comma) c = '.', comma = true;
        L += c;
    }
}

// Cuts Line to its last operator token; true when that operator counts (a blank before
// its letter, only numbers, blanks, signs and points before that blank).
bool EpsOperator(std::string& Line) {
    if (Line == "4 M") return false;  // a miter limit, not a move
    std::string_view rest = Line, last;
    bool counts = false;
    for (;;) {
        size_t i = 0;
        while (i < rest.size() && !NumStart(rest[i])) ++i;
        rest.remove_prefix(i);
        const size_t k = rest.find_first_of("MLCYVTS");
        if (k == std::string_view::npos) break;
        last = rest.substr(0, k + 1);
        rest.remove_prefix(k + 1);
        if (k > 0 && last[k - 1] == ' ') {
            // The letter begins a longer word ("CM", "SCALEFONT"): no path operator.
            counts = rest.empty() || rest[0] == ' ';
            for (size_t j = 0; j + 1 < k; ++j) counts = counts && last[j] < ':';
        }
    }
    if (last.empty()) return false;
    const size_t from = size_t(last.data() - Line.data());
    Line.erase(from + last.size());
    Line.erase(0, from);
    return counts;
}

// The next number of Line, taken off its front; false when there is none or it is no
// number (also when the line holds fewer numbers than its operator needs).
[[nodiscard]] bool EpsNumber(std::string_view& Line, Extended& V) {
    size_t i = 0;
    while (i < Line.size() && !NumStart(Line[i])) ++i;
    size_t j = i;
    while (j < Line.size() && NumStart(Line[j])) ++j;
    std::string_view t = Line.substr(i, j - i);
    Line.remove_prefix(j);
    if (!t.empty() && t[0] == '+') t.remove_prefix(1);
    if (t.empty()) return false;
    double d = 0;
    const auto r = std::from_chars(t.data(), t.data() + t.size(), d, std::chars_format::fixed);
    if (r.ec != std::errc() || r.ptr != t.data() + t.size() || !std::isfinite(d)) return false;
    V = d;
    return true;
}

// The file opens as PostScript, a PDF or an EPS file with a binary header does; a
// printer job may put its language commands and a Ctrl-D before.
bool SaysPostScript(std::string_view B) {
    const size_t ps = B.substr(0, 4096).find("%!");
    return ps != std::string_view::npos || B.starts_with("%PDF") || B.starts_with("\xC5\xD0\xD3\xC6");
}

class TEpsReader {
public:
    // Cut: the file ends before its end, so a last line without its line end may have
    // lost its last characters and is not read.
    TEpsReader(std::string_view Bytes, bool Arcs, TReadResult& R, bool Cut, TEpsLeftOut& Left)
        : B(Bytes), Arcs(Arcs), Cut(Cut), Min(R.Min), Max(R.Max), Res(R), Left(Left) {}
    // False when the user stopped the reading.
    bool Read();
    // The line left out for that (0: none).
    int CutLine = 0;

private:
    bool NextLine(std::string& L);
    [[nodiscard]] bool Pair(std::string_view& L, Extended& X, Extended& Y) { return EpsNumber(L, X) && EpsNumber(L, Y); }
    // A point in millimetres; the target is left as it was when it is refused (Far or
    // NonFinite set when it lies beyond the page's range).
    [[nodiscard]] bool Point(std::string_view& L, Osy& P);
    void Widen(const Osy& P);
    // Makes the open path a polyline (when it has a segment); its points widen the extents.
    void Flush();
    // Leaves the open path out: nothing of it is drawn or widens the extents.
    void Drop();
    void Curve(const Osy& P1, const Osy& P2, const Osy& P3);

    std::string_view B;
    size_t Pos = 0;
    int LineNo = 0;
    bool Arcs;
    bool Cut;
    Osy& Min;
    Osy& Max;
    TReadResult& Res;
    TEpsLeftOut& Left;
    Osy Cur{0, 0}, T{0, 0}, S{1, 1};
    // The extents of the open path: they count once it is made.
    Osy PMin{1000000, 1000000}, PMax{-1000000, -1000000};
    bool NonFinite = false, Far = false;
    Osy FarAt;
};

bool TEpsReader::NextLine(std::string& L) {
    if (Pos >= B.size()) return false;
    size_t e = B.find('\n', Pos);
    const bool last = e == std::string_view::npos;
    if (last) e = B.size();
    EpsLine(B.substr(Pos, e - Pos), L);
    if (last && Cut && !L.empty()) {
        CutLine = LineNo + 1;
        Pos = B.size();
        return false;
    }
    Pos = e + 1;
    ++LineNo;
    return true;
}

bool TEpsReader::Point(std::string_view& L, Osy& P) {
    Extended x = 0, y = 0;
    if (!Pair(L, x, y)) return false;
    const Osy q{(x + T.x) * PtToMm * S.x, (y + T.y) * PtToMm * S.y};
    if (!std::isfinite(q.x) || !std::isfinite(q.y)) {
        NonFinite = true;
        return false;
    }
    if (std::fabs(q.x) > EpsMaxCoordMm || std::fabs(q.y) > EpsMaxCoordMm) {
        if (!Far) FarAt = q;
        Far = true;
        return false;
    }
    P = q;
    return true;
}

void TEpsReader::Widen(const Osy& P) {
    PMin = Osy{std::min(PMin.x, P.x), std::min(PMin.y, P.y)};
    PMax = Osy{std::max(PMax.x, P.x), std::max(PMax.y, P.y)};
}

void TEpsReader::Flush() {
    if (BuildKind() == 2 && BuildSegCount() > 0) MakeObj(LayerOrig, Res.First, Res.Last);
    Min = Osy{std::min(Min.x, PMin.x), std::min(Min.y, PMin.y)};
    Max = Osy{std::max(Max.x, PMax.x), std::max(Max.y, PMax.y)};
    PMin = Osy{1000000, 1000000};
    PMax = Osy{-1000000, -1000000};
}

void TEpsReader::Drop() {
    ResetBuilder();
    PMin = Osy{1000000, 1000000};
    PMax = Osy{-1000000, -1000000};
}

void TEpsReader::Curve(const Osy& P1, const Osy& P2, const Osy& P3) {
    if (Arcs) BezierToArcs(Cur, P1, P2, 0.000000001L, Glob.ErrorConv, P3, &PMin, &PMax);
    else BezierToLines(Cur, P1, P2, 0.000000001L, Glob.ErrorConv, P3, &PMin, &PMax);
    Cur = P3;
}

bool TEpsReader::Read() {
    std::string l;
    bool setup = false;
    while (!setup && NextLine(l)) setup = l.find("%%ENDSETUP") != std::string::npos;
    if (!setup) {
        // Files without a document setup (ghostscript writes none) start their page
        // description after the page setup.
        Pos = 0;
        LineNo = 0;
        while (!setup && NextLine(l)) setup = l.find("%%ENDPAGESETUP") != std::string::npos;
    }
    // Only a line of the page description is named as left out.
    CutLine = 0;
    if (!setup) return true;
    ResetBuilder();
    // The paths go into the drawing as they are read; a stop leaves the caller to take
    // them out again.
    TWork work("IMPORT");
    while (NextLine(l) && l.find("%%EOF") == std::string::npos) {
        if ((LineNo & 1023) == 0 && !work.Step(int64_t(Pos), int64_t(B.size()))) break;
        if (!EpsOperator(l)) continue;
        const bool open = BuildKind() == 2;
        const char op = l.back();
        std::string_view args = l;
        Osy p1, p2, p3;
        bool read = true;
        if (op == 'M') {
            if ((read = Point(args, p1))) {
                Flush();
                Cur = p1;
                Widen(p1);
                StartObj(p1);
            }
        } else if (op == 'L' && open) {
            if ((read = Point(args, p1))) {
                Cur = p1;
                Widen(p1);
                AddSeg(p1, 0, Glob.InputFiltr);
            }
        } else if (op == 'C' && open) {
            if ((read = Point(args, p1) && Point(args, p2) && Point(args, p3))) Curve(p1, p2, p3);
        } else if (op == 'V' && open) {
            if ((read = Point(args, p2) && Point(args, p3))) Curve(Cur, p2, p3);
        } else if (op == 'Y' && open) {
            if ((read = Point(args, p1) && Point(args, p2))) Curve(p1, p2, p2);
        } else if (op == 'T' || op == 'S') {
            Extended x = 0, y = 0;
            // A pair that is no number keeps the old offset or scale.
            if ((read = Pair(args, x, y))) (op == 'T' ? T : S) = Osy{x, y};
        }
        if (NonFinite || Far) {
            // Drawn without the point, the outline would run straight past it (a curve
            // through a point of no finite value would be halved without end): the path
            // it belongs to goes whole. A move there ends the path before it, which is
            // kept, and opens none.
            WriteLog("Err:EPS line " + std::to_string(LineNo) +
                     (NonFinite ? " has no finite coordinates" : " has a point beyond the page's range") +
                     ", path left out");
            if (op == 'M') Flush();
            Drop();
            Left.NoteFar(LineNo, NonFinite ? Osy{NAN, NAN} : FarAt);
            NonFinite = Far = false;
        } else if (!read) {
            WriteLog("Err:EPS line " + std::to_string(LineNo) + " not read");
            Left.NoteUnread(LineNo);
        }
    }
    Flush();
    ResetBuilder();
    return !work.Stopped();
}

}  // namespace

TReadResult LoadEps(const std::string& FileName, bool Arcs) {
    WriteLog("Sys:Load EPS Start (" + FileName + ")");
    TReadResult R;
    Osy &Min = R.Min, &Max = R.Max;
    std::string bytes;
    // PostScript may hold binary data (a preview, images) once it says it is PostScript;
    // a file that does not is refused as what it holds.
    if (!ReadImportFile(FileName, MaxEpsBytes, "EPS", "Err:FAILED Load EPS, file not read", bytes, R)) {
        WriteLog("Sys:Load EPS End");
        return R;
    }
    // An editor's byte order mark before "%!" is no PostScript (the conversion drops it too).
    DropUtf8Mark(bytes);
    if (!TextToRead(FileName, bytes, "EPS", R, SaysPostScript(bytes))) {
        WriteLog("Sys:Load EPS End");
        return R;
    }
    // A copy cut short converts as far as it goes: its structure comments tell it.
    const std::string missing = PostScriptMissingEnd(bytes);
    const bool arcs = Arcs;
    bool stopped = false;
    int cutLine = 0;
    std::string failure;  // why the conversion failed, for the user; empty: it did not
    TEpsLeftOut leftOut;
    if (IsEpsLineDialect(bytes)) {
        if (LineEndsToLf(bytes)) WriteLog("Sys:EPS lines end with CR alone, read as lines");
        TEpsReader rd(bytes, arcs, R, !missing.empty(), leftOut);
        stopped = !rd.Read();
        cutLine = rd.CutLine;
    } else {
        std::string flat;
        const TFlatResult r = EpsFlattener(FileName, bytes.rfind("%PDF", 0) == 0, flat);
        if (r == TFlatResult::Ok) {
            int pages = 1;
            const int n = ReadFlatPostScript(flat, arcs, R, pages, leftOut);
            stopped = n < 0;
            if (!stopped) WriteLog("Sys:Load EPS through pstoedit, " + std::to_string(n) + " paths");
            if (!stopped && pages > 1) {
                // Pages drawn on top of each other match none of them: the first comes in.
                WriteLog("Sys:Load EPS page 1 of " + std::to_string(pages));
                R.Problem("Soubor " + FileName + " má " + CzechCount(pages, "stranu", "strany", "stran") +
                          "; načtena je jen první strana");
            }
        } else if (r == TFlatResult::Stopped) {
            stopped = true;
        } else if (r == TFlatResult::Missing) {
            // Without the flattening the file cannot be read right: a guess at its lines
            // would put a wrong drawing in, so nothing comes in.
            WriteLog("Err:Load EPS, pstoedit not found");
            failure = "Soubor " + FileName +
                      " je PostScript, který bez programu pstoedit nelze přečíst správně; nainstalujte balík pstoedit";
        } else {
            const char* why = r == TFlatResult::TimedOut      ? "timed out"
                              : r == TFlatResult::TooBig      ? "output too large"
                              : r == TFlatResult::OutOfMemory ? "memory limit reached"
                                                              : "failed";
            WriteLog(std::string("Err:FAILED Load EPS, pstoedit ") + why);
            failure = "Soubor " + FileName + " se nepodařilo převést programem pstoedit (" +
                      (r == TFlatResult::TimedOut      ? "trvalo to příliš dlouho"
                       : r == TFlatResult::TooBig      ? "výsledek je příliš velký"
                       : r == TFlatResult::OutOfMemory ? "převod narazil na limit paměti 1 GB"
                                                       : "soubor není čitelný PostScript") +
                      ")";
        }
    }
    if (stopped) {
        ImportStopped("EPS", R);
        WriteLog("Sys:Load EPS End");
        return R;
    }
    // What the reading left out, with its lines where the file's own lines were read.
    std::string left = leftOut.FarText();
    if (const std::string unread = leftOut.UnreadText(); !unread.empty()) left += (left.empty() ? "" : "; ") + unread;
    if (leftOut.Far) WriteLog("Err:EPS " + std::to_string(leftOut.Far) + " paths with a point beyond the page's range left out");
    if (leftOut.Unread) WriteLog("Err:EPS " + std::to_string(leftOut.Unread) + " lines not read");
    const int leftLine = !leftOut.FarNamed.empty() ? leftOut.FarNamed[0].Line
                         : !leftOut.UnreadNamed.empty() ? leftOut.UnreadNamed[0] : 0;
    if (!missing.empty() && (failure.empty() || !R.First)) {
        // What was read is kept and shown; the user is told it may not be all. A
        // conversion that failed on such a file failed for the missing end.
        R.CutShort = true;
        WriteLog("Err:EPS file ends before its " + missing + ", may be cut short" +
                 (cutLine ? ", last line " + std::to_string(cutLine) + " left out" : std::string()));
        std::string t = "Soubor " + FileName + " končí dřív, než ohlašuje jeho hlavička (chybí " + missing +
                        "), může být useknutý; ";
        if (cutLine) t += "neúplný poslední řádek " + std::to_string(cutLine) + " vynechán; ";
        if (!left.empty()) t += left + "; ";
        t += !failure.empty() ? "program pstoedit jej nepřevedl, nic nebylo načteno."
             : R.First        ? "načteno je, co v něm je."
                              : "nebyla z něj načtena žádná křivka.";
        R.Problem(t, cutLine);
    } else if (!failure.empty()) {
        R.Problem(failure);
    } else if (!R.First) {
        WriteLog("Err:FAILED Load EPS, no path read");
        R.Problem("Ze souboru " + FileName + " nebyla načtena žádná křivka" + (left.empty() ? "" : ": " + left), leftLine);
    } else if (!left.empty()) {
        R.Problem("Ze souboru " + FileName + " nebylo načteno vše: " + left, leftLine);
    }
    if (Max.x - Min.x < CoordTol) Max.x = Min.x + 1;
    if (Max.y - Min.y < CoordTol) Max.y = Min.y + 1;
    WriteLog("Sys:Load EPS End");
    return R;
}
