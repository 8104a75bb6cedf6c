#include "posix/game_manager_prefixes.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>

#include "posix/wine_names.h"
#include "posix/wine_registry.h"

namespace fs = std::filesystem;

namespace qs::platform::posix {
namespace {

bool HasRegistry(const fs::path& prefix) {
    std::error_code ec;
    return fs::is_regular_file(prefix / "system.reg", ec);
}

// The folders directly inside `place`, by name.
std::vector<fs::path> FoldersIn(const fs::path& place) {
    std::vector<fs::path> folders;
    std::error_code ec;
    for (fs::directory_iterator it(place, ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code kind;
        if (it->is_directory(kind)) folders.push_back(it->path());
    }
    std::sort(folders.begin(), folders.end());
    return folders;
}

std::string Trimmed(std::string text) {
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r'; };
    while (!text.empty() && blank(text.back())) text.pop_back();
    size_t start = 0;
    while (start < text.size() && blank(text[start])) ++start;
    return text.substr(start);
}

// The "prefix:" of a Lutris game file (YAML, the key under "game:"), with
// "~" as the home folder; "" when it has none.
std::string LutrisPrefix(const fs::path& file, const std::string& home) {
    std::ifstream in(file);
    std::string line;
    while (std::getline(in, line)) {
        const std::string item = Trimmed(line);
        if (!item.starts_with("prefix:")) continue;
        std::string value = Trimmed(item.substr(7));
        if (value.size() >= 2 && (value.front() == '\'' || value.front() == '"') && value.back() == value.front())
            value = value.substr(1, value.size() - 2);
        if (value.starts_with("~/")) value = home + value.substr(1);
        return value;
    }
    return {};
}

std::vector<fs::path> FilesIn(const fs::path& place) {
    std::vector<fs::path> files;
    std::error_code ec;
    for (fs::directory_iterator it(place, ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code kind;
        if (it->is_regular_file(kind) && it->path().extension() == ".yml") files.push_back(it->path());
    }
    std::sort(files.begin(), files.end());
    return files;
}

}  // namespace

std::vector<std::string> GameManagerPrefixes(const std::string& home) {
    std::vector<std::string> prefixes;
    if (home.empty()) return prefixes;
    std::set<std::string> seen;
    const auto add = [&](const fs::path& folder) {
        std::string path = folder.lexically_normal().string();
        while (path.size() > 1 && path.back() == '/') path.pop_back();
        if (HasRegistry(path) && seen.insert(path).second) prefixes.push_back(path);
    };
    const fs::path h(home);
    for (const fs::path& folder : FoldersIn(h / "Games")) add(folder);
    for (const char* games : {".config/lutris/games", ".local/share/lutris/games"})
        for (const fs::path& file : FilesIn(h / games))
            if (const std::string prefix = LutrisPrefix(file, home); !prefix.empty() && prefix.front() == '/')
                add(prefix);
    for (const char* place : {".var/app/com.usebottles.bottles/data/bottles/bottles", ".local/share/bottles/bottles",
                              ".local/share/wineprefixes", ".PlayOnLinux/wineprefix"})
        for (const fs::path& folder : FoldersIn(h / place)) add(folder);
    return prefixes;
}

bool IsProtonPrefix(const std::string& prefix) {
    fs::path path = fs::path(prefix).lexically_normal();
    if (!path.has_filename()) path = path.parent_path();
    const fs::path id = path.parent_path(), compat = id.parent_path();
    return path.filename() == "pfx" && !id.filename().empty() && compat.filename() == "compatdata" &&
           compat.parent_path().filename() == "steamapps";
}

PrefixFind FindInPrefixes(const std::vector<std::string>& prefixes, const std::string& key,
                          const std::string& value) {
    for (const std::string& prefix : prefixes) {
        std::string text;
        try {
            text = ReadWineRegistryText(prefix, key, value);
        } catch (...) {
            continue;  // a value of another type: no game folder there
        }
        if (text.empty()) continue;
        if (std::string path = WindowsPathToUnix(prefix, text); !path.empty()) return {std::move(path), prefix};
    }
    return {};
}

}  // namespace qs::platform::posix
