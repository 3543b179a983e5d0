// Writing the job file and the object records.
#include "formats/UniYDF.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cmath>
#include <cstdio>
#include <cstdint>
#include <cstring>
#include <deque>
#include <exception>
#include <mutex>
#include <string_view>
#include <system_error>
#include <thread>
#include <type_traits>
#include <unordered_map>
#include <utility>

#include "cam/CamOpFile.h"
#include "cam/CamOpList.h"
#include "core/Glob.h"
#include "core/Global.h"
#include "core/ObjRecords.h"
#include "core/TextFile.h"
#include "core/UniLog.h"
#include "formats/SafeFile.h"
#include "formats/UniYDFSections.h"
#include "platform/Clock.h"
#include "platform/Dialogs.h"
#include "shell/MainVars.h"
#include "shell/SetCfg.h"
#include "shell/UniLang.h"
#include "tools/ToolTechFile.h"

bool (*SaveMillsetSection)(const std::string&, bool, std::string&) = JobSaveMillset;
bool (*LoadMillsetSection)(const std::string&, const TJobLines&) = JobLoadMillset;
bool (*CamOpsToFileSection)(const std::string&, std::string&) = AppendCamOps;
bool (*FileToCamOpsSection)(const std::string&, const TJobLines&) = LinesToCamOps;
bool (*SaveToolTechSection)(const std::string&, std::string&) = JobSaveToolTech;
bool (*LoadToolTechSection)(const std::string&, const TJobLines&) = JobLoadToolTech;
bool (*SaveToolPlungesSection)(const std::string&, std::string&) = JobSaveToolPlunges;
bool (*LoadToolPlungesSection)(const std::string&, const TJobLines&) = JobLoadToolPlunges;
bool (*SaveToolOutsSection)(const std::string&, std::string&) = JobSaveToolOuts;
bool (*LoadToolOutsSection)(const std::string&, const TJobLines&) = JobLoadToolOuts;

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

const std::string& LayerName(uint8_t Layer) {
    static const std::string none;
    return Layer <= LayerCount ? Glob.TabLayer[Layer].Name : none;
}

// A finished text of records: its bytes are never set before they are written. Cap:
// the room of Data, which a later text may take over once this one is written.
struct TRecordBlock {
    std::unique_ptr<char[]> Data;
    size_t Size = 0;
    size_t Cap = 0;
    std::string_view View() const { return {Data.get(), Size}; }
};

// The object records written straight into one text through a cursor: each line makes
// room for its longest form once and its pieces, numbers included, are stored where
// they end up without a check each, so a drawing of millions of segments makes no text
// per line or number. The room is not cleared first, and when it grows only what is
// written moves. With Lines set, each finished line is handed over as a line of its own
// instead (the clipboard and the checks take lines).
class TRecordText {
public:
    // Room: the size the text is expected to reach. Reuse: a written text whose room is
    // taken when it is enough: pages already in use cost nothing to fill again, where
    // fresh ones are each cleared by the system when first touched.
    TRecordText(const TOpLinks* Links, std::vector<std::string>* Lines = nullptr, size_t Room = 0,
                TRecordBlock Reuse = {})
        : Links(Links && !Links->empty() ? Links : nullptr), Lines(Lines) {
        if (Reuse.Data && Reuse.Cap >= Room + LineRoom) {
            Buf = std::move(Reuse.Data);
            Cap = Reuse.Cap;
        } else if (Room) {
            Grow(0, Room);
        }
    }

    // The finished lines (without Lines), handed over without a copy.
    TRecordBlock Take() {
        TRecordBlock b{std::move(Buf), Used, Cap};
        Cap = Used = 0;
        return b;
    }

