// Settings dialog: key letter, discovery period, Jw_cad folder, stay-on-top, translucency, import rule.
#include "app/TForm7.h"

#include "app/UpDownButtons.h"
#include "common/UnitFunc.h"
#include "ui/UiService.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QScrollBar>
#include <QVBoxLayout>

namespace {
template <class W> W *named(W *w, const char *name)
{
    w->setObjectName(QString::fromLatin1(name));
    return w;
}

// The folder part of a chosen file: up to and including the last path separator.
QString folderOf(const QString &file)
{
    const qsizetype cut = std::max(file.lastIndexOf(u'\\'), file.lastIndexOf(u'/'));
    return cut < 0 ? QString() : file.left(cut + 1);
}
} // namespace

TForm7::TForm7(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Form7"));
    setWindowTitle(QStringLiteral("設定"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    QFont f(QStringLiteral("Tahoma"));
    f.setPixelSize(13);
    setFont(f);
    setFixedSize(544, 225);
    buildControls();
    connectHandlers();
}

void TForm7::buildControls()
{
    Label1 = named(new QLabel(QStringLiteral("Jw_cadへの送信コード："), this), "Label1");
    Label1->setGeometry(12, 14, 170, 20);
    ComboBox1 = named(new QComboBox(this), "ComboBox1");
    ComboBox1->setEditable(false);
    ComboBox1->setGeometry(186, 12, 72, 24);

    Label2 = named(new QLabel(QStringLiteral("割込時間："), this), "Label2");
    Label2->setGeometry(12, 46, 170, 20);
    Edit1 = named(new QLineEdit(QStringLiteral("3000"), this), "Edit1");
    Edit1->setGeometry(186, 44, 72, 24);
    Edit1->setMaxLength(5);
    Edit1->setAttribute(Qt::WA_InputMethodEnabled, false);
    Label3 = named(new QLabel(QStringLiteral("ミリ秒"), this), "Label3");
    Label3->setGeometry(264, 46, 60, 20);

    CheckBox1 = named(new QCheckBox(QStringLiteral("Jww最大化"), this), "CheckBox1");
    CheckBox1->setGeometry(12, 76, 150, 22);
    CheckBox1->setToolTip(QStringLiteral(
        "外部変形実行時、Jw_cad画面を最大化表示します。普段 Jw_cadを最大化表示している場合にチェックをしてください。"));
    CheckBox2 = named(new QCheckBox(QStringLiteral("外部変形実行後最小化"), this), "CheckBox2");
    CheckBox2->setGeometry(168, 76, 170, 22);
    CheckBox2->setToolTip(QStringLiteral(
        "外部変形を実行した後、本ソフトを最小化します。本ソフトの画面が邪魔になる場合にチェックしてください。"));
    CheckBox3 = named(new QCheckBox(QStringLiteral("最前面に表示"), this), "CheckBox3");
    CheckBox3->setGeometry(12, 102, 150, 22);
    CheckBox4 = named(new QCheckBox(QStringLiteral("透過する\u3000\u3000透過率："), this), "CheckBox4");
    CheckBox4->setGeometry(12, 128, 170, 22);
    Edit3 = named(new QLineEdit(QStringLiteral("128"), this), "Edit3");
    Edit3->setGeometry(186, 127, 56, 24);
    Edit3->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), Edit3));
    UpDown1 = named(new UpDownButtons(this), "UpDown1");
    UpDown1->setGeometry(242, 127, 16, 24);
    UpDown1->setRange(16, 255);
    UpDown1->setPosition(128);
    ScrollBar1 = named(new QScrollBar(Qt::Horizontal, this), "ScrollBar1");
    ScrollBar1->setGeometry(186, 153, 140, 16);
    ScrollBar1->setRange(16, 255);
    ScrollBar1->setValue(128);
    ScrollBar1->setPageStep(8);

    Label4 = named(new QLabel(QStringLiteral("Jw_cadインストールフォルダ："), this), "Label4");
    Label4->setGeometry(12, 176, 200, 18);
    Edit2 = named(new QLineEdit(this), "Edit2");
    Edit2->setGeometry(12, 194, 272, 24);
    Button3 = named(new QPushButton(QStringLiteral("参照"), this), "Button3");
    Button3->setGeometry(288, 194, 52, 24);
    Button3->setAutoDefault(false);

    RadioGroup1 = named(new QGroupBox(QStringLiteral("作成者名・外部変形名が同一の場合"), this), "RadioGroup1");
    RadioGroup1->setGeometry(330, 10, 206, 110);
    auto *radios = new QVBoxLayout(RadioGroup1);
    const QString items[] = {QStringLiteral("入力しない"), QStringLiteral("追加登録する"),
                             QStringLiteral("更新登録する")};
    for (int i = 0; i < 3; ++i) {
        RadioItems[i] = new QRadioButton(items[i], RadioGroup1);
        RadioItems[i]->setObjectName(QStringLiteral("RadioItem%1").arg(i));
        radios->addWidget(RadioItems[i]);
    }

    Button1 = named(new QPushButton(QStringLiteral("ＯＫ(&Y)"), this), "Button1");
    Button1->setGeometry(340, 150, 88, 28);
    Button1->setDefault(true);
    Button2 = named(new QPushButton(QStringLiteral("キャンセル(&N)"), this), "Button2");
    Button2->setGeometry(436, 150, 100, 28);
    Button2->setAutoDefault(false);
}

