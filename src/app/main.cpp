// k-rondo: a launcher and layout editor for Jw_cad's external transforms.
#include "app/ProcessSignals.h"
#include "app/TForm1.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    ignoreFileSizeLimitSignal();
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("k-rondo"));
    QApplication::setOrganizationName(QStringLiteral("k-rondo"));
    TForm1 form;
    form.show();
    return QApplication::exec();
}
