// The message line: its text drawn to fit, told to screen readers, copied.
#include <QAccessible>
#include <QClipboard>
#include <QGuiApplication>

#include "elide_path.h"
#include "main.h"
#include "message_look.h"
#include "texts.h"
#include "window_look.h"

namespace ui = qs::ui;
using qs::qt::ColorOf;
using qs::qt::RectOf;

namespace {

// A message as the line holds it: its lines joined by "\n".
QString LineText(const std::string& text) {
    QStringList lines;
    for (const std::string& line : ui::MessageLines(text)) lines << QString::fromUtf8(line);
    return lines.join(QLatin1Char('\n'));
}

}  // namespace

void TFormMain::CreateMessageArea() {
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
    // A refusal or failure in another colour than the greeting.
    const bool trouble = model_.Trouble();
    QPalette palette = LMess->palette();
    palette.setColor(QPalette::WindowText, ColorOf(trouble ? ui::kTroubleText : ui::kMessageText));
    LMess->setPalette(palette);
    // QLabel's own accessible name drops an "&" as a mnemonic, which this
    // line never has: the name is set to the whole text. Setting it
    // announces it, also when it is the same again: only a change is news.
    if (LMess->accessibleName() != message_) LMess->setAccessibleName(message_);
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
    // (Ctrl+C copies it whole). Not a text taller than the line: Qt lays
    // selectable text out from the top, where the line cuts it at its top
    // and bottom alike, centred.
    const bool fits = lines.size() * metrics.lineSpacing() <= LMess->height();
    LMess->setTextInteractionFlags(fits ? Qt::TextSelectableByMouse : Qt::NoTextInteraction);
    LMess->setFocusPolicy(Qt::NoFocus);
    // Where a path is cut, the whole text is a hover away.
    LMess->setToolTip(cut ? message_ : QString::fromStdString(qs::text::kMessageTooltip));
}

void TFormMain::StartBlink() {
    LMess->setText(QString());
    blink_->start();
    QAccessibleEvent said(LMess, QAccessible::NameChanged);
    QAccessible::updateAccessibility(&said);
}

void TFormMain::CopyMessage() {
    const QString selected = LMess->selectedText();
    const bool part = !selected.isEmpty() && selected != LMess->text();
    QGuiApplication::clipboard()->setText(part ? selected : message_);
}
