// The document subsystem's logging category (switch it with QT_LOGGING_RULES="krondo.document.debug=true" and the like).
#include "document/Log.h"

Q_LOGGING_CATEGORY(lcDocument, "krondo.document")
