// Long work in the real window as a test drives it, by the work's own steps: every step
// is shown (the clock is held and each showing moves it on by the display's interval,
// so neither the machine's speed nor a threshold of time decides what the test sees),
// the window's bar and label are recorded at each showing of the work the test follows,
// and Escape is pressed in the window at the showing the test chose: the key comes as
// an event that the window's own display takes while it shows the bar.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "core/WorkProgress.h"
#include "platform/Clock.h"
#include "platform/Controls.h"
#include "platform/qt/QtProbe.h"
#include "shell/Main.h"

class TWindowWork {
public:
    explicit TWindowWork(TQtFormView* View) : Window(WorkShow), View(View) {
        Me() = this;
        FixClock(TDateTimeParts{});
        WorkShowAfterMs = 0;
        WorkShow = &Show;
    }
    ~TWindowWork() {
        WorkShow = Window;
        WorkShowAfterMs = 1000;
        ReleaseClock();
        Me() = nullptr;
    }
    TWindowWork(const TWindowWork&) = delete;
    TWindowWork& operator=(const TWindowWork&) = delete;

    // The work whose showings are recorded (its text in the bar, "OFFSET" ...); the
    // records start again.
    void Follow(const std::string& Text) {
        Followed = Text;
        Bar.clear();
        Labels.clear();
    }
    // Escape pressed at the first showing of the followed work whose bar stands at From
    // percent or more (once; Pressed tells whether it was).
    void EscapeFrom(int From) {
        EscapeAt = From;
        Pressed = false;
    }
    // Where the bar stood and what its label said at each showing of the followed work.
    std::vector<int> Bar;
    std::vector<std::string> Labels;
    bool Pressed = false;

private:
    static TWindowWork*& Me() {
        static TWindowWork* M = nullptr;
        return M;
    }
    static bool Show(int Percent, const std::string& Text) {
        TWindowWork& W = *Me();
        if (Percent >= 0) AdvanceClock(100);  // the next step is shown too
        const bool Ours = Percent >= 0 && Text == W.Followed;
        if (Ours && W.EscapeAt >= 0 && Percent >= W.EscapeAt) {
            W.EscapeAt = -1;
            W.Pressed = true;
            // Delivered while the window's display takes the events of its showing.
            TQtFormView* V = W.View;
            QtProbe::After(0, [V] { QtProbe::WindowKey(V, "Escape"); });
        }
        const bool Asked = W.Window(Percent, Text);
        if (Ours && MainForm) {
            if (auto* B = dynamic_cast<TProgressBar*>(MainForm->FindComponent("RzProgressBar1")))
                W.Bar.push_back(B->Position);
            if (auto* L = dynamic_cast<TLabel*>(MainForm->FindComponent("LabProgress"))) W.Labels.push_back(L->Caption);
        }
        return Asked;
    }
    TWorkShow Window;
    TQtFormView* View;
    std::string Followed;
    int EscapeAt = -1;
};
