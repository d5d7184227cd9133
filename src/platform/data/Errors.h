// Exceptions of the data components.
#pragma once

#include <QString>
#include <QStringList>

#include <exception>
#include <string>

namespace data {

// A refused operation: thrown by a check (typically from a before-post or
// before-delete handler) after it has told the user why.  It unwinds the
// operation, writes nothing, and the application's event loop swallows it
// without showing anything.
class Abort : public std::exception {
public:
    const char *what() const noexcept override { return "Operation aborted"; }
};

// A misuse of a dataset or a connection (missing field or parameter, wrong
// state, unknown alias).  Database errors stay sql::Error.
class Error : public std::exception {
public:
    explicit Error(const QString &message)
        : message_(message)
        , what_(message.toStdString()) {}
    const QString &message() const noexcept { return message_; }
    const char *what() const noexcept override { return what_.c_str(); }

private:
    QString message_;
    std::string what_;
};

// A cached update found the stored row other than this session read it:
// another session changed it (fields() names the fields whose stored values
// differ from the ones read) or deleted it.  Nothing of the apply was
// written.
class Conflict : public Error {
public:
    enum class Kind { Changed, Deleted };
    Conflict(Kind kind, const QStringList &fields, const QString &message)
        : Error(message)
        , kind_(kind)
        , fields_(fields) {}
    Kind kind() const noexcept { return kind_; }
    const QStringList &fields() const noexcept { return fields_; }

private:
    Kind kind_;
    QStringList fields_;
};

} // namespace data
