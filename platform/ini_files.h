#pragma once
#include <string>
#include <utility>
#include <vector>

#include "status.h"

namespace qs::platform {

// The launcher's own settings file, in the folder SettingsFolder gives.
inline constexpr char kSettingsFileName[] = "quorvane-shell.ini";

// The INI files the launcher reads and writes: its own settings and the
// game's shared file. Paths and text are ANSI, as for the Os.
class IniFiles {
public:
    virtual ~IniFiles() = default;

    // The folder of the launcher's own settings file, ending with a separator;
    // decided once per run. Windows: the executable's folder. Linux: that folder when
    // the file is already there or this user may write there, else the user's
    // config folder, which WriteIni makes when it first writes there.
    virtual std::string SettingsFolder() = 0;

    // One key of an INI file; "" when the file, section or key is missing.
    // At most 2047 characters; blanks and one pair of enclosing quotes dropped.
    virtual std::string ReadIni(const std::string& path, const std::string& section,
                                const std::string& key) = 0;
    // Sets one key, creating file and section when missing. Lasting once
    // done: the file's new content reaches the disk before this returns. A
    // refusal may come after the file changed (the folder's sync failed):
    // whoever undoes writes takes it as done.
    virtual Status WriteIni(const std::string& path, const std::string& section,
                            const std::string& key, const std::string& value) = 0;
    // A whole INI file in one reading: every section with its keys, each
    // value as ReadIni gives it. Only the first section of a name and, in it,
    // the first key of a name count, as for ReadIni; names keep their spelling.
    struct IniSection {
        std::string name;
        std::vector<std::pair<std::string, std::string>> keys;
    };
    struct IniContent {
        bool missing = false;  // no file there; `sections` is then empty
        Status status;         // why a file that is there could not be read
        std::vector<IniSection> sections;
    };
    virtual IniContent ReadIniFile(const std::string& path) = 0;
    // Whether the file is there, the section in it, and the key, empty or not.
    enum class IniKey { kNoFile, kNoSection, kNoKey, kThere };
    virtual IniKey FindIniKey(const std::string& path, const std::string& section, const std::string& key) = 0;
    // Removes one key, every other byte kept; done when it is not there. An
    // empty key: the whole section. Lasting, and refused, as WriteIni.
    virtual Status RemoveIniKey(const std::string& path, const std::string& section, const std::string& key) = 0;
    // Removes the file whole, as Os::RemoveFile: one that a write made where
    // there was none, taken back.
    virtual Status RemoveIniFile(const std::string& path) = 0;
};

}  // namespace qs::platform
