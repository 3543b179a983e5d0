#include "cam/CamOpFile.h"

#include <algorithm>
#include <charconv>
#include <iterator>
#include <cstdlib>
#include <cmath>
#include <limits>
#include <string_view>
#include <vector>

#include "cam/CamOpList.h"
#include "core/Glob.h"
#include "core/Global.h"
#include "core/NumberGrammar.h"
#include "core/ProgramText.h"
#include "core/ReadNotes.h"
#include "core/SetCfg.h"
#include "core/TextFile.h"
#include "core/UniLog.h"

namespace {

constexpr int ParCount = 25;

std::string B(bool V) { return V ? "TRUE" : "FALSE"; }
// The plain decimal text (no exponent: the reader takes "-" as an operator) of X
// rounded to Digits significant digits.
std::string PlainDigits(Extended X, int Digits) {
    char buf[64];
    const auto r = std::to_chars(buf, buf + sizeof buf, X, std::chars_format::scientific, Digits - 1);
    const std::string sci(buf, r.ptr);  // "-d.ddde+XX"
    const bool neg = sci[0] == '-';
    const size_t e = sci.find('e');
    const int exp10 = std::atoi(sci.c_str() + e + 1);
    std::string digits;
    for (size_t i = neg ? 1 : 0; i < e; ++i)
        if (sci[i] >= '0' && sci[i] <= '9') digits += sci[i];
    while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
    std::string s;
    if (exp10 >= 0) {
        const size_t intLen = size_t(exp10) + 1;
        s = digits.size() <= intLen ? digits + std::string(intLen - digits.size(), '0')
                                    : digits.substr(0, intLen) + "." + digits.substr(intLen);
    } else {
        s = "0." + std::string(size_t(-exp10 - 1), '0') + digits;
    }
    return neg ? "-" + s : s;
}

// A parameter in the user's decimal separator with the fewest significant digits
// (at least 15) that read back to exactly the same value.
std::string R(Extended V) {
    if (!std::isfinite(V)) return "0";
    if (V == 0) return "0";
    std::string s;
    // 21 digits hold every 80-bit value, 36 every 128-bit one.
    for (int digits = 15; digits <= std::numeric_limits<Extended>::max_digits10; ++digits) {
        s = PlainDigits(V, digits);
        if (const TNumberRead back = ReadNumberText(s); back.Ok() && back.Value == V) break;
    }
    const char sep = CfgDecimalSeparator();
    for (char& c : s)
        if (c == '.') c = sep;
    return s;
}

// Each field reader is false when the text is not a value of its field, which then keeps
// its value (a flag reads as false). Numbers by the program's one grammar; a whole field
// takes a whole number within its range (a fraction is no value of it).
template <typename T>
[[nodiscard]] bool IntField(const std::string& S, T& Field, Extended Lo, Extended Hi) {
    const TNumberRead r = ReadWholeText(S);
    if (!r.Ok() || !(r.Value >= Lo && r.Value <= Hi)) return false;
    Field = T(r.Value);
    return true;
}
[[nodiscard]] bool RealField(const std::string& S, Extended& Field) {
    const TNumberRead r = ReadNumberText(S);
    if (!r.Ok()) return false;
    Field = r.Value;
    return true;
}
[[nodiscard]] bool BoolField(const std::string& S, bool& Field) {
    Field = UpCaseStr(S) == "TRUE";
    return Field || UpCaseStr(S) == "FALSE";
}

std::string ParLine(const TCamOp& Op) {
    const std::vector<std::string> v = {
        B(Op.Inside), B(Op.Outside), B(Op.Revers), B(Op.Sousledne), B(Op.TgIn), B(Op.TgOut),
        R(Op.TgUhel), R(Op.TgPolomer), R(Op.Pridavek), B(Op.Fillet), B(Op.Corner3D), R(Op.Corner3DUhel),
        std::to_string(Op.FillType), std::to_string(Op.Strategy), R(Op.ThinError), R(Op.AllError),
        B(Op.Crossing), R(Op.MFillUhel), R(Op.MFillPresah), R(Op.MfillPridavek), R(Op.RFillUhel),
        R(Op.RFillPresah), R(Op.RFillPridavek), R(Op.Depth), std::to_string(Op.EdgeMode)};
    std::string s;
    for (size_t i = 0; i < v.size(); ++i) s += (i ? ";" : "") + v[i];
    return s;
}

// The text of field K (from 0) of a parameters line.
std::string FieldText(const std::string& Value, size_t K) {
    size_t from = 0;
    for (size_t k = 0; k < K && from != std::string::npos; ++k) {
        from = Value.find(';', from);
        if (from != std::string::npos) ++from;
    }
    if (from == std::string::npos) return {};
    const size_t end = K + 1 < size_t(ParCount) ? Value.find(';', from) : std::string::npos;
    return Value.substr(from, end == std::string::npos ? end : end - from);
}

// The parameters of the line in their order, as many as it holds (its last field is
// the rest of the line only when it is the 25th). Bad: the numbers (from 1) of the fields
// whose text is no value of theirs; the count of fields is returned.
size_t ReadPar(const std::string& Value, TCamOp& Op, std::vector<size_t>& Bad) {
    std::vector<std::string> f;
    size_t start = 0;
    for (int i = 0; i < ParCount - 1; ++i) {
        const size_t sc = Value.find(';', start);
        if (sc == std::string::npos) break;
        f.push_back(Value.substr(start, sc - start));
        start = sc + 1;
    }
    f.push_back(Value.substr(start));
    const size_t count = f.size() < size_t(ParCount) ? f.size() : f.size() + size_t(std::count(f.back().begin(), f.back().end(), ';'));
    // A shorter line's last field may be cut: it is not read.
    const size_t read = f.size() < size_t(ParCount) ? f.size() - 1 : f.size();
    auto field = [&](size_t k, bool Ok) {
        if (!Ok) Bad.push_back(k + 1);
    };
    using TReadOne = bool (*)(const std::string&, TCamOp&);
    static const TReadOne Fields[ParCount] = {
        [](const std::string& S, TCamOp& O) { return BoolField(S, O.Inside); },
        [](const std::string& S, TCamOp& O) { return BoolField(S, O.Outside); },
        [](const std::string& S, TCamOp& O) { return BoolField(S, O.Revers); },
        [](const std::string& S, TCamOp& O) { return BoolField(S, O.Sousledne); },
        [](const std::string& S, TCamOp& O) { return BoolField(S, O.TgIn); },
        [](const std::string& S, TCamOp& O) { return BoolField(S, O.TgOut); },
        [](const std::string& S, TCamOp& O) { return RealField(S, O.TgUhel); },
        [](const std::string& S, TCamOp& O) { return RealField(S, O.TgPolomer); },
        [](const std::string& S, TCamOp& O) { return RealField(S, O.Pridavek); },
        [](const std::string& S, TCamOp& O) { return BoolField(S, O.Fillet); },
        [](const std::string& S, TCamOp& O) { return BoolField(S, O.Corner3D); },
        [](const std::string& S, TCamOp& O) { return RealField(S, O.Corner3DUhel); },
        [](const std::string& S, TCamOp& O) { return IntField(S, O.FillType, 0, 255); },
        [](const std::string& S, TCamOp& O) { return IntField(S, O.Strategy, 0, 255); },
        [](const std::string& S, TCamOp& O) { return RealField(S, O.ThinError); },
        [](const std::string& S, TCamOp& O) { return RealField(S, O.AllError); },
        [](const std::string& S, TCamOp& O) { return BoolField(S, O.Crossing); },
        [](const std::string& S, TCamOp& O) { return RealField(S, O.MFillUhel); },
        [](const std::string& S, TCamOp& O) { return RealField(S, O.MFillPresah); },
        [](const std::string& S, TCamOp& O) { return RealField(S, O.MfillPridavek); },
        [](const std::string& S, TCamOp& O) { return RealField(S, O.RFillUhel); },
        [](const std::string& S, TCamOp& O) { return RealField(S, O.RFillPresah); },
        [](const std::string& S, TCamOp& O) { return RealField(S, O.RFillPridavek); },
        [](const std::string& S, TCamOp& O) { return RealField(S, O.Depth); },
        [](const std::string& S, TCamOp& O) { return IntField(S, O.EdgeMode, 0, 255); },
    };
    for (size_t k = 0; k < read; ++k) field(k, Fields[k](f[k], Op));
    return count;
}

// "CAMOPLIST" as the line's key: before any "=", spaces around it left out, letters of
// either case.
bool IsSectionStart(std::string_view Line) {
    static constexpr std::string_view Name = "CAMOPLIST";
    // Every line before the section comes here: most are refused by their first letter,
    // before their "=" is looked for.
    size_t b = 0;
    while (b < Line.size() && Line[b] == ' ') ++b;
    if (b == Line.size() || (Line[b] | 0x20) != 'c') return false;
    return SameUpper(SplitKeyValue(Line, JobKeyForm).Key, Name);
}

}  // namespace

