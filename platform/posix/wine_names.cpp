#include "posix/wine_names.h"

#include <dirent.h>
#include <locale.h>
#include <sys/stat.h>
#include <time.h>
#include <wctype.h>

#include <deque>
#include <memory>
#include <mutex>

#include "posix/wine_prefix.h"
#include "text.h"

namespace qs::platform::posix {
namespace {

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

std::vector<std::string_view> Steps(std::string_view path) {
    std::vector<std::string_view> steps;
    size_t at = 0;
    while (at < path.size()) {
        size_t end = path.find('/', at);
        if (end == std::string_view::npos) end = path.size();
        if (end > at) steps.push_back(path.substr(at, end - at));
        at = end + 1;
    }
    return steps;
}

// Upper case by Unicode's simple mapping, which Wine's case table follows.
// Locale-free: the player's locale must not change which folder is found.
char32_t WineUpper(char32_t c) {
    if (c < 0x80) return c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c;
    if (c > 0xFFFF) return c;  // Wine folds UTF-16 units one by one: no pair is folded
    static const locale_t utf8 = newlocale(LC_CTYPE_MASK, "C.UTF-8", locale_t{});
    return utf8 ? static_cast<char32_t>(towupper_l(static_cast<wint_t>(c), utf8)) : c;
}

// Names in a folder, "." and ".." left out.
std::vector<std::string> ListNames(const std::string& folder) {
    std::vector<std::string> names;
    std::unique_ptr<DIR, int (*)(DIR*)> dir(opendir(folder.c_str()), closedir);
    if (!dir) return names;
    while (const dirent* entry = readdir(dir.get())) {
        const std::string_view name = entry->d_name;
        if (name != "." && name != "..") names.emplace_back(name);
    }
    return names;
}

// A name missing from the game folder would list it at every timer tick, so
// the listing of a folder that has not changed for a while is kept until it
// changes. Its change time then moves past the one kept: after this long the
// clock is past it even where times are kept to two seconds (FAT).
constexpr time_t kSettledSeconds = 3;
constexpr size_t kKeptListings = 4;

struct Listing {
    std::string folder;
    dev_t device;
    ino_t inode;
    timespec changed;
    std::shared_ptr<const std::vector<std::string>> names;
};

std::shared_ptr<const std::vector<std::string>> NamesIn(const std::string& folder) {
    static std::mutex lock;
    static std::deque<Listing> kept;
    struct stat st {};
    // A relative path means another folder once the working folder changes.
    const bool keepable = folder.starts_with('/') && stat(folder.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
    if (keepable) {
        const std::lock_guard<std::mutex> guard(lock);
        for (const Listing& listing : kept)
            if (listing.folder == folder && listing.device == st.st_dev && listing.inode == st.st_ino &&
                listing.changed.tv_sec == st.st_ctim.tv_sec && listing.changed.tv_nsec == st.st_ctim.tv_nsec)
                return listing.names;
    }
    timespec now {};
    clock_gettime(CLOCK_REALTIME, &now);
    auto names = std::make_shared<const std::vector<std::string>>(ListNames(folder.empty() ? "." : folder));
    if (keepable && now.tv_sec - st.st_ctim.tv_sec > kSettledSeconds) {
        const std::lock_guard<std::mutex> guard(lock);
        std::erase_if(kept, [&folder](const Listing& listing) { return listing.folder == folder; });
        kept.push_back({folder, st.st_dev, st.st_ino, st.st_ctim, names});
        if (kept.size() > kKeptListings) kept.pop_front();
    }
    return names;
}

// A drive path ("C:", "C:\Games\Q\") spelt through the drive's link in
// `prefix`, "." and ".." taken as Windows takes them before Wine sees the
// path: "." dropped, ".." never above the drive. nullopt for a drive the
// prefix lacks, or "C:Games", relative to a drive's current folder, which only
// a running Windows program has.
std::optional<std::string> SpeltThroughDrive(const std::string& prefix, std::string_view path) {
    if (path.size() < 2 || path[1] != ':' || (path.size() > 2 && !IsSeparator(path[2]))) return std::nullopt;
    const std::string root = DriveRoot(prefix, path[0]);
    if (root.empty()) return std::nullopt;
    std::string spelt = root;
    const std::vector<std::string> names = WindowsPathNames(path.substr(2));
    for (const std::string& name : names) spelt = Joined(spelt, name);
    // The trailing separator the launcher appends names to; "C:\" is the drive's root folder.
    const bool trailing = path.size() > 2 && (IsSeparator(path.back()) || names.empty());
    if (trailing && spelt.back() != '/') spelt += '/';
    return spelt;
}

}  // namespace

bool IsDrivePath(std::string_view path) {
    const char letter = AsciiLower(path.empty() ? '\0' : path[0]);
    return path.size() >= 3 && letter >= 'a' && letter <= 'z' && path[1] == ':' && IsSeparator(path[2]);
}

std::string SlashSeparated(std::string path) {
    for (char& c : path)
        if (c == '\\') c = '/';
    return path;
}

std::vector<std::string> WindowsPathNames(std::string_view path) {
    std::vector<std::string> names;
    size_t start = 0;
    while (start < path.size()) {
        size_t stop = start;
        while (stop < path.size() && !IsSeparator(path[stop])) ++stop;
        const std::string_view name = path.substr(start, stop - start);
        if (name == "..") {
            if (!names.empty()) names.pop_back();
        } else if (!name.empty() && name != ".") {
            names.emplace_back(name);
        }
        start = stop + 1;
    }
    return names;
}

bool SameNameToWine(std::string_view a, std::string_view b) {
    if (EqualsAsciiNoCase(a, b)) return true;
    size_t i = 0, j = 0;
    while (i < a.size() && j < b.size()) {
        const size_t atA = i, atB = j;
        const auto ca = NextUtf8(a, i), cb = NextUtf8(b, j);
        if (ca && cb) {
            if (WineUpper(*ca) != WineUpper(*cb)) return false;
        } else if (ca || cb || a[atA] != b[atB]) {
            return false;
        }
    }
    return i == a.size() && j == b.size();
}

std::optional<std::string> LinuxSpelling(const std::string& built) {
    if (!IsDrivePath(built)) return SlashSeparated(built);
    return SpeltThroughDrive(DefaultWinePrefix(), built);
}

std::string WindowsPathToUnix(const std::string& prefix, const std::string& windowsPath) {
    const std::optional<std::string> spelt = SpeltThroughDrive(prefix, windowsPath);
    if (!spelt) return {};
    FoundPath found = FindInFolders(*spelt);
    // Two entries that can't be told apart count as none.
    return found.lookup == Lookup::kAmbiguous ? *spelt : std::move(found.path);
}

std::vector<std::string> EntriesMatching(const std::string& folder, std::string_view name) {
    std::vector<std::string> found;
    const auto names = NamesIn(folder);
    for (const std::string& entry : *names)
        if (SameNameToWine(entry, name)) found.push_back(entry);
    return found;
}

FoundPath FindInFolders(const std::string& linuxPath) {
    if (linuxPath.empty()) return {{}, Lookup::kMissing};
    struct stat st {};
    if (lstat(linuxPath.c_str(), &st) == 0) return {linuxPath, Lookup::kFound};

    const std::vector<std::string_view> steps = Steps(linuxPath);
    const std::string base = linuxPath.starts_with('/') ? "/" : "";
    auto through = [&](size_t count) {
        std::string path = base;
        for (size_t i = 0; i < count; ++i) path = Joined(path, steps[i]);
        return path;
    };
    // Mostly only the last step is spelt otherwise: start from the deepest
    // folder that is there as spelt, and list only below it.
    size_t known = steps.empty() ? 0 : steps.size() - 1;
    for (; known > 0; --known) {
        const std::string folder = through(known);
        if (stat(folder.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) break;
    }
    std::string path = through(known);
    const bool trailing = linuxPath.ends_with('/') && !steps.empty();
    for (size_t i = known; i < steps.size(); ++i) {
        const std::string_view step = steps[i];
        const std::string exact = Joined(path, step);
        // The whole path as spelt was looked for above.
        const bool lookedFor = i == known && i + 1 == steps.size();
        if (step == "." || step == ".." || (!lookedFor && lstat(exact.c_str(), &st) == 0)) {
            path = exact;
            continue;
        }
        const std::vector<std::string> matches = EntriesMatching(path, step);
        if (matches.size() > 1) return {{}, Lookup::kAmbiguous};
        if (matches.empty()) {
            for (; i < steps.size(); ++i) path = Joined(path, steps[i]);
            return {trailing ? path + "/" : path, Lookup::kMissing};
        }
        path = Joined(path, matches.front());
    }
    return {trailing ? path + "/" : path, Lookup::kFound};
}

FoundPath FindAsWine(const std::string& built) {
    const std::optional<std::string> spelt = LinuxSpelling(built);
    if (!spelt) return {{}, Lookup::kNoDrive};
    return FindInFolders(*spelt);
}

}  // namespace qs::platform::posix
