// Table property dialog: cells, column and row counts and sizes, grid line width, font and colours.
#pragma once

#include "dialogs/PropertyDialog.h"
#include "ui_TForm16.h"

class TForm8;
class TForm8s;

class TForm16 : public PropertyDialog, public Ui_TForm16
{
    Q_OBJECT
public:
    explicit TForm16(QWidget *parent = nullptr);

    // Exchange fields; the table itself is exchanged through StringGrid1, whose first row and column
    // are headers: element cell (c, r) is grid cell (c + 1, r + 1).
    QString DBFile;
    int P_gl = 1;
    QString P_exp;
    int P_siz = 9;
    int P_col1 = 0;
    int P_col2 = 0;
    // The transform pickers behind the picking buttons.
    TForm8 *Picker = nullptr;
    TForm8s *MultiPicker = nullptr;

    // Sets the grid to columns + 1 and rows + 1, headers included, keeping the headers empty.
    void setGridSize(int columns, int rows);

public slots:
    void FormShow() override;
    void StringGrid1Click();
    void StringGrid1DblClick();
    void Button2Click();
    void Button4Click();
    void Button5Click();
    void Button7Click();
    void Button8Click();

private:
    void setupGrid();
    void connectLiveEdits();
    // Writes the picked entries from the current cell on, one per cell, down (0, 1) or right (1, 0).
    void placePicked(int dc, int dr);
};
