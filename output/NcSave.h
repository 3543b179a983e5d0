// The one save around the walk of every NC export: each file of the program is made in
// a temporary file of its own and put in place only once the walk ended well; a walk
// that failed, was stopped by Escape, could not write or threw leaves no temporary file
// and no half program, and the user is told the same way whatever the control. A file
// besides the name the user typed (a program per layer) is written through a link, or
// removed, only when the user allowed it.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/SafeWrite.h"
#include "formats/WriteResult.h"
#include "output/NcWalk.h"

// How one control's save logs and where its program goes.
struct TNcSaving {
    std::string Name;   // "NC", "MPF": the failure log lines name the save
    std::string Start;  // the first log line; empty: none
    bool DiskFullNamesTemp = false;  // the disk-full line names the temporary file, else the target
    std::string End;    // the last log line (not after a file that failed); empty: none
    // Every used layer writes a file of its own, begun by the control's tool change;
    // else the program is one file of the name typed.
    bool FilePerLayer = false;
    // Not empty: the export is refused before anything is made, and this is told why.
    std::string Refusal;
};

// A file an export writes besides the name typed whose name is a link, and where the
// write would go.
struct TNcLink {
    std::string Name, Target;
    bool operator==(const TNcLink&) const = default;
};

struct TNcSaveOptions {
    // Links the user allowed to be written through, each as long as it leads where it
    // led when asked.
    std::vector<TNcLink> Allowed;
};

// What an NC export hands back. With Links it wrote and removed nothing: the user is to
// be asked about them, and the export run again with them allowed.
struct TNcWriteResult : TWriteResult {
    std::vector<TNcLink> Links;
};

// The files of one export while it runs. A control that writes a file per layer begins
// each in its tool change and ends it with the layer.
class TNcFiles {
public:
    TNcFiles() = default;
    TNcFiles(const TNcFiles&) = delete;
    TNcFiles& operator=(const TNcFiles&) = delete;
    ~TNcFiles() { DropAll(); }

    // Begins the temporary file of Target (beside the file a link names); what the run
    // appends goes there from now on. False when it cannot be made.
    bool Begin(const std::string& Target);
    // Appends to the file begun last; false when it cannot.
    bool Append(std::string_view Bytes);
    // The file begun last holds its whole program.
    void EndLast();
    // An older file of Target's name that this run does not write.
    void Stale(const std::string& Target) { StaleTargets.push_back(Target); }

private:
    friend class TNcSave;
    struct TFile {
        std::string Target;
        TTempFile Temp;
        bool Whole = false;
    };
    std::vector<TFile> Made;
    std::vector<std::string> StaleTargets;
    std::string Failed;  // the target whose file could not be made or written

    void DropAll();
};

// Writes the program of control C (its run C.Run) to FileName as Saving says, the
// links in Options allowed.
TNcWriteResult SaveNcProgram(const std::string& FileName, TNcWriter& C, const TNcSaving& Saving,
                             const TNcSaveOptions& Options = {});
