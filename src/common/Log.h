// The common subsystem's logging category, "krondo.common": failures the user is not told about leave a line here.
#pragma once

#include <QLoggingCategory>

Q_DECLARE_LOGGING_CATEGORY(lcCommon)
