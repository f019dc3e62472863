#pragma once
// The main window: the input box, the parse run and the address actions.
#include <QWidget>

#include "platform/site_config.h"

class Form1 final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(Form1)
public:
    explicit Form1(const SiteConfig& config, QWidget* parent = nullptr);

private:
    SiteConfig mConfig;
};
