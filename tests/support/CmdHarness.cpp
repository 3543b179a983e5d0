/*
 * Drives a headless main form the way a user would: calls and script lines become key presses,
 * pointer moves and button events on TMainForm. TCmdResponder is installed for the harness's
 * lifetime, answers every dialog from the queues that Answer and ChooseFile fill, and records each
 * dialog. Read-back helpers turn the drawing, the operation list and the log into comparable
 * lines.
 */
#include "support/CmdHarness.h"

#include <istream>
#include <ostream>
#include <sstream>

#include "cam/CamOpList.h"
#include "commands/UniCom.h"
#include "core/Global.h"
#include "core/Glob.h"
#include "core/MainVars.h"
#include "core/MainWindow.h"
#include "core/ObjRecords.h"
#include "core/ResetState.h"
#include "core/SetCfg.h"
#include "core/UniLang.h"
#include "core/UniLog.h"
#include "shell/FormOrder.h"
#include "shell/Main.h"
#include "shell/DefaultCfg.h"

namespace {

// Names an mr... result for dialog records; any value other than these four, mrNone included,
// prints as NONE.
const char* AnswerName(int R) {
    switch (R) {
        case mrOk: return "OK";
        case mrCancel: return "CANCEL";
        case mrYes: return "YES";
        case mrNo: return "NO";
        default: return "NONE";
    }
}

// The next code point of UTF-8 text at I (a stray byte counts as one character).
char32_t NextChar(const std::string& S, size_t& I) {
    // The lead byte sets how many continuation bytes follow, and decoding stops early at a byte
    // that is not 10xxxxxx or at the end. Example: 0xC3 0xA9 gives More 1 and C 0x03, then (0x03
    // << 6) | 0x29 = 0xE9; a lone 0x80 comes back as 0x80.
    const unsigned char c = static_cast<unsigned char>(S[I++]);
    int More = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : 0;
    char32_t C = More == 3 ? (c & 0x07) : More == 2 ? (c & 0x0F) : More == 1 ? (c & 0x1F) : c;
    while (More-- > 0 && I < S.size() && (static_cast<unsigned char>(S[I]) & 0xC0) == 0x80)
        C = (C << 6) | (static_cast<unsigned char>(S[I++]) & 0x3F);
    return C;
}

std::string Pt(const Osy& P) { return ExtToStr(P.x) + " " + ExtToStr(P.y); }
std::string Pt3(const Osy3D& P) { return ExtToStr(P.x) + " " + ExtToStr(P.y) + " " + ExtToStr(P.z); }

// Follows Next from First, one line per record; a group prints its header and then recurses into
// its own list, two blanks deeper.
void DumpList(const TObjHeader* First, const std::string& Indent, std::vector<std::string>& Out) {
    for (const TObjHeader* p = First; p; p = p->Next) {
        const std::string Head = " layer=" + std::to_string(p->Layer) + " flags=" + std::to_string(p->Flags);
        // The As... and ...Segs accessors take a non-const header, so the const is cast away; q is
        // only read from.
        auto* q = const_cast<TObjHeader*>(p);
        switch (p->Type) {
            case ObjPoint:
                Out.push_back(Indent + "POINT" + Head + " " + Pt(AsPoint(q)->S));
                break;
            case ObjPline: {
                std::string L = Indent + "PLINE" + Head + " pflags=" + std::to_string(AsPline(q)->PlineFlags) +
                                " " + Pt(AsPline(q)->S);
                const int n = PlineSegCount(p);
                for (int i = 0; i < n; ++i)
                    L += " | " + ExtToStr(PlineSegs(p)[i].Alfa) + " " + Pt(PlineSegs(p)[i].E);
                Out.push_back(L);
                break;
            }
            case ObjPline3D: {
                std::string L = Indent + "PLINE3D" + Head + " pflags=" +
                                std::to_string(AsPline3D(q)->PlineFlags) + " " + Pt3(AsPline3D(q)->S);
                const int n = Pline3DSegCount(p);
                for (int i = 0; i < n; ++i)
                    L += " | " + ExtToStr(Pline3DSegs(p)[i].Alfa) + " " + Pt3(Pline3DSegs(p)[i].E);
                Out.push_back(L);
                break;
            }
            case ObjGroup:
                Out.push_back(Indent + "GROUP" + Head + " count=" + std::to_string(AsGroup(q)->Count));
                DumpList(AsGroup(q)->First, Indent + "  ", Out);
                break;
            case ObjText: {
                const TTextRec* T = AsText(q);
                Out.push_back(Indent + "TEXT" + Head + " " + Pt(T->Base) + " height=" + ExtToStr(T->Vyska) +
                              " font=" + Cp1250ToUtf8(T->JmFontu.Get()) + " text=\"" +
                              Cp1250ToUtf8(T->Text.Get()) + "\"");
                break;
            }
            default:
                // Any other record type prints its type number after KIND, with only the common
                // fields.
                Out.push_back(Indent + "KIND" + std::to_string(p->Type) + Head);
                break;
        }
    }
}

}  // namespace

