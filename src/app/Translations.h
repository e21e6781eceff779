// Qt's own Japanese texts for the standard dialogs and buttons (file dialogs, message boxes, choosers).
#pragma once

class QCoreApplication;

// Loads Qt's Japanese translations into app whatever the system locale, since every text a user sees is
// Japanese, with the few file-dialog texts they lack, and makes Japanese the default locale (file type
// descriptions follow it). Returns false when Qt's translations are not installed (the standard dialogs then
// speak English).
[[nodiscard]] bool installJapaneseTranslations(QCoreApplication &app);
