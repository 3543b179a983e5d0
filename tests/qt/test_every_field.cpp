// Every typed field of every form of the started program, through its real window. Each
// edit and table column is either declared text or carries the rule it is read by; each
// number field, typed over with what users type and OK pressed, is taken as meant (the
// form closes and, shown again, shows the value) or the form stays open and one message
// names the field with what was typed. No form closes keeping its old value in silence.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iostream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "RealProgram.h"
#include "core/Glob.h"
#include "core/Global.h"
#include "core/NumberField.h"
#include "core/ParText.h"
#include "tools/ToolChanges.h"
#include "tools/ToolDialog.h"
#include "tools/ToolMatLibDg.h"

namespace {
using namespace QtProbe;

// What users type into a number field.
// "0 5" (a slip of the thumb for 0,5) is no number in any field: every field names it.
const char* const Inputs[] = {"abc", "3mm", "1,5", "", "-1", "1e309", "0 5"};

// What a text means, read as a person reads it and not by the program's rules: "3mm" is
// 3 (in a field of millimetres), "1,5" is one and a half. False: it means no number.
bool Meant(const std::string& Typed, Extended& V) {
    static const std::map<std::string, Extended> M = {{"3mm", 3}, {"1,5", 1.5L}, {"-1", -1}};
    const auto It = M.find(Typed);
    if (It == M.end()) return false;
    V = It->second;
    return true;
}

bool ShownNumber(const std::string& Text, Extended& V) {
    return Text.find(' ') == std::string::npos && StrToExtCalc(Text, V, false) && std::isfinite(V);
}

// A typed field: an edit (Col -1) or a column of a table.
struct TField {
    TControl* C = nullptr;
    int Col = -1;
    const TFieldRule* Rule() const {
        if (Col < 0) return C->Rule.get();
        auto* G = static_cast<TStringGrid*>(C);
        return size_t(Col) < G->ColRules.size() ? G->ColRules[size_t(Col)].get() : nullptr;
    }
    int Row() const { return static_cast<TStringGrid*>(C)->FixedRows; }
    std::string& Text() const {
        if (Col < 0) return C->Text;
        return static_cast<TStringGrid*>(C)->Cells[size_t(Col)][size_t(Row())];
    }
};

class EveryFieldTest : public RealProgramTest {
protected:
    // The button that takes the form's values, as the user finds it: the one Enter
    // presses, one that closes with OK, one that stores the values, or one called OK.
    static TButton* AcceptButton(TForm& Fm) {
        TButton* Best = nullptr;
        int BestRank = 9;
        for (TControl* C : Fm.Components()) {
            auto* B = dynamic_cast<TButton*>(C);
            if (!B || !B->Showing() || !B->Enabled || B->Cancel) continue;
            std::string Up = B->Name;
            UpCaseInPlace(Up);
            const int Rank = B->Default ? 0 : B->ModalResult == mrOk ? 1 : B->TakesFields.value_or(false) ? 2
                             : Up.find("OK") != std::string::npos                          ? 3
                                                                                            : 9;
            if (Rank < BestRank) Best = B, BestRank = Rank;
        }
        return Best;
    }

    // Shows the page of every page control that holds C, makes the containers that hide it
    // show (a method's group, a choice's box) and makes the choice its rule counts on;
    // false when the user cannot reach it (it is disabled).
    bool Reach(TForm& Fm, TQtFormView* V, const TField& Fd) {
        const TFieldRule* R = Fd.Rule();
        for (TControl* A = Fd.C; A && A != &Fm; A = A->Parent) {
            if (auto* P = dynamic_cast<TPageControl*>(A->Parent); P && dynamic_cast<TTabSheet*>(A)) {
                const int I = int(std::find(P->Children.begin(), P->Children.end(), A) - P->Children.begin());
                if (P->ActivePageIndex != I && !(P->TabsVisible && UserClickTab(V, P, I))) {
                    P->ActivePageIndex = I;
                    AfterEvent();
                }
            }
            if (!A->Visible) {
                Restore.push_back({A, false, A->Checked});
                A->Visible = true;
            }
            // A field its choice enables is reached by making the choice (below).
            const bool ByChoice = A == Fd.C && R && R->OnlyWhen && !R->OnlyWhen->Checked;
            if (!A->Enabled && !ByChoice) return false;
        }
        AfterEvent();
        ProcessEvents();
        if (R && R->OnlyWhen && !R->OnlyWhen->Checked) {
            Restore.push_back({const_cast<TControl*>(R->OnlyWhen), R->OnlyWhen->Visible, R->OnlyWhen->Checked});
            UserClick(V, R->OnlyWhen);
            ProcessEvents();
        }
        return FieldInForce(*Fd.C) && WidgetShown(V, Fd.C);
    }
    void Unreach() {
        for (auto It = Restore.rbegin(); It != Restore.rend(); ++It) It->C->Visible = It->Visible, It->C->Checked = It->Checked;
        Restore.clear();
        AfterEvent();
    }

