// The direction flags are recomputed for every polyline after LAYER's OK and after a
// job given at start-up was read: members of groups and 3D polylines too.
#include "core/Glob.h"
#include "core/MainVars.h"
#include "core/ObjRecords.h"
#include "core/ResetState.h"
#include "core/UniPline.h"
#include "platform/ScriptResponder.h"
#include "shell/FormOrder.h"
#include "shell/Main.h"
#include "shell/ProgramFolder.h"
#include "shell/StartupState.h"
#include "support/CmdTest.h"

namespace {

class FindDirAllTest : public CmdTest {
protected:
    // A clockwise square inside a group, its flags lost (as after an edit that does not
    // recompute them); returns the member.
    static TObjHeader* GroupedSquareWithoutFlags(TObjHeader*& Start, TObjHeader*& End) {
        TObjHeader* GS = nullptr;
        TObjHeader* GE = nullptr;
        EnPline.RectangleAdd({0, 10}, {10, 0}, 1, GS, GE);
        EXPECT_EQ(AsPline(GS)->PlineFlags, PlineClosed | PlineCW);
        AsPline(GS)->PlineFlags = 0;
        TObjHeader* Member = GS;
        AppendObj(MakeGroup(false, GS, GE), Start, End);
        return Member;
    }
};

TEST_F(FindDirAllTest, LayerOkReachesGroupMembers) {
    Start();
    TObjHeader* Member = GroupedSquareWithoutFlags(MainVars.DataStart, MainVars.DataEnd);
    H->Answer(mrOk);
    Run({"LAYER"});
    EXPECT_EQ(AsPline(Member)->PlineFlags, PlineClosed | PlineCW);
}

TEST_F(FindDirAllTest, JobGivenAtStartUpHasItsGroupMembersDirected) {
    WriteProgramFolderFiles(Dir());
    SwitchWizardOff();  // the test is not about the new-job wizard
    TObjHeader* Member = nullptr;
    // The job reader stood in for: what it reads is a group whose members have no
    // direction yet.
    struct TReadsGroup : TMainForm {
        TObjHeader*& Member;
        explicit TReadsGroup(TObjHeader*& M) : Member(M) {}
        bool ReadJob(const std::string&, const TYdfLoadOptions&, Osy&, Osy&) override {
            Member = GroupedSquareWithoutFlags(MainVars.DataStart, MainVars.DataEnd);
            return true;
        }
    };
    TScriptResponder R;
    auto Form = std::make_unique<TReadsGroup>(Member);
    Form->Args = {Dir() + "/Job.ydf"};
    Form->FormCreate();
    CreateAllForms();
    Form->Show();
    ASSERT_NE(Member, nullptr);
    EXPECT_EQ(AsPline(Member)->PlineFlags, PlineClosed | PlineCW);
    Form.reset();
    FreeMainVarsLists();
}

}  // namespace
