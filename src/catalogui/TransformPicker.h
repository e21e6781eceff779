// What the two transform pickers share: their own catalog connection while shown, the author filter and
// the tag text with its tag picker.
#pragma once

#include "catalog/Catalog.h"

#include <QDialog>

class QComboBox;
class QLineEdit;
class TForm6;

class TransformPicker : public QDialog
{
    Q_OBJECT
public:
    ~TransformPicker() override;

    // Exchange fields.
    QString DBFile;      // catalog file opened while shown
    bool OKflag = false; // true only after a choice was confirmed
    // The tag picker opened by a double click on the tag text; set by the main window.
    TForm6 *Form6 = nullptr;

public slots:
    // Opens the connection, fills the author filter and the tag picker, then the result.
    void FormShow();
    // Fills the result from the author choice and the tag text.
    virtual void DisplayList() = 0;
    // Asks the tag picker for a tag and adds it to the tag text when that does not hold it yet.
    void Edit1DblClick();
    void Button2Click();

protected:
    TransformPicker(const QString &connectionName, QWidget *parent);
    // The filter controls of the form; called once after setupUi.
    void attach(QComboBox *authors, QLineEdit *tags);
    // The rows the catalog search finds for the current author choice and tag text.
    CatalogResult<QVector<QStringList>> search();
    // Tells the user that the catalog could not be read and closes the picker: no empty result is shown
    // for rows that could not be read.
    void readFailed(const CatalogStatus &status);
    // Puts the focus on the result after showing.
    virtual void focusResult() = 0;

    void showEvent(QShowEvent *event) override;
    void done(int result) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    CatalogStatus fillAuthors();
    CatalogStatus fillTagPicker();

    Catalog m_catalog;
    QComboBox *m_authors = nullptr;
    QLineEdit *m_tags = nullptr;
};

// The tag text with tag added: unchanged when it holds tag anywhere, else tag after a "," (or directly
// when the text is only blanks).
QString withTag(const QString &tagText, const QString &tag);
