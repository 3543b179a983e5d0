/*
 * Runs the Sinumerik export dialog. It collects the zero point, block numbering and per-layer
 * program stop into the options the writer takes. It also lists the layers to be cut with their
 * tool calls, and writes the operator's setup sheet on request. Showing the dialog moves tool
 * calls out of tool names, refills the grid and restores the stored path mode. Closing it logs
 * every setting and stores the path mode back to Glob.
 */
#include "commands/SinumericDg.h"

#include <charconv>

#include "core/NumberField.h"
#include "core/NumberGrammar.h"
#include "core/Glob.h"
#include "core/SaveQuestions.h"
#include "core/UniLang.h"
#include "core/UniLog.h"
#include "output/NcWalk.h"
#include "output/Sinumeric802.h"
#include "platform/Dialogs.h"
#include "platform/FormRemake.h"
#include "platform/FormRows.h"

TSinumericDialog* SinumericDialog = nullptr;

namespace {

// The two marker colours; the rows alternate between them at each change of tool call.
constexpr uint32_t RowYellow = 0x00FFFF, RowGreen = 0x008000;

// The number at the start of S (digits only): what a tool call holds after "T" or "D".
[[nodiscard]] int LeadingNumber(const std::string& S) {
    int v = 0;
    // When there is no leading digit, from_chars leaves v untouched, so "" and "x" give 0, while
    // "7x" gives 7.
    std::from_chars(S.data(), S.data() + S.size(), v);
    return v;
}

// A name that begins with a tool call gives it to the tool's numbers when they are
// unset; the name keeps only its description.
void MigrateToolCalls() {
    // Tools that already have a T or D number, or whose name does not start with a call, are left
    // alone.
    for (int i = 1; i <= ToolLayerCount; ++i) {
        TTool& T = Glob.Tool[i];
        std::string call, rest;
        if (T.Tnum != 0 || T.Dnum != 0 || !SinumericToolName(T.JmNastroje, call, rest)) continue;
        // The call and one space after it are removed from the name.
        T.JmNastroje.erase(0, call.size());
        if (!T.JmNastroje.empty() && T.JmNastroje[0] == ' ') T.JmNastroje.erase(0, 1);
        // The first character is skipped as the T: the call "T3D1" has its D at index 2, which
        // gives Tnum 3 and Dnum 1. A call without a D makes d npos, so d + 1 wraps to 0, Dnum is
        // read from the T, and it becomes 0.
        const size_t d = call.find('D');
        T.Tnum = LeadingNumber(call.substr(1, d - 1));
        T.Dnum = LeadingNumber(call.substr(d + 1));
    }
}

}  // namespace

