// The heavy parts start loading in the background once the main window shows which one comes
// next: a film name in the input box loads the browser plugin, a run that found addresses the
// player; an address, typed or whole, loads nothing by itself. The engine starts with the search
// window, which only the click makes, and the search then runs as before.
#include <QElapsedTimer>
#include <QLabel>
#include <QStringList>
#include <QTest>

#include <gtest/gtest.h>

#include "browser_test_support.h"
#include "core/preloader.h"
#include "platform/picture_box.h"
#include "platform/text_box.h"
#include "platform/web_browser.h"
#include "site/loopback_site.h"
#include "support/window_controls.h"
#include "ui/browser/form2.h"
#include "ui/frame/window_placer.h"
#include "ui/main/form1.h"
#include "ui/windows.h"

namespace {

bool playerMapped() {
    return isMapped(QStringLiteral("libmpv")) || isMapped(QStringLiteral("tamsel_mpv"));
}

// Lets any load the text started begin, then waits for it to end.
bool settled() {
    pump(200);
    return waitUntil([] { return !Preloader::busy(); }, 60000);
}

TEST(InputPreload, TheInputBoxLoadsOnlyWhatItsTextWillNeed) {
    LoopbackSite site;
    ASSERT_TRUE(site.start());
    Windows windows(SiteConfig::loopback(site.authority()));
    Form1& form = windows.form1();
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    ASSERT_FALSE(playerMapped());
    ASSERT_FALSE(engineMapped());

    const QString address = site.pageAddress(1001);
    // Typed one character after another, an address is never taken for a film name.
    for (qsizetype n = 1; n < address.size(); ++n) {
        const QString typed = address.left(n);
        if (typed.contains(site.authority()))
            break;
        ui(form).Text1->setText(typed);
    }
    for (const QString& text :
         {QStringLiteral("HTTP://"), site.authority().left(4), QString(), Form1::kHint})
        ui(form).Text1->setText(text);
    ASSERT_TRUE(settled());
    EXPECT_FALSE(playerMapped());
    EXPECT_FALSE(engineMapped());

    ui(form).Text1->setText(address);
    ASSERT_TRUE(settled());
    EXPECT_FALSE(playerMapped());

    QTest::mouseClick(ui(form).Picture1, Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return !form.isResolving(); }, 30000));
    ASSERT_EQ(ui(form).Label4->text(), Form1::kSuccessText);
    ASSERT_TRUE(settled());
    EXPECT_TRUE(playerMapped());
    EXPECT_FALSE(engineMapped());

    // Loaded while the user types a film name; not started, not even once the typing pauses:
    // its start is a stall of its own.
    site.clearRequests();
    const QString name = QStringLiteral("大片");
    QElapsedTimer typing;
    typing.start();
    for (int keys = 0; keys < 5 || (Preloader::busy() && typing.elapsed() < 60000); ++keys) {
        ui(form).Text1->setText(name.left(keys % 2 + 1));
        pump(100);
        ASSERT_FALSE(windows.hasForm2());
    }
    EXPECT_TRUE(engineMapped());
    // The user pauses: no window is made, shown or hidden, and no request leaves.
    pump(1000);
    EXPECT_FALSE(windows.hasForm2());
    EXPECT_FALSE(engineRunning());
    EXPECT_TRUE(form.isVisible());
    EXPECT_EQ(site.requests(), QStringList());

    // The search then makes the window, at the search size, centred on the main window as a
    // window of its first size would be.
    QTest::mouseClick(ui(form).Picture1, Qt::LeftButton);
    ASSERT_TRUE(windows.hasForm2());
    LoadLog loads(ui(windows.form2()).WebBrowser1);
    EXPECT_TRUE(loads.waitFor(QStringLiteral("/s?wd=")));
    EXPECT_TRUE(windows.form2().isVisible());
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(windows.form2().windowTitle(), ui(form).Text1->Text() + Form2::kCaptionSuffix);
    EXPECT_EQ(windows.form2().size(), QSize(1578, 832));
    EXPECT_EQ(windows.form2().pos(),
              WindowPlacer::centred({1424, 798}, form.frameGeometry()).topLeft());
}

} // namespace
