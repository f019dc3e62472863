/*
 * Shows one dialog that resolves a series' episodes and either writes them to a single export file
 * or queues them in the download window. Every index in mPicked and mRunIndexes points into
 * mOutcomes, which holds one row per distinct episode. startExport and retryFailed both call run,
 * which passes the chosen rows to the resolver. episodeDone copies each result back through
 * mRunIndexes. runFinished then writes or queues the successes, and showSummary reports them. The
 * format, quality and download folder are saved to settings when an export starts and preselected
 * next time.
 */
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
#include <QSettings>
#include <QStandardPaths>
#include <QVBoxLayout>

#include "core/download_settings.h"
#include "core/episode_ranges.h"
#include "resolve/extraction.h"
#include "ui/download/download_window.h"

namespace {

// One row of the format box: the format passed to exportOutcomes, its caption, and the suffix
// added to mStem for the default name. When download is set, the row queues downloads instead of
// writing a file.
struct FormatChoice {
    ExportFormat format;
    QString caption;
    QString suffix;
    bool download = false; // the videos themselves, into the folder the file field names
};

// The box index is an index into this list, and so is the saved "export/format" value, so
// reordering the rows changes what a saved setting selects.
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

// Only the two fetch failures append their cause; Key, NoFirstQuality, None and any unlisted value
// fall through to the generic message.
QString failureText(const RunResult& r) {
    switch (r.failure) {
    case RunFailure::PageFetch:
        return QStringLiteral("页面获取失败：") + r.fetchCause();
    case RunFailure::AnswerFetch:
        return QStringLiteral("播放接口获取失败：") + r.fetchCause();
    case RunFailure::QualityMissing:
        return QStringLiteral("没有所选的清晰度");
    case RunFailure::NotWebAddress:
        return QStringLiteral("下载地址为空");
    case RunFailure::TooLongForLink:
        return QStringLiteral("地址太长，无法生成迅雷链接");
    case RunFailure::Key:
    case RunFailure::NoFirstQuality:
    case RunFailure::None:
        break;
    }
    return QStringLiteral("视频地址解析失败！");
}

// Uses the same organisation and application names as the continuous-play setting, so both read
// and write one settings store.
QSettings userSettings() {
    return QSettings(QStringLiteral("Tamsel"), QStringLiteral("Tamsel"));
}

} // namespace

const QString SeriesExportDialog::kTitle = QStringLiteral("导出整部剧集");

