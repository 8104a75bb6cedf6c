#include "main.h"

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QCursor>
#include <QFontDatabase>
#include <QKeyEvent>
#include <QMessageBox>
#include <QScreen>
#include <QToolTip>
#include <QWindow>

#include "elide_path.h"
#include "error.h"
#include "game_folder_choice.h"
#include "gamepad_poller.h"
#include "launch.h"
#include "message_look.h"
#include "settings.h"
#include "settings_snapshot.h"
#include "system_folders_qt.h"
#include "texts.h"
#include "window_place.h"

namespace ui = qs::ui;
using ui::Button;

QString ApplicationTitle() {
    return QString::fromStdString(ui::ApplicationTitle(QCoreApplication::applicationFilePath().toStdString()));
}

namespace {

QColor ColorOf(ui::Rgb c) { return QColor(c.r, c.g, c.b); }
QRect RectOf(ui::Rect r) { return QRect(r.left, r.top, r.width, r.height); }

// "MS Sans Serif" where it is installed, else the desktop's sans-serif at the
// same pixel height, so the texts keep the size the layout was made for.
// Asking for a family that is not installed sends Qt through fontconfig's
// fallback sort at the first paint: about 5 M instructions of start-up.
QFont WindowFont(bool bold) {
    static const bool faceInstalled = QFontDatabase::hasFamily(QString::fromLatin1(ui::kFontFace));
    QFont font(faceInstalled ? QString::fromLatin1(ui::kFontFace)
                             : QFontDatabase::systemFont(QFontDatabase::GeneralFont).family());
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(ui::kFontPixelHeight);
    font.setBold(bold);
    return font;
}

// The layout was made for a frame of 4 px on each side and a 19 px caption:
// the client area gets the size it had there. Title bars differ between
// window managers, so the outer size follows the decorations rather than
// squeezing the buttons and the message line.
constexpr int kDesignedBorder = 4, kDesignedCaption = 19;
constexpr QSize kClientSize(ui::kWindowRect.width - 2 * kDesignedBorder,
                            ui::kWindowRect.height - kDesignedCaption - 2 * kDesignedBorder);

}  // namespace

