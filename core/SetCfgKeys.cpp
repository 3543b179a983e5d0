#include "core/SetCfgKeys.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <numbers>

#include "core/Glob.h"
#include "core/Global.h"
#include "core/NumberGrammar.h"
#include "core/ParText.h"
#include "core/ReadNotes.h"
#include "core/SetCfg.h"

TCfgTarget LiveCfg() { return {&Glob, &TextStyle, &DimTextStyle}; }

void* TCfgKey::At(const TCfgTarget& T) const {
    char* const base = Base == 0 ? reinterpret_cast<char*>(T.G)
                       : Base == 1 ? reinterpret_cast<char*>(T.Text)
                                   : reinterpret_cast<char*>(T.Dim);
    return base + Offset;
}

namespace {

constexpr Extended DegToRad = std::numbers::pi_v<Extended> / 180;

void AppendBool(TCfgOut& o, bool b) {
    if (b) o.Add("TRUE", 4);
    else o.Add("FALSE", 5);
}
// Numbers are written where they end up, not copied there from the stack.
void AppendInt(TCfgOut& o, int32_t v) {
    char* const at = o.Space(16);
    o.Took(size_t(std::to_chars(at, at + 16, v).ptr - at));
}
void AppendReal(TCfgOut& o, long double v) { o.Took(CfgRegionalRealChars(v, o.Space(CfgRealRoom))); }
void AppendFileReal(TCfgOut& o, Extended v) {
    if (const size_t n = ExtToChars(v, o.Space(ExtCharsRoom))) o.Took(n);
    else o.Add(ExtToStr(v));
}
bool ReadBool(std::string_view v) {
    if (v.size() != 4) return false;
    for (size_t i = 0; i < 4; ++i)
        if ((v[i] >= 'a' && v[i] <= 'z' ? char(v[i] - 'a' + 'A') : v[i]) != "TRUE"[i]) return false;
    return true;
}
// A switch's value as written: TRUE or FALSE, in any case.
bool BoolWord(std::string_view v) { return ReadBool(v) || SameUpper(v, "FALSE"); }
// A text of the block as UTF-8.
std::string TextIn(std::string_view v, const TCfgReadState& St) {
    return St.Notes ? St.Notes->Utf8Text(v) : Cp1250ToUtf8(std::string(v));
}

// The block writes reals through a double, rounded to 15 digits: a number beyond the
// double range could not be written back, nor could one whose rounding passes the
// largest double, so both are refused like any other text that is no number.
constexpr Extended MaxCfgNumber = 1e308L;
[[nodiscard]] bool CfgNumber(std::string_view v, Extended& x) {
    const TNumberRead r = ReadNumberText(v);
    if (!r.Ok() || !(std::fabs(r.Value) <= MaxCfgNumber)) return false;
    x = r.Value;
    return true;
}
// The largest float setting: its 15-digit text stays below the largest float.
constexpr float MaxCfgSingle = 3.4e38f;

// "0." + n zeros -> n (the characters after the last ".").
void AppendDigitCount(TCfgOut& o, const std::string& pattern) {
    size_t dot = pattern.rfind('.');
    size_t n = dot == std::string::npos ? pattern.size() : pattern.size() - 1 - dot;
    AppendInt(o, int32_t(n));
}

[[nodiscard]] bool ReadDigits(std::string_view v, int maxDigits, std::string& pattern) {
    Extended x;
    if (!CfgNumber(v, x)) return false;
    if (x < 1) x = 1;
    if (x > maxDigits) x = maxDigits;
    int n = int(std::nearbyint(double(x)));  // halves to the even neighbour
    pattern = "0." + std::string(size_t(n), '0');
    return true;
}

using Keys = std::vector<TCfgKey>;

// The entry's setting in a target (the one read into, St.To), as its type.
template <class T>
T& F(const TCfgKey& e, const TCfgTarget& t) {
    return *static_cast<T*>(e.At(t));
}
template <class T>
T& F(const TCfgKey& e, TCfgReadState& St) {
    return F<T>(e, St.To);
}

// Where a field of the live record or of a live text style lies, as any target's.
template <class T>
void Locate(TCfgKey& e, T& field) {
    const auto* f = reinterpret_cast<const char*>(&field);
    const auto within = [f](const auto& Whole) {
        const auto* b = reinterpret_cast<const char*>(&Whole);
        return f >= b && f < b + sizeof Whole;
    };
    e.HasField = true;
    const TCfgTarget live = LiveCfg();
    if (within(*live.G)) {
        e.Base = 0;
        e.Offset = size_t(f - reinterpret_cast<const char*>(live.G));
    } else if (within(*live.Text)) {
        e.Base = 1;
        e.Offset = size_t(f - reinterpret_cast<const char*>(live.Text));
    } else {
        e.Base = 2;
        e.Offset = size_t(f - reinterpret_cast<const char*>(live.Dim));
    }
    e.SwapFn = [](const TCfgKey& k, const TCfgTarget& a, const TCfgTarget& b) { std::swap(F<T>(k, a), F<T>(k, b)); };
}

// An entry of the setting Field (a field of Glob or of a live text style).
template <class T>
void Push(Keys& k, std::string key, T& field, int variant, TCfgKey::TWrite write, TCfgKey::TRead read) {
    TCfgKey e;
    e.Key = std::move(key);
    Locate(e, field);
    e.Variant = variant;
    e.WriteFn = write;
    e.ReadFn = read;
    k.push_back(std::move(e));
}

void Int(Keys& k, const char* key, int32_t& f) {
    Push(k, key, f, 0, [](const TCfgKey& e, const TCfgTarget& S, TCfgOut& o) { AppendInt(o, F<int32_t>(e, S)); },
         [](const TCfgKey& e, std::string_view v, TCfgReadState& S) {
             int32_t i;
             if (!CfgIntReading(v, i)) return false;
             F<int32_t>(e, S) = i;
             return true;
         });
    k.back().Number = TCfgKey::Whole;
}

// Colours are written and read as integers.
void Color(Keys& k, const char* key, uint32_t& f) {
    Push(k, key, f, 0, [](const TCfgKey& e, const TCfgTarget& S, TCfgOut& o) { AppendInt(o, int32_t(F<uint32_t>(e, S))); },
         [](const TCfgKey& e, std::string_view v, TCfgReadState& S) {
             int32_t i;
             if (!CfgIntReading(v, i)) return false;
             F<uint32_t>(e, S) = uint32_t(i);
             return true;
         });
    k.back().Number = TCfgKey::Whole;
}

// One byte: values outside 0..255 are rejected. Regional: written as a regional real.
void Byte(Keys& k, const char* key, uint8_t& f, bool regional = false) {
    Push(k, key, f, regional,
         [](const TCfgKey& e, const TCfgTarget& S, TCfgOut& o) {
             if (e.Variant) AppendReal(o, F<uint8_t>(e, S));
             else AppendInt(o, F<uint8_t>(e, S));
         },
         [](const TCfgKey& e, std::string_view v, TCfgReadState& S) {
             int32_t i;
             if (!CfgIntReading(v, i) || i < 0 || i > 255) return false;
             F<uint8_t>(e, S) = uint8_t(i);
             return true;
         });
    k.back().Number = TCfgKey::Whole;
}

// An integer applied when the value is a number by the calculator rule; a number that
// is not a whole integer is rounded.
void IntByNumber(Keys& k, const char* key, int32_t& f) {
    Push(k, key, f, 0, [](const TCfgKey& e, const TCfgTarget& S, TCfgOut& o) { AppendInt(o, F<int32_t>(e, S)); },
         [](const TCfgKey& e, std::string_view v, TCfgReadState& S) {
             Extended x;
             if (!CfgNumber(v, x)) return false;
             int32_t i;
             if (CfgIntReading(v, i)) F<int32_t>(e, S) = i;
             else if (std::fabs(x) < 2147483647.0L) F<int32_t>(e, S) = int32_t(std::lround(double(x)));
             else return false;
             return true;
         });
    k.back().Number = TCfgKey::Real;
}

// An integer (a whole number of the one grammar) written as a regional real or an integer.
void IntAndNumber(Keys& k, const char* key, int32_t& f, bool regional) {
    Push(k, key, f, regional,
         [](const TCfgKey& e, const TCfgTarget& S, TCfgOut& o) {
             if (e.Variant) AppendReal(o, F<int32_t>(e, S));
             else AppendInt(o, F<int32_t>(e, S));
         },
         [](const TCfgKey& e, std::string_view v, TCfgReadState& S) {
             int32_t i;
             if (!CfgIntReading(v, i)) return false;
             F<int32_t>(e, S) = i;
             return true;
         });
    k.back().Number = TCfgKey::Whole;
}

void Num(Keys& k, const char* key, Extended& f) {
    Push(k, key, f, 0, [](const TCfgKey& e, const TCfgTarget& S, TCfgOut& o) { AppendReal(o, F<Extended>(e, S)); },
         [](const TCfgKey& e, std::string_view v, TCfgReadState& S) {
             Extended x;
             if (!CfgNumber(v, x)) return false;
             F<Extended>(e, S) = x;
             return true;
         });
    k.back().Number = TCfgKey::Real;
}

void Single(Keys& k, const char* key, float& f) {
    Push(k, key, f, 0, [](const TCfgKey& e, const TCfgTarget& S, TCfgOut& o) { AppendReal(o, F<float>(e, S)); },
         [](const TCfgKey& e, std::string_view v, TCfgReadState& S) {
             Extended x;
             // Beyond the float range it has no float value: refused. The float
             // is written with 15 digits, which keep its excess over the number
             // read: the float itself must stay short of the largest one.
             if (!CfgNumber(v, x) || !(std::fabs(x) <= std::numeric_limits<float>::max())) return false;
             if (!(std::fabs(float(x)) <= MaxCfgSingle)) return false;
             F<float>(e, S) = float(x);
             return true;
         });
    k.back().Number = TCfgKey::Real;
}

void Bool(Keys& k, const char* key, bool& f) {
    Push(k, key, f, 0, [](const TCfgKey& e, const TCfgTarget& S, TCfgOut& o) { AppendBool(o, F<bool>(e, S)); },
         [](const TCfgKey& e, std::string_view v, TCfgReadState& S) {
             F<bool>(e, S) = ReadBool(v);
             return BoolWord(v);
         });
}

// UTF-8 setting, 8-bit in the file.
void Text(Keys& k, const char* key, std::string& f) {
    Push(k, key, f, 0, [](const TCfgKey& e, const TCfgTarget& S, TCfgOut& o) { o.Add(Utf8ToCp1250(F<std::string>(e, S))); },
         [](const TCfgKey& e, std::string_view v, TCfgReadState& S) {
             F<std::string>(e, S) = TextIn(v, S);
             return true;
         });
}

// Real written with ExtToStr ("."); Deg: stored in radians, written in degrees.
void FileReal(Keys& k, std::string key, Extended& f, bool deg) {
    Push(k, std::move(key), f, deg,
         [](const TCfgKey& e, const TCfgTarget& S, TCfgOut& o) { AppendFileReal(o, e.Variant ? F<Extended>(e, S) / DegToRad : F<Extended>(e, S)); },
         [](const TCfgKey& e, std::string_view v, TCfgReadState& S) {
             Extended x;
             if (!CfgNumber(v, x)) return false;
             F<Extended>(e, S) = e.Variant ? x * DegToRad : x;
             return true;
         });
    k.back().Number = TCfgKey::Real;
}

// The text of a number field as typed: a value read is put in as a number (a comma for
// the decimal point where the user's settings write one). The fields hold a number
// always: an empty value is none, and told.
void EditNumber(Keys& k, const char* key, std::string& f) {
    Push(k, key, f, 0, [](const TCfgKey& e, const TCfgTarget& S, TCfgOut& o) { o.Add(Utf8ToCp1250(F<std::string>(e, S))); },
         [](const TCfgKey& e, std::string_view v, TCfgReadState& S) {
             Extended x;
             char b[CfgRealRoom];
             if (!CfgNumber(v, x)) return false;
             F<std::string>(e, S).assign(b, CfgRegionalRealChars(x, b));
             return true;
         });
    k.back().Number = TCfgKey::Real;
}

void TextStyleKeys(Keys& k, const std::string& prefix, ParText& p) {
    Push(k, prefix + "Font", p.JmFontu, 0,
         [](const TCfgKey& e, const TCfgTarget& S, TCfgOut& o) { o.Add(F<std::string>(e, S)); },
         [](const TCfgKey& e, std::string_view v, TCfgReadState& S) {
             F<std::string>(e, S) = v.substr(0, 37);
             return true;
         });
    FileReal(k, prefix + "Heigth", p.Vyska, false);
    FileReal(k, prefix + "WidthFactor", p.WidthFactor, false);
    FileReal(k, prefix + "Rotate", p.Rotate, true);
    FileReal(k, prefix + "Angle", p.Zkos, true);
    Bool(k, "", p.MirrorY);
    k.back().Key = prefix + "MirrorY";
    Byte(k, "", p.Justify);
    k.back().Key = prefix + "Justify";
}

// A layer name must not hold the comma that separates the packed fields. The common
// name (plain ASCII, no comma) goes in as it stands, without a copy.
void AddPackedLayerName(TCfgOut& out, const std::string& name) {
    const bool plain = !std::memchr(name.data(), ',', name.size()) &&
                       std::find_if(name.begin(), name.end(), [](char c) { return c & 0x80; }) == name.end();
    if (plain) return out.Add(name);
    std::string s = Utf8ToCp1250(name);
    for (char& c : s)
        if (c == ',') c = ' ';
    out.Add(s);
}

// Appended line by line, each made in place (68 layers, four lines each unpacked), each
// line's start made once.
void LayerLines(bool pack, const TCfgTarget& From, TCfgOut& out) {
    static const std::array<std::array<TCfgWord, 5>, LayerCount + 1> starts = [] {
        std::array<std::array<TCfgWord, 5>, LayerCount + 1> a{};
        for (int n = 1; n <= LayerCount; ++n) {
            const std::string s = "  Layer" + std::to_string(n);
            a[size_t(n)] = {TCfgWord(s + "="), TCfgWord(s + "Name="), TCfgWord(s + "Show="), TCfgWord(s + "Color="),
                            TCfgWord(s + "Apply=")};
        }
        return a;
    }();
    for (int n = 1; n <= LayerCount; ++n) {
        const TLayer& l = From.G->TabLayer[n];
        const std::array<TCfgWord, 5>& st = starts[size_t(n)];
        if (pack) {
            st[0].AddTo(out);
            AddPackedLayerName(out, l.Name);
            // ",show,colour,apply" made where it ends up.
            char* const b = out.Space(32);
            std::memcpy(b, l.Show ? ",1," : ",0,", 3);
            char* end = std::to_chars(b + 3, b + 16, int32_t(l.Color)).ptr;
            std::memcpy(end, l.Apply ? ",1" : ",0", 2);
            out.Took(size_t(end + 2 - b));
            out.EndLine();
        } else {
            st[1].AddTo(out);
            out.Add(Utf8ToCp1250(l.Name));
            out.EndLine();
            st[2].AddTo(out);
            AppendBool(out, l.Show);
            out.EndLine();
            st[3].AddTo(out);
            AppendInt(out, int32_t(l.Color));
            out.EndLine();
            st[4].AddTo(out);
            AppendBool(out, l.Apply);
            out.EndLine();
        }
    }
}

Keys BuildKeys() {
    Keys k;
    TGlob& g = Glob;
    Byte(k, "JobType", g.JobType);
    Byte(k, "StockShape", g.StockShape);
    Byte(k, "StockOrigin", g.StockOrigin);
    Num(k, "StockSizeX", g.StockSize.x);
    Num(k, "StockSizeY", g.StockSize.y);
    Num(k, "StockSizeZ", g.StockSize.z);
    IntByNumber(k, "StockMaterial", g.MID);
    IntByNumber(k, "ToolLocation", g.ToolLoc);
    Int(k, "SinumStopMode", g.SinumStopMode);
    Num(k, "MinLimX", g.MinLim.x);
    Num(k, "MinLimY", g.MinLim.y);
    Num(k, "MaxLimX", g.MaxLim.x);
    Num(k, "MaxLimY", g.MaxLim.y);
    Color(k, "BackColor", g.BackColor);
    Color(k, "OutLimColor", g.OutLimColor);
    Color(k, "GridColor", g.GridColor);
    Color(k, "CrossHairColor", g.CrossHairColor);
    Color(k, "SelObjColor", g.SelObjColor);
    Color(k, "PrevObjColor", g.PrevObjColor);
    Color(k, "OsnapColor", g.OSnapColor);
    Color(k, "PrevSelContColor", g.PrevSelContColor);
    Color(k, "PrevSelSurfColor", g.PrevSelSurfColor);
    Single(k, "SelObjOpac", g.SelObjOpac);
    Single(k, "PrevObjOpac", g.PrevObjOpac);
    Single(k, "RapidsOpac", g.RapidsOpac);
    Single(k, "CrosshairOpac", g.CrossHairOpac);
    Single(k, "RasterOpac", g.RasterOpac);
    Single(k, "OsnapOpac", g.OSnapOpac);
    Single(k, "ObjOpac", g.ObjOpac);
    Single(k, "PrevSelContOpac", g.PrevSelContOpac);
    Single(k, "PrevSelSurfOpac", g.PrevSelSurfOpac);
    Int(k, "SelObjWidth", g.SelObjWidth);
    Int(k, "PrevObjWidth", g.PrevObjWidth);
    Int(k, "RapidsWidth", g.RapidsWidth);
    Int(k, "ObjWidth", g.ObjWidth);
    Int(k, "OsnapWidth", g.OsnapWidth);
    Int(k, "CrossHairWidth", g.CrossHairWidth);
    Int(k, "RasterWidth", g.RasterWidth);
    Int(k, "PrevSelContWidth", g.PrevSelContWidth);
    Num(k, "GridStartX", g.GridStart.x);
    Num(k, "GridStartY", g.GridStart.y);
    Num(k, "GridDistX", g.GridDist.x);
    Num(k, "GridDistY", g.GridDist.y);
    IntByNumber(k, "GridType", g.GridType);
    Num(k, "SnapStartX", g.SnapStart.x);
    Num(k, "SnapStartY", g.SnapStart.y);
    Num(k, "SnapDistX", g.SnapDist.x);
    Num(k, "SnapDistY", g.SnapDist.y);
    Num(k, "ASnapDist", g.ASnapDist);
    Num(k, "SnapRatio", g.SnapRatio);
    Byte(k, "SelectSize", g.SelectSize, true);
    Byte(k, "OsnapSize", g.OsnapSize, true);
    Byte(k, "OsnapSymbSize", g.OsnapSymbSize, true);
    Num(k, "ZoomInRatio", g.ZoomInRatio);
    Num(k, "PanRatio", g.PanRatio);
    Num(k, "WheelRatio", g.WheelRatio);
    Bool(k, "CheckBoxWheel", g.WheelCheck);
    Bool(k, "ZoomCenter", g.ZoomCenter);
    Bool(k, "CheckUpdates", g.CheckUpdates);
    k.back().Owner = TCfgOwner::Machine;
    Text(k, "UpdateServer", g.UpdateServer);
    k.back().Owner = TCfgOwner::MachineOnly;
    Byte(k, "CursorType", g.CursorType);
    // Decimal patterns: written as their count of decimals, read up to Variant of them.
    const TCfgKey::TWrite digitsWrite = [](const TCfgKey& e, const TCfgTarget& S, TCfgOut& o) {
        AppendDigitCount(o, F<std::string>(e, S));
    };
    const TCfgKey::TRead digitsRead = [](const TCfgKey& e, std::string_view v, TCfgReadState& S) {
        return ReadDigits(v, e.Variant, F<std::string>(e, S));
    };
    Push(k, "DecNum", g.DecNum, 6, digitsWrite, digitsRead);
    k.back().Number = TCfgKey::Real;
    Num(k, "JoinTol", g.JoinTol);
    Num(k, "OSExplode", g.OSExplode);
    Num(k, "InputFiltr", g.InputFiltr);
    Push(k, "MinOffsArc", g.MinOffsArc, 0,
         [](const TCfgKey& e, const TCfgTarget& S, TCfgOut& o) { AppendReal(o, F<Extended>(e, S) / DegToRad); },
         [](const TCfgKey& e, std::string_view v, TCfgReadState& S) {
             Extended x;
             if (!CfgNumber(v, x)) return false;
             F<Extended>(e, S) = x * DegToRad;
             return true;
         });
    k.back().Number = TCfgKey::Real;
    Bool(k, "DimGroup", g.DimGroup);
    Bool(k, "DimLayerKot", g.DimLayerKot);
    Push(k, "DimDecNum", g.DimDecForm, 4, digitsWrite, digitsRead);
    k.back().Number = TCfgKey::Real;
    Num(k, "DimArrowLen", g.DimArrowLen);
    Bool(k, "HatchGroup", g.HatchGroup);
    Bool(k, "HatchLayerKot", g.HatchLayerKot);
    // Keep-or-delete choices of ROTATE, MIRROR and OFFSET.
    Bool(k, "RotateLeave", g.RotateLeave);
    Bool(k, "MirrorLeave", g.MirrorLeave);
    Bool(k, "OffsetLeave", g.OffsetLeave);
    Bool(k, "ContGroup", g.ContGroup);
    Bool(k, "ManipShowObj", g.ManipShowObj);
    Byte(k, "ViewPanelOps", g.ViewPanelOps);
    Byte(k, "ViewPanelLays", g.ViewPanelLays);
    Byte(k, "ViewPanelIcons", g.ViewPanelIcons);
    Byte(k, "ViewPanelMenu", g.ViewPanelMenu);
    Bool(k, "AutoLayerNum", g.AutoLayNum);
    Bool(k, "AutoRegen", g.AutoRegen);
    Bool(k, "AutoLayerRecalc", g.AutoLayRecalc);
    Bool(k, "CopyCamOps", g.CopyCamOps);
    Bool(k, "AutoApplyToolOpen", g.AutoApplyToolOpen);
    Bool(k, "ShowNewFileDg", g.ShowNewFileDg);
    Bool(k, "SaveBakFiles", g.SaveBakFiles);
    k.back().Owner = TCfgOwner::Machine;
    Text(k, "BakFilesDir", g.BakFilesDir);
    k.back().Owner = TCfgOwner::Machine;
    Text(k, "GCodeEdit", g.GCodeEd);
    k.back().Owner = TCfgOwner::Machine;
    Bool(k, "ReadYdfCfg", g.ReadYdfCfg);
    k.back().Owner = TCfgOwner::Machine;
    Bool(k, "DefmatToNewTool", g.DefMatToNewTool);
    IntAndNumber(k, "AutoSave", g.AutoSave, true);
    k.back().Owner = TCfgOwner::Machine;
    IntAndNumber(k, "MaxUndo", g.MaxUndo, true);
    k.back().Owner = TCfgOwner::Machine;
    IntAndNumber(k, "MaxFileHist", g.MaxFileHist, false);
    IntAndNumber(k, "MaxShowLogCount", g.MaxShowLogCount, false);
    Bool(k, "TextEnv", g.TextEnv);
    k.emplace_back();
    k.back().Key = "Layer";
    k.back().WriteLines = LayerLines;
    Byte(k, "LayerDraw", g.LayerDraw);
    for (int d = 0; d < DirKindCount; ++d) {
        const std::string n = "Direct" + std::to_string(d + 1);
        Bool(k, "", g.Direct[d].Show);
        k.back().Key = n + "Show";
        Color(k, "", g.Direct[d].Color);
        k.back().Key = n + "Color";
    }
    Bool(k, "Arrow", g.Arrow);
    Bool(k, "SortPrejezdy", g.Sort.Prejezdy);
    Bool(k, "SortCisla", g.Sort.Cisla);
    Color(k, "SortPointColor", g.Sort.PointColor);
    Color(k, "SortPlineColor", g.Sort.PlineColor);
    Color(k, "SortTextColor", g.Sort.TextColor);
    Color(k, "SortGroupColor", g.Sort.GroupColor);
    Text(k, "HpImpX", g.HpImpX);
    Text(k, "HpImpY", g.HpImpY);
    Text(k, "HpExpX", g.HpExpX);
    Text(k, "HpExpY", g.HpExpY);
    Num(k, "EpsImpErr", g.ErrorConv);
    Bool(k, "ShowContours", g.OpShowContours);
    Bool(k, "ShowPockets", g.OpShowPockets);
    Bool(k, "ShowSurfaces", g.OpShowSurfaces);
    TextStyleKeys(k, "", TextStyle);
    TextStyleKeys(k, "Dim", DimTextStyle);
    // The contour sides are taken together once the block is read: an inside and an
    // outside line each switch their side.
    Push(k, "ContInside", g.ContInside, 0,
         [](const TCfgKey& e, const TCfgTarget& S, TCfgOut& o) { AppendBool(o, F<bool>(e, S)); },
         [](const TCfgKey&, std::string_view v, TCfgReadState& S) {
             S.Inside = ReadBool(v);
             return BoolWord(v);
         });
    Push(k, "ContOutside", g.ContOutside, 0,
         [](const TCfgKey& e, const TCfgTarget& S, TCfgOut& o) { AppendBool(o, F<bool>(e, S)); },
         [](const TCfgKey&, std::string_view v, TCfgReadState& S) {
             S.Outside = ReadBool(v);
             return BoolWord(v);
         });
    // Climb milling only switched on: every reading starts from conventional milling.
    Push(k, "ContSousl", g.ContSousl, 0,
         [](const TCfgKey& e, const TCfgTarget& S, TCfgOut& o) { AppendBool(o, F<bool>(e, S)); },
         [](const TCfgKey& e, std::string_view v, TCfgReadState& S) {
             if (ReadBool(v)) F<bool>(e, S) = true;
             return BoolWord(v);
         });
    EditNumber(k, "ContAdd", g.ContAdd);
    EditNumber(k, "ContDepth", g.ContDepth);
    Byte(k, "SmallTool", g.SmallTool);
    EditNumber(k, "MeaAllErr", g.MeaAllErr);
    EditNumber(k, "MeaThinErr", g.MeaThinErr);
    EditNumber(k, "MeaHatAngle", g.MeaHatAngle);
    EditNumber(k, "MeaHatOver", g.MeaHatOver);
    EditNumber(k, "MeaHatAdd", g.MeaHatAdd);
    Bool(k, "MeaFinSousl", g.MeaFinSousl);
    EditNumber(k, "SmallHatAngle", g.SmallHatAngle);
    EditNumber(k, "SmallHatOver", g.SmallHatOver);
    EditNumber(k, "SmallHatAdd", g.SmallHatAdd);
    return k;
}

} // namespace

