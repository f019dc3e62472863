// The browser engine's shared OpenGL context is put in place through Qt's private setter, made
// only when the engine is about to load: if Qt stops reading what that setter writes, the engine
// would start without it, and this fails.
#include <QCoreApplication>
#include <QOpenGLContext>

#include <gtest/gtest.h>

#include "platform/opengl_preload.h"

TEST(OpenGLPreload, TheSharedContextIsMadeWhenAskedForAndIsTheOneQtShares) {
    EXPECT_EQ(QOpenGLContext::globalShareContext(), nullptr) << "none at start";
    EXPECT_FALSE(QCoreApplication::testAttribute(Qt::AA_ShareOpenGLContexts));
    // Reserved, as the browser's background load does before the engine's library is mapped.
    OpenGLPreload::reserveShareContext();
    QOpenGLContext* const shared = QOpenGLContext::globalShareContext();
    ASSERT_NE(shared, nullptr);
    EXPECT_TRUE(QCoreApplication::testAttribute(Qt::AA_ShareOpenGLContexts));
    // Made when the engine starts; the same one throughout.
    OpenGLPreload::ensureShareContext();
    OpenGLPreload::ensureShareContext();
    EXPECT_EQ(QOpenGLContext::globalShareContext(), shared);
}