    bool TypeInto(TQtFormView* V, const TField& Fd, const std::string& Text) {
        if (Fd.Col < 0) return UserTypeOver(V, Fd.C, Text);
        // The rest of the row holds numbers, so that only the typed cell is read; the cell
        // is typed into from empty.
        auto* G = static_cast<TStringGrid*>(Fd.C);
        for (size_t c = 0; c < G->ColRules.size(); ++c)
            if (G->ColRules[c]) G->Cells[c][size_t(Fd.Row())] = int(c) == Fd.Col ? "" : "1";
        AfterEvent();
        return TypeIntoCell(V, G, Fd.Col, Fd.Row(), Text);
    }

    // The form shown as its command shows it: the text dialog edits the text style.
    TQtFormView* Open(TForm& Fm) {
        if (Fm.Name == "TextDialog") WorkText = TextStyle;
        return OpenForm(*Program, Fm);
    }

    // The form shown again as its command shows it (the tool dialog's command puts the
    // tools it handed back first); the library dialog shows the page of Fd again.
    TQtFormView* Reopen(TForm& Fm, const TField& Fd) {
        if (&Fm == ToolDialog) PutChangedTools(ToolDialog->Changes);
        if (Fm.Name == "TextDialog") TextStyle = WorkText;  // what TEXT keeps of an OK
        TQtFormView* V = Open(Fm);
        if (V && &Fm == ToolMatLibDialog) ShowLibraryPage(V, Fd);
        return V;
    }
    // Reaching a field asks nothing: a message shown on the way is answered (so the walk
    // never waits on it) and is a fault, since no value was typed yet.
    template <class F>
    auto Quietly(const std::string& Where, F&& Step) {
        TMessageAnswers Stray;
        auto Result = Step();
        for (const std::string& T : Stray.Texts()) Faults.push_back(Where + ": a message on the way to the field: " + T);
        return Result;
    }
    // The library shows a page only for a node chosen in its tree: the first node of
    // the kind whose page holds the field.
    bool ShowLibraryPage(TQtFormView* V, const TField& Fd) {
        TToolMatLibDialog& L = *ToolMatLibDialog;
        const TControl* Page = Fd.C;
        while (Page && Page->Parent != L.PageParams) Page = Page->Parent;
        const int Kinds[4][2] = {{lnGeo, lnTool}, {lnTech, lnTech}, {lnPlunge, lnPlunge}, {lnOuts, lnOuts}};
        for (int p = 0; p < 4; ++p) {
            if (Page != L.PageParams->Children[size_t(p)]) continue;
            for (size_t i = 0; i < L.LibNodes.size(); ++i)
                if (L.LibNodes[i].Tid >= 0 && (L.LibNodes[i].Par == Kinds[p][0] || L.LibNodes[i].Par == Kinds[p][1])) {
                    const std::vector<TTreeNode>& N = L.TrVLibList->Nodes;
                    for (int Up = N[i].Parent; Up >= 0; Up = N[size_t(Up)].Parent) ExpandTreeNode(V, L.TrVLibList, Up, true);
                    ProcessEvents();
                    ClickTreeNode(V, L.TrVLibList, int(i));
                    ProcessEvents();
                    return L.SelPar == Kinds[p][0] || L.SelPar == Kinds[p][1];
                }
        }
        return false;
    }

