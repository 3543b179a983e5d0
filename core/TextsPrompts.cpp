// Built-in Czech prompt and message tables.
#include "core/UniLang.h"

#include <cerrno>
#include <cstring>

#include "core/SafeWrite.h"
#include "core/UniLog.h"
#include "platform/Dialogs.h"

namespace {

// Command-line prompts 1..47; every prompt ends with the input mark ">".
const char* const BuiltInPrompt[PromptCount + 1] = {
    "",
    /* 1 */ "První roh>",
    /* 2 */ "Druhý roh>",
    /* 3 */ "Odkud>",
    /* 4 */ "Kam>",
    /* 5 */ "Šířka můstku>",
    /* 6 */ "Poloha můstku>",
    /* 7 */ "Střed kružnice>",
    /* 8 */ "Číslo znaku>",
    /* 9 */ "Vyber start.bod pline>",
    /* 10 */ "Vyber texty>",
    /* 11 */ "Bázový bod>",
    /* 12 */ "Vkládací bod>",
    /* 13 */ "Rádius>",
    /* 14 */ "Vzdálenost>",
    /* 15 */ "Strana offsetu>",
    /* 16 */ "Bod uvnitř plochy>",
    /* 17 */ "Bod>",
    /* 18 */ "Počátek>",
    /* 19 */ "Konec>",
    /* 20 */ "Kam(t,n,l,u)>",
    /* 21 */ "První bod>",
    /* 22 */ "Druhý bod>",
    /* 23 */ "Kótovací čára>",
    /* 24 */ "Text>",
    /* 25 */ "Vrchol úhlu>",
    /* 26 */ "První bod úhlu>",
    /* 27 */ "Druhý bod úhlu>",
    /* 28 */ "Vzdálenost šraf>",
    /* 29 */ "Úhel šraf>",
    /* 30 */ "Bod uvnitř plochy>",
    /* 31 */ "Vyber zarovnavající objekty>",
    /* 32 */ "Vyber objekty k zarovnání>",
    /* 33 */ "Úhel rotace>",
    /* 34 */ "První bod zrcadlící přímky>",
    /* 35 */ "Druhý bod zrcadlící přímky>",
    /* 36 */ "Měřítko>",
    /* 37 */ "Rozměr(x y)>",
    /* 38 */ "Jméno nové hladiny>",
    /* 39 */ "Vyber přerušovaný objekt>",
    /* 40 */ "Kde přerušit>",
    /* 41 */ "Vyber hraniční objekty>",
    /* 42 */ "Střihaný objekt>",
    /* 43 */ "Dotahovaný objekt>",
    /* 44 */ "Počet bodů>",
    /* 45 */ "Vyber pline>",
    /* 46 */ "Vyber roh pline>",
    /* 47 */ "Pořadové číslo objektu>",
};

// Message-box texts and dialog titles 1..128; numbers no part shows stay empty.
// Leading and trailing blanks belong to the texts.
const char* const BuiltInMsg[MsgCount + 1] = {
    "",
    /* 1 */ "",
    /* 2 */ "",
    /* 3 */ "Uložit jako",
    /* 4 */ "Chybná přípona pro uložení, neuloženo.",
    /* 5 */ "Přepsat soubor ?",
    /* 6 */ "Export",
    /* 7 */ "Chybná přípona pro export, neuloženo.",
    /* 8 */ "Uložit soubor ?",
    /* 9 */ "Neprovedeno, nevejde se:",
    /* 10 */ "Prohlédněte si důkladně výsledek",
    /* 11 */ "Byl vybrán nerozbitý text",
    /* 12 */ "",
    /* 13 */ "Nepodařilo se vytvořit všechny oblasti pro výplně.",
    /* 14 */ "",
    /* 15 */ "Jsou vybrány otevřené objekty",
    /* 16 */ "Počet nalezených smyček: ",
    /* 17 */ "Objekty se navzájem protínají",
    /* 18 */ "Otevřít",
    /* 19 */ "Import",
    /* 20 */ "Všechny použitelné soubory",
    /* 21 */ "(průmět do roviny XY)",
    /* 22 */ "Vrtací data",
    /* 23 */ "? ruzny ?",
    /* 24 */ "Na cílovém disku není dost místa, neuloženo",
    /* 25 */ "Soubor se nepodarilo zapsat",
    /* 26 */ "Špatný HPGL soubor",
    /* 27 */ "Oblouky při rozdílném poměru os nelze načíst",
    /* 28 */ "Špatné číslo - neuloženo",
    /* 29 */ "Vstupní soubor není dostupný !",
    /* 30 */ "Špatná hladina",
    /* 31 */ "Pro zvolené hloubky je délka břitu malá",
    /* 32 */ "Vzdálenost osy nástroje od originálu",
    /* 33 */ "v nejvetší hloubce",
    /* 34 */ "Nelze spocíst vzdálenost osy nástroje od originálu",
    /* 35 */ "Všechny fonty, které nejsou k dispozici",
    /* 36 */ "    byly nahrazeny fontem YF01.SHP",
    /* 37 */ "Bod pod upínkou !",
    /* 38 */ "Polyline pod upínkou !",
    /* 39 */ "Špatne definovaný nástroj nebo upínka",
    /* 40 */ "Špatne definovaný nástroj nebo hloubka rezu",
    /* 41 */ "Špatne definovaný prídavek",
    /* 42 */ "Špatne definovaný limit úhel vytažení rohu",
    /* 43 */ "Špatne definovaný polomer obloucku",
    /* 44 */ "Špatne definovaný úhel obloucku",
    /* 45 */ "Neprovedeno, smycky:",
    /* 46 */ "Prusecíku mezi objekty:",
    /* 47 */ "Chybející nebo špatné císlo",
    /* 48 */ "Vybraných textu: ",
    /* 49 */ "rádku tabulky:   ",
    /* 50 */ "Texty se budou cyklicky opakovat.",
    /* 51 */ "Nebude zpracována celá tabulka",
    /* 52 */ "Přídavek nesmí být větší než přesah šraf",
    /* 53 */ "Soubor neexistuje",
    /* 54 */ "Špatné parametry ze souboru",
    /* 55 */ "Špatné jméno hladiny",
    /* 56 */ "Špatné zadání císla",
    /* 57 */ "Není co nahrazovat",
    /* 58 */ "Chybějící nebo špatné číslo souboru",
    /* 59 */ "Chybějící nebo špatné první číslo",
    /* 60 */ "Chybející nebo špatný prírustek",
    /* 61 */ "Chybející nebo špatné poslední císlo",
    /* 62 */ "Export error: závitování - hladina T",
    /* 63 */ "neobsahuje jenom body",
    /* 64 */ "Otevřené objekty",
    /* 65 */ "spojit?",
    /* 66 */ "",
    /* 67 */ "",
    /* 68 */ "",
    /* 69 */ "",
    /* 70 */ "Průsečíky, pokračovat?",
    /* 71 */ "Chyby",
    /* 72 */ "Špatně definované rozšíření",
    /* 73 */ "Špatně definovaný úhel",
    /* 74 */ "Špatně definovaný přesah",
    /* 75 */ "Velký přesah",
    /* 76 */ "Nástroje musí být rozdílné",
    /* 77 */ "Menší nástroj musí být menší",
    /* 78 */ "Chyby v nastavení parametrů",
    /* 79 */ "Chyby ve výsledcích",
    /* 80 */ "Nástroj se nevejde do ",
    /* 81 */ " objektů",
    /* 82 */ "Ani menší nástroj se nevejde do ",
    /* 83 */ "Chyby v načtení gkódu",
    /* 84 */ "Uzavřít?",
    /* 85 */ "Objekt není použit v žádné operaci",
    /* 86 */ "Objekt je použit ve více operacích",
    /* 87 */ "Špatně zadaný rozměr polotovaru",
    /* 88 */ "Soubor databáze nástrojů je poškozen",
    /* 89 */ "Editujete existující nástroj.",
    /* 90 */ "Uložit jako nový?",
    /* 91 */ "Nástroj byl uložen do knihovny.",
    /* 92 */ "Nástroj nemá záznam aktuálního materiálu:",
    /* 93 */ "Přidat aktuální materiál k nástroji?",
    /* 94 */ "Všechny změny budou uloženy do knihovny.",
    /* 95 */ "Všechny provedené změny budou ztraceny.",
    /* 96 */ "Pokračovat?",
    /* 97 */ "Špatně zadané číslo:",
    /* 98 */ "Číslo nástroje T",
    /* 99 */ "Číslo korekce D",
    /* 100 */ "Materiál je již v knihovně",
    /* 101 */ "Není zadán název",
    /* 102 */ "Materiál není vybrán",
    /* 103 */ "Vybraný materiál nástroj již obsahuje",
    /* 104 */ "Material:",
    /* 105 */ "Interní chyba",
    /* 106 */ "Špatně definovaná hloubka",
    /* 107 */ "Nejsou vybrány žádné objekty",
    /* 108 */ "Špatně zadaná hloubka",
    /* 109 */ "Chyba:chybí soubor Comset.cfg",
    /* 110 */ "",
    /* 111 */ "Chyba:objekt je použit v obráběcí operaci, funkci nelze použít",
    /* 112 */ "Export geometrie nástroje",
    /* 113 */ "Export technologie nástroje",
    /* 114 */ "Export zápichů nástroje",
    /* 115 */ "Export výstupů nástroje",
    /* 116 */ "Export nástroje",
    /* 117 */ "bude smazán ze všech nástrojů, pokračovat?",
    /* 118 */ "Pro změnu stylu je potřeba program restartovat",
    /* 119 */ "Aktualizace dostupná",
    /* 120 */ "Na webu je dostupná novější verze.",
    /* 121 */ "Instalovaná verze:",
    /* 122 */ "Verze aktualizace:",
    /* 123 */ "Není možné zkontrolovat aktualizace.",
    /* 124 */ "Chcete vypnout kontrolu aktualizace?",
    /* 125 */ "Chcete stáhnout a nainstalovat novější verzi?",
    /* 126 */ "Operaci:",
    /* 127 */ "nebude možné editovat ani regenerovat.",
    /* 128 */ "nelze editovat.",
};

} // namespace

