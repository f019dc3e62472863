#pragma once
// The main window's context menu on the quality row and on the title: copy the chosen quality's
// address or its Thunder link, export the whole series, save the video or hand it to aria2,
// open the download list (also Ctrl+J) and its settings. Ctrl+C, with a quality chosen and no
// text field taking it, copies the address. Beside the window's own behaviour, none changed.
#include <optional>

#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QString>

class Form1;
class SeriesExportDialog;
class QWidget;

class AddressMenu final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(AddressMenu)
public:
    static const QString kCopyAddress;
    static const QString kCopyThunderLink;
    static const QString kExportSeries;
    static const QString kDownloadList; // "下载列表", also Ctrl+J

    explicit AddressMenu(Form1& form);

    SeriesExportDialog* exportDialog() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The menu for a press over `over` (a quality option means that quality), shown at global.
    void popup(QWidget* over, const QPoint& global);
    // Opens the export of the whole series (or brings it forward when it is open already).
    void openExport(std::optional<int> quality);
    // The quality the menu is about: the option under the pointer if shown, else the chosen one.
    std::optional<int> qualityFor(const QWidget* over) const;
    QString address(std::optional<int> quality) const;
    void copy();

    Form1& mForm;
    QPointer<SeriesExportDialog> mExportDialog;
};
