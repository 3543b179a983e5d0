/*
 * Checks a shown form window for layout faults and drives it through the states a user can reach.
 * QtOpenForInspection shows a form as a real show would. QtWalkFormStates then visits the form as
 * shown and each other tab page, optionally again with hidden controls made visible, calling a
 * visitor for each state; it answers message boxes on a timer and restores pages and visibility at
 * the end. QtLayoutFaults and QtSaveFormPictures are two such visitors: the first collects fault
 * lines through FaultsOfShown, deduplicated across states by one shared set, and the second saves
 * a picture per state.
 */
#include "platform/qt/QtLayoutCheck.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QLayout>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QTimer>
#include <QToolButton>
#include <map>
#include <set>

#include "platform/qt/QtFormView.h"
#include "platform/qt/QtResponder.h"

namespace {
// Runs events for about 60 ms rather than once, so the layouts, resizes and repaints queued by a
// show or a page switch have time to happen.
void Settle() {
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < 60) QApplication::processEvents(QEventLoop::AllEvents, 10);
}

// The prefix of every fault line, as "Form.Control: ".
std::string Where(const TForm& F, const TControl* C) { return F.Name + "." + C->Name + ": "; }

// The room a caption needs beside what it is drawn on.
int TextWidth(const QWidget* W, const QString& S) {
    // The widest line of a multi-line caption: "ab\ncdef" gives the advance of "cdef".
    int Wd = 0;
    for (const QString& Line : S.split('\n')) Wd = std::max(Wd, W->fontMetrics().horizontalAdvance(Line));
    return Wd;
}
// One font height per line: two newlines give three heights.
int TextHeight(const QWidget* W, const QString& S) { return W->fontMetrics().height() * int(S.count('\n') + 1); }

// Captions that do not fit their control.
void CaptionFaults(const TForm& F, const TControl* C, QWidget* W, std::vector<std::string>& Out) {
    // The +1 in the comparisons below tolerates a one-pixel rounding difference between a hint and
    // the real size.
    const QSize Sz = W->size();
    auto Fault = [&](const char* What) { Out.push_back(Where(F, C) + What); };
    if (auto* L = qobject_cast<QLabel*>(W)) {
        if (L->text().isEmpty()) return;
        if (L->wordWrap()) {
            // A wrapped label is clipped only when the height it needs at its present width
            // exceeds the height it has.
            if (L->heightForWidth(Sz.width()) > Sz.height() + 1) Fault("caption clipped (too low)");
        } else {
            const QSize H = L->sizeHint();
            if (H.width() > Sz.width() + 1) Fault("caption clipped (too narrow)");
            if (H.height() > Sz.height() + 1) Fault("caption clipped (too low)");
        }
    } else if (qobject_cast<QCheckBox*>(W) || qobject_cast<QRadioButton*>(W)) {
        auto* B = static_cast<QAbstractButton*>(W);
        if (B->text().isEmpty()) return;
        // The hint of a check box or radio button includes its mark, so the hint's width is
        // compared rather than the text's.
        if (B->sizeHint().width() > Sz.width() + 1) Fault("caption clipped (too narrow)");
        if (TextHeight(W, B->text()) > Sz.height()) Fault("caption clipped (too low)");
    } else if (qobject_cast<QPushButton*>(W) || qobject_cast<QToolButton*>(W)) {
        auto* B = static_cast<QAbstractButton*>(W);
        if (B->text().isEmpty() || !B->icon().isNull()) return;
        // Push and tool buttons are measured by bare text width plus a 4-pixel allowance.
        if (TextWidth(W, B->text()) + 4 > Sz.width()) Fault("caption clipped (too narrow)");
        if (TextHeight(W, B->text()) > Sz.height()) Fault("caption clipped (too low)");
    } else if (auto* G = qobject_cast<QGroupBox*>(W)) {
        // A title needs 12 pixels beyond its text.
        if (!G->title().isEmpty() && TextWidth(W, G->title()) + 12 > Sz.width()) Fault("title clipped");
        // A group laying out its own items (a radio group) must hold them all.
        if (G->layout() && G->layout()->count() > 0) {
            // minimumSizeHint of a group with a layout covers all its items and its frame.
            const QSize M = G->minimumSizeHint();
            if (M.height() > Sz.height() + 1 || M.width() > Sz.width() + 1) Fault("items do not fit the group");
        }
    }
}

