// The keyed lines of the settings block, in writer order, with their read rules.
#pragma once
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class TReadNotes;

struct TGlob;
struct ParText;

// The settings a block is read into or written from: a settings record with its two text
// styles, the live ones (LiveCfg) or those of a job being read.
struct TCfgTarget {
    TGlob* G = nullptr;
    ParText* Text = nullptr;
    ParText* Dim = nullptr;
};
// Glob, TextStyle and DimTextStyle.
TCfgTarget LiveCfg();

// What one reading of a block carries from line to line.
struct TCfgReadState {
    TCfgTarget To = LiveCfg();  // where the block goes
    bool Job = false;     // the block is a job file's: the machine's keys are not taken
    bool Quiet = false;   // ... and that is not logged (a job's own block put back)
    bool Packed = false;  // a "PACKED" line came earlier in the block
    bool Inside = true;   // contour sides, taken together at the end
    bool Outside = true;
    // Told what the block holds otherwise than its writer writes it; also says how its
    // texts are encoded (null: nothing told, texts in the code page).
    TReadNotes* Notes = nullptr;
    // The layers the block's lines named (bit n: layer n).
    uint64_t LayersSeen[2] = {};
    // The keyed lines taken while Notes tells (views of the block's lines): what the
    // range check then changed of them is told.
    struct TTaken {
        const struct TCfgKey* Key;
        std::string_view Line, Value;
    };
    std::vector<TTaken> Taken;
    // The keyed lines whose values did not read while Notes tells: told at the reading's
    // end with the value the setting then has.
    std::vector<TTaken> Refused;
    std::vector<std::string_view> RefusedLayers;  // layer lines, likewise
};

// Where the writer puts its lines: one buffer for the whole block, its line ends noted,
// handed over as one text (lines ended by CR LF) or as one string per line. Values are
// copied in place, without a string per line or per value.
class TCfgOut {
public:
    // The buffer is not cleared first: it is written from its start.
    explicit TCfgOut(bool CrLf) : CrLf(CrLf), Buf(new char[16384]), Room(16384) {}
    // Inlined where it is called: a piece of a known length (a line end, a word) is then
    // copied by a move or two instead of a call (the block is written piece by piece).
    void Add(const char* S, size_t N) {
        if (Used + N > Room) Grow(N);
        std::memcpy(Buf.get() + Used, S, N);
        Used += N;
    }
    void Add(std::string_view S) { Add(S.data(), S.size()); }
    // A piece of at most WordRoom characters kept padded to WordRoom: copied in that
    // fixed length, which the compiler makes a few moves, and the end moved back to the
    // piece's own (the room past it is written over by what follows).
    static constexpr size_t WordRoom = 32;
    void AddWord(const char* Padded, size_t N) {
        if (Used + WordRoom > Room) Grow(WordRoom);
        std::memcpy(Buf.get() + Used, Padded, WordRoom);
        Used += N;
    }
    // Room for N characters written in place; Took(n) keeps the first n of them.
    char* Space(size_t N) {
        if (Used + N > Room) Grow(N);
        return Buf.get() + Used;
    }
    void Took(size_t N) { Used += N; }
    void EndLine() {
        if (!CrLf) return Ends.push_back(Used);
        // Stored, not copied: every line ends here.
        if (Used + 2 > Room) Grow(2);
        Buf[Used] = '\r';
        Buf[Used + 1] = '\n';
        Used += 2;
    }
    // The text written (made with CrLf).
    std::string Text() const { return std::string(Buf.get(), Used); }
    // Each line written (made without CrLf).
    std::vector<std::string> Lines() const {
        std::vector<std::string> lines;
        lines.reserve(Ends.size());
        size_t start = 0;
        for (size_t end : Ends) {
            lines.emplace_back(Buf.get() + start, end - start);
            start = end;
        }
        return lines;
    }

private:
    void Grow(size_t N) {
        Room = 2 * (Used + N);
        std::unique_ptr<char[]> bigger(new char[Room]);
        std::memcpy(bigger.get(), Buf.get(), Used);
        Buf = std::move(bigger);
    }
    bool CrLf;
    std::unique_ptr<char[]> Buf;
    size_t Room;
    size_t Used = 0;
    std::vector<size_t> Ends;
};