TFormMain::TFormMain(qs::platform::Os& os, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint),
      os_(os) {
    setWindowTitle(QString::fromUtf8(ui::kCaption));
    // The application's icon, set once by the program entry, is every window's:
    // a second decode of the picture would only cost start-up time.
    if (QApplication::windowIcon().isNull()) setWindowIcon(QIcon(QStringLiteral(":/icon.png")));
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, ColorOf(ui::kBackground));
    palette.setColor(QPalette::WindowText, ColorOf(ui::kWindowText));
    setPalette(palette);
    setAutoFillBackground(true);
    setFont(WindowFont(false));
    resize(kClientSize);
    // Scaling for a dense screen, Qt's X11 window asks the window manager
    // for resize steps of the scale factor from a base size, and sends the
    // base size it was never given (-1 x -1) scaled too; fluxbox takes that
    // as a huge unsigned number and opens a 65534 x 65534 window with only
    // its title bar in sight. A base of nothing makes the steps harmless.
    winId();
    windowHandle()->setBaseSize(QSize(0, 0));

    // Creation order: the message line, then Dru, Kel, Pav; tab order is Kel, Dru, Pav.
    LMess = new QLabel(this);
    LMess->setObjectName(QStringLiteral("LMess"));
    LMess->setGeometry(RectOf(ui::kMessageRect));
    LMess->setFixedSize(ui::kMessageRect.width, ui::kMessageRect.height);
    // Plain text: an "&" in a folder's name is shown as it is.
    LMess->setTextFormat(Qt::PlainText);
    LMess->setWordWrap(false);
    LMess->setAlignment(Qt::AlignCenter);
    LMess->setFont(WindowFont(true));
    QPalette messagePalette = LMess->palette();
    messagePalette.setColor(QPalette::Window, ColorOf(ui::kBackground));
    messagePalette.setColor(QPalette::WindowText, ColorOf(ui::kMessageText));
    LMess->setPalette(messagePalette);
    LMess->setAutoFillBackground(true);
    LMess->setToolTip(QString::fromStdString(qs::text::kMessageTooltip));
    LMess->installEventFilter(this);
    blink_ = new QTimer(this);
    blink_->setSingleShot(true);
    blink_->setInterval(ui::kBlinkMs);
    connect(blink_, &QTimer::timeout, this, &TFormMain::DrawMessage);
    ShowMessage(QString::fromStdString(qs::text::kDesignMessage));

    ButtonDru = MakeButton(Button::Dru, ":/dru.png");
    ButtonKel = MakeButton(Button::Kel, ":/kel.png");
    ButtonPav = MakeButton(Button::Pav, ":/pav.png");
    setTabOrder(ButtonKel, ButtonDru);
    setTabOrder(ButtonDru, ButtonPav);
    connect(ButtonKel, &QAbstractButton::clicked, this, &TFormMain::ButtonKelClick);
    connect(ButtonDru, &QAbstractButton::clicked, this, &TFormMain::ButtonDruClick);
    connect(ButtonPav, &QAbstractButton::clicked, this, &TFormMain::ButtonPavClick);

    // Shown by the tick while no edition is offered.
    ButtonChooseFolder = new QPushButton(QString::fromStdString(qs::text::kChooseGameFolder), this);
    ButtonChooseFolder->setObjectName(QStringLiteral("ButtonChooseFolder"));
    ButtonChooseFolder->setGeometry(RectOf(ui::kChooseFolderRect));
    ButtonChooseFolder->setAccessibleName(ButtonChooseFolder->text());
    ButtonChooseFolder->setDefault(true);
    ButtonChooseFolder->hide();
    connect(ButtonChooseFolder, &QAbstractButton::clicked, this, &TFormMain::ChooseFolder);
    ActionChooseFolder = new QAction(QString::fromStdString(qs::text::kChooseGameFolder), this);
    ActionChooseFolder->setObjectName(QStringLiteral("ActionChooseFolder"));
    ActionChooseFolder->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_O));
    ActionChooseFolder->setShortcutContext(Qt::WindowShortcut);
    connect(ActionChooseFolder, &QAction::triggered, this, &TFormMain::ChooseFolder);
    ActionOpenFolder = new QAction(QString::fromStdString(qs::text::kOpenGameFolder), this);
    ActionOpenFolder->setObjectName(QStringLiteral("ActionOpenFolder"));
    connect(ActionOpenFolder, &QAction::triggered, this, &TFormMain::OpenFolder);
    addAction(ActionChooseFolder);
    addAction(ActionOpenFolder);
    setContextMenuPolicy(Qt::ActionsContextMenu);
    desktopFolders_ = std::make_unique<QtSystemFolders>(this);
    folders_ = desktopFolders_.get();

    // Runs from creation on: an error box opened by OnOpen already sees ticks.
    Timer = new QTimer(this);
    Timer->setObjectName(QStringLiteral("Timer"));
    Timer->setInterval(ui::kRefreshIntervalMs);
    connect(Timer, &QTimer::timeout, this, &TFormMain::TimerRefresh);
    Timer->start();

    OnOpen();
    PlaceOnScreen();
    // The first game controller drives the window too, once it is drawn.
    new GamepadPoller(this, os_, [this] { return pressing_; });
}

TFormMain::~TFormMain() {
    // Where the player left it, for the next start; a window never shown was
    // put nowhere. The frame's corner, as the frame was guessed at the start,
    // so that a window opened and closed again stays where it is.
    const QPoint corner = geometry().topLeft() - GuessedCorner(devicePixelRatioF());
    if (shown_) ui::RememberPlace(os_, {corner.x(), corner.y()});
}

namespace {

// The frame a window manager draws around the client area, in Qt's
// device-independent pixels, as far as it can be known before the window is
// shown: the frame the layout was made for, in the screen's own pixels.
QMargins GuessedFrame(qreal ratio) {
    const auto scaled = [ratio](int px) { return qCeil(px / ratio); };
    return {scaled(kDesignedBorder), scaled(kDesignedCaption + kDesignedBorder), scaled(kDesignedBorder),
            scaled(kDesignedBorder)};
}

ui::Rect RectOfQ(const QRect& r) { return {r.left(), r.top(), r.width(), r.height()}; }

}  // namespace

