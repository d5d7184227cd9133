/*
 * Keeps a number as Brazilian text in a line edit; the text itself is the only store of the value.
 * value() parses the text and setValue() formats into it, with grouping dots only while the box
 * lacks the focus. Focus changes pass through reformat(), which parses and rewrites the text in
 * the form that fits the new state.
 */
#include "NumEdit.h"

#include <QKeyEvent>
#include <QLocale>
#include <QMouseEvent>
#include <QRegularExpressionValidator>

#include <cmath>
#include <utility>

namespace ui {

namespace {

const QLocale &brazil() {
    static const QLocale locale(QLocale::Portuguese, QLocale::Brazil);
    return locale;
}

} // namespace

NumEdit::NumEdit(QWidget *parent)
    : QLineEdit(parent) {
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    updateValidator();
    // textEdited comes only from the user's editing, so setValue() and reformat() do not emit
    // valueEdited.
    connect(this, &QLineEdit::textEdited, this, [this] { emit valueEdited(value()); });
}

QString NumEdit::format(double value, int decimals, bool grouped) {
    // A copy, so that the number options set here don't stick to the shared locale.
    QLocale locale = brazil();
    locale.setNumberOptions(grouped ? QLocale::DefaultNumberOptions : QLocale::OmitGroupSeparator);
    QString text = locale.toString(value, 'f', decimals);
    // No "-0,00": a value that rounds to zero shows as zero.
    if (text.startsWith(QLatin1Char('-')) &&
        locale.toString(std::fabs(value), 'f', decimals) == locale.toString(0.0, 'f', decimals))
        text.remove(0, 1);
    return text;
}

double NumEdit::parse(const QString &text) {
    QString plain = text.trimmed();
    // The dots must go before the comma becomes one: "1.234,50" turns into "1234,50", then
    // "1234.50", and gives 1234.5.
    plain.remove(QLatin1Char('.'));
    plain.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    const double v = plain.toDouble(&ok);
    // Text that is not a number, such as "" or "-", counts as 0.
    return ok ? v : 0.0;
}

void NumEdit::setDecimals(int decimals) {
    decimals_ = std::max(0, decimals);
    updateValidator();
    reformat();
}

void NumEdit::setShowSeparator(bool on) {
    showSeparator_ = on;
    reformat();
}

double NumEdit::value() const {
    return parse(text());
}

void NumEdit::setValue(double value) {
    // Grouping dots would not match the validator's pattern, so they are left out while the user
    // can type.
    setText(format(value, decimals_, showSeparator_ && !hasFocus()));
}

void NumEdit::clearValue() {
    clear();
}

void NumEdit::reformat() {
    const QString t = text();
    if (t.isEmpty())
        return;
    // The validator lets these beginnings of a number stand; without a digit they become an empty
    // box rather than zero.
    if (t == QLatin1String("-") || t == QLatin1String(",") || t == QLatin1String("-,")) {
        clear();
        return;
    }
    // The text is rounded to the current decimals, so going from 2 to 1 turns "1,26" into "1,3".
    setValue(parse(t));
}

void NumEdit::updateValidator() {
    // While typing: an optional minus, digits, and a comma with at most
    // decimals digits after it (no comma when decimals is 0).
    const QString pattern = decimals_ > 0 ? QStringLiteral("-?\\d*(,\\d{0,%1})?").arg(decimals_)
                                          : QStringLiteral("-?\\d*");
    // setValidator() does not delete the validator it replaces.
    delete validator();
    setValidator(new QRegularExpressionValidator(QRegularExpression(pattern), this));
}

void NumEdit::focusInEvent(QFocusEvent *event) {
    // Plain number while editing; the base class then selects it on Tab,
    // and a click selects it once the button is released.
    reformat();
    QLineEdit::focusInEvent(event);
    // Set after the base class has run, and used up by the next mouse release; selecting now would
    // be undone by the click placing the cursor.
    selectOnRelease_ = event->reason() == Qt::MouseFocusReason;
}

void NumEdit::mouseReleaseEvent(QMouseEvent *event) {
    QLineEdit::mouseReleaseEvent(event);
    // A selection the user dragged with the mouse is kept.
    if (std::exchange(selectOnRelease_, false) && !hasSelectedText())
        selectAll();
}

void NumEdit::focusOutEvent(QFocusEvent *event) {
    QLineEdit::focusOutEvent(event);
    // A popup, such as the context menu, takes the focus only for a while, so the text is left as
    // it was being edited.
    if (event->reason() != Qt::PopupFocusReason)
        reformat();
}

void NumEdit::keyPressEvent(QKeyEvent *event) {
    // The key is replayed as a comma, so the validator judges it as one: a second comma is
    // refused. With no decimals the full stop goes on unchanged and the validator rejects it.
    if (event->text() == QLatin1String(".") && decimals_ > 0) {
        QKeyEvent comma(event->type(), Qt::Key_Comma, event->modifiers(), QStringLiteral(","),
                        event->isAutoRepeat(), ushort(event->count()));
        QLineEdit::keyPressEvent(&comma);
        event->setAccepted(comma.isAccepted());
        return;
    }
    QLineEdit::keyPressEvent(event);
}

} // namespace ui
