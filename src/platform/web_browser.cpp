#include "web_browser.h"

WebBrowser::WebBrowser(QWidget* parent) : QWidget(parent) {}

void WebBrowser::Navigate(const QString& address) { mLocation = address; }

QString WebBrowser::LocationURL() const { return mLocation; }
