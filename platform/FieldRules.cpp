/*
 * Checks a form's ruled fields. TakeFields and FieldsRead each build a TCheck, whose Form walks
 * every component in creation order, skips those not in force or outside Within, and hands edits
 * to Edit and grids to Grid. Both go through One, which either asks the rule whether the text
 * reads or has it take the text. Refusals gather in Count and Lines: TakeFields shows them in one
 * error message, while FieldsRead only tests the count.
 */
#include "platform/FieldRules.h"

#include <algorithm>

#include "platform/Colors.h"
#include "platform/Dialogs.h"
#include "platform/Forms.h"

namespace {

// Cuts spaces, tabs and colons from both ends, so a label caption "Width: " names the field as
// "Width".
std::string Trimmed(std::string S) {
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == ':'; };
    while (!S.empty() && blank(S.back())) S.pop_back();
    size_t b = 0;
    while (b < S.size() && blank(S[b])) ++b;
    return S.substr(b);
}

bool Blank(const std::string& S) { return S.find_first_not_of(" \t") == std::string::npos; }

// Up to its form: visible and enabled all the way.
bool Reachable(const TControl& C) {
    // Walks up the Parent chain from the control and stops before Owner, so Owner's own Visible
    // and Enabled are never consulted; any hidden or disabled step on the way makes the field
    // unreachable.
    for (const TControl* c = &C; c && c != C.Owner; c = c->Parent)
        if (!c->Visible || !c->Enabled) return false;
    return true;
}

// One walk over a form's fields: Taking puts each text into its plain form, marks a
// grid's refused cells and lists what was refused; otherwise it only counts.
struct TCheck {
    // The most refusals written out in the message; Count goes on past this so the rest can still
    // be counted.
    static constexpr size_t Listed = 12;
    bool Taking = false;
    std::string Lines;
    size_t Count = 0;

    void Refuse(const std::string& Line) {
        // When taking, Count grows for every refusal but only the first Listed lines are kept;
        // when only checking, no text is built.
        if (Taking && ++Count <= Listed) Lines += "\n" + Line;
        else if (!Taking) ++Count;
    }
    // Text read by Rule as the field Name: false when refused.
    bool One(const TFieldRule& Rule, std::string& Text, const std::string& Name) {
        if (!Taking) {
            if (Rule.Reads(Text)) return true;
            Refuse(Name);
            return false;
        }
        // Take works on a copy, so a refused text stays as typed and the message quotes it
        // unchanged.
        std::string T = Text, Why;
        if (!Rule.Take(T, Name, Why)) {
            Refuse(Name + ": \"" + Text + "\" " + Why);
            return false;
        }
        Text = T;
        return true;
    }

    void Edit(TControl& C) {
        std::string Text = C.Text;
        // Only a changed text is written back, so a field already in plain form is left untouched.
        if (One(*C.Rule, Text, C.Rule->Name()) && Text != C.Text) C.Text = Text;
    }

