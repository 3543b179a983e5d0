/*
 * Shared helpers for the operation-editing tests. TRowUser stands in as the program's responder
 * for as long as it lives: it runs each modal form through show, a callback and close, records
 * every message, and answers open and save dialogs from queued file names. OpsEditTest sets up
 * layer 1 with a mill and builds parts on PartLayer in the live drawing. It drives commands such
 * as MEANDR, CONTOUR, SURFACE, IMPORT, TOOL and EXPORT through the harness, answering their
 * dialogs, and collects whatever was said in Said. It reads the exported program back as LinuxCnc
 * moves and judges them against reference outlines, which it keeps in its own JudgeStart..JudgeEnd
 * list and frees in its destructor.
 */
#include "OpsEditFixture.h"

#include <algorithm>
#include <cmath>
#include <fstream>

#include "cam/CamOpList.h"
#include "core/Builder.h"
#include "core/Glob.h"
#include "core/Global.h"
#include "core/IntFont.h"
#include "core/MainVars.h"
#include "core/ObjRecords.h"
#include "core/ParText.h"
#include "core/UniGeom.h"
#include "core/UniPline.h"
#include "core/UniText.h"
#include "formats/SafeFile.h"
#include "platform/Controls.h"
#include "support/GcodeCfgText.h"
#include "support/NcControls.h"
#include "tools/ToolDg.h"
#include "tools/ToolDialog.h"
#include "tools/ToolLibFile.h"
#include "tools/UniTType.h"

// SetResponder returns the responder it replaces, which is kept in Previous and put back by the
// destructor. Instances therefore nest, and each must be destroyed in the reverse order of
// creation, as stack objects are.
TRowUser::TRowUser() : Previous(SetResponder(this)) {}
TRowUser::~TRowUser() { SetResponder(Previous); }

// Follows a real modal's order: show, then the test's callback, then close query and close. A
// callback that ignores the form, or sets no result, leaves mrNone, which becomes mrOk, so every
// dialog a command opens ends accepted.
int TRowUser::ShowModal(TForm& F) {
    F.DoShow();
    if (OnModal) OnModal(F);
    if (F.ModalResult == mrNone) F.ModalResult = mrOk;
    F.DoCloseQuery();
    F.DoClose();
    return F.ModalResult;
}

// A box with a Yes button counts as a question: it goes to Asked and gets the preset Answer. Every
// other box goes to Told and is acknowledged with mrOk. MakeOp and ImportDxf expect Told to stay
// empty.
int TRowUser::MessageDlg(const std::string&, const std::string& Msg, TMsgDlgType, uint16_t Buttons) {
    if (Buttons & mbYes) {
        Asked.push_back(Msg);
        return Answer;
    }
    Told.push_back(Msg);
    return mrOk;
}

// Each call takes the oldest queued name. An empty queue answers as a cancelled dialog, so a
// command that asks more often than the test queued sees a cancel.
bool TRowUser::OpenDialog(TOpenDialog& D) {
    if (Opens.empty()) return false;
    D.FileName = Opens.front();
    Opens.erase(Opens.begin());
    return true;
}

bool TRowUser::SaveDialog(TSaveDialog& D) {
    if (Saves.empty()) return false;
    D.FileName = Saves.front();
    Saves.erase(Saves.begin());
    return true;
}

// All questions come first, then all notices, each in the order they arrived; the interleaving
// between the two kinds is not kept.
std::string TRowUser::All() const {
    std::string t;
    for (const std::string& s : Asked) t += "asked: " + s + "\n";
    for (const std::string& s : Told) t += "told: " + s + "\n";
    return t;
}

std::string OpsEditTest::TExported::All() const {
    std::string t;
    for (const std::string& s : Asked) t += "asked: " + s + "\n";
    for (const std::string& s : Told) t += "told: " + s + "\n";
    return t;
}

