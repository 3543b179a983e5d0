// Writing the job file and the object records.
#include "formats/UniYDF.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstdint>
#include <cstring>
#include <exception>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <utility>

#include "cam/CamOpFile.h"
#include "cam/CamOpList.h"
#include "core/Glob.h"
#include "core/DrawRange.h"
#include "core/Global.h"
#include "core/MainVars.h"
#include "core/ObjRecords.h"
#include "core/SetCfg.h"
#include "core/TextFile.h"
#include "core/UniLang.h"
#include "core/UniLog.h"
#include "formats/SafeFile.h"
#include "formats/UniYDFSections.h"
#include "platform/Clock.h"
#include "tools/ToolNumbers.h"
#include "tools/ToolTechFile.h"

const TJobSections& JobSections() {
    static const TJobSections Sections{
        JobSaveMillset,
        JobLoadMillset,
        AppendCamOps,
        [](const std::string& File, const TJobLines& Lines, TReadNotes& Notes, TOpList& Ops, bool AutoLayNum) {
            return LinesToCamOps(File, Lines, &Notes, Ops, AutoLayNum);
        },
        JobSaveToolTech,
        JobLoadToolTech,
        JobSaveToolPlunges,
        JobLoadToolPlunges,
        JobSaveToolOuts,
        JobLoadToolOuts};
    return Sections;
}

namespace {

constexpr Extended Pi = 3.141592653589793238462643383279502884L;

// Object -> (operation, 1 source / 2 generated path), operations ascending. Built once
// per save from the operation list, so each record finds its links without a search.
using TOpLinks = std::unordered_map<const TObjHeader*, std::vector<std::pair<int, uint8_t>>>;

TOpLinks BuildOpLinks() {
    TOpLinks links;
    const int cnt = std::clamp<int>(OpList.CamCnt, 0, MaxCamOps);
    for (int i = 0; i < cnt; ++i) {
        const TCamOp& op = OpList.Cam[i];
        const int pc = std::clamp<int>(op.ParCnt, 0, int(op.Parents.size()));
        for (int k = 0; k < pc; ++k) {
            auto& v = links[op.Parents[k]];
            if (op.Parents[k] && (v.empty() || v.back().first != i)) v.emplace_back(i, 1);
        }
        const int cc = std::clamp<int>(op.ChilCnt, 0, int(op.Childs.size()));
        for (int k = 0; k < cc; ++k) {
            auto& v = links[op.Childs[k]];
            // A source link of the same operation wins.
            if (op.Childs[k] && (v.empty() || v.back().first != i)) v.emplace_back(i, 2);
        }
    }
    return links;
}

// A finished text of records: its bytes are never set before they are written. Cap:
// the room of Data, which a later text may take over once this one is written.
struct TRecordBlock {
    std::unique_ptr<char[]> Data;
    size_t Size = 0;
    size_t Cap = 0;
    std::string_view View() const { return {Data.get(), Size}; }
};

// The object records written straight into one text through a cursor: each record makes
// room for its longest form once, and its pieces, numbers included, are stored where
// they end up without a check each, so a drawing of millions of segments makes no text
// per line or number. Fixed words and the indents are stored as whole words of fixed
// size, the cursor then moved on by their length: the room behind is written over by
// what follows. The cursor is handed from piece to piece rather than kept in the object:
// a store of text could change any field as far as the compiler knows, so a cursor kept
// there would be stored and read back around every piece. The room is not cleared first,
// and when it grows only what is written moves. With Lines set, each finished line is
// handed over as a line of its own instead (the clipboard and the checks take lines).
class TRecordText {
public:
    // Room: the size the text is expected to reach. Reuse: a written text whose room is
    // taken when it is enough: pages already in use cost nothing to fill again, where
    // fresh ones are each cleared by the system when first touched.
    TRecordText(const TOpLinks* Links, const std::string& Indent, std::vector<std::string>* Lines = nullptr,
                size_t Room = 0, TRecordBlock Reuse = {})
        : Links(Links && !Links->empty() ? Links : nullptr), Lines(Lines), Pad(Indent), Base(Indent.size()) {
        if (Reuse.Data && Reuse.Cap >= Room + TailRoom) {
            Buf = std::move(Reuse.Data);
            Cap = Reuse.Cap;
        } else if (Room) {
            Grow(0, Room + TailRoom);
        }
        P = Buf.get();
        Pad.append(WordRoom, ' ');
    }

