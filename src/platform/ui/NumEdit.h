// A numeric edit box in the Brazilian format (1.234,50).
//
// decimals places are shown and at most that many accepted; with
// showSeparator the thousands are grouped while the box lacks the focus.
// While focused the text is the plain number ("1234,50").  A full stop typed
// is taken as the decimal comma.  Entering the box, by Tab or by a click,
// selects its value, so what is typed replaces it.  value() is the number the text holds, 0
// when empty; an empty box stays empty (isEmpty()) until a value is set.
#pragma once

#include <QLineEdit>

namespace ui {

class NumEdit : public QLineEdit {
    Q_OBJECT
    Q_PROPERTY(int decimals READ decimals WRITE setDecimals)
    Q_PROPERTY(bool showSeparator READ showSeparator WRITE setShowSeparator)
    Q_PROPERTY(double value READ value WRITE setValue USER true)
public:
    explicit NumEdit(QWidget *parent = nullptr);

    int decimals() const { return decimals_; }
    void setDecimals(int decimals);
    bool showSeparator() const { return showSeparator_; }
    void setShowSeparator(bool on);

    double value() const;
    void setValue(double value);
    // Empties the box (the field's null); value() is then 0.
    void clearValue();
    bool isEmpty() const { return text().isEmpty(); }

    // The Brazilian text of value: decimals places, thousands grouped when grouped.
    static QString format(double value, int decimals, bool grouped);
    // The number in a text of this box (grouping dots allowed); 0 when empty.
    static double parse(const QString &text);

signals:
    // The user changed the value (typing, pasting, deleting).
    void valueEdited(double value);

protected:
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void reformat();
    void updateValidator();

    int decimals_ = 2;
    bool showSeparator_ = true;
    bool selectOnRelease_ = false;
};

} // namespace ui
