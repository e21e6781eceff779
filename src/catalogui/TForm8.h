// Transform picker: choose one transform of the catalog from a grid filtered by author and tags.
#pragma once

#include "catalogui/TransformPicker.h"
#include "ui_TForm8.h"

#include <array>

class RowsModel;

class TForm8 : public TransformPicker, public Ui_TForm8
{
    Q_OBJECT
public:
    explicit TForm8(QWidget *parent = nullptr);

    // Exchange fields, read by the caller only when OKflag is true; kept between showings.
    int G_No = 0;
    std::array<QString, 6> G_P; // GNAME, BFILE, PNAME, EXP, URL, TAG of the chosen row

    RowsModel *rows() const { return m_rows; }

public slots:
    void DisplayList() override;
    // OK and a double click on the grid: takes the selected row when it has a number above 0.
    void Button1Click();
    void SG1DblClick();

protected:
    void focusResult() override;

private:
    RowsModel *m_rows = nullptr;
};