    void Grid(TStringGrid& G) {
        // Columns past the last rule, and rules past the last column, are not checked.
        const int32_t Cols = std::min<int32_t>(G.ColCount(), int32_t(G.ColRules.size()));
        // A row is named by its fixed first cell when that is filled, else by its index plus one:
        // index 3 with an empty first cell is named "4".
        const auto Label = [&G](int32_t Row) {
            return G.FixedCols > 0 && !Blank(G.Cells[0][size_t(Row)]) ? G.Cells[0][size_t(Row)]
                                                                        : std::to_string(Row + 1);
        };
        const auto RowName = [&](int32_t Row) {
            return G.RowCaption.empty() ? Label(Row) : G.RowCaption + " " + Label(Row);
        };
        // Old red marks are dropped before each take; in counting mode the colours stay as they
        // are.
        if (Taking) G.CellColors.clear();
        bool Marked = false;
        int32_t FirstEmpty = -1;
        bool GapTold = false;
        for (int32_t r = G.FixedRows; r < G.RowCount(); ++r) {
            bool Empty = true;
            // A row is empty when every ruled cell is blank; unruled columns do not count, and
            // empty rows are never read, so their blank cells are not refused.
            for (int32_t c = 0; c < Cols && Empty; ++c)
                if (G.ColRules[size_t(c)] && !Blank(G.Cells[size_t(c)][size_t(r)])) Empty = false;
            if (Empty) {
                if (FirstEmpty < 0) FirstEmpty = r;
                continue;
            }
            // Every row typed is meant: a row after an empty one is not dropped in silence.
            if (G.RowsInOrder && FirstEmpty >= 0 && !GapTold) {
                // Only the first filled row after the first empty one is reported: index 2 empty
                // with 3 and 4 filled gives one refusal, naming the rows at 2 and 3.
                Refuse(RowName(FirstEmpty) + " je prázdný, ale " + RowName(r) + " je vyplněný");
                GapTold = true;
            }
            for (int32_t c = 0; c < Cols; ++c) {
                const TFieldRulePtr& Rule = G.ColRules[size_t(c)];
                if (!Rule || One(*Rule, G.Cells[size_t(c)][size_t(r)], Rule->Name() + " (" + Label(r) + ")")) continue;
                if (!Taking) continue;
                // The refused cells show red; the first becomes the current one.
                G.CellColors.resize(size_t(G.ColCount()), std::vector<uint32_t>(size_t(G.RowCount()), clDefault));
                G.CellColors[size_t(c)][size_t(r)] = clRed;
                // Only the first refused cell, in row-then-column order, becomes the current one.
                if (!Marked) G.Col = c, G.Row = r, Marked = true;
            }
        }
    }

    void Form(TForm& F, const TControl* Within = nullptr, const TControl* Except = nullptr) {
        // Climbs Parent links until it reaches Within or runs out; true only when Within lies on
        // that path, the control itself included.
        const auto inside = [Within](const TControl* C) {
            while (C && C != Within) C = C->Parent;
            return C == Within;
        };
        for (TControl* C : F.Components()) {
            auto* G = dynamic_cast<TStringGrid*>(C);
            // A control needs either a rule or a grid with column rules, and it must be in force;
            // a grid that also has its own Rule is checked both ways.
            if (!(C->Rule || (G && !G->ColRules.empty())) || !FieldInForce(*C)) continue;
            if ((Within && !inside(C)) || C == Except) continue;
            if (C->Rule) Edit(*C);
            if (G) Grid(*G);
        }
    }
};

}  // namespace

std::string TFieldRule::Name() const {
    // Caption wins over the label; with neither, the name starts empty.
    std::string N = !Caption.empty() ? Caption : Label ? Trimmed(Label->Caption) : std::string();
    if (Group) {
        const std::string G = Trimmed(Group->Caption);
        // The group's caption follows in brackets, or stands alone: label "Width:" in group
        // "Sheet" gives "Width (Sheet)".
        if (!G.empty()) N += N.empty() ? G : " (" + G + ")";
    }
    return N;
}

bool FieldInForce(const TControl& C) {
    // An unchecked OnlyWhen choice takes the field out before anything else is looked at.
    if (C.Rule && C.Rule->OnlyWhen && !C.Rule->OnlyWhen->Checked) return false;
    return !C.ReadOnly && !C.NeverShown && Reachable(C);
}

bool TForm::TakeFields(const TControl* Within, const TControl* Except) {
    TCheck R;
    R.Taking = true;
    R.Form(*this, Within, Except);
    if (R.Count == 0) return true;
    std::string Text = FieldsNotTakenText + R.Lines;
    // Refusals beyond Listed are summed into one closing line: 15 refusals show 12 lines and a
    // count of 3.
    if (R.Count > TCheck::Listed) Text += "\n… a další (" + std::to_string(R.Count - TCheck::Listed) + ")";
    MessageDlg(Text, TMsgDlgType::mtError, mbOK);
    return false;
}

bool TForm::FieldsRead() {
    TCheck R;
    R.Form(*this);
    // Counting mode still increments Count for each refusal, so zero means every field in force
    // reads.
    return R.Count == 0;
}

bool TForm::PressCancel() {
    for (TControl* C : Components())
        if (auto* B = dynamic_cast<TButton*>(C); B && B->Cancel && Reachable(*B)) {
            B->Click();
            return true;
        }
    return false;
}
