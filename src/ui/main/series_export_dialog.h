#pragma once
// "导出整部剧集": resolves every episode of the series the main window shows and writes them to
// one file (M3U, aria2, 迅雷链接 or 纯地址列表) at a chosen quality, or (下载) puts every episode
// into the download list, into a chosen folder. A progress bar counts the episodes; 取消 stops
// the remaining fetches and writes nothing; the summary names the episodes that failed and
// offers to try them again. The format, quality and folder used last are offered again. Qt's
// standard widgets, the main window's wording.
#include <optional>
#include <variant>

#include <QDialog>
#include <QList>

#include "core/series_export.h"
#include "core/series_resolver.h"

class QComboBox;
class QFileDialog;
class QLabel;
class QLineEdit;
class QListWidget;
class QProgressBar;
class QPushButton;
class Resolver;

class SeriesExportDialog final : public QDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SeriesExportDialog)
public:
    static const QString kTitle;
    static constexpr int kMaxFailureRows = 10; // more scroll

    // seriesTitle names the default file; quality preselects the quality (else the one used
    // last, else 标清).
    SeriesExportDialog(Resolver& resolver, const QList<SeriesEpisode>& episodes,
                       const QString& seriesTitle, std::optional<int> quality,
                       QWidget* parent = nullptr);
    ~SeriesExportDialog() override;

    // The quality the last export ran at, when one ran.
    static std::optional<int> keptQuality();

    SeriesResolver& resolver() { return mResolver; }
    // The outcome of every episode so far, in list order.
    const QList<EpisodeOutcome>& outcomes() const { return mOutcomes; }

    QComboBox* qualityBox;
    QComboBox* formatBox;
    QLineEdit* fileEdit;
    QLineEdit* episodesEdit; // 集数: 全部 (empty) or ranges as "1-3,7,10-"
    QPushButton* browseButton;
    QProgressBar* progressBar;
    QLabel* statusLabel;
    QListWidget* failureList;
    QPushButton* exportButton;
    QPushButton* retryButton;
    QPushButton* cancelButton;
    QPushButton* closeButton;
    QLabel* fileLabel; // "文件：", or "文件夹：" for 下载

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    ExportFormat format() const;
    bool downloads() const;
    QString filePath() const;
    void formatChanged();
    void browse();
    void startExport();
    void retryFailed();
    void run(const QList<int>& indexes);
    void episodeDone(int index);
    void runFinished(bool cancelled);
    void setRunning(bool running);
    void showSummary(qsizetype written, const QString& error, qsizetype inList = 0,
                     qsizetype had = 0);
    void fitToContent();
    // The episodes that failed on a fetch: those a retry may bring.
    QList<int> retriable() const;
    // The episodes 集数 names, or why not (shown as it is typed).
    std::variant<QList<int>, QString> pickedEpisodes() const;
    QList<EpisodeOutcome> picked() const;
    void checkEpisodes();

    QList<EpisodeOutcome> mOutcomes;
    QList<int> mRunIndexes; // which episode each of the resolver's outcomes is
    QList<int> mPicked;     // the episodes the export that ran last took
    QString mFolder;        // where a file name without a folder goes
    QString mStem;          // the default file name without its suffix
    QString mSeries;        // the series' name, for the download list's report
    QString mFileText;      // the file field's text while a file format is chosen
    QString mFolderText;    // and while 下载 is
    int mQuality = 0;       // the quality of the export that ran last
    SeriesResolver mResolver;
    QFileDialog* mFileDialog = nullptr;
};
