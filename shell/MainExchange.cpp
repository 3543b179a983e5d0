// IMPORT, EXPORT and EXPORTSEL: the file dialog, then the reader or writer chosen by
// the lower-cased extension. Each format has one row below; a row whose routine is
// nullptr names a format this build lacks and answers "not available".
#include "shell/MainFiles.h"

#include <algorithm>
#include <cstdio>
#include <optional>
#include <set>

#include "cam/CamOpList.h"
#include "cam/CamOpRegen.h"
#include "cam/ErrorDg.h"
#include "cam/OpFixed.h"
#include "commands/ComCommon.h"
#include "commands/TellFile.h"
#include "core/DrawRange.h"
#include "core/FileStamp.h"
#include "core/Entity.h"
#include "core/Glob.h"
#include "core/Global.h"
#include "core/MainVars.h"
#include "core/ObjIndex.h"
#include "core/ObjRecords.h"
#include "core/SaveQuestions.h"
#include "core/UniLang.h"
#include "core/UniLog.h"
#include "core/UniWalk.h"
#include "core/WindowOpsList.h"
#include "core/WorkProgress.h"
#include "commands/DxfInDg.h"
#include "commands/DxfOutDg.h"
#include "commands/EpsInDg.h"
#include "commands/FormicaInDg.h"
#include "commands/FormicaOutDg.h"
#include "commands/HPInDg.h"
#include "commands/HPOutDg.h"
#include "formats/ImportKind.h"
#include "formats/ImportStop.h"
#include "formats/ReadResult.h"
#include "formats/UniDRL.h"
#include "formats/UniDXF.h"
#include "formats/UniEPS.h"
#include "formats/UniFormica.h"
#include "formats/UniHPGL.h"
#include "formats/UniYDF.h"
#include "output/GcodeRead.h"
#include "output/Comagrav.h"
#include "output/NcOut.h"
#include "output/Sinumeric802.h"
#include "commands/SinumericDg.h"
#include "output/UniGravoGraph.h"
#include "output/UniMcr.h"
#include "output/UniNcp.h"
#include "platform/Controls.h"
#include "platform/Dialogs.h"
#include "platform/Files.h"
#include "platform/PrinterPort.h"
#include "platform/Desktop.h"
#include "shell/FileNames.h"
#include "shell/Main.h"
#include "shell/ReadEnd.h"
#include "shell/SaveConflict.h"

