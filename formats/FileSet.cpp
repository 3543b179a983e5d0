/*
 * Works out, commits and reports the files of a multi-file export. SetQuestion compares the set's
 * names and the family's standing files with the user's answer and yields what is still to be
 * asked. CommitFileSet then checks the room and every target before it renames any temporary file
 * into place. EndFileSet or TellSetNotWhole afterwards remove or name the family's files this
 * write did not produce. The stamps SeenNow gives tie each permission to the file as it stood when
 * the user was asked.
 */
#include "formats/FileSet.h"

#include <algorithm>
#include <filesystem>

#include "core/SaveQuestions.h"
#include "core/UniLang.h"
#include "core/UniLog.h"
#include "formats/RefusedExport.h"

namespace {

// Plain linear search, used both for membership in Written and to keep duplicates out of a result.
bool Has(const std::vector<std::string>& Names, const std::string& Name) {
    return std::find(Names.begin(), Names.end(), Name) != Names.end();
}

// Something stands under the name that a write replaces or a clean-up removes: a file,
// or a link (to a file or to nothing); a folder or a device is no file of the set.
bool Stands(const std::string& Name) {
    // symlink_status looks at the link itself, not at what it leads to, so a link to nothing still
    // counts as standing; any error, such as no such name, counts as nothing standing.
    std::error_code ec;
    const auto st = std::filesystem::symlink_status(Name, ec);
    return !ec && (std::filesystem::is_regular_file(st) || std::filesystem::is_symlink(st));
}

// The older files of Family: standing, and not among Written.
std::vector<std::string> OlderOf(const std::vector<std::string>& Written, const std::vector<std::string>& Family) {
    std::vector<std::string> older;
    // A name Family lists twice is taken once, and a name in Written is never older, even when it
    // stands.
    for (const std::string& f : Family)
        if (!Has(Written, f) && !Has(older, f) && Stands(f)) older.push_back(f);
    return older;
}

std::string LogList(const std::vector<std::string>& Names) {
    std::string l;
    // Names joined with ", " for the log; an empty list gives an empty string.
    for (const std::string& n : Names) l += (l.empty() ? "" : ", ") + n;
    return l;
}

}  // namespace

std::vector<std::string> SetFamily(const std::function<std::string(int)>& Name, int First, int Last) {
    std::vector<std::string> family;
    // First above Last gives an empty family; the names come in the order of i.
    for (int i = First; i <= Last; ++i) family.push_back(Name(i));
    return family;
}

TFileSetAsk SetQuestion(const std::vector<std::string>& Targets, const std::vector<std::string>& Family,
                        const TFileSetAnswer& A) {
    TFileSetAsk q;
    for (const std::string& t : Targets) {
        // A name the command already asked about in its own dialog is asked neither as a link nor
        // as a replacement here.
        if (Has(A.Asked, t)) continue;
        // Such a link is asked about only while no allowed link matches both its name and where it
        // leads now, so a link pointed elsewhere since the answer is asked again.
        if (LinkNotNoted(t)) {
            const TSetLink link{t, WriteTargetOf(t)};
            if (std::find(A.Links.begin(), A.Links.end(), link) == A.Links.end()) {
                WriteLog("Err:Export file is a link (" + link.Name + ", writes to " + link.Target + ")");
                q.Links.push_back(link);
            }
            // Written through on the user's word: asked once.
            continue;
        }
        // The replace question concerns what stands at the write target; the file is recorded
        // under its set name t with that target's stamp, so a target changed after the answer is
        // unanswered again.
        const std::string target = WriteTargetOf(t);
        if (!Stands(target)) continue;
        const TSetFile f{t, SeenNow(target)};
        q.Replace.push_back(f);
        q.Unanswered = q.Unanswered || std::find(A.Replace.begin(), A.Replace.end(), f) == A.Replace.end();
    }
    // Older files are judged against Targets, so a family name the set writes this time is never
    // both replaced and older.
    for (const std::string& o : OlderOf(Targets, Family)) {
        if (Has(A.Asked, o)) continue;
        const TSetFile f{o, SeenNow(o)};
        q.Older.push_back(f);
        q.Unanswered = q.Unanswered || std::find(A.Older.begin(), A.Older.end(), f) == A.Older.end();
    }
    // A caller that asks nothing replaces and names; only a link stops it.
    if (!A.Ask) q.Unanswered = false;
    return q;
}

