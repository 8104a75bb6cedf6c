#include "system_folders_qt.h"

#include <QDesktopServices>
#include <QFile>
#include <QFileDialog>
#include <QGuiApplication>
#include <QScreen>
#include <QUrl>
#include <QWindow>

#include "layout.h"
#include "qt_translations.h"
#include "texts.h"

namespace {

QString Title(const qs::text::Text& text) {
    QString title = QString::fromStdString(text);
    if (title.endsWith(QChar(0x2026))) title.chop(1);
    return title;
}

// Made for a screen of 96 dpi, Qt's own file dialog is taller than a
// laptop's screen at 2x, and Qt would centre it over the window with its
// title bar off the top: it is fitted into the free part of the window's
// screen, frame and all, and centred there.
void FitOnScreen(QFileDialog& dialog, const QWidget* parent) {
    const QScreen* screen = parent && parent->screen() ? parent->screen() : QGuiApplication::primaryScreen();
    if (!screen) return;
    const QRect area = screen->availableGeometry();
    // The window manager's frame as it framed the window, where it has;
    // a dialog gets the same title bar and borders.
    QMargins frame = qs::qt::GuessedFrame(screen->devicePixelRatio());
    if (parent && parent->isVisible()) {
        const QRect outer = parent->frameGeometry(), inner = parent->geometry();
        if (outer != inner)
            frame = {inner.left() - outer.left(), inner.top() - outer.top(), outer.right() - inner.right(),
                     outer.bottom() - inner.bottom()};
    }
    // A margin besides: window managers nudge a new window by a pixel or two.
    constexpr int kMargin = 8;
    const QSize room = area.size().shrunkBy(frame) - QSize(2 * kMargin, 2 * kMargin);
    // As for the main window: with no base size, Qt's resize steps at a
    // scale factor make fluxbox open the dialog 65534 pixels wide.
    dialog.winId();
    if (QWindow* window = dialog.windowHandle()) window->setBaseSize(QSize(0, 0));
    dialog.ensurePolished();
    dialog.setMinimumSize(dialog.minimumSizeHint().boundedTo(room));
    const QSize size = dialog.sizeHint().expandedTo(dialog.minimumSize()).boundedTo(room);
    QRect outer(QPoint(), size.grownBy(frame));
    outer.moveCenter(area.center());
    outer.moveTopLeft(QPoint(std::max(outer.left(), area.left()), std::max(outer.top(), area.top())));
    dialog.setGeometry(outer.marginsRemoved(frame));
}

std::optional<std::string> Picked(QFileDialog& dialog, const QWidget* parent) {
    FitOnScreen(dialog, parent);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
    const QString picked = dialog.selectedFiles().constFirst();
    if (picked.isEmpty()) return std::nullopt;
    return QFile::encodeName(picked).toStdString();
}

}  // namespace

// Qt's own texts go in before a dialog is made: it takes them then.
std::optional<std::string> QtSystemFolders::PickFolder(const std::string& start) {
    qs::qt::UseQtTranslations();
    QFileDialog dialog(parent_, Title(qs::text::kChooseGameFolder), QFile::decodeName(start.c_str()));
    dialog.setObjectName(QStringLiteral("GameFolderDialog"));
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setOption(QFileDialog::ShowDirsOnly);
    return Picked(dialog, parent_);
}

std::optional<std::string> QtSystemFolders::PickWine(const std::string& start) {
    qs::qt::UseQtTranslations();
    // Wine's own folder where none was chosen yet: where a distribution puts it.
    const QString folder = start.empty() ? QStringLiteral("/usr/bin") : QFile::decodeName(start.c_str());
    QFileDialog dialog(parent_, Title(qs::text::kChooseWine), folder);
    dialog.setObjectName(QStringLiteral("WineDialog"));
    dialog.setFileMode(QFileDialog::ExistingFile);
    return Picked(dialog, parent_);
}

bool QtSystemFolders::ShowFolder(const std::string& folder) {
    return QDesktopServices::openUrl(QUrl::fromLocalFile(QFile::decodeName(folder.c_str())));
}
