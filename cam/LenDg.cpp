/*
 * Computes, for the STATISTIC dialog, each layer's path lengths and estimated machining times,
 * then shows them in a grid. TWalk goes through the drawing list once per layer, starting at the
 * origin. It follows the objects in drawing order and fills a TLayerStat in place with object and
 * plunge counts, the cut length, the straight travel and the start-to-end distances. LayerStat
 * adds the travel back to the origin, and for tool layers Times turns these figures into seconds
 * using that layer's tool and the shared machining parameters. FormShow calls LayerStat for every
 * layer each time the dialog opens and writes minutes and totals.
 */
#include "cam/LenDg.h"

#include <charconv>

#include "core/Glob.h"
#include "core/MainVars.h"
#include "core/ObjRecords.h"
#include "core/UniGeom.h"
#include "core/UniLang.h"
#include "core/UniLog.h"
#include "core/UniPline.h"
#include "core/UniSpace.h"
#include "core/UniText.h"
#include "core/ToolRecords.h"

TLengthDialog* LengthDialog = nullptr;

namespace {

// The grid has two heading rows (titles, then units), layer La on row La+1 and the totals on
// SumRow; the Col constants name the value columns, and columns 2 and 7 stay as separators.
constexpr int Cols = 9, Rows = 72, SumRow = 71;
constexpr int ColLen = 1, ColPlunge = 3, ColFeed = 4, ColRapid = 5, ColWait = 6, ColSum = 8;

// Fixed decimals with "." whatever the process locale.
std::string Fixed(Extended X, int Decimals) {
    char Buf[64];
    const auto R = std::to_chars(Buf, Buf + sizeof Buf, double(X), std::chars_format::fixed, Decimals);
    return std::string(Buf, R.ptr);
}

// Cur is the last point the tool reached and starts at the origin; St is the caller's record,
// filled in place.
struct TWalk {
    uint8_t La;
    TLayerStat& St;
    Osy Cur{0, 0};