QPoint TFormMain::GuessedCorner(qreal ratio) {
    const QMargins frame = GuessedFrame(ratio);
    return {frame.left(), frame.top()};
}

void TFormMain::PlaceOnScreen() {
    ui::WorkAreas areas;
    const QScreen* primary = QGuiApplication::primaryScreen();
    if (primary) areas.push_back(RectOfQ(primary->availableGeometry()));
    for (const QScreen* screen : QGuiApplication::screens())
        if (screen != primary) areas.push_back(RectOfQ(screen->availableGeometry()));
    const QPoint pointer = QCursor::pos();
    std::optional<ui::Point> remembered;
    try {
        remembered = ui::RememberedPlace(os_);
    } catch (...) {
    }
    const QScreen* under = QGuiApplication::screenAt(pointer);
    const QMargins frame = GuessedFrame(under ? under->devicePixelRatio() : primary ? primary->devicePixelRatio() : 1);
    const QSize outer = kClientSize.grownBy(frame);
    const ui::Rect place = ui::PlaceWindow(areas, ui::Point{pointer.x(), pointer.y()}, outer.width(), outer.height(),
                                           remembered);
    // The client area placed: before the window is shown, X11 has no frame
    // for move() to place.
    setGeometry(QRect(QPoint(place.left, place.top), QSize(place.width, place.height)).marginsRemoved(frame));
}

void TFormMain::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    LayOutContent();
}

void TFormMain::LayOutContent() {
    if (!ButtonPav) return;  // not all made yet
    // Made larger or smaller, the window keeps its content in the middle.
    const ui::Point offset = ui::ContentOffset(width(), height(), kClientSize.width(), kClientSize.height());
    const QPoint by(offset.x, offset.y);
    LMess->move(RectOf(ui::kMessageRect).topLeft() + by);
    for (Button b : {Button::Kel, Button::Dru, Button::Pav})
        ButtonOf(b)->move(RectOf(ui::kButtonRects[static_cast<size_t>(ui::Index(b))]).topLeft() + by);
    if (ButtonChooseFolder) ButtonChooseFolder->move(RectOf(ui::kChooseFolderRect).topLeft() + by);
}

PictureButton* TFormMain::MakeButton(Button which, const char* picture) {
    // Its drawings, as made and at twice the size ("@2x"), are chosen from when drawn.
    auto* button = new PictureButton(QString::fromLatin1(picture), this);
    const size_t i = static_cast<size_t>(ui::Index(which));
    button->setObjectName(QStringLiteral("Button") + QString::fromLatin1(qs::kEditions[i].code.data(), 3));
    button->setGeometry(RectOf(ui::kButtonRects[i]));
    button->setToolTip(QString::fromStdString(ui::ButtonTooltip(which, false)));
    // No caption: without a name of its own a screen reader says only "button".
    button->setAccessibleName(QString::fromUtf8(ui::kButtonTooltips[i]));
    button->setAccessibleDescription(QString::fromStdString(ui::ButtonDescription(which, false)));
    button->hide();
    button->installEventFilter(this);
    return button;
}

PictureButton* TFormMain::ButtonOf(Button which) const {
    switch (which) {
        case Button::Kel: return ButtonKel;
        case Button::Dru: return ButtonDru;
        case Button::Pav: return ButtonPav;
    }
    return nullptr;
}

std::optional<Button> TFormMain::FocusedButton() const {
    for (Button b : {Button::Kel, Button::Dru, Button::Pav})
        if (ButtonOf(b)->hasFocus()) return b;
    return std::nullopt;
}

qs::Offered TFormMain::OfferedNow() const {
    // isHidden, not isVisible: the flags must hold while the window itself is
    // not shown yet (an error box during creation) or minimised.
    return {!ButtonKel->isHidden(), !ButtonDru->isHidden(), !ButtonPav->isHidden()};
}

