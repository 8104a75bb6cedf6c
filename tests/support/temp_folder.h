#pragma once
#include <string>
#include <vector>

namespace qs::test {

// A fresh folder under the system's temporary folder, removed with all it
// holds (read-only entries too) when the object goes. Path ends with a separator.
class TempFolder {
public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::string& path() const { return path_; }
    // path() + name, the way the launcher forms paths.
    std::string operator/(const std::string& name) const { return path_ + name; }

private:
    std::string path_;
};

// Small file helpers for fixtures; names relative to nothing, paths as built.
void MakeFolder(const std::string& path);
void WriteFile(const std::string& path, const std::string& content);
std::string ReadFile(const std::string& path);
bool Exists(const std::string& path);
bool IsFolder(const std::string& path);
void SetReadOnly(const std::string& path, bool readOnly);
// The names a folder holds, sorted; none when it can't be listed.
std::vector<std::string> FolderNames(const std::string& folder);
// Hidden, system and read-only on Windows; on Linux the name's leading dot does it.
void MakeHidden(const std::string& path);

// Makes writes to an existing file fail while it lives: read-only on Linux;
// under Windows held open without sharing (Wine as root would write through
// the read-only attribute).
class WriteBlocker {
public:
    explicit WriteBlocker(std::string path);
    ~WriteBlocker();
    WriteBlocker(const WriteBlocker&) = delete;
    WriteBlocker& operator=(const WriteBlocker&) = delete;

private:
    std::string path_;
    void* handle_ = nullptr;
};

}  // namespace qs::test
