#pragma once
// 下载设置: the download folder, transfers at once, a speed cap for all downloads together,
// the file-name template, and the aria2 hand-off (address, secret, whose folder). The secret
// is a password field: it is never shown, and the settings file is the user's alone.
#include <QDialog>

#include "core/download_settings.h"

class QComboBox;
class QLineEdit;
class QPushButton;
class QSpinBox;

class DownloadSettingsDialog final : public QDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(DownloadSettingsDialog)
public:
    static const QString kTitle; // "下载设置"

    explicit DownloadSettingsDialog(const DownloadSettings& settings, QWidget* parent = nullptr);
    ~DownloadSettingsDialog() override;

    // The values the fields hold.
    DownloadSettings settings() const;

    QLineEdit* folderEdit;
    QPushButton* folderButton;
    QSpinBox* transfersBox;
    QLineEdit* speedCapEdit; // KiB/s; empty: none
    QLineEdit* templateEdit;
    QLineEdit* aria2AddressEdit;
    QLineEdit* aria2SecretEdit;
    QComboBox* aria2FolderBox; // 0: aria2's own folder, 1: Tamsel's download folder
};
