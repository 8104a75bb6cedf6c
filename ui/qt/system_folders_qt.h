#pragma once
#include <QWidget>

#include "system_folders.h"

// The desktop's folder and file dialogs through Qt: the platform's own where
// it offers them, Qt's otherwise, which lie wholly on the screen; the
// desktop's opener for a folder.
class QtSystemFolders final : public qs::ui::SystemFolders {
public:
    explicit QtSystemFolders(QWidget* parent) : parent_(parent) {}
    std::optional<std::string> PickFolder(const std::string& start) override;
    bool ShowFolder(const std::string& folder) override;
    std::optional<std::string> PickWine(const std::string& start) override;

private:
    QWidget* parent_;
};