namespace {

std::string CamOpsText() {
    std::vector<std::string> lines{"CAMOPLIST"};
    const int cnt = std::clamp<int>(OpList.CamCnt, 0, MaxCamOps);
    for (int i = 0; i < cnt; ++i) {
        const TCamOp& op = OpList.Cam[i];
        // The file is 8-bit text in the code page, as the rest of the job file.
        lines.push_back("  OpName=" + Utf8ToCp1250(op.Name));
        lines.push_back("  OpStatus=" + std::to_string(op.Status));
        lines.push_back("  OpMID=" + std::to_string(op.MasterOp));
        lines.push_back("  OpType=" + std::to_string(op.OpType));
        lines.push_back("  OpLa1=" + std::to_string(op.La1));
        lines.push_back("  OpLa2=" + std::to_string(op.La2));
        // Only an operation whose paths stay as made has the line: other jobs are
        // written as before. A fifth field 1: its sources changed since its paths were
        // made (absent in files written before, read as not changed).
        if (op.Fixed)
            lines.push_back("  OpFixed=" + R(op.MadeDist1) + ";" + R(op.MadeDepth1) + ";" + R(op.MadeDist2) + ";" +
                            R(op.MadeDepth2) + (op.SourcesEdited ? ";1" : ""));
        lines.push_back("  OpPar=" + ParLine(op));
    }
    lines.push_back("ENDCAMOPLIST");
    return JoinTextLines(lines);
}

}  // namespace

