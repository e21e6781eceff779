// The app subsystem's logging category (switch it with QT_LOGGING_RULES="krondo.app.debug=true" and the like).
#include "app/Log.h"

Q_LOGGING_CATEGORY(lcApp, "krondo.app")
