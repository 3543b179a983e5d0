/*
 * Edits the text parameters. Showing the dialog copies WorkText into Par; the user then changes
 * the string, font, sizes, angles, alignment and style, and OK copies Par back to WorkText. The
 * font list joins the stroke fonts of FontTab with the scalable system families that can draw an
 * outline, sorted regardless of case. This list is offered to the program while the instance
 * lives. The preview draws TrueType text straight onto the canvas, but builds stroke text with the
 * text engine, which reads WorkText; the shared record is therefore saved and restored around that
 * step.
 */
#include "commands/TextDg.h"

#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cmath>
#include <set>

#include "commands/ComCommon.h"
#include "commands/ComText.h"
#include "core/NumberField.h"
#include "core/FontChoice.h"
#include "core/Global.h"
#include "core/IntFont.h"
#include "core/ObjRecords.h"
#include "core/Types.h"
#include "core/UniLang.h"
#include "core/UniLog.h"
#include "core/UniText.h"
#include "core/UniTrueType.h"
#include "platform/Dialogs.h"

TTextDialog* TextDialog = nullptr;

namespace {
// The instance of the run (the start-up makes it; a command makes it when missing).
// It is left to the end of the process: no form may outlive the responder's teardown.
TTextDialog* Dlg = nullptr;
}  // namespace

namespace {

constexpr Extended Pi = 3.1415926535897932385L;
// Index j is the alignment code that OkClick stores: columns are left, centre and right, rows are
// bottom, middle and top, so 4 is MiddleCenter.
constexpr const char* JustifyNames[9] = {"BottomLeft", "BottomCenter", "BottomRight",
                                         "MiddleLeft", "MiddleCenter", "MiddleRight",
                                         "TopLeft",    "TopCenter",    "TopRight"};

// Only A–Z are lowered; every other byte, including UTF-8 sequences, passes through unchanged.
std::string LowerAscii(std::string S) {
    for (char& c : S)
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    return S;
}

// The box's number, or false (with Mark, the command line is marked " = INVALID").
[[nodiscard]] bool BoxNumber(const TEdit* E, Extended& V, bool Mark) { return StrToExtCalc(E->Text, V, Mark); }

// The number shown in a box: general format, 15 digits, the user's separator.
std::string BoxText(Extended X) { return GeneralNumText(X); }

}  // namespace

// True for names ending in ".SHP" in any case; names shorter than four characters are never stroke
// fonts.
bool IsStrokeFontName(const std::string& Name) {
    return Name.size() >= 4 && UpCaseStr(Name.substr(Name.size() - 4)) == ".SHP";
}

std::string StripDiacritics(const std::string& S) {
    // The byte map is built once, on the first call. Every byte maps to itself except the listed
    // Czech letters in CP1250, which map to their unaccented forms, so S is expected to be CP1250
    // text.
    static const std::array<uint8_t, 256> Map = [] {
        std::array<uint8_t, 256> M{};
        for (int i = 0; i < 256; ++i) M[i] = uint8_t(i);
        const std::string From = Utf8ToCp1250("áčďéěíňóřšťúůýžÁČĎÉĚÍŇÓŘŠŤÚÝŽ");
        const std::string To = "acdeeinorstuuyzACDEEINORSTUYZ";
        for (size_t i = 0; i < From.size() && i < To.size(); ++i) M[uint8_t(From[i])] = uint8_t(To[i]);
        return M;
    }();
    std::string Out = S;
    for (char& c : Out) c = char(Map[uint8_t(c)]);
    return Out;
}

// Lists the scalable families fontconfig knows, skipping empty names and any name that repeats an
// earlier one apart from ASCII case. The fontconfig objects are destroyed on every path, including
// when no set comes back.
std::vector<std::string> TrueTypeFamilies() {
    std::vector<std::string> Out;
    FcPattern* Pat = FcPatternCreate();
    FcPatternAddBool(Pat, FC_SCALABLE, FcTrue);
    FcObjectSet* Os = FcObjectSetBuild(FC_FAMILY, nullptr);
    FcFontSet* Set = FcFontList(nullptr, Pat, Os);
    std::set<std::string> Seen;
    if (Set) {
        for (int i = 0; i < Set->nfont; ++i) {
            FcChar8* Fam = nullptr;
            if (FcPatternGetString(Set->fonts[i], FC_FAMILY, 0, &Fam) != FcResultMatch || !Fam) continue;
            const std::string Name = reinterpret_cast<const char*>(Fam);
            if (Name.empty() || !Seen.insert(LowerAscii(Name)).second) continue;
            // Only a face that really outlines "A" is offered.
            TTrueTypeFace* Face = CachedFace(Utf8ToCp1250(Name), false, false);
            if (!Face || !Face->Ok()) continue;
            TObjHeader *S = nullptr, *E = nullptr;
            // The outline of 'A' is built into a temporary list only to test whether it yields any
            // object; the list is then freed.
            GlyphOutline(*Face, 'A', S, E, 1);
            const bool Has = S != nullptr;
            FreeObjList(S, E);
            if (Has) Out.push_back(Name);
        }
        FcFontSetDestroy(Set);
    }
    FcObjectSetDestroy(Os);
    FcPatternDestroy(Pat);
    return Out;
}

