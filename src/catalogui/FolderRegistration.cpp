// Registration from a folder: the batch files found below it, ticked to be registered, one author and tags for all.
#include "catalogui/FolderRegistration.h"

#include "catalogui/TForm6.h"
#include "catalogui/TransformPicker.h"
#include "ui/UiService.h"

#include <QHeaderView>

// Replaces every row and tick at once, so a reset is used. m_ticked is rebuilt to run parallel to
// m_files, one entry per row, so that isTicked, data and setData can index both by the same row.
// For example, a file with a control line that is not registered comes ticked, while a registered
// one comes unticked.
void ListedBatchModel::setFiles(QVector<ListedBatch> files)
{
    beginResetModel();
    m_files = std::move(files);
    m_ticked.clear();
    for (const ListedBatch &file : std::as_const(m_files))
        m_ticked.append(file.header.controlLine && !file.registered);
    endResetModel();
}

void ListedBatchModel::tickAll(bool ticked)
{
    // fill keeps the size, so the ticks stay parallel to the rows.
    m_ticked.fill(ticked);
    // An empty list emits nothing, since index(-1, Ticked) would name no row. The dialog then
    // shows 0 of 0, as setUp already did.
    if (!m_files.isEmpty())
        emit dataChanged(index(0, Ticked), index(rowCount() - 1, Ticked), {Qt::CheckStateRole});
}

int ListedBatchModel::tickedCount() const
{
    // The ticked count drives both the count label and whether the register button is enabled.
    return int(m_ticked.count(true));
}

// Gives "" when neither note applies. A registered file without a control line gets both notes,
// joined by the Japanese comma.
QString ListedBatchModel::noteOf(const ListedBatch &file)
{
    QStringList notes;
    if (file.registered)
        notes.append(QStringLiteral("登録済み"));
    if (!file.header.controlLine)
        notes.append(QStringLiteral("Jw_cad の制御行がありません"));
    return notes.join(QStringLiteral("、"));
}

int ListedBatchModel::rowCount(const QModelIndex &parent) const
{
    // The model is a flat table: no cell has children.
    return parent.isValid() ? 0 : int(m_files.size());
}

int ListedBatchModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : Columns;
}

QVariant ListedBatchModel::data(const QModelIndex &index, int role) const
{
    // The row is looked up before the role is checked, so index must name one of the rows.
    const ListedBatch &file = m_files.at(index.row());
    // Only the Ticked column gives a check state, so only it shows a box.
    if (role == Qt::CheckStateRole && index.column() == Ticked)
        return m_ticked.at(index.row()) ? Qt::Checked : Qt::Unchecked;
    // The tooltip repeats the cell's text, so a path or explanation cut by a narrow column can
    // still be read in full.
    if (role != Qt::DisplayRole && role != Qt::ToolTipRole)
        return {};
    switch (index.column()) {
    case Name: return file.name;
    case Path: return file.path;
    case Explanation: return file.header.title;
    case Note: return noteOf(file);
    default: return {};
    }
}

bool ListedBatchModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (role != Qt::CheckStateRole || index.column() != Ticked)
        return false;
    // PartiallyChecked counts as unticked: only Qt::Checked ticks a row.
    m_ticked[index.row()] = value.value<Qt::CheckState>() == Qt::Checked;
    // This signal reaches showCount through the connection made in the constructor, which keeps
    // the count label current.
    emit dataChanged(index, index, {Qt::CheckStateRole});
    return true;
}

Qt::ItemFlags ListedBatchModel::flags(const QModelIndex &index) const
{
    const Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    // No cell is editable. Only the Ticked column can be checked by the user.
    return index.column() == Ticked ? flags | Qt::ItemIsUserCheckable : flags;
}

QVariant ListedBatchModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    // The headings follow the order of the Column enum. A section past Note gets an empty text.
    static const QStringList headers = {QStringLiteral("登録"), QStringLiteral("外部変形名"),
                                        QStringLiteral("バッチファイル"), QStringLiteral("説明"),
                                        QStringLiteral("注意")};
    return headers.value(section);
}

FolderRegistration::FolderRegistration(QWidget *parent) : QDialog(parent), m_model(new ListedBatchModel(this))
{
    setupUi(this);
    SG1->setModel(m_model);
    // Row height is the grid's font height plus 6 pixels.
    SG1->verticalHeader()->setDefaultSectionSize(SG1->fontMetrics().height() + 6);
    SG1->horizontalHeader()->setStretchLastSection(true);
    connect(Button1, &QPushButton::clicked, this, &FolderRegistration::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &QDialog::reject);
    connect(Button3, &QPushButton::clicked, this, &FolderRegistration::Button3Click);
    // tickAll emits dataChanged, so the count label follows without a direct call.
    connect(Button4, &QPushButton::clicked, this, [this] { m_model->tickAll(true); });
    connect(Button5, &QPushButton::clicked, this, [this] { m_model->tickAll(false); });
    connect(m_model, &QAbstractItemModel::dataChanged, this, &FolderRegistration::showCount);
}

// Called before each showing. It moves the files into the model and clears the tags left from an
// earlier folder.
void FolderRegistration::setUp(const QString &folder, QVector<ListedBatch> files, const QStringList &authors)
{
    Label1->setText(QStringLiteral("フォルダ：") + folder);
    m_model->setFiles(std::move(files));
    ComboBox1->clear();
    // The empty first entry lets the user choose no author; chosen() then passes "" as the author.
    ComboBox1->addItem(QString());
    ComboBox1->addItems(authors);
    Edit1->clear();
    // Columns are sized after the model holds the rows, so that they fit the names and paths.
    SG1->resizeColumnsToContents();
    // Called directly because a model reset emits no dataChanged.
    showCount();
}

// Rows are taken in grid order, which is the listing's path order. Every transform gets the same
// author and tags.
QVector<NewTransform> FolderRegistration::chosen() const
{
    QVector<NewTransform> transforms;
    const QString author = ComboBox1->currentText();
    const QString tags = Edit1->text().trimmed();
    for (int r = 0; r < m_model->rowCount(); ++r) {
        if (!m_model->isTicked(r))
            continue;
        const ListedBatch &file = m_model->files().at(r);
        transforms.append({file.name, file.path, author, file.header.title, tags});
    }
    return transforms;
}

void FolderRegistration::Button1Click()
{
    // A guard beside the disabled button: nothing is accepted with no file ticked.
    if (m_model->tickedCount() > 0)
        accept();
}

void FolderRegistration::Button3Click()
{
    if (!Form6)
        return;
    // Form6->result is "" when the picker was closed without a choice.
    UiService::get().modal(Form6);
    Edit1->setText(withTag(Edit1->text(), Form6->result));
}

void FolderRegistration::showCount()
{
    // Shows how many rows there are and how many of them will be registered. For example, 12 files
    // with 9 ticked give 12 and 9.
    Label4->setText(QStringLiteral("%1 件中 %2 件を登録します").arg(m_model->rowCount()).arg(m_model->tickedCount()));
    Button1->setEnabled(m_model->tickedCount() > 0);
}