// A short table (a report, a pad list) is read at a glance: it shows every row without
// scrolling and no cell's text is cut by its column. Longer lists scroll; their headings
// are not cut either.
constexpr int ShortTableRows = 12;
void GridFaults(const TForm& F, const TControl* C, QWidget* W, std::vector<std::string>& Out) {
    auto* T = qobject_cast<QTableWidget*>(W);
    if (!T) return;
    auto Fault = [&](const std::string& What) { Out.push_back(Where(F, C) + What); };
    // Any range on the vertical scroll bar means rows are hidden: 5 rows in a box tall enough for
    // 4 give a maximum above 0.
    if (T->rowCount() > 0 && T->rowCount() <= ShortTableRows && T->verticalScrollBar()->maximum() > 0)
        Fault("grid scrolls its " + std::to_string(T->rowCount()) + " rows");
    if (T->horizontalScrollBar()->maximum() > 0 && T->columnCount() <= ShortTableRows)
        Fault("grid scrolls sideways");
    // Every cell of a short table, the heading row of a long list.
    const int Rows = T->rowCount() <= ShortTableRows ? T->rowCount() : std::min(1, T->rowCount());
    const QFontMetrics M = T->fontMetrics();
    for (int c = 0; c < T->columnCount(); ++c) {
        // Hidden and near-zero columns carry no readable text to cut.
        if (T->isColumnHidden(c) || T->columnWidth(c) < 4) continue;
        for (int r = 0; r < Rows; ++r) {
            const QTableWidgetItem* It = T->item(r, c);
            if (!It || It->text().isEmpty()) continue;
            // The text plus a 6-pixel allowance must fit within the column width.
            if (M.horizontalAdvance(It->text()) + 6 > T->columnWidth(c)) {
                Fault("cell text cut (column " + std::to_string(c) + ", row " + std::to_string(r) + ": \"" +
                      It->text().toStdString() + "\")");
                // One fault per column: the first cut cell names it.
                break;
            }
        }
    }
}

// A panel placed over its siblings on purpose must paint a background, or what lies
// under it shows through its contents.
bool OverWithoutBackground(const std::pair<const TControl*, QWidget*>& Top,
                           const std::pair<const TControl*, QWidget*>& Under) {
    const TControl* C = Top.first;
    // Only a stacked panel that holds child widgets can be at fault; an empty panel or an
    // unstacked one never is.
    if (!C->Stacked || !dynamic_cast<const TPanel*>(C) || Top.second->findChildren<QWidget*>().isEmpty()) return false;
    // A panel with its own colour or with autoFillBackground paints over what lies under it.
    return Top.second->geometry().intersects(Under.second->geometry()) && !Top.second->autoFillBackground() &&
           C->Color == clDefault;
}

bool Alternatives(const TControl* A, const TControl* B, const std::set<const TControl*>& Revealed) {
    // Exactly the same non-empty rectangle, with at least one of the two revealed by the walk. Two
    // controls placed the same from the start still count as overlapping.
    return (Revealed.count(A) || Revealed.count(B)) && A->Width > 0 && A->Height > 0 && A->Left == B->Left &&
           A->Top == B->Top && A->Width == B->Width && A->Height == B->Height;
}

