// The menu document's file form: writing and reading ".krd" menu files.
#include "TFormData.h"

bool TFormData::FileOpen(const QString &)
{
    return true;
}
