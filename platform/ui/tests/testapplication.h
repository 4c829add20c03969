// Tests of windows, painting and printing need one application object, on the
// offscreen platform; including this header registers it once per test program,
// with the guard that keeps a window test from hanging.
#pragma once

#include "platform/ui/tests/windowtestguard.h"

#include <QApplication>
#include <gtest/gtest.h>

class TestApplication : public testing::Environment {
public:
    void SetUp() override
    {
        if (!QApplication::instance()) {
            qputenv("QT_QPA_PLATFORM", "offscreen");
            new QApplication(m_argc, m_argv);  // lives until the program ends
            QApplication::setApplicationDisplayName(QStringLiteral("Vorn"));
        }
    }

private:
    int m_argc = 1;
    char m_name[6] = "tests";
    char *m_argv[2] = {m_name, nullptr};
};

// An inline variable: one registration however many test sources include this.
inline testing::Environment *const kTestApplication = testing::AddGlobalTestEnvironment(new TestApplication);