// A fixed piece of the block (a line's start: indent, key, "="), kept padded so that it
// is added in one fixed length; a longer one is added as it stands.
struct TCfgWord {
    char Text[TCfgOut::WordRoom] = {};
    std::string Long;  // the piece when longer than a word
    size_t Size = 0;
    TCfgWord() = default;
    explicit TCfgWord(std::string_view S) : Size(S.size()) {
        if (S.size() <= sizeof Text) std::memcpy(Text, S.data(), S.size());
        else Long.assign(S);
    }
    void AddTo(TCfgOut& Out) const {
        if (Long.empty()) [[likely]]
            Out.AddWord(Text, Size);
        else
            Out.Add(Long);
    }
};

// Who a key belongs to. A job file comes from anyone and is data: it carries only what
// describes the job. Settings that name a program, a folder, a server or the update check,
// and the user's own backup, autosave, undo depth and read-settings switch, are the
// machine's, taken from "Default.cfg" and the settings dialog only.
enum class TCfgOwner : uint8_t {
    Job,
    Machine,      // written into a job's block too (older versions read it there), never read from one
    MachineOnly,  // never written into a job's block
};

// One key: plain functions over the entry's own setting, so that a line costs one call
// (every line of every block is looked up and read, every key written).
struct TCfgKey {
    using TWrite = void (*)(const TCfgKey&, const TCfgTarget& From, TCfgOut& Out);
    // False when Value is not one of the setting's values as written: the setting keeps
    // its value (a switch reads as off).
    using TRead = bool (*)(const TCfgKey&, std::string_view Value, TCfgReadState&);
    // The setting of A and that of B change places.
    using TSwap = void (*)(const TCfgKey&, const TCfgTarget& A, const TCfgTarget& B);
    std::string Key;             // as written
    // The setting, when the entry has one: Offset bytes into the record (Base 0) or into
    // the text style (1) or the dimension text style (2) of a target.
    bool HasField = false;
    uint8_t Base = 0;
    size_t Offset = 0;
    int Variant = 0;             // what tells entries of one kind apart (degrees, regional, ...)
    // The value is a number (Real) or a whole number (Whole) of the one grammar: a value
    // that does not read is told by why.
    enum TNumber : uint8_t { NoNumber, Real, Whole } Number = NoNumber;
    TCfgOwner Owner = TCfgOwner::Job;
    TWrite WriteFn = nullptr;    // adds the value
    TRead ReadFn = nullptr;      // applies a value
    TSwap SwapFn = nullptr;
    // Several lines instead, each indented by two blanks and ended.
    void (*WriteLines)(bool Pack, const TCfgTarget& From, TCfgOut& Out) = nullptr;

    // The setting in T.
    void* At(const TCfgTarget& T) const;
    void Write(const TCfgTarget& From, TCfgOut& Out) const { WriteFn(*this, From, Out); }
    [[nodiscard]] bool Read(std::string_view Value, TCfgReadState& St) const { return ReadFn(*this, Value, St); }
};

// Every key in writer order (the layer lines are one entry with WriteLines).
const std::vector<TCfgKey>& CfgKeys();
// The entry whose upper-cased key equals Key (already upper-cased); nullptr when none.
const TCfgKey* FindCfgKey(std::string_view Key);
// The entry whose key is spelled exactly as Key, nullptr when none: the writer's own
// spelling is found without upper-casing the line. An entry found here is the one
// FindCfgKey finds for the upper-cased key, and no upper-cased key it finds is one of
// the block's own words ("SETUP", "PACKED", "ENDSETUP").
const TCfgKey* FindCfgKeyAsWritten(std::string_view Key);
// Applies a layer line ("LAYER" n ...) of the block's form; other keys change nothing.
// False when it is a layer line whose value does not read as written.
[[nodiscard]] bool ReadLayerLine(std::string_view Key, std::string_view Value, TCfgReadState& St);
// The same for the key of a line with "=", in any letter case ("Layer12", "layer3Show"):
// Layer true when it is a layer line ("LAYER" and a digit), which no other key of the
// block is; the result as ReadLayerLine's.
[[nodiscard]] bool ReadLayerLineAnyCase(std::string_view Key, std::string_view Value, TCfgReadState& St, bool& Layer);
