// A site that misbehaves, met through the real main window: a body far over the size cap,
// twenty thousand episodes, and stream addresses that are not what they claim to be.
#include <sys/resource.h>

#include <QDir>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include "platform/list_box.h"
#include "platform/message_box.h"
#include "platform/picture_box.h"
#include "platform/text_box.h"
#include "site/loopback_site.h"
#include "support/handoff_recorder.h"
#include "support/qt_printers.h"
#include "ui/button/orlobutton.h"
#include "ui/main/form1.h"
#include "ui/player/formb.h"

#include <QLabel>

namespace {

long peakRssMiB() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024;
}

class HostileSite : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(site.start());
        form = std::make_unique<Form1>(SiteConfig::loopback(site.authority()));
        form->show();
    }
    void run(const QString& address) {
        form->Text1->setText(address);
        QTest::mouseClick(form->Picture1, Qt::LeftButton);
    }
    QString page(int id) const {
        return QStringLiteral("http://%1/ptv/vplay/%2.html").arg(site.authority()).arg(id);
    }

    LoopbackSite site;
    std::unique_ptr<Form1> form;
};

TEST_F(HostileSite, AGigabyteBodyIsCutAtTheCapWithoutGrowingMemory) {
    const long before = peakRssMiB();
    // The page address ends in the video page, so the run still finds its video id.
    run(QStringLiteral("http://%1/big?bytes=1000000000&p=/ptv/vplay/1001.html")
            .arg(site.authority()));
    EXPECT_EQ(form->Text2->Text().size() < 100000, true); // the page never reached the box
    EXPECT_EQ(form->Label4->text(), Form1::kSuccessText);
    EXPECT_LT(peakRssMiB() - before, 200);
}

TEST_F(HostileSite, TwentyThousandEpisodes) {
    run(page(3001));
    EXPECT_EQ(form->List1->ListCount(), 20000);
    EXPECT_EQ(form->formb().List1->ListCount(), 20000);
    EXPECT_EQ(form->List1->ListIndex(), 0);
    EXPECT_EQ(form->Label4->text(), Form1::kSuccessText);
}

// Whatever a slot holds reaches the desktop as one argument, never through a shell.
TEST_F(HostileSite, OtherSchemesAndShellSyntaxReachTheDesktopAsOneArgument) {
    QTemporaryDir cwd;
    const QString oldCwd = QDir::currentPath();
    QDir::setCurrent(cwd.path());
    HandoffRecorder recorder;
    int calls = 0;
    for (int id : {5001, 5002, 5003, 5004}) {
        SCOPED_TRACE(id);
        run(page(id));
        ASSERT_EQ(form->Label4->text(), Form1::kSuccessText);
        const QString slot = form->Text3->Text();
        ASSERT_FALSE(slot.isEmpty());
        EXPECT_FALSE(slot.contains(QLatin1Char('\\')));
        form->Option1[0]->setChecked(true);
        emit form->orlobutton3->Click();
        ASSERT_TRUE(recorder.waitForCalls(++calls));
        EXPECT_EQ(recorder.calls().last(), QStringList{slot});
    }
    QTest::qWait(200);
    EXPECT_FALSE(QFile::exists(cwd.filePath(QStringLiteral("tamsel-pwned"))));
    QDir::setCurrent(oldCwd);
}

} // namespace
