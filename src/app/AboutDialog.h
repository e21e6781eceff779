// The version window: the program's and its libraries' versions, and where this copy keeps its settings, its
// catalog and its log, each with a button that opens its folder.
#pragma once

#include "ui_AboutDialog.h"

#include <QDialog>

class AboutDialog : public QDialog, public Ui_AboutDialog
{
    Q_OBJECT

public:
    // Where this copy keeps its files. catalogFile is "" when the catalog is on a server, which catalogText
    // then describes.
    struct Places {
        QString settingsFile;
        QString catalogFile;
        QString catalogText;
        QString logFile;
    };

    explicit AboutDialog(const Places &places, QWidget *parent = nullptr);

    // "k-rondo 0.1", then Qt's, SQLite's and libpq's versions, one a line.
    static QString versionsText();

private:
    void showPlace(QLabel *label, QPushButton *button, const QString &text, const QString &file);
};