    void Object(const TObjHeader* Obj, const std::string& I) {
        const std::string K = I + "  ";
        switch (Obj->Type) {
            case ObjPoint:
                Word(I, "POINT");
                OpLines(Obj, I);
                Layer(K, Obj);
                Start(K, static_cast<const TPointRec*>(Obj)->S);
                Word(I, "ENDPOINT");
                break;
            case ObjPline: {
                Word(I, "PLINE");
                OpLines(Obj, I);
                Layer(K, Obj);
                Start(K, AsPline(Obj)->S);
                const TPlineSeg* s = PlineSegs(Obj);
                for (int32_t i = 0, n = PlineSegCount(Obj); i < n; ++i) Seg(K, s[i].E, s[i].Alfa);
                Word(I, "ENDPLINE");
                break;
            }
            case ObjPline3D: {
                Word(I, "PLINE3D");
                OpLines(Obj, I);
                Layer(K, Obj);
                Start(K, AsPline3D(Obj)->S);
                const TPlineSeg3D* s = Pline3DSegs(Obj);
                for (int32_t i = 0, n = Pline3DSegCount(Obj); i < n; ++i) Seg(K, s[i].E, s[i].Alfa);
                Word(I, "ENDPLINE3D");
                break;
            }
            case ObjText: {
                const auto* t = static_cast<const TTextRec*>(Obj);
                Word(I, "TEXT");
                Layer(K, Obj);
                Field(K, "Text=", t->Text.Get());
                Field(K, "Font=", t->JmFontu.Get());
                Num(K, "Heigth=", t->Vyska);
                Num(K, "WidthFactor=", t->WidthFactor);
                Num(K, "Rotate=", t->Rotate * 180 / Pi);
                if (t->Justify & 128)
                    Num(K, "Interleave=", t->Zkos);
                else
                    Num(K, "Angle=", t->Zkos * 180 / Pi);
                Field(K, "MirrorY=", t->MirrorY ? "TRUE" : "FALSE");
                Num(K, "OriginX=", t->Origin.x);
                Num(K, "OriginY=", t->Origin.y);
                Field(K, "Justify=", std::to_string(int(t->Justify)));
                Word(I, "ENDTEXT");
                break;
            }
            case ObjGroup:
                Word(I, "GROUP");
                OpLines(Obj, I);
                for (const TObjHeader* m = static_cast<const TGroupRec*>(Obj)->First; m; m = m->Next) Object(m, K);
                Word(I, "ENDGROUP");
                break;
            default:
                break;
        }
    }

private:
    // Room for a line beside its indent, key and text: a keyword, three coordinates and
    // an angle of ExtCharsRoom characters each with their names, and the line end.
    static constexpr size_t LineRoom = 256;

    const TOpLinks* Links;  // null when no operation links anything
    std::vector<std::string>* Lines;
    std::unique_ptr<char[]> Buf;  // Cap bytes; the first Used are the finished lines
    size_t Cap = 0;
    size_t Used = 0;
    char* P = nullptr;  // where the line being made goes on

    // Room for Need bytes, the first Keep of them kept.
    void Grow(size_t Keep, size_t Need) {
        const size_t cap = std::max(Cap * 2, Need + 4096);
        std::unique_ptr<char[]> b = std::make_unique_for_overwrite<char[]>(cap);
        if (Keep) std::memcpy(b.get(), Buf.get(), Keep);
        Buf = std::move(b);
        Cap = cap;
    }
    char* Room(size_t N) {
        if (Used + N + LineRoom > Cap) Grow(Used, Used + N + LineRoom);
        return Buf.get() + Used;
    }
    void Put(std::string_view S) {
        std::memcpy(P, S.data(), S.size());
        P += S.size();
    }
    void Begin(const std::string& K, size_t Extra = 0) {
        P = Buf.get() + Used;
        if (Used + K.size() + Extra + LineRoom > Cap) P = Room(K.size() + Extra);
        Put(K);
    }
    void Number(Extended V) {
        if (const size_t n = ExtToChars(V, P)) {
            P += n;
            return;
        }
        // A number of more than ExtCharsRoom characters (10^40 and up).
        const std::string t = ExtToStr(V);
        const size_t at = size_t(P - Buf.get());
        if (at + t.size() + LineRoom > Cap) Grow(at, at + t.size() + LineRoom);
        P = Buf.get() + at;
        Put(t);
    }
    void End() {
        if (Lines) {
            Lines->emplace_back(Buf.get() + Used, P);
        } else {
            std::memcpy(P, "\r\n", 2);
            Used = size_t(P + 2 - Buf.get());
        }
    }
    void Word(const std::string& I, std::string_view W) {
        Begin(I, W.size());
        Put(W);
        End();
    }
    void Field(const std::string& K, std::string_view Key, std::string_view Val) {
        Begin(K, Key.size() + Val.size());
        Put(Key);
        Put(Val);
        End();
    }
    void Num(const std::string& K, std::string_view Key, Extended V) {
        Begin(K, Key.size());
        Put(Key);
        Number(V);
        End();
    }
    void Layer(const std::string& K, const TObjHeader* Obj) { Field(K, "Layer=", LayerName(Obj->Layer)); }

