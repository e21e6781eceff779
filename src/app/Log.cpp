// The application shell's logging category (krondo.app): failures the user is not told about.
#include "app/Log.h"

Q_LOGGING_CATEGORY(krondoApp, "krondo.app")
