#include "shell/SaveConflict.h"

#include "commands/TellWrite.h"
#include "core/FileStamp.h"
#include "core/UniLang.h"
#include "core/UniLog.h"
#include "formats/UniYDF.h"
#include "platform/Dialogs.h"
#include "platform/Files.h"
#include "shell/FileNames.h"

TReplaceChoice AskBeforeReplacing(const std::string& File) {
    static bool asking = false;
    std::string when;
    if (!ChangedSinceNoted(File, &when)) return TReplaceChoice::Overwrite;
    WriteLog("Err:File changed by another program (" + File + ", " + when + ")");
    if (asking) {
        WriteLog("Sys:Not saved, a question about a changed file is open");
        return TReplaceChoice::Cancel;
    }
    asking = true;
    const int answer = MessageDlg("Soubor " + File + " změnil jiný program (" + when +
                                      ") od chvíle, kdy ho tento program otevřel nebo naposledy uložil.\r\n\r\n"
                                      "Ano: uložit pod jiným jménem\r\n"
                                      "Ne: přepsat (změny druhého programu se ztratí)\r\n"
                                      "Zrušit: neukládat",
                                  TMsgDlgType::mtWarning, mbYesNoCancel);
    asking = false;
    if (answer == mrYes) {
        WriteLog("Usr:Save under another name");
        return TReplaceChoice::OtherName;
    }
    if (answer == mrNo) {
        WriteLog("Usr:Overwrite");
        return TReplaceChoice::Overwrite;
    }
    WriteLog("Usr:Cancel");
    return TReplaceChoice::Cancel;
}

std::string OtherFileName(const std::string& Filter, const char* Ext) {
    using namespace FileCmd;
    TSaveDialog d;
    d.Title = Msg[3];
    d.Filter = Filter;
    if (!d.Execute()) return std::string();
    const std::string file = WithExt(d.FileName, Ext);
    if (LowerExt(file) != Ext) {
        WrongExtension(LowerExt(file));
        ShowMessage(Msg[4]);
        return std::string();
    }
    if (FileExists(file) && !Confirm(5)) return std::string();
    return file;
}

bool SaveJobCopyChecked(const std::string& File, bool AllObjects, bool Pack) {
    switch (AskBeforeReplacing(File)) {
        case TReplaceChoice::Overwrite:
            return TellWrite(SaveYdfFile(File, AllObjects, Pack));
        case TReplaceChoice::OtherName: {
            const std::string other = OtherFileName("Yorvan Data Format (*.ydf)|*.ydf", ".ydf");
            return !other.empty() && TellWrite(SaveYdfFile(other, AllObjects, Pack));
        }
        case TReplaceChoice::Cancel:
            break;
    }
    return false;
}
