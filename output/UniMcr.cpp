#include "output/UniMcr.h"

#include <cmath>
#include <vector>

#include "core/Glob.h"
#include "core/MainVars.h"
#include "core/ObjRecords.h"
#include "core/UniGeom.h"
#include "core/UniLog.h"
#include "core/UniWalk.h"
#include "output/NcArcControls.h"
#include "output/NcDialect.h"
#include "output/McrToolNumbers.h"
#include "output/NcOut.h"

namespace {

std::string Trim(const std::string& S) {
    const size_t a = S.find_first_not_of(" \t\r\n"), b = S.find_last_not_of(" \t\r\n");
    return a == std::string::npos ? std::string() : S.substr(a, b - a + 1);
}

class TMcrWriter : public TNcDialect {
public:
    using TNcDialect::TNcDialect;

private:
    // A move line put together in one text kept for the run: a program has a line
    // per segment.
    std::string Text;
    // A number as the program carries it (FormatMcrNumber: three decimals).
    static Extended Written(Extended V) { return NcWrittenValue(3, V); }
    void Move(bool Rapid, Extended X, Extended Y, Extended Z, const char* Comment = "") {
        Arcs.Follow(Osy{Written(X), Written(Y)});
        Text = Rapid ? "Axyz 1, " : "Axyz 0, ";
        Text += FormatMcrNumber(X);
        Text += ", ";
        Text += FormatMcrNumber(Y);
        Text += ", ";
        Text += FormatMcrNumber(Z);
        Text += ", 0, 0;";
        Text += Comment;
        Line(Text);
    }
    // A feed as the table writes it: one not positive as written is left out (the feed in
    // force stays; the walk tells).
    void Feed(Extended MmPerSec, const char* Comment) {
        if (!(R.Table->Feed.Of(MmPerSec) > 0)) return;
        const std::string f = FormatMcrNumber(MmPerSec * 0.06L);
        Line("Feed " + f + ", " + f + ", " + f + ", " + f + Comment);
    }

    void Header() override {
        Line("! Vytvoreno programem Kestrilon 2.5 beta 6  !");
        Line("! Datum: " + ShortDateText() + "  Cas: " + LogTimeText().substr(0, 8) + " !");
        Line("! Zdrojovy soubor:  " + ProgramText(Glob.JmSouboru, "!") + " !");
        Line("_Sprache 1;");
    }
    void Footer() override { Line("! That's all folks !"); }

    // The tool numbers of the program's layers, chosen at its first layer.
    TMcrToolNumbers Numbers;
    bool Numbered = false;

    // Numbers every used layer's tool; false (logged, and said in the result) when two
    // different tools were given one number.
    bool NumberTools() {
        Numbers = NumberMcrTools(NcUsedLayers());
        Numbered = true;
        if (Numbers.ClashA == 0) return true;
        const int A = Numbers.ClashA, B = Numbers.ClashB, n = Numbers.Number[B];
        WriteLog("Err:Tool number clash (La:" + std::to_string(A) + ", La:" + std::to_string(B) +
                 ", Tool:" + std::to_string(n) + ")");
        R.Result.Problem("Vrstva " + std::to_string(A) + " (" + Glob.Tool[A].JmNastroje + ") a vrstva " +
                         std::to_string(B) + " (" + Glob.Tool[B].JmNastroje +
                         "): různé nástroje mají stejné číslo Tool " + std::to_string(n) + ", program nebyl zapsán");
        return false;
    }

    // The layer's number; the user learns which number a layer got when its name gave none.
    int ToolNumber() {
        const int La = R.CurLayer, n = Numbers.Number[La];
        const TMcrToolNumbers::TFrom From = Numbers.From[La];
        if (From != TMcrToolNumbers::Name)
            R.Error("Vrstva " + std::to_string(La) + ": jméno nástroje nezačíná N a číslem, v programu je Tool " +
                    std::to_string(n) +
                    (From == TMcrToolNumbers::Dialog ? " (číslo z dialogu nástroje)"
                     : From == TMcrToolNumbers::Layer ? " (číslo vrstvy)"
                                                      : " (číslo, které nemá jiný nástroj)"));
        return n;
    }

    TNcTable Table() const override { return DatronTable(); }

    TLayer ToolChange() override {
        if (!Numbered && !NumberTools()) return TLayer::Fail;
        const TTool& T = R.Tool();
        Line("! " + std::string(40, '=') + " !");
        Line("! Vymena nastroje, Pozn: " + Trim(ProgramText(T.Poznamka, "!")) + " !");
        Line("Tool " + std::to_string(ToolNumber()) + ", 0, 0, 0; ! " + ProgramText(T.JmNastroje, "!") + " !");
        // Every move carries all three axes: the tool rises above where it was left
        // (the origin it was touched off at, at the start) before it moves across.
        Move(true, R.LastPos.x, R.LastPos.y, R.Clear);
        return TLayer::Cut;
    }
    bool LayerEnd() override {
        if (!R.SpindleOn) return true;
        Line("Rpm 3, 0, 0, 0;");
        R.LastSpeed = 0;
        R.SpindleOn = false;
        return true;
    }

