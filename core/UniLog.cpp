#include "core/UniLog.h"
#include "platform/Clock.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string_view>
#include <unordered_map>

#include "core/Glob.h"

namespace {

// Every line has a room of its own of SlotWidth bytes in one block, slot after slot: a
// long run goes round the ring writing line after line, and a block written in order
// is fetched ahead by the processor, where a text of its own per slot lies anywhere in
// memory, out of the cache once the ring went round. A longer line keeps its text apart.
constexpr size_t SlotWidth = 128;

struct TLogState {
    int Count = DefaultLogLength;  // slots
    std::unique_ptr<char[]> Room{new char[size_t(DefaultLogLength) * SlotWidth]};
    std::vector<uint32_t> Len = std::vector<uint32_t>(DefaultLogLength);  // 0: an empty slot
    std::unordered_map<int, std::string> Long;  // the lines longer than SlotWidth, by slot
    int WriteIndex = 0;
    bool Wrapped = false;  // the write index went round, or the ring was resized
    std::string LastText;
    std::string Line;  // the line being made, its room kept
    int Depth = 0;     // lines being heard by the listener
    bool Flush = false;
    TLogListener Listener = nullptr;
    // "hh:nn:ss" of the second last formatted, so most lines skip localtime.
    time_t CachedSecond = -1;
    char CachedHms[16] = {};
    // The ring as strings for LogRing, made again only after a change.
    std::vector<std::string> Shown;
    uint64_t Version = 0, ShownVersion = ~uint64_t(0);
};

TLogState& State() {
    static TLogState S;
    return S;
}

// The middle part of the log file name: a fixed identifier of the installation.
constexpr const char* LogFileName = "Kestrilon-Station.log";

std::string_view SlotText(const TLogState& S, int I) {
    const uint32_t n = S.Len[size_t(I)];
    if (n <= SlotWidth) return std::string_view(S.Room.get() + size_t(I) * SlotWidth, n);
    return S.Long.at(I);
}

void StoreSlot(TLogState& S, int I, std::string_view Text) {
    uint32_t& n = S.Len[size_t(I)];
    if (n > SlotWidth) S.Long.erase(I);
    if (Text.size() > SlotWidth)
        S.Long[I] = std::string(Text);
    else if (!Text.empty())
        std::memcpy(S.Room.get() + size_t(I) * SlotWidth, Text.data(), Text.size());
    n = uint32_t(Text.size());
}

// Count empty slots, the first Keep of them holding what they held.
void MakeSlots(TLogState& S, int Count, int Keep) {
    std::unique_ptr<char[]> room(new char[size_t(Count) * SlotWidth]);
    std::vector<uint32_t> len(static_cast<size_t>(Count));
    for (int i = 0; i < Keep; ++i) {
        len[size_t(i)] = S.Len[size_t(i)];
        if (S.Len[size_t(i)] <= SlotWidth)
            std::memcpy(room.get() + size_t(i) * SlotWidth, S.Room.get() + size_t(i) * SlotWidth, S.Len[size_t(i)]);
    }
    for (auto it = S.Long.begin(); it != S.Long.end();)
        it = it->first >= Keep ? S.Long.erase(it) : std::next(it);
    S.Room = std::move(room);
    S.Len = std::move(len);
    S.Count = Count;
}

}  // namespace

namespace {

// "[hh:nn:ss.zzz] " of now at Out (sixteen bytes; the last one is not part of it).
void StampHead(char* Out) {
    TLogState& S = State();
    timespec ts{};
    clock_gettime(CLOCK_REALTIME, &ts);
    if (ts.tv_sec != S.CachedSecond) {
        tm t{};
        localtime_r(&ts.tv_sec, &t);
        std::snprintf(S.CachedHms, sizeof S.CachedHms, "%02d:%02d:%02d", t.tm_hour % 100,
                      t.tm_min % 100, t.tm_sec % 100);
        S.CachedSecond = ts.tv_sec;
    }
    // Every log line carries the time: the milliseconds without a formatted print.
    const unsigned ms = static_cast<unsigned>(ts.tv_nsec / 1000000) % 1000;
    Out[0] = '[';
    std::memcpy(Out + 1, S.CachedHms, 8);
    Out[9] = '.';
    Out[10] = char('0' + ms / 100);
    Out[11] = char('0' + ms / 10 % 10);
    Out[12] = char('0' + ms % 10);
    Out[13] = ']';
    Out[14] = ' ';
    Out[15] = 0;
}

}  // namespace

std::string LogTimeText() {
    char head[16];
    StampHead(head);
    return std::string(head + 1, 12);
}