const std::vector<TCfgKey>& CfgKeys() {
    static const Keys keys = BuildKeys();
    return keys;
}

namespace {

// Every line of a settings block looks its key up. An open-addressed table: a key's
// slot comes from its length and a few of its characters (no pass over the key), a
// hit is confirmed by comparing the whole key. The keys are views of strings that live
// as long as the table.
class TKeyTable {
public:
    void Add(std::string_view Key, const TCfgKey* Entry) {
        size_t i = Slot(Key);
        while (Entries[i]) i = (i + 1) & (Size - 1);
        Keys[i] = Key;
        Entries[i] = Entry;
    }
    const TCfgKey* Find(std::string_view Key) const {
        for (size_t i = Slot(Key); Entries[i]; i = (i + 1) & (Size - 1))
            if (Keys[i] == Key) return Entries[i];
        return nullptr;
    }

private:
    static constexpr size_t Size = 1024;  // a power of two, several times the keys
    static size_t Slot(std::string_view k) {
        const size_t n = k.size();
        if (n == 0) return 0;
        const auto c = [&k](size_t i) { return size_t((unsigned char)k[i]); };
        return (n * 0x9E37 + c(0) * 31 + c(n / 2) * 0x2D5 + c(n * 3 / 4) * 0x61 + c(n - 1) * 0x3B9 +
                c(n - 2 < n ? n - 2 : 0) * 7 + c(n / 4) * 0x1F3) &
               (Size - 1);
    }
    std::array<std::string_view, Size> Keys{};
    std::array<const TCfgKey*, Size> Entries{};
};

struct TKeyIndexes {
    std::vector<std::string> Upper;  // the upper-cased keys ByUpper views
    TKeyTable ByUpper, AsWritten;
};

const TKeyIndexes& KeyIndexes() {
    static const TKeyIndexes idx = [] {
        TKeyIndexes x;
        const std::vector<TCfgKey>& keys = CfgKeys();
        // Reserved: the views into these strings must not move.
        x.Upper.reserve(keys.size());
        for (const TCfgKey& k : keys) {
            if (!k.ReadFn) continue;
            const std::string& up = x.Upper.emplace_back(UpCaseStr(k.Key));
            // The first entry of an upper-cased key is the one read (none is spelled twice).
            if (x.ByUpper.Find(up)) continue;
            x.ByUpper.Add(up, &k);
            if (up != "SETUP" && up != "PACKED" && up != "ENDSETUP") x.AsWritten.Add(k.Key, &k);
        }
        return x;
    }();
    return idx;
}

}  // namespace

