// The application shell's logging category (krondo.app): failures the user is not told about.
#pragma once

#include <QLoggingCategory>

Q_DECLARE_LOGGING_CATEGORY(krondoApp)
