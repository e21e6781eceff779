// The dialogs subsystem's logging category (switch it with QT_LOGGING_RULES="krondo.dialogs.debug=true" and the like).
#include "dialogs/Log.h"

Q_LOGGING_CATEGORY(lcDialogs, "krondo.dialogs")
