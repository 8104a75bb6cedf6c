#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "ini_files.h"
#include "languages.h"
#include "starting_program.h"
#include "status.h"
#include "wine_host.h"

// The launcher's only door to the operating system. Paths and INI text are
// 8-bit strings in the system's ANSI code page (UTF-8 on Linux), passed as built.
namespace qs::platform {

// The INI files are the Os's too, as IniFiles: a view of the system that
// reads them otherwise (core/settings_snapshot.h) replaces only those.
class Os : public IniFiles {
public:
    virtual ~Os() = default;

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

    // From now on, called again and again, at most kWaitStepMs apart, while
    // the system waits on the player's behalf for more than a moment: a
    // rename waiting out another program's brief lock (Windows), a start
    // waiting for its answer, a Wine's answer to whether it is one (Linux). The window is the caller's to keep painted
    // there; the system touches none. An empty one: nothing is called.
    virtual void CallWhileWaiting(std::function<void()> whileWaiting) = 0;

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

    // Whether the file at this path is there but no program the launcher may
    // start: neither a Windows program (an "MZ" header whose PE signature
    // lies where the header points) nor, on Linux, a script ("#!"). Run as it
    // is, it would fail with a reason that tells the player nothing, or the
    // kernel would run damaged bytes. False for a missing file: the start names it.
    virtual bool ProgramIsDamaged(const std::string& program) = 0;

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

    // The Wine that starts the game's programs, its prefixes and the users
    // of its files (Linux); null on Windows, which has none of them.
    virtual WineHost* Wine() = 0;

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

// A wait of the system's in steps of this many ms, CallWhileWaiting's call
// between them: short enough that the window looks alive.
inline constexpr int kWaitStepMs = 20;

// The real operating system of this build.
Os& NativeOs();

}  // namespace qs::platform