// ---- responder ----

void TCmdResponder::Report(std::ostream& Out) {
    // Reported counts the records already written, so each record goes out once even when both
    // Noted and a later Report run.
    for (; Reported < Shown.size(); ++Reported) Out << "#dialog " << Shown[Reported] << "\n";
}

void TCmdResponder::Noted() {
    if (!Live) return;
    Report(*Live);
    Live->flush();
}

int TCmdResponder::ShowModal(TForm& Form) {
    // A queued answer is consumed first, even if the form then settles its own result.
    int R = mrCancel;
    if (!Answers.empty()) {
        R = Answers.front();
        Answers.pop_front();
    }
    Form.DoShow();
    // DoShow may set ModalResult itself; only while it stays mrNone does the queued answer, or
    // Cancel, decide.
    if (Form.ModalResult == mrNone) Form.ModalResult = R;
    Form.DoCloseQuery();
    Form.DoClose();
    Shown.push_back("modal:" + Form.Name + " -> " + AnswerName(Form.ModalResult));
    Noted();
    return Form.ModalResult;
}

int TCmdResponder::MessageDlg(const std::string& Caption, const std::string& Msg, TMsgDlgType,
                              uint16_t Buttons) {
    // With nothing queued: OK if the buttons include OK, else Cancel, else No, else OK.
    int R = (Buttons & mbOK) ? mrOk : (Buttons & mbCancel) ? mrCancel : (Buttons & mbNo) ? mrNo : mrOk;
    if (!Answers.empty()) {
        R = Answers.front();
        Answers.pop_front();
    }
    Shown.push_back("message:" + (Caption.empty() ? Msg : Caption + "|" + Msg) + " -> " + AnswerName(R));
    Noted();
    return R;
}

// The next queued file answers a file dialog; without one it is cancelled.
static bool FileAnswer(std::deque<std::string>& Files, const char* Kind, TFileDialog& D,
                       std::vector<std::string>& Shown) {
    // With no queued path the dialog is cancelled and FileName is left unchanged.
    if (Files.empty()) {
        Shown.push_back(std::string(Kind) + D.Title + " -> CANCEL");
        return false;
    }
    D.FileName = Files.front();
    Files.pop_front();
    // Shown as the script wrote it: a path in the program folder without the folder.
    const std::string dir = Glob.ProgramDir + "/";
    // Example: with ProgramDir /p, the file /p/out.nc is recorded as open:TITLE -> out.nc, while a
    // path elsewhere is recorded whole; Kind and Title are joined with no blank.
    const bool inDir = D.FileName.compare(0, dir.size(), dir) == 0;
    Shown.push_back(std::string(Kind) + D.Title + " -> " + (inDir ? D.FileName.substr(dir.size()) : D.FileName));
    return true;
}

bool TCmdResponder::OpenDialog(TOpenDialog& D) {
    const bool chosen = FileAnswer(Files, "open:", D, Shown);
    Noted();
    return chosen;
}

bool TCmdResponder::SaveDialog(TSaveDialog& D) {
    const bool chosen = FileAnswer(Files, "save:", D, Shown);
    Noted();
    return chosen;
}

bool TCmdResponder::ColorDialog(TColorDialog&) {
    Shown.push_back("color: -> CANCEL");
    Noted();
    return false;
}

// ---- harness ----

TCmdHarness::TCmdHarness(const std::string& ProgramFolder, TStartUp How, const TStartWindow& Over) {
    // State is reset and the folder set before the responder and the form exist, so every later
    // step starts clean and its dialogs are answered.
    ResetAllState();
    Glob.ProgramDir = ProgramFolder;
    Previous = SetResponder(&Resp);
    MainFormPtr = std::make_unique<TMainForm>();
    // Taken away at the end of the start, while the form lives: it puts the form back.
    const std::unique_ptr<TMainWindow> over = Over ? Over() : nullptr;
    if (How == TStartUp::Program) {
        // The program's own start-up: the main form's creation, every dialog, the
        // first showing.
        MainFormPtr->FormCreate();
        CreateAllForms();
        MainFormPtr->Show();
        return;
    }
    // The start-up steps that exist, in their order: command table, undo slots,
    // operation list, texts and language file, settings.
    LoadComSet(MainFormPtr.get());
    MainFormPtr->InitUndoSlots();
    InitCamOps();
    InitLanguage();
    LoadLanguageFile();
    // A test's folder usually holds no Default.cfg: the settings stay the built-in ones,
    // as at a first start.
    (void)FileToGlobalCfg(DefaultCfgPath());
    MainVars.FileSaved = true;
    // The window is shown: a 1000 x 700 drawing area zoomed to the limits.
    MainFormPtr->FormStarted = true;
    MainFormPtr->Width = 1000;
    MainFormPtr->Height = 700;
    MainFormPtr->ComZoomLimits();
}

