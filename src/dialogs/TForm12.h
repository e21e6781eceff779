// Image property dialog: transform number, picture file, stretch and proportions of an image.
#pragma once

#include "dialogs/PropertyDialog.h"
#include "ui_TForm12.h"

class TForm8;

class TForm12 : public PropertyDialog, public Ui_TForm12
{
    Q_OBJECT
public:
    explicit TForm12(QWidget *parent = nullptr);

    QString DBFile;
    TForm8 *Picker = nullptr; // the transform picker behind "外部変形選択(&G)"
    int P_gn = 0;
    QString P_fil;
    bool P_fit = false;
    bool P_prp = false;

public slots:
    void FormShow() override;
    // "外部変形選択(&G)": the transform picker.
    void Button1Click();
    // "OK(&Y)": checks the fields in order; the first that fails takes the focus.
    void Button2Click();
    // "画像選択(&I)": the picture chooser.
    void Button4Click();
};
