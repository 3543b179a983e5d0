#include "support/LackingFace.h"

#include <fontconfig/fontconfig.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

namespace {

const char* const Family = "Kestrilon Lacking";
constexpr int Glyphs = 0x7F;  // glyph n is the character n; glyph 0 the substitute

// Big-endian bytes, as a TrueType file holds its numbers.
struct TBytes {
    std::string B;
    void U16(uint32_t V) {
        B += char((V >> 8) & 0xFF);
        B += char(V & 0xFF);
    }
    void U32(uint32_t V) {
        U16(V >> 16);
        U16(V & 0xFFFF);
    }
};

// A box from (X0, 0) to (X1, 700): one contour of four points on the curve.
std::string BoxGlyph(int X0, int X1) {
    TBytes g;
    g.U16(1);
    for (int v : {X0, 0, X1, 700}) g.U16(uint16_t(v));
    g.U16(3);  // the contour's last point
    g.U16(0);  // no instructions
    for (int i = 0; i < 4; ++i) g.B += char(1);  // on the curve, x and y as 16-bit steps
    for (int dx : {X0, 0, X1 - X0, 0}) g.U16(uint16_t(dx));
    for (int dy : {0, 700, 0, -700}) g.U16(uint16_t(dy));
    return g.B;
}

bool Ink(int G) { return G > 0x20 && G < 0x7F; }

std::map<std::string, std::string> Tables() {
    std::map<std::string, std::string> t;
    TBytes glyf, loca, hmtx;
    for (int g = 0; g < Glyphs; ++g) {
        loca.U32(uint32_t(glyf.B.size()));
        if (g == 0) glyf.B += BoxGlyph(50, 550);
        else if (Ink(g)) glyf.B += BoxGlyph(100, 500);
        hmtx.U16(600);
        hmtx.U16(g == 0 ? 50 : Ink(g) ? 100 : 0);
    }
    loca.U32(uint32_t(glyf.B.size()));
    t["glyf"] = glyf.B;
    t["loca"] = loca.B;
    t["hmtx"] = hmtx.B;

    TBytes head;
    head.U32(0x00010000);
    head.U32(0x00010000);
    head.U32(0);           // checksum adjustment
    head.U32(0x5F0F3CF5);  // magic
    head.U16(0x000B);
    head.U16(1000);                         // units per em
    for (int i = 0; i < 4; ++i) head.U32(0);  // created, modified
    for (int v : {0, 0, 550, 700}) head.U16(uint16_t(v));
    head.U16(0);  // style
    head.U16(8);
    head.U16(2);
    head.U16(1);  // long offsets in loca
    head.U16(0);
    t["head"] = head.B;

    TBytes hhea;
    hhea.U32(0x00010000);
    for (int v : {800, -200, 0, 600, 0, 0, 550, 1, 0, 0, 0, 0, 0, 0, 0}) hhea.U16(uint16_t(v));
    hhea.U16(Glyphs);
    t["hhea"] = hhea.B;

    TBytes maxp;
    maxp.U32(0x00010000);
    maxp.U16(Glyphs);
    for (int v : {4, 1, 0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0}) maxp.U16(uint16_t(v));
    t["maxp"] = maxp.B;

    // Unicode: blank to "?" and "A" to "~" are their own glyphs; "@" and the rest none.
    TBytes cmap;
    cmap.U16(0);
    cmap.U16(1);
    cmap.U16(3);
    cmap.U16(1);
    cmap.U32(12);
    const int Start[3] = {0x20, 0x41, 0xFFFF}, End[3] = {0x3F, 0x7E, 0xFFFF}, Delta[3] = {0, 0, 1};
    for (int v : {4, 40, 0, 6, 4, 1, 2}) cmap.U16(uint16_t(v));
    for (int v : End) cmap.U16(uint16_t(v));
    cmap.U16(0);
    for (int v : Start) cmap.U16(uint16_t(v));
    for (int v : Delta) cmap.U16(uint16_t(v));
    for (int i = 0; i < 3; ++i) cmap.U16(0);
    t["cmap"] = cmap.B;

    // Windows English names: family, style, full name, PostScript name.
    const std::vector<std::pair<int, std::string>> names = {
        {1, Family}, {2, "Regular"}, {4, Family}, {6, "KestrilonLacking"}};
    TBytes name, text;
    name.U16(0);
    name.U16(uint16_t(names.size()));
    name.U16(uint16_t(6 + 12 * names.size()));
    for (const auto& [id, s] : names) {
        for (int v : {3, 1, 0x409, id, int(2 * s.size()), int(text.B.size())}) name.U16(uint16_t(v));
        for (const char c : s) text.U16(uint8_t(c));
    }
    t["name"] = name.B + text.B;

    TBytes post;
    post.U32(0x00030000);
    post.U32(0);
    post.U16(uint16_t(-100));
    post.U16(50);
    for (int i = 0; i < 5; ++i) post.U32(0);
    t["post"] = post.B;
    return t;
}

uint32_t Checksum(std::string S) {
    while (S.size() % 4) S += '\0';
    uint32_t sum = 0;
    for (size_t i = 0; i < S.size(); i += 4)
        sum += uint32_t(uint8_t(S[i])) << 24 | uint32_t(uint8_t(S[i + 1])) << 16 | uint32_t(uint8_t(S[i + 2])) << 8 |
               uint32_t(uint8_t(S[i + 3]));
    return sum;
}

std::string FaceBytes() {
    const std::map<std::string, std::string> t = Tables();  // tags in order
    TBytes f;
    f.U32(0x00010000);
    f.U16(uint16_t(t.size()));
    int power = 1, log = 0;
    while (power * 2 <= int(t.size())) power *= 2, ++log;
    f.U16(uint16_t(16 * power));
    f.U16(uint16_t(log));
    f.U16(uint16_t(16 * t.size() - 16 * power));
    uint32_t at = uint32_t(12 + 16 * t.size());
    std::string body;
    for (const auto& [tag, data] : t) {
        f.B += tag;
        f.U32(Checksum(data));
        f.U32(at + uint32_t(body.size()));
        f.U32(uint32_t(data.size()));
        body += data;
        while (body.size() % 4) body += '\0';
    }
    return f.B + body;
}

// The file lives as long as the test program: fontconfig and FreeType read it lazily.
struct TFaceFile {
    std::string Path;
    ~TFaceFile() {
        std::error_code ec;
        if (!Path.empty()) std::filesystem::remove(Path, ec);
    }
};

}  // namespace

std::string LackingFaceFamily() {
    static TFaceFile file;
    static bool added = [] {
        std::error_code ec;
        file.Path = (std::filesystem::temp_directory_path(ec) / ("kestrilon-lacking-" + std::to_string(getpid()) + ".ttf"))
                        .string();
        std::ofstream out(file.Path, std::ios::binary);
        out << FaceBytes();
        out.close();
        if (!out || !FcInit()) return false;
        return FcConfigAppFontAddFile(nullptr, reinterpret_cast<const FcChar8*>(file.Path.c_str())) == FcTrue;
    }();
    return added ? Family : "";
}
