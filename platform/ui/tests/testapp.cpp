// Widgets need an application object; the tests run on the offscreen platform.
#include <QApplication>
#include <gtest/gtest.h>

// The font configuration library keeps its caches until the process ends; the leak
// checker would count them against every test that lays out a widget.
extern "C" const char *__lsan_default_suppressions() { return "leak:libfontconfig\n"; }

namespace {

class WidgetApplication : public testing::Environment {
public:
    void SetUp() override
    {
        if (!QApplication::instance()) {
            qputenv("QT_QPA_PLATFORM", "offscreen");
            m_app = new QApplication(m_argc, m_argv);
            QApplication::setApplicationDisplayName(QStringLiteral("Vorn"));
        }
    }

private:
    int m_argc = 1;
    char m_name[8] = "ui";
    char *m_argv[2] = {m_name, nullptr};
    QApplication *m_app = nullptr;
};

testing::Environment *const kEnvironment = testing::AddGlobalTestEnvironment(new WidgetApplication);

} // namespace
