// Pre-set search box property dialog: the stored search condition (author and tags), font and colours.
#pragma once

#include "dialogs/PropertyDialog.h"
#include "ui_TForm15.h"

class Catalog;
class TForm6;

class TForm15 : public PropertyDialog, public Ui_TForm15
{
    Q_OBJECT
public:
    explicit TForm15(QWidget *parent = nullptr);

    // Exchange fields.
    QString P_txt; // search condition: author, then tags, joined by ","
    int P_siz = 9;
    int P_col1 = 0;
    int P_col2 = 0;
    Catalog *MainCatalog = nullptr; // the connection whose authors and tags are offered
    TForm6 *TagPicker = nullptr;    // the tag picker behind a double click in the tag text

public slots:
    void FormShow() override;
    void Edit1DblClick();
    void Button2Click();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void loadCatalogLists();
    void showCondition();
};