void OpsEditTest::SetUp() {
    CmdTest::SetUp();
    StartForExport();
    Glob.LayerDraw = 1;
    Glob.TabLayer[PartLayer].Show = true;
    // A 3 mm mill on layer 1: one pass 1 mm deep, plunging straight down.
    TTool& T = Glob.Tool[1];
    T.JmNastroje = "N1 fréza";
    T.ToolType = 1;
    T.SpodniPrumer = T.HorniPrumer = ToolD;
    T.Radius = T.UhelSpicky = 0;
    T.DelkaBritu = 10;
    T.Tnum = 1;
    T.Dnum = 1;
    T.Obrob = CelyPruchod;
    T.VretTime = 0;
    T.Pruchod.fill(TPruchod{-1, -1, 10, 12000});
    T.Pruchod[1].Hloubka = 1;
    for (TToolPlunge& p : T.Material.Zapich) {
        p.Method = 0;
        p.FeedTime = 2;
        p.FeedPercent = false;
    }
    // Layer 1 is shown, so the tool and the objects on it take part.
    Glob.TabLayer[1].Show = true;
}

// Copies layer 1's whole tool and gives it the layer number as Tnum and Dnum, so each layer's tool
// stays distinct in the program. For layer 1 it returns at once and leaves the original untouched.
void OpsEditTest::MillOn(int La) {
    if (La == 1) return;
    Glob.Tool[La] = Glob.Tool[1];
    Glob.Tool[La].Tnum = La;
    Glob.Tool[La].Dnum = La;
    Glob.TabLayer[La].Show = true;
}

OpsEditTest::~OpsEditTest() { FreeObjList(JudgeStart, JudgeEnd); }

// Rect, Circle and Line append to the live drawing and return DataEnd, the record just added. Only
// Line takes a layer; the other two always use PartLayer.
TObjHeader* OpsEditTest::Rect(Osy A, Osy B) {
    EnPline.RectangleAdd(A, B, PartLayer, MainVars.DataStart, MainVars.DataEnd);
    return MainVars.DataEnd;
}

TObjHeader* OpsEditTest::Circle(Osy C, Extended R) {
    EnPline.CircleAdd(C, R, PartLayer, MainVars.DataStart, MainVars.DataEnd);
    return MainVars.DataEnd;
}

TObjHeader* OpsEditTest::Line(Osy S, Osy E, int La) {
    EnPline.LineAdd(S, E, uint8_t(La), MainVars.DataStart, MainVars.DataEnd);
    return MainVars.DataEnd;
}

// WorkText is reset before any field is set, so nothing from an earlier text carries over;
// EnText.Add then builds the text from WorkText.
void OpsEditTest::Text(const char* What, Osy At, Extended Height) {
    WorkText = ParText{};
    WorkText.Text = What;
    WorkText.JmFontu = IntFontName;
    WorkText.Vyska = Height;
    WorkText.WidthFactor = 1;
    WorkText.Origin = At;
    EnText.Add(uint8_t(PartLayer), MainVars.DataStart, MainVars.DataEnd, false);
}

namespace {

// A group counts when any member, at any depth of nested groups, lies on PartLayer. A group with
// no such member does not count.
bool OnPartLayer(const TObjHeader* p) {
    if (p->Type != ObjGroup) return p->Layer == OpsEditTest::PartLayer;
    for (const TObjHeader* m = AsGroup(const_cast<TObjHeader*>(p))->First; m; m = m->Next)
        if (OnPartLayer(m)) return true;
    return false;
}

}  // namespace

// Only top-level records get the flag, so a group holding any part object is selected whole.
void OpsEditTest::SelectParts() {
    for (TObjHeader* p = MainVars.DataStart; p; p = p->Next)
        if (OnPartLayer(p)) p->Flags |= FlagSelected;
}

namespace {

// The fill dialog of a pocket of Kind: one tool, overlaps of 0.3 mm, no allowance.
void AnswerFill(TForm& F, TOpKind Kind) {
    // Any Kind other than Offsets or Spiral picks the meander button.
    F.Find<TControl>(Kind == TOpKind::Offsets  ? "RBtnOffset"
                     : Kind == TOpKind::Spiral ? "RbtnSpiral"
                                               : "RBtnMeandr")
        ->Click();
    F.Find<TControl>("RBtnSingleTool")->Click();
    F.Find<TControl>("EditPresahSrafMm")->Text = "0.3";
    F.Find<TControl>("EditUhelSraf")->Text = "0";
    F.Find<TControl>("EditPridSrafMm")->Text = "0";
    F.Find<TControl>("EditAllError")->Text = "0";
}

}  // namespace

