// Fixture of the command-line tests: a temporary program folder with a "ComSet.cfg"
// giving a few commands aliases, and the harness started on it.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "core/Types.h"
#include "support/CmdHarness.h"
#include "support/Fixture.h"

struct TObjHeader;

class CmdTest : public KestrilonTest {
protected:
    // Every built-in command's line, as the program writes the table; aliases: LINE "L",
    // CIRCLE "C" (written in small letters), DIST "DI", POINT "B", PRINT "PR"; RECTANGLE
    // and the others have none.
    static const std::string DefaultComSet;

    void TearDown() override;
    // Writes ComSet (unless empty) and starts the harness.
    void Start(const std::string& ComSet = DefaultComSet);
    // Types each line with Enter.
    void Run(const std::vector<std::string>& Lines);
    // Log texts written since the last Mark(), without the undo bookkeeping lines.
    void Mark();
    std::vector<std::string> NewLog() const;

    // Starts the harness with the program's default materials, library, tools and tool
    // types, and layer 1 shown.
    void StartWithDefaultTools();
    // Starts the harness for a job that is machined and exported: the program's own G-code
    // record written out (the export names nothing missing), the default materials,
    // library, tools, tool types and tool dialog, a disk that never fills, automatic
    // regeneration off as shipped, clearances 5 over the material and 10 over the clamps,
    // 0.5 mm plunged at rapid.
    void StartForExport();
    // Starts the harness with layer 1 shown and Ops contour operations (status 0).
    void StartWithContours(int Ops);
    // A line or a rectangle outline on layer 1 appended to the drawing, optionally selected.
    static TObjHeader* AddLine(Osy S, Osy E, bool Selected);
    static TObjHeader* AddRect(Osy A, Osy B, bool Selected);
    // The sources and paths of operation Op; the drawing list in order.
    static std::vector<TObjHeader*> Parents(int Op);
    static std::vector<TObjHeader*> Childs(int Op);
    static std::vector<TObjHeader*> Drawing();

    std::unique_ptr<TCmdHarness> H;

private:
    size_t LogMark = 0;
};
