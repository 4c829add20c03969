// Fonts and painting need a GUI application object; the tests run on the
// offscreen platform.
#include <QGuiApplication>
#include <gtest/gtest.h>

// Font configuration keeps caches for the life of the process; they are not leaks.
extern "C" const char *__lsan_default_suppressions() { return "leak:libfontconfig\n"; }

namespace {

class GuiApplication : public testing::Environment {
public:
    void SetUp() override
    {
        if (!QGuiApplication::instance()) {
            qputenv("QT_QPA_PLATFORM", "offscreen");
            m_app = new QGuiApplication(m_argc, m_argv);
        }
    }

private:
    int m_argc = 1;
    char m_name[8] = "reports";
    char *m_argv[2] = {m_name, nullptr};
    QGuiApplication *m_app = nullptr;
};

testing::Environment *const kEnvironment = testing::AddGlobalTestEnvironment(new GuiApplication);

} // namespace