// Revealed: the controls the walk showed. Two controls the form puts in the very same
// place, one of them shown later, are alternatives: a choice shows one and hides the
// other.
void FaultsOfShown(TQtFormView* V, const std::set<const TControl*>& Revealed, std::set<std::string>& Seen,
                   std::vector<std::string>& Out) {
    const TForm& F = V->Form;
    // Siblings are grouped by parent widget, because only widgets that share a parent are compared
    // for overlap.
    std::map<QWidget*, std::vector<std::pair<const TControl*, QWidget*>>> ByParent;
    for (TControl* C : F.Components()) {
        QWidget* W = V->WidgetOf(C);
        // Pages are skipped, since a tab widget puts every page in the same place.
        if (!W || dynamic_cast<TTabSheet*>(C) || !W->isVisibleTo(V) || !W->parentWidget()) continue;
        // A widget whose parent is hidden is not on screen, though the view itself counts as
        // shown.
        if (!W->parentWidget()->isVisibleTo(V) && W->parentWidget() != V) continue;
        std::vector<std::string> Found;
        // rect() is in the parent's own coordinates, as is the child's geometry(), so the two
        // compare directly.
        const QRect Client = W->parentWidget()->rect();
        if (!Client.contains(W->geometry())) Found.push_back(Where(F, C) + "outside its parent's client area");
        // A titled group's children sit below its title.
        if (auto* G = qobject_cast<QGroupBox*>(W->parentWidget()->parentWidget());
            G && !G->title().isEmpty() && !G->layout() && W->y() < G->fontMetrics().height())
            Found.push_back(Where(F, C) + "overlaps its group's title");
        if (W->width() <= 0 || W->height() <= 0) Found.push_back(Where(F, C) + "has no size");
        CaptionFaults(F, C, W, Found);
        GridFaults(F, C, W, Found);
        // A preview shows something (the drawing area is a backdrop, not a preview).
        if (dynamic_cast<TPaintBox*>(C) && !C->Stacked && QtInkPixels(W->grab().toImage()) == 0)
            Found.push_back(Where(F, C) + "preview paints nothing");
        // Seen spans all states of the walk, so a fault found on several pages is reported once.
        for (auto& S : Found)
            if (Seen.insert(S).second) Out.push_back(S);
        // Every widget that passed the visibility filter takes part in the overlap check, whether
        // or not it had faults.
        ByParent[W->parentWidget()].push_back({C, W});
    }
    // Each unordered pair is taken once. The background check runs in both directions, since
    // either control may be the panel on top.
    for (auto& [P, Kids] : ByParent)
        for (size_t i = 0; i < Kids.size(); ++i)
            for (size_t j = i + 1; j < Kids.size(); ++j)
                if (OverWithoutBackground(Kids[i], Kids[j]) || OverWithoutBackground(Kids[j], Kids[i])) {
                    std::string S = Where(F, Kids[i].first) + "drawn over " + Kids[j].first->Name + " without a background";
                    if (Seen.insert(S).second) Out.push_back(S);
                } else if (!Kids[i].first->Stacked && !Kids[j].first->Stacked &&
                    !Alternatives(Kids[i].first, Kids[j].first, Revealed) &&
                    Kids[i].second->geometry().intersects(Kids[j].second->geometry())) {
                    // Plain overlap is reported only between unstacked controls that are not
                    // alternatives.
                    std::string S = Where(F, Kids[i].first) + "overlaps " + Kids[j].first->Name;
                    if (Seen.insert(S).second) Out.push_back(S);
                }
}
}  // namespace

// Counts each colour's pixels and subtracts the largest count: a 10x10 picture with 90 pixels of
// one colour and 10 of others gives 10. An empty picture gives 0.
int QtInkPixels(const QImage& Img) {
    std::map<QRgb, int> Count;
    for (int y = 0; y < Img.height(); ++y)
        for (int x = 0; x < Img.width(); ++x) ++Count[Img.pixel(x, y)];
    int Most = 0, All = 0;
    for (auto& [C, N] : Count) Most = std::max(Most, N), All += N;
    return All - Most;
}

void QtPlaceDialog(TQtFormView* V, TQtFormView* MainView) {
    TForm& F = V->Form;
    // A form with a non-zero Left or Top keeps its own position, so 0,0 means centring.
    if (F.Left || F.Top) {
        V->move(F.Left, F.Top);
        return;
    }
    QRect Around;
    // Centred on the main window when it is shown and is not this window, otherwise on the
    // screen's available area; with neither, the window stays where it is.
    if (MainView && MainView != V && MainView->isVisible())
        Around = MainView->frameGeometry();
    else if (QScreen* S = V->screen())
        Around = S->availableGeometry();
    if (!Around.isValid()) return;
    QRect R = V->frameGeometry();
    R.moveCenter(Around.center());
    if (QScreen* S = V->screen()) {
        const QRect A = S->availableGeometry();
        // Clamped into the available area: a window 300 wide centred at x=50 on an area starting
        // at 0 has its left at -100 and ends at 0. A window wider than the area keeps its left at
        // the area's left.
        R.moveLeft(std::max(A.left(), std::min(R.left(), A.right() + 1 - R.width())));
        R.moveTop(std::max(A.top(), std::min(R.top(), A.bottom() + 1 - R.height())));
    }
    V->move(R.topLeft());
}

