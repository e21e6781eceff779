// Settings dialog: key letter, discovery period, Jw_cad folder, stay-on-top, translucency, import rule.
#pragma once

#include <QDialog>

class TForm7 : public QDialog
{
    Q_OBJECT
public:
    explicit TForm7(QWidget *parent = nullptr);
};
