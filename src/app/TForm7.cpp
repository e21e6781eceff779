// Settings dialog: key letter, discovery period, Jw_cad folder, stay-on-top, translucency, import rule, and
// where the catalog lives (the file, or a PostgreSQL server with its connection test).
#include "app/TForm7.h"

#include "app/HostName.h"
#include "app/UpDownButtons.h"
#include "catalog/Catalog.h"
#include "common/UnitFunc.h"
#include "ui/ButtonText.h"
#include "ui/UiService.h"

#include <QApplication>
#include <QEvent>
#include <QFileInfo>
#include <QProgressDialog>
#include <QRegularExpressionValidator>
#include <array>
#include <climits>

namespace {
// The folder part of a chosen file: up to and including the last path separator.
QString folderOf(const QString &file)
{
    const qsizetype cut = std::max(file.lastIndexOf(u'\\'), file.lastIndexOf(u'/'));
    return cut < 0 ? QString() : file.left(cut + 1);
}
} // namespace

TForm7::TForm7(QWidget *parent) : QDialog(parent)
{
    setupUi(this);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    // Designer forms give font sizes in points; the dialog's font is 13 pixels high.
    QFont f(QStringLiteral("Tahoma"));
    f.setPixelSize(13);
    setFont(f);
    Edit1->setAttribute(Qt::WA_InputMethodEnabled, false);
    Edit3->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), Edit3));
    UpDown1->setRange(16, 255);
    UpDown1->setPosition(128);
    DbDriver->addItems({QStringLiteral("このパソコンのファイル（k-rondo.s3db）"),
                        QStringLiteral("PostgreSQL サーバー（事務所で共有）")});
    DbSslMode->addItem(QStringLiteral("しない（disable）"), QStringLiteral("disable"));
    DbSslMode->addItem(QStringLiteral("サーバーが対応していれば暗号化（prefer）"), QStringLiteral("prefer"));
    DbSslMode->addItem(QStringLiteral("必ず暗号化（require）"), QStringLiteral("require"));
    DbSslMode->addItem(QStringLiteral("暗号化してサーバーの証明書も確かめる（verify-full）"),
                       QStringLiteral("verify-full"));
    DbSslRootCert->setPlaceholderText(QStringLiteral("verify-full のとき：認証局の証明書ファイル"));
    DbPort->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,5}")), DbPort));
    connectHandlers();
    fitGroupToTitle();
    fitCatalogGroup();
    ButtonText::fit(this);
}

// The catalog group spans the dialog, tall enough for its wrapped note and a test result of three lines, and the
// dialog ends below it.
void TForm7::fitCatalogGroup()
{
    DbResult->setMinimumHeight(3 * DbResult->fontMetrics().lineSpacing());
    const int w = width() - 2 * DbGroup->x();
    DbGroup->setGeometry(DbGroup->x(), DbGroup->y(), w, DbGroup->layout()->totalHeightForWidth(w));
    setFixedHeight(DbGroup->geometry().bottom() + 1 + DbGroup->x());
}

// The import rule's group is as wide as its title, and the dialog wider by as much, so that the title stays
// inside the frame whatever the font.
void TForm7::fitGroupToTitle()
{
    const int missing = RadioGroup1->minimumSizeHint().width() - RadioGroup1->width();
    if (missing <= 0)
        return;
    RadioGroup1->resize(RadioGroup1->width() + missing, RadioGroup1->height());
    for (QWidget *w : {static_cast<QWidget *>(Button1), static_cast<QWidget *>(Button2)})
        w->move(w->x() + missing, w->y());
    setFixedWidth(width() + missing);
}