TTextDialog::TTextDialog() : TForm("TextDialog") {
    Caption = "Parametry textu";
    BorderStyle = TBorderStyle::bsSizeable;
    Width = 426;
    Height = 392;
    // Layout helpers; the In argument places a label inside a group box instead of on the form.
    auto Lab = [this](const char* N, const char* C, int X, int Y, TControl* In = nullptr) {
        TLabel* L = Make<TLabel>(N, In);
        L->Caption = C;
        L->Left = X;
        L->Top = Y;
        return L;
    };
    auto Edit = [this](const char* N, int X, int Y, int W) {
        TEdit* E = Make<TEdit>(N);
        E->Left = X;
        E->Top = Y;
        E->Width = W;
        E->Height = 24;
        return E;
    };
    auto Box = [this](const char* N, const char* C, int X, int Y) {
        TCheckBox* B = Make<TCheckBox>(N);
        B->Caption = C;
        B->Left = X;
        B->Top = Y;
        return B;
    };
    Lab("LabText", "Text", 8, 4);
    // The string box spans the form width less 20, and OnResize keeps it that way.
    EditString = Edit("EditString", 8, 22, Width - 20);
    Lab("LabFont", "Font", 8, 52);
    DrawGridFont = Make<TStringGrid>("DrawGridFont");
    DrawGridFont->Left = 8;
    DrawGridFont->Top = 70;
    DrawGridFont->Width = 186;
    DrawGridFont->Height = 170;
    DrawGridFont->FixedCols = 0;
    DrawGridFont->FixedRows = 0;
    // One column over the list's width (its scroll bar aside), so names are not wrapped.
    DrawGridFont->ColWidths = {DrawGridFont->Width - 4 - 18};
    DrawGridFont->DefaultRowHeight = 20;
    ComboBoxFont = Make<TComboBox>("ComboBoxFont");
    // The hidden combo box holds the sorted font names that back the grid rows.
    ComboBoxFont->Visible = false;
    ComboBoxFont->NeverShown = true;
    Lab("LabHeight", "Výška verzálky", 204, 56);
    EditVyska = Edit("EditVyska", 320, 52, 94);
    Lab("LabWidthFactor", "Šířkový faktor", 204, 82);
    EditWidthFactor = Edit("EditWidthFactor", 320, 78, 94);
    LabAngleSpace = Lab("LabAngleSpace", "Zkosení", 204, 108);
    EditZkoseni = Edit("EditZkoseni", 320, 104, 94);
    Lab("LabRotate", "Rotace", 204, 134);
    EditRotace = Edit("EditRotace", 320, 130, 94);
    Lab("LabBetweenRows", "Mezi řádky", 204, 160);
    EditMeziRadky = Edit("EditMeziRadky", 320, 156, 94);
    Lab("LabInsertPoint", "Vkládací bod", 204, 186);
    EditOriginX = Edit("EditOriginX", 290, 182, 60);
    EditOriginY = Edit("EditOriginY", 354, 182, 60);
    EditString->FreeText = true;
    const auto label = [this](const char* Name) { return Find<TLabel>(Name); };
    // Height and width factor must be above zero, and rotation stays within ±360 degrees; the
    // other numbers stay within ±MaxDrawCoord. Both origin boxes share one name label and are told
    // apart as X and Y.
    NumberField(EditVyska).Above(0).AtMost(MaxDrawCoord).Named(label("LabHeight"));
    NumberField(EditWidthFactor).Above(0).AtMost(1000).Named(label("LabWidthFactor"));
    NumberField(EditZkoseni).AtLeast(-MaxDrawCoord).AtMost(MaxDrawCoord).Named(LabAngleSpace);
    NumberField(EditRotace).AtLeast(-360).AtMost(360).Named(label("LabRotate"));
    NumberField(EditMeziRadky).AtLeast(-MaxDrawCoord).AtMost(MaxDrawCoord).Named(label("LabBetweenRows"));
    NumberField(EditOriginX).AtLeast(-MaxDrawCoord).AtMost(MaxDrawCoord).Named("X", label("LabInsertPoint"));
    NumberField(EditOriginY).AtLeast(-MaxDrawCoord).AtMost(MaxDrawCoord).Named("Y", label("LabInsertPoint"));
    ChBoxMirror = Box("ChBoxMirror", "Zrcadlení", 204, 212);
    ChBoxBold = Box("ChBoxBold", "Tučné", 204, 236);
    ChBoxItalic = Box("ChBoxItalic", "Kurzíva", 300, 236);
    // The alignment grid: columns left, centre, right; rows bottom, middle, top.
    GrBoxJustify = Make<TGroupBox>("GrBoxJustify");
    GrBoxJustify->Caption = " Zarovnání textu ";
    GrBoxJustify->Left = 8;
    GrBoxJustify->Top = 248;
    GrBoxJustify->Width = 186;
    GrBoxJustify->Height = 112;
    // Button j goes to column j % 3 and row j / 3, with the bottom row lowest: j = 5 (MiddleRight)
    // sits at left 62 + 86 = 148 and top 84 - 22 = 62.
    for (int j = 0; j < 9; ++j) {
        TRadioButton* B = Make<TRadioButton>(JustifyNames[j], GrBoxJustify);
        B->Left = 62 + 43 * (j % 3);
        B->Top = 84 - 22 * (j / 3);
        B->Width = 20;
        B->Height = 20;
        JustifyButtons[j] = B;
    }
    // Bottom-left stays checked until FormShow sets the record's alignment.
    JustifyButtons[0]->Checked = true;
    Lab("LabTop", "Nahoře", 6, 42, GrBoxJustify);
    Lab("LabMiddle", "Střed", 6, 64, GrBoxJustify);
    Lab("LabBottom", "Dole", 6, 86, GrBoxJustify);
    Lab("LabLeft", "Vlevo", 54, 22, GrBoxJustify);
    Lab("LabCenter", "Střed", 97, 22, GrBoxJustify);
    Lab("LabRight", "Vpravo", 137, 22, GrBoxJustify);
    Lab("LabShow", "Náhled", 204, 262);
    TPanel* PanelPrev = Make<TPanel>("PanelPrev");
    PanelPrev->Left = 204;
    PanelPrev->Top = 280;
    PanelPrev->Width = 210;
    PanelPrev->Height = 64;
    ImgPrev = Make<TPaintBox>("ImgPrev", PanelPrev);
    ImgPrev->Left = 2;
    ImgPrev->Top = 2;
    ImgPrev->Width = 206;
    ImgPrev->Height = 60;
    // The preview repaints on its own paint, on the form's paint, on string edits, and on font or
    // style changes.
    ImgPrev->OnPaint = [this] { Preview(); };
    BitBtnOK = Make<TBitBtn>("BitBtnOK");
    BitBtnOK->Caption = "OK";
    BitBtnOK->Default = true;  // OkClick closes the dialog once it took the values
    BitBtnOK->Left = 204;
    BitBtnOK->Top = 354;
    BitBtnOK->Width = 100;
    BitBtnCancel = Make<TBitBtn>("BitBtnCancel");
    BitBtnCancel->Caption = "Zrušit";
    BitBtnCancel->ModalResult = mrCancel;
    BitBtnCancel->Cancel = true;
    BitBtnCancel->Left = 314;
    BitBtnCancel->Top = 354;
    BitBtnCancel->Width = 100;

    EditString->OnChange = [this] { Preview(); };
    // Width factor and slant go into Par as they are typed, so the preview follows them; the
    // remaining boxes are read only on OK.
    EditWidthFactor->OnChange = [this] { LiveWidthFactor(); };
    EditZkoseni->OnChange = [this] { LiveSlant(); };
    ChBoxBold->OnClick = [this] { StyleFromBoxes(); Preview(); };
    ChBoxItalic->OnClick = [this] { StyleFromBoxes(); Preview(); };
    DrawGridFont->OnSelectCell = [this](int32_t, int32_t Row, bool&) { SelectFontRow(Row); };
    BitBtnOK->OnClick = [this] { OkClick(); };
    BitBtnCancel->OnClick = [] { WriteLog("Usr:cancel"); };
    OnShow = [this] { FormShow(); };
    OnPaint = [this] { Preview(); };
    OnResize = [this] { EditString->Width = Width - 20; };
    OnClose = [this](TCloseAction&) {
        WorkText = Par;
        WriteLog("Sys:TextDg Close");
    };

    // The list is built once per instance, so a font added to the system later appears only in a
    // newly made dialog.
    BuildFontList();
    LangRegisterForm("TextDg", this, [this](const std::string& Key, const std::string& Value) {
        if (Key == "LabAngle") StrAngle = Value;
        if (Key == "LabSpace") StrSpace = Value;
        // The slant box's caption depends on the font kind, so a translation that arrives for
        // either text updates it at once.
        LabAngleSpace->Caption = RowIsStroke() ? StrAngle : StrSpace;
    });
}

