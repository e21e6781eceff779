// The document subsystem's logging category; QT_LOGGING_RULES switches its levels.
#include "document/Log.h"

Q_LOGGING_CATEGORY(lcDocument, "krondo.document")
