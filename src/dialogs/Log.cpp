// The dialogs subsystem's logging category; QT_LOGGING_RULES switches its levels.
#include "dialogs/Log.h"

Q_LOGGING_CATEGORY(lcDialogs, "krondo.dialogs")
