// A one-line text label that never widens its form beyond the room it has:
// it may shrink to a few characters, then its text ends in "…" and the tool
// tip shows it whole (a name shown beside a code box, a description).
#pragma once

#include <QLabel>

namespace ui {

class ElidingLabel : public QLabel {
    Q_OBJECT
public:
    explicit ElidingLabel(QWidget *parent = nullptr);
    QSize minimumSizeHint() const override;
    // The text is cut at the label's present width.
    bool isElided() const;

protected:
    void paintEvent(QPaintEvent *event) override;
    bool event(QEvent *event) override;

private:
    QRect textRoom() const;
};

} // namespace ui