    // A form whose every showing starts from its built-in values: what OK took went to the
    // command that showed it, and showing it again shows the built-in values.
    // The surface dialog's overlap is the tool's at every showing, and so is the pocket's
    // when the tools are applied as a dialog opens.
    static bool StartsAfresh(const TForm& Fm, const TField& Fd) {
        return Fm.Name == "FormicaOutDg" || (Fm.Name == "SurfaceDialog" && Fd.C->Name == "EditPresahSraf") ||
               (Fm.Name == "FillDialog" && Fd.C->Name == "EditPresahSrafMm" && Glob.AutoApplyToolOpen);
    }

    // Every input typed into Fd and OK pressed: what happened, as faults.
    void Walk(TForm& Fm, TQtFormView*& V, const TField& Fd) {
        const TFieldRule* R = Fd.Rule();
        const auto* N = dynamic_cast<const TNumberRule*>(R);
        const std::string Where = Fm.Name + "." + Fd.C->Name + (Fd.Col >= 0 ? "[" + std::to_string(Fd.Col) + "]" : "");
        if (!N) return;
        if (&Fm == ToolMatLibDialog && !Quietly(Where, [&] { return ShowLibraryPage(V, Fd); })) {
            Unreached.insert(Where);
            return;
        }
        const std::string Name = R->Name() + (Fd.Col >= 0 ? " (" : "");
        for (const char* Input : Inputs) {
            if (!Quietly(Where, [&] { return Reach(Fm, V, Fd); })) {
                Unreached.insert(Where);
                Unreach();
                return;
            }
            Walked.insert(Where);
            const std::string Was = Fd.Text();
            TButton* Ok = AcceptButton(Fm);
            if (!Ok || !TypeInto(V, Fd, Input)) {
                Faults.push_back(Where + ": no OK or no widget to type into");
                Unreach();
                return;
            }
            Fm.ModalResult = mrNone;
            std::vector<std::string> Told;
            {
                TMessageAnswers Answers;
                ClickWidget(V, Ok);
                ProcessEvents();
                Told = Answers.Texts();
            }
            const bool Closed = Fm.ModalResult != mrNone && Fm.ModalResult != mrCancel && Fm.DoCloseQuery();
            std::string Refusal;
            for (const std::string& T : Told)
                if (T.find(FieldsNotTakenText) != std::string::npos) Refusal = T;
            const std::string Typed = std::string(": \"") + Input + "\"";
            ++Tried;
            Extended Want = 0;
            if (!Closed) {
                if (Refusal.find(Name) == std::string::npos || Refusal.find(Typed) == std::string::npos)
                    Faults.push_back(Where + " \"" + Input + "\": the form stays open without naming the field" +
                                     (Told.empty() ? "" : " (" + Told.front() + ")"));
                // The user types the old value back: what the form derived from the
                // refused text while it was typed is derived again from the old one.
                if (Fd.Col >= 0 || !UserTypeOver(V, Fd.C, Was)) Fd.Text() = Was;
                AfterEvent();
                Unreach();
                continue;
            }
            const std::string Now = Fd.Text();
            Fm.DoClose();
            CloseForm(*Program, Fm);
            Unreach();
            if (!Refusal.empty()) Faults.push_back(Where + " \"" + Input + "\": closed though it told " + Refusal);
            if (!Meant(Input, Want)) {
                if (!(std::string(Input).empty() && N->IsBlank(Input)))
                    Faults.push_back(Where + " \"" + Input + "\": taken (as \"" + Now + "\"), though it means no number");
            } else {
                Extended Got = 0;
                if (!ShownNumber(Now, Got) || Got != Want)
                    Faults.push_back(Where + " \"" + Input + "\": the form read \"" + Now + "\"");
            }
            V = Quietly(Where, [&] { return Reopen(Fm, Fd); });
            if (!V) {
                Faults.push_back(Where + ": the form does not show again");
                return;
            }
            Extended Shown = 0;
            if (Meant(Input, Want) && !StartsAfresh(Fm, Fd) &&
                (!ShownNumber(Fd.Text(), Shown) || std::fabs(Shown - Want) > 1e-9L))
                Faults.push_back(Where + " \"" + Input + "\": closed, and shown again it holds \"" + Fd.Text() + "\"");
        }
    }