// Picks At for the command, then sends an empty line to end it. Dialogs other than FillDialog are
// closed with OK by ShowModal.
void OpsEditTest::InteliMeandr(Osy At) {
    TRowUser U;
    U.OnModal = [](TForm& F) {
        if (F.Name != "FillDialog") return;
        AnswerFill(F, TOpKind::Meander);
        F.ClickButton("BitBtnOK");
    };
    Run({"INTELIMEANDR", std::to_string(double(At.x)) + " " + std::to_string(double(At.y)), ""});
    Said += U.All();
}

// The keyword, a window drag from From to To that selects, and then Enter. ContourOnLine types an
// allowance of -1.5; both other contours type 0. Forms other than the three handled return before
// any button is clicked and are accepted by ShowModal's default.
void OpsEditTest::MakeOp(TOpKind Kind, Osy From, Osy To) {
    TRowUser U;
    U.OnModal = [Kind](TForm& F) {
        if (F.Name == "ContourDialog") {
            F.Find<TControl>(Kind == TOpKind::ContourInside ? "RBtnInside" : "RBtnOutside")->Click();
            F.Find<TControl>("RBtnSousledne")->Click();
            F.Find<TControl>("EditPridavek")->Text = Kind == TOpKind::ContourOnLine ? "-1.5" : "0";
            F.Find<TCheckBox>("ChBoxFillet")->Checked = false;
        } else if (F.Name == "FillDialog") {
            AnswerFill(F, Kind);
        } else if (F.Name == "SurfaceDialog") {
            F.Find<TControl>("RBtnInside")->Click();
            F.Find<TControl>("EditDistOver")->Text = "0";
            F.Find<TControl>("EditPresahSraf")->Text = "0.3";
        } else {
            return;
        }
        F.ClickButton("BitBtnOK");
    };
    const char* Keyword = Kind == TOpKind::Surfacing                                           ? "SURFACE"
                          : Kind == TOpKind::Meander || Kind == TOpKind::Offsets || Kind == TOpKind::Spiral ? "MEANDR"
                                                                                               : "CONTOUR";
    Run({Keyword});
    H->Drag(From.x, From.y, To.x, To.y);
    Run({""});
    EXPECT_TRUE(U.Told.empty()) << U.All();
    Said += U.All();
}

// Writes Text to parts.dxf in the test folder and queues that file for the open dialog IMPORT
// shows.
void OpsEditTest::ImportDxf(const std::string& Text) {
    const std::string File = InDir("parts.dxf");
    std::ofstream(File, std::ios::binary) << Text;
    TRowUser U;
    U.Opens.push_back(File);
    Run({"IMPORT"});
    EXPECT_TRUE(U.Told.empty()) << U.All();
}

// Types Diameter into the tool dialog's pages 0..Layers-1 in turn, then presses OK. Diameter is
// captured by value but still points at the caller's text, which outlives the TOOL command that
// runs the callback.
void OpsEditTest::ChangeTool(const char* Diameter, int Layers) {
    TRowUser U;
    U.OnModal = [=](TForm& F) {
        if (F.Name != "ToolDialog") return;
        auto& D = static_cast<TToolDialog&>(F);
        for (int Page = 0; Page < Layers; ++Page) {
            D.TabControl->ChoosePage(Page);
            D.EditToolDSpodni->TypeText(Diameter);
        }
        D.BitBtnOK->Click();
    };
    Run({"TOOL"});
    Said += U.All();
}

// The save dialog gets File in the test folder, and every question is answered with Answer.
// Written is only whether the file can be opened afterwards, so a file left over from an earlier
// export would also count.
OpsEditTest::TExported OpsEditTest::Export(const std::string& File, int Answer) {
    TRowUser U;
    U.Saves.push_back(InDir(File));
    U.Answer = Answer;
    H->Enter("EXPORT");
    TExported E;
    E.Told = U.Told;
    E.Asked = U.Asked;
    E.Written = std::ifstream(InDir(File)).good();
    return E;
}

// A failed read is reported through EXPECT, and the run is still returned, so the caller's checks
// go on.
TMachineRun OpsEditTest::ReadBack(const std::string& File) {
    TMachineRun Run = ReadBackProgram(TNcControl::LinuxCnc, InDir(File), Dir());
    EXPECT_TRUE(Run.Ok) << Run.Messages;
    return Run;
}

