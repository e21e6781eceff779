// Multiple transform picker: choose several transforms of the catalog, filtered by author and tags.
#pragma once

#include "catalogui/TransformPicker.h"
#include "ui_TForm8s.h"

class TForm8s : public TransformPicker, public Ui_TForm8s
{
    Q_OBJECT
public:
    // The caller reads the selected entries of ListBox1 ("N:GNAME"), in list order, when OKflag is true.
    explicit TForm8s(QWidget *parent = nullptr);

public slots:
    void DisplayList() override;
    // OK: refuses an empty choice with a message.
    void Button1Click();

protected:
    void focusResult() override;
};
