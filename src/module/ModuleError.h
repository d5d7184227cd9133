// A plain error of the module: a message for the user, no database code.
#pragma once

#include <QString>

#include <exception>
#include <string>

namespace module {

class ModuleError : public std::exception {
public:
    explicit ModuleError(const QString &message)
        : message_(message)
        , what_(message.toStdString()) {}
    const QString &message() const noexcept { return message_; }
    const char *what() const noexcept override { return what_.c_str(); }

private:
    QString message_;
    std::string what_;
};

// The text of any error as the user and the error dialog see it:
// "ORA-nnnnn: ..." for database errors, the message otherwise.
QString errorText(const std::exception &error);

} // namespace module