    void Coords(const Osy& Pt) {
        Put(" x=");
        Number(Pt.x);
        Put(" y=");
        Number(Pt.y);
    }
    void Coords(const Osy3D& Pt) {
        Coords(Osy{Pt.x, Pt.y});
        Put(" z=");
        Number(Pt.z);
    }
    template <class TPt>
    void Start(const std::string& K, const TPt& Pt) {
        Begin(K);
        Put("Start");
        Coords(Pt);
        End();
    }
    // "LineTo x=.. y=.." or "ArcTo  x=.. y=..  a=..".
    template <class TPt>
    void Seg(const std::string& K, const TPt& E, Extended Alfa) {
        Begin(K);
        const bool arc = std::fabs(Alfa) >= CoordTol;
        Put(arc ? std::string_view("ArcTo ") : std::string_view("LineTo"));
        Coords(E);
        if (arc) {
            Put("  a=");
            Number(Alfa * 180 / Pi);
        }
        End();
    }

    void OpLines(const TObjHeader* Obj, const std::string& I) {
        if (!Links) return;
        auto it = Links->find(Obj);
        if (it == Links->end()) return;
        for (const auto& [op, kind] : it->second) Field(I, kind == 1 ? "OpParrent=" : "OpChild=", std::to_string(op));
    }
};

}  // namespace

void YdfObjectLines(const TObjHeader* Obj, const std::string& Indent, bool OpLines, std::vector<std::string>& Out) {
    if (!Obj) return;
    if (OpLines) {
        const TOpLinks links = BuildOpLinks();
        TRecordText(&links, &Out).Object(Obj, Indent);
    } else {
        TRecordText(nullptr, &Out).Object(Obj, Indent);
    }
}

namespace {

// The object block's records made into text a batch of top-level objects at a time, by
// a few workers kept for the whole save and by the save's own thread: the text of
// millions of segments takes several times as long to make as to write. A thread takes
// the next batch by following the list to its end, which brings its objects into the
// cache, hands the place after it on to the next thread and then makes the batch's text
// from the cache: the objects are read from memory once, and only the walk, not the
// making, goes one batch after the other. The save's thread writes the batches in the
// order of the drawing; while the next one is not made it takes a batch of its own
// instead of waiting, so on a busy machine, where the workers get little time, the save
// is never much slower than one thread making everything. Only a few batches are in hand
// at once, so a big drawing is never held twice over as text. Nothing is changed while
// they run: the threads only read the objects, the layer names and the links.
class TObjectBatches {
public:
    TObjectBatches(const TOpLinks& Links, bool AllObjects) : Links(Links), AllObjects(AllObjects) {
        // A drawing of one batch is made when it is asked for: threads would run beside
        // nothing but the sections before the block, and starting them costs more than a
        // small drawing's text.
        const TObjHeader *from = Cursor, *first = nullptr, *end = nullptr;
        if (!Cut(from, first, end) || !Cut(from, first, end)) {
            Alone = true;
            return;
        }
        const unsigned cores = std::thread::hardware_concurrency();
        const size_t workers = std::clamp<size_t>(cores > 1 ? cores - 1 : 1, 1, 3);
        Window = workers + 2;
        try {
            for (size_t i = 0; i < workers; ++i) Workers.emplace_back([this] { Worker(); });
        } catch (const std::system_error&) {
            // No thread to spare: the save's thread makes the batches the workers do not.
        }
        Alone = Workers.empty();
    }
    ~TObjectBatches() {
        // A save given up waits here for the batches being made: they read the links.
        {
            std::lock_guard<std::mutex> lock(M);
            Stop = true;
        }
        Work.notify_all();
        for (std::thread& w : Workers) w.join();
    }