SeriesExportDialog::SeriesExportDialog(Resolver& resolver, const QList<SeriesEpisode>& episodes,
                                       const QString& seriesTitle, std::optional<int> quality,
                                       QWidget* parent)
    : QDialog(parent), mResolver(resolver) {
    setWindowTitle(kTitle);
    // Numbers come from the count so far, so they follow the order after duplicates are removed:
    // three distinct episodes get 1, 2 and 3.
    for (const SeriesEpisode& e : distinctEpisodes(episodes))
        mOutcomes.append({e.title, e.page, {}, 0, static_cast<int>(mOutcomes.size()) + 1});

    qualityBox = new QComboBox(this);
    for (const QualitySlot& slot : qualitySlots())
        qualityBox->addItem(slot.caption);
    QSettings kept = userSettings();
    // Precedence is the caller's quality, then the saved one, then index 0: with no argument and
    // nothing saved, the first slot is chosen.
    qualityBox->setCurrentIndex(quality.value_or(keptQuality().value_or(0)));
    formatBox = new QComboBox(this);
    for (const FormatChoice& choice : formatChoices())
        formatBox->addItem(choice.caption);
    // The saved index is clamped, so a saved 9 selects the last row (下载) and a negative one
    // selects the first.
    formatBox->setCurrentIndex(std::clamp(kept.value(QStringLiteral("export/format"), 0).toInt(), 0,
                                          int(formatChoices().size()) - 1));
    fileEdit = new QLineEdit(this);
    browseButton = new QPushButton(QStringLiteral("浏览…"), this);
    progressBar = new QProgressBar(this);
    progressBar->setRange(0, static_cast<int>(mOutcomes.size()));
    progressBar->setValue(0);
    progressBar->setFormat(QStringLiteral("%v/%m"));
    statusLabel = new QLabel(QStringLiteral("共 %1 集").arg(mOutcomes.size()), this);
    statusLabel->setWordWrap(true);
    failureList = new QListWidget(this);
    failureList->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff); // rows keep their height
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
    fileLabel = new QLabel(QStringLiteral("文件："), this);
    form->addRow(fileLabel, fileRow);
    episodesEdit = new QLineEdit(this);
    episodesEdit->setObjectName(QStringLiteral("episodesEdit"));
    episodesEdit->setPlaceholderText(QStringLiteral("全部（或如 1-3,7,10-）"));
    form->addRow(QStringLiteral("集数："), episodesEdit);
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
    // The width is fixed at 520 and the height is whatever the layout needs with the failure list
    // hidden.
    resize(520, sizeHint().height());

    // Relative names typed into the field resolve against mFolder in filePath. It falls back to
    // the home folder when no download location exists.
    mFolder = QStandardPaths::writableLocation(QStandardPaths::DownloadLocation);
    if (mFolder.isEmpty() || !QDir(mFolder).exists())
        mFolder = QDir::homePath();
    mSeries = seriesName(seriesTitle);
    // mStem is a full path without a suffix, so comparing against mStem plus a suffix tells the
    // generated default name apart from one the user typed.
    mStem = QDir(mFolder).filePath(safeFileStem(mSeries, QStringLiteral("剧集")));
    // The folder field starts from the saved export folder, else from the download settings'
    // folder.
    mFolderText = kept.value(QStringLiteral("export/folder")).toString();
    if (mFolderText.isEmpty())
        mFolderText = DownloadSettings::load().folder;
    // This runs before the signals are connected. With the field still empty and the label still
    // "文件：", formatChanged saves nothing and just fills the field for the preselected row.
    mFileText = mStem + formatChoices()[formatBox->currentIndex()].suffix;
    formatChanged();

    connect(formatBox, &QComboBox::currentIndexChanged, this, &SeriesExportDialog::formatChanged);
    connect(browseButton, &QPushButton::clicked, this, &SeriesExportDialog::browse);
    connect(exportButton, &QPushButton::clicked, this, &SeriesExportDialog::startExport);
    connect(episodesEdit, &QLineEdit::textChanged, this, &SeriesExportDialog::checkEpisodes);
    // Until an export runs, mPicked names every episode, so picked() and retriable() always have
    // rows to read.
    for (int i = 0; i < mOutcomes.size(); ++i)
        mPicked.append(i);
    connect(retryButton, &QPushButton::clicked, this, &SeriesExportDialog::retryFailed);
    // Cancel goes straight to the resolver; its finished(true) signal then reaches runFinished,
    // which reports that nothing was written.
    connect(cancelButton, &QPushButton::clicked, &mResolver, &SeriesResolver::cancel);
    connect(closeButton, &QPushButton::clicked, this, &QDialog::close);
    connect(&mResolver, &SeriesResolver::episodeDone, this, &SeriesExportDialog::episodeDone);
    connect(&mResolver, &SeriesResolver::finished, this, &SeriesExportDialog::runFinished);
}

SeriesExportDialog::~SeriesExportDialog() = default;

// Returns nullopt if no export ever saved a quality. Otherwise it clamps into the slot range: a
// saved 7 with 4 slots gives 3.
std::optional<int> SeriesExportDialog::keptQuality() {
    const QVariant kept = userSettings().value(QStringLiteral("export/quality"));
    if (!kept.isValid())
        return std::nullopt;
    return std::clamp(kept.toInt(), 0, int(qualitySlots().size()) - 1);
}

// The field is trimmed and its separators are normalised; a relative "a.m3u" becomes
// mFolder/a.m3u, and an absolute path stays as it is.
QString SeriesExportDialog::filePath() const {
    return QDir(mFolder).absoluteFilePath(QDir::fromNativeSeparators(fileEdit->text().trimmed()));
}

