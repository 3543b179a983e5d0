// A dialog written as the list of its rows: each call makes one control of the form at
// its place (on the form, or inside a group or panel), so a dialog's constructor says
// what stands where and little else.
#pragma once
#include <string>

#include "platform/Forms.h"

class TRows {
public:
    explicit TRows(TForm& Form, TControl* Parent = nullptr) : F(Form), P(Parent) {}
    // The same rows inside a group box or a panel.
    TRows In(TControl* Parent) const { return TRows(F, Parent); }
    // Rows inside a titled group box counted from the top of its content: each Top lands
    // TitleHeight lower, below the title.
    TRows Under(TGroupBox* Group, int TitleHeight = 20) const {
        TRows R(F, Group);
        R.Dy = TitleHeight;
        return R;
    }

    template <class C>
    C* At(const std::string& Name, int L, int T, int W, int H) const {
        C* c = F.Make<C>(Name, P);
        c->Left = L, c->Top = T + Dy, c->Width = W, c->Height = H;
        return c;
    }
    template <class C>
    C* Captioned(const std::string& Name, const std::string& Caption, int L, int T, int W, int H) const {
        C* c = At<C>(Name, L, T, W, H);
        c->Caption = Caption;
        return c;
    }
    TLabel* Label(const std::string& Name, const std::string& Caption, int L, int T, int W, int H = 18) const {
        return Captioned<TLabel>(Name, Caption, L, T, W, H);
    }
    TEdit* Edit(const std::string& Name, const std::string& Text, int L, int T, int W, int H = 24) const {
        TEdit* E = At<TEdit>(Name, L, T, W, H);
        E->Text = Text;
        return E;
    }
    TCheckBox* Check(const std::string& Name, const std::string& Caption, int L, int T, int W, int H = 22) const {
        return Captioned<TCheckBox>(Name, Caption, L, T, W, H);
    }
    TRadioButton* Radio(const std::string& Name, const std::string& Caption, int L, int T, int W, int H = 22) const {
        return Captioned<TRadioButton>(Name, Caption, L, T, W, H);
    }
    TButton* Button(const std::string& Name, const std::string& Caption, int L, int T, int W, int H = 28) const {
        return Captioned<TButton>(Name, Caption, L, T, W, H);
    }
    TGroupBox* Group(const std::string& Name, const std::string& Caption, int L, int T, int W, int H) const {
        return Captioned<TGroupBox>(Name, Caption, L, T, W, H);
    }
    // A button that closes the dialog with Result.
    TBitBtn* Closer(const std::string& Name, const std::string& Caption, int Result, int L, int T, int W,
                    int H = 28) const {
        TBitBtn* B = Captioned<TBitBtn>(Name, Caption, L, T, W, H);
        B->ModalResult = Result;
        return B;
    }
    // The foot's buttons: OK (Enter, result OK) and cancel (Escape, result Cancel).
    TBitBtn* Ok(const std::string& Name, const std::string& Caption, int L, int T, int W, int H = 28) const {
        TBitBtn* B = Closer(Name, Caption, mrOk, L, T, W, H);
        B->Default = true;
        return B;
    }
    TBitBtn* Cancel(const std::string& Name, const std::string& Caption, int L, int T, int W, int H = 28) const {
        TBitBtn* B = Closer(Name, Caption, mrCancel, L, T, W, H);
        B->Cancel = true;
        return B;
    }

private:
    TForm& F;
    TControl* P;
    int Dy = 0;
};