    // The finished lines (without Lines), handed over without a copy.
    TRecordBlock Take() {
        TRecordBlock b;
        b.Size = Buf ? size_t(P - Buf.get()) : 0;
        b.Cap = Cap;
        b.Data = std::move(Buf);
        Cap = 0;
        P = nullptr;
        return b;
    }

    // The record of Obj, at the indent given to the text.
    void Object(const TObjHeader* Obj) { P = Record(P, Obj, 0); }

private:
    // Room for a line beside its indent and texts: a keyword, three coordinates and an
    // angle of ExtCharsRoom characters each with their names, and the line end.
    static constexpr size_t LineRoom = 256;
    // The longest fixed word stored whole; short indents are stored in words of its size.
    static constexpr size_t WordRoom = 16;
    // Room kept beyond a record: for the fixed-size stores past a line's end.
    static constexpr size_t TailRoom = LineRoom + 2 * WordRoom;

    // "Layer=" and a layer's name: a short one stored whole from here (its bytes past
    // the name are never read as the record's).
    struct TLayerText {
        char Short[32];
        uint32_t Len;
        const std::string* Long;  // a name too long for Short
    };
    // The indent of one depth: stored as one word when short.
    struct TIndent {
        char Word[WordRoom];
        size_t Len;
        const char* Long;  // the indent when longer than a word, else null
        char* Put(char* P) const {
            if (!Long) [[likely]] {
                std::memcpy(P, Word, WordRoom);
                return P + Len;
            }
            std::memcpy(P, Long, Len);
            return P + Len;
        }
    };

    const TOpLinks* Links;  // null when no operation links anything
    std::vector<std::string>* Lines;
    std::string Pad;              // the indent given, then blanks: the indents of the records in groups
    size_t Base;                  // the length of the indent given
    std::unique_ptr<char[]> Buf;  // Cap bytes; the finished lines end at P
    size_t Cap = 0;
    char* P = nullptr;    // where the text goes on between records
    size_t Reserved = 0;  // the room the record being made asked for
    // The layer lines' texts, each made when a record first asks for it: a text is made
    // for every record of the clipboard and for every batch of a save, and most drawings
    // use a few of the 256 layers.
    TLayerText LayerTexts[256];
    std::string LayerNames[256];
    uint64_t LayerMade[4] = {};  // bit la: LayerTexts[la] is made

    const TLayerText& LayerText(uint8_t La) {
        TLayerText& t = LayerTexts[La];
        uint64_t& made = LayerMade[La / 64];
        const uint64_t bit = uint64_t(1) << (La % 64);
        if (made & bit) [[likely]]
            return t;
        static const std::string none;
        // The name in the job's code page, as the settings block writes it.
        const std::string& held = La <= LayerCount ? Glob.TabLayer[La].Name : none;
        LayerNames[La] = Utf8ToCp1250(held);
        const std::string& name = LayerNames[La];
        t.Long = name.size() + 6 > sizeof t.Short ? &name : nullptr;
        t.Len = uint32_t(name.size() + 6);
        std::memcpy(t.Short, "Layer=", 6);
        if (!t.Long) std::memcpy(t.Short + 6, name.data(), name.size());
        made |= bit;
        return t;
    }

    // Room for Need bytes, the first Keep of them kept.
    void Grow(size_t Keep, size_t Need) {
        const size_t cap = std::max(Cap * 2, Need + 4096);
        std::unique_ptr<char[]> b = std::make_unique_for_overwrite<char[]>(cap);
        if (Keep) std::memcpy(b.get(), Buf.get(), Keep);
        Buf = std::move(b);
        Cap = cap;
    }
    // Room for N bytes from At on, and for the stores past them; where At is then.
    char* Room(char* At, size_t N) {
        const size_t at = size_t(At - Buf.get());
        Reserved = N + TailRoom;
        if (at + Reserved > Cap) Grow(at, at + Reserved);
        return Buf.get() + at;
    }
    // Room for a record of Count lines, their fields at Depth, beside its texts of Extra bytes.
    char* RoomFor(char* At, size_t Count, size_t Depth, size_t Extra) {
        return Room(At, Count * (LineRoom + Base + 2 * Depth) + Extra);
    }

