#include "platform/qt/QtTranslations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QPointer>
#include <QTranslator>

#include <memory>

bool InstallQtTranslations() {
    QCoreApplication* App = QCoreApplication::instance();
    if (!App) return false;
    // One translator for the process; an application made again (the tests do) gets it anew.
    static std::unique_ptr<QTranslator> Tr;
    static QPointer<QCoreApplication> InstalledOn;
    if (!Tr) {
        auto T = std::make_unique<QTranslator>();
        if (!T->load(QLocale(QLocale::Czech), "qtbase", "_", QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
            return false;
        Tr = std::move(T);
    }
    if (InstalledOn != App) {
        QCoreApplication::installTranslator(Tr.get());
        InstalledOn = App;
    }
    return true;
}