ExportFormat SeriesExportDialog::format() const {
    return formatChoices()[formatBox->currentIndex()].format;
}

bool SeriesExportDialog::downloads() const {
    return formatChoices()[formatBox->currentIndex()].download;
}

void SeriesExportDialog::formatChanged() {
    // The field holds a file for the file formats and a folder for 下载: each keeps its own.
    if (fileLabel->text() == QStringLiteral("文件夹："))
        mFolderText = fileEdit->text();
    else if (!fileEdit->text().isEmpty())
        mFileText = fileEdit->text();
    if (downloads()) {
        fileLabel->setText(QStringLiteral("文件夹："));
        exportButton->setText(QStringLiteral("下载"));
        fileEdit->setText(mFolderText);
        return;
    }
    fileLabel->setText(QStringLiteral("文件："));
    exportButton->setText(QStringLiteral("导出"));
    // A name the user typed keeps its suffix; the default follows the format.
    bool isDefault = mFileText.isEmpty();
    // The name counts as default if it equals the stem plus any row's suffix; the empty suffix of
    // 下载 makes the bare stem count too. So stem.m3u becomes stem.aria2.txt when aria2 is chosen,
    // but a typed x.m3u stays.
    for (const FormatChoice& choice : formatChoices())
        isDefault = isDefault || mFileText == mStem + choice.suffix;
    if (isDefault)
        mFileText = mStem + formatChoices()[formatBox->currentIndex()].suffix;
    fileEdit->setText(mFileText);
}

void SeriesExportDialog::browse() {
    // Opened without a modal loop; the choice comes back through its signal.
    if (!mFileDialog) {
        // The dialog is made once and reused. fileSelected writes straight into the field, so the
        // choice lands in whichever mode the field is showing.
        mFileDialog = new QFileDialog(this, kTitle);
        connect(mFileDialog, &QFileDialog::fileSelected, fileEdit, &QLineEdit::setText);
    }
    if (downloads()) {
        mFileDialog->setAcceptMode(QFileDialog::AcceptOpen);
        mFileDialog->setFileMode(QFileDialog::Directory);
        mFileDialog->setOption(QFileDialog::ShowDirsOnly, true);
        mFileDialog->setDirectory(filePath());
    } else {
        mFileDialog->setAcceptMode(QFileDialog::AcceptSave);
        mFileDialog->setFileMode(QFileDialog::AnyFile);
        mFileDialog->setOption(QFileDialog::ShowDirsOnly, false);
        mFileDialog->selectFile(fileEdit->text());
    }
    mFileDialog->open();
}

void SeriesExportDialog::startExport() {
    // An empty field stops here, before any setting is saved.
    if (fileEdit->text().trimmed().isEmpty()) {
        statusLabel->setText(downloads() ? QStringLiteral("请选择下载到的文件夹！")
                                         : QStringLiteral("请选择要写入的文件！"));
        return;
    }
    // The settings are saved before the episode range is checked, so a bad range still keeps the
    // format and quality.
    QSettings kept = userSettings();
    kept.setValue(QStringLiteral("export/format"), formatBox->currentIndex());
    kept.setValue(QStringLiteral("export/quality"), qualityBox->currentIndex());
    if (downloads())
        kept.setValue(QStringLiteral("export/folder"), filePath());
    const auto picked = pickedEpisodes();
    if (const auto* why = std::get_if<QString>(&picked)) {
        statusLabel->setText(*why);
        return;
    }
    // mPicked changes only for a valid range. Only the picked rows are cleared, so episodes
    // outside the range keep their earlier outcomes.
    mPicked = std::get<QList<int>>(picked);
    for (const int i : std::as_const(mPicked))
        mOutcomes[i].result = {};
    // This quality is fixed for the run; retryFailed and the download queue reuse it even if the
    // box changes later.
    mQuality = qualityBox->currentIndex();
    run(mPicked);
}

