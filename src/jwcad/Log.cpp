// The jwcad subsystem's logging category (switch it with QT_LOGGING_RULES="krondo.jwcad.debug=true" and the like).
#include "jwcad/Log.h"

Q_LOGGING_CATEGORY(lcJwcad, "krondo.jwcad")
