// The document subsystem's logging category, "krondo.document": failures the user is not told about leave a line here.
#pragma once

#include <QLoggingCategory>

Q_DECLARE_LOGGING_CATEGORY(lcDocument)
