// The fixture of the tests that open real windows on an X server through the Qt backend:
// the shell fixture first (its TearDown also runs after a skip), then a skip when there is
// no X server or it cannot be opened; the backend is ended after each test. Derived
// fixtures call XServerTest::SetUp() and return at once when IsSkipped().
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>

#include "app_test_fixture.h"
#include "platform/qt/qt_backend.h"

class XServerTest : public ShellTest {
  protected:
    void SetUp() override {
        ShellTest::SetUp();
        const char* display = std::getenv("DISPLAY");
        if (display == nullptr || *display == '\0') GTEST_SKIP() << "no X server";
        setenv("QT_QPA_PLATFORM", "xcb", 1);
        static int argc = 1;
        static char name[] = "kirnex_x_server_tests";
        static char* argv[] = {name, nullptr};
        if (!platform::use_qt_backend(argc, argv)) GTEST_SKIP() << "the X server cannot be opened";
        qt_started_ = true;
    }
    void TearDown() override {
        if (qt_started_) platform::end_qt_backend();
        ShellTest::TearDown();
    }

  private:
    bool qt_started_ = false;
};
