// The message line: its text drawn to fit, told to screen readers, copied.
#include <QAccessible>
#include <QAccessibleWidget>
#include <QClipboard>
#include <QGuiApplication>

#include "message_layout.h"
#include "main.h"
#include "message_look.h"
#include "texts.h"
#include "window_look.h"

namespace ui = qs::ui;
using qs::qt::ColorOf;
using qs::qt::RectOf;

namespace {

// The message line to screen readers: a label, its text the name, and a
// description only where one is set (QLabel's own falls back to the tooltip,
// which says the greeting's hint, or the name over again).
class MessageAccessible : public QAccessibleWidget {
public:
    explicit MessageAccessible(QWidget* line) : QAccessibleWidget(line, QAccessible::StaticText) {}
    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Name) return widget()->accessibleName();
        if (t == QAccessible::Description) return widget()->accessibleDescription();
        return QAccessibleWidget::text(t);
    }
};

// What AT-SPI takes from the window: the window is a frame (a plain QWidget
// would be a filler), the message line as above, and the refusal's alert.
QAccessibleInterface* WindowAccessible(const QString& key, QObject* object) {
    auto* widget = qobject_cast<QWidget*>(object);
    if (!widget) return nullptr;
    if (key == QLatin1String("TFormMain")) return new QAccessibleWidget(widget, QAccessible::Window);
    if (key == QLatin1String("QLabel") && widget->objectName() == QLatin1String("LMess"))
        return new MessageAccessible(widget);
    if (key == QLatin1String("QWidget") && widget->objectName() == QLatin1String("LMessAlert"))
        return new QAccessibleWidget(widget, QAccessible::AlertMessage);
    return nullptr;
}

// A message as the line holds it: its lines joined by "\n".
QString LineText(const std::string& text) {
    QStringList lines;
    for (const std::string& line : ui::MessageLines(text)) lines << QString::fromUtf8(line);
    return lines.join(QLatin1Char('\n'));
}

}  // namespace

void TFormMain::CreateMessageArea() {
    static const bool installed = [] {
        QAccessible::installFactory(WindowAccessible);
        return true;
    }();
    (void)installed;
    LMess = new QLabel(this);
    LMess->setObjectName(QStringLiteral("LMess"));
    LMess->setGeometry(RectOf(ui::kMessageRect));
    LMess->setFixedSize(ui::kMessageRect.width, ui::kMessageRect.height);
    // Plain text: an "&" in a folder's name is shown as it is.
    LMess->setTextFormat(Qt::PlainText);
    LMess->setWordWrap(false);
    LMess->setAlignment(Qt::AlignCenter);
    LMess->setFont(qs::qt::WindowFont(true));
    QPalette messagePalette = LMess->palette();
    messagePalette.setColor(QPalette::Window, ColorOf(ui::kBackground));
    messagePalette.setColor(QPalette::WindowText, ColorOf(ui::kMessageText));
    LMess->setPalette(messagePalette);
    LMess->setAutoFillBackground(true);
    LMess->setToolTip(QString::fromStdString(qs::text::kMessageTooltip));
    LMess->installEventFilter(this);
    // Nothing to see: it is there for screen readers while a refusal is shown.
    alert_ = new QWidget(this);
    alert_->setObjectName(QStringLiteral("LMessAlert"));
    alert_->setGeometry(RectOf(ui::kMessageRect).topLeft().x(), RectOf(ui::kMessageRect).topLeft().y(), 0, 0);
    alert_->setFocusPolicy(Qt::NoFocus);
    alert_->hide();
    blink_ = new QTimer(this);
    blink_->setSingleShot(true);
    blink_->setInterval(ui::kBlinkMs);
    connect(blink_, &QTimer::timeout, this, [this] {
        model_.EndBlink();
        DrawMessage();
    });
    MessageChanged();
}

