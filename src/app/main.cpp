// k-rondo: a launcher and layout editor for Jw_cad's external transforms.
#include "app/AppIcon.h"
#include "app/AppPaths.h"
#include "app/Log.h"
#include "app/ProcessSignals.h"
#include "app/TForm1.h"
#include "app/Translations.h"
#include "common/LogFile.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    ignoreFileSizeLimitSignal();
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("k-rondo"));
    QApplication::setOrganizationName(QStringLiteral("k-rondo"));
    QApplication::setWindowIcon(appIcon());
    // The log beside the settings: a Windows program has no stderr that a user or a helper could read.
    LogFile log(logFilePath(), 1 << 20, 4);
    if (log.open())
        LogFile::install(&log);
    else
        qCWarning(lcApp).noquote() << "the log file" << log.path() << "cannot be written:" << log.errorString();
    if (!installJapaneseTranslations(app))
        qCWarning(lcApp, "Qt's Japanese translations are not installed; standard dialogs stay in English");
    TForm1 form;
    form.show();
    return QApplication::exec();
}
