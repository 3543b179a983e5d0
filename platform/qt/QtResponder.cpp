/*
 * Carries the program's form, dialog and timer requests out with Qt. Each form gets one
 * TQtFormView, made on first use and kept in Views until FormGone or the destructor deletes it.
 * Message, file and color dialogs are built per call, run modally, and their answers are written
 * back into the request. Each TTimer gets one QTimer in Timers. Install must run before requests
 * reach this object. WorkEvents and the timer lambdas share the InWorkEvents flag, so timers stay
 * quiet while long work pumps events.
 */
#include "platform/qt/QtResponder.h"

#include <QApplication>
#include <QColorDialog>
#include <QCursor>
#include <QFileDialog>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QTimerEvent>

#include "platform/qt/QtCanvas.h"
#include "platform/qt/QtFormView.h"
#include "platform/qt/QtLayoutCheck.h"

namespace {
QString Q(const std::string& S) { return QString::fromStdString(S); }
}  // namespace

TQtResponder::TQtResponder() = default;

TQtResponder::~TQtResponder() {
    // Clears the responder only while it is still this object, so a responder installed later is
    // left alone. The QTimers and views it owns are deleted here.
    if (&Responder() == this) SetResponder(nullptr);
    SetTimerBackend(nullptr);
    for (auto& [t, q] : Timers) delete q;
    for (auto& [f, v] : Views) delete v;
}

void TQtResponder::Install() {
    SetResponder(this);
    SetTimerBackend(this);
}

TQtFormView* TQtResponder::ViewOf(TForm& Form) {
    // Forms are keyed by address, so each form gets exactly one view however often it is shown.
    auto it = Views.find(&Form);
    if (it != Views.end()) return it->second;
    auto* v = new TQtFormView(Form);
    Views[&Form] = v;
    return v;
}

int TQtResponder::ShowModal(TForm& Form) {
    TQtFormView* v = ViewOf(Form);
    // DoShow runs before SyncToWidgets, so changes made by the show handlers reach the widgets.
    // DoClose runs only after the modal loop ends, and the result is whatever ModalResult the form
    // holds then.
    Form.DoShow();
    v->SyncToWidgets();
    Place(v);
    v->RunModal();
    Form.DoClose();
    return Form.ModalResult;
}

int TQtResponder::MessageDlg(const std::string& Caption, const std::string& Msg, TMsgDlgType Type,
                             uint16_t Buttons) {
    QMessageBox box(QApplication::activeWindow());
    // An empty caption falls back to AppTitle. The parent is the active window, which may be null.
    box.setWindowTitle(Q(Caption.empty() ? AppTitle : Caption));
    box.setText(Q(Msg));
    switch (Type) {
        case TMsgDlgType::mtWarning: box.setIcon(QMessageBox::Warning); break;
        case TMsgDlgType::mtError: box.setIcon(QMessageBox::Critical); break;
        case TMsgDlgType::mtInformation: box.setIcon(QMessageBox::Information); break;
        case TMsgDlgType::mtConfirmation: box.setIcon(QMessageBox::Question); break;
        default: break;
    }
    struct TMap {
        uint16_t Bit;
        QMessageBox::StandardButton Btn;
        int Result;
    };
    // Matched in this order both when building the button set and when translating the clicked
    // button back.
    static const TMap map[] = {
        {mbYes, QMessageBox::Yes, mrYes},          {mbNo, QMessageBox::No, mrNo},
        {mbOK, QMessageBox::Ok, mrOk},             {mbCancel, QMessageBox::Cancel, mrCancel},
        {mbAbort, QMessageBox::Abort, mrAbort},    {mbRetry, QMessageBox::Retry, mrRetry},
        {mbIgnore, QMessageBox::Ignore, mrIgnore}, {mbAll, QMessageBox::YesToAll, mrAll},
        {mbNoToAll, QMessageBox::NoToAll, mrNoToAll}, {mbYesToAll, QMessageBox::YesToAll, mrYesToAll},
    };
    QMessageBox::StandardButtons set;
    for (const auto& m : map)
        if (Buttons & m.Bit) set |= m.Btn;
    // When no known bit is set, Ok is shown alone so the box always has a button. For example,
    // Buttons = 0 shows Ok, and clicking it returns mrOk through the Ok check below.
    if (!set) set = QMessageBox::Ok;
    box.setStandardButtons(set);
    // exec returns the StandardButton that closed the box.
    auto answer = QMessageBox::StandardButton(box.exec());
    for (const auto& m : map)
        if ((Buttons & m.Bit) && m.Btn == answer) return m.Result;
    if (answer == QMessageBox::Ok) return mrOk;
    // Any other answer becomes mrCancel when Cancel was offered, otherwise mrNo when No was
    // offered, otherwise mrCancel.
    return (Buttons & mbCancel) ? mrCancel : (Buttons & mbNo) ? mrNo : mrCancel;
}