void TForm7::connectHandlers()
{
    connect(Button1, &QPushButton::clicked, this, &TForm7::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &TForm7::Button2Click);
    connect(Button3, &QPushButton::clicked, this, &TForm7::Button3Click);
    connect(CheckBox4, &QCheckBox::clicked, this, &TForm7::CheckBox4Click);
    connect(DbDriver, &QComboBox::currentIndexChanged, this, &TForm7::DbDriverChange);
    connect(DbTest, &QPushButton::clicked, this, &TForm7::DbTestClick);
    connect(DbCopyUp, &QPushButton::clicked, this, &TForm7::DbCopyUpClick);
    connect(DbCopyDown, &QPushButton::clicked, this, &TForm7::DbCopyDownClick);
    connect(Edit2, &QLineEdit::textChanged, this, &TForm7::showJwFoldNote);
    connect(ScrollBar1, &QScrollBar::valueChanged, this, &TForm7::ScrollBar1Change);
    connect(UpDown1, &UpDownButtons::clicking, this, &TForm7::UpDown1Changing);
    connect(UpDown1, &UpDownButtons::positionChanged, this,
            [this](int position) { Edit3->setText(IntToStrN(position)); });
    Edit3->installEventFilter(this);
    QPalette notePalette = JwFoldNote->palette();
    notePalette.setColor(QPalette::WindowText, QColor(0xb0, 0x00, 0x00));
    JwFoldNote->setPalette(notePalette);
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
    radioItem(P_SW1)->setChecked(true);
    Edit2->setText(P_FOLD);
    showJwFoldNote();
    Edit3->setText(IntToStrN(P_TRAN));
    AlphaBlendValue = P_TRAN;
    showOpacity();
    ScrollBar1->setValue(P_TRAN);
    showServer(P_DB);
    ComboBox1->setFocus();
}

void TForm7::showServer(const CatalogServer &server)
{
    DbDriver->setCurrentIndex(server.isServer() ? 1 : 0);
    DbHost->setText(server.host);
    DbPort->setText(IntToStrN(server.port));
    DbName->setText(server.database);
    DbUser->setText(server.user);
    DbPassword->setText(server.password);
    DbSavePassword->setChecked(server.savePassword);
    // A mode the program does not know stays unchosen until the user picks one.
    DbSslMode->setCurrentIndex(DbSslMode->findData(server.sslMode));
    DbSslMode->setPlaceholderText(QStringLiteral("「%1」は使えません。選んで下さい").arg(server.sslMode));
    DbSslRootCert->setText(server.sslRootCert);
    DbResult->clear();
    DbDriverChange();
}

CatalogServer TForm7::typedServer() const
{
    CatalogServer server;
    server.driver = DbDriver->currentIndex() == 1 ? CatalogServer::postgresDriver() : CatalogServer::sqliteDriver();
    server.host = DbHost->text().trimmed();
    server.port = std::clamp(StrToIntN(DbPort->text()), 1, 65535);
    server.database = DbName->text().trimmed();
    server.user = DbUser->text().trimmed();
    server.password = DbPassword->text();
    server.savePassword = DbSavePassword->isChecked();
    server.sslMode = DbSslMode->currentIndex() < 0 ? P_DB.sslMode : DbSslMode->currentData().toString();
    server.sslRootCert = DbSslRootCert->text().trimmed();
    return server;
}

void TForm7::DbDriverChange()
{
    const bool server = DbDriver->currentIndex() == 1;
    for (QWidget *w : std::initializer_list<QWidget *>{
             DbHost, DbPort, DbName, DbUser, DbPassword, DbSavePassword, DbSslMode, DbSslRootCert, DbTest, DbLabel2,
             DbLabel3, DbLabel4, DbLabel5, DbLabel6, DbLabel7, DbLabel8, DbNote, DbCopyUp, DbCopyDown})
        w->setEnabled(server);
    DbResult->clear();
}

// Why a server cannot be tried at all: no host name, or one the name service does not know; "" otherwise.
QString TForm7::hostProblem(const QString &host)
{
    if (host.isEmpty())
        return QStringLiteral("接続できませんでした。ホスト名が入力されていません。");
    if (lookUpHost(host) == HostLookup::Unknown)
        return QStringLiteral("接続できませんでした。ホスト名「%1」が見つかりません。ホスト名を確認して下さい。")
            .arg(host);
    return {};
}