// Copies the built-in prompts into slots 1..PromptCount of Prompt, replacing whatever those slots
// held; slot 0 is left as it is.
void InitPromptTexts() {
    // Both tables have PromptCount + 1 entries, so i never runs past either one.
    for (int i = 1; i <= PromptCount; ++i) Prompt[i] = BuiltInPrompt[i];
}

// Copies the built-in messages into slots 1..MsgCount of Msg. The numbers whose built-in text is
// empty get an empty string too.
void InitMessageTexts() {
    for (int i = 1; i <= MsgCount; ++i) Msg[i] = BuiltInMsg[i];
}

// Gives the text of message No: the text stored in Msg when it is not empty, else the built-in
// one.
std::string MsgText(int No) {
    // Numbers outside 1..MsgCount give an empty string, so MsgText(0) and MsgText(MsgCount + 1)
    // are both "". This check keeps the lookups below inside both tables.
    if (No < 1 || No > MsgCount) return std::string();
    // An empty Msg slot falls back to BuiltInMsg, so a slot that was cleared still shows the
    // built-in wording. Where the built-in text is empty too (numbers 1, 2, 12, 14, 66..69 and
    // 110), the result is empty.
    return Msg[size_t(No)].empty() ? std::string(BuiltInMsg[No]) : Msg[size_t(No)];
}