// Reads "description|pattern" pairs. A trailing description without a '|' is dropped. Semicolons
// in a pattern become spaces. A description that already holds '(' is kept as it is. For example,
// "Text|*.txt;*.log" becomes "Text (*.txt *.log)".
std::string QtFilterOf(const std::string& Filter) {
    std::string out;
    size_t i = 0;
    while (i < Filter.size()) {
        size_t a = Filter.find('|', i);
        if (a == std::string::npos) break;
        size_t b = Filter.find('|', a + 1);
        std::string desc = Filter.substr(i, a - i);
        // The last pair has no closing '|', so its pattern runs to the end of the string.
        std::string pat = Filter.substr(a + 1, b == std::string::npos ? std::string::npos : b - a - 1);
        for (char& c : pat)
            if (c == ';') c = ' ';
        if (!out.empty()) out += ";;";
        out += desc.find('(') == std::string::npos ? desc + " (" + pat + ")" : desc;
        if (b == std::string::npos) break;
        i = b + 1;
    }
    return out;
}

namespace {
bool RunFileDialog(TFileDialog& D, bool Save) {
    QFileDialog dlg(QApplication::activeWindow(), Q(D.Title));
    dlg.setAcceptMode(Save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    // Save accepts any name. Open picks a directory when Folder is set and an existing file
    // otherwise.
    dlg.setFileMode(Save ? QFileDialog::AnyFile : D.Folder ? QFileDialog::Directory : QFileDialog::ExistingFile);
    if (D.Folder) dlg.setOption(QFileDialog::ShowDirsOnly, true);
    if (!D.Filter.empty()) {
        QStringList filters = Q(QtFilterOf(D.Filter)).split(";;");
        dlg.setNameFilters(filters);
        // Chosen among the dialog's own texts: it folds the runs of blanks of the given ones.
        const QStringList shown = dlg.nameFilters();
        // FilterIndex is 1-based; values out of range leave the dialog's default filter.
        if (D.FilterIndex >= 1 && D.FilterIndex <= shown.size()) dlg.selectNameFilter(shown[D.FilterIndex - 1]);
    }
    if (!D.InitialDir.empty()) dlg.setDirectory(Q(D.InitialDir));
    if (!D.DefaultExt.empty()) dlg.setDefaultSuffix(Q(D.DefaultExt));
    if (!D.FileName.empty()) dlg.selectFile(Q(D.FileName));
    if (!D.OverwritePrompt) dlg.setOption(QFileDialog::DontConfirmOverwrite, true);
    // On cancel, D is left unchanged.
    if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty()) return false;
    D.FileName = dlg.selectedFiles().front().toStdString();
    // indexOf gives -1 when the chosen filter is not in the list, so FilterIndex becomes 0 in that
    // case.
    D.FilterIndex = int32_t(dlg.nameFilters().indexOf(dlg.selectedNameFilter())) + 1;
    return true;
}
}  // namespace

bool TQtResponder::OpenDialog(TOpenDialog& D) { return RunFileDialog(D, false); }

bool TQtResponder::SaveDialog(TSaveDialog& D) { return RunFileDialog(D, true); }

bool TQtResponder::ColorDialog(TColorDialog& D) {
    // getColor returns an invalid color on cancel, so D.Color keeps its value.
    QColor c = QColorDialog::getColor(ToQColor(D.Color), QApplication::activeWindow());
    if (!c.isValid()) return false;
    D.Color = FromQColor(c);
    return true;
}

void TQtResponder::ShowForm(TForm& Form) {
    TQtFormView* v = ViewOf(Form);
    v->SyncToWidgets();
    // Placed only when the window is not already visible, so showing a shown window does not move
    // it. The main form is never placed.
    if (!v->isVisible() && &Form != MainForm) Place(v);
    // A window that stays on top of the main window stays above that window alone, not
    // above the other programs on the desktop.
    if (Form.FormStyle == TFormStyle::fsStayOnTop && MainForm && &Form != MainForm)
        if (auto it = Views.find(MainForm); it != Views.end()) v->BelongTo(it->second);
    if (Form.WindowState == TWindowState::wsMaximized)
        v->showMaximized();
    else
        v->show();
    // raise brings the window to the front even when it was already showing.
    v->raise();
}

void TQtResponder::Place(TQtFormView* V) {
    // With no main form, or a main form without a view, QtPlaceDialog gets nullptr.
    auto it = MainForm ? Views.find(MainForm) : Views.end();
    QtPlaceDialog(V, it == Views.end() ? nullptr : it->second);
}

void TQtResponder::HideForm(TForm& Form) {
    auto it = Views.find(&Form);
    if (it != Views.end()) it->second->hide();
    // Hiding the main form quits the application even when the form has no view.
    if (&Form == MainForm) QApplication::quit();
}

