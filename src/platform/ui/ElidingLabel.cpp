/*
 * Replaces QLabel's minimum width, painting and tool tip handling, with isElided() deciding both
 * whether the text is drawn cut and whether hovering shows it whole.
 */
#include "ElidingLabel.h"

#include <QHelpEvent>
#include <QPainter>
#include <QStyle>
#include <QToolTip>

#include <algorithm>

namespace ui {

ElidingLabel::ElidingLabel(QWidget *parent)
    : QLabel(parent) {}

QSize ElidingLabel::minimumSizeHint() const {
    QSize size = QLabel::minimumSizeHint();
    if (!wordWrap()) {
        // Room for eight characters plus frame and margin on both sides; a text whose own hint is
        // narrower keeps that hint.
        const int few = fontMetrics().horizontalAdvance(QStringLiteral("0000000…")) +
                        2 * (frameWidth() + margin());
        size.setWidth(std::min(size.width(), few));
    }
    return size;
}

QRect ElidingLabel::textRoom() const {
    return contentsRect().marginsRemoved(QMargins(margin(), 0, margin(), 0));
}

bool ElidingLabel::isElided() const {
    // Wrapped text and text with line breaks are left to QLabel, because paintEvent draws a single
    // shortened line.
    return !wordWrap() && !text().contains(u'\n') &&
           fontMetrics().horizontalAdvance(text()) > textRoom().width();
}

void ElidingLabel::paintEvent(QPaintEvent *event) {
    if (!isElided()) {
        QLabel::paintEvent(event);
        return;
    }
    QPainter painter(this);
    drawFrame(&painter);
    const QRect room = textRoom();
    const QString shown = fontMetrics().elidedText(text(), Qt::ElideRight, room.width());
    style()->drawItemText(&painter, room, QStyle::visualAlignment(layoutDirection(), alignment()),
                          palette(), isEnabled(), shown, foregroundRole());
}

bool ElidingLabel::event(QEvent *event) {
    // A tool tip set on the label wins over the automatic one.
    if (event->type() == QEvent::ToolTip && toolTip().isEmpty() && isElided()) {
        QToolTip::showText(static_cast<QHelpEvent *>(event)->globalPos(), text(), this);
        return true;
    }
    return QLabel::event(event);
}

} // namespace ui
