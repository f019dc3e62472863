// The browser engine stays out of the process until the search window is first made: the main
// window, a resolution and the player window map nothing of it.
#include <QLabel>
#include <QTest>

#include <gtest/gtest.h>

#include "browser_test_support.h"
#include "platform/picture_box.h"
#include "platform/text_box.h"
#include "site/loopback_site.h"
#include "support/window_controls.h"
#include "ui/browser/form2.h"
#include "ui/main/form1.h"
#include "ui/windows.h"

namespace {

TEST(BrowserLazy, TheEngineIsMappedOnlyByTheFirstSearch) {
    LoopbackSite site;
    ASSERT_TRUE(site.start());
    Windows windows(SiteConfig::loopback(site.authority()));
    Form1& form = windows.form1();
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    ui(form).Text1->setText(site.pageAddress(1001));
    QTest::mouseClick(ui(form).Picture1, Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return ui(form).Label4->text() == Form1::kSuccessText; }, 30000));
    EXPECT_FALSE(windows.hasForm2());
    EXPECT_FALSE(engineMapped());

    ui(form).Text1->setText(QStringLiteral("abc"));
    QTest::mouseClick(ui(form).Picture1, Qt::LeftButton);
    ASSERT_TRUE(windows.hasForm2());
    EXPECT_TRUE(engineMapped());
    EXPECT_TRUE(windows.form2().isVisible());
}

} // namespace