void TForm7::connectHandlers()
{
    connect(Button1, &QPushButton::clicked, this, &TForm7::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &TForm7::Button2Click);
    connect(Button3, &QPushButton::clicked, this, &TForm7::Button3Click);
    connect(CheckBox4, &QCheckBox::clicked, this, &TForm7::CheckBox4Click);
    connect(ScrollBar1, &QScrollBar::valueChanged, this, &TForm7::ScrollBar1Change);
    connect(UpDown1, &UpDownButtons::clicking, this, &TForm7::UpDown1Changing);
    connect(UpDown1, &UpDownButtons::positionChanged, this,
            [this](int position) { Edit3->setText(IntToStrN(position)); });
    Edit3->installEventFilter(this);
}

bool TForm7::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == Edit3 && event->type() == QEvent::FocusOut)
        Edit3Exit();
    return QDialog::eventFilter(watched, event);
}

void TForm7::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    FormShow();
}

void TForm7::FormShow()
{
    if (P_CTRL < 0 || P_CTRL > 25)
        P_CTRL = 0;
    if (P_TRAN < 16 || P_TRAN > 255)
        P_TRAN = 128;
    if (P_SW1 < 0 || P_SW1 > 2)
        P_SW1 = 0;
    OKflag = false;
    ComboBox1->clear();
    for (int i = 0; i < 26; ++i)
        ComboBox1->addItem(QStringLiteral("^") + QChar(65 + i));
    ComboBox1->setCurrentIndex(P_CTRL);
    Edit1->setText(IntToStrN(P_WARI));
    CheckBox1->setChecked(P_CH1);
    CheckBox2->setChecked(P_CH2);
    CheckBox3->setChecked(P_CH3);
    CheckBox4->setChecked(P_CH4);
    RadioItems[P_SW1]->setChecked(true);
    Edit2->setText(P_FOLD);
    Edit3->setText(IntToStrN(P_TRAN));
    AlphaBlendValue = P_TRAN;
    showOpacity();
    ScrollBar1->setValue(P_TRAN);
    ComboBox1->setFocus();
}

void TForm7::showOpacity()
{
    setWindowOpacity(CheckBox4->isChecked() ? AlphaBlendValue / 255.0 : 1.0);
}

void TForm7::CheckBox4Click()
{
    showOpacity();
}

void TForm7::Edit3Exit()
{
    const int value = std::max(StrToIntN(Edit3->text()), 16);
    AlphaBlendValue = value % 256;
    showOpacity();
    ScrollBar1->setValue(value);
}

void TForm7::ScrollBar1Change()
{
    UpDown1->setPosition(ScrollBar1->value());
    Edit3->setText(IntToStrN(UpDown1->position()));
}

void TForm7::UpDown1Changing()
{
    Edit3Exit();
}

void TForm7::Button3Click()
{
    FileDialogRequest request;
    request.title = QStringLiteral("Jw_cad インストールフォルダの設定");
    request.filter = QStringLiteral("Jw_cad(*.exe)|*.exe");
    request.defaultSuffix = QStringLiteral("exe");
    request.directory = Edit2->text();
    request.fileName = QStringLiteral("Jw_win.exe");
    const QString chosen = UiService::get().openFile(this, request);
    if (!chosen.isEmpty())
        Edit2->setText(folderOf(chosen));
    Button3->setFocus();
}

int TForm7::selectedRadio() const
{
    for (int i = 0; i < 3; ++i)
        if (RadioItems[i]->isChecked())
            return i;
    return 0;
}

void TForm7::Button1Click()
{
    const int wari = std::clamp(StrToIntN(Edit1->text()), 100, 99999);
    const int tran = std::clamp(StrToIntN(Edit3->text()), 16, 255);
    OKflag = true;
    P_CTRL = ComboBox1->currentIndex();
    P_WARI = wari;
    P_CH1 = CheckBox1->isChecked();
    P_CH2 = CheckBox2->isChecked();
    P_CH3 = CheckBox3->isChecked();
    P_CH4 = CheckBox4->isChecked();
    P_SW1 = selectedRadio();
    P_FOLD = Edit2->text();
    P_TRAN = tran;
    accept();
}

void TForm7::Button2Click()
{
    OKflag = false;
    reject();
}