TSinumericDialog::TSinumericDialog() : TForm("SinumericDialog") {
    Caption = "Export pro Sinumeric802";
    BorderStyle = TBorderStyle::bsSizeable;
    Width = 530;
    Height = 700;
    const TRows R(*this);
    GrBoxZeroPoint = R.Group("GrBoxZeroPoint", " Nulový bod ", 8, 8, 160, 96);
    const char* zero[] = {"G54", "G55", "G56", "G57"};
    TRadioButton** btn[] = {&RBtnG54, &RBtnG55, &RBtnG56, &RBtnG57};
    // Two columns of two buttons: G54 and G55 on the left at heights 26 and 56, with G56 and G57
    // placed 70 to their right.
    for (int i = 0; i < 4; ++i)
        *btn[i] = R.In(GrBoxZeroPoint).Radio(std::string("RBtn") + zero[i], zero[i], 10 + (i / 2) * 70, 26 + (i % 2) * 30, 64, 24);
    RBtnG54->Checked = true;

    GroupBox1 = R.Group("GroupBox1", "Číslování bloků", 176, 8, 160, 96);
    const TRows Numbers = R.In(GroupBox1);
    ChBoxLineCount = Numbers.Check("ChBoxLineCount", "Použít", 10, 26, 140, 24);
    LabNumIncrement = Numbers.Label("LabNumIncrement", "Inkrement", 10, 60, 70, 22);
    EditInkrement = Numbers.Edit("EditInkrement", "10", 84, 56, 66, 28);
    // The increment takes whole numbers from 0 to 1000000, and its rule is tied to the
    // ChBoxLineCount check box.
    NumberField(EditInkrement).Digits().AtLeast(0).AtMost(1000000).Named(LabNumIncrement, GroupBox1).When(ChBoxLineCount);

    GrBoxProgramStop = R.Group("GrBoxProgramStop", "Program STOP", 344, 8, 170, 96);
    const TRows Stop = R.In(GrBoxProgramStop);
    ChBoxProgStop = Stop.Check("ChBoxProgStop", "Po každé hladině", 10, 26, 154, 24);
    CboxProgramStopMode = Stop.At<TComboBox>("CboxProgramStopMode", 10, 56, 90, 28);
    CboxProgramStopMode->Items = {"M0", "M1"};

    RGroupStopMode = R.Captioned<TRadioGroup>("RGroupStopMode", "Dojetí souřadnic", 8, 112, 200, 90);
    RGroupStopMode->Items = {"Automaticky", "Přesné (G60)", "Plynulé (G64)"};
    RGroupStopMode->ItemIndex = 0;
    // The path-mode group is never shown, yet its index is still kept: FormShow loads it from
    // Glob.SinumStopMode and closing stores it back.
    RGroupStopMode->Visible = false;
    RGroupStopMode->NeverShown = true;
    RGroupStopMode->Stacked = true;

    // The grid and buttons are placed relative to the form height, as FormResize does again: the
    // grid is Height - 175 high and the buttons sit at Height - 64.
    DrawGrid = R.At<TStringGrid>("DrawGrid", 8, 108, 506, Height - 175);
    DrawGrid->FixedCols = 0;
    DrawGrid->FixedRows = 1;
    DrawGrid->DefaultRowHeight = 24;
    DrawGrid->ColWidths = {140, 15, 170, 153, 2};
    DrawGrid->SetSize(5, 1);

    BtnSave = R.Button("BtnSave", "Návodka", 8, Height - 64, 100, 30);
    BitBtnOK = R.Ok("BitBtnOK", "OK", 300, Height - 64, 100, 30);
    BitBtnCancel = R.Cancel("BitBtnCancel", "Zrušit", 410, Height - 64, 100, 30);

    BitBtnOK->OnClick = [] { WriteLog("Usr:ok"); };
    BtnSave->OnClick = [this] { BtnSaveClick(); };
    OnShow = [this] { FormShow(); };
    OnResize = [this] { FormResize(); };
    OnClose = [this](TCloseAction&) {
        const int mode = RGroupStopMode->ItemIndex;
        const int stop = CboxProgramStopMode->ItemIndex;
        // An out-of-range combo index or mode index logs an empty value.
        WriteLog("Sys:SinumericOutDg Close (Offset:" + ZeroPoint() +
                 (ChBoxLineCount->Checked ? " BlockNum:true" : " BlockNum:false") + " NumIncr:" + EditInkrement->Text +
                 (ChBoxProgStop->Checked ? " ProgStopEveryLa:true" : " ProgStopEveryLa:false") + " ProgStopMode:" +
                 (stop >= 0 && stop < int(CboxProgramStopMode->Items.size()) ? CboxProgramStopMode->Items[stop] : "") +
                 " PathMode:" + (mode == 1 ? "Exact G60" : mode == 2 ? "Cont G64" : mode == 0 ? "Auto" : "") + ")");
        Glob.SinumStopMode = mode;
    };
    LangRegisterForm("SinumericDg", this);
}

TSinumericDialog::~TSinumericDialog() {
    LangUnregisterForm(this);
    if (SinumericDialog == this) SinumericDialog = nullptr;
}

std::string TSinumericDialog::ZeroPoint() const {
    for (const TRadioButton* b : {RBtnG54, RBtnG55, RBtnG56, RBtnG57})
        if (b->Checked) return b->Caption;
    // When no button is checked, the zero point is G54.
    return "G54";
}

TMpfOptions TSinumericDialog::Options() const {
    TMpfOptions o;
    o.ZeroPoint = ZeroPoint();
    if (ChBoxLineCount->Checked) {
        // The field's rule took the text (a whole number of the one grammar, 0 to 1000000).
        int64_t v = 0;
        // An unchecked box, or a text that does not parse or is out of range, leaves
        // BlockIncrement at its default.
        if (ReadWholeInto(EditInkrement->Text, v) && v >= 0 && v <= 1000000) o.BlockIncrement = v;
    }
    // A stop word is set only when the box is checked and M0 or M1 is chosen; a combo index of -1
    // gives no stop word.
    if (ChBoxProgStop->Checked && CboxProgramStopMode->ItemIndex == 0) o.LayerStop = "M0";
    if (ChBoxProgStop->Checked && CboxProgramStopMode->ItemIndex == 1) o.LayerStop = "M1";
    return o;
}

std::vector<int> TSinumericDialog::ListedLayers() const {
    std::vector<int> l;
    // Rows 1..RowCount in grid order; row 0 of GridRows is unused, like the grid's header row.
    for (int r = 1; r <= RowCount; ++r) l.push_back(GridRows[size_t(r)].La);
    return l;
}

