#include "formats/EpsFlat.h"

#include "formats/ReadResult.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string_view>
#include <vector>

#include "core/Builder.h"
#include "core/Glob.h"
#include "core/Global.h"
#include "core/InputFile.h"
#include "core/TextFile.h"
#include "core/UniBezier.h"
#include "core/UniPoint.h"
#include "core/WorkProgress.h"
#include "platform/RunWait.h"

namespace {

constexpr Extended PtToMm = 25.4L / 72;
// pstoedit runs ghostscript over the whole program: a minute, 256 MB of files besides
// the input and 1 GB of memory bound it.
constexpr int FlattenTimeoutMs = 60000;
constexpr int64_t FlattenMaxBytes = int64_t(256) << 20;
constexpr int64_t FlattenMaxMemory = int64_t(1) << 30;

bool HasWord(const std::string& B, const char* W) { return B.find(W) != std::string::npos; }

// What ghostscript and pstoedit say when memory is refused to them.
bool RanOutOfMemory(const std::string& Said) {
    return HasWord(Said, "VMerror") || HasWord(Said, "bad_alloc") || HasWord(Said, "Cannot allocate memory") ||
           HasWord(Said, "out of memory");
}

bool Same(const Osy& A, const Osy& B) { return A.x == B.x && A.y == B.y; }

struct TPiece {
    char Kind;  // 'L' line, 'C' curve
    Osy P1, P2, P3;
    bool operator==(const TPiece& O) const {
        return Kind == O.Kind && Same(P1, O.P1) && Same(P2, O.P2) && Same(P3, O.P3);
    }
};
struct TSubpath {
    Osy Start{};
    std::vector<TPiece> Pieces{};
    bool Closed = false;
    // A point of it lies beyond the page's range (the first such, At): it is left out
    // whole. StartFar: its start is that point, and so is that of the subpath its
    // closing begins (Reopened), which is no other path of the file.
    bool Far = false, StartFar = false, Reopened = false;
    Osy At{};
    bool operator==(const TSubpath& O) const {
        return Same(Start, O.Start) && Pieces == O.Pieces && Closed == O.Closed && Far == O.Far;
    }
};

class TFlatReader {
public:
    TFlatReader(std::string_view B, bool Arcs, TReadResult& R, TEpsLeftOut& Left)
        : B(B), Arcs(Arcs), Min(R.Min), Max(R.Max), Res(R), Left(Left) {}
    int Read();
    // The pages of the file (its "showpage"s); only the first is drawn.
    int Pages() const { return std::max(Shown, 1); }

private:
    std::string_view B;
    bool Arcs;
    Osy& Min;
    Osy& Max;
    TReadResult& Res;
    TEpsLeftOut& Left;
    std::vector<Extended> Nums;
    std::vector<TSubpath> Path;
    // The path painted last: painting it again (a fill, then its outline) draws nothing new.
    std::vector<TSubpath> Painted;
    int Made = 0;
    int Shown = 0;