    // The next batch's text; false when every batch was given. Text holds the batch
    // given before, written by now: its room is used again for a later batch.
    bool Next(TRecordBlock& Text) {
        if (Alone) {
            const TObjHeader *first = nullptr, *end = nullptr;
            if (!Cut(Cursor, first, end)) return false;
            Text = Make(first, end, std::move(Text));
            return true;
        }
        std::unique_lock<std::mutex> lock(M);
        if (Text.Data && Spare.size() < Window) Spare.push_back(std::move(Text));
        Text = {};
        for (;;) {
            if (!Slots.empty() && Slots.front().State == TSlot::Done) {
                TSlot& s = Slots.front();
                const std::exception_ptr failure = s.Failure;
                Text = std::move(s.Text);
                Slots.pop_front();
                lock.unlock();
                Work.notify_one();  // room for one more batch
                if (failure) std::rethrow_exception(failure);
                return true;
            }
            if (Slots.empty() && AllCut) {
                if (Failure) std::rethrow_exception(Failure);
                return false;
            }
            if (CanCut())
                TakeBatch(lock);
            else
                Given.wait(lock);
        }
    }

private:
    static constexpr int32_t BatchObjects = 2048;
    // One batch: its objects First..End, then its text once made.
    struct TSlot {
        enum { Making, Done } State = Making;
        const TObjHeader* First = nullptr;
        const TObjHeader* End = nullptr;
        TRecordBlock Text;
        std::exception_ptr Failure;
    };
    const TOpLinks& Links;
    const bool AllObjects;
    size_t Window = 3;
    bool Alone = false;
    const TObjHeader* Cursor = MainVars.DataStart;  // where the next batch starts (M held)
    std::atomic<size_t> Largest{0};                 // the longest text of a batch so far

    std::mutex M;  // guards what follows and Cursor
    // Each waits for its own: the save's thread for a batch made or one to take, the
    // workers for one to take: no thread is woken for another's change.
    std::condition_variable Given, Work;
    std::deque<TSlot> Slots;          // batches taken and not yet given, in the drawing's order
    std::vector<TRecordBlock> Spare;  // texts written, their room free for other batches
    bool Cutting = false;             // a thread follows the list to the next batch's end
    bool AllCut = false;              // no object is left to take (or taking one failed)
    bool Stop = false;                // the save is over: no more batches
    std::exception_ptr Failure;
    std::vector<std::thread> Workers;

    static bool Written(const TObjHeader* P, bool All) { return All || (P->Flags & FlagSelected); }

    // The batch from From on: First..End; From moves on to End. False when no object is left.
    bool Cut(const TObjHeader*& From, const TObjHeader*& First, const TObjHeader*& End) const {
        const bool all = AllObjects;
        const TObjHeader* p = From;
        while (p && !Written(p, all)) p = p->Next;
        if (!p) {
            From = p;
            return false;
        }
        First = p;
        for (int32_t n = 0; p && n < BatchObjects; p = p->Next) n += Written(p, all) ? 1 : 0;
        From = End = p;
        return true;
    }

    TRecordBlock Make(const TObjHeader* First, const TObjHeader* End, TRecordBlock Reuse) {
        // Room for as much as the largest batch so far and a little more: the text then
        // seldom moves while it is made.
        const size_t largest = Largest.load(std::memory_order_relaxed);
        TRecordText text(&Links, nullptr, largest + largest / 8, std::move(Reuse));
        const std::string indent = "  ";
        // A copy of its own: the text's stores could change any field as far as the
        // compiler knows, and the field would be read again at each object.
        const bool all = AllObjects;
        for (const TObjHeader* p = First; p != End; p = p->Next)
            if (Written(p, all)) text.Object(p, indent);
        TRecordBlock b = text.Take();
        size_t seen = Largest.load(std::memory_order_relaxed);
        while (b.Size > seen && !Largest.compare_exchange_weak(seen, b.Size, std::memory_order_relaxed)) {
        }
        return b;
    }

    // Whether a thread may take the next batch (M held).
    bool CanCut() const { return !Cutting && !AllCut && !Stop && Slots.size() < Window; }

