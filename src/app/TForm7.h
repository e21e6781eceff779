// Settings dialog: key letter, discovery period, Jw_cad folder, stay-on-top, translucency, import rule.
#pragma once

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QGroupBox;
class QScrollBar;
class UpDownButtons;

class TForm7 : public QDialog
{
    Q_OBJECT
public:
    explicit TForm7(QWidget *parent = nullptr);

    // Exchange fields: filled by the caller before showing, read back when OKflag is true.
    bool OKflag = false;
    int P_CTRL = 0;
    int P_WARI = 3000;
    int P_TRAN = 128;
    bool P_CH1 = false;
    bool P_CH2 = false;
    bool P_CH3 = false;
    bool P_CH4 = false;
    int P_SW1 = 0;
    QString P_FOLD;

    // The opacity the dialog shows on itself while translucent (0 to 255).
    int AlphaBlendValue = 255;

    void FormShow();
    void Button1Click();
    void Button2Click();
    void Button3Click();
    void CheckBox4Click();
    void Edit3Exit();
    void ScrollBar1Change();
    void UpDown1Changing();

    QLabel *Label1 = nullptr;
    QComboBox *ComboBox1 = nullptr;
    QLabel *Label2 = nullptr;
    QLineEdit *Edit1 = nullptr;
    QLabel *Label3 = nullptr;
    QCheckBox *CheckBox1 = nullptr;
    QCheckBox *CheckBox2 = nullptr;
    QCheckBox *CheckBox3 = nullptr;
    QCheckBox *CheckBox4 = nullptr;
    QLineEdit *Edit3 = nullptr;
    UpDownButtons *UpDown1 = nullptr;
    QScrollBar *ScrollBar1 = nullptr;
    QLabel *Label4 = nullptr;
    QLineEdit *Edit2 = nullptr;
    QPushButton *Button3 = nullptr;
    QGroupBox *RadioGroup1 = nullptr;
    QRadioButton *RadioItems[3] = {nullptr, nullptr, nullptr};
    QPushButton *Button1 = nullptr;
    QPushButton *Button2 = nullptr;

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildControls();
    void connectHandlers();
    void showOpacity();
    int selectedRadio() const;
};