void TSinumericDialog::FormShow() {
    WriteLog("Sys:SinumericOutDg Open");
    // A new showing starts with no sheet recorded. Tool calls are migrated before the grid is
    // filled, so the grid shows the migrated numbers.
    SheetWritten.clear();
    MigrateToolCalls();
    FillGrid();
    RGroupStopMode->ItemIndex = Glob.SinumStopMode;
}

void TSinumericDialog::FillGrid() {
    // All 65 rows are reset, so rows from an earlier showing cannot linger beyond RowCount.
    for (TGridRow& r : GridRows) r = TGridRow{};
    RowCount = 0;
    bool flag = false;
    std::string prevCall;
    // Every layer the program calls a tool for, whatever the tool's type: the operator
    // loads the magazine by this list and its sheet.
    for (const int i : NcUsedLayers()) {
        std::string call, rest;
        if (!MpfToolCall(Glob.Tool[i], call, rest)) continue;
        // The colour flips whenever the call differs from that of the previous listed row, and it
        // starts at yellow. For example, calls T1D1, T1D1, T2D1 give yellow, yellow, green. Layers
        // without a call are skipped and do not affect the comparison.
        if (RowCount == 0 || call != prevCall) flag = !flag;
        prevCall = call;
        GridRows[size_t(++RowCount)] = TGridRow{i, flag ? RowYellow : RowGreen};
    }
    DrawGrid->SetSize(5, RowCount + 1);
    // Only column 1, the narrow marker column, gets a colour; the other columns keep clDefault.
    // Column 4 is hidden by its width of 0.
    DrawGrid->CellColors.assign(5, std::vector<uint32_t>(size_t(RowCount + 1), clDefault));
    DrawGrid->ColWidths[4] = 0;
    DrawGrid->Cells[0][0] = "Hladina Kestrilonu";
    DrawGrid->Cells[2][0] = "Jm.nástroje(max.24znaků)";
    DrawGrid->Cells[3][0] = "Poznámka";
    for (int r = 1; r <= RowCount; ++r) {
        const int La = GridRows[size_t(r)].La;
        const TTool& T = Glob.Tool[La];
        DrawGrid->Cells[0][r] = std::string("T").append(std::to_string(La));
        DrawGrid->CellColors[1][size_t(r)] = GridRows[size_t(r)].Color;
        std::string call, rest;
        MpfToolCall(T, call, rest);
        // A call taken from the name shows the name's rest; else the whole name.
        const size_t from = rest.find_first_not_of(' '), to = rest.find_last_not_of(' ');
        // When both numbers are set, the whole name shows. Otherwise the rest after the call
        // shows, trimmed of spaces: a rest of "  drill " shows "drill", and an all-space rest
        // shows nothing.
        const std::string name = T.Tnum > 0 && T.Dnum > 0 ? T.JmNastroje
                                 : from == std::string::npos ? std::string()
                                                             : rest.substr(from, to - from + 1);
        DrawGrid->Cells[2][r] = call + " " + name;
        DrawGrid->Cells[3][r] = T.Poznamka;
    }
}

void TSinumericDialog::FormResize() {
    for (TControl* b : std::initializer_list<TControl*>{BitBtnCancel, BitBtnOK, BtnSave}) b->Top = Height - 64;
    DrawGrid->Height = Height - 175;
}

void TSinumericDialog::BtnSaveClick() {
    WriteLog("Usr:Gen repor");
    // The proposed name drops the directories and everything from the first dot onward:
    // "dir/part.v2.mpf" gives "part". With no separator, npos + 1 is 0 and the whole name is kept.
    std::string base = ExportFileName.substr(ExportFileName.find_last_of("/\\") + 1);
    base = base.substr(0, base.find('.'));
    TSaveDialog d;
    d.Filter = "Any file (*.*)|*.*";
    d.FileName = base + ".txt";
    d.InitialDir = Glob.IniDirExpImp;
    // An existing sheet and a link in its place are asked about, as every save asks.
    std::string file;
    if (!ChooseFileToWrite(d, file)) return;
    WriteLog("Sys:Save report file:" + base);
    // The sheet lists exactly the grid's layers, and only a successful write is recorded in
    // SheetWritten.
    if (!WriteSetupSheet(ListedLayers(), file)) {
        WriteLog("Err:FAILED Save report file (" + file + ")");
        ShowFileNotWritten(file);
        return;
    }
    SheetWritten = file;
}

void CreateSinumericDialog() { SinumericDialog = RemakeForm<TSinumericDialog>(); }

void FreeSinumericDialog() {
    // Resets an existing dialog to its start-up state by making a new one; when none has been
    // made, nothing happens.
    if (SinumericDialog) CreateSinumericDialog();
}