std::variant<QList<int>, QString> SeriesExportDialog::pickedEpisodes() const {
    const QString text = episodesEdit->text().trimmed();
    // An empty field or 全部 uses a default-constructed EpisodeRanges instead of parsing.
    const auto ranges = text.isEmpty() || text == QStringLiteral("全部")
                            ? std::variant<EpisodeRanges, QString>(EpisodeRanges())
                            : EpisodeRanges::parse(text);
    if (const auto* why = std::get_if<QString>(&ranges))
        return QStringLiteral("集数有误：") + *why;
    // The ranges are checked against the episode count, so a range that reaches past the end is an
    // error. Both kinds of error get the same prefix.
    const auto picked = std::get<EpisodeRanges>(ranges).select(int(mOutcomes.size()));
    if (const auto* why = std::get_if<QString>(&picked))
        return QStringLiteral("集数有误：") + *why;
    return std::get<QList<int>>(picked);
}

// Returns copies in mPicked order; runFinished relies on that order to write results back.
QList<EpisodeOutcome> SeriesExportDialog::picked() const {
    QList<EpisodeOutcome> outcomes;
    for (const int i : mPicked)
        outcomes.append(mOutcomes[i]);
    return outcomes;
}

// Checked as typed: a range that does not parse, or reaches past the end, says so at once.
void SeriesExportDialog::checkEpisodes() {
    const auto picked = pickedEpisodes();
    const auto* why = std::get_if<QString>(&picked);
    // Export is enabled only for a valid range while no run is going; an enabled cancel button
    // marks a running resolver.
    exportButton->setEnabled(!why && !cancelButton->isEnabled());
    statusLabel->setText(why ? *why
                             : QStringLiteral("共 %1 集，将获取 %2 集")
                                   .arg(mOutcomes.size())
                                   .arg(std::get<QList<int>>(picked).size()));
}

// Only picked rows whose result says a retry may pass are returned, in mPicked order.
QList<int> SeriesExportDialog::retriable() const {
    QList<int> failed;
    for (const int i : mPicked)
        if (mOutcomes[i].result.mayPassOnRetry())
            failed.append(i);
    return failed;
}

void SeriesExportDialog::retryFailed() {
    // The retry completes the export that ran: its quality, whatever the box shows since.
    qualityBox->setCurrentIndex(mQuality);
    run(retriable());
}

void SeriesExportDialog::run(const QList<int>& indexes) {
    // Maps resolver position to row: a run over rows [2, 5] makes resolver index 1 mean row 5.
    mRunIndexes = indexes;
    QList<SeriesEpisode> episodes;
    for (const int i : indexes)
        episodes.append({mOutcomes[i].title, mOutcomes[i].page, mOutcomes[i].number});
    progressBar->setRange(0, static_cast<int>(indexes.size()));
    progressBar->setValue(0);
    failureList->clear();
    failureList->hide();
    retryButton->hide();
    statusLabel->setText(QStringLiteral("正在获取视频地址......"));
    // Called after the list is hidden, so the dialog shrinks back while the run is going.
    fitToContent();
    setRunning(true);
    mResolver.start(episodes, mQuality);
}

void SeriesExportDialog::episodeDone(int index) {
    // The resolver's outcome replaces the row's outcome; the bar shows the resolver's own done
    // count, not the index.
    mOutcomes[mRunIndexes[index]] = mResolver.outcomes()[index];
    progressBar->setValue(mResolver.done());
}

void SeriesExportDialog::setRunning(bool running) {
    // The close button is disabled during a run, and the cancel button is the only one enabled;
    // closing through the window frame still cancels, via closeEvent.
    for (QWidget* w : std::initializer_list<QWidget*>{qualityBox, formatBox, fileEdit, browseButton,
                                                      episodesEdit, exportButton, closeButton})
        w->setEnabled(!running);
    cancelButton->setEnabled(running);
}

