#include "ui/main/series_export_dialog.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QVBoxLayout>

#include "resolve/extraction.h"
#include "ui/download/download_window.h"

namespace {

struct FormatChoice {
    ExportFormat format;
    QString caption;
    QString suffix;
    bool download = false; // the videos themselves, into the folder the file field names
};

const QList<FormatChoice>& formatChoices() {
    static const QList<FormatChoice> kChoices{
        {ExportFormat::M3u, QStringLiteral("M3U 播放列表"), QStringLiteral(".m3u")},
        {ExportFormat::Aria2, QStringLiteral("aria2 下载列表"), QStringLiteral(".aria2.txt")},
        {ExportFormat::Thunder, QStringLiteral("迅雷链接"), QStringLiteral(".thunder.txt")},
        {ExportFormat::List, QStringLiteral("纯地址列表"), QStringLiteral(".txt")},
        {ExportFormat::List, QStringLiteral("下载"), QString(), true},
    };
    return kChoices;
}

QString failureText(const EpisodeOutcome& o) {
    switch (o.failureKind) {
    case Failure::PageFetch:
        return QStringLiteral("页面获取失败：") + o.failureDetail;
    case Failure::AnswerFetch:
        return QStringLiteral("播放接口获取失败：") + o.failureDetail;
    case Failure::NoAddress:
        return QStringLiteral("视频地址解析失败！");
    case Failure::QualityMissing:
        return QStringLiteral("没有所选的清晰度");
    case Failure::None:
        break;
    }
    return QStringLiteral("地址太长，无法生成迅雷链接");
}

// The series' name for the file: the title without its "第N集".
QString seriesStem(const QString& title) {
    QString stem = title;
    stem.remove(QRegularExpression(QStringLiteral("\\s*第\\s*\\d+\\s*[集期话]\\s*$")));
    return stem.trimmed().isEmpty() ? title : stem.trimmed();
}

} // namespace

const QString SeriesExportDialog::kTitle = QStringLiteral("导出整部剧集");

SeriesExportDialog::SeriesExportDialog(Resolver& resolver, const QList<SeriesEpisode>& episodes,
                                       const QString& seriesTitle, std::optional<int> quality,
                                       QWidget* parent)
    : QDialog(parent), mResolver(resolver) {
    setWindowTitle(kTitle);
    for (const SeriesEpisode& e : episodes)
        mOutcomes.append({e.title, e.page});

    qualityBox = new QComboBox(this);
    for (const QualitySlot& slot : qualitySlots())
        qualityBox->addItem(slot.caption);
    qualityBox->setCurrentIndex(quality.value_or(0));
    formatBox = new QComboBox(this);
    for (const FormatChoice& choice : formatChoices())
        formatBox->addItem(choice.caption);
    fileEdit = new QLineEdit(this);
    browseButton = new QPushButton(QStringLiteral("浏览…"), this);
    progressBar = new QProgressBar(this);
    progressBar->setRange(0, static_cast<int>(episodes.size()));
    progressBar->setValue(0);
    progressBar->setFormat(QStringLiteral("%v/%m"));
    statusLabel = new QLabel(QStringLiteral("共 %1 集").arg(episodes.size()), this);
    statusLabel->setWordWrap(true);
    failureList = new QListWidget(this);
    failureList->hide();
    exportButton = new QPushButton(QStringLiteral("导出"), this);
    exportButton->setDefault(true);
    retryButton = new QPushButton(QStringLiteral("重试失败的剧集"), this);
    retryButton->hide();
    cancelButton = new QPushButton(QStringLiteral("取消"), this);
    cancelButton->setEnabled(false);
    closeButton = new QPushButton(QStringLiteral("关闭"), this);

    auto* fileRow = new QHBoxLayout;
    fileRow->addWidget(fileEdit, 1);
    fileRow->addWidget(browseButton);
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("清晰度："), qualityBox);
    form->addRow(QStringLiteral("格式："), formatBox);
    form->addRow(QStringLiteral("文件："), fileRow);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    for (QPushButton* b : {exportButton, retryButton, cancelButton, closeButton})
        buttons->addWidget(b);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(progressBar);
    layout->addWidget(statusLabel);
    layout->addWidget(failureList, 1);
    layout->addLayout(buttons);
    resize(520, sizeHint().height());

    mFolder = QStandardPaths::writableLocation(QStandardPaths::DownloadLocation);
    if (mFolder.isEmpty() || !QDir(mFolder).exists())
        mFolder = QDir::homePath();
    mStem = QDir(mFolder).filePath(safeFileStem(seriesStem(seriesTitle), QStringLiteral("剧集")));
    formatChanged();

    connect(formatBox, &QComboBox::currentIndexChanged, this, &SeriesExportDialog::formatChanged);
    connect(browseButton, &QPushButton::clicked, this, &SeriesExportDialog::browse);
    connect(exportButton, &QPushButton::clicked, this, &SeriesExportDialog::startExport);
    connect(retryButton, &QPushButton::clicked, this, &SeriesExportDialog::retryFailed);
    connect(cancelButton, &QPushButton::clicked, &mResolver, &SeriesResolver::cancel);
    connect(closeButton, &QPushButton::clicked, this, &QDialog::close);
    connect(&mResolver, &SeriesResolver::episodeDone, this, &SeriesExportDialog::episodeDone);
    connect(&mResolver, &SeriesResolver::finished, this, &SeriesExportDialog::runFinished);
}

