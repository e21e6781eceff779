// The catalog's logging category, for failures the user is not told about.
#include "catalog/Log.h"

Q_LOGGING_CATEGORY(lcCatalog, "krondo.catalog")
