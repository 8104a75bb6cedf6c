#pragma once
#include <string>

#include "os.h"

// INI files on Linux, read and written as the Windows profile functions do.
namespace qs::platform::posix {

// GetPrivateProfileStringA with "" as default and a 2048-byte buffer.
// `missing`, when given, tells whether no file was there to open.
std::string ReadIniKey(const std::string& path, const std::string& section, const std::string& key,
                       bool* missing = nullptr);

// The whole file as ReadIniKey reads each of its keys.
Os::IniContent ReadIniFile(const std::string& path);

// WritePrivateProfileStringA for one key: every other byte of the file stays as
// it was. Crash-safe (temporary file renamed over the old one) where the
// folder takes a new file; in a folder that does not, a writable file is
// changed in place. Lasting once done: the file and then its folder are
// synced (a folder the file system can't sync is no refusal). Serialised against other writers by an advisory lock on
// the folder; under it, the temporary files that killed writers left for this
// file (".name.XXXXXX") go. A refusal gives the errno of what refused.
Status WriteIniKey(const std::string& path, const std::string& section, const std::string& key,
                   const std::string& value);

// WritePrivateProfileStringA with no value: the key's line goes, every other
// byte stays; an empty key: the whole section. Done when the file or key is
// missing; written as WriteIniKey.
Status RemoveIniKey(const std::string& path, const std::string& section, const std::string& key);

// Whether the file is there, the section in it, and the key's line.
Os::IniKey FindIniKey(const std::string& path, const std::string& section, const std::string& key);

}  // namespace qs::platform::posix
