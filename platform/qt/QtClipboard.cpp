/*
 * Reads and sets the system clipboard's text through the Qt application's clipboard, converting
 * between std::string and QString.
 */
#include "platform/qt/QtClipboard.h"

#include <QClipboard>
#include <QGuiApplication>

std::string QtClipboardText() { return QGuiApplication::clipboard()->text().toStdString(); }

void SetQtClipboardText(const std::string& Text) { QGuiApplication::clipboard()->setText(QString::fromStdString(Text)); }