bool AppendCamOps(const std::string& FileName, std::string& Out) {
    WriteLog("Sys:Save Ops Start (" + FileName + ")");
    Out += CamOpsText();
    WriteLog("Sys:Save Ops End");
    return true;
}

bool FileToCamOps(const std::string& FileName) {
    std::vector<std::string> lines;
    if (!TextFileExists(FileName) || !ReadTextLines(FileName, lines)) {
        WriteLog("Sys:Load Ops Start (" + FileName + ")");
        WriteLog("Err:FAILED Load Ops, file not found");
        WriteLog("Sys:Load Ops End");
        return false;
    }
    return LinesToCamOps(FileName, LineViews(lines));
}

namespace {

// The lines of an operation, as the writer writes them, and their keys upper-cased as
// the reading compares them.
enum TOpKey { okName, okStatus, okMID, okType, okLa1, okLa2, okPar, okCount };
constexpr const char* OpKeys[okCount] = {"OpName", "OpStatus", "OpMID", "OpType", "OpLa1", "OpLa2", "OpPar"};
constexpr const char* OpKeysUpper[okCount] = {"OPNAME", "OPSTATUS", "OPMID", "OPTYPE", "OPLA1", "OPLA2", "OPPAR"};

// The value an operation keeps for a line of Key it lacks, as the user reads it.
std::string KeptValue(const TCamOp& Op, int Key) {
    switch (Key) {
        case okName: return "„" + Op.Name + "“";
        case okStatus: return std::to_string(Op.Status);
        case okMID: return std::to_string(Op.MasterOp);
        case okType: return std::to_string(Op.OpType);
        case okLa1: return std::to_string(Op.La1);
        case okLa2: return std::to_string(Op.La2);
        default: return "výchozí";
    }
}

}  // namespace