SeriesExportDialog::~SeriesExportDialog() = default;

QString SeriesExportDialog::filePath() const {
    return QDir(mFolder).absoluteFilePath(QDir::fromNativeSeparators(fileEdit->text().trimmed()));
}

ExportFormat SeriesExportDialog::format() const {
    return formatChoices()[formatBox->currentIndex()].format;
}

void SeriesExportDialog::formatChanged() {
    // A name the user typed keeps its suffix; the default follows the format.
    const QString current = fileEdit->text();
    bool isDefault = current.isEmpty();
    for (const FormatChoice& choice : formatChoices())
        isDefault = isDefault || current == mStem + choice.suffix;
    if (isDefault)
        fileEdit->setText(mStem + formatChoices()[formatBox->currentIndex()].suffix);
}

void SeriesExportDialog::browse() {
    // Opened without a modal loop; the choice comes back through its signal.
    if (!mFileDialog) {
        mFileDialog = new QFileDialog(this, kTitle);
        mFileDialog->setAcceptMode(QFileDialog::AcceptSave);
        connect(mFileDialog, &QFileDialog::fileSelected, fileEdit, &QLineEdit::setText);
    }
    mFileDialog->selectFile(fileEdit->text());
    mFileDialog->open();
}

void SeriesExportDialog::startExport() {
    if (fileEdit->text().trimmed().isEmpty()) {
        statusLabel->setText(QStringLiteral("请选择要写入的文件！"));
        return;
    }
    QList<int> all;
    for (int i = 0; i < mOutcomes.size(); ++i) {
        mOutcomes[i].address.clear();
        mOutcomes[i].failureKind = Failure::None;
        all.append(i);
    }
    run(all);
}

void SeriesExportDialog::retryFailed() {
    QList<int> failed;
    for (int i = 0; i < mOutcomes.size(); ++i)
        if (!mOutcomes[i].succeeded())
            failed.append(i);
    run(failed);
}

void SeriesExportDialog::run(const QList<int>& indexes) {
    mRunIndexes = indexes;
    QList<SeriesEpisode> episodes;
    for (const int i : indexes)
        episodes.append({mOutcomes[i].title, mOutcomes[i].page});
    progressBar->setRange(0, static_cast<int>(indexes.size()));
    progressBar->setValue(0);
    failureList->clear();
    failureList->hide();
    retryButton->hide();
    statusLabel->setText(QStringLiteral("正在获取视频地址......"));
    setRunning(true);
    mResolver.start(episodes, qualityBox->currentIndex());
}

void SeriesExportDialog::episodeDone(int index) {
    mOutcomes[mRunIndexes[index]] = mResolver.outcomes()[index];
    progressBar->setValue(mResolver.done());
}

void SeriesExportDialog::setRunning(bool running) {
    for (QWidget* w : std::initializer_list<QWidget*>{qualityBox, formatBox, fileEdit, browseButton,
                                                      exportButton, closeButton})
        w->setEnabled(!running);
    cancelButton->setEnabled(running);
}

void SeriesExportDialog::runFinished(bool cancelled) {
    setRunning(false);
    if (cancelled) {
        statusLabel->setText(QStringLiteral("已取消，没有写入文件。"));
        return;
    }
    if (formatChoices()[formatBox->currentIndex()].download) {
        qsizetype queued = 0;
        for (const EpisodeOutcome& o : std::as_const(mOutcomes))
            if (o.succeeded() && ++queued)
                DownloadWindow::of(parentWidget() ? *parentWidget() : *this)
                    .add(o.title, qualityBox->currentIndex(), o.address, filePath());
        showSummary(queued, {});
        return;
    }
    const OutcomeExport text = exportOutcomes(format(), mOutcomes);
    for (const int unlisted : text.unlisted) {
        EpisodeOutcome& o = mOutcomes[unlisted];
        o.address.clear(); // listed as failed below; a retry cannot shorten it, but it may change
        o.failureKind = Failure::None;
        o.failure = QStringLiteral("address too long for a Thunder link");
    }
    QString error;
    if (text.written > 0)
        error = writeExportFile(filePath(), text.bytes).value_or(QString());
    showSummary(error.isEmpty() ? text.written : 0, error);
}

void SeriesExportDialog::showSummary(qsizetype written, const QString& error) {
    failureList->clear();
    for (const EpisodeOutcome& o : std::as_const(mOutcomes))
        if (!o.succeeded())
            failureList->addItem(o.title + QStringLiteral("　") + failureText(o));
    const qsizetype failed = failureList->count();
    failureList->setVisible(failed > 0);
    retryButton->setVisible(failed > 0);
    QString text;
    if (!error.isEmpty())
        text = QStringLiteral("写入文件失败：") + error;
    else if (written == 0)
        text = QStringLiteral("没有获取到任何视频地址，没有写入文件。");
    else
        text = QStringLiteral("导出完成：已写入 %1 集").arg(written);
    if (failed > 0)
        text += QStringLiteral("，%1 集失败：").arg(failed);
    statusLabel->setText(text);
}

void SeriesExportDialog::closeEvent(QCloseEvent* event) {
    // Closing while it works is a cancel: nothing is written.
    mResolver.cancel();
    QDialog::closeEvent(event);
}
