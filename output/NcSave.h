// The one save around the walk of every NC export: each file of the program is made in
// a temporary file of its own and put in place only once the walk ended well; a walk
// that failed, was stopped by Escape, could not write or threw leaves no temporary file
// and no half program, and the user is told the same way whatever the control. The
// files of a program per layer are one set (formats/FileSet.h): written through a link,
// over an existing file, or beside an older file of the set only as the user said.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/SafeWrite.h"
#include "formats/FileSet.h"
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
    // With a file per layer: every name an export of this name may give a layer's file
    // (the set's family), so that an older one it does not write is asked about or named.
    std::vector<std::string> Family;
    // Not empty: the export is refused before anything is made, and this is told why.
    std::string Refusal;
};

// What an NC export hands back. With Ask.Any() it wrote and removed nothing: the user
// is to be asked about the files of its set, and the export run again with the answers.
struct TNcWriteResult : TSetWriteResult {};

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
    using TFile = TSetPart;
    std::vector<TFile> Made;
    std::vector<std::string> StaleTargets;
    std::string Failed;  // the target whose file could not be made or written

    void DropAll();
};

// Writes the program of control C (its run C.Run) to FileName as Saving says, with what
// the user said about the files of its set (the name typed is always the command's).
TNcWriteResult SaveNcProgram(const std::string& FileName, TNcWriter& C, const TNcSaving& Saving,
                             const TFileSetAnswer& Set = {});