bool LinesToCamOps(const std::string& FileName, const TLineViews& Lines, TReadNotes* Notes) {
    return LinesToCamOps(FileName, Lines, Notes, OpList, Glob.AutoLayNum);
}

bool LinesToCamOps(const std::string& FileName, const TLineViews& Lines, TReadNotes* Notes, TOpList& Ops,
                   bool AutoLayNum) {
    WriteLog("Sys:Load Ops Start (" + FileName + ")");
    // The lines before the section (the whole drawing in a job without one) are looked
    // at where they are; only the section's own lines are copied.
    size_t first = 0;
    for (; first < Lines.size(); ++first) {
        // IsSectionStart's first test in place: it refuses nearly every line.
        if ((FirstAfterIndent(Lines[first]) | 0x20) == 'c' && IsSectionStart(Lines[first])) break;
    }
    // A line is looked at where it is (the one line rule left no CR in it), and a value
    // is made into a text only for a key that takes it.
    // The lines of the operation being read, and where it started.
    uint32_t seen = 0;
    std::string_view opFirst;
    bool ended = false;
    auto note = [&](std::string_view At, std::string Text) {
        if (Notes) Notes->AddAt(At, std::move(Text));
    };
    auto opName = [&](const TCamOp& Op) { return "operace " + std::to_string(Ops.CamCnt) + " „" + Op.Name + "“"; };
    // The operation read ends: it is counted, and the lines it lacks are told.
    auto finish = [&] {
        if (Notes && Notes->Whole)
            for (int m = 0; m < okCount; ++m)
                if (!(seen & (1u << m)))
                    note(opFirst, "chybí řádek " + std::string(OpKeys[m]) + "= " + opName(Ops.Cam[Ops.CamCnt]) +
                                      ": vzato " + (m == okPar ? std::string("výchozí nastavení operace")
                                                               : KeptValue(Ops.Cam[Ops.CamCnt], m)));
        seen = 0;
        ++Ops.CamCnt;
    };
    for (size_t at = first + 1; at < Lines.size(); ++at) {
        const std::string_view l = Lines[at];
        const std::string_view raw = l;
        // The key: before "=" (the whole line without one), spaces around it left out.
        const TKeyValue kv = SplitKeyValue(l, JobKeyForm);
        const std::string_view key = kv.Key;
        const std::string value(kv.Value);
        if (SameUpper(key, "ENDCAMOPLIST")) {
            ended = true;
            break;
        }
        // The list holds at most MaxCamOps operations: further ones are not read.
        if (Ops.CamCnt < 0 || Ops.CamCnt >= MaxCamOps) {
            note(raw, "seznam operací má více než " + std::to_string(MaxCamOps) + " operací: další vynechány");
            ended = true;
            break;
        }
        if (SameUpper(key, "OPFIXED") && kv.HasValue) {
            // The paths stay as made whatever the values read: a value that does not
            // read leaves "no tool", which no tool of the layer matches.
            TCamOp& op = Ops.Cam[Ops.CamCnt];
            if (!seen) opFirst = raw;
            op.Fixed = true;
            Extended* made[] = {&op.MadeDist1, &op.MadeDepth1, &op.MadeDist2, &op.MadeDepth2};
            std::string bad;
            size_t from = 0;
            for (size_t m = 0; m < std::size(made); ++m) {
                const size_t sc = from == std::string::npos ? from : value.find(';', from);
                const std::string f = from == std::string::npos ? std::string() : value.substr(from, sc == std::string::npos ? sc : sc - from);
                *made[m] = -1;
                if (from == std::string::npos || !RealField(f, *made[m])) bad += (bad.empty() ? "" : ", ") + std::to_string(m + 1) + ".";
                from = sc == std::string::npos ? sc : sc + 1;
            }
            if (!bad.empty() && Notes)
                note(raw, "řádek OpFixed= " + opName(op) + ": pole nelze přečíst: " + bad +
                              ", dráhy operace budou hlášeny jako vytvořené pro jiný nástroj");
            // Whether its sources changed since: absent in older files (not changed); a
            // value other than 0 or 1 is taken as changed, so that the operation is named
            // as out of date rather than cut silently.
            op.SourcesEdited = false;
            if (from != std::string::npos) {
                const std::string f = value.substr(from);
                op.SourcesEdited = f != "0";
                if (f != "0" && f != "1" && Notes)
                    note(raw, "řádek OpFixed= " + opName(op) + ": pole nelze přečíst: 5. („" + Notes->Utf8Text(raw, f) +
                                  "“), operace bude hlášena jako neaktuální, její zdroje se změnily");
            }
            continue;
        }
        int k = 0;
        while (k < okCount && !SameUpper(key, OpKeysUpper[k])) ++k;
        if (k == okCount || !kv.HasValue) {
            if (!key.empty() && Notes) note(raw, Notes->Quoted(raw) + " nerozpoznán: řádek vynechán");
            continue;
        }
        // A name while an operation is read starts the next one: the one read lacks its
        // parameters line, which ends every operation.
        if (k == okName && (seen & (1u << okName)) && Notes && Notes->Whole) {
            finish();
            if (Ops.CamCnt >= MaxCamOps) {
                note(raw, "seznam operací má více než " + std::to_string(MaxCamOps) + " operací: další vynechány");
                ended = true;
                break;
            }
        }
        TCamOp& op = Ops.Cam[Ops.CamCnt];
        if (!seen) opFirst = raw;
        seen |= 1u << k;
        bool ok = true;
        // The line's code page decides (the value is a copy of a part of it).
        if (k == okName) op.Name = Notes ? Notes->Utf8Text(raw, value) : Cp1250ToUtf8(value);
        else if (k == okStatus) ok = IntField(value, op.Status, 0, 255);
        else if (k == okMID) ok = IntField(value, op.MasterOp, -1, MaxCamOps - 1);
        else if (k == okType) ok = IntField(value, op.OpType, 0, 1e9L);
        else if (k == okLa1) ok = IntField(value, op.La1, 0, 64);
        else if (k == okLa2) ok = IntField(value, op.La2, 0, 64);
        if (!ok && Notes) note(raw, Notes->Quoted(raw) + " nelze přečíst: " + opName(op) + " má " + KeptValue(op, k));
        if (k != okPar) continue;
        std::vector<size_t> bad;
        const size_t fields = ReadPar(value, op, bad);
        if (Notes) {
            if (fields != size_t(ParCount))
                note(raw, "řádek OpPar= " + opName(op) + " má " + std::to_string(fields) + " polí z " +
                              std::to_string(ParCount) + (fields < size_t(ParCount) ? ": pole od " + std::to_string(fields) +
                                                                                          ". dál mají výchozí hodnoty"
                                                                                    : ": pole navíc vynechána"));
            // Each field that did not read, with what was written and the value it has.
            const std::string written = ParLine(op);
            std::vector<std::string_view> taken;
            for (size_t from = 0;;) {
                const size_t sc = written.find(';', from);
                taken.push_back(std::string_view(written).substr(from, sc == std::string::npos ? sc : sc - from));
                if (sc == std::string::npos) break;
                from = sc + 1;
            }
            std::string list;
            for (size_t b : bad)
                list += std::string(list.empty() ? "" : ", ") + std::to_string(b) + ". („" +
                        Notes->Utf8Text(raw, FieldText(value, b - 1)) + "“): vzato " +
                        std::string(b - 1 < taken.size() ? taken[b - 1] : "?");
            if (!list.empty()) note(raw, "řádek OpPar= " + opName(op) + ": pole nelze přečíst: " + list);
        }
        finish();
    }
    if (Notes && Notes->Whole && first < Lines.size()) {
        if (seen && Ops.CamCnt < MaxCamOps) finish();
        if (!ended) note(Lines.back(), "oddíl CAMOPLIST nemá koncový řádek ENDCAMOPLIST");
    }
    if (AutoLayNum) {
        int maxLa = 0;
        for (int i = 0; i < std::clamp<int>(Ops.CamCnt, 0, MaxCamOps); ++i)
            maxLa = std::max({maxLa, Ops.Cam[i].La1, Ops.Cam[i].La2});
        Ops.LastLa = maxLa > 0 ? maxLa : 1;
    }
    WriteLog("Sys:Load Ops End");
    return true;
}
