// Tree property dialog: the nodes and their order, font size and colours.
#pragma once

#include "dialogs/PropertyDialog.h"
#include "ui_TForm14.h"

class TForm8;
class TForm8s;

class TForm14 : public PropertyDialog, public Ui_TForm14
{
    Q_OBJECT
public:
    explicit TForm14(QWidget *parent = nullptr);

    // Exchange fields.
    QString DBFile;
    QString AppPath;
    QString P_txt; // the tree text
    int P_siz = 9;
    int P_col1 = 0;
    int P_col2 = 0;
    // The transform pickers behind the picking buttons.
    TForm8 *Picker = nullptr;
    TForm8s *MultiPicker = nullptr;

public slots:
    void FormShow() override;
    void TreeView1Click();
    void Button1Click();
    void Button2Click();
    void Button4Click();
    void Button5Click();
    void Button6Click();
    void Button7Click();
    void Button8Click();
    void Button9Click();
    void Button10Click();
    void Button11Click();
    void Button12Click();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QTreeWidgetItem *selectedNode() const;
    // The text of Edit1 without leading spaces and tabs, or "" when it holds only blanks and control
    // characters.
    QString typedText() const;
    void addSibling(QTreeWidgetItem *node, const QString &text);
    // Puts the moved node back as current, expanded with its descendants, and focuses the tree.
    void showMoved(QTreeWidgetItem *node);
};
