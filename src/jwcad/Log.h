// The jwcad subsystem's logging category, "krondo.jwcad": failures the user is not told about leave a line here.
#pragma once

#include <QLoggingCategory>

Q_DECLARE_LOGGING_CATEGORY(lcJwcad)
