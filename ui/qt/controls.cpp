// The window's buttons, its menu, and the error box.
#include <QCoreApplication>
#include <QMenu>
#include <QMessageBox>

#include "error.h"
#include "texts.h"
#include "main.h"
#include "qt_translations.h"
#include "window_look.h"

namespace ui = qs::ui;
using ui::Button;
using qs::qt::RectOf;

void TFormMain::CreateControls() {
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
    connect(ButtonChooseFolder, &QAbstractButton::clicked, this, [this] { model_.ChooseFolder(); });

    // Shown while the message asks for a Wine.
    ButtonChooseWine = new QPushButton(QString::fromStdString(qs::text::kChooseWine), this);
    ButtonChooseWine->setObjectName(QStringLiteral("ButtonChooseWine"));
    ButtonChooseWine->setGeometry(RectOf(ui::kChooseWineRect));
    ButtonChooseWine->setAccessibleName(ButtonChooseWine->text());
    ButtonChooseWine->hide();
    connect(ButtonChooseWine, &QAbstractButton::clicked, this, [this] { model_.ChooseWine(); });

    // The window's menu, on the right button.
    for (const ui::MenuItem& item : ui::WindowMenu()) {
        auto* action = new QAction(QString::fromStdString(item.text), this);
        if (!item.shortcut.empty()) {
            action->setShortcut(QKeySequence(QString::fromStdString(item.shortcut)));
            action->setShortcutContext(Qt::WindowShortcut);
        }
        connect(action, &QAction::triggered, this, [this, which = item.action] { model_.Run(which); });
        switch (item.action) {
            case ui::MenuAction::ChooseFolder:
                action->setObjectName(QStringLiteral("ActionChooseFolder"));
                ActionChooseFolder = action;
                break;
            case ui::MenuAction::OpenFolder:
                action->setObjectName(QStringLiteral("ActionOpenFolder"));
                ActionOpenFolder = action;
                break;
            case ui::MenuAction::OpenLog:
                action->setObjectName(QStringLiteral("ActionOpenLog"));
                ActionOpenLog = action;
                break;
            case ui::MenuAction::ChooseWine:
                action->setObjectName(QStringLiteral("ActionChooseWine"));
                ActionChooseWine = action;
                break;
        }
        addAction(action);
    }
    setContextMenuPolicy(Qt::ActionsContextMenu);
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

qs::Offered TFormMain::OfferedNow() const {
    // isHidden, not isVisible: the flags must hold while the window itself is
    // not shown yet (an error box during creation) or minimised.
    return {!ButtonKel->isHidden(), !ButtonDru->isHidden(), !ButtonPav->isHidden()};
}

void TFormMain::ShowEdition(Button which, bool shown) {
    PictureButton* button = ButtonOf(which);
    if (button->isHidden() != shown) return;  // only when it changes
    button->setVisible(shown);
    UpdateDefaultLook();
}

void TFormMain::ShowChooseFolder(bool shown) {
    if (ButtonChooseFolder->isHidden() != shown) return;
    // Hidden with the focus, it hands it to no edition unasked (Qt would pass it on).
    if (!shown) ButtonChooseFolder->clearFocus();
    ButtonChooseFolder->setVisible(shown);
    if (shown) ButtonChooseFolder->setFocus(Qt::OtherFocusReason);
}

void TFormMain::EnableOpenFolder(bool enabled) { ActionOpenFolder->setEnabled(enabled); }

void TFormMain::OfferWine(bool offered) {
    if (!ButtonChooseWine || ButtonChooseWine->isHidden() != offered) return;
    // A row of its own below the message area: the window grows by it, as
    // it does for a taller message, within the screen's free part.
    wineRow_ = offered;
    ButtonChooseWine->setVisible(offered);
    GrowBy(offered ? ui::kChooseWineRow : -ui::kChooseWineRow);
}

void TFormMain::OpenMenu() {
    qs::qt::UseQtTranslations();  // a shortcut's name, in Qt's words
    const QWidget* at = focusWidget() && focusWidget()->isVisible() ? focusWidget() : this;
    QMenu::exec(actions(), at->mapToGlobal(at->rect().center()), nullptr, this);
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

// The error box of the toolkit: modal, error icon, titled with the application title.
void TFormMain::ShowStopped(const qs::LaunchOutcome& outcome, const std::optional<std::string>&) {
    if (!outcome.error) return;
    qs::qt::UseQtTranslations();  // its button's text
    QMessageBox::critical(isVisible() ? this : nullptr, ApplicationTitle(),
                          QString::fromUtf8(ui::ErrorBoxText(outcome.error->what())));
}

void TFormMain::RequestQuit() { emit quitRequested(); }

void TFormMain::WhileWaiting() { QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents, 20); }
