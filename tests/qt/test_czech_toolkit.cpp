// Qt's own windows speak the program's language: a question box's standard buttons and
// the file dialog's labels come out in Czech in the real program.
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/Dialogs.h"
#include "RealProgram.h"

namespace {
using namespace QtProbe;

// True when any collected text contains T anywhere, so a longer label that includes T still
// matches; an empty list gives false.
bool Has(const std::vector<std::string>& Texts, const std::string& T) {
    return std::any_of(Texts.begin(), Texts.end(), [&](const std::string& S) { return S.find(T) != std::string::npos; });
}

class CzechToolkitTest : public RealProgramTest {};

TEST_F(CzechToolkitTest, QuestionBoxButtonsAreCzech) {
    std::vector<std::string> Seen;
    // Set up before the box is opened, since MessageDlg waits until the box is answered; once the
    // box shows, its texts are kept and it is answered so the call returns.
    When([] { return ForeignModalShowing(); }, [&] {
        Seen = ModalWindowTexts();
        AnswerMessageBox(true);
    });
    MessageDlg("Pokračovat?", TMsgDlgType::mtConfirmation, mbYes | mbNo);
    EXPECT_TRUE(Has(Seen, "Ano")) << ::testing::PrintToString(Seen);
    EXPECT_TRUE(Has(Seen, "Ne")) << ::testing::PrintToString(Seen);
    // The missing "Yes" shows that the English captions were replaced, not just shown beside the
    // Czech ones.
    EXPECT_FALSE(Has(Seen, "Yes")) << ::testing::PrintToString(Seen);
}

TEST_F(CzechToolkitTest, FileDialogLabelsAreCzech) {
    std::vector<std::string> Seen;
    When([] { return ForeignModalShowing(); }, [&] {
        Seen = ModalWindowTexts();
        CancelFileDialog();
    });
    TOpenDialog D;
    D.Filter = "Výkres (*.ydf)|*.ydf";
    D.Execute();
    // If no text was read, the negative checks below would pass on an empty list; this catches
    // that.
    EXPECT_FALSE(Seen.empty());
    EXPECT_FALSE(Has(Seen, "File name")) << ::testing::PrintToString(Seen);
    EXPECT_FALSE(Has(Seen, "Look in")) << ::testing::PrintToString(Seen);
    EXPECT_TRUE(Has(Seen, "Zrušit")) << ::testing::PrintToString(Seen);
}

}  // namespace