namespace {

using namespace FileCmd;

const char* const ImportFilter =
    "Všechny použitelné soubory|*.ydf;*.dxf;*.plt;*.hpgl;*.hpg;*.eps;*.ps;*.ai;*.prn;*.nc;*.gnc;*.ngc;*.gcode;*.tap;*.cnc;*.drl;*.drd;*.xln;*.exc;*.ncd;*.txt;*.pcb|"
    "Yorvan Data Formát              (*.YDF)|*.ydf|"
    "AutoCAD                               (*.DXF)|*.dxf|"
    "HPGL                                    (*.PLT)|*.plt;*.hpgl;*.hpg|"
    "PostScript                              (*.EPS, *.PS, *.PRN)|*.eps;*.ps;*.prn|"
    "AdobeIllustrator                      (*.AI)|*.ai|"
    "OpenOffice Draw                   (*.EPS)|*.eps|"
    "Gcode (průmět do roviny XY) (*.NC, *.NGC, *.GCODE, *.TAP, *.CNC)|*.nc;*.gnc;*.ngc;*.gcode;*.tap;*.cnc|"
    "Vrtací data                             (*.DRL, *.TXT)|*.drl;*.drd;*.xln;*.exc;*.ncd;*.tap;*.cnc;*.txt|"
    "Formica                                 (*.PCB)|*.pcb|"
    "Všechny soubory (podle obsahu)|*";
// EXPORTSEL offers the first ten entries.
const char* const ExportFilter =
    "YDF      (*.ydf)|*.ydf|"
    "HPGL   (*.plt)|*.plt|"
    "DXF      (*.dxf)|*.dxf|"
    "Isel NC  (*.ncp)|*.ncp|"
    "G-code  (*.nc)|*.nc|"
    "Vrtací data  (*.drl)|*.drl|"
    "HPGL pro GravoGraph (*.hp)|*.hp|"
    "Odeslat do GravoGraph (LPT1)|*.exp|"
    "Formica (*.pcb)|*.pcb|"
    "Gcode Sinumeric 802 (*.mpf)|*.mpf|"
    "Datron     (*.mcr)|*.mcr|"
    "G-code pro Comagrav (*.cnc)|*.cnc";
const char* const ExportSelFilter =
    "YDF      (*.ydf)|*.ydf|"
    "HPGL   (*.plt)|*.plt|"
    "DXF      (*.dxf)|*.dxf|"
    "Isel NC  (*.ncp)|*.ncp|"
    "G-code  (*.nc)|*.nc|"
    "Vrtací data  (*.drl)|*.drl|"
    "HPGL pro GravoGraph (*.hp)|*.hp|"
    "Odeslat do GravoGraph (LPT1)|*.exp|"
    "Formica (*.pcb)|*.pcb|"
    "Gcode Sinumeric 802 (*.mpf)|*.mpf";

// Extensions given to a name typed without one, by the chosen filter entry (1-based).
const char* const ImportFilterExt[] = {".ydf", ".ydf", ".dxf", ".plt", ".eps", ".ai", ".eps", ".nc", ".drl", ".pcb", ""};
const char* const ExportFilterExt[] = {".ydf", ".plt", ".dxf", ".ncp", ".nc", ".drl",
                                       ".hp",  ".exp", ".pcb", ".mpf", ".mcr", ".cnc"};
// The import filter entry that reads an EPS drawn upside down and flips it.
constexpr int FlipFilterEntry = 7;
// The export type chosen last (1-based): EXPORT and EXPORTSEL offer it first.
int LastExportType = 1;

const char* ExtOfEntry(const char* const* Exts, size_t Count, int Entry) {
    return Entry >= 1 && size_t(Entry) <= Count ? Exts[Entry - 1] : Exts[0];
}

// ---- readers ----

// What a reader hands back (the objects it added, their extents, what the user is to
// be told, whether Escape stopped it), where they land (none: the reading went wrong
// before it took a position), and whether the file's own origin goes to Dest (else the
// extents' lower left corner does).
struct TImportRead {
    TReadResult Read;
    // What a job file brings beside its records (the sections its dialog asked for).
    TYdfJob Job;
    std::optional<Osy> Dest;
    bool Keep = true;
};
// Shows the format's dialog: false when it was not closed with OK (nothing is read).
using TImportAsk = bool (*)();
// Reads File as the dialog (if the format has one) says.
using TImportFn = void (*)(const std::string& File, TImportRead& R);

// The import dialog of job files and DXF; the tools switch is for job files only.
bool DxfInputOk(bool JobFile) {
    if (!DxfInputDialog) CreateDxfInputDialog();
    DxfInputDialog->ChBoxTools->Visible = JobFile;
    return DxfInputDialog->ShowModal() == mrOk;
}

bool AskYdf() { return DxfInputOk(true); }

// The job file's sections come as the dialog's check boxes ask.
TYdfLoadOptions YdfOptions() {
    const TDxfInputDialog& D = *DxfInputDialog;
    TYdfLoadOptions o;
    o.Tools = D.ChBoxTools->Checked;
    o.Cfg = D.ChBoxCfg->Checked;
    o.Outs = D.ChBoxOuts->Checked;
    o.Plunges = D.ChBoxPluns->Checked;
    o.Tech = D.ChBoxTech->Checked;
    o.Ops = D.ChBoxOps->Checked;
    return o;
}

void ImportYdf(const std::string& File, TImportRead& R) {
    TYdfLoadOptions o = YdfOptions();
    o.EscapeStops = true;
    // Nothing of the job changes while it is read: an Escape stops the reading.
    if (!LoadYdfFile(File, o, R.Read, R.Job) && R.Read.Stopped) ImportStopped("YDF", R.Read);
    R.Dest = DxfInputDialog->Dest();
    R.Keep = DxfInputDialog->RBtnZeroDxfCoord->Checked;
}

bool AskDxf() { return DxfInputOk(false); }

void ImportDxf(const std::string& File, TImportRead& R) {
    R.Read = LoadDxf(File);
    R.Dest = DxfInputDialog->Dest();
    R.Keep = DxfInputDialog->RBtnZeroDxfCoord->Checked;
}

bool AskHpgl() {
    if (!HPInputDialog) CreateHPInputDialog();
    return HPInputDialog->ShowModal() == mrOk;
}

// The size read is told in millimetres: a plot of another step size than the dialog's
// shows at once at the wrong size. What was left out is counted.
void ImportHpgl(const std::string& File, TImportRead& R) {
    R.Keep = HPInputDialog->RBtnZeroHpCoord->Checked;
    THpglRead h = LoadHPGL(File, HPInputDialog->Options());
    const bool read = h.Read;
    const THpglReport rep = h.Report;
    R.Dest = h.Dest;
    R.Read = std::move(h);
    if (!read) return;
    const Osy &Min = R.Read.Min, &Max = R.Read.Max;
    std::string left;
    // Lines in encoded polylines are said as such: counting them among skipped
    // instructions hides that the drawing itself was not read.
    if (rep.Encoded)
        left += "; čáry souboru jsou v PE (kódované lomené čáry HP-GL/2), které program nečte: nenačteno " +
                std::to_string(rep.Encoded) + " příkazů PE";
    if (rep.Labels) left += "; vynechané texty (LB): " + std::to_string(rep.Labels);
    if (rep.Skipped) left += "; vynechané příkazy: " + std::to_string(rep.Skipped) + " (" + rep.SkippedNames + ")";
    if (!R.Read.First) {
        WriteLog("Err:HPGL nothing drawn");
        R.Read.Problem("Ze souboru " + File + " nebylo načteno nic" + left);
        return;
    }
    // Points alone have no size: the file's lines did not come in, which is said.
    if (Max.x - Min.x <= CoordTol && Max.y - Min.y <= CoordTol) {
        WriteLog("Err:HPGL no line drawn, points only");
        R.Read.Problem("Ze souboru " + File + " nebyla načtena žádná čára, jen body" + left);
        return;
    }
    char size[96];
    std::snprintf(size, sizeof size, "%.2Lf x %.2Lf mm", Max.x - Min.x, Max.y - Min.y);
    const std::string at = DecimalComma(size);
    WriteLog(std::string("Sys:HPGL read ") + size + ", " + std::to_string(rep.Labels) + " labels, " +
             std::to_string(rep.Skipped) + " instructions skipped");
    // After an instruction left out the reading is partial: no success follows it.
    R.Read.Summary = (rep.Broken ? "Načteno jen částečně ze souboru " : "Načteno ze souboru ") + File + ": rozměr " + at + " při " + HPInputDialog->EditXscale->Text +
                     " x " + HPInputDialog->EditYscale->Text + " krocích na mm" + left;
}

bool AskEps() {
    if (!EpsInputDialog) CreateEpsInputDialog();
    return EpsInputDialog->ShowModal() == mrOk;
}

// PostScript lands with the lower left corner of what was read on the dialog's position.
void ImportEps(const std::string& File, TImportRead& R) {
    R.Read = LoadEps(File, EpsInputDialog->RBtnToArc->Checked);
    R.Dest = EpsInputDialog->Dest();
    R.Keep = false;
}

// G-code comes back where it was programmed.
void ImportNc(const std::string& File, TImportRead& R) {
    R.Dest = Osy{0, 0};
    TNcRead nc = LoadNc(File);
    const bool read = nc.Read;
    const size_t notRead = nc.NotRead;
    R.Read = std::move(nc);
    R.Keep = true;
    if (!read || R.Read.Stopped) return;
    // A partial reading never looks whole: the lines left out are counted.
    const std::string partial =
        notRead ? "; čtení je jen částečné, " + std::to_string(notRead) + " řádků nenačteno (viz seznam chyb)" : "";
    if (!R.Read.First) {
        WriteLog("Err:G-code import, no move read");
        R.Read.Problem("Ze souboru " + File + " nebyl načten žádný pohyb" + partial);
    } else if (notRead) {
        WriteLog("Err:G-code import partial, " + std::to_string(notRead) + " lines not read");
        R.Read.Problem("Ze souboru " + File + " načteno" + partial);
    }
}

// Drill data comes back where it was drilled.
void ImportDrl(const std::string& File, TImportRead& R) {
    R.Dest = Osy{0, 0};
    R.Read = LoadDrl(File, true, MainVars.DataStart);
    R.Keep = true;
}

bool AskPcb() {
    if (!FormicaInDg) CreateFormicaInDg();
    return FormicaInDg->ShowModal() == mrOk;
}

// A PCB design lands with its lower left corner on the insertion point of the last import.
void ImportPcb(const std::string& File, TImportRead& R) {
    R.Read = LoadFormica(File, FormicaInDg->Options());
    R.Dest = Glob.Dest;
    R.Keep = false;
}

struct TImportRow {
    const char* Ext;
    TImportKind Kind;  // whose size limit applies
    TImportAsk Ask;    // nullptr: the format has no dialog
    TImportFn Read;    // nullptr: not available in this build
};

using K = TImportKind;

// The reader of each kind a file's content shows, whatever its extension.
const TImportRow KindRows[] = {
    {"YDF", K::Ydf, AskYdf, ImportYdf},
    {"DXF", K::Dxf, AskDxf, ImportDxf},
    {"HPGL", K::Hpgl, AskHpgl, ImportHpgl},
    {"PostScript", K::PostScript, AskEps, ImportEps},
    {"G-code", K::Gcode, nullptr, ImportNc},
    {"drill", K::Drill, nullptr, ImportDrl},
    {"Formica", K::Formica, AskPcb, ImportPcb},
};

const TImportRow* RowOfKind(TImportKind K) {
    switch (K) {
        case TImportKind::Ydf: return &KindRows[0];
        case TImportKind::Dxf: return &KindRows[1];
        case TImportKind::Hpgl: return &KindRows[2];
        case TImportKind::PostScript: return &KindRows[3];
        case TImportKind::Gcode: return &KindRows[4];
        case TImportKind::Drill: return &KindRows[5];
        case TImportKind::Formica: return &KindRows[6];
        default: return nullptr;
    }
}

// ".drl", ".nc" and ".gnc" show no dialog: they land at (0, 0) with the file's origin.
// ".eps", ".prn", ".ai" and ".pcb" place the lower left corner (Keep false). These rows
// serve a file whose content shows no kind: its extension's reader then says what is
// wrong with it.
const TImportRow ImportRows[] = {
    {".ydf", K::Ydf, AskYdf, ImportYdf},
    {".dxf", K::Dxf, AskDxf, ImportDxf},
    {".plt", K::Hpgl, AskHpgl, ImportHpgl},
    {".hpgl", K::Hpgl, AskHpgl, ImportHpgl},
    {".hpg", K::Hpgl, AskHpgl, ImportHpgl},
    {".eps", K::PostScript, AskEps, ImportEps},
    {".prn", K::PostScript, AskEps, ImportEps},
    {".ps", K::PostScript, AskEps, ImportEps},
    {".ai", K::PostScript, AskEps, ImportEps},
    {".drl", K::Drill, nullptr, ImportDrl},
    {".nc", K::Gcode, nullptr, ImportNc},
    {".gnc", K::Gcode, nullptr, ImportNc},
    {".ngc", K::Gcode, nullptr, ImportNc},
    {".gcode", K::Gcode, nullptr, ImportNc},
    {".pcb", K::Formica, AskPcb, ImportPcb},
};

// Drops the objects read (the list First..Last) that leave the drawing's range, once
// placed: a number a reader let through, or a file placed far from its origin. SAVE and
// EXPORT would refuse the whole drawing for them. Returns how many went.
int DropBeyondDrawRange(TObjHeader*& First, TObjHeader*& Last) {
    int n = 0;
    for (TObjHeader* p = First; p;) {
        TObjHeader* const next = p->Next;
        p->Next = nullptr;  // the object alone, a group with its members
        const bool far = FirstBeyondDrawRange(p) != nullptr;
        p->Next = next;
        if (far) {
            DeleteObj(p, First, Last);
            ++n;
        }
        p = next;
    }
    return n;
}

// ---- writers ----

// What an export of a program tells, whatever the control writes: one window. The
// problems come first (one met for many objects once, with its count), then the lines of
// what the program changed or left out; the log gets every line.
bool TellExport(const TWriteResult& R) {
    std::vector<std::string> lines;
    std::vector<int> counts;
    bool errorBox = false;
    for (const TFileProblem& p : R.Problems) {
        errorBox = errorBox || p.ErrorBox;
        const auto it = std::find(lines.begin(), lines.end(), p.Text);
        if (it != lines.end()) {
            ++counts[size_t(it - lines.begin())];
            continue;
        }
        lines.push_back(p.Text);
        counts.push_back(1);
    }
    for (size_t i = 0; i < lines.size(); ++i)
        if (counts[i] > 1) lines[i] += " (" + std::to_string(counts[i]) + "×)";
    lines.insert(lines.end(), R.ErrorList.begin(), R.ErrorList.end());
    for (const std::string& l : lines) WriteLog("Sys:Export told: " + l);
    if (!R.ErrorList.empty()) {
        // A list may be long: its window scrolls.
        if (!ErrorDialog) CreateErrorDialog();
        ErrorDialog->Caption = R.ListCaption;
        ShowErrorList(lines);
    } else if (!lines.empty()) {
        std::string text;
        for (const std::string& l : lines) text += (text.empty() ? "" : "\r\n") + l;
        if (errorBox)
            MessageDlg(text, TMsgDlgType::mtError, mbOK);
        else
            ShowMessage(text);
    }
    return R.Written;
}

// What the command adds to a program's message: the operations it wrote out of date.
std::vector<std::string> CommandNotes;
// What the export's regeneration did to its operations: told whether or not the program
// is then written.
std::vector<std::string> RegenNotes;

// The writer's result with the command's lines first in its list; a program not written
// (a regeneration may have left nothing to machine) tells them before its reason, so
// that the user hears which operation lost its paths.
TWriteResult Told(TWriteResult R) {
    if (R.Written && !CommandNotes.empty()) {
        R.ErrorList.insert(R.ErrorList.begin(), CommandNotes.begin(), CommandNotes.end());
        if (R.ListCaption.empty()) R.ListCaption = "Seznam chyb";
    } else if (!R.Written) {
        std::vector<TFileProblem> Notes;
        for (const std::string& n : RegenNotes) Notes.push_back({n});
        R.Problems.insert(R.Problems.begin(), Notes.begin(), Notes.end());
    }
    RegenNotes.clear();
    CommandNotes.clear();
    return R;
}

// ---- operations that are not current ----

// Whether an object (a group by its members) lies on a shown tool layer.
bool OnShownToolLayer(TObjHeader* P) {
    if (P->Type == ObjGroup) {
        for (TObjHeader* m = AsGroup(P)->First; m; m = m->Next)
            if (OnShownToolLayer(m)) return true;
        return false;
    }
    return P->Layer >= 1 && P->Layer <= ToolLayerCount && Glob.TabLayer[P->Layer].Show;
}

// The objects an export writes from (All, or the selected ones of the top level, a group
// with its members).
void ExportedObjects(TObjHeader* First, bool Chosen, std::set<const TObjHeader*>& Out) {
    for (TObjHeader* p = First; p; p = p->Next) {
        if (Chosen && !(p->Flags & FlagSelected)) continue;
        Out.insert(p);
        if (p->Type == ObjGroup) ExportedObjects(AsGroup(p)->First, false, Out);
    }
}

// The operations whose paths are out of date (their sources or tool changed since they
// were made, the paths were edited, or the last build failed and left the earlier paths
// or none) and that the export writes: a path among what it writes, or (EXPORT) their
// layer shown.
// Whether the export writes paths of operation Op: a path among what it writes, or
// (EXPORT) its layer shown.
bool OpWritten(const TCamOp& Op, bool All, const std::set<const TObjHeader*>& Exported) {
    bool writes = All && Op.La1 >= 1 && Op.La1 <= ToolLayerCount && Glob.TabLayer[Op.La1].Show;
    for (int k = 0; k < Op.ChilCnt && k < int(Op.Childs.size()) && !writes; ++k) {
        TObjHeader* c = Op.Childs[size_t(k)];
        writes = c && Exported.count(c) && OnShownToolLayer(c);
    }
    return writes;
}

// Operations whose paths stay as made are never regenerated: one whose tools no longer
// fit its paths is asked about apart (FixedOpsAsked); one whose sources were edited is
// named here with what Ano writes of it.
std::vector<int> NotCurrentOps(bool All) {
    std::set<const TObjHeader*> exported;
    ExportedObjects(MainVars.DataStart, !All, exported);
    std::vector<int> ops;
    for (int i = 0; i < OpList.CamCnt && i < MaxCamOps; ++i) {
        const TCamOp& Op = OpList.Cam[size_t(i)];
        if ((Op.Fixed && !FixedOpFits(i)) || (Op.Status != 1 && Op.Status != 3 && Op.Status != 4)) continue;
        if (OpWritten(Op, All, exported)) ops.push_back(i);
    }
    return ops;
}

// Asks before a program is written with the paths of operations that cannot be
// regenerated and whose tools no longer cut as when the paths were made: they would
// lead the tool into the part. False: the user would not have it written.
bool FixedOpsAsked(bool All) {
    std::set<const TObjHeader*> exported;
    ExportedObjects(MainVars.DataStart, !All, exported);
    std::vector<int> ops;
    for (const int i : FixedOpsOff())
        if (OpWritten(OpList.Cam[size_t(i)], All, exported)) ops.push_back(i);
    if (ops.empty()) return true;
    std::string nums;
    for (const int i : ops) nums += (nums.empty() ? "" : ",") + std::to_string(i);
    WriteLog("Err:Export, paths kept as made do not fit their tools (Op:" + nums + ")");
    const bool yes =
        MessageDlg("Operace nelze regenerovat, jejich dráhy zůstaly, jak byly vytvořeny, a nástroj nebo hloubka se "
                   "od té doby změnily: " +
                       FixedOpsText(ops) +
                       ". Program by vedl nástroj po drahách vytvořených pro jiný nástroj, do dílu. Zapsat program "
                       "i s nimi?",
                   TMsgDlgType::mtWarning, mbYesNo) == mrYes;
    WriteLog(yes ? "Usr:Yes" : "Usr:No");
    return yes;
}

// "Kontura 1" (vrstva 1: ...), for the user.
std::string OpsText(const std::vector<int>& Ops) {
    std::string t;
    for (const int i : Ops) {
        const TCamOp& Op = OpList.Cam[size_t(i)];
        // What its regeneration cannot give back is said before the user answers.
        const std::string Loss = RegenLossText(i);
        t += (t.empty() ? "" : ", ") + std::string("\"") + Op.Name + "\" (vrstva " + std::to_string(Op.La1) + ": " +
             (Op.Status == 4   ? "dráhy byly editovány"
              : Op.Status == 3 ? "operaci se nepodařilo vytvořit"
                               : "zdroje nebo nástroj se změnily") +
             (Loss.empty() ? "" : "; " + Loss) + ")";
    }
    return t;
}

// Asks before a program is written with the old paths of operations that are not
// current: regenerate them first, write them as they are, or write nothing. False: the
// user stopped the export. Left: the lines the export's message adds (operations that
// stayed out of date).
bool CurrentOpsOrAsked(TMainForm& F, bool All, std::vector<std::string>& Left) {
    if (!FixedOpsAsked(All)) return false;
    const std::vector<int> ops = NotCurrentOps(All);
    if (ops.empty()) return true;
    std::string nums;
    for (const int i : ops) nums += (nums.empty() ? "" : ",") + std::to_string(i);
    WriteLog("Err:Export, operations not current (Op:" + nums + ")");
    const int answer = AskAboutSave(
        "Operace nejsou aktuální: " + OpsText(ops) +
            ". Program by vyřezal jejich dřívější dráhy, které neodpovídají jejich zdrojům a nástroji.",
        TSaveAnswers{"nejdřív je regenerovat, pak zapsat program", "Regenerate operations before export",
                     "zapsat jejich dřívější dráhy", "Export operations not current", "program nezapisovat"});
    if (answer == mrCancel) return false;
    if (answer == mrNo) {
        Left.push_back("Zapsány dřívější dráhy operací, které nejsou aktuální: " + OpsText(ops));
        return true;
    }
    // One undo step takes the regeneration back. A pocket's sub-operations are made
    // with their master; the highest number first, as an operation left without sources
    // goes and those after it move down.
    F.TakeUndoSnapshot("EXPORT");
    std::set<int> regen;
    for (const int i : ops) {
        const int m = OpList.Cam[size_t(i)].MasterOp;
        const int op = m >= 0 && m < OpList.CamCnt ? m : i;
        // Kept as made: its paths are written as the question said.
        if (!OpList.Cam[size_t(op)].Fixed) regen.insert(op);
    }
    for (auto it = regen.rbegin(); it != regen.rend(); ++it) RegenOpByNum(*it);
    // What the regenerations did that the user must hear of goes into the export's one
    // message.
    RegenNotes = TakeRegenNotes();
    Left.insert(Left.end(), RegenNotes.begin(), RegenNotes.end());
    DrawingIndex().Recheck();
    MainVars.FileSaved = false;
    RefreshOpsPanel();
    F.ComRedraw();
    if (const std::vector<int> still = NotCurrentOps(All); !still.empty())
        Left.push_back("Operace se nepodařilo regenerovat, zapsány jejich dřívější dráhy: " + OpsText(still));
    return true;
}

// Shows the format's dialog and writes File (All false: the selected objects only).
// False when the dialog was not closed with OK or the file was not written.
using TExportFn = bool (*)(const std::string& File, bool All);

// Over the file the job was read from with a message only as SAVE writes over it.
bool ExportYdf(const std::string& File, bool All) {
    bool over = false;
    if (!DamagedJobKeptBeforeWriting(File, &over) || !TellWrite(SaveYdfFile(File, All, true))) return false;
    // The file read with a message is kept under its own name and replaced by this one: a
    // later write there replaces only what this program wrote, and asks nothing.
    if (over) MainVars.ReadDamaged = false;
    return true;
}

// EXPORT of a G-code program opens it in the user's G-code editor when one is set. The
// editor gets the whole path: it starts in a folder of its own, where the bare name
// would name no file.
bool ExportNc(const std::string& File, bool All) {
    if (!TellExport(Told(SaveNc(File, All)))) return false;
    if (All && !Glob.GCodeEd.empty() && !Desktop().StartProgram(Glob.GCodeEd, File))
        WriteLog("Err:FAILED start G-code editor (" + Glob.GCodeEd + ")");
    return true;
}

bool ExportDxf(const std::string& File, bool All) {
    if (!DxfOutDialog) CreateDxfOutDialog();
    return DxfOutDialog->ShowModal() == mrOk && TellWrite(SaveDxf(File, All, DxfOutDialog->Options()));
}

// The Sinumerik dialog sets zero point, numbering and stop; its setup sheet proposes
// the export target's name.
bool ExportMpf(const std::string& File, bool All) {
    if (!SinumericDialog) CreateSinumericDialog();
    SinumericDialog->ExportFileName = File;
    if (SinumericDialog->ShowModal() != mrOk) return false;
    TWriteResult r = SaveMpf(File, All, SinumericDialog->Options());
    // The setup sheet written for this program is one set with it: a program not written
    // leaves the new sheet beside an older program, or none, and both are named.
    if (const std::string& sheet = SinumericDialog->SheetWritten; !r.Written && !sheet.empty())
        TellSetNotWhole({sheet}, {sheet, File}, r);
    return TellExport(Told(r));
}

// An export whose files are one set (a program per layer, a plot per pen column): Write
// makes the set and hands back what the user is still to be asked before any of it goes
// in place; the command asks, once for the whole set, and writes again with the answers
// until nothing is left unasked (a file changed meanwhile is asked about again). A link
// among the names is asked about with the place it leads to (another name chosen then
// starts afresh); then the existing files the set replaces and the older files of the
// set it does not write, in one question. Empty when the user cancelled.
template <class TWrite>
std::optional<TSetWriteResult> WriteSetAsked(const std::string& File, const char* Filter, const char* Ext,
                                             const TWrite& Write) {
    std::string file = File;
    TFileSetAnswer a;
    a.Ask = true;
    a.Asked = {file};
    for (;;) {
        TSetWriteResult r = Write(file, a);
        const TFileSetAsk& q = r.Ask;
        if (!q.Any()) return r;
        if (!q.Links.empty()) {
            std::vector<std::string> names;
            for (const TSetLink& l : q.Links) names.push_back(l.Name);
            switch (AskBeforeWritingThroughLinks(names)) {
                case TReplaceChoice::Cancel: return std::nullopt;
                case TReplaceChoice::Overwrite: a.Links.insert(a.Links.end(), q.Links.begin(), q.Links.end()); break;
                case TReplaceChoice::OtherName:
                    file = OtherFileName(Filter, Ext);
                    if (file.empty()) return std::nullopt;
                    a = {};
                    a.Ask = true;
                    a.Asked = {file};
                    continue;
            }
        }
        if (!q.Unanswered) continue;
        const auto names = [](const std::vector<TSetFile>& Files) {
            std::vector<std::string> n;
            for (const TSetFile& f : Files) n.push_back(f.Name);
            return n;
        };
        const TSetChoice c = AskBeforeWritingSet(names(q.Replace), names(q.Older));
        if (c == TSetChoice::Cancel) return std::nullopt;
        a.Replace = q.Replace;
        a.Older = q.Older;
        a.RemoveOlder = c == TSetChoice::WriteRemoveOlder;
    }
}

// Comagrav writes a program per layer beside the typed name, one set.
bool ExportCnc(const std::string& File, bool) {
    const auto r = WriteSetAsked(File, "G-code pro Comagrav (*.cnc)|*.cnc", ".cnc",
                                 [](const std::string& F, const TFileSetAnswer& A) -> TSetWriteResult {
                                     return SaveCnc(F, true, A);
                                 });
    return r && TellExport(Told(*r));
}

// The Datron program is always written whole.
bool ExportMcr(const std::string& File, bool) { return TellExport(Told(SaveMcr(File, true))); }

bool ExportNcp(const std::string& File, bool All) { return TellExport(Told(SaveNcp(File, All))); }

bool ExportHp(const std::string& File, bool All) { return TellExport(Told(SaveExp(File, All))); }

// ".exp" goes on to the engraver on the printer port, only once the file was written.
bool ExportExp(const std::string& File, bool All) {
    if (!ExportHp(File, All)) return false;
    const TPortResult r = CopyToPrinterPort(File);
    if (r == TPortResult::Sent) return true;
    WriteLog("Err:FAILED send EXP to printer port (" + PrinterPortDevice + ")");
    const char* why = r == TPortResult::NoDevice      ? "port neexistuje"
                      : r == TPortResult::NotWritable ? "do portu nelze zapisovat"
                      : r == TPortResult::NoFile      ? "soubor nelze přečíst"
                                                      : "zápis do portu selhal";
    ShowMessage("Soubor " + File + " nebyl odeslán na tiskový port " + PrinterPortDevice + ": " + why);
    return false;
}

// A file per pen table column ("one file only" off) is written beside the typed name,
// the columns' files one set.
bool ExportHpgl(const std::string& File, bool All) {
    if (!HPOutputDialog) CreateHPOutputDialog();
    if (HPOutputDialog->ShowModal() != mrOk) return false;
    const THpglWriteOptions o = HPOutputDialog->Options();
    const auto r = WriteSetAsked(File, "HPGL   (*.plt)|*.plt", ".plt",
                                 [&](const std::string& F, const TFileSetAnswer& A) { return SaveHPGL(F, All, o, A); });
    return r && TellWrite(*r);
}

// The PCB writer takes the whole drawing, from EXPORTSEL too.
bool ExportPcb(const std::string& File, bool) {
    if (!FormicaOutDg) CreateFormicaOutDg();
    return FormicaOutDg->ShowModal() == mrOk && TellWrite(SaveFormica(File, FormicaOutDg->Options()));
}

bool ExportDrl(const std::string& File, bool All) { return TellExport(Told(SaveDrl(File, All))); }

struct TExportRow {
    const char* Ext;
    TExportFn Write;  // nullptr: not available in this build
    bool InExportSel; // EXPORTSEL offers it too
};

// A writer that starts a program afterwards (".nc" with the G-code editor, ".exp" to the
// printer port) does so in its own routine; for ".nc" only when All (EXPORT).
const TExportRow ExportRows[] = {
    {".ydf", ExportYdf, true},
    {".plt", ExportHpgl, true},
    {".dxf", ExportDxf, true},
    {".ncp", ExportNcp, true},
    {".nc", ExportNc, true},
    {".drl", ExportDrl, true},
    {".hp", ExportHp, true},
    {".exp", ExportExp, true},
    {".pcb", ExportPcb, true},
    {".mpf", ExportMpf, true},
    {".mcr", ExportMcr, false},
    {".cnc", ExportCnc, false},
};

// The HPGL export's allowance field belongs to another command: both exports hide it.
void HideDorsek() {
    static const std::string NoSkew = "0";
    if (!HPOutputDialog) return;
    HPOutputDialog->EditDorsek->Text = NoSkew;
    HPOutputDialog->EditDorsek->Visible = false;
    HPOutputDialog->LblDorsek->Visible = false;
}

// The save dialog and the write shared by EXPORT (All) and EXPORTSEL.
void ExportFile(TMainForm& F, bool All) {
    HideDorsek();
    TSaveDialog d;
    d.Title = Msg[6];
    d.FileName = Glob.JmSouboru;
    d.InitialDir = Glob.IniDirExpImp;
    d.Filter = All ? ExportFilter : ExportSelFilter;
    // EXPORTSEL's list is the first ten of EXPORT's.
    d.FilterIndex = All || LastExportType <= 10 ? LastExportType : 1;
    if (!d.Execute()) return;
    Glob.IniDirExpImp = Folder(d.FileName);
    const std::string file =
        WithExt(d.FileName, ExtOfEntry(ExportFilterExt, std::size(ExportFilterExt), d.FilterIndex));
    const std::string ext = LowerExt(file);
    // The type is the one of the name as it stands (a name typed with ".nc" is G-code
    // whatever type the list showed).
    LastExportType = d.FilterIndex;
    for (size_t i = 0; i < std::size(ExportFilterExt); ++i)
        if (ext == ExportFilterExt[i]) LastExportType = int(i) + 1;
    const TExportRow* row = nullptr;
    for (const TExportRow& r : ExportRows)
        if (ext == r.Ext && (All || r.InExportSel)) row = &r;
    if (!row) {
        WrongExtension(ext);
        ShowMessage(Msg[7]);
    } else if (!row->Write) {
        NotAvailable(ext);
    } else {
        std::string target = file;
        // A link another program put under the name would take the export to the file it
        // names: asked as a file changed by another program, naming that file.
        if (LinkNotNoted(file)) {
            const TReplaceChoice choice = AskBeforeReplacing(file);
            if (choice == TReplaceChoice::OtherName) {
                const std::string filter = "(*" + ext + ")|*" + ext;
                target = OtherFileName(filter, row->Ext);
            } else if (choice == TReplaceChoice::Cancel) {
                target.clear();
            }
        } else if (FileExists(file) && !Confirm(5)) {
            target.clear();
        }
        // The job and the drawing exchange file keep their own rules; every other kind
        // drives a machine, which is given no coordinate beyond the drawing's range. The
        // NC programs refuse such a drawing in their one save, which ends every refused
        // export alike.
        const bool ncProgram = ext == ".ncp" || ext == ".nc" || ext == ".hp" || ext == ".exp" || ext == ".mpf" ||
                               ext == ".mcr" || ext == ".cnc";
        const std::string far = ext == ".ydf" || ext == ".dxf" || ncProgram
                                    ? std::string()
                                    : NcRangeProblem(MainVars.DataStart, All);
        CommandNotes.clear();
        RegenNotes.clear();
        if (!target.empty() && far.empty()) {
            // A program cuts the paths the operations hold: those out of date are named
            // first, and the user chooses.
            if (!ncProgram || CurrentOpsOrAsked(F, All, CommandNotes)) row->Write(target, All);
            CommandNotes.clear();
            RegenNotes.clear();
        } else if (!target.empty()) {
            ShowMessage(far);
        }
    }
}

// The part of IMPORT's bar the reading fills; putting the objects in and showing them
// the rest (on a large drawing, building its index again takes nearly as long as the
// reading).
constexpr int ReadPart = 70;

// What the stopped reading of a kind is called in its messages.
const char* StoppedName(TImportKind Kind) {
    switch (Kind) {
        case TImportKind::Ydf: return "YDF";
        case TImportKind::Dxf: return "DXF";
        case TImportKind::Hpgl: return "HPGL";
        case TImportKind::PostScript: return "EPS";
        case TImportKind::Gcode: return "G-code";
        case TImportKind::Drill: return "DRL";
        case TImportKind::Formica: return "Formica";
        default: return "";
    }
}

// Puts what was read into the job as one change: a job file's sections first (the
// records link to its operations), then the objects, placed while they are still the
// reader's own list (Flip: upside down first), then given to the drawing. Far: how many
// were left out beyond the drawing's range. True when one of them came in.
bool PutInPlace(TImportRead& Read, bool Flip, int& Far) {
    TReadResult& r = Read.Read;
    if (Read.Job.Any()) SwapYdfJob(Read.Job);
    int count = 0;
    for (TObjHeader* p = r.First; p; p = p->Next) ++count;
    if (Flip) {
        const Extended midY = (r.Min.y + r.Max.y) / 2;
        for (TObjHeader* p = r.First; p; p = p->Next) MirrorObj(p, Osy{r.Min.x, midY}, Osy{r.Max.x, midY});
    }
    const Osy dest = Read.Dest.value_or(Osy{0, 0});
    const Osy rel = Read.Keep ? dest : Osy{dest.x - r.Min.x, dest.y - r.Min.y};
    for (TObjHeader* p = r.First; p; p = p->Next) MoveObj(p, rel);
    Far = DropBeyondDrawRange(r.First, r.Last);
    if (Far) WriteLog("Err:import, " + std::to_string(Far) + " objects beyond the drawing's range left out");
    r.GiveTo(MainVars.DataStart, MainVars.DataEnd);
    FindDirAll(MainVars.DataStart);
    MainVars.FileSaved = false;
    return Far < count;
}

}  // namespace

