#pragma once
// Paints a row of the download list: the file's name whole or elided in its middle (so the
// episode and the suffix stay in sight), a progress bar, and the status line.
#include <QStyledItemDelegate>

class DownloadRowDelegate final : public QStyledItemDelegate {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(DownloadRowDelegate)
public:
    explicit DownloadRowDelegate(QObject* parent = nullptr);

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

    // The file name as painted into width: elided in the middle when it does not fit.
    static QString shownName(const QString& name, const QFontMetrics& metrics, int width);
};
