#include "shell/ScenePrint.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "core/Glob.h"
#include "core/MainVars.h"
#include "core/ObjRecords.h"

namespace {

struct THash {
    uint64_t H = 0x9E3779B97F4A7C15ull;
    void Word(uint64_t W) {
        H = (H ^ W) * 0x100000001B3ull;
        H ^= H >> 29;
    }
    void Bytes(const void* P, size_t N) {
        const auto* b = static_cast<const unsigned char*>(P);
        uint64_t w;
        for (; N >= 8; N -= 8, b += 8) {
            std::memcpy(&w, b, 8);
            Word(w);
        }
        w = 0;
        if (N) std::memcpy(&w, b, N);
        Word(w ^ (uint64_t(N) << 56));
    }
    void Text(const std::string& S) {
        Word(S.size());
        Bytes(S.data(), S.size());
    }
};

// A record's bytes, without the saved selection, which only a later command reads.
// Drawing list records (Masked) give their header without the selected bit as well,
// which a repaint of the part where the selection changed follows.
void RecordBytes(THash& H, const TObjHeader* p, size_t Size, bool Masked) {
    TObjHeader Head;
    std::memcpy(&Head, p, sizeof Head);
    if (Masked) Head.Flags &= uint8_t(~FlagSelected);
    Head.SavedFlags = 0;
    H.Bytes(&Head, sizeof Head);
    H.Bytes(reinterpret_cast<const unsigned char*>(p) + sizeof Head, Size - sizeof Head);
}

// Every record of the list, and those of its groups' members and its texts' outlines.
// Nesting is shallow (groups of texts), but a deep one goes through an explicit stack.
// Selected (the drawing list only): the selected records, at any depth, in walk order.
// H null: the selected records alone.
void ListBytes(THash* H, TObjHeader* First, std::vector<TSelMark>* Selected, bool Masked) {
    uint64_t Order = 0;
    std::vector<TObjHeader*> stack;
    for (TObjHeader* Top = First; Top; Top = Top->Next) {
        stack.assign(1, Top);
        bool TopLevel = true;
        while (!stack.empty()) {
            TObjHeader* p = stack.back();
            stack.pop_back();
            // The top-level record alone; a member starts the walk along its list.
            for (; p; p = TopLevel ? nullptr : p->Next) {
                ++Order;
                if (p->Size < int32_t(sizeof(TObjHeader))) {
                    if (H) H->Word(uint64_t(p->Size));
                    continue;
                }
                if (Selected && (p->Flags & FlagSelected)) Selected->push_back({Order, Top});
                if (H) RecordBytes(*H, p, size_t(p->Size), Masked);
                if (p->Type == ObjGroup && p->Size >= GroupRecSize) {
                    if (TObjHeader* m = static_cast<TGroupRec*>(p)->First) stack.push_back(m);
                } else if (p->Type == ObjText && p->Size >= TextRecSize) {
                    if (TObjHeader* g = static_cast<TTextRec*>(p)->AdrGroup) {
                        ++Order;
                        if (Selected && g->Size >= int32_t(sizeof(TObjHeader)) && (g->Flags & FlagSelected))
                            Selected->push_back({Order, Top});
                        const size_t N = size_t(std::max<int32_t>(g->Size, int32_t(sizeof(TObjHeader))));
                        if (H) RecordBytes(*H, g, N, Masked);
                        if (g->Type == ObjGroup && g->Size >= GroupRecSize)
                            if (TObjHeader* m = static_cast<TGroupRec*>(g)->First) stack.push_back(m);
                    }
                }
                if (H) H->Word(0xA5);  // the record's end: the same bytes cut otherwise differ
            }
            TopLevel = false;
            if (H) H->Word(0x5A);
        }
    }
}

// The settings' bytes but for the fields that change without changing the picture.
void SettingsBytes(THash& H) {
    const TGlob& g = Glob;
    std::vector<std::pair<const unsigned char*, size_t>> skip = {
        {reinterpret_cast<const unsigned char*>(&g.SnapStart), sizeof g.SnapStart},
        {reinterpret_cast<const unsigned char*>(&g.SnapDist), sizeof g.SnapDist},
        {reinterpret_cast<const unsigned char*>(&g.ASnapDist), sizeof g.ASnapDist},
        {reinterpret_cast<const unsigned char*>(&g.OpEditAdr), sizeof g.OpEditAdr},
        {reinterpret_cast<const unsigned char*>(&g.OpEditAdrCnt), sizeof g.OpEditAdrCnt},
        // The state of the command building an operation, which nothing drawn reads.
        {reinterpret_cast<const unsigned char*>(&g.OpEdit), sizeof g.OpEdit},
        {reinterpret_cast<const unsigned char*>(&g.OpRegen), sizeof g.OpRegen},
        {reinterpret_cast<const unsigned char*>(&g.OpNew), sizeof g.OpNew},
        {reinterpret_cast<const unsigned char*>(&g.SavOpEdit), sizeof g.SavOpEdit},
        {reinterpret_cast<const unsigned char*>(&g.SavOpRegen), sizeof g.SavOpRegen},
        {reinterpret_cast<const unsigned char*>(&g.SavOpNew), sizeof g.SavOpNew},
    };
    // Which layers hold objects is the layer panel's mark, not drawn: a command that
    // empties or fills a layer repaints once, not again when the panel is updated.
    for (const TLayer& L : g.TabLayer) skip.push_back({&L.Use, sizeof L.Use});
    std::sort(skip.begin(), skip.end());
    const auto* at = reinterpret_cast<const unsigned char*>(&g);
    const auto* const end = at + sizeof g;
    for (const auto& [from, n] : skip) {
        H.Bytes(at, size_t(from - at));
        at = from + n;
    }
    H.Bytes(at, size_t(end - at));
    // Texts whose value may change in place (the object's bytes then stay the same).
    for (const std::string* s : {&g.DecNum, &g.BitmapFile, &g.DimDecForm}) H.Text(*s);
}

}  // namespace

uint64_t ScenePrint(std::vector<TSelMark>* Selected) {
    THash h;
    if (Selected) Selected->clear();
    ListBytes(&h, MainVars.DataStart, Selected, true);
    h.Word(0x11);
    ListBytes(&h, MainVars.ViewStart, nullptr, false);
    h.Word(0x22);
    SettingsBytes(h);
    return h.H;
}

uint64_t DrawingPrint() {
    THash h;
    ListBytes(&h, MainVars.DataStart, nullptr, true);
    return h.H;
}

void SelectionMarks(std::vector<TSelMark>& Selected) {
    Selected.clear();
    ListBytes(nullptr, MainVars.DataStart, &Selected, true);
}
