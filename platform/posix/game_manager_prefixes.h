#pragma once
#include <string>
#include <vector>

// The Wine prefixes that the tools players install Windows games with keep
// of their own, and the game's registry entry looked for in them.
namespace qs::platform::posix {

// The prefixes, in the order they are looked in, each once, below `home`:
//   1. Lutris: ~/Games/*, then the "prefix:" of each game file in
//      ~/.config/lutris/games/ and ~/.local/share/lutris/games/;
//   2. Bottles: ~/.var/app/com.usebottles.bottles/data/bottles/bottles/*
//      (Flatpak), then ~/.local/share/bottles/bottles/*;
//   3. winetricks: ~/.local/share/wineprefixes/*;
//   4. PlayOnLinux: ~/.PlayOnLinux/wineprefix/*.
// Within a place by name. Only folders that hold a system.reg are listed;
// nothing inside them (drive_c) is walked.
std::vector<std::string> GameManagerPrefixes(const std::string& home);

// A prefix of Steam's Proton: ".../steamapps/compatdata/<id>/pfx".
bool IsProtonPrefix(const std::string& prefix);

struct PrefixFind {
    std::string value;   // the value, a Windows path as the Linux path it stands for
    std::string prefix;  // the prefix it came from; "" when none holds it
};

// The first of `prefixes` whose system.reg holds the string value under
// HKEY_LOCAL_MACHINE\<key>. A prefix whose file is unreadable, damaged or
// holds no string there is passed over.
PrefixFind FindInPrefixes(const std::vector<std::string>& prefixes, const std::string& key,
                          const std::string& value);

}  // namespace qs::platform::posix
