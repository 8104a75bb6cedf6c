/*
 * Lets the user pick or view a folder through Qt's desktop services, converting paths between the
 * file system's bytes and QString.
 */
#include "system_folders_qt.h"

#include <QDesktopServices>
#include <QFile>
#include <QFileDialog>
#include <QUrl>

#include "texts.h"

std::optional<std::string> QtSystemFolders::PickFolder(const std::string& start) {
    QString title = QString::fromStdString(qs::text::kChooseGameFolder);
    // A trailing ellipsis (U+2026) suits a button, not a dialog's title.
    if (title.endsWith(QChar(0x2026))) title.chop(1);
    const QString picked =
        QFileDialog::getExistingDirectory(parent_, title, QFile::decodeName(start.c_str()), QFileDialog::ShowDirsOnly);
    // Qt returns an empty string when the dialog is cancelled.
    if (picked.isEmpty()) return std::nullopt;
    return QFile::encodeName(picked).toStdString();
}

bool QtSystemFolders::ShowFolder(const std::string& folder) {
    return QDesktopServices::openUrl(QUrl::fromLocalFile(QFile::decodeName(folder.c_str())));
}
