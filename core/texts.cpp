#include "texts.h"

namespace qs::text {

std::string FoldersNotFound(const std::string& settingsPath) {
    return "Не удалось найти одну или несколько папок 'Data'\r\n\r\n(см. '" + settingsPath + "')";
}

// The path goes on a line of its own: the message line does not wrap.
std::string RenameFailed(const std::string& folder, bool restored) {
    return "Не удалось переименовать папку, игра не запущена:\r\n'" + folder + "'" +
           (restored ? "\r\nПапки оставлены как были." : "");
}

std::string StaleDataNotRemoved(const std::string& folder) {
    return "Не удалось удалить лишнюю папку 'Data', игра не запущена:\r\n'" + folder + "'";
}

std::string StartFailed(const std::string& program) {
    return "Не удалось запустить игру:\r\n'" + program + "'";
}

std::string EditionMissing(const std::string& program) {
    return "Не найдена программа издания, игра не запущена:\r\n'" + program + "'";
}

std::string ElevationFailed(const std::string& reason) {
    return "Не удалось запустить программу от имени администратора:\r\n" + reason;
}

}  // namespace qs::text