std::string ShortDateText() {
    // The program's clock, which a test can fix: written files carry the day.
    const TDateTimeParts t = Now();
    char buf[32];
    std::snprintf(buf, sizeof buf, "%02d.%02d.%04d", t.Day % 100, t.Month % 100, t.Year % 10000);
    return buf;
}

void WriteLog(const std::string& Text) {
    TLogState& S = State();
    // Only a line written through can end the writing through: the others are not searched.
    if (S.Flush && Text.find("System init End") != std::string::npos) S.Flush = false;

    if (S.WriteIndex < 0 || S.WriteIndex >= S.Count) S.WriteIndex = 0;
    // A line logged while the listener hears one is made apart: the listener may still
    // read the line it was given, or log that line again.
    std::string Apart;
    std::string& Line = S.Depth == 0 ? S.Line : Apart;
    // "[hh:nn:ss.zzz] " put together apart and taken in one piece: a long run logs a
    // line for every path it writes.
    char head[16];
    StampHead(head);
    Line.assign(head, 15);
    if (Text == "FirstEntry") {
        Line += "-----[";
        Line += ShortDateText();
        Line += "]-----";
        S.Flush = true;
    } else {
        Line += Text;
    }
    StoreSlot(S, S.WriteIndex, Line);
    ++S.Version;
    if (++S.WriteIndex >= S.Count) {
        S.WriteIndex = 0;
        S.Wrapped = true;
    }
    S.LastText = Text;

    if (S.Listener) {
        ++S.Depth;
        S.Listener(Line, Text);
        --S.Depth;
    }
    if (S.Flush) SaveLogFile();
}

void SetLogLength(int Count) {
    TLogState& S = State();
    if (Count < 1) Count = 1;
    if (Count != S.Count) MakeSlots(S, Count, std::min(Count, S.Count));
    ++S.Version;
    S.Wrapped = true;
    if (S.WriteIndex >= Count) S.WriteIndex = 0;
}

std::string LogFilePath() { return Glob.ProgramDir + "/Logs/" + LogFileName; }

bool SaveLogFile() {
    // Without a program folder there is no place for the file.
    if (Glob.ProgramDir.empty()) return false;
    const TLogState& S = State();
    std::error_code ec;
    std::filesystem::create_directories(Glob.ProgramDir + "/Logs", ec);
    std::ofstream f(LogFilePath(), std::ios::binary | std::ios::trunc);
    if (!f) return false;
    const int n = S.Count;
    // The slot at the write index is the oldest after a wrap.
    for (int k = 0; k < n; ++k) {
        const std::string_view L = SlotText(S, (S.WriteIndex + k) % n);
        if (L.empty()) continue;
        f << L << "\r\n";
    }
    f.flush();
    return static_cast<bool>(f);
}

const std::vector<std::string>& LogRing() {
    TLogState& S = State();
    if (S.ShownVersion != S.Version) {
        S.Shown.assign(size_t(S.Count), std::string());
        for (int i = 0; i < S.Count; ++i) S.Shown[size_t(i)] = SlotText(S, i);
        S.ShownVersion = S.Version;
    }
    return S.Shown;
}
int LogWriteIndex() { return State().WriteIndex; }
const std::string& LogLastText() { return State().LastText; }
bool LogFlushMode() { return State().Flush; }

std::vector<std::string> LogNewestLines(int Max) {
    const TLogState& S = State();
    std::vector<std::string> Out;
    const int n = S.Count;
    if (Max <= 0 || n == 0) return Out;
    for (int k = 1; k <= n && static_cast<int>(Out.size()) < Max; ++k) {
        const std::string_view L = SlotText(S, ((S.WriteIndex - k) % n + n) % n);
        if (!L.empty()) Out.emplace_back(L);
    }
    return {Out.rbegin(), Out.rend()};
}

void SetLogListener(TLogListener Listener) { State().Listener = Listener; }

void ResetLog() {
    TLogState& S = State();
    // Only the slots written since the ring was last emptied hold lines: when the ring
    // has not gone round, those are emptied alone (tests and fuzzing reset it often).
    if (!S.Wrapped && S.Count == DefaultLogLength && S.WriteIndex >= 0) {
        for (int i = 0; i < S.WriteIndex; ++i) StoreSlot(S, i, std::string_view());
    } else if (S.Count == DefaultLogLength) {
        std::fill(S.Len.begin(), S.Len.end(), 0u);
        S.Long.clear();
    } else {
        MakeSlots(S, DefaultLogLength, 0);
    }
    ++S.Version;
    S.Wrapped = false;
    S.WriteIndex = 0;
    S.LastText.clear();
    S.Flush = false;
}
