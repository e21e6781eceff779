// The ui subsystem's logging category; QT_LOGGING_RULES switches its levels.
#include "ui/Log.h"

Q_LOGGING_CATEGORY(lcUi, "krondo.ui")
