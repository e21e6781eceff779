// Search-box frame: search text, search button, author list and result list of a search-box element.
#pragma once

#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

class Catalog;
class TFormData;

class TKFrame : public QFrame
{
    Q_OBJECT
public:
    explicit TKFrame(QWidget *parent = nullptr);

    // Prepares a new frame: layout and colours, the author list and the tag picker from the catalog.
    void Init(int siz, int col, int bcol);
    // Lays out and colours the frame for font size siz; empties the search text.
    void PSet(int siz, int col, int bcol);

    TFormData *Data = nullptr; // the document: mode, catalog and transform runner
    QFrame *Panel1 = nullptr;
    QLineEdit *Edit1 = nullptr;
    QPushButton *Button1 = nullptr;
    QFrame *Panel2 = nullptr;
    QLabel *Label1 = nullptr;
    QComboBox *ComboBox1 = nullptr;
    QListWidget *ListBox1 = nullptr;

public slots:
    // Double click in the search text: adds a tag chosen in the tag picker.
    void Edit1DblClick();
    // "検索": lists the transforms of the chosen author that carry any of the tags.
    void Button1Click();
    // A result picked by a click or by the keyboard: runs it in display mode.
    void ListBox1Click();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // The tag picker's list from the catalog; a failed read is told in the status bar.
    void fillTagPicker(Catalog &catalog);
    void buildSearchRow();
    void buildAuthorRow();
    void buildResultList();
};
