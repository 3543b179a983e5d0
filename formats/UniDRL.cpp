#include "formats/UniDRL.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <vector>

#include "core/Builder.h"
#include "core/Entity.h"
#include "core/Glob.h"
#include "core/Global.h"
#include "core/InputFile.h"
#include "core/ObjRecords.h"
#include "core/TextFile.h"
#include "core/UniLang.h"
#include "core/UniLog.h"
#include "core/UniPline.h"
#include "core/UniPoint.h"
#include "core/WorkProgress.h"
#include "formats/DrillLayers.h"
#include "formats/Excellon.h"
#include "formats/ImportKind.h"
#include "formats/ImportRead.h"
#include "formats/ImportStop.h"
#include "formats/ReadResult.h"
#include "formats/TextBytes.h"

namespace {

std::string Trimmed(const std::string& S) {
    size_t a = 0, b = S.size();
    while (a < b && static_cast<unsigned char>(S[a]) <= ' ') ++a;
    while (b > a && static_cast<unsigned char>(S[b - 1]) <= ' ') --b;
    return S.substr(a, b - a);
}

// The value after the first Axis letter: blanks skipped, then "-", "." and digits.
// False when there is no such letter or the characters make no finite number.
[[nodiscard]] bool AxisValue(const std::string& Line, char Axis, Extended& V) {
    size_t i = Line.find(Axis);
    if (i == std::string::npos) return false;
    ++i;
    while (i < Line.size() && Line[i] == ' ') ++i;
    std::string num;
    while (i < Line.size() && (Line[i] == '-' || Line[i] == '.' || (Line[i] >= '0' && Line[i] <= '9'))) num += Line[i++];
    if (num.empty()) return false;
    char* end = nullptr;
    const long double v = std::strtold(num.c_str(), &end);
    // A number beyond double's range would become infinite in the drawing's views.
    if (end != num.c_str() + num.size() || !std::isfinite(double(v))) return false;
    V = v;
    return true;
}

// The layer of tool N: tools 1..12 have their own, every other tool layer 16; holes
// before any tool (N < 0) land on 68.
uint8_t LayerOfTool(int N) {
    if (N < 0) return 68;
    const uint8_t b = uint8_t(uint32_t(N) & 0xFF);
    return b >= 1 && b <= 12 ? b : 16;
}

// The layer of a tool line "T<n>": tools 1..12 have their own layer, every other
// number (taken modulo 256) or text layer 16.
uint8_t ToolLayer(const std::string& Rest) {
    const std::string t = Trimmed(Rest);
    if (t.empty() || t.size() > 11) return 16;
    char* end = nullptr;
    const long long v = std::strtoll(t.c_str(), &end, 10);
    if (end != t.c_str() + t.size() || v < INT32_MIN || v > INT32_MAX) return 16;
    return LayerOfTool(int(uint32_t(int32_t(v)) & 0xFF));
}

std::string Mm(Extended V, int Decimals, bool Comma) {
    char b[64];
    std::snprintf(b, sizeof b, "%.*Lf", Decimals, V);
    return Comma ? DecimalComma(b) : std::string(b);
}

// A line of the program's own tool table: "T" + number + " VRTAK" (upper-cased).
bool IsOwnToolLine(const std::string& L) {
    size_t i = 1;
    while (i < L.size() && L[i] >= '0' && L[i] <= '9') ++i;
    return L.size() > 1 && L[0] == 'T' && i > 1 && L.compare(i, 6, " VRTAK") == 0;
}

void NothingRead(const std::string& FileName, TReadResult& R) {
    WriteLog("Err:FAILED Load DRL, no hole read");
    R.Problem("Ze souboru " + FileName + " nebyla načtena žádná díra");
}

// A drill file without its program end (M30) may be a copy cut short: what was read
// is kept and the user told, with the unfinished last line left out (CutLine, 0 for none).
void TellCutShort(const std::string& FileName, int CutLine, const std::string& CutText, const std::string& Rest,
                  TReadResult& R) {
    R.CutShort = true;
    std::string cut = "Vrtací soubor " + FileName + " končí bez konce programu (M30), může být useknutý";
    if (CutLine) cut += "; neúplný poslední řádek " + std::to_string(CutLine) + " (" + CutText + ") vynechán";
    WriteLog("Err:DRL file ends without M30, may be cut short" +
             (CutLine ? ", last line " + std::to_string(CutLine) + " left out" : std::string()));
    R.Problem(cut + Rest, CutLine);
}

// Slots and routes as polylines on their tool's layer, so that its tool mills them; a
// route longer than the object builder holds goes on as a new polyline.
void AddPaths(const std::vector<TExcPath>& Paths, TObjHeader*& First, TObjHeader*& Last, Osy& Min, Osy& Max) {
    constexpr int32_t MaxBuildSegs = 33299;
    for (const TExcPath& p : Paths) {
        TObjHeader* const before = Last;
        StartObj(p.Start);
        for (const TExcSeg& s : p.Segs) {
            if (BuildSegCount() >= MaxBuildSegs) {
                const Osy at = BuildLastPt();
                MakeObj(LayerOfTool(p.Tool), First, Last);
                StartObj(at);
            }
            AddSeg(s.End, s.Alfa, CoordTol);
        }
        MakeObj(LayerOfTool(p.Tool), First, Last);
        for (TObjHeader* o = before ? before->Next : First; o; o = o->Next) {
            Osy a, b;
            EnvelopeObj(o, a, b);
            Min = Osy{std::min(Min.x, a.x), std::min(Min.y, a.y)};
            Max = Osy{std::max(Max.x, b.x), std::max(Max.y, b.y)};
        }
    }
}

// The number format the parameter file beside drill data without a header declares
// (none when there is no such file); a value of it that does not read is named.
TExcDeclared ParamsBeside(const std::string& FileName, const std::string& Bytes, TReadResult& R) {
    if (HasExcHeader(Bytes)) return {};
    const std::filesystem::path dir = std::filesystem::path(FileName).parent_path();
    for (const char* name : {ExcParamFileName, "NC_PARAM.TXT"}) {
        const std::string path = (dir / name).string();
        std::string text;
        const TInputFile f = ReadInputFile(path, MaxExcParamBytes, text);
        if (f.State == TInputState::Missing) continue;
        if (f.State != TInputState::Ok) {
            WriteLog("Err:DRL parameter file not read (" + path + ")");
            R.Problem("Soubor parametrů " + path + " vedle vrtacího souboru nelze přečíst, formát čísel z něj nepoužit");
            return {};
        }
        TExcDeclared d = ReadExcParams(text, name);
        if (!d.Bad.empty()) {
            std::string bad;
            for (const std::string& b : d.Bad) bad += (bad.empty() ? "" : "; ") + b;
            WriteLog("Err:DRL parameter file, " + std::to_string(d.Bad.size()) + " values not read (" + path + ")");
            R.Problem("Soubor parametrů " + path + " vedle vrtacího souboru: hodnoty, které nelze přečíst, nepoužity: " +
                      bad);
        }
        return d;
    }
    return {};
}

// Drill files of PCB programs: the holes as points on their tool's layers, the
// diameters in the log and the message, or the reason the file was refused.
void LoadExcellon(const std::string& FileName, const std::string& Bytes, const TObjHeader* Drawing, TReadResult& R,
                  bool AssumeUnits = false) {
    Osy &Min = R.Min, &Max = R.Max;
    // Shown from the parsing on; Escape there imports nothing.
    TWork work("IMPORT");
    const TExcDeclared declared = ParamsBeside(FileName, Bytes, R);
    const TExcResult r = ReadExcellon(Bytes, AssumeUnits, &declared);
    if (work.Stopped()) return ImportStopped("DRL", R);
    if (!r.Ok) {
        WriteLog("Err:FAILED Load DRL, " + r.Why);
        R.Problem("Vrtací soubor " + FileName + " " + r.WhyUser + ", nenačten");
        return;
    }
    // What the holes and routes bring to each layer, told against the drawing as it is
    // before they join it.
    std::vector<TDrillPiece> pieces;
    {
        const auto diameter = [&r](int Tool) -> Extended {
            for (const TExcTool& t : r.Tools)
                if (t.Number == Tool) return t.DiameterMm;
            return 0;
        };
        for (const TExcHole& h : r.Holes) pieces.push_back({LayerOfTool(h.Tool), diameter(h.Tool), h.At, true});
        for (const TExcPath& p : r.Paths) pieces.push_back({LayerOfTool(p.Tool), diameter(p.Tool), p.Start, false});
    }
    const TDrillReport layers = DrillLayerReport(pieces, Drawing);
    TObjHeader *first = nullptr, *last = nullptr;
    for (size_t i = 0; i < r.Holes.size(); ++i) {
        const TExcHole& h = r.Holes[i];
        if ((i & 1023) == 0 && !work.Step(int64_t(i), int64_t(r.Holes.size()))) {
            FreeObjList(first, last);
            return ImportStopped("DRL", R);
        }
        EnPoint.Add(h.At, LayerOfTool(h.Tool), first, last);
        Min = Osy{std::min(Min.x, h.At.x), std::min(Min.y, h.At.y)};
        Max = Osy{std::max(Max.x, h.At.x), std::max(Max.y, h.At.y)};
    }
    AddPaths(r.Paths, first, last, Min, Max);
    R.Take(first, last);
    std::string log, user;
    for (const TExcTool& t : r.Tools) {
        log += " T" + std::to_string(t.Number) + " " + Mm(t.DiameterMm, 3, false) + " mm";
        user += (user.empty() ? "" : ", ") + std::string("T") + std::to_string(t.Number) + " " +
                Mm(t.DiameterMm, 3, true) + " mm";
    }
    if (!r.FormatFrom.empty()) WriteLog("Sys:DRL units or number format from " + r.FormatFrom);
    WriteLog(std::string("Sys:Load DRL ") + (r.Metric ? "METRIC " : "INCH ") + r.Format + ", " +
             std::to_string(r.Holes.size()) + " holes, " +
             (r.Paths.empty() ? "" : std::to_string(r.Paths.size()) + " slots and routes, ") + "tools" + (log.empty() ? " none" : log) + ", " +
             std::to_string(r.Skipped) + " commands skipped");
    for (const std::string& l : layers.Log) WriteLog(l);
    if (r.Holes.empty() && r.Paths.empty()) {
        NothingRead(FileName, R);
        return;
    }
    // The units the holes were read in, each switch of them with its line.
    std::string units = r.Metric ? "mm" : "palce";
    if (!r.FormatFrom.empty()) {
        const std::string digits = r.Format.substr(0, r.Format.find(' '));
        units += ", formát " + (r.Format == "decimal" ? std::string("desetinných čísel") : digits) + " podle souboru " +
                 r.FormatFrom;
    }
    for (const auto& [line, metric] : r.UnitChanges)
        units += ", od řádku " + std::to_string(line) + (metric ? " mm" : " palce");
    std::string msg = "Ze souboru " + FileName + " načteno děr: " + std::to_string(r.Holes.size()) + " (" + units + ")";
    if (!r.Paths.empty()) msg += "; drážek a frézovaných obrysů: " + std::to_string(r.Paths.size());
    if (!user.empty()) msg += "; nástroje: " + user;
    if (r.Skipped) msg += "; vynecháno příkazů: " + std::to_string(r.Skipped);
    if (r.BadLines) {
        WriteLog("Err:DRL " + std::to_string(r.BadLines) + " lines with a malformed number left out");
        msg += "; vynechané řádky s chybným číslem (" + std::to_string(r.BadLines) + "): " + r.BadNames;
    }
    if (r.AfterEnd) {
        WriteLog("Err:DRL " + std::to_string(r.AfterEnd) + " lines with holes after the program end not read");
        msg += "; za koncem programu (M30) nenačteno řádků s dírami: " + std::to_string(r.AfterEnd);
    }
    if (!layers.User.empty()) msg += "\r\n" + layers.User;
    if (r.Headerless && (r.UnitsAssumed || r.DigitsAssumed)) {
        // Another program keeps these in a file beside the drill file: what the reading
        // took is said, so that a board of a wrong size is not taken for the right one.
        const std::string units = r.Metric ? "milimetrech" : "palcích";
        WriteLog("Err:DRL file without a header, read " + std::string(r.UnitsAssumed ? "in inches by default" : "") +
                 (r.UnitsAssumed && r.DigitsAssumed ? ", " : "") + (r.DigitsAssumed ? "digits " + r.Format : ""));
        R.Problem("Vrtací soubor " + FileName + " nemá hlavičku s " +
                  (r.UnitsAssumed ? std::string("jednotkami a formátem čísel") : std::string("formátem čísel")) +
                  " (jiné programy je ukládají do souboru parametrů vedle něj, " + ExcParamFileName + "); čten v " + units +
                  (r.DigitsAssumed ? ", formát " + r.FormatUser : std::string()) +
                  ". Nesedí-li rozměry, uložte vrtací data s hlavičkou (M48).");
    }
    if (!r.Ended) {
        // A copy cut short reads as a whole file otherwise: what was read is kept and
        // shown, and the user is told it may not be all.
        TellCutShort(FileName, r.CutLine, r.CutText, ".\r\n" + msg, R);
        return;
    }
    // Lines left out make the reading partial: no success is told.
    if (r.BadLines)
        R.Problem(msg);
    else
        R.Summary = msg;
}

}  // namespace

