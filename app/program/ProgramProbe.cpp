// The parts of QtProbe.h that drive the real program.
#include "platform/qt/QtProbe.h"

#include "app/program/QtProgram.h"
#include "platform/qt/QtFormView.h"
#include "platform/qt/QtIcons.h"
#include "platform/qt/QtLayoutCheck.h"
#include "shell/Main.h"
#include "shell/MainMenus.h"

namespace QtProbe {

// Writes the toolbar pictures into Dir through PaintIconFiles and passes on its result.
bool PaintIcons(const std::string& Dir) { return PaintIconFiles(Dir, ToolbarPictureFiles()); }

// Defined here, where TQtProgram is a complete type, so the header can hold TProgramPtr without
// including the program.
void TProgramDeleter::operator()(TQtProgram* P) const { delete P; }

// StartWizard keeps its default of true, so the started program follows the program folder's
// settings.
TProgramPtr StartProgram(const std::string& ProgramFile, const std::vector<std::string>& Args) {
    TProgramPtr P(new TQtProgram);
    P->Start(ProgramFile, Args);
    return P;
}

TMainForm& MainOf(TQtProgram& P) { return *P.Main; }

TQtFormView* WindowViewOf(TQtProgram& P) { return P.Window->View; }

TQtFormView* FormViewOf(TQtProgram& P, TForm& F) { return P.Responder.ViewOf(F); }

// Opened is false, and the list empty, when the form gives no view on showing; the form is closed
// once it has been checked.
std::vector<std::string> LayoutFaults(TQtProgram& P, TForm& F, bool& Opened, bool ShownLater) {
    TQtFormView* V = QtOpenForInspection(P.Responder, F);
    Opened = V != nullptr;
    if (!V) return {};
    std::vector<std::string> Faults = QtLayoutFaults(V, ShownLater);
    QtCloseInspected(P.Responder, F);
    return Faults;
}

// Each form opened here should be closed with CloseForm.
TQtFormView* OpenForm(TQtProgram& P, TForm& F) { return QtOpenForInspection(P.Responder, F); }

void CloseForm(TQtProgram& P, TForm& F) { QtCloseInspected(P.Responder, F); }

int NativeTimerInterval(TQtProgram& P, const TTimer& T) { return P.Responder.NativeInterval(T); }

bool TickNativeTimer(TQtProgram& P, TTimer& T) { return P.Responder.NativeTick(T); }

}  // namespace QtProbe