    // Takes the next batch and makes it (M held on entry and on return). Its slot is
    // placed before the walk, so the batches stay in order; a slot being made is never
    // given or dropped, so it stays where it is while M is not held.
    void TakeBatch(std::unique_lock<std::mutex>& Lock) {
        TSlot& s = Slots.emplace_back();
        Cutting = true;
        const TObjHeader* from = Cursor;
        TRecordBlock text;
        if (!Spare.empty()) {
            text = std::move(Spare.back());
            Spare.pop_back();
        }
        Lock.unlock();
        const bool any = Cut(from, s.First, s.End);
        Lock.lock();
        Cursor = from;
        Cutting = false;
        if (!any) {
            // The slot is the last: only the thread that cuts adds one.
            Slots.pop_back();
            AllCut = true;
            Work.notify_all();
            Given.notify_all();
            return;
        }
        Work.notify_one();  // the next batch may be taken
        Given.notify_all();
        Lock.unlock();
        std::exception_ptr failure;
        try {
            text = Make(s.First, s.End, std::move(text));
        } catch (...) {
            failure = std::current_exception();
        }
        Lock.lock();
        s.Text = std::move(text);
        s.Failure = failure;
        s.State = TSlot::Done;
        Given.notify_all();
    }

    void Worker() {
        std::unique_lock<std::mutex> lock(M);
        for (;;) {
            Work.wait(lock, [this] { return Stop || AllCut || CanCut(); });
            if (!CanCut()) return;  // the save is over, or every batch is taken
            try {
                TakeBatch(lock);
            } catch (...) {
                // No room for the batch's slot: the save fails instead of leaving it out.
                Failure = std::current_exception();
                AllCut = true;
                Work.notify_all();
                Given.notify_all();
            }
        }
    }
};

// The whole job into the temporary file of the save; false when it could not be written.
bool WriteYdfTemp(const std::string& FileName, bool AllObjects, bool Pack) {
    const TDateTimeParts now = Now();
    char time[16];
    std::snprintf(time, sizeof time, "%d:%02d:%02d", int(now.Hour), int(now.Minute), int(now.Second));
    // The links first: the workers read them while the sections are written.
    const TOpLinks links = BuildOpLinks();
    TObjectBatches batches(links, AllObjects);
    if (!BeginTempFile(FileName)) return false;
    // Everything before the object block is made into one text and written at once; the
    // sections' log lines name the temporary file.
    const std::string temp = TempFilePath();
    std::string head = JoinTextLines({DefaultCfgVersionLine, "Date=" + FormatShortDate(now), std::string("Time=") + time});
    head += GlobalCfgText(Pack);
    bool ok = true;
    if (ok && SaveMillsetSection) ok = SaveMillsetSection(temp, Pack, head);
    if (ok && CamOpsToFileSection) ok = CamOpsToFileSection(temp, head);
    if (ok && SaveToolTechSection) ok = SaveToolTechSection(temp, head);
    if (ok && SaveToolPlungesSection) ok = SaveToolPlungesSection(temp, head);
    if (ok && SaveToolOutsSection) ok = SaveToolOutsSection(temp, head);
    head += "OBJECTS\r\n";
    ok = ok && AppendTempBytes(head);
    TRecordBlock text;
    while (ok && batches.Next(text)) ok = AppendTempBytes(text.View());
    return ok && AppendTempBytes("ENDOBJECTS\r\nEOF\r\n");
}

}  // namespace

bool SaveYdfFile(const std::string& FileName, bool AllObjects, bool Pack) {
    WriteLog("Sys:Save YDF Start (" + FileName + ")");
    bool ok = false;
    try {
        ok = WriteYdfTemp(FileName, AllObjects, Pack);
    } catch (const std::exception& E) {
        // Out of memory while the lines are made: the save fails like a full disk
        // would, and the job in memory stays as it was.
        WriteLog(std::string("Err:Exception in Save YDF: ") + E.what());
    }
    if (!ok) {
        // The temporary file could not be written: the target is not touched.
        DeleteTempFile();
        WriteLog("ERR:FAILED Save YDF");
        ShowFileNotWritten(FileName);
        return false;
    }
    return CommitTempFile(FileName, "Err:not enough free disk space, exit", "ERR:FAILED Save YDF",
                          "Sys:Save YDF End");
}
