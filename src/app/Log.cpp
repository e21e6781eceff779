// The app subsystem's logging category; QT_LOGGING_RULES switches its levels.
#include "app/Log.h"

Q_LOGGING_CATEGORY(lcApp, "krondo.app")