TQtFormView* QtOpenForInspection(TQtResponder& R, TForm& F) {
    TQtFormView* V = R.ViewOf(F);
    // DoShow runs the form's show handling, which may hide the form or set a modal result; either
    // way there is nothing to inspect.
    F.DoShow();
    if (!F.Visible || F.ModalResult != mrNone) return nullptr;
    // The widgets take the form's properties before placing, since the dialog is centred by its
    // frame size.
    V->SyncToWidgets();
    if (&F != R.MainForm) QtPlaceDialog(V, R.MainForm ? R.ViewOf(*R.MainForm) : nullptr);
    V->show();
    // Settle, run the after-event hook, settle again: whatever the hook changes is laid out before
    // the caller looks.
    Settle();
    QtAfterEvent();
    Settle();
    return V;
}

void QtCloseInspected(TQtResponder& R, TForm& F) {
    // A result the form set while it was inspected is cleared before hiding.
    F.ModalResult = mrNone;
    F.Hide();
    R.HideForm(F);
    Settle();
}

std::vector<std::string> QtLayoutFaults(TQtFormView* V, bool ShownLater) {
    std::vector<std::string> Out;
    std::set<std::string> Seen;
    // The page name and the Later flag are not needed, because every visited state is checked
    // alike.
    QtWalkFormStates(V, [&](const std::string&, bool, const std::set<const TControl*>& Revealed) {
        FaultsOfShown(V, Revealed, Seen, Out);
    }, ShownLater);
    return Out;
}

namespace {
// A page control's state before the walk: its widget, its current index, and whether it was
// visible then.
struct TPages {
    QTabWidget* W;
    int Was;
    bool Shown;  // its pages show in the form as it shows
};

// Brings the pages holding W to the front, the outermost first.
void FrontPagesHolding(QWidget* W, QWidget* Top) {
    // The chain is gathered inner to outer while climbing parents and applied in reverse, since an
    // inner page control is not visible until the outer page holding it is current.
    std::vector<std::pair<QTabWidget*, QWidget*>> Chain;
    for (QWidget* A = W; A && A != Top; A = A->parentWidget()) {
        QWidget* Stack = A->parentWidget();
        // A page sits in the tab widget's internal stacked widget, so the tab widget is the page's
        // grandparent.
        auto* T = qobject_cast<QTabWidget*>(Stack ? Stack->parentWidget() : nullptr);
        if (T && T->indexOf(A) >= 0) Chain.push_back({T, A});
    }
    for (auto It = Chain.rbegin(); It != Chain.rend(); ++It)
        if (It->first->currentWidget() != It->second) It->first->setCurrentWidget(It->second);
}

// Shows every control the form hides now (pages and menus excepted) and adds it to
// Revealed; false when there was none.
bool ShowHidden(TQtFormView* V, std::set<const TControl*>& Revealed) {
    bool Any = false;
    for (TControl* C : V->Form.Components()) {
        // Controls marked NeverShown, those without widgets, pages, and menu items stay as they
        // are.
        if (C->Visible || C->NeverShown || !V->WidgetOf(C) || dynamic_cast<TTabSheet*>(C) || dynamic_cast<TMenuItem*>(C) ||
            dynamic_cast<TMainMenu*>(C) || dynamic_cast<TPopupMenu*>(C))
            continue;
        // The form's Visible is set rather than the widget's, so SyncToWidgets applies it as the
        // form would.
        C->Visible = true;
        Revealed.insert(C);
        Any = true;
    }
    if (Any) {
        V->SyncToWidgets();
        Settle();
    }
    return Any;
}
}  // namespace