// Adds a closing segment back to Corners[0]. The outline goes to the judge list, never to the
// drawing.
const TObjHeader* OpsEditTest::Outline(const std::vector<Osy>& Corners) {
    StartObj(Corners[0]);
    for (size_t i = 1; i < Corners.size(); ++i) AddSeg(Corners[i], 0, CoordTol);
    AddSeg(Corners[0], 0, CoordTol);
    return MakeObj(PartLayer, JudgeStart, JudgeEnd);
}

// Copies every segment with its Alfa, then adds a straight segment from the last end back to the
// start.
const TObjHeader* OpsEditTest::ClosedByLine(const TObjHeader* Open) {
    StartObj(AsPline(const_cast<TObjHeader*>(Open))->S);
    for (int32_t i = 0; i < PlineSegCount(Open); ++i) AddSeg(PlineSegs(Open)[i].E, PlineSegs(Open)[i].Alfa, CoordTol);
    AddSeg(AsPline(const_cast<TObjHeader*>(Open))->S, 0, CoordTol);
    return MakeObj(PartLayer, JudgeStart, JudgeEnd);
}

// WorkText is swapped out and restored, so the program's current text settings survive. Txt is the
// judge list's last record, so every record after it once Explode returns came from that explode;
// Txt itself is then deleted, leaving only the strokes.
std::vector<const TObjHeader*> OpsEditTest::TextStrokes(const char* What, Osy At, Extended Height) {
    const ParText Kept = WorkText;
    WorkText = ParText{};
    WorkText.Text = What;
    WorkText.JmFontu = IntFontName;
    WorkText.Vyska = Height;
    WorkText.WidthFactor = 1;
    WorkText.Origin = At;
    EnText.Add(uint8_t(PartLayer), JudgeStart, JudgeEnd, false);
    WorkText = Kept;
    TObjHeader* Txt = JudgeEnd;
    EnText.Explode(Txt, false, JudgeStart, JudgeEnd);
    std::vector<const TObjHeader*> Out;
    for (TObjHeader* q = Txt->Next; q; q = q->Next) Out.push_back(q);
    DeleteObj(Txt, JudgeStart, JudgeEnd);
    return Out;
}

const TObjHeader* OpsEditTest::CircleOutline(Osy C, Extended R) {
    EnPline.CircleAdd(C, R, PartLayer, JudgeStart, JudgeEnd);
    return JudgeEnd;
}

// The reference job has a cylinder of diameter D for tool 1, cut 1 deep. Contours are checked for
// walls, pockets for cover. Contours also get the open-piece check: for inside and outside, the
// centre runs D/2 off the outline. On the line, the allowance -ToolD/2 stays in place, so a tool
// of diameter ToolD + 2 runs its centre 1 off the line.
std::string OpsEditTest::Faults(const TMachineRun& Run, TOpKind Kind, const std::vector<const TObjHeader*>& Outlines,
                                double D) {
    TPartJob Job;
    Job.Outlines = Outlines;
    Job.Tools = {{1, TToolShape::Cylinder(D)}};
    Job.Deepest = 1;
    switch (Kind) {
        case TOpKind::ContourOutside:
            Job.WasteInside = false;
            Job.Walls = true;
            break;
        case TOpKind::ContourOnLine:
            Job.WasteInside = false;
            // The allowance typed for the 3 mm tool stays the operation's.
            Job.Allowance = -ToolD / 2;
            Job.Walls = true;
            break;
        case TOpKind::ContourInside:
            Job.WasteInside = true;
            Job.Walls = true;
            break;
        default:
            Job.WasteInside = true;
            Job.Cover = true;
            break;
    }
    const TPartReport Rep = CheckAgainstPart(Run, Job);
    std::string f;
    for (const std::string& s : Rep.Faults) f += s + "\n";
    if (Kind == TOpKind::ContourOutside || Kind == TOpKind::ContourInside)
        f += OpenFaults(Run, D / 2, Outlines, false);
    else if (Kind == TOpKind::ContourOnLine)
        f += OpenFaults(Run, std::fabs(D - ToolD) / 2, Outlines, false);
    return f;
}

