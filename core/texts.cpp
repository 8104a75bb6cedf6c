#include "texts.h"

namespace qs::text {
namespace {

std::string WithReason(std::string text, const std::string& reason) {
    return reason.empty() ? text : text + "\r\n" + reason;
}

}  // namespace

std::string FoldersNotFound(const std::string& settingsPath) {
    return "Не удалось найти одну или несколько папок 'Data'\r\n\r\n(см. '" + settingsPath + "')";
}

// The path goes on a line of its own: the message line does not wrap.
std::string RenameFailed(const std::string& folder, bool restored, const std::string& reason) {
    return WithReason("Не удалось переименовать папку, игра не запущена:\r\n'" + folder + "'" +
                          (restored ? "\r\nПапки оставлены как были." : ""),
                      reason);
}

std::string StaleDataNotRemoved(const std::string& folder, const std::string& reason) {
    return WithReason("Не удалось убрать лишнюю папку 'Data', игра не запущена:\r\n'" + folder + "'", reason);
}

std::string StartFailed(const std::string& program, bool restored, const std::string& reason) {
    return WithReason("Не удалось запустить игру:\r\n'" + program + "'" + (restored ? "\r\nПапки оставлены как были." : ""),
                      reason);
}

std::string GameFolderNotLocked(const std::string& folder, const std::string& reason) {
    return WithReason("Не удалось заблокировать папку игры, игра не запущена:\r\n'" + folder + "'", reason);
}

std::string RunnerMissing(const std::string& runner) {
    return "Не найден Wine ('" + runner + "'), игра не запущена.\r\nПапки не тронуты.\r\n"
           "Установите Wine или укажите путь к нему в переменной WINE.";
}

std::string GameRunning(const std::string& executable) {
    return "Игра уже запущена: '" + executable + "'.\r\nПапки не тронуты. Закройте игру и выберите снова.";
}

std::string GameFolderTooLong(const std::string& folder) {
    return "Путь к папке игры слишком длинный для игры, игра не запущена:\r\n'" + folder +
           "'\r\nПапки не тронуты. Перенесите игру в папку с более коротким путём.";
}

std::string GameFolderBusy() {
    return "Папки игры сейчас переключает другой запуск.\r\nПодождите и выберите снова.";
}

std::string EditionMissing(const std::string& program) {
    return "Не найдена программа издания, игра не запущена:\r\n'" + program + "'";
}

std::string ElevationFailed(const std::string& reason) {
    return "Не удалось запустить программу от имени администратора:\r\n" + reason;
}

}  // namespace qs::text
