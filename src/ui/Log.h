// The ui subsystem's logging category, "krondo.ui": failures the user is not told about leave a line here.
#pragma once

#include <QLoggingCategory>

Q_DECLARE_LOGGING_CATEGORY(lcUi)
