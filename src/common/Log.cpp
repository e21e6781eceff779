// The common subsystem's logging category (switch it with QT_LOGGING_RULES="krondo.common.debug=true" and the like).
#include "common/Log.h"

Q_LOGGING_CATEGORY(lcCommon, "krondo.common")