    // The speed only when it changes.
    void PassOpening(int P) override {
        const Extended s = R.Tool().Pruchod[P].Otacky;
        if (s == R.LastSpeed) return;
        R.LastSpeed = s;
        Line("Rpm 3, " + FormatMcrNumber(s / 1000) + ", 0, 0;");
        R.SpindleOn = true;
    }

    // Over the clamps at the clamp height: above the old position, then above the new.
    void RiseOverClamps(const Osy& From, const Osy& To, Extended Z) override {
        Move(true, From.x, From.y, Z, " ! nad upinky !");
        Move(true, To.x, To.y, Z, " ! nad upinky !");
    }

    void Approach(const Osy& P, Extended PlungeFeed) {
        NcAcross(R, P);
        Move(true, P.x, P.y, R.Clear);
        Move(true, P.x, P.y, R.Approach);
        Feed(PlungeFeed, "; ! zapich !");
        Move(false, P.x, P.y, R.CurDepth);
    }

    void PointPass(TObjHeader* A, const TNcPass& Pass) override {
        const Osy P = FirstPt(A);
        Approach(P, PlungeFeed(Pass.Row, poPoint));
        Retract(P, Pass.Row, poPoint);
    }

    // The control's arcs go through the arc stage; the writer puts their words and
    // follows the tool as the control places it.
    struct TArcs : TDatronArcs {
        TMcrWriter& W;
        explicit TArcs(TMcrWriter& W) : W(W) {}
        void Follow(const Osy& P) { Pen = P; }
        void Go(const Osy& From, const Osy& E, Extended Alfa, bool All) {
            Always = All;
            ArcStage<Osy>(*this, From, E, Alfa);
        }
        void PutArc(const Osy&, const Osy&) override {
            W.Line("Circle " + FormatMcrNumber(Diameter) + ", 0, 0, " + (Ccw ? " 0" : " -360") + ", " +
                   TrimmedNcNumber(Decimals, From) + ", " + TrimmedNcNumber(Decimals, To) + ", 0, 0, 2, 1, 0;");
            Pen = End;
        }
        void PutMove(const Osy& To, bool) override { W.Move(false, To.x, To.y, W.R.CurDepth); }
    } Arcs{*this};

    // An arc whose start and end angles read the same is left out unless Always.
    void Arc(const Osy& From, const Osy& E, Extended Alfa, bool Always) { Arcs.Go(From, E, Alfa, Always); }

    void Cut(const Osy& S, int Pass, int Kind) {
        Approach(S, PlungeFeed(Pass, Kind));
        Feed(R.Tool().Pruchod[Pass].Posuv, R.ObjectOrder ? "; ! posuv. !" : "; ! posuv !");
    }

    // Up to the clearance height: at rapid, or at the plunge feed of pass Pass for
    // object Kind where the layer's tool leaves the cut so.
    void Retract(const Osy& E, int Pass, int Kind) {
        if (R.RetractAtFeed) Feed(PlungeFeed(Pass, Kind), "; ! vyjezd !");
        Move(!R.RetractAtFeed, E.x, E.y, R.Clear);
        R.LastPos = E;
    }

    void PlinePass(TObjHeader* A, const TNcPass& Pass) override {
        Cut(AsPline(A)->S, Pass.Row, PlungeKind(A));
        Retract(WalkPline(A, [&](const Osy& From, const Osy& E, Extended Alfa) {
            if (std::fabs(Alfa) <= CoordTol)
                Move(false, E.x, E.y, R.CurDepth);
            else
                Arc(From, E, Alfa, false);
        }), Pass.Row, PlungeKind(A));
    }

    // A step in height is a straight move; a flat line is cut at the pass depth and
    // every flat arc is written.
    void Pline3DPass(TObjHeader* A, const TNcPass& Pass) override {
        Cut(Osy{AsPline3D(A)->S.x, AsPline3D(A)->S.y}, Pass.Row, poOpen);
        Retract(Walk3D(A, [&](const Osy& From, const Osy& E, Extended Alfa, Extended Z, bool Step) {
            if (Step)
                Move(false, E.x, E.y, Z);
            else if (std::fabs(Alfa) > CoordTol)
                Arc(From, E, Alfa, true);
            else
                Move(false, E.x, E.y, R.CurDepth);
        }), Pass.Row, poOpen);
    }

};

}  // namespace

std::string FormatMcrNumber(Extended X) { return TrimmedNcNumber(3, X); }

uint8_t McrToolNumber(const std::string& Name) {
    if (Name.empty() || Name[0] != 'N') return 0;
    int v = 0;
    for (size_t i = 1; i < Name.size() && Name[i] >= '0' && Name[i] <= '9'; ++i) {
        v = v * 10 + (Name[i] - '0');
        if (v > 255) return 0;
    }
    return uint8_t(v);
}

TWriteResult SaveMcr(const std::string& FileName, bool All) {
    TMcrWriter W(All);
    TNcSaving S;
    S.Name = "MCR";
    S.Start = "Sys:Save MCR Start (" + FileName + ")";
    S.DiskFullNamesTemp = true;
    S.End = "Sys:Save MCR End";
    return W.Save(FileName, S);
}
