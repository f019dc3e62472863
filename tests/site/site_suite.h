#pragma once
// A test suite whose tests share one loopback site, started before the first of them and stopped
// after the last.
#include <memory>

#include <gtest/gtest.h>

#include "site/loopback_site.h"

class SiteSuite : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        site = std::make_unique<LoopbackSite>();
        ASSERT_TRUE(site->start());
    }
    static void TearDownTestSuite() { site.reset(); }

    static inline std::unique_ptr<LoopbackSite> site;
};