    // A fixed word as the two 8-byte words stored for it, made when compiled: made at run
    // time in memory, its bytes would be stored one by one and then read back as a whole.
    struct TWord {
        uint64_t A = 0, B = 0;
        size_t N = 0;
        template <size_t L>
        consteval TWord(const char (&W)[L]) : N(L - 1) {
            static_assert(L - 1 <= WordRoom);
            for (size_t i = 0; i + 1 < L; ++i) (i < 8 ? A : B) |= uint64_t(uint8_t(W[i])) << (8 * (i % 8));
        }
    };
    static char* Word(char* P, TWord W) {
        std::memcpy(P, &W.A, 8);
        std::memcpy(P + 8, &W.B, 8);
        return P + W.N;
    }
    static char* Put(char* P, std::string_view S) {
        std::memcpy(P, S.data(), S.size());
        return P + S.size();
    }
    TIndent IndentOf(size_t Depth) {
        TIndent t;
        t.Len = Base + 2 * Depth;
        if (t.Len + WordRoom > Pad.size()) Pad.append(t.Len + WordRoom - Pad.size(), ' ');
        std::memcpy(t.Word, Pad.data(), WordRoom);
        t.Long = t.Len <= WordRoom ? nullptr : Pad.data();
        return t;
    }
    // The line end: stored, or the line handed over.
    char* End(char* At, bool ToLines) {
        if (ToLines) [[unlikely]] {
            Lines->emplace_back(Buf.get(), At);
            return Buf.get();
        }
        std::memcpy(At, "\r\n", 2);
        return At + 2;
    }
    char* End(char* At) { return End(At, Lines != nullptr); }
    // A line of a word alone: "PLINE", "ENDPLINE".
    char* WordLine(char* At, size_t Depth, TWord W) {
        return End(Word(IndentOf(Depth).Put(At), W));
    }
    char* Number(char* At, const Extended& V) {
        if (const size_t n = ExtToChars(V, At)) [[likely]]
            return At + n;
        return LongNumber(At, V);
    }
    // A number of more than ExtCharsRoom characters (10^40 and up).
    char* LongNumber(char* At, const Extended& V) {
        const std::string t = ExtToStr(V);
        const size_t at = size_t(At - Buf.get());
        if (at + t.size() + Reserved > Cap) Grow(at, at + t.size() + Reserved);
        return Put(Buf.get() + at, t);
    }
    char* Field(char* At, size_t Depth, std::string_view Key, std::string_view Val) {
        return End(Put(Put(IndentOf(Depth).Put(At), Key), Val));
    }
    char* Num(char* At, size_t Depth, std::string_view Key, const Extended& V) {
        return End(Number(Put(IndentOf(Depth).Put(At), Key), V));
    }
    // The layer line of a record, of its layer's text (LayerText, asked once per record
    // for both the room and the line).
    char* Layer(char* At, size_t Depth, const TLayerText& t) {
        At = IndentOf(Depth).Put(At);
        if (!t.Long) {
            std::memcpy(At, t.Short, sizeof t.Short);
            At += t.Len;
        } else {
            At = Put(Put(At, "Layer="), *t.Long);
        }
        return End(At);
    }

    // " x=.. y=.." (and " z=..").
    char* Coords(char* At, const Osy& Pt) {
        At = Number(Word(At, " x="), Pt.x);
        return Number(Word(At, " y="), Pt.y);
    }
    char* Coords(char* At, const Osy3D& Pt) {
        At = Number(Word(At, " x="), Pt.x);
        At = Number(Word(At, " y="), Pt.y);
        return Number(Word(At, " z="), Pt.z);
    }
    template <class TPt>
    char* Start(char* At, size_t Depth, const TPt& Pt) {
        return End(Coords(Word(IndentOf(Depth).Put(At), "Start"), Pt));
    }
    // "LineTo x=.. y=.." or "ArcTo  x=.. y=..  a=..".
    template <class TSeg>
    char* Segs(char* At, size_t Depth, const TSeg* S, int32_t N) {
        const TIndent indent = IndentOf(Depth);
        const bool toLines = Lines != nullptr;
        for (const TSeg* e = S + N; S != e; ++S) {
            At = indent.Put(At);
            if (std::fabs(S->Alfa) >= CoordTol) {
                At = Coords(Word(At, "ArcTo "), S->E);
                const Extended deg = S->Alfa * 180 / Pi;
                At = Number(Word(At, "  a="), deg);
            } else {
                At = Coords(Word(At, "LineTo"), S->E);
            }
            At = End(At, toLines);
        }
        return At;
    }

