#pragma once
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

// The launcher's only door to the operating system. Paths and INI text are
// 8-bit strings in the system's ANSI code page (UTF-8 on Linux), passed as built.
namespace qs::platform {

// How an operation that can fail went: done, or the system's error in its own words.
struct Status {
    int code = 0;               // errno on Linux, GetLastError() on Windows; 0 when done
    std::string reason;         // the system's text for the error, UTF-8, in the player's language
    bool accessDenied = false;  // refused for lack of rights
    // A program started that ended at once with an error: its exit code,
    // `code` holding it too; `reason` is then empty (the launcher words it).
    int exitCode = 0;
    // With `exitCode`, on Linux: the end of what it (Wine) printed on its
    // standard error, as it came; "" when nothing.
    std::string printed = {};
    explicit operator bool() const { return code == 0; }
};

// The launcher's own settings file, in the folder SettingsFolder gives.
inline constexpr char kSettingsFileName[] = "quorvane-shell.ini";

// How long any of the launcher's locks (an INI file's, the game folder's) is
// waited for. A holder past that is at work for good or hung: what needs the
// lock is refused, never done without it. Only where the system offers no
// such lock at all does an INI write go on without one (it is crash-safe by
// itself); the folder's switch then refuses.
inline constexpr int kLockWaitMs = 5000;

// What RunningProgram gives for a start of the game under way that does not
// tell its program yet. No path is spelt so.
inline constexpr char kStartingProgram[] = "*";
// How long such a start counts as an edition running: a cold Wine start of
// a program took under 2 s on a busy 2-core machine; the bound keeps a
// start that hangs from locking the player out for long.
inline constexpr int kStartingSeconds = 10;

// The languages the launcher speaks to the player.
enum class Language { kRussian, kEnglish };

class Os {
public:
    virtual ~Os() = default;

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

    // A string value under HKEY_LOCAL_MACHINE\<key>, "" when missing.
    // Throws Error "Invalid data type for '<value>'" for a value that is no string.
    virtual std::string ReadRegistryString(const std::string& key, const std::string& value) = 0;

    virtual bool FolderExists(const std::string& path) = 0;
    // A junction or symbolic link, whatever it points to.
    virtual bool IsLink(const std::string& path) = 0;
    // A file (not a folder) whose last-write time is a valid DOS date.
    virtual bool FileExists(const std::string& path) = 0;
    // Whether the name is in use: anything at all there, a file of any date,
    // a link whose target is gone included. False where the system can't
    // tell (a folder that can't be searched): what is done there says why.
    virtual bool SomethingAt(const std::string& path) = 0;
    // What makes two paths the same folder, for a folder or a link to one:
    // device and inode, or volume and file index; "" when there is none.
    virtual std::string FolderIdentity(const std::string& path) = 0;
    // What tells one content of the file at this path, as spelt, from any
    // other: a stamp that differs after every change to it (a rewrite of the
    // same size, a file renamed over it). "" when there is no file there, or
    // it changed so lately that a rewrite within the file system's time
    // resolution could keep the stamp: then nothing read of it can be kept.
    virtual std::string FileStamp(const std::string& path) = 0;
    // Fails when the target exists or the source is missing. On Windows a
    // refusal by a brief lock (a scanner, an indexer) is waited out first.
    // A refusal moved nothing. Lasting once done: written through on
    // Windows; on Linux its folders are synced before it returns (a folder
    // the file system can't sync is no refusal; a sync that fails puts the
    // name back and refuses).
    virtual Status Rename(const std::string& from, const std::string& to) = 0;
    // Makes the names in a folder (what renames did in it) survive a power
    // cut. A file system that can't sync a folder is no refusal: there the
    // renames are as lasting as it makes them. Windows: done, its renames
    // write through.
    virtual Status SyncFolder(const std::string& path) = 0;
    // Removes a file, lasting once done; a missing file is done.
    virtual Status RemoveFile(const std::string& path) = 0;
    // A junction or symbolic link to a folder: only the link goes, what it
    // points to stays; lasting once done. Fails for anything else, a real
    // folder included.
    virtual Status RemoveLink(const std::string& path) = 0;
    // Whether a Windows program started with this folder as its working
    // folder works there: its path, as that program sees it, holds at most
    // 258 characters (no closing backslash). Linux: the path Wine gives the folder.
    virtual bool WorkFolderFits(const std::string& folder) = 0;
    // Whether a Windows program at this full path can be started at all: on
    // Windows its path holds at most 259 characters (the editions are not
    // long-path aware, and the shell finds no longer one). Linux: Wine
    // starts it at any length.
    virtual bool ProgramPathFits(const std::string& program) = 0;
    // Starts the program at its full path in the given working folder, not
    // waiting for it.
    virtual Status StartProgram(const std::string& program, const std::string& workFolder) = 0;

