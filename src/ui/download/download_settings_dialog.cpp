/*
 * Builds the download settings form from a DownloadSettings value and reads a new value back from
 * its fields. The constructor fills each public field widget from the given settings, lays them
 * out in a form above OK and Cancel, and wires the folder button to a file dialog that writes its
 * choice into the folder field. settings() reads the widgets each time it is called and applies
 * fallbacks for an empty folder and an empty speed cap, so it reflects whatever the user has typed
 * so far.
 */
#include "ui/download/download_settings_dialog.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {
using namespace Qt::Literals::StringLiterals;
} // namespace

const QString DownloadSettingsDialog::kTitle = u"下载设置"_s;

DownloadSettingsDialog::DownloadSettingsDialog(const DownloadSettings& s, QWidget* parent)
    : QDialog(parent) {
    setWindowTitle(kTitle);
    folderEdit = new QLineEdit(s.folder, this);
    folderButton = new QPushButton(u"浏览…"_s, this);
    transfersBox = new QSpinBox(this);
    // The spin box holds transfers between 1 and kMaxTransfers; a stored value outside that range
    // is clamped on display, and settings() returns the clamped value.
    transfersBox->setRange(1, DownloadSettings::kMaxTransfers);
    transfersBox->setValue(s.transfers);
    speedCapEdit = new QLineEdit(this);
    // The validator accepts 1 to 10,000,000 but still allows an empty field, which is how no cap
    // is written.
    speedCapEdit->setValidator(new QIntValidator(1, 10'000'000, speedCapEdit));
    speedCapEdit->setPlaceholderText(u"不限"_s);
    // A cap of zero or less leaves the field empty, so the placeholder shows no limit.
    if (s.speedCapKiB > 0)
        speedCapEdit->setText(QString::number(s.speedCapKiB));
    templateEdit = new QLineEdit(s.nameTemplate, this);
    templateEdit->setPlaceholderText(u"{标题} {清晰度}"_s);
    aria2AddressEdit = new QLineEdit(s.aria2Address, this);
    aria2SecretEdit = new QLineEdit(s.aria2Secret, this);
    aria2SecretEdit->setEchoMode(QLineEdit::Password);
    aria2FolderBox = new QComboBox(this);
    aria2FolderBox->addItems({u"aria2 自己的下载文件夹"_s, u"Tamsel 的下载文件夹"_s});
    // Index 0 stands for aria2's own folder, and settings() reads it back with the same
    // comparison.
    aria2FolderBox->setCurrentIndex(s.aria2OwnFolder ? 0 : 1);

    auto* folderRow = new QHBoxLayout;
    folderRow->addWidget(folderEdit, 1);
    folderRow->addWidget(folderButton);
    auto* capRow = new QHBoxLayout;
    capRow->addWidget(speedCapEdit, 1);
    capRow->addWidget(new QLabel(u"KiB/s（所有下载合计）"_s, this));
    auto* form = new QFormLayout;
    form->addRow(u"下载文件夹："_s, folderRow);
    form->addRow(u"同时下载："_s, transfersBox);
    form->addRow(u"限速："_s, capRow);
    form->addRow(u"文件名模板："_s, templateEdit);
    form->addRow(u"aria2 地址："_s, aria2AddressEdit);
    form->addRow(u"aria2 密钥："_s, aria2SecretEdit);
    form->addRow(u"aria2 保存到："_s, aria2FolderBox);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons);
    // The width is fixed at 480 and the height comes from the layout's size hint.
    resize(480, sizeHint().height());

    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(folderButton, &QPushButton::clicked, this, [this] {
        // Opened without a modal loop; the choice comes back through its signal.
        auto* chooser = new QFileDialog(this, u"下载文件夹"_s, folderEdit->text());
        chooser->setFileMode(QFileDialog::Directory);
        chooser->setOption(QFileDialog::ShowDirsOnly);
        // It is deleted once closed, so each click makes a fresh chooser, and Cancel leaves the
        // field unchanged.
        chooser->setAttribute(Qt::WA_DeleteOnClose);
        connect(chooser, &QFileDialog::fileSelected, folderEdit, &QLineEdit::setText);
        chooser->open();
    });
}

DownloadSettingsDialog::~DownloadSettingsDialog() = default;

DownloadSettings DownloadSettingsDialog::settings() const {
    DownloadSettings s;
    s.folder = folderEdit->text().trimmed();
    if (s.folder.isEmpty())
        s.folder = DownloadSettings::defaultFolder();
    s.transfers = transfersBox->value();
    // toLongLong of an empty field gives 0, the same no-cap value the constructor shows as empty;
    // "512" gives 512.
    s.speedCapKiB = speedCapEdit->text().toLongLong();
    s.nameTemplate = templateEdit->text();
    // The address is trimmed, but the secret and the template are kept exactly as typed.
    s.aria2Address = aria2AddressEdit->text().trimmed();
    s.aria2Secret = aria2SecretEdit->text();
    s.aria2OwnFolder = aria2FolderBox->currentIndex() == 0;
    return s;
}