std::vector<std::string> QtWalkFormStates(TQtFormView* V, const TFormStateVisit& Visit, bool ShownLater) {
    // A message box would wait for a person: it is noted and answered.
    std::vector<std::string> Messages;
    std::string State;
    QTimer Answer;
    // Polled every 20 ms, so it also fires inside the nested loop of a modal box that a handler
    // opened.
    QObject::connect(&Answer, &QTimer::timeout, &Answer, [&] {
        auto* Box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!Box) return;
        Messages.push_back(V->Form.Name + "." + State + ": " + Box->text().toStdString());
        // The default button if there is one, otherwise the escape button, otherwise reject; the
        // text was recorded first under the current page name.
        if (QAbstractButton* B = Box->defaultButton() ? Box->defaultButton() : Box->escapeButton()) B->click();
        else Box->reject();
    });
    Answer.start(20);
    std::vector<TPages> Tabs;
    std::map<const QWidget*, std::string> PageName;
    // Visibility before the walk, restored for every revealed control at the end.
    std::map<const TControl*, bool> WasVisible;
    for (TControl* C : V->Form.Components()) {
        WasVisible[C] = C->Visible;
        QWidget* W = V->WidgetOf(C);
        // Shown records whether the tab widget was visible when the walk began; a visible one's
        // current page is already covered by the first visit.
        if (auto* T = qobject_cast<QTabWidget*>(W)) Tabs.push_back({T, T->currentIndex(), T->isVisibleTo(V)});
        if (dynamic_cast<TTabSheet*>(C) && W) PageName[W] = C->Name;
    }
    std::set<const TControl*> Revealed;
    // State is cleared so that a box raised while restoring carries no page name.
    auto Restore = [&] {
        State.clear();
        for (const TPages& T : Tabs) T.W->setCurrentIndex(T.Was);
        Settle();
    };
    // Two passes: the form as shown, then with hidden controls revealed. The second pass is
    // skipped when ShownLater is false or nothing was hidden.
    for (bool Later : {false, true}) {
        // A page's handlers may hide controls again: each state shows them anew.
        if (Later && (!ShownLater || !ShowHidden(V, Revealed))) break;
        Visit("", Later, Revealed);
        for (const TPages& T : Tabs) {
            for (int i = 0; i < T.W->count(); ++i) {
                // The page current at first was visited with the empty name, unless its tab widget
                // was hidden then.
                if (T.Shown && i == T.Was) continue;
                // Outer pages come to the front first. If T.W still cannot be seen, none of its
                // pages can be, and the rest are skipped.
                FrontPagesHolding(T.W, V);
                if (!T.W->isVisibleTo(V)) break;
                // State is set before the switch, because the switch runs the page's handlers,
                // which may raise a message box.
                State = PageName[T.W->widget(i)];
                T.W->setCurrentIndex(i);
                Settle();
                // Controls that a page's handlers hid again are shown anew before the visit.
                if (Later) ShowHidden(V, Revealed);
                Visit(PageName[T.W->widget(i)], Later, Revealed);
            }
            // Every tab widget is put back after each one is walked, so each page control is
            // walked with the others at their first pages.
            Restore();
        }
    }
    if (!Revealed.empty()) {
        // Only revealed controls are reset. The const_cast is needed because the set holds const
        // pointers.
        for (const TControl* C : Revealed) const_cast<TControl*>(C)->Visible = WasVisible[C];
        V->SyncToWidgets();
        Settle();
    }
    return Messages;
}

bool QtSaveFormPicture(TQtFormView* V, const std::string& PngFile) {
    // grab renders the widget into a pixmap, so the picture needs no screen capture.
    return V->grab().save(QString::fromStdString(PngFile), "PNG");
}

std::vector<std::string> QtSaveFormPictures(TQtFormView* V, const std::string& Stem, std::vector<std::string>& Failed,
                                            std::vector<std::string>& Messages) {
    std::vector<std::string> Written;
    Messages = QtWalkFormStates(V, [&](const std::string& Page, bool Later, const std::set<const TControl*>&) {
        // For Stem "out", page "Pen" and Later this gives "out.Pen.later.png"; the first state
        // gives "out.png".
        const std::string File = Stem + (Page.empty() ? "" : "." + Page) + (Later ? ".later" : "") + ".png";
        (QtSaveFormPicture(V, File) ? Written : Failed).push_back(File);
    });
    return Written;
}
