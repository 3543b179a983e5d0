// The modal windows a test answers or ends (QtProbe.h).
#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QFileDialog>
#include <QMessageBox>
#include <QTest>
#include <QTimer>

#include "platform/qt/QtFormView.h"
#include "platform/qt/QtProbe.h"

namespace QtProbe {

// Acts only when the active modal window is a QMessageBox, and returns "" when none is showing.
// The text is read before the key click, since the click can close and destroy the box. Escape
// goes to the box's escape button and Return to its default button.
std::string AnswerMessageBox(bool WithEscape) {
    auto* Box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (!Box) return {};
    const std::string Text = Box->text().toStdString();
    QTest::keyClick(Box, WithEscape ? Qt::Key_Escape : Qt::Key_Return);
    return Text;
}

// Held behind a shared_ptr so the raw pointer the timer lambda captures stays valid as long as the
// object does. The timer is a member, so it is destroyed with the texts and never ticks against
// freed state.
struct TMessageAnswers::TState {
    QTimer Timer;
    std::vector<std::string> Texts;
};

TMessageAnswers::TMessageAnswers(bool WithEscape) : State(std::make_shared<TState>()) {
    TState* S = State.get();
    // A timer runs in every event loop, so a box opened inside another modal window is
    // answered too.
    QObject::connect(&S->Timer, &QTimer::timeout, &S->Timer, [S, WithEscape] {
        // Checked again on every tick, so ticks with no box showing record nothing. Texts are
        // appended in the order the boxes were answered.
        if (qobject_cast<QMessageBox*>(QApplication::activeModalWidget()))
            S->Texts.push_back(AnswerMessageBox(WithEscape));
    });
    S->Timer.start(20);
}

TMessageAnswers::~TMessageAnswers() = default;

const std::vector<std::string>& TMessageAnswers::Texts() const { return State->Texts; }

// Returns false when no message box is the active modal window, or when it has no No button.
bool ClickMessageBoxNo() {
    auto* Box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    QAbstractButton* No = Box ? Box->button(QMessageBox::No) : nullptr;
    if (!No) return false;
    QTest::mouseClick(No, Qt::LeftButton);
    return true;
}

namespace {
// Shared by the single installed handler, so only one TToolkitWarnings should be alive at a time.
std::vector<std::string> ToolkitWarningTexts;
QtMessageHandler HandlerBeforeWarnings = nullptr;
}  // namespace

TToolkitWarnings::TToolkitWarnings() {
    ToolkitWarningTexts.clear();
    // Debug and info messages, and any message starting with "QStandardPaths", are dropped. The
    // previous handler is never called, so messages seen here are recorded rather than printed.
    HandlerBeforeWarnings = qInstallMessageHandler([](QtMsgType T, const QMessageLogContext&, const QString& M) {
        if (T != QtDebugMsg && T != QtInfoMsg && !M.startsWith("QStandardPaths"))
            ToolkitWarningTexts.push_back(M.toStdString());
    });
}

TToolkitWarnings::~TToolkitWarnings() { qInstallMessageHandler(HandlerBeforeWarnings); }

const std::vector<std::string>& TToolkitWarnings::Texts() const { return ToolkitWarningTexts; }

bool CancelFileDialog() {
    auto* D = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
    if (!D) return false;
    D->reject();
    return true;
}

// Labels come first and then buttons, each in findChildren order. Hidden widgets and widgets with
// empty text are skipped.
std::vector<std::string> ModalWindowTexts() {
    std::vector<std::string> Texts;
    QWidget* M = QApplication::activeModalWidget();
    if (!M) return Texts;
    for (auto* L : M->findChildren<QLabel*>())
        if (L->isVisible() && !L->text().isEmpty()) Texts.push_back(L->text().toStdString());
    for (auto* B : M->findChildren<QAbstractButton*>())
        if (B->isVisible() && !B->text().isEmpty()) Texts.push_back(B->text().toStdString());
    return Texts;
}

bool ForeignModalShowing() {
    QWidget* M = QApplication::activeModalWidget();
    return M && !dynamic_cast<TQtFormView*>(M);
}

void EndModalWindows() {
    // Rejects at most 20 stacked dialogs and stops at the first active modal window that is not a
    // QDialog. processEvents after each reject lets that dialog's exec loop return, so the dialog
    // beneath becomes active.
    for (int Guard = 0; Guard < 20; ++Guard) {
        QWidget* M = QApplication::activeModalWidget();
        auto* D = qobject_cast<QDialog*>(M);
        if (!D) break;
        D->reject();
        QApplication::processEvents();
    }
    QtQuitModalLoops();
    QApplication::processEvents();
}

}  // namespace QtProbe