namespace {

// A message as the line holds it: its lines joined by "\n".
QString LineText(const std::string& text) {
    QStringList lines;
    for (const std::string& line : ui::MessageLines(text)) lines << QString::fromUtf8(line);
    return lines.join(QLatin1Char('\n'));
}

}  // namespace

void TFormMain::SetMessage(const std::string& text) { ShowMessage(LineText(text)); }

void TFormMain::ShowMessage(const QString& text) {
    ++messageSets_;
    // Whatever is said now is no longer the tick's "not found": a tick leaves it.
    notFoundShown_ = false;
    if (text == message_) {
        Blink();
        return;
    }
    message_ = text;
    // A refusal or failure in another colour than the greeting.
    const bool trouble = ui::IsTrouble(text.toStdString());
    QPalette palette = LMess->palette();
    palette.setColor(QPalette::WindowText, ColorOf(trouble ? ui::kTroubleText : ui::kMessageText));
    LMess->setPalette(palette);
    // QLabel's own accessible name drops an "&" as a mnemonic, which this
    // line never has: the name is set to the whole text. Setting it
    // announces it, also when it is the same again: only a change is news.
    if (LMess->accessibleName() != text) LMess->setAccessibleName(text);
    DrawMessage();
    // A screen reader reads out an alert, where a changed name of static
    // text may pass unsaid.
    if (trouble) {
        QAccessibleEvent alert(LMess, QAccessible::Alert);
        QAccessible::updateAccessibility(&alert);
    }
}

void TFormMain::DrawMessage() {
    blink_->stop();
    const QFontMetrics metrics(LMess->font());
    const int width = LMess->width() - 2 * LMess->margin();
    QStringList lines;
    bool cut = false;
    for (const QString& line : message_.split(QLatin1Char('\n'))) {
        const std::string shown = ui::ElideMiddle(line.toStdString(), [&](std::string_view candidate) {
            return metrics.horizontalAdvance(QString::fromUtf8(candidate.data(), static_cast<qsizetype>(candidate.size()))) <= width;
        });
        cut = cut || shown != line.toStdString();
        lines << QString::fromStdString(shown);
    }
    LMess->setText(lines.join(QLatin1Char('\n')));
    // The mouse can select the text, as the player may want to quote it
    // (Ctrl+C copies it whole: HandleKey). Not a text taller than the line:
    // Qt lays selectable text out from the top, where the line cuts it at
    // its top and bottom alike, centred.
    const bool fits = lines.size() * metrics.lineSpacing() <= LMess->height();
    LMess->setTextInteractionFlags(fits ? Qt::TextSelectableByMouse : Qt::NoTextInteraction);
    LMess->setFocusPolicy(Qt::NoFocus);
    // Where a path is cut, the whole text is a hover away.
    LMess->setToolTip(cut ? message_ : QString::fromStdString(qs::text::kMessageTooltip));
}

void TFormMain::Blink() {
    LMess->setText(QString());
    blink_->start();
    QAccessibleEvent said(LMess, QAccessible::NameChanged);
    QAccessible::updateAccessibility(&said);
}

void TFormMain::ShowActive(std::optional<Button> active) {
    for (Button b : {Button::Kel, Button::Dru, Button::Pav}) {
        PictureButton* button = ButtonOf(b);
        const bool is = active == b;
        button->SetActive(is);
        button->setToolTip(QString::fromStdString(ui::ButtonTooltip(b, is)));
        button->setAccessibleDescription(QString::fromStdString(ui::ButtonDescription(b, is)));
    }
}

void TFormMain::RequestQuit() { emit quitRequested(); }

void TFormMain::WhileWaiting() { QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents, 20); }

void TFormMain::ShowError(const std::exception& error) {
    QMessageBox::critical(isVisible() ? this : nullptr, ApplicationTitle(),
                          QString::fromUtf8(ui::ErrorBoxText(error.what())));
}