    // The operations Obj is linked to; null for none.
    using TLinks = TOpLinks::mapped_type;
    const TLinks* OpsOf(const TObjHeader* Obj) const {
        if (!Links) return nullptr;
        auto it = Links->find(Obj);
        return it == Links->end() ? nullptr : &it->second;
    }
    static size_t Count(const TLinks* Ops) { return Ops ? Ops->size() : 0; }
    char* OpLines(char* At, const TLinks* Ops, size_t Depth) {
        if (Ops)
            for (const auto& [op, kind] : *Ops)
                At = Field(At, Depth, kind == 1 ? "OpParrent=" : "OpChild=", std::to_string(op));
        return At;
    }

    // A point or polyline record: its layer, start point and N segments between its words.
    template <class TPt, class TSeg>
    char* Shape(char* At, const TObjHeader* Obj, const TLinks* Ops, size_t Depth, TWord Begin, TWord Finish,
                const TPt& Pt, const TSeg* S, int32_t N) {
        const size_t k = Depth + 1;
        const TLayerText& layer = LayerText(Obj->Layer);
        At = RoomFor(At, 4 + size_t(N) + Count(Ops), k, layer.Len);
        At = WordLine(At, Depth, Begin);
        At = OpLines(At, Ops, Depth);
        At = Layer(At, k, layer);
        At = Start(At, k, Pt);
        At = Segs(At, k, S, N);
        return WordLine(At, Depth, Finish);
    }

    char* Record(char* At, const TObjHeader* Obj, size_t Depth) {
        const size_t K = Depth + 1;
        const TLinks* ops = Obj->Type == ObjText ? nullptr : OpsOf(Obj);
        switch (Obj->Type) {
            case ObjPoint:
                return Shape(At, Obj, ops, Depth, "POINT", "ENDPOINT", static_cast<const TPointRec*>(Obj)->S,
                             static_cast<const TPlineSeg*>(nullptr), 0);
            case ObjPline:
                return Shape(At, Obj, ops, Depth, "PLINE", "ENDPLINE", AsPline(Obj)->S, PlineSegs(Obj),
                             PlineSegCount(Obj));
            case ObjPline3D:
                return Shape(At, Obj, ops, Depth, "PLINE3D", "ENDPLINE3D", AsPline3D(Obj)->S, Pline3DSegs(Obj),
                             Pline3DSegCount(Obj));
            case ObjText: {
                const auto* t = static_cast<const TTextRec*>(Obj);
                const std::string text = t->Text.Get(), font = t->JmFontu.Get();
                const TLayerText& layer = LayerText(Obj->Layer);
                At = RoomFor(At, 13, K, layer.Len + text.size() + font.size());
                At = WordLine(At, Depth, "TEXT");
                At = Layer(At, K, layer);
                At = Field(At, K, "Text=", text);
                At = Field(At, K, "Font=", font);
                At = Num(At, K, "Heigth=", t->Vyska);
                At = Num(At, K, "WidthFactor=", t->WidthFactor);
                At = Num(At, K, "Rotate=", t->Rotate * 180 / Pi);
                if (t->Justify & 128)
                    At = Num(At, K, "Interleave=", t->Zkos);
                else
                    At = Num(At, K, "Angle=", t->Zkos * 180 / Pi);
                At = Field(At, K, "MirrorY=", t->MirrorY ? "TRUE" : "FALSE");
                At = Num(At, K, "OriginX=", t->Origin.x);
                At = Num(At, K, "OriginY=", t->Origin.y);
                At = Field(At, K, "Justify=", std::to_string(int(t->Justify)));
                return WordLine(At, Depth, "ENDTEXT");
            }
            case ObjGroup:
                At = RoomFor(At, 1 + Count(ops), K, 0);
                At = WordLine(At, Depth, "GROUP");
                At = OpLines(At, ops, Depth);
                for (const TObjHeader* m = static_cast<const TGroupRec*>(Obj)->First; m; m = m->Next)
                    At = Record(At, m, K);
                At = RoomFor(At, 1, K, 0);
                return WordLine(At, Depth, "ENDGROUP");
            default:
                return At;
        }
    }
};

}  // namespace