TReadResult LoadDrl(const std::string& FileName, bool OwnLayout, const TObjHeader* Drawing) {
    WriteLog("Sys:Load DRL Start (" + FileName + ")");
    TReadResult R;
    Osy &Min = R.Min, &Max = R.Max;
    std::string bytes;
    if (!ReadImportFile(FileName, MaxDrillBytes, "DRL", "Err:FAILED Load DRL, file not exist", bytes, R)) {
        WriteLog("Sys:Load DRL End");
        return R;
    }
    if (!TextToRead(FileName, bytes, "DRL", R) || !NotGerber(FileName, bytes, "DRL", "vrtací data", R)) {
        WriteLog("Sys:Load DRL End");
        return R;
    }
    if (LineEndsToLf(bytes)) WriteLog("Sys:DRL lines end with CR alone, read as lines");
    // An editor's byte order mark before the first line is no part of it.
    DropUtf8Mark(bytes);
    const bool excellon = IsExcellon(bytes);
    if (excellon || IsHeaderlessExcellon(bytes)) {
        // Without any header the units are those drill files take by default, and said.
        LoadExcellon(FileName, bytes, Drawing, R, !excellon);
        WriteLog("Sys:Load DRL End");
        return R;
    }
    if (!OwnLayout) {
        WriteLog("Err:FAILED Load DRL, no drill data (no M48 header, units or tool diameters)");
        R.Problem("Soubor " + FileName + " neobsahuje vrtací data (chybí hlavička M48, jednotky i průměry nástrojů), nenačten");
        WriteLog("Sys:Load DRL End");
        return R;
    }
    TObjHeader *first = nullptr, *last = nullptr;
    Osy at{0, 0};
    uint8_t layer = 68;
    bool body = false, ended = false;
    const std::vector<std::string> lines = SplitTextLines(bytes);
    // The program's own files end with M30 and a line end; a last line without its line
    // end may have lost its last digits.
    const bool lastOpen = !bytes.empty() && bytes.back() != '\n';
    size_t cutLine = 0;
    std::string cutText;
    // Lines whose coordinate does not read, left out and named.
    int bad = 0;
    std::string badNames;
    // Whether the file begins as this program writes it: a tool line or the "%". Its
    // first line, for the user when it does not.
    bool own = false;
    std::string firstLine;
    for (size_t k = 0; k < lines.size(); ++k) {
        std::string line = Trimmed(lines[k]);
        for (char& c : line)
            if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
        if (k == 0) {
            own = line == "%" || IsOwnToolLine(line);
            // Shown as its ASCII: the file's code page is not known.
            for (const char c : Trimmed(lines[k]).substr(0, 40)) firstLine += c >= ' ' && c < 127 ? c : '?';
        }
        if (line == "M30" && body) ended = true;
        if (lastOpen && k + 1 == lines.size() && !ended) {
            cutLine = k + 1;
            cutText = line;
            break;
        }
        if (!body) {
            body = line == "%";
            continue;
        }
        if (!line.empty() && line[0] == 'T') layer = ToolLayer(line.substr(1));
        Osy next = at;
        const bool hasX = AxisValue(line, 'X', next.x), hasY = AxisValue(line, 'Y', next.y);
        // A tool line's text is its own: "TX" names tool layer 16.
        const bool tool = !line.empty() && line[0] == 'T';
        const bool badX = !hasX && line.find('X') != std::string::npos;
        if (!tool && (badX || (!hasY && line.find('Y') != std::string::npos))) {
            // A coordinate that does not read is not guessed at: the line places nothing.
            NameBadLine(bad, badNames, int(k + 1), line);
            continue;
        }
        if (hasX) at.x = next.x / 100;
        if (hasY) at.y = next.y / 100;
        if (!hasX && !hasY) continue;
        EnPoint.Add(at, layer, first, last);
        Min = Osy{std::min(Min.x, at.x), std::min(Min.y, at.y)};
        Max = Osy{std::max(Max.x, at.x), std::max(Max.y, at.y)};
    }
    R.Take(first, last);
    std::string left;
    if (bad) {
        WriteLog("Err:DRL " + std::to_string(bad) + " lines with a malformed number left out");
        left = "; vynechané řádky s chybným číslem (" + std::to_string(bad) + "): " + badNames;
    }
    if (!own && R.First) {
        // Nothing in the file gives its units or digits: the numbers were read as this
        // program writes them, which the user is told, so that a board of another size
        // is not taken for the right one.
        WriteLog("Err:DRL file does not begin as the program's own, read in hundredths of a millimetre");
        R.Problem("Vrtací soubor " + FileName + " nezačíná jako vrtací data tohoto programu (řádek 1: " + firstLine +
                      ") a neuvádí jednotky ani formát čísel: souřadnice jsou čteny jako setiny milimetru. Nesedí-li "
                      "rozměry, vrtací data jsou v jiném formátu.",
                  1);
    }
    if (own && !ended) {
        // A copy of the program's own file cut short, in its holes or in its tool table.
        if (!R.First) WriteLog("Err:FAILED Load DRL, no hole read");
        TellCutShort(FileName, int(cutLine), cutText,
                     left + (R.First ? "." : "; nebyla z něj načtena žádná díra."), R);
    } else if (!R.First) {
        NothingRead(FileName, R);
        if (bad) R.Problems.back().Text += left;
    } else if (!ended) {
        TellCutShort(FileName, int(cutLine), cutText, left + ".", R);
    } else if (bad) {
        R.Problem("Ze souboru " + FileName + " načteno děr: " + std::to_string(CountObjs(R.First)) + left);
    }
    WriteLog("Sys:Load DRL End");
    return R;
}