    // The point of the numbers at From, mm; false (Far set to it) beyond the page's range.
    [[nodiscard]] bool Point(size_t From, Osy& P, Osy& Far) const {
        const Osy q{Nums[From] * PtToMm, Nums[From + 1] * PtToMm};
        if (!(std::fabs(q.x) <= EpsMaxCoordMm && std::fabs(q.y) <= EpsMaxCoordMm)) {
            Far = q;
            return false;
        }
        P = q;
        return true;
    }
    // The open subpath holds a point beyond the range.
    void MarkFar(const Osy& At) {
        TSubpath& s = Path.back();
        if (!s.Far) s.At = At;
        s.Far = true;
    }
    void Widen(const Osy& P) {
        Min = Osy{std::min(Min.x, P.x), std::min(Min.y, P.y)};
        Max = Osy{std::max(Max.x, P.x), std::max(Max.y, P.y)};
    }
    Osy Last() const {
        const TSubpath& s = Path.back();
        return s.Pieces.empty() ? s.Start : s.Pieces.back().P3;
    }
    void Operator(std::string_view Op);
    void Draw(bool Stroke);
};

void TFlatReader::Operator(std::string_view Op) {
    const size_t n = Nums.size();
    Osy a, b, c, far;
    if (Op == "moveto" && n >= 2) {
        if (Point(n - 2, a, far)) {
            Path.push_back(TSubpath{.Start = a});
        } else {
            Path.push_back(TSubpath{.Start = far, .Far = true, .StartFar = true, .At = far});
        }
    } else if (Op == "lineto" && n >= 2 && !Path.empty()) {
        if (Point(n - 2, a, far)) Path.back().Pieces.push_back({'L', a, a, a});
        else MarkFar(far);
    } else if (Op == "curveto" && n >= 6 && !Path.empty()) {
        if (Point(n - 6, a, far) && Point(n - 4, b, far) && Point(n - 2, c, far)) Path.back().Pieces.push_back({'C', a, b, c});
        else MarkFar(far);
    } else if (Op == "closepath" && !Path.empty()) {
        Path.back().Closed = true;
        const TSubpath& s = Path.back();
        // A later lineto starts from the start point.
        Path.push_back(TSubpath{
            .Start = s.Start, .Far = s.StartFar, .StartFar = s.StartFar, .Reopened = true, .At = s.Start});
    } else if (Op == "stroke" || Op == "fill" || Op == "eofill") {
        if (Shown == 0) Draw(Op == "stroke");
        Path.clear();
    } else if (Op == "showpage") {
        ++Shown;
        Path.clear();
    } else if (Op == "newpath" || Op == "clip" || Op == "eoclip") {
        Path.clear();  // a clipping path bounds the drawing and is none of it
    }
    Nums.clear();
}

void TFlatReader::Draw(bool Stroke) {
    if (Path == Painted) return;
    Painted = Path;
    for (const TSubpath& s : Path) {
        if (s.Far) {
            // Drawn without the point it lacks, the outline would run straight past it.
            if (!s.Pieces.empty() || (Stroke && !s.Reopened)) Left.NoteFar(0, s.At);
            continue;
        }
        if (s.Pieces.empty()) continue;
        ResetBuilder();
        StartObj(s.Start);
        Widen(s.Start);
        Osy cur = s.Start;
        for (const TPiece& p : s.Pieces) {
            if (p.Kind == 'L') {
                Widen(p.P3);
                AddSeg(p.P3, 0, Glob.InputFiltr);
            } else if (Arcs) {
                BezierToArcs(cur, p.P1, p.P2, 0.000000001L, Glob.ErrorConv, p.P3, &Min, &Max);
            } else {
                BezierToLines(cur, p.P1, p.P2, 0.000000001L, Glob.ErrorConv, p.P3, &Min, &Max);
            }
            cur = p.P3;
        }
        if (s.Closed && BuildSegCount() > 0) {
            // The last point goes onto the start, so that the outline counts as closed; a
            // closing piece shorter than the input filter only moves it there.
            if (!AddSeg(s.Start, 0, Glob.InputFiltr)) BuildSegs()[BuildSegCount() - 1].E = s.Start;
        }
        if (BuildKind() == 2 && BuildSegCount() > 0) {
            MakeObj(LayerOrig, Res.First, Res.Last);
            ++Made;
        } else if (Stroke) {
            // A stroke that goes nowhere paints a dot with the pen: a point.
            ResetBuilder();
            EnPoint.Add(s.Start, LayerOrig, Res.First, Res.Last);
            ++Made;
        }
    }
    ResetBuilder();
}

int TFlatReader::Read() {
    size_t i = 0;
    TWork work("IMPORT");
    uint32_t tokens = 0;
    while (i < B.size()) {
        if ((++tokens & 4095) == 0 && !work.Step(int64_t(i), int64_t(B.size()))) {
            ResetBuilder();
            return -1;
        }
        const char c = B[i];
        if (c == '%') {  // a comment to the line end
            while (i < B.size() && B[i] != '\n') ++i;
        } else if (c == '(') {  // a string, with nesting and escapes
            int depth = 0;
            for (; i < B.size(); ++i) {
                if (B[i] == '\\') ++i;
                else if (B[i] == '(') ++depth;
                else if (B[i] == ')' && --depth == 0) break;
            }
            ++i;
            Nums.clear();
        } else if (static_cast<unsigned char>(c) <= ' ' || std::string_view(")[]{}<>/").find(c) != std::string_view::npos) {
            if (c != ' ' && static_cast<unsigned char>(c) > ' ') Nums.clear();
            ++i;
        } else {
            size_t j = i;
            while (j < B.size() && static_cast<unsigned char>(B[j]) > ' ' && std::string_view("()[]{}<>/%").find(B[j]) == std::string_view::npos)
                ++j;
            const std::string_view w = B.substr(i, j - i);
            i = j > i ? j : i + 1;
            const std::string t(w.substr(0, 40));
            char* end = nullptr;
            const long double v = std::strtold(t.c_str(), &end);
            if (w.size() <= 40 && end == t.c_str() + t.size() && std::isfinite(double(v))) {
                Nums.push_back(v);
                if (Nums.size() > 64) Nums.erase(Nums.begin());
            } else {
                Operator(w);
            }
        }
    }
    ResetBuilder();
    return Made;
}

}  // namespace

bool IsEpsLineDialect(const std::string& Bytes) {
    if (Bytes.rfind("%PDF", 0) == 0 || HasWord(Bytes, "moveto") || HasWord(Bytes, "lineto") ||
        HasWord(Bytes, "curveto"))
        return false;
    for (const char* k : {"%%EndSetup", "%%ENDSETUP", "%%endsetup"})
        if (HasWord(Bytes, k)) return true;
    return false;
}

