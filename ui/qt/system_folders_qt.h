#pragma once
#include <QWidget>

#include "system_folders.h"

// The desktop's folder dialogs through Qt: the platform's own picker where
// it offers one, Qt's otherwise; the desktop's opener for a folder.
class QtSystemFolders final : public qs::ui::SystemFolders {
public:
    explicit QtSystemFolders(QWidget* parent) : parent_(parent) {}
    std::optional<std::string> PickFolder(const std::string& start) override;
    bool ShowFolder(const std::string& folder) override;

private:
    QWidget* parent_;
};
