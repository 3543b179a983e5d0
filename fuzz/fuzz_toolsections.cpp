// libFuzzer target: the tool sections of the job file and of the machining-set,
// geometry and whole-tool files (TOOLS, TECH, PLUNGES, OUTS in both forms, GEO). Any
// bytes are read without fault into the layer tools, the tool dialog's working copy
// and a library record; what is then written (of the layer tools, the first few layers
// the file names), read back and written again is the same. That round trip follows
// from the first text written alone, so it is made once per such text.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "core/TextFile.h"
#include "fuzz/FuzzReaders.h"
#include "fuzz/FuzzTools.h"
#include "tools/MillsetFile.h"
#include "tools/ToolDg.h"
#include "tools/ToolGeoFile.h"
#include "tools/ToolLibFile.h"
#include "tools/ToolTechFile.h"

namespace {

// Every section reader gets the lines from its section's start on, as the job reader
// hands them out (the live tools' TOOLS section: the working copy's is read on its own).
void ReadAll(const std::string& Path, const TToolSectionLines& of) {
    (void)LoadMillsetLines(Path, of.Of[tsTools], false);  // any bytes: the readers survive them
    ToolFile::LoadToolTechSection(Path, false, &of.Of[tsTech]);
    ToolFile::LoadToolPlungesSection(Path, false, &of.Of[tsPlunges]);
    ToolFile::LoadToolOutsSection(Path, false, &of.Of[tsOuts]);
    LoadToolGeoSection(Path, true, 0, &of.Of[tsGeo]);
    ToolFile::LoadLibToolTech(Path, 0, -1, &of.Of[tsTech]);
    ToolFile::LoadLibToolPlunges(Path, 0, -1, &of.Of[tsPlunges]);
    ToolFile::LoadLibToolOuts(Path, 0, 0, &of.Of[tsOuts]);
}

// The TOOLS section's own text, from its start line to its end line (or the file's
// last line), as the lines from its start on view it.
std::string_view ToolsText(const TLineViews& From) {
    if (From.empty()) return {};
    const std::string_view end = From[std::min(SectionEnd(From, 1, "ENDTOOLS"), From.size() - 1)];
    return std::string_view(From.front().data(), size_t(end.data() + end.size() - From.front().data()));
}

// Of the layers an input names, the first few are those whose round trip is checked:
// every layer's lines go through the same code, and the writers give all 64 layers
// whatever the file held: a round trip of them all would spend each input on the
// start-up tools.
constexpr size_t FuzzRoundTripLayers = 4;

// Every section once, the layer forms for the chosen layers, as one file's text; the
// working copy's TOOLS section is checked on its own.
std::string WriteAll(bool Pack, const TToolLayers& Only) {
    std::string w;
    AppendMillset(w, Pack, false, &Only);
    ToolFile::AppendToolTech(w, false, -1, -1, &Only);
    ToolFile::AppendToolPlunges(w, false, -1, -1, &Only);
    ToolFile::AppendToolOuts(w, false, -1, -1, &Only);
    w += JoinTextLines(ToolGeoLines(0));
    ToolFile::AppendToolTech(w, false, 0, -1);
    ToolFile::AppendToolPlunges(w, false, 0, -1);
    ToolFile::AppendToolOuts(w, false, 0, -1);
    return w;
}

// The TOOLS section of the layers Only as the working copy (TmpCopy) or the live tools hold it.
std::string ToolsOf(bool TmpCopy, const TToolLayers& Only) {
    std::string w;
    AppendMillset(w, true, TmpCopy, &Only);
    return w;
}

// The rows and layers of the working copy that a reader may have set since it was the
// live tools.
size_t WorkingRows = MaxPruchod;
TToolLayers WorkingLayers;

// The state every input finds: the settings record with the start tools, their working
// copy, the library's. Made by the first input; a replay test that resets the program
// before each input makes it again.
void ToolSectionsStart() {
    const TToolArr& start = FuzzEmptiedTools();
    FuzzRestoreToolGlob();
    Glob.Tool = start;
    ToolTmp = start;
    WorkingRows = 0;
    WorkingLayers.reset();
    ToolLibTmp = Glob.ToolLib;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
    // Every input leaves the start tools behind it, up to the pass rows and the layers
    // that it names (each layer's table is 16 KB, a few of its rows are named): those are
    // copied back. Now and then the tools are compared with the start whole.
    static const bool started = (ToolSectionsStart(), true);
    (void)started;
    const TToolArr& start = FuzzEmptiedTools();
    static size_t inputs = 0;
    if (++inputs % 512 == 0) FUZZ_REQUIRE(Glob.Tool == start);
    static TFuzzChecked checked, workingCopies;
    FuzzBeginInput(FuzzKeepFolder);
    // The readers take the lines they are handed: the file only names them in messages.
    const std::string path = ProgramDir + "/in.set";
    // Of the library's working copy the readers change record 0 alone (its tool's
    // fields, not its passes, and its materials).
    FuzzCopyTool(ToolLibTmp[0].Tool, Glob.ToolLib[0].Tool, 0);
    ToolLibTmp[0].Material = Glob.ToolLib[0].Material;
    if (inputs % 512 == 0)
        for (size_t r = 0; r < ToolLibTmp.size(); ++r)
            FUZZ_REQUIRE(ToolLibTmp[r].Tool == Glob.ToolLib[r].Tool && ToolLibTmp[r].Material == Glob.ToolLib[r].Material);
    const std::string_view bytes(reinterpret_cast<const char*>(Data), Size);
    const size_t rows = FuzzNamedPassRows(bytes);
    const TLineViews lines = SplitTextLineViews(bytes);
    const TToolSectionLines sections = ToolSectionLines(lines);
    const TFuzzNamedLayers named = FuzzNamedLayers(bytes, FuzzRoundTripLayers);
    const TToolLayers& only = named.First;
    // The working copy, from the tools as the input found them, reads the section as the
    // live tools do: what both then write follows from the section's text and the layers
    // written (every input finds the same tools), so it is compared once per such text.
    // It is made from the live tools up to the rows the last one read named.
    const TLineViews& tools = sections.Of[tsTools];
    const bool workingCopy = !workingCopies.Before(only.to_string().append(ToolsText(tools)));
    if (workingCopy) {
        FuzzRestoreTools(ToolTmp, Glob.Tool, WorkingRows, WorkingLayers);
        if (inputs % 64 == 0) FUZZ_REQUIRE(ToolTmp == Glob.Tool);
        WorkingRows = rows;
        WorkingLayers = named.All;
    }
    ReadAll(path, sections);
    if (workingCopy) {
        (void)LoadMillsetLines(path, tools, true);  // the same bytes: both copies read alike
        FUZZ_REQUIRE(ToolsOf(true, only) == ToolsOf(false, only));
    }
    // One of the two forms per input (a full round of both costs twice the time). The
    // first text brings what was read into the form the writers give it; read back, it
    // must give a second text that reads back to itself (the third is only compared:
    // written and read, it is the second again). The second and the third follow from
    // the first, read onto the tools as any input leaves them: most mutations of an
    // input leave the first as it was.
    const bool pack = Size % 2 == 0;
    const std::string first = WriteAll(pack, only);
    if (!checked.Before(first)) {
        ReadAll(path, ToolSectionLines(SplitTextLineViews(first)));
        const std::string second = WriteAll(pack, only);
        ReadAll(path, ToolSectionLines(SplitTextLineViews(second)));
        FUZZ_REQUIRE(WriteAll(pack, only) == second);
    }
    FuzzEndInput(0);
    // Of the settings record the readers change the live tools and the common machining
    // parameters alone.
    FuzzRestoreTools(Glob.Tool, start, rows, named.All);
    Glob.SpolParObr = FuzzToolStart().SpolParObr;
    return 0;
}
