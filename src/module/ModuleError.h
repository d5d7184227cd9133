// A plain error of the module: a message for the user, no database code.
// It is the data components' error, so one type carries every such message.
#pragma once

#include <data/Errors.h>

#include <QString>

namespace module {

using ModuleError = data::Error;

// The text of any error as the user and the error dialog see it:
// "ORA-nnnnn: ..." for database errors, the message otherwise.
QString errorText(const std::exception &error);
// The same error in the host's wording (a Portuguese sentence for database
// errors, as the error dialog shows it); errorText when the host cannot be
// asked.
QString userErrorText(const std::exception &error);

} // namespace module