    // One path from S to E: the rapid from Cur to S, the cut itself, and the straight S-to-E
    // distance kept in Back for Times; the tool ends at E.
    void Path(const Osy& S, const Osy& E, Extended Length) {
        St.Travel += Dist(Cur, S);
        St.Cut += Length;
        St.Back += Dist(S, E);
        Cur = E;
    }
    // Groups take part whatever their own layer; their members count when on La.
    void List(TObjHeader* First) {
        for (TObjHeader* p = First; p; p = p->Next) {
            if (p->Type == ObjGroup) {
                List(AsGroup(p)->First);
                continue;
            }
            if (p->Layer != La) continue;
            ++St.Count;
            switch (p->Type) {
                // A point is a plunge with no cut, so only the rapid to it counts.
                case ObjPoint:
                    ++St.Plunges[poPoint];
                    St.Travel += Dist(Cur, AsPline(p)->S);
                    Cur = AsPline(p)->S;
                    break;
                case ObjPline:
                    ++St.Plunges[EnPline.OpenPline(p) ? poOpen : poContour];
                    Path(AsPline(p)->S, PlineEndPt(p), EnPline.Length(p));
                    break;
                // A 3D polyline ends at its last segment's end, or at its start when it has none;
                // only x and y enter the travel.
                case ObjPline3D: {
                    const TPline3DRec* r = AsPline3D(p);
                    const int32_t n = Pline3DSegCount(p);
                    const Osy3D& L = n > 0 ? Pline3DSegs(p)[n - 1].E : r->S;
                    ++St.Plunges[poOpen];  // cut as an open object
                    Path({r->S.x, r->S.y}, {L.x, L.y}, EnSpace.Length(p));
                    break;
                }
                // The text is exploded into a temporary list, walked like the drawing so its
                // pieces count on La, and freed again.
                case ObjText: {
                    TObjHeader *S = nullptr, *E = nullptr;
                    EnText.Explode(p, false, S, E);
                    List(S);
                    FreeObjList(S, E);
                    break;
                }
                default:
                    break;
            }
        }
    }
};

// The machine's time for the layer's walk with tool T, in seconds.
void Times(const TTool& T, const TSpolParObr& Par, TLayerStat& St) {
    // A layer with no objects keeps every time at 0.
    if (St.Count == 0) return;
    const Extended n = St.Count;
    auto Used = [&T](int p) { return T.Pruchod[size_t(p)].Hloubka > -CoordTol; };
    Extended Prev = 0;
    for (int p = 1; p <= MaxPruchod; ++p) {
        const TPruchod& R = T.Pruchod[size_t(p)];
        if (!Used(p)) continue;
        // With three objects and passes at depths 2 and 5 with Zapich 1, the first pass adds 2·3/1
        // = 6 s and the second (5−2)·3/1 = 9 s.
        if (R.Zapich >= CoordTol) {
            St.Plunge += (R.Hloubka - Prev) * n / R.Zapich;
        } else if (R.Zapich == -1) {
            // Each object plunges at the feed of its own plunge setting.
            for (int K = poPoint; K <= poContour; ++K) {
                const Extended F = PlungeFeedOf(T, R, K);  // as the export takes it
                if (St.Plunges[size_t(K)] > 0 && F >= CoordTol) St.Plunge += (R.Hloubka - Prev) * St.Plunges[size_t(K)] / F;
            }
        }
        // Every pass plunges from the depth of the one before.
        Prev = R.Hloubka;
        // Each pass cuts the layer's whole length at its own Posuv.
        if (R.Posuv >= CoordTol) St.Feed += St.Cut / R.Posuv;
    }
    // Rapids count only with a positive Rychloposuv; otherwise St.Rapid stays 0.
    if (Par.Rychloposuv >= CoordTol) {
        // With CelyPruchod the travel between objects is paid on every pass (Between below);
        // otherwise it is paid once, and each pass then only moves back over Back.
        Extended t = T.Obrob == CelyPruchod ? 0 : St.Travel / Par.Rychloposuv;
        Prev = 0;
        for (int p = 1; p <= MaxPruchod; ++p) {
            if (!Used(p)) continue;
            const Extended H = T.Pruchod[size_t(p)].Hloubka;
            const Extended Between = T.Obrob == CelyPruchod ? St.Travel : St.Back;
            // Per object and pass: twice PrejezdNadMat plus this and the previous depth; with
            // PrejezdNadMat 5 and depths 2 then 5 that is 10+2+0 = 12, then 10+5+2 = 17.
            t += (n * (2 * Par.PrejezdNadMat + H + Prev) + Between) / Par.Rychloposuv;
            Prev = H;
        }
        // When the first pass is unused, the layer gets no rapid time at all.
        if (T.Pruchod[1].Hloubka < -CoordTol) t = 0;
        St.Rapid = t;
    }
    // VretTime counts four times per layer; LaserTime, ChlazTime and OfukTime count once per
    // object on each used pass.
    St.Dwell = 4 * T.VretTime;
    for (int p = 1; p <= MaxPruchod; ++p)
        if (Used(p)) St.Dwell += n * (T.LaserTime + T.ChlazTime + T.OfukTime);
}

// Seconds become minutes, left blank below CoordTol: 90 s shows "1.50".
std::string Shown(Extended Seconds) { return Seconds < CoordTol ? std::string() : Fixed(Seconds / 60, 2); }

}  // namespace

TLayerStat LayerStat(uint8_t La) {
    TLayerStat St;
    TWalk W{La, St};
    W.List(MainVars.DataStart);
    // The walk ends with the rapid back to the origin.
    W.St.Travel += Dist(W.Cur, {0, 0});
    // Only tool layers get times; the others keep just their lengths.
    if (La >= 1 && La <= ToolLayerCount) Times(Glob.Tool[La], Glob.SpolParObr, St);
    return St;
}

TLengthDialog::TLengthDialog() : TForm("LengthDialog") {
    Caption = "Délky drah, předpokládané časy obrobení";
    Width = 720;
    Height = 520;
    StrGrid = Make<TStringGrid>("StrGrid");
    StrGrid->SetSize(Cols, Rows);
    StrGrid->FixedCols = 1;
    StrGrid->FixedRows = 2;
    // The value columns fit their longest heading ("Rychloposuvy") at the platform's
    // font; columns 2 and 7 are narrow separators.
    StrGrid->ColWidths = {80, 100, 3, 100, 100, 100, 100, 3, 100};
    StrGrid->ReadOnly = true;
    BitBtnOK = Make<TBitBtn>("BitBtnOK");
    BitBtnOK->Caption = "OK";
    BitBtnOK->Width = 90;
    BitBtnOK->Height = 28;
    BitBtnOK->ModalResult = mrOk;
    BitBtnOK->Cancel = true;  // the only way out, also for Escape
    BitBtnOK->OnClick = [] { WriteLog("Usr:ok"); };
    OnShow = [this] { FormShow(); };
    OnResize = [this] { FormResize(); };
    OnClose = [](TCloseAction&) { WriteLog("Sys:LengthDg Close"); };
    // The language file's words for this form replace the Str members by key; unknown keys are
    // ignored.
    LangRegisterForm("LenDg", this, [this](const std::string& Key, const std::string& Value) {
        const std::pair<const char*, std::string*> Words[] = {
            {"StrLayer", &StrLayer}, {"StrSum", &StrSum},     {"StrLen", &StrLen},  {"StrPlunge", &StrPlunge},
            {"StrFeed", &StrFeed},   {"StrCross", &StrCross}, {"StrWait", &StrWait}};
        for (const auto& [K, V] : Words)
            if (Key == K) *V = Value;
    });
    // Places the grid and the button for the initial size before any resize arrives.
    FormResize();
}

