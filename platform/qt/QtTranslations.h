// Qt's own texts (standard buttons, file dialogs) in the program's language.
#pragma once

// Installs Qt's Czech translations on the running application; false when Debian's
// qt6-translations-l10n is missing (Qt then keeps its English texts).
bool InstallQtTranslations();
