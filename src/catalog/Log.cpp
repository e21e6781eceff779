// The catalog subsystem's logging category (switch it with QT_LOGGING_RULES="krondo.catalog.debug=true" and the like).
#include "catalog/Log.h"

Q_LOGGING_CATEGORY(lcCatalog, "krondo.catalog")