TCmdHarness::~TCmdHarness() {
    // The form goes first, while Resp still answers any dialog its teardown raises; the previous
    // responder is restored last.
    MainFormPtr.reset();
    FreeMainVarsLists();
    SetResponder(Previous);
}

void TCmdHarness::Type(const std::string& Text) {
    // NextChar moves i past each whole sequence, so each code point is one key press.
    for (size_t i = 0; i < Text.size();) MainFormPtr->PressKey(NextChar(Text, i));
}

void TCmdHarness::Enter(const std::string& Line) {
    Type(Line);
    MainFormPtr->PressKey(13);
}

void TCmdHarness::Esc() { MainFormPtr->PressKey(27); }

void TCmdHarness::MoveTo(Extended X, Extended Y) { MainFormPtr->PointerAtWorld(Osy{X, Y}); }

void TCmdHarness::Pick(Extended X, Extended Y) { Drag(X, Y, X, Y); }

void TCmdHarness::Drag(Extended X1, Extended Y1, Extended X2, Extended Y2) {
    TMainForm& F = *MainFormPtr;
    MoveTo(X1, Y1);
    // The button events take the position that MoveTo left in MainVars.MovePt, not the world
    // coordinates.
    F.FormMouseDown(TMouseButton::mbLeft, ssLeft, MainVars.MovePt.X, MainVars.MovePt.Y);
    // Pick passes equal points, so there is no second move and press and release land on one spot;
    // the release carries no shift state.
    if (X2 != X1 || Y2 != Y1) MoveTo(X2, Y2);
    F.FormMouseUp(TMouseButton::mbLeft, 0, MainVars.MovePt.X, MainVars.MovePt.Y);
}

bool TCmdHarness::Key(const std::string& Name) {
    TMainForm& F = *MainFormPtr;
    const std::string N = UpCaseStr(Name);
    // Names are matched in capitals; an arrow name goes to FormKeyDown as a virtual key code with
    // no shift state.
    uint16_t K = N == "LEFT" ? VK_LEFT : N == "RIGHT" ? VK_RIGHT : N == "UP" ? VK_UP : N == "DOWN" ? VK_DOWN : 0;
    if (K) {
        F.FormKeyDown(K, 0);
    } else if (N == "WHEELUP" || N == "WHEELDOWN") {
        bool Handled = false;
        // One wheel step is a delta of 120, positive for WHEELUP, at the current pointer position;
        // Handled is discarded.
        F.FormMouseWheel(0, N == "WHEELUP" ? 120 : -120, MainVars.MovePt, Handled);
    } else if (N == "RCLICK") {
        F.FormMouseDown(TMouseButton::mbRight, ssRight, MainVars.MovePt.X, MainVars.MovePt.Y);
        F.FormMouseUp(TMouseButton::mbRight, 0, MainVars.MovePt.X, MainVars.MovePt.Y);
    } else {
        return false;
    }
    return true;
}

void TCmdHarness::Answer(int ModalResult) { Resp.Answers.push_back(ModalResult); }

void TCmdHarness::ChooseFile(const std::string& Path) {
    // A path starting with / is kept; any other is joined to the folder, so an empty path becomes
    // the folder and a slash.
    Resp.Files.push_back(!Path.empty() && Path[0] == '/' ? Path : Glob.ProgramDir + "/" + Path);
}

std::string TCmdHarness::Prompt() const { return MainFormPtr->ComLine2->Caption; }

std::string TCmdHarness::Echo() const { return MainFormPtr->ComLine1->Caption; }

std::vector<std::string> TCmdHarness::DumpLines() const {
    std::vector<std::string> Out;
    DumpList(MainVars.DataStart, "", Out);
    return Out;
}

std::vector<std::string> TCmdHarness::LogTexts() {
    std::vector<std::string> Out;
    for (const std::string& L : LogNewestLines(DefaultLogLength)) {
        // "[hh:nn:ss.zzz] " precedes the text.
        const size_t P = L.find("] ");
        Out.push_back(P == std::string::npos ? L : L.substr(P + 2));
    }
    return Out;
}

