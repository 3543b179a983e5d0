#include <string>

#include "core/Backup.h"
#include "core/Glob.h"
#include "core/UniLang.h"
#include "core/UniLog.h"
#include "platform/Dialogs.h"
#include "tools/ToolDg.h"
#include "tools/ToolLibFile.h"
#include "tools/ToolMatLibDg.h"
#include "tools/UniTType.h"

std::string KeepDamagedFile(const std::string& File) {
    const std::string bak = File + ".bak";
    // Nothing is being saved: a link at the backup's name is written through only on the
    // user's word, and the damaged file stays as it is either way.
    static const TBackupAnswers Answers{"nezálohovat (odkaz i soubor, na který vede, zůstanou beze změny)",
                                        "Not backed up", "nezálohovat"};
    bool skip = false;
    if (!BackupThroughLinkAnswered(bak, skip, Answers) || skip) {
        WriteLog("Sys:Damaged file not kept, its backup's name is a link (" + bak + ")");
        return {};
    }
    if (const std::string failed = CopyToBackup(File, bak); !failed.empty()) {
        WriteLog("Err:Damaged file could not be kept as " + bak);
        return "\r\n" + failed;
    }
    WriteLog("Sys:Damaged file kept as " + bak);
    return "\r\nPůvodní soubor je uložen jako " + bak;
}

bool FileToToolLib(const std::string& JmLib) {
    TToolFileRead r;
    if (ReadToolLibFile(JmLib, r)) {
        if (r.Notes.Empty()) return true;
        // The library loads; the lines passed over are named, and the file is kept as it
        // is should the program write the library over it.
        ShowMessage(r.Notes.Message(JmLib));
        return false;
    }
    if (r.Damaged) {
        // The library is read at start-up before the texts are loaded.
        MessageDlg(MsgText(88) + ":\r\n" + JmLib + ", řádek " + std::to_string(r.DamageLine) + KeepDamagedFile(JmLib) +
                       (r.Notes.Empty() ? std::string() : "\r\n" + r.Notes.Text()),
                   TMsgDlgType::mtError, mbOK);
    } else {
        MessageDlg(r.Refusal.Text(), TMsgDlgType::mtError, mbOK);
    }
    return false;
}

bool FileToToolType(const std::string& JmFile) {
    TToolFileRead r;
    if (ReadToolTypeFile(JmFile, r)) {
        if (r.Notes.Empty()) return true;
        // The types load; the lines not taken as written are named, and the file is kept
        // as it is should the program write the types over it.
        ShowMessage(r.Notes.Message(JmFile));
        return false;
    }
    if (r.Damaged) {
        MessageDlg(MsgText(54) + " (" + JmFile + ", řádek " + std::to_string(r.DamageLine) + ")" +
                       KeepDamagedFile(JmFile) + (r.Notes.Empty() ? std::string() : "\r\n" + r.Notes.Text()),
                   TMsgDlgType::mtError, mbOK);
    } else {
        // Refused by what it is: said why, never copied.
        MessageDlg(r.Refusal.Text() + "\r\nTypy nástrojů z něj nebyly načteny, platí vestavěné.", TMsgDlgType::mtError,
                   mbOK);
    }
    return false;
}

void CreateToolMatLibDialog() {
    CreateToolMatLibDialogForm();
    InitMaterial();
    InitToolLib();
    const bool read = FileToToolLib(ProgramDir + "/ToolLib.ylf");
    InitTool();
    ToolMatLibDialog->SaveDialog.InitialDir = Glob.IniDirExpImp;
    LibraryRead(read);
}

void LoadToolTypes() {
    InitToolType();
    ToolTypesRead(FileToToolType(ProgramDir + "/TTypeDef.ytf"));
}
