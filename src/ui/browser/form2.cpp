#include "form2.h"

#include "platform/twips.h"
#include "platform/web_browser.h"
#include "ui/main/form1.h"

Form2::Form2(Form1& main, QWidget* parent) : QWidget(parent), mMain(main) {
    resize(toPixels(21360), toPixels(11970));
    WebBrowser1 = new WebBrowser(this);
    placeTwips(WebBrowser1, 0, -120, 23535, 12015);
}

Form2::~Form2() = default;
