// Every way out of a dialog asks what its cancel asks: each form of the started program,
// shown as its command shows it, gets a field typed into and is then left once with
// Escape (its cancel button) and once with its window's close box. Both ways ask the
// same questions and end the same way; answered with No, a dialog that asks stays open
// with the edit in it.
#include <gtest/gtest.h>

#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "RealProgram.h"

namespace {
using namespace QtProbe;

class CloseBoxTest : public RealProgramTest {
protected:
    struct TWayOut {
        bool Edited = false, Shown = false, Closed = false;
        std::vector<std::string> Asked;
    };
    // The first field the user can type into, typed over.
    static bool TypeFirst(TForm& Fm, TQtFormView* V) {
        for (TControl* C : Fm.Components())
            if (dynamic_cast<TEdit*>(C) && (C->Rule || C->FreeText) && FieldInForce(*C) && WidgetShown(V, C) &&
                TypeOver(V, C, "7"))
                return true;
        return false;
    }
    // A form that shows its fields only for a node chosen in its tree (the library's
    // tools) gets a node chosen first, as the user would.
    static bool Edit(TForm& Fm, TQtFormView* V) {
        if (TypeFirst(Fm, V)) return true;
        for (TControl* C : Fm.Components()) {
            auto* T = dynamic_cast<TTreeView*>(C);
            if (!T || !WidgetShown(V, C)) continue;
            for (int i = 0; i < int(T->Nodes.size()); ++i) {
                for (int P = T->Nodes[size_t(i)].Parent; P >= 0; P = T->Nodes[size_t(P)].Parent)
                    ExpandTreeNode(V, C, P, true);
                if (!ClickTreeNode(V, C, i)) continue;
                Pump(20);
                if (TypeFirst(Fm, V)) return true;
            }
        }
        return false;
    }
    // Shows Fm modally, types into it and leaves it by Escape or by the close box, every
    // question answered as Escape answers it (No); what was asked and whether it closed.
    TWayOut Leave(TForm& Fm, bool CloseBox) {
        auto W = std::make_shared<TWayOut>();
        auto Live = std::make_shared<bool>(true);
        PollUntil(Live, [&Fm] { return ActiveModalForm() == &Fm; },
                  [this, &Fm, W, Live, CloseBox] {
                      if (!*Live) return;
                      TQtFormView* V = FormViewOf(*Program, Fm);
                      W->Shown = true;
                      W->Edited = Edit(Fm, V);
                      AfterEvent();
                      {
                          TMessageAnswers No(true);
                          if (CloseBox) ClickCloseBox(V);
                          else WindowKey(V, "Escape");
                          Pump(300);
                          W->Asked = No.Texts();
                      }
                      W->Closed = ActiveModalForm() != &Fm;
                      // Still open: ended as the user could not, for the next case.
                      if (!W->Closed) {
                          Fm.ModalResult = mrCancel;
                          AfterEvent();
                          if (ActiveModalForm() == &Fm) EndModalWindows();
                      }
                  });
        Fm.ShowModal();
        *Live = false;
        Pump(50);
        if (ActiveModalForm() == &Fm) EndModalWindows();
        MainVars.FileSaved = true;
        return *W;
    }
};

TEST_F(CloseBoxTest, EveryDialogLeftByItsCloseBoxAsksWhatItsCancelAsks) {
    std::vector<std::string> Faults, Edited, Asking;
    for (TForm* Fm : LiveForms()) {
        if (Fm == F) continue;
        const TWayOut Esc = Leave(*Fm, false);
        const TWayOut Box = Leave(*Fm, true);
        if (!Esc.Shown || !Box.Shown) continue;  // the form ends itself on showing
        if (Esc.Edited) Edited.push_back(Fm->Name);
        if (!Esc.Asked.empty()) Asking.push_back(Fm->Name);
        std::string EscAsked, BoxAsked;
        for (const std::string& T : Esc.Asked) EscAsked += " [" + T + "]";
        for (const std::string& T : Box.Asked) BoxAsked += " [" + T + "]";
        if (Esc.Asked != Box.Asked || Esc.Closed != Box.Closed)
            Faults.push_back(Fm->Name + ": Escape asked" + EscAsked + (Esc.Closed ? " and closed" : " and stayed") +
                             ", the close box asked" + BoxAsked + (Box.Closed ? " and closed" : " and stayed"));
    }
    std::string All, List, Ask;
    for (const std::string& S : Faults) All += "\n  " + S;
    for (const std::string& S : Edited) List += " " + S;
    for (const std::string& S : Asking) Ask += " " + S;
    std::cout << "Left with an edit:" << List << "\nAsking before they drop it:" << Ask << "\n";
    EXPECT_TRUE(Faults.empty()) << All;
    EXPECT_GE(Edited.size(), 20u);
    // The dialogs that hold the user's tools ask.
    EXPECT_NE(Ask.find("ToolMatLibDialog"), std::string::npos);
    EXPECT_NE(Ask.find("ToolDialog"), std::string::npos);
}

}  // namespace
