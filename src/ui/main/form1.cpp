#include "form1.h"

Form1::Form1(const SiteConfig& config, QWidget* parent) : QWidget(parent), mConfig(config) {
    setFixedSize(800, 500);
}
