// Qt's own Japanese texts for the standard dialogs and buttons (file dialogs, message boxes, choosers).
#include "app/Translations.h"

#include <QCoreApplication>
#include <QDir>
#include <QHash>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace {
// The texts of the file dialogs' type column, which Qt's Japanese translations leave in English.
class FileTypeTexts : public QTranslator
{
public:
    using QTranslator::QTranslator;

    QString translate(const char *context, const char *sourceText, const char *, int) const override
    {
        if (qstrcmp(context, "QAbstractFileIconProvider") != 0)
            return {};
        static const QHash<QByteArray, QString> texts{
            {"Drive", QStringLiteral("ドライブ")},    {"File", QStringLiteral("ファイル")},
            {"Folder", QStringLiteral("フォルダー")}, {"Shortcut", QStringLiteral("ショートカット")},
            {"Unknown", QStringLiteral("不明")},      {"%1 File", QStringLiteral("%1 ファイル")}};
        return texts.value(sourceText);
    }
    bool isEmpty() const override { return false; }
};
} // namespace

bool installJapaneseTranslations(QCoreApplication &app)
{
    // The language of the texts Qt takes from the system's data, such as the descriptions of file types.
    QLocale::setDefault(QLocale(QLocale::Japanese, QLocale::Japan));
    // Qt's installed translations first; a deployed copy of the program carries them beside itself.
    const QStringList folders{QLibraryInfo::path(QLibraryInfo::TranslationsPath),
                              QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("translations"))};
    auto *translator = new QTranslator(&app);
    for (const QString &folder : folders) {
        if (translator->load(QStringLiteral("qtbase_ja"), folder)) {
            // Installed after Qt's, so it is asked first; it answers only for its own few texts.
            return QCoreApplication::installTranslator(translator) &&
                   QCoreApplication::installTranslator(new FileTypeTexts(&app));
        }
    }
    delete translator;
    return false;
}
