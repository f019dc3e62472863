// Text a page wrote, printed: controls and bidirectional overrides escaped on a terminal, in a
// JSON line and in an address line.
#include <QJsonObject>

#include <gtest/gtest.h>

#include "core/terminal_text.h"
#include "support/qt_printers.h"

namespace {
using namespace Qt::Literals::StringLiterals;

TEST(TerminalText, ControlsAndBidirectionalOverridesAreEscaped) {
    const QString hostile = u"a\x1b]0;x\x07"
                            u"b\u202ec\nd\u2066e\x7f\x85"_s;
    EXPECT_EQ(escapedForTerminal(hostile), u"a\\x1b]0;x\\x07b\\u202ec\\nd\\u2066e\\x7f\\x85"_s);
    EXPECT_EQ(addressLine(u"http://h/\u202e?\x1b"_s), u"http://h/%E2%80%AE?%1B"_s);
    EXPECT_EQ(addressLine(u"#http://h/x y"_s), u"%23http://h/x%20y"_s);
    EXPECT_EQ(jsonLine(QJsonObject{{u"t"_s, u"a\u202eb\nc"_s}}), u"{\"t\":\"a\\u202eb\\nc\"}"_s);
}

} // namespace
