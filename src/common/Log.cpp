// The common subsystem's logging category; QT_LOGGING_RULES switches its levels.
#include "common/Log.h"

Q_LOGGING_CATEGORY(lcCommon, "krondo.common")
