// The real window with a watch over its display (TWatch: a TWindowOver with a View),
// the clock held, for tests that press Escape in long work at a moment counted by the
// work's own showings; the file dialog is answered from the event loop.
#pragma once
#include <memory>
#include <string>

#include "RealProgram.h"
#include "platform/Clock.h"

template <class TWatch>
class TEscapeFixture : public RealProgramTest {
protected:
    void SetUp() override {
        RealProgramTest::SetUp();
        FixClock(TDateTimeParts{});
        Watch = std::make_unique<TWatch>();
        Watch->View = View;
    }
    void TearDown() override {
        Watch.reset();
        ReleaseClock();
        RealProgramTest::TearDown();
    }
    // The file dialog on top answered with File of the file type Type, tried again from
    // the event loop until it shows; Escape queued at once when Queue (the user pressed
    // it right after the dialog's Return).
    void AnswerFile(const std::string& Type, const std::string& File, bool Queue, int Tries = 1200) {
        QtProbe::After(50, [this, Type, File, Queue, Tries, A = Alive] {
            if (!*A) return;
            if (QtProbe::AnswerFileDialog(Type, File)) {
                if (Queue) QtProbe::QueueWindowKey(View, "Escape");
            } else if (Tries > 0) {
                AnswerFile(Type, File, Queue, Tries - 1);
            }
        });
    }
    // Commands the command line cancelled, as its history keeps them.
    size_t Cancelled() const {
        size_t n = 0;
        for (const std::string& L : F->HistoryList()) n += L.find(" CANCEL") != std::string::npos;
        return n;
    }
    std::unique_ptr<TWatch> Watch;
};