void TellSetUnasked(const TFileSetAsk& Q, TWriteResult& R) {
    // Nothing to tell unless a link stopped the set; each link is listed on its own line as name
    // -> target.
    if (Q.Links.empty()) return;
    std::string list;
    for (const TSetLink& l : Q.Links) list += "\r\n" + l.Name + "  ->  " + l.Target;
    R.Problem(MsgText(25) + ", jména souborů jsou odkazy na jiné soubory, kam by se zapisovalo:" + list);
}

TSetCommitted CommitFileSet(std::vector<TSetPart>& Parts, int64_t Room, TWriteResult& R) {
    TSetCommitted c;
    const auto dropAll = [&Parts] {
        for (TSetPart& p : Parts) DiscardTemp(p.Temp);
        Parts.clear();
    };
    // The bytes the temporary files hold, e.g. parts of 3000 and 5000 bytes need a Room of at
    // least 8000.
    int64_t size = 0;
    for (const TSetPart& p : Parts) size += p.Temp.Written;
    // An empty set needs no room (and may have asked for none).
    if (!Parts.empty() && (Room < 0 || Room < size)) {
        dropAll();
        c.End = TTempEnd::NoRoom;
        return c;
    }
    // What refuses the write is found before anything is replaced: the set goes in
    // whole or not at all.
    for (const TSetPart& p : Parts)
        if (WriteRefusal(p.Target)) {
            R.Problem(FileNotWrittenText(p.Target));
            c.Failed.push_back(p.Target);
        }
    // End keeps its default NotWritten here, and no target was touched.
    if (!c.Failed.empty()) {
        dropAll();
        return c;
    }
    // From here targets are replaced one by one; a failed rename does not stop the others, so the
    // set may end NotWritten with a non-empty Written.
    for (TSetPart& p : Parts) {
        if (CommitTemp(p.Temp, p.Target)) {
            c.Written.push_back(p.Target);
            continue;
        }
        R.Problem(FileNotWrittenText(p.Target));
        c.Failed.push_back(p.Target);
    }
    // Parts ends empty on every path out of the function, so the caller never holds a part after
    // the call.
    Parts.clear();
    c.End = c.Failed.empty() ? TTempEnd::Written : TTempEnd::NotWritten;
    return c;
}

void EndFileSet(const std::vector<std::string>& Written, const std::vector<std::string>& Family,
                const TFileSetAnswer& A, TWriteResult& R) {
    // Older files are found afresh after the write, so a file gone since the question is neither
    // removed nor named.
    const std::vector<std::string> older = OlderOf(Written, Family);
    if (older.empty()) return;
    std::vector<std::string> kept;
    for (const std::string& o : older) {
        // Removed only as it was when the user said so.
        const bool asked = std::find(A.Older.begin(), A.Older.end(), TSetFile{o, SeenNow(o)}) != A.Older.end();
        if (A.RemoveOlder && asked)
            DropStaleTarget(o, R);
        else
            kept.push_back(o);
    }
    if (kept.empty()) return;
    WriteLog("Err:Export set, older files kept (" + LogList(kept) + ")");
    // Singular or plural wording by the count, then the names as FileListText lists them.
    R.Problem((kept.size() == 1 ? "Zůstal starší soubor téhož exportu, který tento export nezapsal; není programem "
                                  "této úlohy:"
                                : "Zůstaly starší soubory téhož exportu, které tento export nezapsal; nejsou "
                                  "programem této úlohy:") +
              FileListText(kept));
}

void TellSetNotWhole(const std::vector<std::string>& Written, const std::vector<std::string>& Family,
                     TWriteResult& R) {
    const std::vector<std::string> older = OlderOf(Written, Family);
    // Nothing was written new and nothing older stands: the user is told nothing.
    if (Written.empty() && older.empty()) return;
    WriteLog("Err:Export set not written whole" + (Written.empty() ? "" : ", new (" + LogList(Written) + ")") +
             (older.empty() ? "" : ", older (" + LogList(older) + ")"));
    std::string text = Written.empty() ? "Žádný soubor exportu nebyl zapsán."
                                       : "Export nebyl zapsán celý. Nové soubory tohoto exportu:" + FileListText(Written);
    if (!older.empty())
        text += "\r\n" + std::string(older.size() == 1 ? "Soubor z dřívějšího exportu, který není programem této úlohy:"
                                                       : "Soubory z dřívějšího exportu, které nejsou programem této "
                                                         "úlohy:") +
                FileListText(older);
    // Appended to the last problem already in R, so it shows together with it rather than as a
    // separate message.
    if (R.Problems.empty())
        R.Problem(text);
    else
        R.Problems.back().Text += "\r\n" + text;
}
