// A named parameter of a query's statement, with the data type it binds as.
#pragma once

#include <QDateTime>
#include <QString>
#include <QVariant>

namespace data {

enum class ParamType { Unknown, String, Integer, Float, DateTime, Memo, Blob };

class Param {
public:
    explicit Param(const QString &name)
        : name_(name) {}

    const QString &name() const { return name_; }
    ParamType dataType() const { return type_; }
    void setDataType(ParamType type) { type_ = type; }
    QVariant value() const { return value_; }
    void setValue(const QVariant &value) { value_ = value; }
    bool isNull() const { return value_.isNull(); }
    void clear() { value_ = QVariant(); }

    // Type and value at once.
    void setAsString(const QString &v) { set(ParamType::String, v); }
    void setAsInteger(qlonglong v) { set(ParamType::Integer, v); }
    void setAsFloat(double v) { set(ParamType::Float, v); }
    void setAsDateTime(const QDateTime &v) { set(ParamType::DateTime, v); }

    // The value as it is handed to the engine: converted to the data type,
    // null stays null.
    QVariant boundValue() const;

private:
    void set(ParamType type, const QVariant &v) {
        type_ = type;
        value_ = v;
    }

    QString name_;
    ParamType type_ = ParamType::Unknown;
    QVariant value_;
};

// Names of the ":name" parameters of a statement in order of first
// appearance (case-insensitive, first spelling kept).  Quoted text,
// comments, "::" and ":=" are skipped.
QStringList parameterNames(const QString &sqlText);

} // namespace data