bool TCmdHarness::LogHas(const std::string& Text) {
    for (const std::string& L : LogTexts())
        if (L == Text) return true;
    return false;
}

std::vector<std::string> TCmdHarness::JobLines() {
    std::vector<std::string> L{"JOB name=\"" + Glob.JmSouboru + "\" saved=" + (MainVars.FileSaved ? "1" : "0") +
                               " operations=" + std::to_string(OpList.CamCnt)};
    // The header reports CamCnt as it is, but the loop stops at MaxCamOps, so the operation array
    // is never read past its end.
    for (int i = 0; i < OpList.CamCnt && i < MaxCamOps; ++i) {
        const TCamOp& Op = OpList.Cam[i];
        L.push_back("  OP \"" + Op.Name + "\" type=" + std::to_string(Op.OpType) + " layer=" + std::to_string(Op.La1) +
                    " sources=" + std::to_string(Op.ParCnt) + " paths=" + std::to_string(Op.ChilCnt));
    }
    return L;
}

bool TCmdHarness::RunScriptLine(const std::string& RawLine, std::ostream& Out) {
    std::string Line = RawLine;
    // A trailing CR is dropped, so scripts with CRLF line ends behave like LF ones.
    if (!Line.empty() && Line.back() == '\r') Line.pop_back();
    bool Ok = true;
    if (!Line.empty() && Line[0] == '#') {
        std::istringstream In(Line.substr(1));
        std::string Word;
        // The directive word is compared in capitals; a bare # gives an empty word and counts as a
        // comment.
        In >> Word;
        Word = UpCaseStr(Word);
        if (Word == "ESC") {
            Esc();
        } else if (Word == "PICK") {
            std::string XS, YS;
            Extended X = 0, Y = 0;
            // Both coordinates must be present and parse, otherwise the line is echoed as #error
            // and nothing is clicked.
            if (In >> XS >> YS && StrToExtCalc(XS, X, false) && StrToExtCalc(YS, Y, false)) {
                Pick(X, Y);
            } else {
                Out << "#error " << Line << "\n";
                Ok = false;
            }
        } else if (Word == "MOVE" || Word == "DRAG") {
            // Reading stops at the first missing or unparsable number, and then no pointer event
            // is sent.
            const int N = Word == "MOVE" ? 2 : 4;
            Extended V[4] = {};
            bool Good = true;
            for (int i = 0; i < N && Good; ++i) {
                std::string T;
                Good = (In >> T) && StrToExtCalc(T, V[i], false);
            }
            if (!Good) {
                Out << "#error " << Line << "\n";
                Ok = false;
            } else if (N == 2) {
                MoveTo(V[0], V[1]);
            } else {
                Drag(V[0], V[1], V[2], V[3]);
            }
        } else if (Word == "KEY") {
            std::string K;
            In >> K;
            if (!Key(K)) {
                Out << "#error " << Line << "\n";
                Ok = false;
            }
        } else if (Word == "ANSWER") {
            std::string A;
            In >> A;
            A = UpCaseStr(A);
            // An unknown or missing answer word maps to mrNone, which is reported as an error
            // instead of being queued.
            const int R = A == "OK" ? mrOk : A == "CANCEL" ? mrCancel : A == "YES" ? mrYes : A == "NO" ? mrNo : mrNone;
            if (R == mrNone) {
                Out << "#error " << Line << "\n";
                Ok = false;
            } else {
                Answer(R);
            }
        } else if (Word == "FILE") {
            // The rest of the line, blanks included, is the path.
            std::string Path;
            std::getline(In >> std::ws, Path);
            if (Path.empty()) {
                Out << "#error " << Line << "\n";
                Ok = false;
            } else {
                ChooseFile(Path);
            }
        } else if (Word == "DUMP") {
            for (const std::string& L : DumpLines()) Out << L << "\n";
        } else if (Word == "JOBSTATE") {
            for (const std::string& L : JobLines()) Out << L << "\n";
        } else if (Word == "TIMER") {
            // The autosave timer's time has come, as the event loop would fire it.
            MainFormPtr->Timer1.Fire();
        }
        // Anything else after "#" is a comment.
    } else {
        // A line not starting with # is typed and entered; an empty line presses Enter alone.
        Enter(Line);
    }
    // Dialogs raised by this line are written after its own output, unless Live already wrote
    // them.
    Resp.Report(Out);
    return Ok;
}

void TCmdHarness::RunScript(std::istream& In, std::ostream& Out) {
    std::string Line;
    while (std::getline(In, Line)) RunScriptLine(Line, Out);
}