void TForm7::DbTestClick()
{
    DbResult->setText(QStringLiteral("接続しています…"));
    DbResult->repaint();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const CatalogServer server = typedServer();
    const QString problem = hostProblem(server.host);
    const Catalog::ServerCheck check = problem.isEmpty() ? Catalog::checkServer(server) : Catalog::ServerCheck{};
    QApplication::restoreOverrideCursor();
    if (!problem.isEmpty())
        DbResult->setText(problem);
    else if (!check.status)
        DbResult->setText(QStringLiteral("接続できませんでした。") + check.status.reason());
    else if (check.tablesThere)
        DbResult->setText(QStringLiteral("接続できました。カタログの表があります。"));
    else
        DbResult->setText(QStringLiteral("接続できました。カタログの表はまだありません（ＯＫで設定すると作ります）。"));
}

// The seat's catalog file, as it is, to the server as typed: every number kept, so that every menu runs the same
// transforms from the server.
void TForm7::DbCopyUpClick()
{
    const CatalogServer server = typedServer();
    runCopyShown([&](const CopyProgress &progress) { return copyFileToServer(DBFile, server, progress); });
}

// The server's catalog to a file the user names: a backup, or the way back from the server.
void TForm7::DbCopyDownClick()
{
    FileDialogRequest request;
    request.title = QStringLiteral("コピー先のカタログファイル");
    request.filter = QStringLiteral("カタログ(*.s3db)|*.s3db");
    request.defaultSuffix = QStringLiteral("s3db");
    request.directory = QFileInfo(DBFile).absolutePath();
    request.fileName = QStringLiteral("k-rondo-server.s3db");
    const QString file = UiService::get().saveFile(this, request);
    if (file.isEmpty())
        return;
    const CatalogServer server = typedServer();
    runCopyShown([&](const CopyProgress &progress) { return copyServerToFile(server, file, progress); });
}

void TForm7::runCopyShown(const std::function<CopyReport(const CopyProgress &)> &copy)
{
    QProgressDialog progress(QStringLiteral("カタログをコピーしています…"), QStringLiteral("中止"), 0, 1, this);
    progress.setWindowTitle(QStringLiteral("カタログのコピー"));
    progress.setWindowModality(Qt::WindowModal);
    progress.setMinimumDuration(0);
    const CopyReport report = copy([&](qint64 done, qint64 total) {
        progress.setMaximum(int(std::min<qint64>(total, INT_MAX)));
        progress.setValue(int(std::min<qint64>(done, INT_MAX)));
        return !progress.wasCanceled();
    });
    progress.close();
    const QString text = copyReportText(report);
    if (report.opened())
        DbResult->setText(text);
    if (report.failure == CopyReport::Failure::None)
        UiService::get().inform(text);
    else
        UiService::get().message(text);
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

// Jw_cad cannot run a transform that k-rondo sends it from a folder where it is not installed: a folder left empty
// or without Jw_win.exe is pointed out while the user types it.
void TForm7::showJwFoldNote()
{
    const QString folder = Edit2->text().trimmed();
    QString note;
    if (folder.isEmpty())
        note = QStringLiteral("Jw_cad のフォルダを「参照」で選んで下さい。");
    else if (hasJwProgram && !hasJwProgram(folder))
        note = QStringLiteral("このフォルダには Jw_win.exe がありません。");
    JwFoldNote->setText(note);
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

QRadioButton *TForm7::radioItem(int i) const
{
    const std::array<QRadioButton *, 3> items = {RadioItem0, RadioItem1, RadioItem2};
    return items.at(i);
}

int TForm7::selectedRadio() const
{
    for (int i = 0; i < 3; ++i)
        if (radioItem(i)->isChecked())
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
    P_DB = typedServer();
    // A folder without Jw_win.exe is kept only when the user says so: presses would be refused there.
    if (!P_FOLD.trimmed().isEmpty() && hasJwProgram && !hasJwProgram(P_FOLD.trimmed()) &&
        !UiService::get().confirm(QStringLiteral("Jw_cad のフォルダ「%1」には Jw_win.exe がありません。\n"
                                                 "このフォルダのままでよろしいですか？")
                                      .arg(P_FOLD))) {
        OKflag = false;
        Edit2->setFocus();
        return;
    }
    accept();
}

void TForm7::Button2Click()
{
    OKflag = false;
    reject();
}