    // Held until destroyed.
    class Lock {
    public:
        virtual ~Lock() = default;
    };
    // The game folder's lock, or why there is none.
    struct FolderTurn {
        std::unique_ptr<Lock> lock;  // null when not had
        bool busy = false;           // another launcher held it for all of `waitMs`
        Status status;               // otherwise, the system's reason there is no lock
        // Not had, and the lock file is another user's (Linux): that user's
        // launcher may be using the folder. "" otherwise.
        std::string lockOwner;
    };
    // The folder's lock, shared by every launcher of this folder (whatever the
    // spelling of its path) and that no other user can take from the player,
    // waited for up to `waitMs`. Never an empty stand-in: without a lock the
    // result says why.
    virtual FolderTurn LockFolder(const std::string& folder, int waitMs) = 0;

    // The user a game folder belongs to when the launcher runs as root and
    // the folder is another user's: what root made there would keep that
    // player out of it. "" otherwise, and always on Windows.
    virtual std::string ForeignOwner(const std::string& folder) = 0;

    // A link at `path` that the launcher must neither read nor write through:
    // on Linux a symbolic link that another user made (a member of a shared
    // game folder's group can point it at any file of the player's); on
    // Windows any reparse point, whose maker Wine can't tell. `owner` names
    // who made it where the system tells, else "".
    struct PlantedLink {
        bool planted = false;
        std::string owner;
    };
    virtual PlantedLink LinkOfAnother(const std::string& path) = 0;

    // What the program at this path needs to start and is not to be found,
    // named as the player would look for it (Linux: the Wine that runs a
    // Windows program, "wine" or what WINE names); "" when nothing is missing.
    virtual std::string MissingRunner(const std::string& program) = 0;

    // Whether the file at this path is there but no program the launcher may
    // start: neither a Windows program (an "MZ" header whose PE signature
    // lies where the header points) nor, on Linux, a script ("#!"). Run as it
    // is, it would fail with a reason that tells the player nothing, or the
    // kernel would run damaged bytes. False for a missing file: the start names it.
    virtual bool ProgramIsDamaged(const std::string& program) = 0;
    // The launcher runs as root (Linux): the player's Wine and game are not
    // root's. Always false on Windows, where an administrator is a player.
    virtual bool RunsAsRoot() = 0;

    // The first running process started from one of `programs` (full paths),
    // given back as it stands in the list; "" when none runs. A process that
    // can't be inspected is skipped. A start through Wine still under way in
    // the game's prefix counts for a few seconds (kStartingSeconds); when it
    // does not yet tell which program it starts, kStartingProgram.
    virtual std::string RunningProgram(const std::vector<std::string>& programs) = 0;

    // A process of the player's still at work in the game folder: holding a
    // file open inside its "Data" or working in a folder inside it (an
    // edition's real process, started by its stub under another name).
    // Linux: Wine's own services, this launcher and the processes it was
    // started from aside. Windows: none; there a rename of a folder that
    // holds open files is refused, and the launch takes everything back.
    struct FolderUser {
        int process = 0;   // 0 when none
        std::string name;  // its name, as the system lists it
    };
    virtual FolderUser ProcessInGameFolder(const std::string& folder) = 0;

    // Moves a file or folder, whole and with links kept as links, to the
    // system's Recycle Bin or Trash, from where the player can restore it.
    // Fails, leaving it in place, where no trash can take it.
    virtual Status MoveToTrash(const std::string& path) = 0;

    // The languages the player's session asks for messages in, most wanted
    // first, as locale names ("ru_RU.UTF-8", "en-US"); empty where no
    // language is set (the C or POSIX locale). Linux: LANGUAGE's list, then
    // the locale of LC_ALL, LC_MESSAGES or LANG, as the C library takes them;
    // Windows: the user's UI language.
    virtual std::vector<std::string> PreferredLanguages() = 0;
    // The language of the system's reasons in every Status from now on,
    // where the system has its texts in it.
    virtual void UseLanguage(Language language) = 0;

