#include "posix/game_manager_prefixes.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <sstream>
#include <set>

#include "posix/small_file.h"
#include "posix/wine_names.h"
#include "posix/wine_registry.h"
#include "text.h"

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
    // Not a FIFO or a device planted as a game file: it would hang the start.
    const std::optional<std::string> content = ReadSmallFile(file.string(), kConfigFileLimit);
    if (!content) return {};
    std::istringstream in(*content);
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

// The key's longest name, in lower case, as system.reg spells it somewhere in
// any letter case; "" where it is no plain ASCII (the file escapes others).
std::string Needle(const std::string& key) {
    std::string longest, name;
    for (size_t i = 0; i <= key.size(); ++i) {
        if (i == key.size() || key[i] == '\\') {
            if (name.size() > longest.size()) longest = name;
            name.clear();
        } else {
            const auto c = static_cast<unsigned char>(key[i]);
            if (c < 0x20 || c >= 0x7f || c == '"') return {};
            name += AsciiLower(key[i]);
        }
    }
    return longest;
}

// Whether the file holds `needle` in any letter case: a look through its bytes
// in blocks, many times cheaper than reading its lines, so that the prefixes
// without the game cost little.
bool MayHold(const fs::path& file, const std::string& needle) {
    if (needle.empty()) return true;
    const int fd = OpenSmallFile(file.string(), kRegistryFileLimit);
    if (fd < 0) return false;  // no hive the reader could read either
    std::vector<char> block(size_t{1} << 20);
    size_t kept = 0;
    bool found = false;
    for (;;) {
        const ssize_t got = read(fd, block.data() + kept, block.size() - kept);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) break;
        const size_t end = kept + static_cast<size_t>(got);
        for (size_t i = kept; i < end; ++i) block[i] = AsciiLower(block[i]);
        if (std::string_view(block.data(), end).find(needle) != std::string_view::npos) {
            found = true;
            break;
        }
        // A name cut by the block's end is found in the next.
        kept = std::min(needle.size() - 1, end);
        std::memmove(block.data(), block.data() + end - kept, kept);
    }
    close(fd);
    return found;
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
    const std::string needle = Needle(key);
    for (const std::string& prefix : prefixes) {
        if (!MayHold(fs::path(prefix) / "system.reg", needle)) continue;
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
