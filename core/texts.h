#pragma once
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "os.h"

// Every text the launcher shows the player, in UTF-8, in each language it
// speaks. Where the system refused something, its own words for why
// (`reason`) end the text.
namespace qs::text {

// The language of every text below; set once at start, Russian until then.
void SetLanguage(platform::Language language);
platform::Language CurrentLanguage();

// One text in each language. "%1" to "%9" stand for what Fill puts in.
struct Text {
    const char* ru;
    const char* en;
    // In the current language.
    std::string str() const;
    operator std::string() const { return str(); }
    friend bool operator==(const std::string& shown, const Text& text) { return shown == text.str(); }
};

// The text in the current language with each "%n" replaced by the n-th
// argument; what the arguments hold is never read as a "%n" itself.
std::string Fill(const Text& text, std::initializer_list<std::string_view> args);

// ---- The table: one line a text, Russian then English ----

// The message line.
inline constexpr Text kDesignMessage{"Тут будут сообщения", "Messages will appear here"};
inline constexpr Text kGreeting{"Во что будем играть?", "What shall we play?"};
inline constexpr Text kMessageTooltip{"Выбирайте игру, и вперед!", "Choose a game, and off you go!"};

inline constexpr Text kFoldersNotFound{"Не удалось найти одну или несколько папок 'Data', игра не запущена\r\n\r\n(см. '%1')",
                                       "Could not find one or more 'Data' folders, the game was not started\r\n\r\n(see '%1')"};
// %1 the game folder; %2 the missing folders' names, each in quotes; %3 the
// settings file that names them.
inline constexpr Text kFolderMissing{
    "Нет в папке игры: %2; игра не запущена:\r\n'%1'\r\nПапки не тронуты (см. '%3')",
    "Not found in the game folder: %2; the game was not started:\r\n'%1'\r\nThe folders were not touched (see "
    "'%3')"};
inline constexpr Text kRenameFailed{"Не удалось переименовать папку, игра не запущена:\r\n'%1'",
                                    "Could not rename a folder, the game was not started:\r\n'%1'"};
inline constexpr Text kFileNotPutBack{"Не удалось вернуть файл как был, игра не запущена:\r\n'%1'",
                                      "Could not put a file back as it was, the game was not started:\r\n'%1'"};
inline constexpr Text kFoldersLeftAsTheyWere{"Папки оставлены как были.", "The folders were left as they were."};
inline constexpr Text kStaleDataNotRemoved{"Не удалось убрать лишнюю папку 'Data', игра не запущена:\r\n'%1'",
                                           "Could not move away a 'Data' folder of no edition, the game was not "
                                           "started:\r\n'%1'"};
inline constexpr Text kStartFailed{"Не удалось запустить игру:\r\n'%1'", "Could not start the game:\r\n'%1'"};
// %1 the exit code of what ran it (Wine, or the program itself).
inline constexpr Text kEndedAtOnce{
    "Программа сразу завершилась с кодом %1.\r\nВозможно, программа игры повреждена: восстановите или "
    "переустановите игру.",
    "The program ended at once with exit code %1.\r\nThe game's program may be damaged: repair or reinstall "
    "the game."};
// %1 the edition's name ("Druvenna (Dru)"), %2 its program.
inline constexpr Text kGameRunning{
    "Игра уже запущена: %1, '%2'.\r\nПапки не тронуты. Закройте игру и выберите снова.",
    "The game is already running: %1, '%2'.\r\nThe folders were not touched. Close the game and choose again."};
inline constexpr Text kGameStarting{
    "Игра запускается.\r\nПапки не тронуты. Дождитесь окна игры, закройте её и выберите снова.",
    "The game is starting.\r\nThe folders were not touched. Wait for its window, close it and choose again."};
inline constexpr Text kGameFolderTooLong{
    "Путь к папке игры слишком длинный для игры, игра не запущена:\r\n'%1'\r\nПапки не тронуты. Перенесите "
    "игру в папку с более коротким путём.",
    "The game folder's path is too long for the game, the game was not started:\r\n'%1'\r\nThe folders were "
    "not touched. Move the game to a folder with a shorter path."};
inline constexpr Text kGameFolderBusy{"Папки игры сейчас переключает другой запуск.\r\nПодождите и выберите снова.",
                                      "Another launch is switching the game's folders right now.\r\nWait and "
                                      "choose again."};
inline constexpr Text kGameFolderNotLocked{"Не удалось заблокировать папку игры, игра не запущена:\r\n'%1'",
                                           "Could not lock the game folder, the game was not started:\r\n'%1'"};
inline constexpr Text kGameFolderNotWritable{"В папку игры нельзя записывать, игра не запущена:\r\n'%1'",
                                             "The game folder can't be written to, the game was not started:\r\n'%1'"};
// Root (sudo) on a game folder of another user: the files it made would be root's.
inline constexpr Text kRunAsOwner{
    "Папка игры принадлежит пользователю %2, игра не запущена:\r\n'%1'\r\nПапки не тронуты. Запустите "
    "программу от имени %2, не от root (sudo).",
    "The game folder belongs to the user %2, the game was not started:\r\n'%1'\r\nThe folders were not "
    "touched. Run the launcher as %2, not as root (sudo)."};
// A refused write, as the error box shows it; the system's reason follows.
inline constexpr Text kUnableToWrite{"Не удалось записать файл %1", "Unable to write to %1"};
// Below the message line's text after a refused write, with the box telling more.
inline constexpr Text kWriteRefused{"Не удалось записать файл, игра не запущена:\r\n'%1'",
                                    "Could not write a file, the game was not started:\r\n'%1'"};
inline constexpr Text kRunnerMissing{
    "Не найден Wine ('%1'), игра не запущена.\r\nПапки не тронуты.\r\nУстановите Wine или нажмите «Выбрать "
    "Wine…» и укажите его.",
    "Wine was not found ('%1'), the game was not started.\r\nThe folders were not touched.\r\nInstall Wine, or "
    "press \"Choose the Wine…\" and show where it is."};
inline constexpr Text kEditionMissing{"Не найдена программа издания, игра не запущена:\r\n'%1'",
                                      "The edition's program was not found, the game was not started:\r\n'%1'"};

// Another user's files and folders. %1 the file or folder, %2 the user.
// A link another user made where the launcher reads and writes (the shared
// "Dru.ini", the settings): it may point at any file of the player's.
inline constexpr Text kPlantedLink{
    "Файл — ссылка, которую создал пользователь %2; через неё программа не читает и не пишет, игра не "
    "запущена:\r\n'%1'\r\nПапки не тронуты. Удалите ссылку или поставьте на её место файл.",
    "The file is a link that the user %2 made; the launcher neither reads nor writes through it, the game was "
    "not started:\r\n'%1'\r\nThe folders were not touched. Remove the link or put a file in its place."};
// The same on Windows, which does not tell who made a link (a reparse point).
inline constexpr Text kLinkRefused{
    "Файл — ссылка (точка повторной обработки); через неё программа не читает и не пишет, игра не "
    "запущена:\r\n'%1'\r\nПапки не тронуты. Удалите ссылку или поставьте на её место файл.",
    "The file is a link (a reparse point); the launcher neither reads nor writes through it, the game was not "
    "started:\r\n'%1'\r\nThe folders were not touched. Remove the link or put a file in its place."};
// Root (sudo) would make files of its own in another user's folder (a home kept by sudo -E).
inline constexpr Text kOthersFolderAsRoot{
    "Папка принадлежит пользователю %2: от имени root (sudo) программа в ней ничего не создаёт:\r\n'%1'\r\n"
    "Запустите программу от имени %2.",
    "The folder belongs to the user %2: run as root (sudo), the launcher makes nothing in it:\r\n'%1'\r\n"
    "Run the launcher as %2."};
// The game folder's lock file is another user's and can't be opened by this one.
inline constexpr Text kLockOfAnother{
    "Файл блокировки папки игры принадлежит пользователю %2 и не открывается: возможно, папкой сейчас "
    "пользуется программа другого пользователя. Игра не запущена:\r\n'%1'",
    "The game folder's lock file belongs to the user %2 and can't be opened: another user's launcher may be "
    "using the folder. The game was not started:\r\n'%1'"};
// A process of the player's still works in the game folder (the game under
// another name, started by its stub). %1 its name, %2 its process id.
inline constexpr Text kFolderInUse{
    "Программа '%1' (процесс %2) ещё работает в папке игры.\r\nПапки не тронуты. Закройте её и выберите снова.",
    "The program '%1' (process %2) is still working in the game folder.\r\nThe folders were not touched. Close "
    "it and choose again."};

// No game folder known, or none of the executables in it: what the window
// offers to do about it. %1 the settings file (unused, for callers that pass
// it); %2 the game folder; %3 the Wine prefix; %4 the registry key.
inline constexpr Text kGameNotSet{
    "Игра не найдена. Нажмите «Выбрать папку игры…» (Ctrl+O) и укажите, где она.",
    "Game not found. Press \"Choose the game folder…\" (Ctrl+O) and show where it is."};
inline constexpr Text kGameNotInWinePrefix{
    "Игра не найдена. Нажмите «Выбрать папку игры…» (Ctrl+O) и укажите, где она.\r\nВ реестре Wine её нет:"
    "\r\n'%3'",
    "Game not found. Press \"Choose the game folder…\" (Ctrl+O) and show where it is.\r\nThe Wine registry "
    "has none:\r\n'%3'"};
inline constexpr Text kGameNotInFolder{
    "Игра не найдена в папке\r\n'%2'\r\nНажмите «Выбрать папку игры…» (Ctrl+O) и укажите, где она.",
    "Game not found in the folder\r\n'%2'\r\nPress \"Choose the game folder…\" (Ctrl+O) and show where it is."};

// Tooltips of the edition buttons, below the edition's name: what a click does.
inline constexpr Text kClickSwitches{"Щелчок: сделать данные %1 папкой 'Data', запустить %1 и закрыть программу",
                                     "Click: make %1's data the 'Data' folder, start %1 and close the launcher"};
inline constexpr Text kClickStarts{"Данные %1 уже в папке 'Data'. Щелчок: запустить %1 и закрыть программу",
                                   "%1's data is the 'Data' folder already. Click: start %1 and close the "
                                   "launcher"};
// The accessible description of the button whose data is "Data".
inline constexpr Text kActiveData{"Данные этого издания сейчас в папке 'Data'",
                                  "This edition's data is the 'Data' folder now"};

// The window could not be made, for the system's reason.
inline constexpr Text kWindowNotCreated{"Не удалось создать окно", "Unable to create the window"};

// Asked after a refusal for lack of rights, below the refusal's own text.
inline constexpr Text kAskElevation{"Недостаточно прав.\r\nЗапустить программу снова от имени администратора?",
                                    "Not enough rights.\r\nStart the program again as administrator?"};
inline constexpr Text kElevationFailed{"Не удалось запустить программу от имени администратора:\r\n%1",
                                       "Could not start the program as administrator:\r\n%1"};

// The command line. %1 the program's name or the argument at fault.
inline constexpr Text kNeedsCode{"После %1 нужен код издания: Kel, Dru или Pav.",
                                 "The option %1 needs an edition code: Kel, Dru or Pav."};
inline constexpr Text kUnknownCode{"Неизвестный код издания '%1', нужен Kel, Dru или Pav.",
                                   "Unknown edition code '%1', expected Kel, Dru or Pav."};
inline constexpr Text kUnknownOption{"Неизвестный параметр '%1'.", "Unknown option '%1'."};
inline constexpr Text kOneEditionOnly{"Можно запустить только одно издание.", "Only one edition can be started."};
// For a terminal, in columns.
inline constexpr Text kUsage{
    "Использование: %1 [--launch Kel|Dru|Pav]\n"
    "\n"
    "  без параметров      открыть окно выбора издания\n"
    "  --launch КОД        сразу запустить издание КОД: Kel, Dru или Pav\n"
    "                      (в любом регистре); окно откроется, только если\n"
    "                      запуск не удался\n"
    "  --status            вывести состояние игры в JSON\n"
    "  --help              показать эту справку\n"
    "  --version           показать версию\n",
    "Usage: %1 [--launch Kel|Dru|Pav]\n"
    "\n"
    "  no arguments        open the window to choose an edition\n"
    "  --launch CODE       start edition CODE at once: Kel, Dru or Pav\n"
    "                      (in any case); the window opens only if\n"
    "                      the launch fails\n"
    "  --status            print the game's state as JSON\n"
    "  --help              show this help\n"
    "  --version           show the version\n"};
// For a message box, whose font is proportional: no columns.
inline constexpr Text kUsageBox{
    "Использование: %1 [--launch Kel|Dru|Pav]\n"
    "\n"
    "Без параметров: открыть окно выбора издания.\n"
    "\n"
    "--launch КОД, или /launch КОД: сразу запустить издание КОД: Kel, Dru или Pav (в любом регистре); окно "
    "откроется, только если запуск не удался.\n"
    "\n"
    "--status или /status: вывести состояние игры в JSON.\n"
    "\n"
    "--help, /help или /?: показать эту справку.\n"
    "\n"
    "--version или /version: показать версию.\n",
    "Usage: %1 [--launch Kel|Dru|Pav]\n"
    "\n"
    "No arguments: open the window to choose an edition.\n"
    "\n"
    "--launch CODE, or /launch CODE: start edition CODE at once: Kel, Dru or Pav (in any case); the window "
    "opens only if the launch fails.\n"
    "\n"
    "--status or /status: print the game's state as JSON.\n"
    "\n"
    "--help, /help or /?: show this help.\n"
    "\n"
    "--version or /version: show the version.\n"};

// The game folder chosen in the window. %1 the folder; %2 the programs
// looked for; %3 the settings file.
inline constexpr Text kChooseGameFolder{"Выбрать папку игры…", "Choose the game folder…"};
inline constexpr Text kOpenGameFolder{"Открыть папку игры", "Open the game folder"};
// The same in the Windows system menu, "&" before the access key: clear of
// the system's own items' keys (Restore, Move, Size, Minimise, Close, and
// Wine's About).
inline constexpr Text kMenuChooseGameFolder{"Выбрать папку &игры…", "Choose the game &folder…"};
inline constexpr Text kMenuOpenGameFolder{"От&крыть папку игры", "&Open the game folder"};
inline constexpr Text kMenuOpenLog{"Открыть &журнал", "Open the &log"};
inline constexpr Text kGameFolderChosen{"Папка игры выбрана:\r\n'%1'", "The game folder is now:\r\n'%1'"};
inline constexpr Text kNoGameInFolder{
    "В папке\r\n'%1'\r\nнет ни одной программы игры (%2).\r\nПапка игры не изменена.",
    "None of the game's programs (%2) is in the folder\r\n'%1'\r\nThe game folder was not changed."};
// The game folder found in the Wine prefix of a game manager, and one of
// Steam's Proton, which only Proton's own Wine may start.
inline constexpr Text kGameFoundInPrefix{"Игра найдена в префиксе Wine\r\n'%1'",
                                         "The game was found in the Wine prefix\r\n'%1'"};
inline constexpr Text kGameInProton{
    "Игра в префиксе Proton из Steam, системный Wine его испортит:\r\n'%1'\r\nНажмите «Выбрать Wine…» и "
    "укажите Wine, которым её запускать.",
    "The game is in a Steam Proton prefix, which the system's Wine would break:\r\n'%1'\r\nPress \"Choose "
    "the Wine…\" and show the Wine to start it with."};
inline constexpr Text kProtonNotStarted{"Игра не запущена. ", "The game was not started. "};
// Where the last launch moved a "Data" of no edition. %1 the folder set aside.
inline constexpr Text kStaleDataTrashed{
    "Прошлый запуск убрал папку 'Data', не принадлежавшую ни одному изданию, в Корзину.",
    "The last launch moved a 'Data' folder of no edition to the Trash."};
inline constexpr Text kStaleDataRecycled{
    "Прошлый запуск убрал папку 'Data', не принадлежавшую ни одному изданию, в Корзину.",
    "The last launch moved a 'Data' folder of no edition to the Recycle Bin."};
inline constexpr Text kStaleDataSetAside{
    "Прошлый запуск отложил папку 'Data', не принадлежавшую ни одному изданию:\r\n'%1'",
    "The last launch set aside a 'Data' folder of no edition as:\r\n'%1'"};

// The log of what each launch did: the window's menu item, and where it is,
// said after a refusal. %1 the log file, on a line of its own as every path:
// that line is shortened where it is too wide, never wrapped, so the refusal
// takes as many lines at every density.
inline constexpr Text kOpenLog{"Открыть журнал", "Open the log"};
inline constexpr Text kSeeTheLog{"Журнал запусков:\r\n'%1'", "The launch log:\r\n'%1'"};
// The command line asks for the state and a launch at once.
inline constexpr Text kStatusAlone{"Параметр --status нельзя сочетать с --launch.",
                                   "The option --status can't go with --launch."};
// The Wine that starts the editions on Linux, and why a launch has none to
// start them with. The window's action to pick one:
inline constexpr Text kChooseWine{"Выбрать Wine…", "Choose the Wine…"};
// %1 the Wine as chosen; %2 where: "WINE" or "[Paths] Wine".
inline constexpr Text kChosenWineMissing{
    "Не найден Wine, указанный в %2, игра не запущена:\r\n'%1'\r\nПапки не тронуты.",
    "The Wine that %2 names was not found, the game was not started:\r\n'%1'\r\nThe folders were not touched."};
// %1 the program named as Wine.
inline constexpr Text kNotAWine{
    "Это не Wine, игра не запущена:\r\n'%1'\r\nПапки не тронуты. На --version программа не ответила "
    "«wine-…».",
    "This is not a Wine, the game was not started:\r\n'%1'\r\nThe folders were not touched. The program did "
    "not answer --version with \"wine-…\"."};
inline constexpr Text kWineNotRun{"Не удалось запустить Wine, игра не запущена:\r\n'%1'\r\nПапки не тронуты.",
                                  "Could not run the Wine, the game was not started:\r\n'%1'\r\nThe folders "
                                  "were not touched."};
// %1 the tool's name for its Wine, %2 where it belongs, %3 the tool, %4 kChooseWine.
inline constexpr Text kPrefixWineMissing{
    "%3 запускает префикс игры с Wine '%1', а он не установлен; игра не запущена:\r\n'%2'\r\nПапки не "
    "тронуты. Установите его в %3 или выберите Wine: «%4».",
    "%3 runs the game's prefix with the Wine '%1', which is not installed; the game was not started:\r\n'%2'"
    "\r\nThe folders were not touched. Install it in %3, or pick a Wine: \"%4\"."};
// Which Wine starts the editions: %1 one of the four below, %2 its path.
inline constexpr Text kStartsWithWine{"Запуск через %1:\r\n'%2'", "It starts with %1:\r\n'%2'"};
inline constexpr Text kWineOfVariable{"Wine из переменной WINE", "the Wine of the WINE variable"};
inline constexpr Text kWineOfSettings{"Wine из [Paths] Wine", "the Wine of [Paths] Wine"};
inline constexpr Text kWineOfTool{"Wine из %1", "%1's Wine"};  // %1 the tool
inline constexpr Text kSystemWine{"системный Wine", "the system's Wine"};
// A game program that is no program: cut off, overwritten. %1 the program.
inline constexpr Text kProgramDamaged{
    "Программа игры, похоже, повреждена, игра не запущена:\r\n'%1'\r\nПапки не тронуты. Восстановите или "
    "переустановите игру.",
    "The game's program looks damaged, the game was not started:\r\n'%1'\r\nThe folders were not touched. "
    "Repair or reinstall the game."};
// After a refused write, below the system's reason: what became of the
// rest, whether the launch had moved anything yet or not.
inline constexpr Text kFoldersPutBack{"Папки и 'Dru.ini' такие же, как до запуска.",
                                      "The folders and 'Dru.ini' are as they were before the launch."};
// The data folders tell no owner. %1 the game folder; %2 the editions
// concerned ("Kel, Pav"); %3 their parked folders, each in quotes; %4 the
// settings file that names them.
inline constexpr Text kDataOfOneMissing{
    "В 'Data' данные лишь одного из %2, папок остальных нет (%3), игра не запущена:\r\n'%1'\r\nПапки не тронуты. "
    "Верните папку из Корзины или копии (см. '%4').",
    "'Data' holds the data of only one of %2, the others' folders are missing (%3), the game was not "
    "started:\r\n'%1'\r\nThe folders were not touched. Restore the folder from the Trash or a backup (see '%4')."};
inline constexpr Text kDataMissing{
    "Нет данных %2 (ни 'Data', ни %3), игра не запущена:\r\n'%1'\r\nПапки не тронуты. Верните папку из "
    "Корзины или копии (см. '%4').",
    "No data of %2 (neither 'Data' nor %3), the game was not started:\r\n'%1'\r\nThe folders were not touched. "
    "Restore the folder from the Trash or a backup (see '%4')."};
// The Linux launcher started by root: the player's Wine prefix, game and
// settings are not root's, and what root makes would lock the player out.
inline constexpr Text kRunningAsRoot{
    "Программа запущена от имени root (sudo). Запустите её от имени игрока, как и сам Wine.",
    "The launcher runs as root (sudo). Run it as the player, as Wine itself must be run."};
// Where the game's registry entry was looked for: %1 the prefixes, each in quotes.
inline constexpr Text kSearchedPrefixes{"Игра искалась в реестрах префиксов Wine:\r\n%1",
                                        "The game was looked for in the registries of the Wine prefixes:\r\n%1"};
// After the prefixes named: how many more there were.
inline constexpr Text kAndMore{" и ещё %1", " and %1 more"};
inline constexpr Text kNoManagerPrefixes{"У Lutris, Bottles, winetricks и PlayOnLinux префиксов нет.",
                                         "Lutris, Bottles, winetricks and PlayOnLinux have no prefixes."};
// The game folder found again at a start, where the remembered one no longer holds it.
inline constexpr Text kGameFoundAgain{"Игры больше нет в папке\r\n'%1'\r\nОна найдена в папке\r\n'%2'",
                                      "The game is no longer in the folder\r\n'%1'\r\nIt was found in\r\n'%2'"};
// Showing the game folder in the file manager failed.
inline constexpr Text kFolderNotShown{"Не удалось открыть папку игры в файловом менеджере:\r\n'%1'",
                                      "Could not show the game folder in a file manager:\r\n'%1'"};
// The Wine chosen in the window (Linux). %1 the program picked.
// In the window's menu, with its access key.
inline constexpr Text kMenuChooseWine{"Выбрать &Wine…", "Choose the &Wine…"};
inline constexpr Text kWineChosen{"Игра будет запускаться через Wine\r\n'%1'\r\nВыберите издание.",
                                  "The game will be started with the Wine\r\n'%1'\r\nChoose an edition."};
inline constexpr Text kPickedNotAWine{
    "Это не Wine: на '--version' программа не отвечает 'wine-…':\r\n'%1'\r\nWine не изменён.",
    "This is no Wine: it does not answer '--version' with 'wine-…':\r\n'%1'\r\nThe Wine was not changed."};
inline constexpr Text kWineNotUsable{"Не удалось взять эту программу как Wine:\r\n'%1'",
                                     "Could not take this program for the Wine:\r\n'%1'"};
inline constexpr Text kWineNotChanged{"Wine не изменён.", "The Wine was not changed."};

// ---- Texts made of the table's ----

// The data folders are not in a state the launcher understands; `missing`,
// when known, the names of the folders of `game` that are not there.
std::string FoldersNotFound(const std::string& settingsPath, const std::string& game = {},
                            const std::vector<std::string>& missing = {});
// A rename failed; `restored` when the folders are back as they were.
std::string RenameFailed(const std::string& folder, bool restored, const std::string& reason = {});
// A file the launch changed could not be put back as it was.
std::string FileNotPutBack(const std::string& file, const std::string& reason = {});
// A stale "Data" could be neither trashed nor set aside.
std::string StaleDataNotRemoved(const std::string& folder, const std::string& reason = {});
// The edition's program did not start; `restored` when the folders and
// "Dru.ini" are back as they were.
std::string StartFailed(const std::string& program, bool restored, const std::string& reason = {});
// An edition of this game folder still runs: switching its data away now
// would hand it another edition's data.
// `edition` its name as the player knows it ("Druvenna (Dru)").
std::string GameRunning(const std::string& edition, const std::string& executable);
// Why a start failed when the program ended at once with this exit code.
std::string EndedAtOnce(int exitCode);
// A start of the game under way that does not tell the edition yet.
std::string GameStarting();
// The game folder's path is too long for the game's working folder.
std::string GameFolderTooLong(const std::string& folder);
// No lock on the game folder could be had, for the system's reason, and the
// launch would move folders in it. `unwritable`: the system refused to
// write there (rights, a read-only file system).
std::string GameFolderNotLocked(const std::string& folder, const std::string& reason, bool unwritable = false);
// The game folder is another user's and the launcher runs as root.
std::string RunAsOwner(const std::string& folder, const std::string& owner);
// A write refused, as the error box says it, with the system's reason when it gave one.
std::string UnableToWrite(const std::string& path, const std::string& reason = {});
// The message line after a refused write: the game was not started, the
// system's reason, and that the folders and "Dru.ini" are as before.
std::string WriteRefused(const std::string& path, const std::string& reason = {});
// What a Windows edition needs to start (Wine, on Linux) is not to be found.
std::string RunnerMissing(const std::string& runner);
// Another launcher is switching this game folder's data and has not finished.
std::string GameFolderBusy();
// A start straight to an edition whose program is not in the game folder.
std::string EditionMissing(const std::string& program);
// The start as administrator failed, for the system's reason.
std::string ElevationFailed(const std::string& reason);
// The folder chosen holds none of `programs` (their names joined), and the
// game folder stays as it was.
std::string NoGameInFolder(const std::string& folder, const std::string& programs);
// The game lies in a Steam Proton prefix and no Wine is chosen for it;
// `refused` when a launch stopped for it.
std::string GameInProton(const std::string& prefix, const std::string& settingsPath, bool refused);
// The data folders tell no owner: `editions` those whose data is to be
// looked for (codes), `parked` their parked folders; `dataThere` whether
// "Data" is there, holding one of theirs.
std::string DataMissing(const std::string& game, const std::vector<std::string>& editions,
                        const std::vector<std::string>& parked, bool dataThere, const std::string& settingsPath);
// The game program looks damaged.
std::string ProgramDamaged(const std::string& program);
// The prefixes whose registries were read, at most a few named.
std::string SearchedPrefixes(const std::vector<std::string>& prefixes, bool managersHadNone);
// The program picked is no Wine (`reason` empty), or could not be run for the system's reason.
std::string WineRefused(const std::string& wine, const std::string& reason);
// The window could not be made, for the system's reason, when it gave one.
std::string WindowNotCreated(const std::string& reason);
// The Wine that WINE (`fromEnvironment`) or [Paths] Wine names is not there.
std::string ChosenWineMissing(const std::string& wine, bool fromEnvironment);
// The program to start the game with is no Wine: `why` is the system's
// reason it could not run, or done-less and reason-less for one that runs
// but answers as no Wine does.
std::string NotAWine(const std::string& wine, const platform::Status& why);
// The Wine the tool that made the game's prefix runs it with is not installed.
std::string PrefixWineMissing(const std::string& tool, const std::string& name, const std::string& path);
// Which Wine starts the editions, for the window; "" when none is needed or there is none.
std::string StartsWithWine(const platform::WineHost::WineUse& wine);

// ---- A settings file that could not be read, a value too long to read, a
// stale "Data" that could not be put back ----
inline constexpr Text kSettingsUnreadable{"Не удалось прочитать файл настроек, ничего не изменено:\r\n'%1'",
                                          "Could not read the settings file, nothing was changed:\r\n'%1'"};
// %1 the settings file, %2 "[Section] Key".
inline constexpr Text kValueTooLong{"Значение %2 слишком длинное, его не прочитать, игра не запущена:\r\n'%1'",
                                    "The value %2 is too long to read, the game was not started:\r\n'%1'"};
inline constexpr Text kStaleDataStillAside{"Лишняя папка 'Data' не возвращена, она здесь:\r\n'%1'",
                                           "The 'Data' folder of no edition was not put back, it is here:\r\n'%1'"};
inline constexpr Text kRecordUnreadable{"Не удалось прочитать файл, игра не запущена:\r\n'%1'\r\nПапки не тронуты.",
                                        "Could not read a file, the game was not started:\r\n'%1'\r\nThe folders were "
                                        "not touched."};
// The game folder's record of options could not be read, for the system's reason.
std::string RecordUnreadable(const std::string& path, const std::string& reason);
// The settings file could not be read, for the system's reason: nothing was written.
std::string SettingsUnreadable(const std::string& path, const std::string& reason);
// A setting read cut to the longest value a read gives.
std::string ValueTooLong(const std::string& settingsPath, const std::string& key);
// A link the launcher does not follow; `owner` "" where the system can't tell who made it.
std::string PlantedLink(const std::string& path, const std::string& owner);
// A folder of another user in which root would make files.
std::string OthersFolderAsRoot(const std::string& folder, const std::string& owner);
// The game folder's lock file belongs to another user and can't be opened.
std::string LockOfAnother(const std::string& lockFile, const std::string& owner);
// A process still works in the game folder.
std::string FolderInUse(const std::string& program, const std::string& process);

}  // namespace qs::text
