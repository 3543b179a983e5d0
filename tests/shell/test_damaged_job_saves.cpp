// A job opened with a message (parts of its file not read as written: a number that does
// not read, a tool type this installation lacks) is written over its file only on the
// user's word and with the file kept in a backup of its own first, on every road that
// reaches that file: SAVE, SAVE AS under its own name, another spelling of its path or a
// link to it, EXPORT, and SAVE AS at the program's end. A backup that cannot be made
// leaves the file; the backup made stays under the name the question gave.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>

#include "core/Glob.h"
#include "core/MainVars.h"
#include "core/ObjRecords.h"
#include "core/UniPoint.h"
#include "platform/Dialogs.h"
#include "platform/Forms.h"
#include "platform/ScriptResponder.h"
#include "shell/Main.h"
#include "support/CmdTest.h"
#include "tools/UniTType.h"

namespace {

namespace fs = std::filesystem;

class DamagedJobSavesTest : public CmdTest {
protected:
    // The ways a job's file is read otherwise than written: a letter in a number, and a
    // tool type this installation lacks (the job made where there are more types).
    enum TDamage { LetterInNumber, UnknownToolType };
    // The job saved as "job.ydf", its file damaged as Kind says and opened: the opening
    // tells the line. Damaged: the file's bytes.
    void OpenDamaged(TDamage Kind = LetterInNumber) {
        for (const char* B : {"job.bak", "job.puvodni.bak", "job.puvodni2.bak"}) fs::remove_all(InDir(B));
        fs::remove(InDir("alias.ydf"));
        if (!H) {
            Start();
            // The installation's tool types: 99 is none of them.
            InitToolType();
            Glob.SaveBakFiles = true;
            Glob.BakFilesDir.clear();
            EnPoint.Add(Osy{1, 2}, LayerOrig, MainVars.DataStart, MainVars.DataEnd);
            TScriptResponder S;
            S.ExpectSave(InDir("job.ydf"));
            H->Enter("SAVEAS");
            ASSERT_TRUE(S.Done());
            Saved = ReadFile(InDir("job.ydf"));
        }
        Damaged = Saved;
        std::string told;
        if (Kind == LetterInNumber) {
            const size_t at = Damaged.find("Start x=1.0");
            ASSERT_NE(at, std::string::npos);
            Damaged.replace(at, 11, "Start x=1O0");
            told = "řádek ";
        } else {
            // The type is the last field but one of a packed tool line.
            const size_t line = Damaged.find("\n  T1=");
            ASSERT_NE(line, std::string::npos);
            const size_t last = Damaged.rfind(',', Damaged.find('\r', line)), type = Damaged.rfind(',', last - 1);
            Damaged.replace(type + 1, last - type - 1, "99");
            told = "neznámý typ nástroje 99, nenačten";
        }
        WriteFile("job.ydf", Damaged);
        MainVars.FileSaved = true;
        TScriptResponder R;
        R.ExpectOpen(InDir("job.ydf"));
        R.ExpectMessage(mrOk, told);
        H->Enter("OPEN");
        ASSERT_TRUE(R.Done());
        ASSERT_TRUE(MainVars.ReadDamaged);
        MainVars.FileSaved = false;
    }
    std::string Saved, Damaged;
};

TEST_F(DamagedJobSavesTest, EveryRoadToTheFileKeepsItInTheBackupOnTheUsersWord) {
    const std::string job = InDir("job.ydf"), bak = InDir("job.puvodni.bak");
    // The question before the file is replaced names the backup it will be kept in.
    const std::string asked = "zůstane v záloze " + bak + ", kterou další uložení nepřepíší.";
    struct TRoad {
        const char* Name;
        // The save on its road, the question about the damaged file answered Answer.
        std::function<void(TScriptResponder&, int Answer)> Save;
    };
    const TRoad roads[] = {
        {"SAVE",
         [&](TScriptResponder& R, int Answer) {
             R.ExpectMessage(Answer, asked);
             H->Enter("SAVE");
         }},
        {"SAVE AS under its own name",
         [&](TScriptResponder& R, int Answer) {
             R.ExpectSave(job);
             R.ExpectMessage(Answer, asked);
             H->Enter("SAVEAS");
         }},
        {"SAVE AS under another spelling of its path",
         [&](TScriptResponder& R, int Answer) {
             fs::create_directories(InDir("sub"));
             R.ExpectSave(Dir() + "/./sub/../job.ydf");
             R.ExpectMessage(Answer, asked);
             H->Enter("SAVEAS");
         }},
        {"SAVE AS through a link to it",
         [&](TScriptResponder& R, int Answer) {
             fs::remove(InDir("alias.ydf"));
             ASSERT_EQ(::symlink(job.c_str(), InDir("alias.ydf").c_str()), 0);
             R.ExpectSave(InDir("alias.ydf"));
             R.ExpectMessage(mrNo, InDir("alias.ydf") + "  ->  " + job);
             R.ExpectMessage(Answer, asked);
             H->Enter("SAVEAS");
         }},
        {"EXPORT to it",
         [&](TScriptResponder& R, int Answer) {
             R.ExpectSave(job);
             R.ExpectMessage(mrYes, "Přepsat");
             R.ExpectMessage(Answer, asked);
             H->Enter("EXPORT");
         }},
        {"SAVE AS at the program's end",
         [&](TScriptResponder& R, int Answer) {
             R.ExpectModal("EndDialog", mrYes);
             R.ExpectSave(job);
             R.ExpectMessage(Answer, asked);
             TCloseAction action = TCloseAction::caFree;
             H->Form().FormClose(action);
             EXPECT_EQ(action == TCloseAction::caNone, Answer == mrNo);
         }},
    };
    for (const TDamage damage : {LetterInNumber, UnknownToolType}) {
        for (const TRoad& road : roads) {
            // A link written through on the user's word is not asked about again: its road
            // is taken once.
            if (damage != LetterInNumber && std::string(road.Name).find("link") != std::string::npos) continue;
            SCOPED_TRACE(std::string(road.Name) + (damage == UnknownToolType ? ", tool type 99" : ""));
            OpenDamaged(damage);
            if (HasFailure()) return;
            // No: the file stays as it was and nothing is kept for it.
            TScriptResponder R;
            road.Save(R, mrNo);
            EXPECT_TRUE(R.Done());
            EXPECT_EQ(ReadFile(job), Damaged);
            EXPECT_FALSE(fs::exists(bak));
            // Yes: the file as it was is in the backup, the job as read in the file.
            TScriptResponder Yes;
            road.Save(Yes, mrYes);
            EXPECT_TRUE(Yes.Done());
            EXPECT_EQ(ReadFile(bak), Damaged);
            EXPECT_NE(ReadFile(job), Damaged);
            EXPECT_NE(ReadFile(job).find("ENDOBJECTS"), std::string::npos);
        }
    }
}

// The backup the question promised cannot be made (the backup folder, a drive not plugged
// in, is missing; a folder stands at the backup's name): the file stays byte for byte as
// it was, the user is told so and offered another name, on SAVE and on SAVE AS at the
// program's end (declined there, the program goes on with the job unsaved).
TEST_F(DamagedJobSavesTest, ABackupThatCannotBeMadeLeavesTheFileAndOffersAnotherName) {
    const std::string job = InDir("job.ydf"), other = InDir("other.ydf");
    struct TFailure {
        const char* Name;
        std::function<void()> Make;
    };
    const TFailure failures[] = {
        {"the backup folder is missing", [&] { Glob.BakFilesDir = InDir("drive/backups"); }},
        {"a file stands at the backup folder's name",
         [&] {
             WriteFile("drive", "not a folder");
             Glob.BakFilesDir = InDir("drive");
         }},
    };
    TCloseAction action = TCloseAction::caFree;
    struct TRoad {
        const char* Name;
        // The road's questions up to the one that promises the backup, answered Ano.
        std::function<void(TScriptResponder&, const std::string& Bak)> Asked;
        std::function<void()> Run;
        bool Closes;
    };
    const TRoad roads[] = {
        {"SAVE", [&](TScriptResponder& R, const std::string& Bak) { R.ExpectMessage(mrYes, "zůstane v záloze " + Bak); },
         [&] { H->Enter("SAVE"); }, false},
        {"SAVE AS at the program's end",
         [&](TScriptResponder& R, const std::string& Bak) {
             R.ExpectModal("EndDialog", mrYes);
             R.ExpectSave(job);
             R.ExpectMessage(mrYes, "zůstane v záloze " + Bak);
         },
         [&] {
             action = TCloseAction::caFree;
             H->Form().FormClose(action);
         },
         true},
    };
    for (const TFailure& failure : failures)
        for (const TRoad& road : roads)
            for (const bool otherName : {false, true}) {
                SCOPED_TRACE(std::string(failure.Name) + ", " + road.Name + (otherName ? ", another name" : ", declined"));
                OpenDamaged();
                if (HasFailure()) return;
                fs::remove(other);
                failure.Make();
                const std::string bak = Glob.BakFilesDir + "/job.puvodni.bak";
                TScriptResponder R;
                road.Asked(R, bak);
                R.ExpectMessage(otherName ? mrYes : mrNo, "Záložní kopii " + bak + " se nepodařilo vytvořit");
                if (otherName) R.ExpectSave(other);
                road.Run();
                EXPECT_TRUE(R.Done());
                const std::string told = "Soubor " + job + " proto nebyl přepsán";
                EXPECT_TRUE(std::any_of(R.Shown.begin(), R.Shown.end(),
                                        [&](const std::string& S) { return S.find(told) != std::string::npos; }));
                EXPECT_EQ(ReadFile(job), Damaged);
                EXPECT_TRUE(TCmdHarness::LogHas("Err:Job not saved, the file read with damage was not backed up (" + job + ")"));
                // Declined, the job stays in the program unsaved (and the program does not
                // end); under another name it is saved there.
                EXPECT_EQ(MainVars.FileSaved, otherName);
                EXPECT_EQ(fs::exists(other), otherName);
                if (road.Closes) EXPECT_EQ(action == TCloseAction::caNone, !otherName);
                Glob.BakFilesDir.clear();
                fs::remove_all(InDir("drive"));
            }
}

// The original the question promised stays under the name it gave: the backup of later
// saves (SAVE, or EXPORT onto the job's name again) rotates another name and never reaches
// it. An original kept there of an earlier reading is not replaced either: the next
// reading's goes beside it, and its question names that name.
TEST_F(DamagedJobSavesTest, TheKeptOriginalOutlivesLaterSaves) {
    const std::string job = InDir("job.ydf"), kept = InDir("job.puvodni.bak");
    struct TRoad {
        const char* Name;
        // A save on the road; Damaged: the job's file is the one read with a message.
        std::function<void(TScriptResponder&, bool Damaged, const std::string& Kept)> Save;
    };
    const TRoad roads[] = {
        {"SAVE",
         [&](TScriptResponder& R, bool Damaged, const std::string& Kept) {
             if (Damaged) R.ExpectMessage(mrYes, "zůstane v záloze " + Kept + ", kterou další uložení nepřepíší.");
             H->Enter("SAVE");
         }},
        {"EXPORT onto the job's name",
         [&](TScriptResponder& R, bool Damaged, const std::string& Kept) {
             R.ExpectSave(job);
             R.ExpectMessage(mrYes, "Přepsat");
             if (Damaged) R.ExpectMessage(mrYes, "zůstane v záloze " + Kept + ", kterou další uložení nepřepíší.");
             H->Enter("EXPORT");
         }},
    };
    for (const TRoad& road : roads) {
        SCOPED_TRACE(road.Name);
        OpenDamaged();
        if (HasFailure()) return;
        // Saved three times, the drawing changed between the saves.
        for (int n = 0; n < 3; ++n) {
            TScriptResponder R;
            road.Save(R, n == 0, kept);
            EXPECT_TRUE(R.Done()) << n;
            EXPECT_EQ(ReadFile(kept), Damaged) << n;
            EnPoint.Add(Osy{5.0L + n, 5}, LayerOrig, MainVars.DataStart, MainVars.DataEnd);
            MainVars.FileSaved = false;
        }
        EXPECT_FALSE(fs::exists(InDir("job.puvodni2.bak")));
        // An original of an earlier reading stays; this reading's is kept beside it. One
        // with the same bytes is this one already: its name is given again.
        for (const bool Same : {false, true}) {
            OpenDamaged();
            if (HasFailure()) return;
            const std::string Earlier = Same ? Damaged : std::string("an earlier original");
            WriteFile("job.puvodni.bak", Earlier);
            const std::string Now = Same ? kept : InDir("job.puvodni2.bak");
            TScriptResponder R;
            road.Save(R, true, Now);
            EXPECT_TRUE(R.Done()) << Same;
            EXPECT_EQ(ReadFile(kept), Earlier) << Same;
            EXPECT_EQ(ReadFile(Now), Damaged) << Same;
        }
    }
}

}  // namespace