void YdfObjectLines(const TObjHeader* Obj, const std::string& Indent, bool OpLines, std::vector<std::string>& Out) {
    if (!Obj) return;
    if (OpLines) {
        const TOpLinks links = BuildOpLinks();
        TRecordText(&links, Indent, &Out).Object(Obj);
    } else {
        TRecordText(nullptr, Indent, &Out).Object(Obj);
    }
}

namespace {

// The object block's records made into text a batch of top-level objects at a time,
// each written before the next is made: a big drawing is never held twice over as text.
class TObjectBatches {
public:
    TObjectBatches(const TOpLinks& Links, bool AllObjects) : Links(Links), AllObjects(AllObjects) {}

    // The next batch's text; false when every batch was given. Text holds the batch
    // given before, written by now: its room is used again.
    bool Next(TRecordBlock& Text) {
        const TObjHeader* p = Cursor;
        while (p && !Written(p)) p = p->Next;
        if (!p) return false;
        // Room for as much as the largest batch so far and a little more: the text then
        // seldom moves while it is made.
        TRecordText text(&Links, "  ", nullptr, Largest + Largest / 8, std::move(Text));
        for (int32_t n = 0; p && n < BatchObjects; p = p->Next) {
            if (!Written(p)) continue;
            text.Object(p);
            ++n;
        }
        Cursor = p;
        Text = text.Take();
        Largest = std::max(Largest, Text.Size);
        return true;
    }

private:
    static constexpr int32_t BatchObjects = 2048;
    const TOpLinks& Links;
    const bool AllObjects;
    const TObjHeader* Cursor = MainVars.DataStart;  // where the next batch starts
    size_t Largest = 0;                             // the longest text of a batch so far

    bool Written(const TObjHeader* P) const { return AllObjects || (P->Flags & FlagSelected); }
};

// The whole job handed to Put piece by piece (a string_view each; Put false: it could
// not be taken), the sections' log lines naming LogName; Begin runs before anything is
// made. False when a piece was not taken, or (Refused given, with the job's own
// sections S, which write the layer tools) when a number of the tool sections is one
// the job's reader refuses: Refused then says where and what, and nothing is put.
template <class TBegin, class TPut>
bool WriteYdf(bool AllObjects, bool Pack, const TJobSections& S, TBegin Begin, TPut Put,
              std::string* Refused = nullptr) {
    const TDateTimeParts now = Now();
    char time[16];
    std::snprintf(time, sizeof time, "%d:%02d:%02d", int(now.Hour), int(now.Minute), int(now.Second));
    const TOpLinks links = BuildOpLinks();
    TObjectBatches batches(links, AllObjects);
    std::string logName;
    if (!Begin(logName)) return false;
    // Everything before the object block is made into one text and handed over at once.
    std::string head = JoinTextLines({DefaultCfgVersionLine, "Date=" + FormatShortDate(now), std::string("Time=") + time});
    // Room for the sections as long as the last save's: a job's sections (a tool library
    // of megabytes among them) seldom change in size, and the text then never moves as
    // it grows.
    static std::atomic<size_t> lastHead{0};
    head.reserve(lastHead.load(std::memory_order_relaxed) + 4096);
    head += JobCfgText(Pack);
    bool ok = true;
    if (ok && S.SaveMillset) ok = S.SaveMillset(logName, Pack, head);
    if (ok && S.CamOpsToFile) ok = S.CamOpsToFile(logName, head);
    if (ok && S.SaveToolTech) ok = S.SaveToolTech(logName, head);
    if (ok && S.SaveToolPlunges) ok = S.SaveToolPlunges(logName, head);
    if (ok && S.SaveToolOuts) ok = S.SaveToolOuts(logName, head);
    // What the writer writes, the reader reads: a tool value it would refuse (a diameter
    // of 1e309) would make the job refused whole at its next opening. The values are
    // asked first; the text written is read as the reader reads it only when one of
    // them lies outside its field's values, to tell what the reader would refuse.
    if (ok && Refused && !ToolValuesReadBack(Glob.Tool, Glob.SpolParObr, Pack)) {
        size_t line = 0;
        *Refused = ToolNumberProblem(SplitTextLineViews(head), line);
        if (!Refused->empty()) {
            *Refused = "line " + std::to_string(line) + ": " + *Refused;
            return false;
        }
    }
    head += "OBJECTS\r\n";
    lastHead.store(head.size(), std::memory_order_relaxed);
    ok = ok && Put(std::string_view(head));
    TRecordBlock text;
    while (ok && batches.Next(text)) ok = Put(text.View());
    return ok && Put(std::string_view("ENDOBJECTS\r\nEOF\r\n"));
}

// The whole job into the save's temporary file Temp; false when it could not be written
// or a tool number would not read back (Refused as WriteYdf's).
bool WriteYdfTemp(const std::string& FileName, bool AllObjects, bool Pack, TTempFile& Temp, std::string& Refused) {
    // The sections' log lines name the temporary file.
    const auto begin = [&FileName, &Temp](std::string& LogName) {
        if (!OpenTempFile(FileName, Temp, true)) return false;
        LogName = Temp.Path;
        return true;
    };
    return WriteYdf(
        AllObjects, Pack, JobSections(), begin, [&Temp](std::string_view Bytes) { return AppendTemp(Temp, Bytes); },
        &Refused);
}

}  // namespace

