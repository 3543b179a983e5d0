#include "core/NumberField.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <memory>

#include "core/Global.h"
#include "core/NumText.h"
#include "core/NumberGrammar.h"
#include "core/UniLog.h"

namespace {

// The text without its blanks: spaces, tabs and the no-break spaces a copied number
// may carry between its thousands.
std::string WithoutBlanks(const std::string& S) {
    std::string Out;
    for (size_t i = 0; i < S.size();) {
        if (S[i] == ' ' || S[i] == '\t' || S[i] == '\r' || S[i] == '\n') {
            ++i;
        } else if (S.compare(i, 2, "\xC2\xA0") == 0) {
            i += 2;
        } else if (S.compare(i, 3, "\xE2\x80\xAF") == 0 || S.compare(i, 3, "\xE2\x80\x89") == 0) {
            i += 3;
        } else {
            Out += S[i++];
        }
    }
    return Out;
}

// "[mm/s]" in a caption: "mm/s".
std::string BracketUnit(const std::string& Caption) {
    const size_t L = Caption.find('['), R = Caption.find(']', L == std::string::npos ? 0 : L);
    if (L == std::string::npos || R == std::string::npos) return {};
    return WithoutBlanks(Caption.substr(L + 1, R - L - 1));
}

}  // namespace

bool TNumberRule::IsBlank(const std::string& Text) const {
    const std::string T = WithoutBlanks(Text);
    for (const std::string& B : Blanks)
        if (T == WithoutBlanks(B)) return true;
    return false;
}

std::string TNumberRule::RangeText(bool Below) const {
    if (Below) return (LoOpen ? "musí být větší než " : "musí být nejméně ") + GeneralNumText(Lo);
    return (HiOpen ? "musí být menší než " : "musí být nejvýše ") + GeneralNumText(Hi);
}

std::vector<std::string> TNumberRule::ShownUnits() const {
    // The unit in brackets in the captions that name the field ("Délka ofuku [s]") and in
    // the unit buttons and choices beside it, as they show now.
    std::vector<std::string> Now;
    const auto Add = [&Now](const std::string& U) {
        if (!U.empty()) Now.push_back(U);
        if (U == "stupňů") Now.push_back("°");  // degrees shown in words are typed as a sign
    };
    if (Label) Add(BracketUnit(Label->Caption));
    if (!Caption.empty()) Add(BracketUnit(Caption));
    if (Group) Add(BracketUnit(Group->Caption));
    for (const TControl* C : UnitCaptions) {
        const bool Choice = dynamic_cast<const TRadioButton*>(C) || dynamic_cast<const TCheckBox*>(C);
        if (!C || (Choice && !C->Checked)) continue;
        // A label beside the field may show its unit bare ("mm").
        const std::string U = BracketUnit(C->Caption);
        Add(U.empty() && dynamic_cast<const TLabel*>(C) ? WithoutBlanks(C->Caption) : U);
    }
    return Now;
}

bool TNumberRule::Number(const std::string& Text, Extended& V, std::string* Plain) const {
    if (IsBlank(Text)) return false;
    // Only a unit the field shows may follow the number: in a field that shows none the
    // program cannot tell "3mm" means what the field holds.
    const std::vector<std::string> Units = ShownUnits();
    const TNumberForm Form{.Units = Units};
    const TNumberRead R = ReadNumberText(Text, Form);
    if (!R.Ok()) return false;
    V = R.Value;
    if (Plain) *Plain = PlainNumberText(Text, Form);
    return true;
}

std::string TNumberRule::NoNumberText(const std::string& Text) const {
    const std::vector<std::string> Units = ShownUnits();
    const TNumberRead R = ReadNumberText(Text, TNumberForm{.Units = Units});
    // A number with a word after it ("3mm", "3 palce"): say which unit, if any, may follow.
    if (R.Fault == TNumberFault::Unit) {
        if (Units.empty()) return "není číslo: pole neuvádí jednotku, zadejte jen číslo";
        return "není číslo: za číslem smí být jen jednotka pole (" + Units.front() + ")";
    }
    if (R.Fault == TNumberFault::Empty) return "není číslo";
    return NumberFaultText(R.Fault);
}

