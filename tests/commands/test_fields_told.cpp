// Values typed that do not read, or that cannot be meant, are told where they are typed
// and nothing is taken in their place: one row per case, each through the command a
// user starts it with.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "core/Glob.h"
#include "platform/ScriptResponder.h"
#include "support/CmdTest.h"
#include "tools/ToolDialog.h"
#include "tools/ToolSmallDgs.h"

namespace {

class FieldsToldTest : public CmdTest {};

// The pass table's rows as a user types them (depth, plunge feed, feed, speed).
void TypePasses(TToolDialog& D, const std::vector<std::vector<std::string>>& Rows) {
    D.BtnLayClearTab->Click();
    for (size_t r = 0; r < Rows.size(); ++r)
        for (size_t c = 0; c < Rows[r].size(); ++c) D.StrGridLayParam->EditCell(int(c) + 1, int(r), Rows[r][c]);
}

using TDo = std::function<void(TToolDialog&, TScriptResponder&, const std::string& Told)>;

// The passes typed and OK pressed in the tool dialog.
TDo Passes(std::vector<std::vector<std::string>> Rows) {
    return [=](TToolDialog& D, TScriptResponder& R, const std::string& Told) {
        TypePasses(D, Rows);
        R.ExpectMessage(mrOk, Told);
        D.BitBtnOK->Click();
        EXPECT_EQ(D.ModalResult, mrNone) << "the dialog stays open";
    };
}

// In the common machining parameters (the tool dialog's button), Edit typed over with
// Text and OK pressed.
TDo Common(TEdit* TGenParamDialog::*Edit, std::string Text) {
    return [=](TToolDialog& D, TScriptResponder& R, const std::string& Told) {
        R.ExpectModal("GenParamDialog", [=, &R](TForm& F) {
            (GenParamDialog->*Edit)->TypeText(Text);
            R.ExpectMessage(mrOk, Told);
            F.ClickButton("BitBtnOK");
            EXPECT_EQ(F.ModalResult, mrNone) << "the dialog stays open";
            return mrCancel;
        });
        D.BtnGeneralParam->Click();
    };
}

TEST_F(FieldsToldTest, TypedValuesThatCannotBeMeantAreToldAndNothingIsTaken) {
    Start();
    CreateToolDialog();
    CreateGenParamDialog();
    const std::vector<std::string> P1 = {"0.5", "?", "5", "10000"}, P3 = {"1.5", "?", "5", "10000"};
    const struct {
        const char* Name;
        TDo Do;
        std::string Told;
        bool CancelAsks;  // the edit left in the tool dialog is asked about at Cancel
    } Rows[] = {
        {"pass table: a row after an empty row", Passes({P1, {}, P3}),
         "Průchod 2. je prázdný, ale Průchod 3. je vyplněný", true},
        {"pass table: a depth of -1.0", Passes({P1, {"-1.0", "?", "5", "10000"}, P3}),
         "Hloubka (2.): \"-1.0\" musí být nejméně 0", true},
        {"clearance above the material -2", Common(&TGenParamDialog::EditVyskaMat, "-2"),
         "Výška přejezdu nad materálem [mm]: \"-2\" musí být větší než 0", false},
        {"clearance above the clamps -2", Common(&TGenParamDialog::EditVyskaUpin, "-2"),
         "Výška přejezdu nad upínkami [mm]: \"-2\" musí být větší než 0", false},
        {"plunge height -2", Common(&TGenParamDialog::EditHeightToPlunge, "-2"),
         "Výška zápichu k řezu [mm]: \"-2\" musí být větší než 0", false},
    };
    for (const auto& Row : Rows) {
        SCOPED_TRACE(Row.Name);
        const TToolArr Tools = Glob.Tool;
        const TSpolParObr Shared = Glob.SpolParObr;
        TScriptResponder R;
        R.ExpectModal("ToolDialog", [&](TForm& F) {
            auto& D = static_cast<TToolDialog&>(F);
            D.TabControl->ChoosePage(0);
            Row.Do(D, R, Row.Told);
            if (Row.CancelAsks) R.ExpectMessage(mrYes, "Pokračovat?");
            D.BitBtnCancel->Click();
            return D.ModalResult;
        });
        H->Enter("TOOL");
        EXPECT_TRUE(R.Done());
        for (int L = 1; L <= ToolLayerCount; ++L) EXPECT_TRUE(Glob.Tool[L] == Tools[L]) << "layer " << L;
        EXPECT_TRUE(Glob.SpolParObr == Shared);
    }
}

}  // namespace