TTextDialog::~TTextDialog() {
    LangUnregisterForm(this);
    // Only the registered instance clears the global and withdraws the font offer.
    if (TextDialog == this) {
        TextDialog = nullptr;
        OfferChoosableFonts(nullptr);
    }
}

void TTextDialog::BuildFontList() {
    std::vector<std::string> Names;
    for (const TShpFont& F : FontTab)
        if (!F.Name.empty()) Names.push_back(Cp1250ToUtf8(F.Name));
    for (const std::string& N : TrueTypeFamilies()) Names.push_back(N);
    // The sort is stable on the ASCII-lowered name, so names that are equal under that key keep
    // the stroke fonts ahead of the TrueType families.
    std::stable_sort(Names.begin(), Names.end(),
                     [](const std::string& A, const std::string& B) { return LowerAscii(A) < LowerAscii(B); });
    ComboBoxFont->Items = Names;
    DrawGridFont->SetSize(1, int32_t(Names.size()));
    for (size_t r = 0; r < Names.size(); ++r)
        DrawGridFont->Cells[0][r] = IsStrokeFontName(Names[r]) ? Names[r].substr(0, Names[r].size() - 4) : Names[r];
    DrawGridFont->Col = 0;
    // Row -1 means no font is selected, which the range checks below treat as no row.
    DrawGridFont->Row = Names.empty() ? -1 : 0;
}

