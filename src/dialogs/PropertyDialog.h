// What every element property dialog shares: the element's numbers, OKflag, the fixed frame and the checks.
#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

class PropertyDialog : public QDialog
{
    Q_OBJECT
public:
    int P_en = 0;
    int P_n = 0;
    bool OKflag = false;

public slots:
    // Fills the controls from the exchange fields; runs on every showing.
    virtual void FormShow() = 0;

protected:
    explicit PropertyDialog(QWidget *parent) : QDialog(parent) {}

    // After setupUi: a fixed-size window with only a close box, and the bottom bar's Cancel button.
    void finishSetup(QPushButton *cancel);
    void showEvent(QShowEvent *event) override;

    // Starts a showing: OKflag false and the element's row and number in the header labels.
    void startShowing(QLabel *dataNo, QLabel *elementNo);
    // Closes with OK after the fields were taken.
    void acceptInput();

    // The checks of OK: false, with the focus moved into the field, when the field's number fails.
    static bool requireRange(QLineEdit *field, int min, int max);
    static bool requireNotNegative(QLineEdit *field);
    // The number in a field as the user typed it (empty or not a number reads as 0).
    static int number(const QLineEdit *field);
    static QString numberText(int value);
};