bool ComImport(TMainForm& F) {
    WriteLog("Sys:ComImport Start");
    TOpenDialog d;
    d.InitialDir = Glob.IniDirExpImp;
    d.Title = "Import";
    d.Filter = ImportFilter;
    bool imported = false;
    if (d.Execute()) {
        Glob.IniDirExpImp = Folder(d.FileName);
        const std::string file =
            WithExt(d.FileName, ExtOfEntry(ImportFilterExt, std::size(ImportFilterExt), d.FilterIndex));
        const std::string ext = LowerExt(file);
        // The content decides; the extension only when the content shows no kind. A
        // folder, a device, a FIFO or a socket is refused before a byte is read, and so
        // is a file larger than its reader takes.
        TInputFile input;
        const TImportKind kind = ImportKindOfFile(file, input);
        const TImportRow* row = RowOfKind(kind);
        if (row) WriteLog(std::string("Sys:import as ") + row->Ext + " (" + file + ")");
        for (const TImportRow& r : ImportRows)
            if (!row && ext == r.Ext) row = &r;
        const uint64_t limit = MaxImportBytes(row ? row->Kind : kind);
        if (input.State == TInputState::Ok && input.Size > limit) input.State = TInputState::TooLarge;
        TImportRead read;
        // From the user's word on (the file chosen, the format's dialog closed with OK) the
        // import is one work: its bar shows at once, the reading fills most of it and stops
        // on Escape with nothing read; putting the objects in and showing them (the
        // drawing's index built again, the picture) cannot stop half-way, and an Escape
        // pressed then takes the import back at its end. An Escape pressed at any moment
        // in between is the import's.
        std::optional<TWork> work;
        bool canTakeBack = false;
        const bool wasSaved = MainVars.FileSaved;
        const TViewKept view;
        if (input.State == TInputState::Missing && !row) {
            WriteLog("Err:import, file not read (" + file + ")");
            ShowMessage(Msg[29]);
        } else if (input.State != TInputState::Ok) {
            WriteLog(InputRefusalLog(file, input, limit));
            ShowMessage(InputRefusalText(file, input, limit));
        } else if (!row) {
            WriteLog("Err:import, kind of file not told (" + file + ")");
            ShowMessage("Soubor " + file + " nelze načíst: jeho obsah není v žádném z formátů, které program čte (" +
                        ImportFormatNames + ")");
        } else if (!row->Read) {
            NotAvailable(ext);
        } else if (!row->Ask || row->Ask()) {
            // The undo step holds the drawing and the operations, and the job's tools and
            // settings once a job file's sections come in (kept there as they go in).
            canTakeBack = F.HasUndoSnapshot("IMPORT");
            work.emplace("IMPORT");
            work->Phase(0, ReadPart);
            work->ShowNow();
            row->Read(file, read);
            // The insertion point of the last import, as the position dialogs show it next.
            if (read.Dest) Glob.Dest = *read.Dest;
        }
        if (work) {
            TReadResult& r = read.Read;
            // An Escape the reading took after its last look at it: nothing comes in all the same.
            if (work->Stopped() && !r.Stopped) ImportStopped(StoppedName(row->Kind), r);
            if (r.Stopped) {
                // The reader dropped what it had read; the user is told.
                F.DropUndoSnapshot("IMPORT");
            } else if (!r.First) {
                WriteLog("Err:nothing imported");
                if (!r.Tells()) r.Problem("Ze souboru " + file + " nebylo načteno nic");
            }
            bool placed = false;
            TReadEnd e;
            // A job file's sections come in without objects too.
            e.Read = !r.Stopped && (r.First || read.Job.Any());
            e.PutIn = [&] {
                int far = 0;
                work->Phase(ReadPart, ReadPart + 5, false, canTakeBack);
                if (read.Job.Any()) F.KeepJobInUndoSnapshot("IMPORT");
                placed = PutInPlace(read, d.FilterIndex == FlipFilterEntry, far);
                work->Phase(ReadPart + 5, 100, false, canTakeBack);
                F.ComZoomObject();
                F.LayPanelUpdate();
                if (far)
                    r.Problem("Ze souboru " + file + " nenačteno " + std::to_string(far) +
                              " objektů, které leží mimo rozsah výkresu (1000000 mm)");
            };
            e.CanTakeBack = canTakeBack;
            e.TakeBack = [&] {
                if (!F.BackToUndoSnapshot("IMPORT")) return false;
                MainVars.FileSaved = wasSaved;
                view.PutBack();
                F.ComRedraw();
                return true;
            };
            e.TakenBackLog = "Usr:ComImport stopped, drawing as before IMPORT";
            e.TakenBackText = "Import souboru " + file +
                              " byl přerušen klávesou Esc až po načtení: načtené objekty byly odebrány, výkres je "
                              "stejný jako před importem.";
            imported = EndReading(work, r, e) == TReadEnded::Kept && placed;
        }
    }
    WriteLog("Sys:ComImport End");
    return imported;
}

void ResetExportType() { LastExportType = 1; }

void ComExport(TMainForm& F) {
    WriteLog("Sys:ComExport Start");
    ExportFile(F, true);
    WriteLog("Sys:ComExport End");
}

void ComExportSel(TMainForm& F) {
    if (MainVars.ComCnt == 0) {
        WriteLog("Sys:ComExportSel Start");
        SelectStepStart();
        return;
    }
    if (SelectStepPrevious("Usr:Select previous")) return;
    FinalSettings();
    ExportFile(F, false);
    ClearSelection(MainVars.DataStart);
    F.ComRedraw();
    WriteLog("Sys:ComExportSel End");
}