std::string TTextDialog::FindFontName(const std::string& Name) const {
    // Looks the name up regardless of case and returns the list's own spelling, or an empty string
    // when the name is absent.
    const std::string Key = LowerAscii(Name);
    for (const std::string& N : FontList())
        if (LowerAscii(N) == Key) return N;
    return {};
}

bool TTextDialog::RowIsStroke() const {
    const int R = FontRow();
    // Without a valid row, the font kind follows the font name held in Par.
    if (R < 0 || R >= int(FontList().size())) return IsStrokeFontName(Par.JmFontu);
    return IsStrokeFontName(FontList()[R]);
}

void TTextDialog::StyleFromBoxes() {
    TCanvas* C = PreviewCanvas();
    C->Font.Bold = ChBoxBold->Checked;
    C->Font.Italic = ChBoxItalic->Checked;
}

void TTextDialog::SelectFontRow(int Row) {
    // Rows outside the list, including -1, are ignored.
    if (Row < 0 || Row >= int(FontList().size())) return;
    const std::string& Name = FontList()[Row];
    WriteLog("Usr:Select font:" + Name);
    DrawGridFont->Row = Row;
    const bool Stroke = IsStrokeFontName(Name);
    // Stroke fonts have no bold or italic, and for them the slant box means an angle rather than
    // spacing.
    ChBoxBold->Visible = !Stroke;
    ChBoxItalic->Visible = !Stroke;
    LabAngleSpace->Caption = Stroke ? StrAngle : StrSpace;
    // Only a TrueType font is set on the canvas; a stroke font is drawn by the text engine
    // instead.
    if (!Stroke) {
        PreviewCanvas()->Font.Name = Name;
        StyleFromBoxes();
    }
    Preview();
}

// Falls back to OwnCanvas while the paint box has no canvas, so style settings always have a
// canvas to go to.
TCanvas* TTextDialog::PreviewCanvas() { return ImgPrev->Canvas ? ImgPrev->Canvas : &OwnCanvas; }

