// The recent-files list.
#include <gtest/gtest.h>

#include "core/Glob.h"
#include "core/Global.h"
#include "core/UniLog.h"
#include "platform/Controls.h"
#include "platform/ScriptResponder.h"
#include "shell/FileHist.h"
#include "support/Fixture.h"

namespace {

bool LogHas(const std::string& text) {
    for (const std::string& l : LogRing())
        if (l.find(text) != std::string::npos) return true;
    return false;
}

using Lines = std::vector<std::string>;

class FileHistTest : public KestrilonTest {};

TEST_F(FileHistTest, FullListDropsItsOldestEntry) {
    Glob.MaxFileHist = 3;
    for (const char* p : {"A", "B", "C", "D"}) AddToFileHist(p);
    EXPECT_EQ(FileHist, (Lines{"B", "C", "D"}));
    EXPECT_EQ(FileHistLines(true, "( CHYBA ) "), (Lines{"( CHYBA ) D", "( CHYBA ) C", "( CHYBA ) B"}));
    // A lowered maximum shortens the list by one entry per addition only.
    Glob.MaxFileHist = 2;
    AddToFileHist("E");
    EXPECT_EQ(FileHist, (Lines{"C", "D", "E"}));
}

TEST_F(FileHistTest, FileKeepsItsLastLinesInOrder) {
    std::string text;
    for (int i = 1; i <= 12; ++i) text += "/jobs/f" + std::to_string(i) + ".ydf\r\n";
    WriteFile("FileHist", text);
    ASSERT_TRUE(FileToFileHist(FileHistPath()));
    ASSERT_EQ(FileHist.size(), 10u);
    EXPECT_EQ(FileHist.front(), "/jobs/f3.ydf");
    EXPECT_EQ(FileHist.back(), "/jobs/f12.ydf");
    EXPECT_TRUE(LogHas("Sys:Load file history Start"));
}

TEST_F(FileHistTest, EmptyLinesAndDuplicatesStay) {
    WriteFile("FileHist", "/a.ydf\n\n/a.ydf\n");  // LF line ends
    ASSERT_TRUE(FileToFileHist(FileHistPath()));
    EXPECT_EQ(FileHist, (Lines{"/a.ydf", "", "/a.ydf"}));
}

TEST_F(FileHistTest, MissingFileLeavesTheListEmpty) {
    EXPECT_FALSE(FileToFileHist(FileHistPath()));
    EXPECT_TRUE(LogHas("Err:Load file history FAILED, file not found"));
    EXPECT_TRUE(FileHist.empty());
}

TEST_F(FileHistTest, SavedFileReadsBack) {
    const std::string job = WriteFile("Zakázky/díl.ydf", "x");
    AddToFileHist("/gone/old.ydf");
    AddToFileHist(job);
    ASSERT_TRUE(FileHistToFile(FileHistPath()));
    EXPECT_TRUE(LogHas("Sys:Save file history End"));
    // UTF-8: a path of any characters is kept (in code page 1250 "日本" became "??").
    EXPECT_EQ(ReadFile(FileHistPath()), "/gone/old.ydf\r\n" + job + "\r\n");
    FileHist.clear();
    ASSERT_TRUE(FileToFileHist(FileHistPath()));
    EXPECT_EQ(FileHist, (Lines{"/gone/old.ydf", job}));

    TListBox box(nullptr, nullptr, "LBoxFileHist");
    FileHistToEdit(box, false, "( CHYBA ) ");
    EXPECT_EQ(box.Items, (Lines{"díl.ydf", "( CHYBA ) old.ydf"}));
    FileHistToEdit(box, true, "( CHYBA ) ");
    EXPECT_EQ(box.Items, (Lines{job, "( CHYBA ) /gone/old.ydf"}));
}

// Paths outside code page 1250 come back as they were; a list an older version wrote in
// code page 1250 is read as before.
TEST_F(FileHistTest, AnyPathIsKeptAndOldListsReadAsBefore) {
    const std::string far = WriteFile("složka 日本/díl.ydf", "x");
    AddToFileHist(far);
    ASSERT_TRUE(FileHistToFile(FileHistPath()));
    FileHist.clear();
    ASSERT_TRUE(FileToFileHist(FileHistPath()));
    EXPECT_EQ(FileHist, (Lines{far}));
    TListBox box(nullptr, nullptr, "LBoxFileHist");
    FileHistToEdit(box, true, "( CHYBA ) ");
    EXPECT_EQ(box.Items, (Lines{far}));  // it exists: not marked

    FileHist.clear();
    WriteFile("FileHist", "/a.ydf\r\n" + Utf8ToCp1250("/Zakázky/díl.ydf") + "\r\n");
    ASSERT_TRUE(FileToFileHist(FileHistPath()));
    EXPECT_EQ(FileHist, (Lines{"/a.ydf", "/Zakázky/díl.ydf"}));
}

// After SAVE AS only the list fails (a read-only program folder): the message says the
// job was saved, and why the list was not.
TEST_F(FileHistTest, AListThatCannotBeWrittenSaysTheJobWasSaved) {
    AddToFileHist("/a.ydf");
    TScriptResponder R;
    R.ExpectMessage(mrOk, "Úloha byla uložena. Nepodařilo se zapsat jen seznam naposledy uložených souborů:\r\n" +
                              InDir("none/FileHist") + "\r\n(složka neexistuje)");
    EXPECT_FALSE(FileHistToFile(InDir("none/FileHist")));
    EXPECT_TRUE(R.Done());
    EXPECT_TRUE(LogHas("Err:Save file history FAILED"));
}

}  // namespace
