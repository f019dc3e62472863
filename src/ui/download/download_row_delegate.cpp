/*
 * Paints each download row as three stacked bands inside a margin: the file name in bold, elided
 * in the middle; a progress bar drawn by the style; and the status text, elided at the right.
 * sizeHint reserves height for exactly these bands from the item font's line height, and paint
 * lays them out from the same constants, so the two must change together. The row's data comes
 * through DownloadQueue's file-name, progress and status roles.
 */
#include "ui/download/download_row_delegate.h"

#include <QApplication>
#include <QPainter>
#include <QStyleOptionProgressBar>

#include "core/download_queue.h"

namespace {
constexpr int kMargin = 6;
constexpr int kBarHeight = 10;
} // namespace

DownloadRowDelegate::DownloadRowDelegate(QObject* parent) : QStyledItemDelegate(parent) {}

QString DownloadRowDelegate::shownName(const QString& name, const QFontMetrics& metrics,
                                       int width) {
    return metrics.elidedText(name, Qt::ElideMiddle, width);
}

QSize DownloadRowDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const {
    const int line = option.fontMetrics.height();
    // The height is top and bottom margin, two text lines, the bar, and two half-margin gaps (3 +
    // 3 = kMargin); with a 16-pixel line that is 12 + 32 + 10 + 6 = 60. The width 300 is a fixed
    // hint.
    return {300, kMargin * 2 + line * 2 + kBarHeight + kMargin};
}

void DownloadRowDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                const QModelIndex& index) const {
    QStyleOptionViewItem background = option;
    initStyleOption(&background, index);
    // The style paints the usual background and selection, but with the text cleared so it does
    // not draw the display text under the custom bands.
    background.text.clear();
    QStyle* style = option.widget ? option.widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &background, painter, option.widget);

    const QRect area = option.rect.adjusted(kMargin, kMargin, -kMargin, -kMargin);
    const int line = option.fontMetrics.height();
    // Selected rows use the highlighted-text colour so the name and status stay readable on the
    // selection.
    const bool selected = option.state & QStyle::State_Selected;
    painter->save();
    painter->setPen(option.palette.color(selected ? QPalette::HighlightedText : QPalette::Text));
    QFont bold = option.font;
    bold.setBold(true);
    painter->setFont(bold);
    const QRect nameRect(area.left(), area.top(), area.width(), line);
    // The name is measured with the bold font's metrics, because the normal ones would measure it
    // too narrow and the bold text could overrun the row.
    painter->drawText(nameRect, Qt::AlignLeft | Qt::AlignVCenter,
                      shownName(index.data(DownloadQueue::FileNameRole).toString(),
                                QFontMetrics(bold), area.width()));

    QStyleOptionProgressBar bar;
    bar.rect = QRect(area.left(), nameRect.bottom() + kMargin / 2, area.width(), kBarHeight);
    bar.minimum = 0;
    // Progress is in thousandths: a role value of 500 fills half the bar.
    bar.maximum = 1000;
    bar.progress = index.data(DownloadQueue::ProgressRole).toInt();
    bar.textVisible = false;
    bar.state = QStyle::State_Enabled | QStyle::State_Horizontal;
    // The bar takes the item's palette so it follows the view's colours.
    bar.palette = option.palette;
    style->drawControl(QStyle::CE_ProgressBar, &bar, painter, option.widget);

    painter->setFont(option.font);
    // The status line sits half a margin under the bar and uses the normal font again.
    const QRect statusRect(area.left(), bar.rect.bottom() + kMargin / 2, area.width(), line);
    painter->drawText(
        statusRect, Qt::AlignLeft | Qt::AlignVCenter,
        option.fontMetrics.elidedText(index.data(DownloadQueue::StatusRole).toString(),
                                      Qt::ElideRight, area.width()));
    // Restores the pen and font so the painter reaches the next item as it came in.
    painter->restore();
}