// Points along a polyline, at most Step apart.
std::vector<Osy> OpsEditTest::Along(const TObjHeader* p, Extended Step) {
    std::vector<Osy> Out;
    Osy s = AsPline(const_cast<TObjHeader*>(p))->S;
    Out.push_back(s);
    for (int32_t i = 0; i < PlineSegCount(p); ++i) {
        const TPlineSeg& g = PlineSegs(p)[i];
        Osy c{};
        Extended r = 0;
        const bool Arc = std::fabs(g.Alfa) > CoordTol;
        if (Arc) ArcCenter(s, g.E, g.Alfa, c, r);
        const Extended Len = Arc ? std::fabs(g.Alfa) * r : Dist(s, g.E);
        const int N = std::max(1, int(std::ceil(Len / Step)));
        for (int k = 1; k <= N; ++k) {
            const Extended t = Extended(k) / N;
            if (Arc) {
                const Extended a = std::atan2(s.y - c.y, s.x - c.x) + g.Alfa * t;
                Out.push_back({c.x + r * std::cos(a), c.y + r * std::sin(a)});
            } else {
                Out.push_back({s.x + (g.E.x - s.x) * t, s.y + (g.E.y - s.y) * t});
            }
        }
        s = g.E;
    }
    return Out;
}

// An open piece cut by a contour: every point the tool's centre cuts at the deepest
// pass lies Offset from the pieces (0: on them), and every point of the pieces is
// reached. The side is the operation's; what is checked is that the pieces, and only
// they, are followed.
std::string OpsEditTest::OpenFaults(const TMachineRun& Run, Extended Offset,
                                    const std::vector<const TObjHeader*>& Pieces, bool Covered) {
    // Only feed moves with both ends within 1e-3 of z = -1 count, sampled every 0.1 along the
    // move. No such move at all is reported as a fault of its own.
    std::vector<Osy> Cut;
    for (const TMachineMove& m : Run.Moves)
        if (!m.Rapid && std::fabs(m.From.z + 1) < 1e-3 && std::fabs(m.To.z + 1) < 1e-3)
            for (const Osy3D& q : MovePoints(m, 0.1L)) Cut.push_back({q.x, q.y});
    if (Cut.empty()) return "nothing is cut at the deepest pass\n";
    auto Nearest = [&](const Osy& q) {
        Extended d = 1e18;
        for (const TObjHeader* p : Pieces) {
            int32_t Seg = 0;
            d = std::min(d, EnPline.DistPoint(p, q, Seg));
        }
        return d;
    };
    for (const Osy& q : Cut) {
        const Extended d = Nearest(q);
        // Every sampled cut must lie within 0.01 of Offset, on either side.
        if (d > Offset + 0.01L || d < Offset - 0.01L)
            return "a cut " + std::to_string(double(d)) + " mm off the pieces at " + std::to_string(double(q.x)) +
                   " " + std::to_string(double(q.y)) + "\n";
    }
    // Without Covered, the check ends after the distance test.
    if (!Covered) return "";
    for (const TObjHeader* p : Pieces)
        for (const Osy& a : Along(p, 0.5L)) {
            // With Offset 1.5, a piece point counts as reached within 1.5·√2 + 0.05 ≈ 2.17 of some
            // cut point.
            Extended best = 1e18;
            for (const Osy& q : Cut) best = std::min(best, Dist(a, q));
            // A tool inside a right-angled corner keeps its centre the radius times √2
            // off the corner.
            if (best > Offset * std::sqrt(2.0L) + 0.05L)
                return "the piece at " + std::to_string(double(a.x)) + " " + std::to_string(double(a.y)) + " is not cut\n";
        }
    return "";
}


// The closed polylines of the part layers, at any depth, that Keep takes.
std::vector<const TObjHeader*> OpsEditTest::PartOutlines(const std::function<bool(const TObjHeader*)>& Keep) {
    // Walks groups recursively, so nested outlines are found. A null Keep takes every closed
    // PartLayer polyline.
    std::vector<const TObjHeader*> Out;
    std::function<void(TObjHeader*)> Walk = [&](TObjHeader* First) {
        for (TObjHeader* p = First; p; p = p->Next) {
            if (p->Type == ObjGroup) {
                Walk(AsGroup(p)->First);
            } else if (p->Type == ObjPline && p->Layer == PartLayer && !EnPline.OpenPline(p) &&
                       (!Keep || Keep(p))) {
                Out.push_back(p);
            }
        }
    };
    Walk(MainVars.DataStart);
    return Out;
}

