#include "shell/ReadEnd.h"

#include "commands/TellFile.h"
#include "core/UniDraw.h"
#include "core/UniLog.h"
#include "formats/ReadResult.h"
#include "platform/Canvas.h"
#include "platform/Dialogs.h"

namespace {

// While it lives the screen shows the drawing as it was: the drawing area paints on
// behind it (a repaint running shows the picture from before it), so that a job or an
// import taken back at the work's end never flashes on the screen.
struct TPictureHeld {
    TCanvas* const C = MainCanvas;
    TPictureHeld() {
        if (C) C->BeginDraw();
    }
    ~TPictureHeld() {
        if (C) C->EndDraw();
    }
    TPictureHeld(const TPictureHeld&) = delete;
    TPictureHeld& operator=(const TPictureHeld&) = delete;
};

}  // namespace

TReadEnded EndReading(std::optional<TWork>& Work, const TReadResult& R, const TReadEnd& E) {
    bool takenBack = false;
    if (E.Read) {
        TPictureHeld held;
        E.PutIn();
        // A last look at the input, the bar on the screen and the picture the one from
        // before: an Escape up to now takes the work back, and the job or import taken
        // back never shows. What is kept is decided here, and it is kept (with what that
        // repaints) under the bar.
        takenBack = Work->LastLook() && E.CanTakeBack && E.TakeBack();
        if (!takenBack && E.Keep) E.Keep();
    }
    // The picture, the result or the drawing as it was, goes to the screen as the bar
    // goes: no wait follows with the bar gone and the old picture shown, and an Escape up
    // to then is the work's (it does nothing once the result is kept).
    Work->End();
    Work.reset();
    if (takenBack) {
        WriteLog(E.TakenBackLog);
        ShowMessage(E.TakenBackText);
        return TReadEnded::TakenBack;
    }
    TellRead(R);
    return E.Read ? TReadEnded::Kept : TReadEnded::NotRead;
}
