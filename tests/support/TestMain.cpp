#include <QApplication>
#include <gtest/gtest.h>

#include <cstdio>

namespace {
// ctest marks a program skipped by this line (SKIP_REGULAR_EXPRESSION in TessalyHelpers.cmake).
// gtest's own "[  SKIPPED ]" lines cannot be the mark: ctest lets a skip mark win over a failed
// exit, so a program with one skipped and one failed test would not show as failed.
class SkipMark : public ::testing::EmptyTestEventListener {
    void OnTestProgramEnd(const ::testing::UnitTest &unit) override
    {
        if (unit.skipped_test_count() > 0 && unit.failed_test_count() == 0)
            std::printf("[  SKIPPED ] %d skipped, none failed\n", unit.skipped_test_count());
        std::fflush(stdout);
    }
};
}  // namespace

// One QApplication for every test program: drawing, fonts and windows all need it.
int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen")
                                                                     : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::UnitTest::GetInstance()->listeners().Append(new SkipMark);
    return RUN_ALL_TESTS();
}