TWriteResult SaveYdfFile(const std::string& FileName, bool AllObjects, bool Pack) {
    WriteLog("Sys:Save YDF Start (" + FileName + ")");
    TWriteResult R;
    // A job the reader would refuse is not written: the file stays as it was and the
    // user is told which object lies out of range, while the drawing stays in memory.
    if (const TObjHeader* Far = FirstBeyondDrawRange(MainVars.DataStart, !AllObjects)) {
        WriteLog("Err:Save YDF refused, object beyond the drawing range (layer " + std::to_string(int(Far->Layer)) +
                 ")");
        const std::string Layer = Far->Layer <= LayerCount ? Glob.TabLayer[Far->Layer].Name : "?";
        R.Problem("Výkres nelze uložit: objekt v hladině " + Layer +
                    " leží dál než 1000000 mm od počátku (nebo má takovou velikost) a uložený soubor by nešel "
                    "znovu otevřít. Posuňte nebo zmenšete ho a uložte znovu.\r\n" + FileName);
        return R;
    }
    bool ok = false;
    TTempFile temp;
    std::string refused;
    try {
        ok = WriteYdfTemp(FileName, AllObjects, Pack, temp, refused);
    } catch (const std::exception& E) {
        // Out of memory while the lines are made: the save fails like a full disk
        // would, and the job in memory stays as it was.
        WriteLog(std::string("Err:Exception in Save YDF: ") + E.what());
    }
    if (!ok && !refused.empty()) {
        // A tool value the reader refuses: the file stays as it was, the job in memory.
        DiscardTemp(temp);
        WriteLog("Err:Save YDF refused, tool value would not read back (" + refused + ")");
        R.Problem("Výkres nelze uložit: nástroj má hodnotu, kterou by otevření souboru odmítlo (" + refused +
                  "), a uložený soubor by nešel znovu otevřít. Opravte ji v nástroji hladiny a uložte znovu.\r\n" +
                  FileName);
        return R;
    }
    if (!ok) {
        // The temporary file could not be written: the target is not touched.
        DiscardTemp(temp);
        WriteLog("ERR:FAILED Save YDF");
        R.Problem(FileNotWrittenText(FileName));
        return R;
    }
    CommitTempFile(temp, FileName, "Err:not enough free disk space, exit", "ERR:FAILED Save YDF", "Sys:Save YDF End", R);
    return R;
}

bool YdfJobText(const std::string& FileName, bool AllObjects, bool Pack, std::string& Text,
                const TJobSections& Sections) {
    Text.clear();
    const auto begin = [&FileName](std::string& LogName) {
        LogName = FileName;
        return true;
    };
    return WriteYdf(AllObjects, Pack, Sections, begin, [&Text](std::string_view Bytes) {
        Text += Bytes;
        return true;
    });
}