    // Where ReadRegistryString looks, for the player to find it: Linux the
    // Wine prefix's folder; "" on Windows, whose registry is the system's own.
    virtual std::string RegistryPlace() = 0;

    // A path or other ANSI text as UTF-8, for messages shown to the player.
    virtual std::string ToUtf8(const std::string& ansi) = 0;

    // A registry value found where ReadRegistryString does not look: a game
    // installed through a tool that keeps Wine prefixes of its own.
    struct RegistryFind {
        std::string value;  // as ReadRegistryString would give it; "" when none holds it
        std::string place;  // where it was found, as RegistryPlace names its own
        bool proton = false;  // a prefix of Steam's Proton, which only its own Wine may start
        // Every prefix whose registry was read, in order, for the player to see
        // where the game was looked for; the one it was found in included.
        std::vector<std::string> searched;
    };
    // Linux: the first Wine prefix of Lutris, Bottles, winetricks or
    // PlayOnLinux whose system.reg holds the value, in the order the README
    // gives. Windows: none.
    virtual RegistryFind FindRegistryStringElsewhere(const std::string& key, const std::string& value) = 0;

    // The Wine the settings name, taken where the environment's WINE names
    // none; "" for wine from PATH. Unused on Windows.
    virtual void UseWine(const std::string& wine) = 0;
    // The Steam Proton prefix holding the program at this path while no Wine
    // is chosen (WINE, or the one UseWine names): the system's Wine would
    // upgrade that prefix and break it. "" otherwise, and always on Windows.
    virtual std::string ProtonPrefixWithoutWine(const std::string& program) = 0;

    // The Wine that starts a Windows program, and who chose it, first that
    // names one: WINE, then [Paths] Wine (UseWine), then the Wine the tool
    // that made the program's prefix runs it with (Bottles, Lutris,
    // PlayOnLinux, Heroic), then wine from PATH. A WINE or setting that
    // names no program is no reason to take the next: that choice is not there.
    struct WineUse {
        enum class From { kNone, kEnvironment, kSettings, kPrefixTool, kSystem };
        From from = From::kNone;  // kNone: no Wine needed (no Windows program; always on Windows)
        std::string wine;         // the program run as Wine, a full path where known
        bool there = false;       // `wine` is a program this user may run
        std::string named;        // as chosen: WINE's or the setting's value, the tool's name for it, "wine"
        std::string tool;         // kPrefixTool: the tool, as players know it ("Bottles")
        std::string prefix;       // the prefix the program starts in; "" for none of its own
    };
    virtual WineUse WineFor(const std::string& program) = 0;
    // Whether the program at this path (Linux: or this name on PATH) is a
    // Wine, so that no other program is started on the game's executable:
    // done, or why not (the system's reason it can't run; code ENOEXEC and
    // no reason for a program that does not answer as Wine does). Asks the
    // program itself, so a launch asks it once. Windows: done.
    virtual Status CheckWine(const std::string& wine) = 0;

    // The launcher's log of what its launches did, as a full path; "" where
    // it has no place. Linux: $XDG_STATE_HOME/quorvane-shell/quorvane-shell.log
    // (an absolute XDG_STATE_HOME, else ~/.local/state); Windows:
    // %LOCALAPPDATA%\quorvane-shell\quorvane-shell.log.
    virtual std::string LogFile() = 0;
    // Appends UTF-8 lines, each ending in "\n", to the log, the player's home
    // written as "~"; the file and its folder are made at the first write.
    // Kept to its last kLogBytes or so: a log grown past half of that
    // becomes the one older file ("quorvane-shell.log.1") first.
    virtual Status AppendLog(const std::string& lines) = 0;
    // Whether a game controller may be attached, by a look cheap enough for
    // once a second, so that the library that reads pads is loaded only
    // where there is one. Linux: an input device with a gamepad's or a
    // joystick's buttons. Windows: always (XInput itself is the look).
    virtual bool GameControllerAttached() = 0;
};

inline constexpr long long kLogBytes = 1 << 20;

// How long after its last change a file's stamp is trusted: by then the
// clock is past any time a later change can be stamped with, also where
// times are kept to two seconds (FAT).
inline constexpr int kStampSettledSeconds = 3;

// The real operating system of this build.
Os& NativeOs();

}  // namespace qs::platform
