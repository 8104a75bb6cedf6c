// Fuzz target: the tolerant readers of the game managers' config files
// (YAML of Bottles and Lutris, JSON of Heroic, Steam's VDF, PlayOnLinux'
// key lines), which come from programs the launcher does not control.
//
// Input: the file's text, read by every reader.
//
// Properties, for any text:
// - nothing crashes, hangs or reads out of bounds;
// - a value taken is never longer than the text it came from, and a YAML
//   or key-line value holds no line break unless a quoted escape made it;
// - a JSON value parsed is the same when parsed again from the same text.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "posix/config_text.h"
#include "posix/game_manager_prefixes.h"

namespace posix = qs::platform::posix;

namespace {

void Check(bool holds) {
    if (!holds) std::abort();
}

bool SameJson(const posix::Json& a, const posix::Json& b) {
    if (a.kind != b.kind || a.text != b.text || a.names != b.names || a.items.size() != b.items.size()) return false;
    if (a.kind == posix::Json::Kind::kObject && a.names.size() != a.items.size()) return false;
    for (size_t i = 0; i < a.items.size(); ++i)
        if (!SameJson(a.items[i], b.items[i])) return false;
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    for (const std::string& value :
         {posix::YamlValue(text, {"Runner"}), posix::YamlValue(text, {"game", "prefix"}),
          posix::YamlValue(text, {"wine", "version"}), posix::YamlValue(text, {"custom_bottles_path"})}) {
        Check(value.size() <= size);
        if (value.find('\n') != std::string::npos) Check(text.find("\\n") != std::string::npos);
    }
    const std::string line = posix::LineValue(text, "VERSION");
    Check(line.size() <= size && line.find('\n') == std::string::npos);
    for (const std::string& path : posix::VdfPaths(text)) Check(path.size() <= size);
    if (const auto json = posix::ParseJson(text)) {
        const auto again = posix::ParseJson(text);
        Check(again && SameJson(*json, *again));
    }
    for (const posix::HeroicGame& game : posix::HeroicGamesIn(text, "/home/player"))
        Check(!game.prefix.empty() && game.prefix.front() == '/');
    Check(posix::LutrisPrefix(text, "/home/player").size() <= size + 12);
    return 0;
}