void TFormMain::MessageChanged() {
    message_ = LineText(model_.Message());
    if (shown_) messageSelectable_ = true;
    // A refusal, a note and the greeting each in a colour of its own.
    const bool trouble = model_.Refusal();
    QPalette palette = LMess->palette();
    palette.setColor(QPalette::WindowText, ColorOf(ui::InkOf(model_.Look())));
    LMess->setPalette(palette);
    // QLabel's own accessible name drops an "&" as a mnemonic, which this
    // line never has: the name is set to the whole text. Setting it
    // announces it, also when it is the same again: only a change is news.
    if (LMess->accessibleName() != message_) LMess->setAccessibleName(message_);
    // The greeting's hint describes the greeting only.
    const QString description =
        model_.Look() == ui::MessageLook::kGreeting ? QString::fromStdString(qs::text::kMessageTooltip) : QString();
    if (LMess->accessibleDescription() != description) LMess->setAccessibleDescription(description);
    // The greeting is one short line, well within the designed area at any
    // density: in a window not shown yet, at its designed size, it is
    // measured once the window is on the screen, so the window need not wait
    // for fontconfig to start. Anything else may make the window taller, so
    // it is measured before the window is placed.
    if (!isVisible() && model_.Look() == ui::MessageLook::kGreeting && messageGrowth_ == 0) {
        LMess->setText(message_);
        LMess->setToolTip(QString::fromStdString(qs::text::kMessageTooltip));
        greetingUnmeasured_ = true;
    } else {
        DrawMessage();
    }
    alert_->hide();
    if (trouble) Alert();
}

void TFormMain::Alert() {
    // A screen reader reads out an alert as it shows, where a changed name of
    // static text may pass unsaid: shown anew for each refusal. Qt's AT-SPI
    // bridge passes on no Alert event, but other bridges do.
    alert_->hide();
    alert_->setAccessibleName(message_);
    alert_->show();
    QAccessibleEvent alert(alert_, QAccessible::Alert);
    QAccessible::updateAccessibility(&alert);
}

void TFormMain::DrawMessage() {
    greetingUnmeasured_ = false;
    blink_->stop();
    const QFontMetrics metrics(LMess->font());
    const int width = ui::kMessageRect.width - 2 * LMess->margin();
    const ui::MessageLayout layout = ui::LayOutMessage(
        model_.Message(), width,
        [&](std::string_view run) {
            return metrics.horizontalAdvance(QString::fromUtf8(run.data(), static_cast<qsizetype>(run.size())));
        },
        metrics.lineSpacing(), ui::kMessageRect.height, MostMessageHeight());
    QStringList lines;
    for (const std::string& line : layout.lines) lines << QString::fromStdString(line);
    const bool cut = layout.shortened;
    LMess->setText(lines.join(QLatin1Char('\n')));
    FitMessageArea(layout.height);
    // The mouse can select the text, as the player may want to quote it
    // (Ctrl+C copies it whole). Not a text taller than the line: Qt lays
    // selectable text out from the top, where the line cuts it at its top
    // and bottom alike, centred.
    messageFits_ = lines.size() * metrics.lineSpacing() <= LMess->height();
    LetMessageBeSelected();
    // Where a path is cut, the whole text is a hover away.
    LMess->setToolTip(cut ? message_ : QString::fromStdString(qs::text::kMessageTooltip));
}

void TFormMain::LetMessageBeSelected() {
    const bool selectable = messageFits_ && messageSelectable_;
    LMess->setTextInteractionFlags(selectable ? Qt::TextSelectableByMouse : Qt::NoTextInteraction);
    LMess->setFocusPolicy(Qt::NoFocus);
}

void TFormMain::StartBlink() {
    LMess->setText(QString());
    blink_->start();
    QAccessibleEvent said(LMess, QAccessible::NameChanged);
    QAccessible::updateAccessibility(&said);
    if (model_.Refusal()) Alert();
}

void TFormMain::CopyMessage() {
    const QString selected = LMess->selectedText();
    const bool part = !selected.isEmpty() && selected != LMess->text();
    QGuiApplication::clipboard()->setText(part ? selected : message_);
}
