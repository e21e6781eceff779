// The catalog subsystem's logging category; QT_LOGGING_RULES switches its levels.
#include "catalog/Log.h"

Q_LOGGING_CATEGORY(lcCatalog, "krondo.catalog")
