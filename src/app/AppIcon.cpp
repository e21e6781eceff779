// The program's icon, built into the program: every window shows it.
#include "app/AppIcon.h"

QIcon appIcon()
{
    QIcon icon;
    for (const int size : {16, 24, 32, 48, 64, 128, 256})
        icon.addFile(QStringLiteral(":/icons/org.krondo.KRondo-%1.png").arg(size), QSize(size, size));
    return icon;
}
