#pragma once
#include <QImageReader>
#include <QPixmap>
#include <QString>

namespace qs::qt {

// One of the program's own PNG pictures, read by Qt's built-in reader alone.
// Left to guess the format, or only told it, Qt loads every image plugin
// (GIF, ICO, JPEG with libjpeg) to ask each: memory and start-up time that
// no picture here needs. A null pixmap when it is not there.
inline QPixmap PngPicture(const QString& path) {
    QImageReader reader(path, "png");
    reader.setAutoDetectImageFormat(false);
    return QPixmap::fromImage(reader.read());
}

}  // namespace qs::qt