bool TNumberRule::Read(const std::string& Text, Extended& V, std::string* Plain, std::string* Why) const {
    const auto refuse = [Why](const std::string& W) {
        if (Why) *Why = W;
        return false;
    };
    if (IsBlank(Text)) {
        if (Plain) *Plain = Text;
        return true;
    }
    std::string S;
    Extended X = 0;
    if (!Number(Text, X, &S)) return refuse(NoNumberText(Text));
    // A whole field reads digits only, as every whole number of the program is read.
    if (IsWhole && !ReadNumberText(S, TNumberForm{.Whole = true}).Ok()) return refuse("není celé číslo");
    const bool Kept = Shown && Shown(Text);
    const bool Low = !Kept && HasLo && (LoOpen ? !(X > Lo) : !(X >= Lo));
    const bool High = !Kept && HasHi && (HiOpen ? !(X < Hi) : !(X <= Hi));
    if (Low || High) return refuse(RangeText(Low));
    // A whole number fits an int unless the field declares a larger range of its own.
    const Extended Max = IsWhole ? (HasHi ? std::max(Hi, 2147483647.0L) : 2147483647.0L) : FieldMagnitude;
    if (std::fabs(X) > Max) return refuse("je příliš velké číslo");
    if (Also) {
        std::string W;
        if (!Also(X, W)) return refuse(W);
    }
    V = X;
    if (Plain) *Plain = S;
    return true;
}

bool TNumberRule::Take(std::string& Text, const std::string& Name, std::string& Why) const {
    Extended V = 0;
    std::string Plain;
    if (!Read(Text, V, &Plain, &Why)) {
        WriteLog("Err:Value not taken (" + Name + ": " + Text + ")");
        return false;
    }
    Text = Plain;
    return true;
}

bool TNumberRule::Reads(const std::string& Text) const {
    Extended V = 0;
    return Read(Text, V);
}

TNumberRule& TNumberRule::Checked(std::function<bool(Extended, std::string&)> Check) {
    Also = std::move(Check);
    return *this;
}

TNumberRule& TNumberRule::KeptWhen(std::function<bool(const std::string&)> S) {
    Shown = std::move(S);
    return *this;
}

TNumberRule& TNumberRule::Digits() {
    IsWhole = OnlyDigits = true;
    return *this;
}
TNumberRule& TNumberRule::When(const TControl* Choice) {
    OnlyWhen = Choice;
    return *this;
}

TNumberRule& TNumberRule::Whole() {
    IsWhole = true;
    return *this;
}
TNumberRule& TNumberRule::Above(Extended L) {
    HasLo = LoOpen = true;
    Lo = L;
    return *this;
}
TNumberRule& TNumberRule::AtLeast(Extended L) {
    HasLo = true;
    LoOpen = false;
    Lo = L;
    return *this;
}
TNumberRule& TNumberRule::Below(Extended H) {
    HasHi = HiOpen = true;
    Hi = H;
    return *this;
}
TNumberRule& TNumberRule::AtMost(Extended H) {
    HasHi = true;
    HiOpen = false;
    Hi = H;
    return *this;
}
TNumberRule& TNumberRule::UnitOf(const TControl* C) {
    UnitCaptions.push_back(C);
    return *this;
}
TNumberRule& TNumberRule::Blank(const std::string& T) {
    Blanks.push_back(T);
    return *this;
}
TNumberRule& TNumberRule::Named(const TControl* L, const TControl* InGroup) {
    Label = L;
    Group = InGroup;
    return *this;
}
TNumberRule& TNumberRule::Named(const std::string& C, const TControl* InGroup) {
    Caption = C;
    Group = InGroup;
    return *this;
}

TNumberRule& NumberField(TControl* C) {
    auto R = std::make_shared<TNumberRule>();
    C->Rule = R;
    C->FreeText = false;
    return *R;
}

TNumberRule& NumberColumn(TStringGrid* G, int Col) {
    if (G->ColRules.size() <= size_t(Col)) G->ColRules.resize(size_t(Col) + 1);
    auto R = std::make_shared<TNumberRule>();
    G->ColRules[size_t(Col)] = R;
    return *R;
}

TNumberRule* NumberRuleOf(const TControl* C) {
    // The rule was made here as a TNumberRule; only the control's view of it is const.
    return C ? const_cast<TNumberRule*>(dynamic_cast<const TNumberRule*>(C->Rule.get())) : nullptr;
}

void FreeTextFields(std::initializer_list<TControl*> Cs) {
    for (TControl* C : Cs) C->FreeText = true;
}