const TCfgKey* FindCfgKey(std::string_view Key) { return KeyIndexes().ByUpper.Find(Key); }

const TCfgKey* FindCfgKeyAsWritten(std::string_view Key) { return KeyIndexes().AsWritten.Find(Key); }

namespace {

// Key compared with an upper-case word: as it stands, or with a..z read as A..Z.
bool KeyIs(std::string_view Key, std::string_view Word, bool AnyCase) {
    return AnyCase ? SameUpper(Key, Word) : Key == Word;
}

// A layer line whose key starts with "LAYER" (as AnyCase compares): false when its value
// does not read as written.
[[nodiscard]] bool ApplyLayerLine(std::string_view Key, std::string_view Value, TCfgReadState& St, bool AnyCase) {
    // Views into the line, walked by pointer: every layer line of a block comes here.
    const char* const digits = Key.data() + 5;
    const char* const end = Key.data() + Key.size();
    const char* const digitsEnd = end - digits > 3 ? digits + 3 : end;
    const char* p = digits;
    int n = 0;
    unsigned d;
    while (p != digitsEnd && (d = uint8_t(*p - '0')) <= 9) n = n * 10 + int(d), ++p;
    if (p == digits || *digits == '0' || n < 1 || n > LayerCount) return true;
    St.LayersSeen[n / 64] |= uint64_t(1) << (n % 64);
    TLayer& l = St.To.G->TabLayer[n];
    int32_t color;
    if (St.Packed) {
        if (p != end) return true;
        // name,show,colour,apply: the name is not applied. Each field is a value of
        // its own, and the line has four.
        const char* v = Value.data();
        const char* const ve = v + Value.size();
        const char* c1 = Value.empty() ? nullptr : static_cast<const char*>(std::memchr(v, ',', Value.size()));
        if (!c1) return false;
        const char* r = c1 + 1;
        if (r == ve) return false;
        l.Show = *r == '1';
        bool ok = (*r == '0' || *r == '1') && ve - r >= 2 && r[1] == ',';
        r = ve - r >= 2 ? r + 2 : ve;
        const char* c2 = r == ve ? nullptr : static_cast<const char*>(std::memchr(r, ',', size_t(ve - r)));
        if (!c2) {
            if (CfgIntReading(std::string_view(r, size_t(ve - r)), color)) l.Color = uint32_t(color);
            return false;
        }
        if (CfgIntReading(std::string_view(r, size_t(c2 - r)), color)) l.Color = uint32_t(color);
        else ok = false;
        if (c2 + 1 != ve) l.Apply = c2[1] == '1';
        return ok && ve - c2 == 2 && (c2[1] == '0' || c2[1] == '1');
    }
    const std::string_view suffix(p, size_t(end - p));
    if (KeyIs(suffix, "SHOW", AnyCase)) {
        l.Show = ReadBool(Value);
        return BoolWord(Value);
    }
    if (KeyIs(suffix, "COLOR", AnyCase)) {
        if (!CfgIntReading(Value, color)) return false;
        l.Color = uint32_t(color);
    } else if (KeyIs(suffix, "APPLY", AnyCase)) {
        l.Apply = ReadBool(Value);
        return BoolWord(Value);
    }
    return true;
}

}  // namespace

bool ReadLayerLine(std::string_view Key, std::string_view Value, TCfgReadState& St) {
    return Key.compare(0, 5, "LAYER") != 0 || ApplyLayerLine(Key, Value, St, false);
}

bool ReadLayerLineAnyCase(std::string_view Key, std::string_view Value, TCfgReadState& St, bool& Layer) {
    Layer = false;
    if (Key.size() <= 5 || Key[5] < '0' || Key[5] > '9') return false;
    // "LAYER" in any case in two comparisons: of a letter only its own two cases give
    // the small letter when the case bit is set.
    uint32_t first4;
    std::memcpy(&first4, Key.data(), 4);
    uint32_t layer4;
    std::memcpy(&layer4, "laye", 4);
    if ((first4 | 0x20202020u) != layer4 || (Key[4] | 0x20) != 'r') return false;
    Layer = true;
    return ApplyLayerLine(Key, Value, St, true);
}
