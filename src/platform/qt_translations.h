#pragma once
// Qt's own texts in Tamsel's windows (the message boxes' 确定 / 是 / 否, a text box's context menu,
// the file dialog, a dialog's standard buttons) in Chinese, as the windows are, whatever the
// locale.
class QCoreApplication;

// Loads Qt's Chinese translations into `app`; true when they were found. Without them Qt's
// English stays, and nothing else changes.
bool installQtChinese(QCoreApplication& app);
