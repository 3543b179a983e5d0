// Long work in the real window as a test drives it, by the work's own steps: every step
// is shown (the clock is held and each showing moves it on by the display's interval,
// so neither the machine's speed nor a threshold of time decides what the test sees),
// the window's bar and label are recorded at each showing of the work the test follows,
// and Escape is pressed in the window at the showing the test chose: the key comes as
// an event that the window's own display takes while it shows the bar.
#pragma once
#include <string>
#include <vector>

#include "core/WorkProgress.h"
#include "platform/Clock.h"
#include "platform/Controls.h"
#include "platform/qt/QtProbe.h"
#include "shell/Main.h"
#include "support/WindowOver.h"

class TWindowWork : public TWindowOver {
public:
    explicit TWindowWork(TQtFormView* View) : View(View) {
        FixClock(TDateTimeParts{});
        WorkShowAfterMs = 0;
    }
    ~TWindowWork() override {
        WorkShowAfterMs = 1000;
        ReleaseClock();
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

    // The window's own display, watched.
    bool ShowWork(int Percent, const std::string& Text) override {
        if (Percent >= 0) AdvanceClock(100);  // the next step is shown too
        const bool Ours = Percent >= 0 && Text == Followed;
        if (Ours && EscapeAt >= 0 && Percent >= EscapeAt) {
            EscapeAt = -1;
            Pressed = true;
            // Delivered while the window's display takes the events of its showing.
            TQtFormView* V = View;
            QtProbe::After(0, [V] { QtProbe::WindowKey(V, "Escape"); });
        }
        const bool Asked = TWindowOver::ShowWork(Percent, Text);
        if (Ours && MainForm) {
            if (auto* B = dynamic_cast<TProgressBar*>(MainForm->FindComponent("RzProgressBar1"))) Bar.push_back(B->Position);
            if (auto* L = dynamic_cast<TLabel*>(MainForm->FindComponent("LabProgress"))) Labels.push_back(L->Caption);
        }
        return Asked;
    }

private:
    TQtFormView* View;
    std::string Followed;
    int EscapeAt = -1;
};
