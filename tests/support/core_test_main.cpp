// Tests of the window-free core run GoogleTest inside a QCoreApplication, as the command line
// does: nothing of the GUI modules is made or loaded.
#include <QCoreApplication>

#include <gtest/gtest.h>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