template <class Work>
void TFormMain::Guard(Work&& work) {
    try {
        work();
    } catch (const std::exception& e) {
        ShowError(e);
    } catch (...) {
        ShowError(qs::Error(ui::kUnknownError));
    }
}

void TFormMain::OnOpen() {
    Guard([&] {
        SetMessage(qs::text::kGreeting);
        const qs::SeedReport seeded = qs::SeedSettings(os_);
        startNotes_ = ui::StartNotes(os_, seeded);
        if (!startNotes_.empty()) SetMessage(startNotes_);
    });
}

void TFormMain::Press(Button which) {
    const std::string_view code = qs::kEditions[static_cast<size_t>(ui::Index(which))].code;
    const QString before = message_;
    const int sets = messageSets_;
    pressing_ = true;
    Guard([&] {
        if (const qs::LaunchOutcome launched = qs::LaunchEdition(os_, *this, code, OfferedNow()); launched.error)
            ShowError(*launched.error);
    });
    pressing_ = false;
    // A refusal said again (the greeting set in between was never drawn) looks new.
    if (messageSets_ > sets && message_ == before && !blink_->isActive()) Blink();
}

void TFormMain::ChooseFolder() {
    Guard([&] {
        const std::optional<qs::FolderChoice> choice = qs::ui::PickGameFolder(os_, *folders_);
        if (!choice) return;
        // The editions appear at the next tick, under this message; a refusal
        // stays over the folder button.
        SetMessage(choice->message);
    });
}

void TFormMain::OpenFolder() {
    Guard([&] {
        qs::ui::ShowGameFolder(os_, *folders_);
    });
}

void TFormMain::ShowStoppedLaunch(const qs::ui::DirectLaunch& launch) {
    if (launch.message) SetMessage(ui::WithStartNotes(*launch.message, startNotes_));
    if (launch.outcome.error) ShowError(*launch.outcome.error);
}

void TFormMain::ButtonKelClick() { Press(Button::Kel); }
void TFormMain::ButtonDruClick() { Press(Button::Dru); }
void TFormMain::ButtonPavClick() { Press(Button::Pav); }

void TFormMain::TimerRefresh() noexcept {
    // A tick that fails leaves the buttons as they are; the next one reads again.
    try {
        // One reading of the settings for the whole tick.
        qs::SettingsSnapshot settings(os_);
        const qs::Offered offered = ui::OfferedEditions(settings);
        for (Button b : {Button::Kel, Button::Dru, Button::Pav}) {
            PictureButton* button = ButtonOf(b);
            const bool show = offered[static_cast<size_t>(ui::Index(b))];
            if (button->isHidden() == show) button->setVisible(show);  // only when it changes
        }
        const bool none = offered == qs::Offered{};
        if (ButtonChooseFolder->isHidden() == none) {
            // Hidden with the focus, it hands it to no edition unasked (Qt would pass it on).
            if (!none) ButtonChooseFolder->clearFocus();
            ButtonChooseFolder->setVisible(none);
            if (none) ButtonChooseFolder->setFocus(Qt::OtherFocusReason);
        }
        // An offered edition means the folder is there: looked for only while none is.
        ActionOpenFolder->setEnabled(!none || !qs::GameFolderToOpen(settings).empty());
        // Over the greeting only, never over what a click or a start had to say.
        const bool greeting = message_ == QString::fromStdString(qs::text::kGreeting);
        if (none && (greeting || notFoundShown_)) {
            const QString notFound = LineText(ui::GameNotFound(settings));
            if (notFound != message_) ShowMessage(notFound);
            notFoundShown_ = true;
        } else if (!none && notFoundShown_) {
            notFoundShown_ = false;
            if (message_ != QString::fromStdString(qs::text::kGreeting))
                ShowMessage(QString::fromStdString(qs::text::kGreeting));
        }
        if (activeData_.Tick(settings, offered)) ShowActive(activeData_.Active());
    } catch (...) {
    }
}

