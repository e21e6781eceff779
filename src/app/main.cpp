// k-rondo: a launcher and layout editor for Jw_cad's external transforms.
#include "app/AppIcon.h"
#include "app/Log.h"
#include "app/ProcessSignals.h"
#include "app/TForm1.h"
#include "app/Translations.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    ignoreFileSizeLimitSignal();
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("k-rondo"));
    QApplication::setOrganizationName(QStringLiteral("k-rondo"));
    QApplication::setWindowIcon(appIcon());
    if (!installJapaneseTranslations(app))
        qCWarning(lcApp, "Qt's Japanese translations are not installed; standard dialogs stay in English");
    TForm1 form;
    form.show();
    return QApplication::exec();
}
