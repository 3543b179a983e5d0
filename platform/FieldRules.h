// What a typed field holds, declared once where its form builds it. A button that takes
// a form's values (OK, and the buttons that store them) first reads every field in force
// by its rule: a field that does not read keeps the form open, and one message names
// each such field with what was typed and why it was not taken.
#pragma once
#include <memory>
#include <string>

class TControl;

class TFieldRule {
public:
    virtual ~TFieldRule() = default;
    // Reads Text as the field Name. True: taken, and Text put into the plain form the
    // form's own reading takes. False: Why says why it was not taken.
    [[nodiscard]] virtual bool Take(std::string& Text, const std::string& Name, std::string& Why) const = 0;
    // Whether Take would take Text: nothing told, nothing changed.
    [[nodiscard]] virtual bool Reads(const std::string& Text) const = 0;

    // What names the field to the user: Caption, or else Label's caption as it shows
    // (a language file may have changed it), followed by Group's caption in brackets.
    std::string Caption;
    const TControl* Label = nullptr;
    const TControl* Group = nullptr;
    std::string Name() const;
    // The field counts only while this choice (a radio button, a check box) is checked.
    const TControl* OnlyWhen = nullptr;
};

using TFieldRulePtr = std::shared_ptr<const TFieldRule>;

// The first line of the message that names the fields not taken.
inline constexpr const char* FieldsNotTakenText = "Tyto hodnoty nebyly převzaty:";