// Turns an errno value into a short reason in Czech, used to explain why a file write failed. The
// result is empty only for 0, which FileNotWrittenText reads as "no reason known".
std::string WriteFailureReason(int Errno) {
    switch (Errno) {
        // Zero means no error was recorded. The empty result tells the caller to leave out both
        // the reason and the log line.
        case 0: return std::string();
        case ENOSPC: return "na disku není volné místo";
        case EDQUOT: return "překročena kvóta disku";
        case EROFS: return "disk je jen pro čtení";
        // EACCES and EPERM need the same remedy, so they share one text.
        case EACCES:
        case EPERM: return "chybí oprávnění k zápisu";
        case EFBIG: return "soubor je příliš velký";
        // A missing folder and a path part that is not a folder both give the same reason.
        case ENOENT:
        case ENOTDIR: return "složka neexistuje";
        case EISDIR: return "na místě souboru je složka";
        case ENAMETOOLONG: return "jméno souboru je příliš dlouhé";
        case ELOOP: return "odkazy na soubor vedou v kruhu";
        // EBUSY and ETXTBSY are both shown as the file being in use.
        case EBUSY:
        case ETXTBSY: return "soubor je používán";
        // Every errno not listed falls to the default, which shows the bare number through
        // std::to_string, so any failure still yields a non-empty reason.
        case EIO: return "chyba čtení nebo zápisu na disku";
        // Said in the user's language; the system's own words go to the log.
        default: return "chyba systému č. " + std::to_string(Errno);
    }
}

// The reason the system gave for the last failed write is told with the path: a full
// disk, a read-only folder or a missing permission each need another remedy.
std::string FileNotWrittenText(const std::string& Path) {
    // Takes the errno recorded for the last failed write from the SafeWrite layer. It is read once
    // here, so the reason, the log line and the message all describe the same failure.
    const int Errno = TakeWriteErrno();
    // Why is empty only when Errno is 0, so it also decides whether the log line and the bracketed
    // reason appear.
    const std::string Why = WriteFailureReason(Errno);
    // The log gets the path and std::strerror's wording for the same errno, next to the translated
    // reason shown to the user. Nothing is logged when no errno was recorded.
    if (!Why.empty()) WriteLog("Err:File not written (" + Path + "): " + std::strerror(Errno));
    // The text is built as message 25, a colon, CR LF, the path, and then CR LF with the reason in
    // brackets when one exists. For example, with ENOSPC and the path out.dxf: message 25 +
    // ":\r\nout.dxf\r\n(na disku není volné místo)". With Errno 0 only the first two lines remain.
    return MsgText(25) + ":\r\n" + Path + (Why.empty() ? std::string() : "\r\n(" + Why + ")");
}

// Builds the text through FileNotWrittenText, so the recorded errno is taken at the moment the box
// is shown. It should therefore be called right after the failed write.
void ShowFileNotWritten(const std::string& Path) { ShowMessage(FileNotWrittenText(Path)); }
