/*
 * Moves drawing objects to and from clipboard text. Writing converts each top-level record's
 * job-file lines to UTF-8 and, on Cut, deletes the record. Reading converts the lines back to
 * 8-bit text and parses the block after "OBJECTS" onto the end of the given list. It then shifts
 * only the new records by the paste point minus the base point, under a temporary input tolerance.
 */
#include "formats/UniClip.h"

#include <algorithm>

#include "cam/OpLinks.h"
#include "core/Entity.h"
#include "core/Glob.h"
#include "core/Global.h"
#include "core/MainVars.h"
#include "core/ObjRecords.h"
#include "core/UniText.h"
#include "formats/UniYDF.h"

void ClipWriteObjects(std::vector<std::string>& Memo, bool Cut, bool SelectedOnly) {
    Memo.push_back("OBJECTS");
    std::vector<std::string> lines;
    for (TObjHeader *p = MainVars.DataStart, *next = nullptr; p; p = next) {
        // Next is read before a Cut deletes p, so the walk survives the deletion.
        next = p->Next;
        if (SelectedOnly && !(p->Flags & FlagSelected)) continue;
        lines.clear();
        YdfObjectLines(p, "  ", false, lines);
        for (const std::string& l : lines) Memo.push_back(Cp1250ToUtf8(l));
        if (Cut) {
            // A deleted record must not stay in the operation list.
            ForgetLinksOf({p});
            DeleteObj(p, MainVars.DataStart, MainVars.DataEnd);
        }
    }
    Memo.push_back("ENDOBJECTS");
}

TClipRead ClipReadObjects(const std::vector<std::string>& Memo, const Osy& PastePoint, TObjHeader*& First,
                          TObjHeader*& Last) {
    TClipRead Read;
    if (Memo.empty() || Memo[0].find("BasePoint") == std::string::npos) return Read;
    const std::string first = UpCaseStr(Memo[0]);
    const Osy base{NumAfterKey(first, "X"), NumAfterKey(first, "Y")};
    const Extended keptFiltr = Glob.InputFiltr;
    // The parse runs with CoordTol as the input filter; the caller's value is restored at the end.
    Glob.InputFiltr = CoordTol;
    std::vector<std::string> lines;
    lines.reserve(Memo.size());
    for (const std::string& l : Memo) lines.push_back(Utf8ToCp1250(l));
    size_t pos = 0;
    while (pos < lines.size() && YdfLine(lines[pos], true, false) != "OBJECTS") ++pos;
    if (pos < lines.size()) {
        ++pos;
        TYdfReadOptions opt;
        opt.OpLinks = false;
        opt.Extents = false;
        opt.DebugLines = false;
        opt.TrimBoth = true;
        // Records already in the list before the read are not moved; with an empty list the walk
        // starts at First.
        TObjHeader* before = Last;
        Osy mn, mx;
        Read.Objects = true;
        TTextLacks lacks;
        YdfReadRecords(lines, pos, "ENDOBJECTS", opt, First, Last, mn, mx, Read.MissingFont);
        Read.Lacks = lacks.Told();
        // Example: base (10, 5) and paste point (30, 20) move every pasted object by (20, 15).
        const Osy rel{PastePoint.x - base.x, PastePoint.y - base.y};
        for (TObjHeader* p = before ? before->Next : First; p; p = p->Next) MoveObj(p, rel);
    }
    Glob.InputFiltr = keptFiltr;
    return Read;
}
