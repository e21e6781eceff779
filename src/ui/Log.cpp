// The ui subsystem's logging category (switch it with QT_LOGGING_RULES="krondo.ui.debug=true" and the like).
#include "ui/Log.h"

Q_LOGGING_CATEGORY(lcUi, "krondo.ui")