    std::vector<std::string> Faults;
    std::set<std::string> Walked, Unreached;
    int Tried = 0;
    struct TRestore {
        TControl* C;
        bool Visible, Checked;
    };
    std::vector<TRestore> Restore;
};

// An edit, an editable list and an editable table the program reads carry a rule or
// are declared text: a field nobody declared is a number nobody checks.
TEST_F(EveryFieldTest, EveryTypedFieldOfEveryFormIsDeclared) {
    std::vector<std::string> Bare;
    int Fields = 0;
    for (TForm* Fm : LiveForms()) {
        TQtFormView* V = Fm == F ? View : OpenForm(*Program, *Fm);
        for (TControl* C : Fm->Components()) {
            auto* G = dynamic_cast<TStringGrid*>(C);
            const bool Typed = dynamic_cast<TEdit*>(C) || (dynamic_cast<TComboBox*>(C) &&
                                                           !static_cast<TComboBox*>(C)->DropDownList) ||
                               (G && G->Editing);
            if (!Typed || C->ReadOnly || C->NeverShown) continue;
            ++Fields;
            if (!C->Rule && !C->FreeText && !(G && !G->ColRules.empty()))
                Bare.push_back(Fm->Name + "." + C->Name + " (\"" + C->Text + "\")");
        }
        if (V && Fm != F) CloseForm(*Program, *Fm);
    }
    std::string All;
    for (const std::string& B : Bare) All += "\n  " + B;
    EXPECT_TRUE(Bare.empty()) << Bare.size() << " of " << Fields << " fields carry no rule:" << All;
    EXPECT_GT(Fields, 150);
}

// The fields are walked in shards, each in a program of its own, so that the suite runs
// them side by side.
constexpr int Shards = 4;
class EveryFieldShard : public EveryFieldTest, public ::testing::WithParamInterface<int> {};

TEST_P(EveryFieldShard, EveryNumberFieldTakesWhatIsMeantOrNamesItAndStaysOpen) {
    // The operation dialogs show their depth and feed fields to a user who chose to apply
    // the tools when a job opens.
    Glob.AutoApplyToolOpen = true;
    int FieldIndex = -1;
    for (TForm* Fm : LiveForms()) {
        if (Fm == F) continue;
        std::vector<TField> Fields;
        const auto Add = [&](const TField& Fd) {
            if (++FieldIndex % Shards == GetParam()) Fields.push_back(Fd);
        };
        for (TControl* C : Fm->Components()) {
            if (dynamic_cast<const TNumberRule*>(C->Rule.get()) && !C->ReadOnly && !C->NeverShown) Add({C});
            if (auto* G = dynamic_cast<TStringGrid*>(C))
                for (size_t c = 0; c < G->ColRules.size(); ++c)
                    if (G->ColRules[c]) Add({C, int(c)});
        }
        if (Fields.empty()) continue;
        TQtFormView* V = Quietly(Fm->Name, [&] { return Open(*Fm); });
        if (!V) {
            Faults.push_back(Fm->Name + ": does not show");
            continue;
        }
        for (const TField& Fd : Fields) {
            Walk(*Fm, V, Fd);
            if (!V) break;
        }
        if (V) CloseForm(*Program, *Fm);
        MainVars.FileSaved = true;
    }
    std::string All, List, Skipped;
    for (const std::string& S : Faults) All += "\n  " + S;
    for (const std::string& S : Walked) List += " " + S;
    for (const std::string& S : Unreached) Skipped += " " + S;
    std::cout << "Walked " << Walked.size() << " fields, " << Tried << " inputs:" << List << "\nNot reachable:" << Skipped
              << "\n";
    EXPECT_TRUE(Faults.empty()) << Faults.size() << " faults:" << All;
    EXPECT_GT(Walked.size(), 20u);
}

INSTANTIATE_TEST_SUITE_P(Forms, EveryFieldShard, ::testing::Range(0, Shards));

}  // namespace
