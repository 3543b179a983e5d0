// The files one export writes together: Comagrav's program per layer, the HPGL plot's
// file per pen column. The names an export of one name may give its files are its
// family (s_T1.cnc .. s_T64.cnc; sA.plt .. sH.plt); the files it writes this time are
// its set. Every file of the set is made whole in a temporary file of its own first,
// and the set goes in place only once all are whole and fit. The exporting command asks
// once for the whole set, before anything is replaced: the existing files the set would
// replace, and the older files of the family it does not write (the program of a layer
// emptied since), which the user has removed or kept; kept ones are named after the
// write. A write that fails names every file of the family left standing, the new ones
// and the old, so that no program of an earlier export passes for this one's.
//
// The writers of every multi-file export pass through here; the question itself is the
// command's (AskBeforeWritingSet, core/SaveQuestions.h).
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/FileStamp.h"
#include "core/SafeWrite.h"
#include "formats/WriteResult.h"

// A file of the family as the user was asked about it.
struct TSetFile {
    std::string Name;
    TFileSeen Seen;
    bool operator==(const TSetFile&) const = default;
};

// A name of the set that is a link, and where a write through it goes.
struct TSetLink {
    std::string Name, Target;
    bool operator==(const TSetLink&) const = default;
};

// What the user said about the files of a set, each as it was when asked: a file
// changed since is asked about again.
struct TFileSetAnswer {
    // The command asks: a file of the family the answer does not cover ends the write
    // with the question and nothing written. Else the caller asked in its own way:
    // existing files are replaced and older files named, none removed.
    bool Ask = false;
    // Names the command asked about already (the name typed in its save dialog).
    std::vector<std::string> Asked;
    // Links allowed to be written through, as long as each leads where it led.
    std::vector<TSetLink> Links;
    // Existing files allowed to be replaced.
    std::vector<TSetFile> Replace;
    // Older files of the family named in the question, and whether they go.
    std::vector<TSetFile> Older;
    bool RemoveOlder = false;
};

// What the user is to be asked before the set is written (nothing was written).
struct TFileSetAsk {
    // Names of the set that are links this program did not note and no answer allows.
    std::vector<TSetLink> Links;
    // The whole picture: every existing file the set would replace (links asked above
    // left out) and every older file of the family it does not write.
    std::vector<TSetFile> Replace, Older;
    // Replace or Older holds a file the answer does not cover.
    bool Unanswered = false;
    bool Any() const { return !Links.empty() || Unanswered; }
};

// What a writer of a set hands back: with Ask.Any() it wrote and removed nothing, and
// the command asks and writes again with the answers.
struct TSetWriteResult : TWriteResult {
    TFileSetAsk Ask;
};

// A file of the set while it is made.
struct TSetPart {
    std::string Target;
    TTempFile Temp;
    bool Whole = false;
};

// A family by its naming pattern: Name(i) for i = First .. Last (a layer's number, a
// column's).
std::vector<std::string> SetFamily(const std::function<std::string(int)>& Name, int First, int Last);

// The question Targets (the set, all in Family) leave open under answer A: empty when
// the set may be written. The name typed (in A.Asked) is the command's own.
TFileSetAsk SetQuestion(const std::vector<std::string>& Targets, const std::vector<std::string>& Family,
                        const TFileSetAnswer& A);
// Tells a caller that asks nothing (A.Ask false) why its set was not written: a name of
// it is a link no answer allows.
void TellSetUnasked(const TFileSetAsk& Q, TWriteResult& R);

// How the commit of a set ended.
struct TSetCommitted {
    TTempEnd End = TTempEnd::NotWritten;
    std::vector<std::string> Written, Failed;
};
// Puts every part in place of its target. Nothing is replaced when the parts together
// need more than Room bytes (no answer, -1, counts as none: NoRoom) or a target refuses
// the write (a folder there, a write-protected file: each named in R). A rename that
// fails after others were done is named in R and the rest still go in place. Every
// temporary file is gone afterwards.
TSetCommitted CommitFileSet(std::vector<TSetPart>& Parts, int64_t Room, TWriteResult& R);

// After the set went in place whole: the older files of Family (existing, not in
// Written) are removed when A allowed it, else named.
void EndFileSet(const std::vector<std::string>& Written, const std::vector<std::string>& Family,
                const TFileSetAnswer& A, TWriteResult& R);
// After a set that did not go in place whole: names every file of Family standing, the
// new ones (Written) and the older ones, in R's last problem (a new one when R has none).
// Nothing when nothing of the family stands.
void TellSetNotWhole(const std::vector<std::string>& Written, const std::vector<std::string>& Family,
                     TWriteResult& R);
