// The Qt side of QtProbe.h.
#include "platform/qt/QtProbe.h"
#include "platform/qt/QtLayoutCheck.h"

#include <QAbstractButton>
#include <QAbstractSlider>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QStyle>
#include <QStyleOptionButton>
#include <QCursor>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QPointer>
#include <QWindow>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTableWidget>
#include <map>
#include <QMouseEvent>
#include <QMenuBar>
#include <QRadioButton>
#include <QTest>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <QWheelEvent>

#include "platform/qt/QtCanvas.h"
#include "platform/qt/QtFormView.h"
#include "platform/VectorState.h"

namespace QtProbe {
namespace {
// The application EnsureApp created, if any; EndApp destroys only this one, never an application
// made elsewhere.
std::unique_ptr<QApplication> OwnApp;

// A null view gives a null widget, which every probe below treats as failure.
QWidget* W(TQtFormView* V, const TControl* C) { return V ? V->WidgetOf(C) : nullptr; }

// The events are sent, not posted, so the widget has handled both before Key returns.
void Key(QWidget* To, int K, const QString& Text) {
    QKeyEvent Down(QEvent::KeyPress, K, Qt::NoModifier, Text);
    QApplication::sendEvent(To, &Down);
    QKeyEvent Up(QEvent::KeyRelease, K, Qt::NoModifier, Text);
    QApplication::sendEvent(To, &Up);
}
}  // namespace

bool EnsureApp() {
    // argc and argv are static because QApplication keeps references to them for its whole life.
    static int argc = 1;
    static char name[] = "test_qt";
    static char* argv[] = {name, nullptr};
    // Returns false when an application already exists: none is made, and EndApp will leave that
    // one alone.
    if (QCoreApplication::instance()) return false;
    OwnApp = std::make_unique<QApplication>(argc, argv);
    LeaveWideVectorState();
    return true;
}

void RunDeferredDeletes() {
    // Deletes objects whose deleteLater is pending, such as finished network replies, without
    // running other events.
    if (QCoreApplication::instance()) QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void EndApp() {
    if (!OwnApp) return;
    // Pending deletions are flushed while the application still exists.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    OwnApp.reset();
}

void Pump(int Ms) {
    // Keeps processing for Ms milliseconds even when no event arrives; each call waits at most 10
    // ms.
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < Ms) QApplication::processEvents(QEventLoop::AllEvents, 10);
}

void ProcessEvents() { QApplication::processEvents(); }

bool AcceptFileDialog(const std::string& Path) {
    // Only the active modal dialog is considered; with none, or with another kind, nothing happens
    // and false is returned.
    auto* d = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
    if (!d) return false;
    d->selectFile(QString::fromStdString(Path));
    // selectFile leaves the name field alone once it has the focus, which it gets when the
    // window is activated (later on a busy machine): the name goes into the field itself.
    if (auto* Edit = d->findChild<QLineEdit*>("fileNameEdit")) Edit->setText(QString::fromStdString(Path));
    // Watched through a QPointer, since an accepted dialog may be deleted.
    QPointer<QFileDialog> open(d);
    static_cast<QDialog*>(d)->accept();
    // A dialog that refused the accept counts as not answered, so the caller's poll tries again.
    return !open || !open->isVisible();
}

bool PumpUntil(const std::function<bool()>& Done, int TimeoutMs) {
    QElapsedTimer t;
    t.start();
    while (!Done()) {
        // Done is checked once more at the deadline, so a condition met by the last round still
        // counts.
        if (t.elapsed() >= TimeoutMs) return Done();
        QApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    return true;
}

// False for a null view or when the view's property is unset.
bool StartupDone(TQtFormView* V) { return V && V->property("kestrilonStartupDone").toBool(); }

// The timer fires only when events are processed, as inside Pump or a modal loop.
void After(int Ms, std::function<void()> F) { QTimer::singleShot(Ms, std::move(F)); }

void AfterEvent() { QtAfterEvent(); }

// Shows what a colour becomes after a trip through QColor and back.
uint32_t ColorRoundTrip(uint32_t Color) { return FromQColor(ToQColor(Color)); }

uint32_t RgbColor(int R, int G, int B) { return FromQColor(QColor(R, G, B)); }

std::unique_ptr<TCanvas> MakeCanvas(int Width, int Height) {
    return std::make_unique<TQtCanvas>(Width, Height);
}

bool ResizeCanvas(TCanvas* C, int Width, int Height) {
    auto* Q = dynamic_cast<TQtCanvas*>(C);
    if (!Q) return false;
    Q->Resize(Width, Height);
    return true;
}

bool SetLineBatching(TCanvas* C, bool On) {
    auto* Q = dynamic_cast<TQtCanvas*>(C);
    if (!Q) return false;
    Q->SetLineBatching(On);
    return true;
}

uint32_t CanvasPixel(TCanvas* C, int X, int Y) {
    auto* Q = dynamic_cast<TQtCanvas*>(C);
    // 0xFFFFFFFF is returned for a canvas that is not a Qt canvas and for a point outside the
    // image.
    if (!Q) return 0xFFFFFFFFu;
    const QImage& Img = Q->Image();
    if (!Img.valid(X, Y)) return 0xFFFFFFFFu;
    return FromQColor(Img.pixelColor(X, Y));
}

uint32_t ShownPixel(TQtFormView* V, const TControl* C, int X, int Y) {
    QWidget* Q = W(V, C);
    if (!Q) return 0xFFFFFFFFu;
    // Grabs the widget's current rendering, so the pixel is as shown, children included.
    const QImage Img = Q->grab().toImage();
    if (!Img.valid(X, Y)) return 0xFFFFFFFFu;
    return FromQColor(Img.pixelColor(X, Y));
}

int WidgetInkPixels(TQtFormView* V, const TControl* C) {
    QWidget* Q = W(V, C);
    return Q ? QtInkPixels(Q->grab().toImage()) : 0;
}

bool WidgetIs(TQtFormView* V, const TControl* C, const char* ClassName) {
    QWidget* Q = W(V, C);
    return Q && Q->inherits(ClassName);
}

std::string WidgetText(TQtFormView* V, const TControl* C) {
    QWidget* Q = W(V, C);
    // The first matching widget kind decides; no widget, or one of none of these kinds, gives an
    // empty string.
    if (auto* B = qobject_cast<QAbstractButton*>(Q)) return B->text().toStdString();
    if (auto* E = qobject_cast<QLineEdit*>(Q)) return E->text().toStdString();
    if (auto* L = qobject_cast<QLabel*>(Q)) return L->text().toStdString();
    if (auto* B = qobject_cast<QComboBox*>(Q)) return B->currentText().toStdString();
    if (auto* T = qobject_cast<QPlainTextEdit*>(Q)) return T->toPlainText().toStdString();
    return {};
}

int WidgetValue(TQtFormView* V, const TControl* C) {
    QWidget* Q = W(V, C);
    if (auto* P = qobject_cast<QProgressBar*>(Q)) return P->value();
    if (auto* S = qobject_cast<QAbstractSlider*>(Q)) return S->value();
    // For a tab widget this is -2 when the tab bar and the page stack disagree about the current
    // page; any other widget gives -1.
    if (auto* T = qobject_cast<QTabWidget*>(Q)) return T->tabBar()->currentIndex() == T->currentIndex() ? T->currentIndex() : -2;
    return -1;
}

bool WidgetScrollsSideways(TQtFormView* V, const TControl* C) {
    auto* A = qobject_cast<QAbstractScrollArea*>(W(V, C));
    // A maximum above 0 means the content is wider than the view.
    return A && A->isVisible() && A->horizontalScrollBar()->maximum() > 0;
}

std::string CellText(TQtFormView* V, const TControl* C, int Col, int Row) {
    auto* T = qobject_cast<QTableWidget*>(W(V, C));
    const QTableWidgetItem* It = T ? T->item(Row, Col) : nullptr;
    return It ? It->text().toStdString() : std::string();
}

int ColumnWidth(TQtFormView* V, const TControl* C, int Col) {
    // QTableView also covers table widgets.
    auto* T = qobject_cast<QTableView*>(W(V, C));
    return T ? T->columnWidth(Col) : -1;
}

int TextWidth(TQtFormView* V, const TControl* C, const std::string& Text) {
    QWidget* Q = W(V, C);
    // Measured with the widget's font; -1 without a widget.
    return Q ? QFontMetrics(Q->font()).horizontalAdvance(QString::fromStdString(Text)) : -1;
}

void WindowKey(TQtFormView* V, const std::string& Key) {
    const QKeySequence S(QString::fromStdString(Key));
    if (!V || S.isEmpty()) return;
    // Keys go to the focused widget, or else to the view itself.
    QWidget* To = V->focusWidget() ? V->focusWidget() : V;
    // Only the first combination of the sequence is used: "Ctrl+S, Ctrl+Q" sends Ctrl+S.
    const QKeyCombination K = S[0];
    QTest::keyClick(To, K.key(), K.keyboardModifiers());
    QtAfterEvent();
}

void ClickCloseBox(TQtFormView* V) {
    if (!V || !V->windowHandle()) return;
    // Posted, so the close happens when events are next processed, as with a real close box; the
    // caller must pump to see it.
    QCoreApplication::postEvent(V->windowHandle(), new QCloseEvent);
}

void QueueWindowKey(TQtFormView* V, const std::string& Key) {
    const QKeySequence S(QString::fromStdString(Key));
    if (!V || S.isEmpty()) return;
    const QKeyCombination K = S[0];
    // Only Escape carries text, character 27; other keys are posted without text.
    const QString Text = K.key() == Qt::Key_Escape ? QString(QChar(27)) : QString();
    QWidget* To = V->focusWidget() ? V->focusWidget() : V;
    // Posted rather than sent, so the keys arrive once events run, as inside a modal loop the
    // caller is about to enter.
    for (const QEvent::Type T : {QEvent::KeyPress, QEvent::KeyRelease})
        QCoreApplication::postEvent(To, new QKeyEvent(T, K.key(), K.keyboardModifiers(), Text));
}

bool WidgetChecked(TQtFormView* V, const TControl* C) {
    auto* B = qobject_cast<QAbstractButton*>(W(V, C));
    return B && B->isChecked();
}

bool WidgetEnabled(TQtFormView* V, const TControl* C) {
    QWidget* Q = W(V, C);
    return Q && Q->isEnabled();
}

// isHidden is the widget's own flag: a widget inside a hidden parent is not hidden here, unlike in
// WidgetShown.
bool WidgetHidden(TQtFormView* V, const TControl* C) {
    QWidget* Q = W(V, C);
    return Q && Q->isHidden();
}

bool WidgetHasIcon(TQtFormView* V, const TControl* C) {
    auto* B = qobject_cast<QAbstractButton*>(W(V, C));
    return B && !B->icon().isNull();
}

bool WidgetShowsPicture(TQtFormView* V, const TControl* C) {
    auto* L = qobject_cast<QLabel*>(W(V, C));
    return L && !L->pixmap().isNull();
}

bool WidgetHasToolTip(TQtFormView* V, const TControl* C) {
    QWidget* Q = W(V, C);
    return Q && !Q->toolTip().isEmpty();
}

bool WidgetHidesPointer(TQtFormView* V, const TControl* C) {
    QWidget* Q = W(V, C);
    return Q && Q->cursor().shape() == Qt::BlankCursor;
}

bool ViewVisible(TQtFormView* V) { return V && V->isVisible(); }

bool WidgetShown(TQtFormView* V, const TControl* C) {
    QWidget* Q = W(V, C);
    // isVisible needs every ancestor to be shown too.
    return Q && Q->isVisible();
}

bool ClickWidget(TQtFormView* V, const TControl* C) {
    auto* B = qobject_cast<QAbstractButton*>(W(V, C));
    if (!B) return false;
    B->click();
    return true;
}

bool ClickGroupItem(TQtFormView* V, const TControl* C, int Index) {
    QWidget* G = W(V, C);
    // Index counts into the radio buttons found anywhere under the widget, in the order
    // findChildren returns them.
    const QList<QRadioButton*> Items = G ? G->findChildren<QRadioButton*>() : QList<QRadioButton*>();
    if (Index < 0 || Index >= Items.size() || !Items[Index]->isVisible()) return false;
    // A real mouse click at the item's centre, so the group's handlers see it as a user's.
    QTest::mouseClick(Items[Index], Qt::LeftButton, Qt::NoModifier, Items[Index]->rect().center());
    return true;
}

namespace {
// Index counts items in pre-order over the whole tree, expanded or not: with one root holding two
// children, index 2 is the second child.
QTreeWidgetItem* TreeItem(QTreeWidget* T, int Index) {
    if (!T || Index < 0) return nullptr;
    QTreeWidgetItemIterator It(T);
    for (int i = 0; *It; ++It, ++i)
        if (i == Index) return *It;
    return nullptr;
}
}  // namespace

bool ClickTreeNode(TQtFormView* V, const TControl* C, int Index) {
    auto* T = qobject_cast<QTreeWidget*>(W(V, C));
    QTreeWidgetItem* It = TreeItem(T, Index);
    if (!It) return false;
    const QRect R = T->visualItemRect(It);
    // An item not shown, such as one inside a collapsed parent, has an empty rect and is not
    // clicked.
    if (R.isEmpty()) return false;
    QTest::mouseClick(T->viewport(), Qt::LeftButton, Qt::NoModifier, R.center());
    return true;
}

bool ExpandTreeNode(TQtFormView* V, const TControl* C, int Index, bool Open) {
    QTreeWidgetItem* It = TreeItem(qobject_cast<QTreeWidget*>(W(V, C)), Index);
    if (!It) return false;
    // Set directly, without a click on the expander.
    It->setExpanded(Open);
    return true;
}

uint32_t WidgetInk(TQtFormView* V, const TControl* C) {
    QWidget* X = W(V, C);
    if (!X) return 0xFFFFFFFF;
    QColor K = X->palette().color(QPalette::WindowText);
    // A page of a page control: the ink of its caption on the tab.
    if (auto* Tabs = C->Parent ? qobject_cast<QTabWidget*>(W(V, C->Parent)) : nullptr) {
        // Taken only when the widget is one of that tab widget's pages.
        const int i = Tabs->indexOf(X);
        if (i >= 0) {
            K = Tabs->tabBar()->tabTextColor(i);
            // An invalid colour means the tab has no colour of its own, so the bar's palette gives
            // it.
            if (!K.isValid()) K = Tabs->tabBar()->palette().color(QPalette::WindowText);
        }
    }
    // Red sits in the low byte, then green, then blue: red 255, green 0, blue 128 give 0x8000FF.
    return uint32_t(K.red()) | uint32_t(K.green()) << 8 | uint32_t(K.blue()) << 16;
}

bool TypeOver(TQtFormView* V, const TControl* C, const std::string& Text) {
    auto* E = qobject_cast<QLineEdit*>(W(V, C));
    if (!E) return false;
    E->setFocus();
    E->selectAll();
    E->insert(QString::fromStdString(Text));
    return true;
}

bool UserTypeOver(TQtFormView* V, const TControl* C, const std::string& Text) {
    auto* E = qobject_cast<QLineEdit*>(W(V, C));
    if (!E || !E->isVisible() || !E->isEnabled()) return false;
    // Keys reach the form's handlers only in the focused field of the active window, as
    // a user's do once he clicked into it: a window left inactive by a message box just
    // answered would take the text without them.
    for (int i = 0; i < 3 && QApplication::focusWidget() != E; ++i) {
        // Up to three tries. From the second on, older Qt is also told directly which window is
        // active.
        E->window()->activateWindow();
#if QT_VERSION < QT_VERSION_CHECK(6, 5, 0)
        // Without a window manager the request may never be answered.
        if (i > 0) QApplication::setActiveWindow(E->window());
#endif
        E->setFocus(Qt::MouseFocusReason);
        QApplication::processEvents();
    }
    if (QApplication::focusWidget() != E) return false;
    E->selectAll();
    // Backspace removes the selected text through the key path, so the form sees the field emptied
    // before the first character.
    if (!E->text().isEmpty()) QTest::keyClick(E, Qt::Key_Backspace);
    for (const QChar Ch : QString::fromStdString(Text)) {
        if (Ch.unicode() < 0x80) {
            // ASCII characters go through keyClick, which derives the key code from the character.
            QTest::keyClick(E, char(Ch.unicode()));
        } else {
            // A letter with no key of its own comes as the text of a key event.
            QKeyEvent Press(QEvent::KeyPress, 0, Qt::NoModifier, QString(Ch));
            QApplication::sendEvent(E, &Press);
        }
    }
    QtAfterEvent();
    return true;
}

void TypeKeys(TQtFormView* V, const std::string& Keys) {
    if (!V) return;
    for (const QChar Ch : QString::fromStdString(Keys)) {
        // Carriage return and 27 map to Return and Escape. Any other character is sent with its
        // upper-case code as the key and itself as the text, so "a" gives Key_A with text "a".
        if (Ch == QChar('\r'))
            Key(V, Qt::Key_Return, "\r");
        else if (Ch == QChar(27))
            Key(V, Qt::Key_Escape, QString(QChar(27)));
        else
            Key(V, Ch.toUpper().unicode(), QString(Ch));
    }
}

bool MouseClick(TQtFormView* V, const TControl* C, int X, int Y) {
    QWidget* Area = W(V, C);
    if (!Area) return false;
    const QPoint P(X, Y);
    // The coordinates are local to the control's widget; the global point is derived for handlers
    // that use it.
    const QPointF G = Area->mapToGlobal(P);
    // A move comes before the press, as a real pointer reaches the spot first.
    QMouseEvent Move(QEvent::MouseMove, P, G, Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(Area, &Move);
    QMouseEvent Press(QEvent::MouseButtonPress, P, G, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(Area, &Press);
    QMouseEvent Release(QEvent::MouseButtonRelease, P, G, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(Area, &Release);
    return true;
}

bool MouseWheel(TQtFormView* V, const TControl* C, int X, int Y, int Delta) {
    QWidget* Area = W(V, C);
    if (!Area) return false;
    const QPointF P(X, Y);
    // Delta is the vertical angle in eighths of a degree, so 120 is one notch.
    QWheelEvent Wheel(P, Area->mapToGlobal(P), QPoint(), QPoint(0, Delta), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(Area, &Wheel);
    return true;
}

void PointerPos(int& X, int& Y) {
    const QPoint P = QCursor::pos();
    X = P.x();
    Y = P.y();
}

bool WritePicture(const std::string& File, int W, int H, uint32_t Left, uint32_t Right) {
    // The left half is one colour and the right half the other: W=5 gives columns 0 and 1 in Left
    // and 2 to 4 in Right.
    QImage Img(W, H, QImage::Format_RGB32);
    Img.fill(ToQColor(Left));
    for (int y = 0; y < H; ++y)
        for (int x = W / 2; x < W; ++x) Img.setPixelColor(x, y, ToQColor(Right));
    return Img.save(QString::fromStdString(File));
}

void PressKey(const std::string& Key) {
    const QKeySequence S(QString::fromStdString(Key));
    if (S.isEmpty()) return;
    const QKeyCombination K = S[0];
    // An open popup menu takes the keys first, as with a real keyboard.
    QWidget* To = QApplication::activePopupWidget();
    // Without a popup the keys go to the focused widget, or else to the active window.
    if (!To) To = QApplication::focusWidget() ? QApplication::focusWidget() : QApplication::activeWindow();
    QTest::keyClick(To, K.key(), K.keyboardModifiers());
    QtAfterEvent();
}

void TypeToFocus(const std::string& Text) {
    QTest::keyClicks(QApplication::focusWidget() ? QApplication::focusWidget() : QApplication::activeWindow(),
                     QString::fromStdString(Text));
    QtAfterEvent();
}

bool AnswerFileDialog(const std::string& Type, const std::string& Name) {
    auto* D = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
    if (!D) return false;
    auto* Types = D->findChild<QComboBox*>("fileTypeCombo");
    auto* Edit = D->findChild<QLineEdit*>("fileNameEdit");
    if (!Types || !Edit) return false;
    // MatchStartsWith lets Type be just the start of an entry, such as a name without its pattern
    // list.
    const int Want = Types->findText(QString::fromStdString(Type), Qt::MatchStartsWith);
    if (Want < 0) return false;
    Types->setFocus();
    // The type is stepped with arrow keys as a user would step it, so the dialog's own type change
    // runs. A key that moves nothing ends the attempt with false.
    while (Types->currentIndex() != Want) {
        const int Was = Types->currentIndex();
        QTest::keyClick(Types, Was < Want ? Qt::Key_Down : Qt::Key_Up);
        if (Types->currentIndex() == Was) return false;
    }
    // The name as pasted: typed keys would open the name completer, which takes the Enter.
    Edit->setFocus();
    Edit->setText(QString::fromStdString(Name));
    QPointer<QFileDialog> open(D);
    QTest::keyClick(Edit, Qt::Key_Return);
    // A dialog still shown after Return has refused the name.
    return !open || !open->isVisible();
}

std::vector<std::string> FileDialogTypes() {
    std::vector<std::string> R;
    auto* D = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
    auto* Types = D ? D->findChild<QComboBox*>("fileTypeCombo") : nullptr;
    // Empty when no file dialog is active.
    for (int i = 0; Types && i < Types->count(); ++i) R.push_back(Types->itemText(i).toStdString());
    return R;
}

std::string FileDialogType() {
    auto* D = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
    auto* Types = D ? D->findChild<QComboBox*>("fileTypeCombo") : nullptr;
    return Types ? Types->currentText().toStdString() : std::string();
}

bool ClickMenuBar(TQtFormView* V, const std::string& Caption) {
    auto* Bar = V ? V->findChild<QMenuBar*>() : nullptr;
    if (!Bar) return false;
    for (QAction* A : Bar->actions())
        if (A->text() == QString::fromStdString(Caption)) {
            // A real click opens that entry's menu; whatever follows needs events processed.
            QTest::mouseClick(Bar, Qt::LeftButton, Qt::NoModifier, Bar->actionGeometry(A).center());
            return true;
        }
    return false;
}

bool MouseMove(TQtFormView* V, const TControl* C, int X, int Y) {
    QWidget* To = W(V, C);
    if (!To) return false;
    const QPoint P(X, Y);
    QMouseEvent Move(QEvent::MouseMove, P, To->mapToGlobal(P), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(To, &Move);
    return true;
}

namespace {
// Where a user aims at a button-like widget: the mark of a check box or radio button,
// the middle of anything else.
QPoint AimOf(QWidget* Q) {
    // Only check boxes and radio buttons have a separate mark.
    if (!qobject_cast<QRadioButton*>(Q) && !qobject_cast<QCheckBox*>(Q)) return Q->rect().center();
    QStyleOptionButton Opt;
    Opt.initFrom(Q);
    const bool Radio = qobject_cast<QRadioButton*>(Q);
    return Q->style()
        ->subElementRect(Radio ? QStyle::SE_RadioButtonIndicator : QStyle::SE_CheckBoxIndicator, &Opt, Q)
        .center();
}

// The widget a user's pointer meets on the control: at its middle (its mark), or where
// none of the controls inside it covers it. The control is scrolled into view first.
QWidget* HitOf(TQtFormView* V, const TControl* C, QPoint& At) {
    QWidget* Q = W(V, C);
    if (!Q || !Q->isVisible()) return nullptr;
    // Every scroll area enclosing the control scrolls it into view, innermost first.
    for (QWidget* P = Q->parentWidget(); P; P = P->parentWidget())
        if (auto* S = qobject_cast<QScrollArea*>(P)) {
            S->ensureWidgetVisible(Q, 0, 0);
            QApplication::processEvents();
        }
    QWidget* Win = Q->window();
    auto Try = [&](QPoint Aim) -> QWidget* {
        const QPoint InWin = Q->mapTo(Win, Aim);
        QWidget* Hit = Win->childAt(InWin);
        // A hit counts only when it is the widget or one of its children and still maps back to C;
        // a child belonging to another control is a different target.
        if (!Hit || (Hit != Q && !Q->isAncestorOf(Hit)) || V->ControlOf(Hit) != C) return nullptr;
        // At is set only on success, in the hit widget's coordinates.
        At = Hit->mapFrom(Win, InWin);
        return Hit;
    };
    if (QWidget* Hit = Try(AimOf(Q))) return Hit;
    // Scans a 3-pixel grid from (1,1) until a point reaches the control itself: a 10x10 widget
    // tries x and y of 1, 4 and 7.
    for (int y = 1; y < Q->height(); y += 3)
        for (int x = 1; x < Q->width(); x += 3)
            if (QWidget* Hit = Try(QPoint(x, y))) return Hit;
    return nullptr;
}

// Unlike Pump, processes events once and then runs the after-event hook.
void Settle() {
    QApplication::processEvents();
    QtAfterEvent();
}
}  // namespace

bool UserClick(TQtFormView* V, const TControl* C) {
    QPoint At;
    QWidget* Hit = HitOf(V, C, At);
    if (!Hit) return false;
    // QTest sends press and release to the very child under the point, so the click lands as a
    // user's would.
    QTest::mouseClick(Hit, Qt::LeftButton, Qt::NoModifier, At);
    Settle();
    return true;
}

bool UserMove(TQtFormView* V, const TControl* C) {
    QPoint At;
    QWidget* Hit = HitOf(V, C, At);
    if (!Hit) return false;
    // The move goes to the exact child the pointer meets, at the same point a click would use.
    QMouseEvent Move(QEvent::MouseMove, At, Hit->mapToGlobal(At), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(Hit, &Move);
    Settle();
    return true;
}

bool UserDoubleClick(TQtFormView* V, const TControl* C) {
    QPoint At;
    QWidget* Hit = HitOf(V, C, At);
    if (!Hit) return false;
    QTest::mouseDClick(Hit, Qt::LeftButton, Qt::NoModifier, At);
    Settle();
    return true;
}

bool UserClickItem(TQtFormView* V, const TControl* C, int Index) {
    QWidget* Q = W(V, C);
    if (!Q || !Q->isVisible() || Index < 0) return false;
    if (auto* L = qobject_cast<QListWidget*>(Q)) {
        if (Index >= L->count()) return false;
        // Scrolled into view first, since the rect of an item outside the viewport lies off it.
        L->scrollToItem(L->item(Index));
        QTest::mouseClick(L->viewport(), Qt::LeftButton, Qt::NoModifier, L->visualItemRect(L->item(Index)).center());
        Settle();
        return true;
    }
    // Direct children only, unlike ClickGroupItem.
    const QList<QRadioButton*> Items = Q->findChildren<QRadioButton*>(Qt::FindDirectChildrenOnly);
    if (Index >= Items.size() || !Items[Index]->isVisible()) return false;
    QTest::mouseClick(Items[Index], Qt::LeftButton, Qt::NoModifier, AimOf(Items[Index]));
    Settle();
    return true;
}

bool UserMoveOverItem(TQtFormView* V, const TControl* C, int Index) {
    auto* L = qobject_cast<QListWidget*>(W(V, C));
    if (!L || !L->isVisible() || Index < 0 || Index >= L->count()) return false;
    L->scrollToItem(L->item(Index));
    const QPoint At = L->visualItemRect(L->item(Index)).center();
    QMouseEvent Move(QEvent::MouseMove, At, L->viewport()->mapToGlobal(At), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QApplication::sendEvent(L->viewport(), &Move);
    Settle();
    return true;
}

bool UserClickTab(TQtFormView* V, const TControl* C, int Index) {
    auto* T = qobject_cast<QTabWidget*>(W(V, C));
    // A visible tab bar is needed: without one, a user cannot choose a page.
    if (!T || !T->isVisible() || Index < 0 || Index >= T->count() || !T->tabBar()->isVisible()) return false;
    QTest::mouseClick(T->tabBar(), Qt::LeftButton, Qt::NoModifier, T->tabBar()->tabRect(Index).center());
    Settle();
    return true;
}

bool UserKey(TQtFormView* V, const TControl* C, const std::string& Key) {
    QWidget* Q = W(V, C);
    const QKeySequence S(QString::fromStdString(Key));
    if (!Q || !Q->isVisible() || S.isEmpty()) return false;
    QWidget* To = Q->focusProxy() ? Q->focusProxy() : Q;
    To->setFocus(Qt::MouseFocusReason);
    QApplication::processEvents();
    const QKeyCombination K = S[0];
    // If focus went elsewhere, the key goes where focus now is, as it would for a user.
    QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : To, K.key(), K.keyboardModifiers());
    Settle();
    return true;
}

bool TabFocus(TQtFormView* V, const TControl* C) {
    QWidget* Q = W(V, C);
    if (!Q || !Q->isVisible()) return false;
    QWidget* To = Q->focusProxy() ? Q->focusProxy() : Q;
    To->setFocus(Qt::TabFocusReason);
    Settle();
    // True only when the window's focus widget is now the target; a widget that refuses focus
    // gives false.
    return To->window()->focusWidget() == To;
}

void ActivateWindow(TQtFormView* V) {
    if (!V) return;
    V->activateWindow();
    Settle();
}

bool CurrentCell(TQtFormView* V, const TControl* C, int& Col, int& Row) {
    auto* T = qobject_cast<QTableWidget*>(W(V, C));
    // False without a current cell, and Col and Row are then left untouched.
    if (!T || !T->currentIndex().isValid()) return false;
    Col = T->currentColumn();
    Row = T->currentRow();
    return true;
}

int SelectedRow(TQtFormView* V, const TControl* C) {
    auto* L = qobject_cast<QListWidget*>(W(V, C));
    if (!L) return -1;
    const QList<QListWidgetItem*> Sel = L->selectedItems();
    // The row of the first selected item, or -1 with none.
    return Sel.isEmpty() ? -1 : L->row(Sel.first());
}

const TControl* FocusedControl(TQtFormView* V) {
    QWidget* F = V ? V->focusWidget() : nullptr;
    // Focus on the view itself means no control has it.
    return F && F != V ? V->ControlOf(F) : nullptr;
}

bool TypeIntoCell(TQtFormView* V, const TControl* C, int Col, int Row, const std::string& Text) {
    auto* T = qobject_cast<QTableWidget*>(W(V, C));
    if (!T || !T->isVisible() || Row < 0 || Col < 0 || Row >= T->rowCount() || Col >= T->columnCount()) return false;
    QTableWidgetItem* It = T->item(Row, Col);
    if (!It) return false;
    // A message box just answered may have left the window inactive: the user's click
    // makes it active again.
    T->activateWindow();
    QApplication::processEvents();
    T->scrollToItem(It);
    const QRect R = T->visualItemRect(It);
    // A click on a cell that was selected already opens its editor only once the
    // double-click time passed (a timer no test may wait for): a cell not selected is
    // clicked, and F2 opens the editor there and then, as a user opens it.
    T->clearSelection();
    QApplication::processEvents();
    QTest::mouseClick(T->viewport(), Qt::LeftButton, Qt::NoModifier, R.center());
    Settle();
    auto Focused = [T]() -> QWidget* { return T->window()->focusWidget() ? T->window()->focusWidget() : T; };
    const auto Editing = [&]() -> QLineEdit* {
        auto* Open = qobject_cast<QLineEdit*>(Focused());
        return Open && T->viewport()->isAncestorOf(Open) ? Open : nullptr;
    };
    // F2 is pressed only when the click did not already open an editor. Editing accepts only a
    // line edit inside this table's viewport.
    if (!Editing()) QTest::keyClick(T, Qt::Key_F2);
    QApplication::processEvents();
    QLineEdit* Open = Editing();
    if (!Open) return false;
    Open->selectAll();
    for (const QChar Ch : QString::fromStdString(Text)) {
        // Focused is asked again for each character, in case the editor changed while typing.
        QTest::keyClick(Focused(), Ch.toLatin1());
        QApplication::processEvents();
    }
    // Return commits the edit.
    QTest::keyClick(Focused(), Qt::Key_Return);
    Settle();
    return true;
}

TWidgetRect WidgetRectInWindow(TQtFormView* V, const TControl* C) {
    QWidget* Q = W(V, C);
    if (!Q) return {};
    // The offset from the window's contents origin, not from its frame.
    const QPoint P = Q->mapTo(Q->window(), QPoint(0, 0));
    return {P.x(), P.y(), Q->width(), Q->height()};
}

TWidgetRect WidgetRectOnScreen(TQtFormView* V, const TControl* C) {
    // A null control gives the view's frame in screen coordinates.
    if (!C) {
        if (!V) return {};
        const QRect R = V->frameGeometry();
        return {R.x(), R.y(), R.width(), R.height()};
    }
    QWidget* Q = W(V, C);
    if (!Q) return {};
    const QPoint P = Q->mapToGlobal(QPoint(0, 0));
    return {P.x(), P.y(), Q->width(), Q->height()};
}

void PlaceWindow(TQtFormView* V, int X, int Y, int Width, int Height) {
    if (!V) return;
    // A maximized window is restored first, so the move and resize take effect.
    if (V->isMaximized()) V->showNormal();
    V->move(X, Y);
    V->resize(Width, Height);
    QApplication::processEvents();
    QtAfterEvent();
}

bool BelongsOnlyTo(TQtFormView* V, TQtFormView* Owner) {
    if (!V || !Owner || !V->windowHandle() || !Owner->windowHandle()) return false;
    // Owned by Owner in the window system's sense, and not kept above all windows.
    return V->windowHandle()->transientParent() == Owner->windowHandle() &&
           !V->windowFlags().testFlag(Qt::WindowStaysOnTopHint);
}

TForm* ActiveModalForm() {
    // dynamic_cast gives null when the modal widget is not a form view, such as a message box or a
    // file dialog.
    auto* V = dynamic_cast<TQtFormView*>(QApplication::activeModalWidget());
    return V ? &V->Form : nullptr;
}

std::vector<std::string> SharedShortcuts(TQtFormView* V) {
    // Actions without a name or without a shortcut are ignored; names are grouped under the
    // shortcut's text.
    std::map<QString, QStringList> ByKey;
    for (QAction* A : V->findChildren<QAction*>())
        if (!A->shortcut().isEmpty() && !A->objectName().isEmpty())
            ByKey[A->shortcut().toString()].push_back(A->objectName());
    std::vector<std::string> Shared;
    // Gives, for example, "Save, Store: Ctrl+S" when two named actions share Ctrl+S.
    for (const auto& [Key, Names] : ByKey)
        if (Names.size() > 1) Shared.push_back((Names.join(", ") + ": " + Key).toStdString());
    return Shared;
}

// Caption and shortcut joined by "|", as "&Open|Ctrl+O"; empty when no action has the name.
std::string MenuItemShown(TQtFormView* V, const std::string& Name) {
    for (QAction* A : V ? V->findChildren<QAction*>() : QList<QAction*>())
        if (A->objectName() == QString::fromStdString(Name))
            return (A->text() + "|" + A->shortcut().toString()).toStdString();
    return {};
}

bool ClickMenuItem(TQtFormView* V, const std::string& Menu, const std::string& Caption) {
    auto* Bar = V ? V->findChild<QMenuBar*>() : nullptr;
    if (!Bar) return false;
    for (QAction* Top : Bar->actions()) {
        // Only the first top-level entry with that caption and a menu is tried.
        if (Top->text() != QString::fromStdString(Menu) || !Top->menu()) continue;
        QMenu* M = Top->menu();
        QTest::mouseClick(Bar, Qt::LeftButton, Qt::NoModifier, Bar->actionGeometry(Top).center());
        QApplication::processEvents();
        for (QAction* A : M->actions())
            if (A->text() == QString::fromStdString(Caption) && A->isVisible() && A->isEnabled()) {
                const QRect R = M->actionGeometry(A);
                // The menu must really have opened.
                if (R.isEmpty() || !M->isVisible()) return false;
                QTest::mouseClick(M, Qt::LeftButton, Qt::NoModifier, R.center());
                return true;
            }
        // With no matching item, the menu opened for the search is closed again.
        M->hide();
        return false;
    }
    return false;
}

TWindowRect WindowRect(TQtFormView* V) {
    // The frame geometry, which includes the title bar and borders.
    const QRect R = V->frameGeometry();
    return {R.left(), R.top(), R.width(), R.height()};
}

}  // namespace QtProbe
