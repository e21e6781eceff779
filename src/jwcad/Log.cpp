// The jwcad subsystem's logging category; QT_LOGGING_RULES switches its levels.
#include "jwcad/Log.h"

Q_LOGGING_CATEGORY(lcJwcad, "krondo.jwcad")