void TTextDialog::FormShow() {
    WriteLog("Sys:TextDg Open");
    Par = WorkText;
    // The current row is applied first, which sets the boxes' visibility; the record's font is
    // matched afterwards.
    SelectFontRow(FontRow());
    const bool Stroke = IsStrokeFontName(Par.JmFontu);
    // The boxes are filled without their live edits: OK reads them again anyway.
    EditString->Text = Cp1250ToUtf8(Par.Text);
    EditVyska->Text = BoxText(Par.Vyska);
    EditWidthFactor->Text = BoxText(Par.WidthFactor);
    // For stroke fonts the slant is stored in radians and shown in degrees, while for TrueType it
    // is shown as stored. Rotation is always in radians in Par, so π/2 shows as 90.
    EditZkoseni->Text = BoxText(Stroke ? Par.Zkos * 180 / Pi : Par.Zkos);
    EditRotace->Text = BoxText(Par.Rotate * 180 / Pi);
    ChBoxMirror->Checked = Par.MirrorY;
    // An origin within CoordTol of zero shows as "0" rather than as a tiny residue.
    EditOriginX->Text = std::fabs(Par.Origin.x) < CoordTol ? "0" : BoxText(Par.Origin.x);
    EditOriginY->Text = std::fabs(Par.Origin.y) < CoordTol ? "0" : BoxText(Par.Origin.y);
    // The low four bits hold the alignment index; a value above 8 leaves the buttons as they were.
    const int J = Par.Justify & 15;
    if (J <= 8)
        for (int j = 0; j < 9; ++j) JustifyButtons[j]->Checked = j == J;
    // A font that is not in the list selects no row: OK then keeps the record's font.
    const std::string Found = FindFontName(Cp1250ToUtf8(Par.JmFontu));
    if (Found.empty()) {
        DrawGridFont->Row = -1;
        ChBoxBold->Visible = !Stroke;
        ChBoxItalic->Visible = !Stroke;
        LabAngleSpace->Caption = Stroke ? StrAngle : StrSpace;
    } else {
        // The row is the found name's position in the list. It is selected only when it is not
        // already current, which saves a second log line and repaint.
        const int Row = int(std::find(FontList().begin(), FontList().end(), Found) - FontList().begin());
        if (Row != FontRow()) SelectFontRow(Row);
    }
    EditMeziRadky->Text = BoxText(Par.MeziRadky);
    Preview();
}

void TTextDialog::LiveWidthFactor() {
    Extended V = 0;
    // A factor that does not parse, or lies within CoordTol of zero, is ignored, so Par keeps its
    // last usable value.
    if (BoxNumber(EditWidthFactor, V, false) && std::fabs(V) > CoordTol) Par.WidthFactor = V;
    Preview();
}

void TTextDialog::LiveSlant() {
    Extended V = 0;
    // Only slants strictly between -89 and 89 are taken. For stroke fonts they become radians, so
    // 30 gives about 0.5236.
    if (BoxNumber(EditZkoseni, V, false) && V > -89 && V < 89) Par.Zkos = RowIsStroke() ? V * Pi / 180 : V;
    Preview();
}

void TTextDialog::OkClick() {
    WriteLog("Usr:ok");
    const int R = FontRow();
    // A face name longer than a text keeps would find another face, or none.
    if (R >= 0 && R < int(FontList().size()) && Utf8ToCp1250(FontList()[R]).size() > size_t(FontNameMax)) {
        WriteLog("Err:Font name longer than " + std::to_string(FontNameMax) + " characters (" + FontList()[R] + ")");
        MessageDlg("Písmo \"" + FontList()[R] + "\" nelze použít: jeho název je delší než " +
                       std::to_string(FontNameMax) + " znaků. Zvolte jiné písmo.",
                   TMsgDlgType::mtError, mbOK);
        return;
    }
    // With no valid row the record keeps its font. Because of the check above, the cut to
    // FontNameMax never shortens the name here.
    if (R >= 0 && R < int(FontList().size())) Par.JmFontu = Utf8ToCp1250(FontList()[R]).substr(0, FontNameMax);
    const bool Stroke = IsStrokeFontName(Par.JmFontu);
    Par.Text = TextWithinLimit(EditString->Text);
    Extended V = 0;
    // Each box that does not parse leaves its Par value unchanged and marks the command line, and
    // OK still closes the dialog.
    if (BoxNumber(EditVyska, V, true)) Par.Vyska = V;
    if (BoxNumber(EditWidthFactor, V, true)) Par.WidthFactor = V;
    if (BoxNumber(EditZkoseni, V, true)) Par.Zkos = Stroke ? V * Pi / 180 : V;
    if (BoxNumber(EditRotace, V, true)) Par.Rotate = V * Pi / 180;
    if (BoxNumber(EditOriginX, V, true)) Par.Origin.x = V;
    if (BoxNumber(EditOriginY, V, true)) Par.Origin.y = V;
    Par.MirrorY = ChBoxMirror->Checked;
    uint8_t J = 0;
    // The last checked button gives the index; being radio buttons, at most one is checked.
    for (int j = 0; j < 9; ++j)
        if (JustifyButtons[j]->Checked) J = uint8_t(j);
    // TrueType texts carry the TrueType flag and the style boxes, while stroke texts keep only the
    // alignment index.
    if (!Stroke) {
        J |= JustifyTrueType;
        if (ChBoxBold->Checked) J |= JustifyBold;
        if (ChBoxItalic->Checked) J |= JustifyItalic;
    }
    Par.Justify = J;
    if (BoxNumber(EditMeziRadky, V, true)) Par.MeziRadky = V;
    // WorkText receives the result, and setting ModalResult closes the dialog, since the OK button
    // has no modal result of its own.
    WorkText = Par;
    ModalResult = mrOk;
}

