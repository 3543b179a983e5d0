// The keyed lines of the settings block, in writer order, with their read rules.
#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <vector>

// What one reading of a block carries from line to line.
struct TCfgReadState {
    bool Packed = false;  // a "PACKED" line came earlier in the block
    bool Inside = true;   // contour sides, applied to the contour dialog at the end
    bool Outside = true;
};

// Where the writer puts its lines: one string per line, or one text whose lines end
// with CR LF (the file form, made without a string per line).
class TCfgOut {
public:
    explicit TCfgOut(std::vector<std::string>& Lines) : Lines(&Lines) {}
    explicit TCfgOut(std::string& Text) : Text(&Text) {}
    // The string the next line is appended to; End closes the line.
    std::string& Begin() { return Lines ? Lines->emplace_back() : *Text; }
    void End() {
        if (!Lines) Text->append("\r\n", 2);
    }

private:
    std::vector<std::string>* Lines = nullptr;
    std::string* Text = nullptr;
};

struct TCfgKey {
    std::string Key;                                                  // as written
    std::function<void(std::string& Out)> Write;                      // appends the value
    std::function<void(std::string_view, TCfgReadState&)> Read;       // applies a value
    // Several lines instead, each indented by two blanks.
    std::function<void(bool Pack, TCfgOut& Out)> WriteLines;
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
void ReadLayerLine(std::string_view Key, std::string_view Value, const TCfgReadState& St);
// The same for the key of a line with "=", in any letter case ("Layer12", "layer3Show"):
// true when it is a layer line ("LAYER" and a digit), which no other key of the block is.
bool ReadLayerLineAnyCase(std::string_view Key, std::string_view Value, const TCfgReadState& St);
