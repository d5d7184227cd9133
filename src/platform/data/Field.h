// A column of an open query, seen at the query's current record.
#pragma once

#include <QDateTime>
#include <QString>
#include <QVariant>

namespace data {

class Query;

enum class FieldKind {
    Number,   // NUMBER and numeric expressions
    Text,     // VARCHAR2, CHAR, text expressions
    DateTime, // DATE
    Memo,     // CLOB: a large text object
    Blob      // BLOB: a large binary object
};

class Field {
public:
    Field(Query &query, int index, const QString &name, FieldKind kind, int size, int scale);
    Field(const Field &) = delete;
    Field &operator=(const Field &) = delete;

    Query &dataSet() const { return query_; }
    int index() const { return index_; }
    const QString &name() const { return name_; }
    FieldKind kind() const { return kind_; }
    // Declared length of a text column, precision of a number; 0 unknown.
    int size() const { return size_; }
    int scale() const { return scale_; }
    bool isLargeObject() const { return kind_ == FieldKind::Memo || kind_ == FieldKind::Blob; }

    // Value at the current record (the edit buffer while editing); null
    // without a current record.
    QVariant value() const;
    // Value the record had when it was read (or last committed in the
    // cache); null for an inserted record.
    QVariant oldValue() const;
    bool isNull() const { return value().isNull(); }

    // Text form: numbers with the decimal comma and no grouping, dates
    // dd/mm/yyyy (with hh:mm:ss when there is a time), null as "".
    QString text() const { return textOf(value()); }
    QString oldText() const { return textOf(oldValue()); }
    QString textOf(const QVariant &value) const;
    // Text through the display format when there is one.
    QString displayText() const { return displayTextOf(value()); }
    QString displayTextOf(const QVariant &value) const;
    QString displayFormat() const { return displayFormat_; }
    // Number masks such as "##0.00", "#####0.000", "#,##0.00".
    void setDisplayFormat(const QString &format) { displayFormat_ = format; }

    double toDouble() const { return value().toDouble(); }
    qlonglong toLongLong() const { return value().toLongLong(); }
    int toInt() const { return int(value().toLongLong()); }
    QDateTime toDateTime() const { return value().toDateTime(); }
    QByteArray toByteArray() const { return value().toByteArray(); }

    // Writing needs the dataset in edit or insert state.  Values are
    // converted to the field's kind; an empty text is null.
    void setValue(const QVariant &value);
    void setText(const QString &text);
    void clear() { setValue(QVariant()); }

    // Set when a large object's value was written since the record was
    // entered; counts as a change in any state.
    bool isModified() const;
    void setModified(bool modified);

    // Converts a value to what this field stores (throws data::Error when a
    // text is no valid number or date).
    QVariant convert(const QVariant &value) const;

    // Whether a number fits the column's precision and scale (rounded to
    // the scale); always true for a column of unknown precision.
    bool fits(double value) const;
    // The largest number the column holds (0 for an unknown precision).
    double largest() const;

private:
    Query &query_;
    int index_;
    QString name_;
    FieldKind kind_;
    int size_;
    int scale_;
    QString displayFormat_;
};

// Number text with the Brazilian decimal comma through a mask: '0' a
// required digit, '#' an optional one, '.' the decimal separator, ',' anywhere
// before it asks for thousands grouping.  Text around the mask is kept.
QString formatNumber(double value, const QString &mask);
// Shortest exact text of a number with the decimal comma.
QString numberText(const QVariant &value);
// Parses "1234,5", "1.234,5", "1234.5", " -3 "; false when no number.
bool parseNumber(const QString &text, double &value);

} // namespace data
