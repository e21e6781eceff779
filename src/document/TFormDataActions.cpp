// The menu document in display mode: transform numbers of entries and what a press on an element runs.
#include "TFormData.h"

void TFormData::DisplayPress(QWidget *) {}
