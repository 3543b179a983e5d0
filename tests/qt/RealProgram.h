// The real program started on the offscreen platform from a laid-out program folder,
// and the modal windows it opens answered from the event loop, for the tests that drive
// it through Qt's own widgets.
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "cam/CamOpList.h"
#include "core/Glob.h"
#include "core/MainVars.h"
#include "core/ObjRecords.h"
#include "core/UniPline.h"
#include "platform/Forms.h"
#include "platform/qt/QtProbe.h"
#include "shell/Main.h"
#include "shell/ProgramFolder.h"
#include "support/Fixture.h"

class RealProgramTest : public KestrilonTest {
protected:
    void SetUp() override {
        KestrilonTest::SetUp();
        OwnApp = QtProbe::EnsureApp();
        ASSERT_TRUE(WriteProgramFolderFiles(Dir()));
        // The tests start at the empty drawing; those about the wizard switch it on.
        ASSERT_TRUE(SwitchWizardOff());
        BeforeStart();
        ASSERT_TRUE(QtProbe::PaintIcons(Dir() + "/Img"));
        Program = QtProbe::StartProgram(Dir() + "/kestrilon", StartArgs());
        F = &QtProbe::MainOf(*Program);
        View = QtProbe::WindowViewOf(*Program);
        ASSERT_TRUE(QtProbe::PumpUntil([&] { return QtProbe::StartupDone(View); }));
    }
    // The program's command-line arguments.
    virtual std::vector<std::string> StartArgs() const { return {}; }
    // What the test puts into the laid-out program folder before the program starts.
    virtual void BeforeStart() {}
    void TearDown() override {
        *Alive = false;
        if (Program) {
            MainVars.FileSaved = true;
            F->Close();
            QtProbe::Pump(50);
            Program.reset();
        }
        QtProbe::RunDeferredDeletes();
        if (OwnApp) QtProbe::EndApp();
        KestrilonTest::TearDown();
    }
    // Once the modal window of form Name is the active one, Answer runs with its window
    // (from the event loop, so the call that opened it may be waiting in its modal loop).
    void WhenModal(const std::string& Name, std::function<void(TQtFormView*)> Answer, int Tries = 200) {
        QtProbe::After(50, [this, Name, Answer = std::move(Answer), Tries, A = Alive]() mutable {
            if (!*A) return;
            TForm* M = QtProbe::ActiveModalForm();
            if (M && M->Name == Name) return Answer(QtProbe::FormViewOf(*Program, *M));
            if (Tries > 0) WhenModal(Name, std::move(Answer), Tries - 1);
        });
    }
    // Once Form is the active modal window, Step runs with its window: a click queued by
    // a fixed delay could come before a loaded machine has shown the dialog, and then
    // nothing would ever close it.
    void WhenShown(TForm& Form, std::function<void(TQtFormView*)> Step) {
        When([&Form] { return QtProbe::ActiveModalForm() == &Form; },
             [this, &Form, Step] { Step(QtProbe::FormViewOf(*Program, Form)); });
    }
    // Runs Step from the event loop once Ready holds (polling), while the test goes on
    // into a modal window; nothing runs after the test ended.
    void When(std::function<bool()> Ready, std::function<void()> Step) { PollUntil(Alive, Ready, Step); }
    static void PollUntil(std::shared_ptr<bool> Live, std::function<bool()> Ready, std::function<void()> Step) {
        QtProbe::After(50, [=] {
            if (!*Live) return;
            if (Ready()) return Step();
            PollUntil(Live, Ready, Step);
        });
    }
    // Count contours "Kontura1".., each of a rectangle on the drawing layer (returned, in
    // order) with one path on layer 1, 30 mm apart, in the operations list.
    static std::vector<TObjHeader*> ContoursInList(int Count) {
        std::vector<TObjHeader*> Sources;
        Glob.TabLayer[1].Show = Glob.TabLayer[LayerOrig].Show = true;
        for (int n = 0; n < Count; ++n) {
            const Extended x = 30.0L * n;
            EnPline.RectangleAdd(Osy{x, 0}, Osy{x + 20, 10}, LayerOrig, MainVars.DataStart, MainVars.DataEnd);
            Sources.push_back(MainVars.DataEnd);
            EnPline.RectangleAdd(Osy{x - 1, -1}, Osy{x + 21, 11}, 1, MainVars.DataStart, MainVars.DataEnd);
            TCamOp& Op = OpList.Cam[n];
            Op.Name = "Kontura" + std::to_string(n + 1);
            Op.OpType = OpTypeContour;
            Op.MasterOp = -1;
            Op.La1 = 1;
            CamOpAddParent(Sources.back(), n);
            CamOpAddChild(MainVars.DataEnd, n);
        }
        OpList.CamCnt = Count;
        return Sources;
    }
    TForm* FormNamed(const std::string& Name) const {
        for (TForm* Fm : LiveForms())
            if (Fm->Name == Name) return Fm;
        return nullptr;
    }
    bool OwnApp = false;
    QtProbe::TProgramPtr Program;
    TMainForm* F = nullptr;
    TQtFormView* View = nullptr;
    // Answers still waiting on timers touch nothing once the test is over.
    std::shared_ptr<bool> Alive = std::make_shared<bool>(true);
};