void TQtResponder::FormGone(TForm& Form) {
    auto it = Views.find(&Form);
    if (it == Views.end()) return;
    delete it->second;
    Views.erase(it);
    // Clearing MainForm keeps Place and ShowForm from looking up the view that was just deleted.
    if (&Form == MainForm) MainForm = nullptr;
}

void TQtResponder::FocusForm(TForm& Form) {
    auto it = Views.find(&Form);
    if (it == Views.end()) return;
    it->second->raise();
    it->second->activateWindow();
}

void TQtResponder::Invalidate(TControl& C) {
    // Controls without an owner, or whose owner form has no view, are ignored. update only
    // schedules a repaint.
    if (!C.Owner) return;
    auto it = Views.find(C.Owner);
    if (it == Views.end()) return;
    if (QWidget* w = it->second->WidgetOf(&C)) w->update();
}

void TQtResponder::ProcessMessages() {
    // QtAfterEvent runs before events are processed, not after.
    QtAfterEvent();
    QApplication::processEvents();
}

void TQtResponder::SetCursorPos(int32_t X, int32_t Y) { QCursor::setPos(X, Y); }

namespace {
// Set only for the duration of WorkEvents' processEvents call, and read by every timer lambda.
bool InWorkEvents = false;

// Swallows the user's input while long work runs (a click or key would start another
// command inside it); an Escape press is noted.
class TWorkInputFilter : public QObject {
public:
    bool Escape = false;
    // Returning true drops the event. Close is dropped too, so no window closes during the work.
    // Other events pass on.
    bool eventFilter(QObject* O, QEvent* E) override {
        switch (E->type()) {
            case QEvent::KeyPress:
                if (static_cast<QKeyEvent*>(E)->key() == Qt::Key_Escape) Escape = true;
                return true;
            case QEvent::KeyRelease:
            case QEvent::ShortcutOverride:
            case QEvent::Shortcut:
            case QEvent::MouseButtonPress:
            case QEvent::MouseButtonRelease:
            case QEvent::MouseButtonDblClick:
            case QEvent::Wheel:
            case QEvent::ContextMenu:
            case QEvent::Close:
            case QEvent::DragEnter:
            case QEvent::Drop:
            case QEvent::TouchBegin:
                return true;
            default:
                return QObject::eventFilter(O, E);
        }
    }
};
}  // namespace

bool TQtResponder::WorkEvents() {
    QtAfterEvent();
    TWorkInputFilter Filter;
    // Installed on the application object, so it sees the events of every object. It is removed
    // before the stack object is destroyed.
    QApplication::instance()->installEventFilter(&Filter);
    InWorkEvents = true;
    QApplication::processEvents();
    InWorkEvents = false;
    QApplication::instance()->removeEventFilter(&Filter);
    // Reports only an Escape pressed during this one pass of events.
    return Filter.Escape;
}

void TQtResponder::TimerChanged(TTimer& T) {
    // Creates and connects the QTimer only on the first call, so each later call just applies the
    // current Enabled and Interval. A disabled timer, or one with an interval of 0 or less, is
    // stopped.
    QTimer*& q = Timers[&T];
    if (!q) {
        q = new QTimer();
        TTimer* t = &T;
        // Using q as the context object drops the connection when the QTimer is deleted.
        QObject::connect(q, &QTimer::timeout, q, [t] {
            // Long work is running under WorkEvents: the program's timers (autosave and
            // the like) wait for its end; the timer comes round again.
            if (InWorkEvents) return;
            t->Fire();
            QtAfterEvent();
        });
    }
    if (T.Enabled() && T.Interval() > 0)
        q->start(int(T.Interval()));
    else
        q->stop();
}

// The const_cast is needed only because the map's key type is a non-const pointer. Returns -1 when
// T has no QTimer or its QTimer is stopped.
int TQtResponder::NativeInterval(const TTimer& T) const {
    const auto it = Timers.find(const_cast<TTimer*>(&T));
    return it != Timers.end() && it->second->isActive() ? it->second->interval() : -1;
}

bool TQtResponder::NativeTick(TTimer& T) {
    const auto it = Timers.find(&T);
    if (it == Timers.end() || !it->second->isActive()) return false;
    // The event the timer's own time delivers: the timer handles it as it would then.
    QTimerEvent E(it->second->timerId());
    // sendEvent is synchronous, so T fires before this returns, unless InWorkEvents is set.
    QCoreApplication::sendEvent(it->second, &E);
    return true;
}

void TQtResponder::TimerGone(TTimer& T) {
    auto it = Timers.find(&T);
    if (it == Timers.end()) return;
    it->second->stop();
    // deleteLater, because TimerGone may be reached from inside this timer's own timeout handler
    // through Fire. The entry is erased, so a new TTimer at the same address gets a fresh QTimer.
    it->second->deleteLater();
    Timers.erase(it);
}