TLengthDialog::~TLengthDialog() {
    LangUnregisterForm(this);
    // Clearing the global makes ComLength create a new dialog instead of using a deleted one.
    if (LengthDialog == this) LengthDialog = nullptr;
}

void TLengthDialog::FormResize() {
    StrGrid->Left = 4;
    StrGrid->Top = 4;
    StrGrid->Width = Width - 8;
    StrGrid->Height = Height - 90;
    BitBtnOK->Left = (Width - BitBtnOK->Width) / 2;
    BitBtnOK->Top = Height - 80;
}

void TLengthDialog::FormShow() {
    WriteLog("Sys:LengthDg Open");
    TStringGrid& G = *StrGrid;
    // Every column is reset to Rows empty cells, so nothing from an earlier showing stays.
    for (auto& Col : G.Cells) Col.assign(Rows, std::string());
    G.Cells[0][1] = StrLayer;
    for (int La = 1; La <= LayerCount; ++La) G.Cells[0][size_t(La + 1)] = Glob.TabLayer[size_t(La)].Name;
    G.Cells[0][SumRow] = StrSum;
    const std::pair<int, std::string*> Heads[] = {{ColLen, &StrLen},     {ColPlunge, &StrPlunge}, {ColFeed, &StrFeed},
                                                  {ColRapid, &StrCross}, {ColWait, &StrWait},     {ColSum, &StrSum}};
    for (const auto& [C, W] : Heads) {
        G.Cells[size_t(C)][0] = *W;
        G.Cells[size_t(C)][1] = C == ColLen ? " [mm]" : " [min]";
    }
    Extended TotalLen = 0, TotPlunge = 0, TotFeed = 0, TotRapid = 0, TotWait = 0;
    for (int La = 1; La <= LayerCount; ++La) {
        const TLayerStat St = LayerStat(uint8_t(La));
        const size_t Row = size_t(La + 1);
        // Lengths appear for every layer, blank when nothing is cut; times appear only for tool
        // layers.
        if (St.Cut >= CoordTol) G.Cells[ColLen][Row] = Fixed(St.Cut, 3);
        TotalLen += St.Cut;
        if (La > ToolLayerCount) continue;
        G.Cells[ColPlunge][Row] = Shown(St.Plunge);
        G.Cells[ColFeed][Row] = Shown(St.Feed);
        G.Cells[ColRapid][Row] = Shown(St.Rapid);
        G.Cells[ColWait][Row] = Shown(St.Dwell);
        G.Cells[ColSum][Row] = Shown(St.Sum());
        TotPlunge += St.Plunge;
        TotFeed += St.Feed;
        TotRapid += St.Rapid;
        TotWait += St.Dwell;
    }
    // Totals are always written, 0.00 included, unlike the per-layer cells that Shown leaves
    // blank.
    G.Cells[ColLen][SumRow] = Fixed(TotalLen, 3);
    G.Cells[ColPlunge][SumRow] = Fixed(TotPlunge / 60, 2);
    G.Cells[ColFeed][SumRow] = Fixed(TotFeed / 60, 2);
    G.Cells[ColRapid][SumRow] = Fixed(TotRapid / 60, 2);
    G.Cells[ColWait][SumRow] = Fixed(TotWait / 60, 2);
    G.Cells[ColSum][SumRow] = Fixed((TotPlunge + TotFeed + TotRapid + TotWait) / 60, 2);
}

// Left to the end of the process: no form may outlive the responder's teardown.
void CreateLengthDialog() {
    delete LengthDialog;
    LengthDialog = new TLengthDialog();
}

void ComLength() {
    WriteLog("Sys:ComLength Start");
    MainVars.ComCnt = -1;
    // The dialog is created on first use.
    if (!LengthDialog) CreateLengthDialog();
    LengthDialog->ShowModal();
    WriteLog("Sys:ComLength End");
}