namespace {

std::optional<ui::Key> KeyOf(const QKeyEvent* key, ui::Modifiers& mods) {
    const Qt::KeyboardModifiers m = key->modifiers();
    mods = {m.testFlag(Qt::ShiftModifier), m.testFlag(Qt::ControlModifier), m.testFlag(Qt::AltModifier)};
    switch (key->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter: return ui::Key::Enter;  // main and keypad
        case Qt::Key_Escape: return ui::Key::Escape;
        case Qt::Key_Tab: return ui::Key::Tab;
        case Qt::Key_Backtab: mods.shift = true; return ui::Key::Tab;
        case Qt::Key_Left: return ui::Key::Left;
        case Qt::Key_Right: return ui::Key::Right;
        case Qt::Key_Up: return ui::Key::Up;
        case Qt::Key_Down: return ui::Key::Down;
        default: return std::nullopt;  // Space and the rest: the button's own handling
    }
}

}  // namespace

// Enter, Escape, Tab and the arrows, wherever the focus is. Qt gives default
// buttons to dialogs only, and its arrow handling would leave the buttons.
bool TFormMain::HandleKey(QKeyEvent* key) {
    if (key->matches(QKeySequence::Copy)) {
        // What the mouse selected, where it selected part of the line; else all of it.
        const QString selected = LMess->selectedText();
        const bool part = !selected.isEmpty() && selected != LMess->text();
        QGuiApplication::clipboard()->setText(part ? selected : message_);
        return true;
    }
    ui::Modifiers mods;
    const auto k = KeyOf(key, mods);
    if (!k) return false;
    const qs::Offered offered = OfferedNow();
    const auto focused = FocusedButton();
    if (ui::PicksFolder(*k, mods, offered)) {
        if (!key->isAutoRepeat()) ChooseFolder();
        return true;
    }
    if (const auto next = ui::FocusAfter(*k, mods, offered, focused)) {
        ButtonOf(*next)->setFocus(*k == ui::Key::Tab ? (mods.shift ? Qt::BacktabFocusReason : Qt::TabFocusReason)
                                                      : Qt::OtherFocusReason);
    } else if (const auto pressed = ui::PressedBy(*k, mods, offered, focused)) {
        if (!key->isAutoRepeat()) ButtonOf(*pressed)->click();
    }
    return true;
}

bool TFormMain::eventFilter(QObject* watched, QEvent* event) {
    if (watched == LMess && event->type() == QEvent::ToolTip) {
        // Below the line, never over the text the player reads.
        QToolTip::showText(LMess->mapToGlobal(QPoint(0, LMess->height() + 2)), LMess->toolTip(), LMess);
        return true;
    }
    if (event->type() == QEvent::KeyPress && watched->parent() == this)
        return HandleKey(static_cast<QKeyEvent*>(event));
    if (event->type() == QEvent::MouseButtonPress) {
        // A press moves the focus to its button, also the press that
        // activates an inactive window: it is the one to give back then.
        for (Button b : {Button::Kel, Button::Dru, Button::Pav})
            if (watched == ButtonOf(b)) rememberedFocus_ = b;
    }
    return QWidget::eventFilter(watched, event);
}

bool TFormMain::event(QEvent* event) {
    switch (event->type()) {
        case QEvent::Show:
            shown_ = true;
            break;
        case QEvent::KeyPress:
            // Tab reaches QWidget::event before keyPressEvent.
            if (HandleKey(static_cast<QKeyEvent*>(event))) return true;
            break;
        case QEvent::WindowDeactivate:
            // Still focused here: Qt takes the focus away only after this event.
            rememberedFocus_ = FocusedButton();
            break;
        case QEvent::WindowActivate:
            // Qt gives the window's own remembered focus widget its focus back
            // only after this event, and keeps that widget through hides and
            // shows while inactive: the shared rule decides, and Qt then
            // restores the button chosen here.
            if (const auto focus = ui::FocusOnActivation(OfferedNow(), FocusedButton(), rememberedFocus_);
                focus && focus != FocusedButton())
                ButtonOf(*focus)->setFocus(Qt::ActiveWindowFocusReason);
            break;
        default:
            break;
    }
    return QWidget::event(event);
}