void TTextDialog::Preview() {
    TCanvas* C = PreviewCanvas();
    const TRect Box = C->ClipRect();
    const int R = FontRow();
    const bool HasRow = R >= 0 && R < int(FontList().size());
    if (!RowIsStroke()) {
        C->PenColor = 0x00FFFFFF;
        C->BrushColor = 0x00FFFFFF;
        C->BrushStyle = TBrushStyle::bsSolid;
        C->FillRect(Box);
        C->Font.Color = 0x00FF0000;
        // A cap height of about half the box: the sample stays whole in it.
        C->Font.Size = std::max(6, Box.Height() * 2 / 5);
        C->TextOut(2, 2, EditString->Text.empty() ? std::string("Text") : EditString->Text);
        return;
    }
    // Stroke font: the text is built in a private list with the dialog's parameters;
    // the shared parameters are put back afterwards.
    const ParText Saved = WorkText;
    // The font comes from the selected row when there is one. The height is half the box and the
    // origin a quarter up, left-bottom aligned, so a box 60 high draws letters 30 high at (1, 15).
    ParText P = Par;
    if (HasRow) P.JmFontu = Utf8ToCp1250(FontList()[R]).substr(0, FontNameMax);
    P.Vyska = Box.Height() / 2.0L;
    P.Origin = {1, Box.Height() / 4.0L};
    P.Justify = 0;
    // Count builds S with the text engine in a private list, explodes it, and returns the number
    // of objects that result; the list is freed in every case.
    auto Count = [&P](const std::string& S) {
        WorkText = P;
        WorkText.Text = S;
        TObjHeader *First = nullptr, *Last = nullptr;
        int N = 0;
        if (TObjHeader* T = EnText.Add(1, First, Last, false)) {
            EnText.Explode(T, true, First, Last);
            for (TObjHeader* p = First; p; p = p->Next) ++N;
        }
        FreeObjList(First, Last);
        return N;
    };
    // A font that draws "č" with more objects than "c" has the Czech letters; otherwise the
    // accents are stripped and the preview shows the plain letters.
    const bool Czech = Count(Utf8ToCp1250("č")) > Count("c");
    // The preview text is converted to CP1250 and cut to 255 bytes; an empty box previews as
    // "Text".
    std::string S = EditString->Text.empty() ? std::string("Text") : Utf8ToCp1250(EditString->Text).substr(0, 255);
    if (!Czech) S = StripDiacritics(S);
    WorkText = P;
    WorkText.Text = S;
    TObjHeader *First = nullptr, *Last = nullptr;
    EnText.Add(1, First, Last, false);
    C->PenColor = 0x00FFFFFF;
    C->BrushColor = 0x00FFFFFF;
    C->BrushStyle = TBrushStyle::bsSolid;
    C->FillRect(Box);
    C->PenWidth = 2;
    C->PenColor = 0x000000FF;
    if (First) EnText.PrevDraw(First, C);
    FreeObjList(First, Last);
    // Restoring WorkText keeps the preview from changing the shared parameters.
    WorkText = Saved;
}

void CreateTextDialog() {
    delete Dlg;
    Dlg = new TTextDialog();
    TextDialog = Dlg;
    // The new instance's list becomes the font offer, which FreeTextDialog and the destructor
    // withdraw.
    OfferChoosableFonts(&Dlg->FontList());
}

void FreeTextDialog() {
    delete Dlg;
    Dlg = nullptr;
    TextDialog = nullptr;
    OfferChoosableFonts(nullptr);
}