void SeriesExportDialog::runFinished(bool cancelled) {
    setRunning(false);
    if (cancelled) {
        statusLabel->setText(QStringLiteral("已取消，没有写入文件。"));
        return;
    }
    if (downloads()) {
        // Into the download list's queue, which runs them a few at a time.
        DownloadWindow& list = DownloadWindow::of(parentWidget() ? *parentWidget() : *this);
        qsizetype queued = 0;
        qsizetype inList = 0;
        qsizetype had = 0; // saved through the list before: only what is new is fetched
        for (const EpisodeOutcome& o : picked()) {
            if (!o.succeeded())
                continue;
            const QString id = o.result.videoId.value_or(QString());
            // An episode without a video id is always offered to the list; one the queue has
            // already saved at this quality only counts toward had.
            if (!id.isEmpty() && list.queue().saved(id, mQuality))
                ++had;
            else if (list.add(o.title, mQuality, o.address(), filePath(), o.page, mSeries, id) ==
                     DownloadQueue::Added::Queued)
                ++queued;
            else
                ++inList;
        }
        showSummary(queued, {}, inList, had);
        return;
    }
    QList<EpisodeOutcome> outcomes = picked();
    // exportOutcomes may mark entries as failed. Writing back outcomes[k] to mPicked[k] works
    // because picked() returned them in mPicked order.
    const OutcomeExport text = exportOutcomes(format(), outcomes);
    for (qsizetype k = 0; k < outcomes.size(); ++k) // a failure the format found is shown too
        mOutcomes[mPicked[k]] = outcomes[k];
    QString error;
    // No file is written when no entry was exported. writeExportFile gives an error text or
    // nothing, and nothing means success.
    if (text.written > 0)
        error = writeExportFile(filePath(), text.bytes).value_or(QString());
    // A write error reports 0 written, so the message names the error instead of a count.
    showSummary(error.isEmpty() ? text.written : 0, error);
}

void SeriesExportDialog::showSummary(qsizetype written, const QString& error, qsizetype inList,
                                     qsizetype had) {
    // The list is rebuilt from all picked rows, so failures kept from earlier runs of this export
    // are shown as well as new ones.
    failureList->clear();
    for (const EpisodeOutcome& o : picked())
        if (!o.succeeded())
            failureList->addItem(o.title + QStringLiteral("　") + failureText(o.result));
    const qsizetype failed = failureList->count();
    failureList->setVisible(failed > 0);
    retryButton->setVisible(!retriable().isEmpty());
    QString text;
    // The first matching case wins. For example, downloads with 3 queued and 2 had gives "新增 3
    // 集，已有 2 集", plus the in-list and failure parts when those counts are nonzero.
    if (!error.isEmpty())
        text = QStringLiteral("写入文件失败：") + error;
    else if (downloads() && had > 0)
        text = QStringLiteral("新增 %1 集，已有 %2 集").arg(written).arg(had);
    else if (downloads() && written + inList > 0)
        text = QStringLiteral("已加入下载列表：%1 集").arg(written);
    else if (written == 0)
        text = QStringLiteral("没有获取到任何视频地址，没有写入文件。");
    else
        text = QStringLiteral("导出完成：已写入 %1 集").arg(written);
    if (inList > 0)
        text += QStringLiteral("，%1 集已在下载列表中").arg(inList);
    if (failed > 0)
        text += QStringLiteral("，%1 集失败：").arg(failed);
    statusLabel->setText(text);
    fitToContent();
}

void SeriesExportDialog::fitToContent() {
    // The list shows whole rows, all of them up to a screenful's share; the dialog is as tall as
    // what it shows, so a list that went leaves no empty band.
    if (failureList->count() > 0) {
        // With 14 failures, 10 rows are shown: ten times the first row's height plus the top and
        // bottom frame; the rest scroll.
        const int rows = std::min(failureList->count(), kMaxFailureRows);
        failureList->setFixedHeight(rows * failureList->sizeHintForRow(0) +
                                    2 * failureList->frameWidth());
    }
    // Activating the layout first makes sizeHint reflect widgets just shown or hidden.
    layout()->activate();
    resize(width(), sizeHint().height());
}

void SeriesExportDialog::closeEvent(QCloseEvent* event) {
    // Closing while it works is a cancel: nothing is written.
    mResolver.cancel();
    QDialog::closeEvent(event);
}
