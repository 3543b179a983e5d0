// The rule of a number field, declared where its dialog builds it:
//   NumberField(EditToolDSpodni).Above(0).Named(LabToolDSpodni);
// A field takes what the user means by what he typed: a number of the program's one
// grammar (core/NumberGrammar.h: a decimal comma, blanks only between groups of three
// digits as in a Czech "1 000", + - * / from the left) and the unit the field shows after
// the number ("3mm", "2,5 mm" where its caption reads "[mm]"); a whole field digits only.
// Anything else is refused by name: letters after the number ("5 abc"), a blank that
// splits a number ("0 5"), a fraction in a whole field, a number out of the field's range
// or beyond what a field can hold.
#pragma once
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "core/Global.h"
#include "core/NumberGrammar.h"
#include "core/Types.h"
#include "platform/Controls.h"

class TNumberRule final : public TFieldRule {
public:
    [[nodiscard]] bool Take(std::string& Text, const std::string& Name, std::string& Why) const override;
    [[nodiscard]] bool Reads(const std::string& Text) const override;
    // Text as the field takes it: its value (and Plain, the text put into its plain form),
    // or false and Why. A blank text (Blank) reads as no value: true, V untouched.
    [[nodiscard]] bool Read(const std::string& Text, Extended& V, std::string* Plain = nullptr,
                            std::string* Why = nullptr) const;
    // Text is one the field takes as it is without a number ("", "?", "---").
    bool IsBlank(const std::string& Text) const;
    // The number Text is written as (its unit and blanks left out), range aside: what a
    // calculation from the field as it is being typed takes. False for a blank text.
    [[nodiscard]] bool Number(const std::string& Text, Extended& V, std::string* Plain = nullptr) const;

    TNumberRule& Whole();                  // a whole number (digits only, as every whole number is read)
    // A whole number in digits, as the form reads it where it stands (a numbering whose
    // leading zeros count): no sum, point or exponent.
    TNumberRule& Digits();
    TNumberRule& Above(Extended Lo);       // greater than Lo
    TNumberRule& AtLeast(Extended Lo);     // Lo or more
    TNumberRule& Below(Extended Hi);       // less than Hi
    TNumberRule& AtMost(Extended Hi);      // Hi or less
    // The unit in brackets in C's caption as it shows then ("[mm/s]", "[%] z posuvu"), or
    // a label's whole caption ("mm"); a radio button or check box gives it only while checked.
    TNumberRule& UnitOf(const TControl* C);
    TNumberRule& Blank(const std::string& T);  // taken as it is: no number
    TNumberRule& When(const TControl* Choice);  // counts only while Choice is checked
    TNumberRule& Named(const TControl* Label, const TControl* InGroup = nullptr);
    TNumberRule& Named(const std::string& Caption, const TControl* InGroup = nullptr);
    // A text the form showed for its stored value and the user left is taken whatever the
    // range: it is no typing (a stored depth of cut of 0 stays until the user types one).
    TNumberRule& KeptWhen(std::function<bool(const std::string& Text)> Shown);
    // A further check of the value against the form's other fields: false and Why.
    TNumberRule& Checked(std::function<bool(Extended V, std::string& Why)> Check);

    bool IsWhole = false, OnlyDigits = false;
    bool HasLo = false, HasHi = false, LoOpen = false, HiOpen = false;
    Extended Lo = 0, Hi = 0;
    std::vector<const TControl*> UnitCaptions;
    std::vector<std::string> Blanks;
    std::function<bool(const std::string&)> Shown;
    std::function<bool(Extended, std::string&)> Also;

private:
    // The units the field shows now: in brackets in its captions and unit controls.
    std::vector<std::string> ShownUnits() const;
    // Why Text is no number, saying which unit may follow one.
    std::string NoNumberText(const std::string& Text) const;
    // The side of the range a value is refused by.
    std::string RangeText(bool Below) const;
};

// Declares C a number field and returns its rule to be described.
TNumberRule& NumberField(TControl* C);
// Column Col of grid G holds numbers.
TNumberRule& NumberColumn(TStringGrid* G, int Col);
// C's number rule, nullptr when it has none.
TNumberRule* NumberRuleOf(const TControl* C);
// Declares controls that hold a text the program never reads as a number.
void FreeTextFields(std::initializer_list<TControl*> Cs);

// The largest magnitude a real field takes without a range of its own: its value is
// shown back with 15 significant digits, and nothing the program holds goes beyond it.
inline constexpr Extended FieldMagnitude = TypedMagnitude;