TFlatResult FlattenPostScript(const std::string& FileName, bool Pdf, std::string& Out) {
    const std::string dir = MakeTempFolder("kestrilon-ps");
    if (dir.empty()) return TFlatResult::Failed;
    // pstoedit writes the input's name into the PostScript it hands ghostscript before
    // the safe mode holds: the file goes in under a plain name of ours, so no byte of
    // the user's path reaches either program.
    const std::string in = Pdf ? "in.pdf" : "in.eps", out = "flat.ps", messages = "messages.txt";
    std::error_code ec;
    // An editor's UTF-8 byte order mark before "%!" stops the interpreter at once: the
    // copy goes without it, as the reader reads the file.
    std::string head;
    if (ReadInputHead(FileName, 3, head).State == TInputState::Ok && head == "\xEF\xBB\xBF") {
        std::ifstream from(FileName, std::ios::binary);
        std::ofstream to(dir + "/" + in, std::ios::binary);
        from.seekg(3);
        if (from.peek() != std::ifstream::traits_type::eof()) to << from.rdbuf();
        to.close();
        if (!from || !to) ec = std::make_error_code(std::errc::io_error);
    } else {
        std::filesystem::copy_file(FileName, dir + "/" + in, ec);
    }
    const auto inBytes = ec ? 0 : std::filesystem::file_size(dir + "/" + in, ec);
    if (ec) {
        RemoveTempFolder(dir);
        return TFlatResult::Failed;
    }
    // Text comes as the outlines of its letters ("-dt"), so that it engraves as it looks.
    std::vector<std::string> args{"-q", "-dt", "-f", "ps", "-noclip", in, out};
    // Ghostscript's newer PDF interpreter hands pstoedit no paths: the older one does.
    if (Pdf) args.insert(args.begin() + 1, {"-psarg", "-dNEWPDF=false"});
    TRunBounds bounds;
    bounds.TimeoutMs = FlattenTimeoutMs;
    bounds.MaxFolderBytes = FlattenMaxBytes + int64_t(inBytes);
    bounds.MaxMemoryBytes = FlattenMaxMemory;
    // pstoedit tells nothing of how far it is: the bar shows the time against the limit.
    TWork work("IMPORT pstoedit");
    const TRunResult r = RunInFolder("pstoedit", args, dir, messages, bounds,
                                     [&work](int64_t Ms) { return work.Step(Ms, FlattenTimeoutMs); });
    TFlatResult res = TFlatResult::Failed;
    std::string said;
    if (r == TRunResult::Stopped) res = TFlatResult::Stopped;
    else if (r == TRunResult::NotFound) res = TFlatResult::Missing;
    else if (r == TRunResult::TimedOut) res = TFlatResult::TimedOut;
    else if (r == TRunResult::TooBig) res = TFlatResult::TooBig;
    else if (r == TRunResult::Done && ReadFileBytes(dir + "/" + out, Out, uint64_t(FlattenMaxBytes) + inBytes)) res = TFlatResult::Ok;
    else if (ReadFileBytes(dir + "/" + messages, said) && RanOutOfMemory(said)) res = TFlatResult::OutOfMemory;
    // Whatever the end, nothing of the run stays: its own temporary files are in here too.
    RemoveTempFolder(dir);
    return res;
}

TFlatResult (*EpsFlattener)(const std::string&, bool, std::string&) = FlattenPostScript;

int ReadFlatPostScript(const std::string& Bytes, bool Arcs, TReadResult& R, int& Pages, TEpsLeftOut& Left) {
    TFlatReader r(Bytes, Arcs, R, Left);
    const int n = r.Read();
    Pages = r.Pages();
    return n;
}

std::string TEpsLeftOut::FarText() const {
    if (!Far) return {};
    std::string named;
    for (const TFar& f : FarNamed)
        named += (named.empty() ? "" : "; ") + (f.Line ? "řádek " + std::to_string(f.Line) + ": " : std::string()) +
                 (std::isfinite(double(f.At.x)) && std::isfinite(double(f.At.y))
                      ? "bod " + MmText(f.At.x) + " / " + MmText(f.At.y)
                      : std::string("bod bez konečných souřadnic"));
    if (size_t(Far) > FarNamed.size()) named += "; …";
    return "křivky s body mimo rozsah ±" + std::to_string(int(EpsMaxCoordMm)) + " mm vynechány celé: " +
           std::to_string(Far) + " (" + named + ")";
}

std::string TEpsLeftOut::UnreadText() const {
    if (!Unread) return {};
    std::string named;
    for (const int l : UnreadNamed) named += (named.empty() ? "" : ", ") + std::to_string(l);
    if (size_t(Unread) > UnreadNamed.size()) named += ", …";
    return "řádky, jejichž čísla nelze přečíst, vynechány: " + std::to_string(Unread) + " (" + named + ")";
}
