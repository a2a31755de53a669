#pragma once
// Programs the tests read their results with. A missing one fails the test that needs it: a
// skipped check would count as passed.
#include <QStandardPaths>
#include <QString>
#include <QStringList>

#include <initializer_list>

namespace tools {
// The programs of `names` that are not on the PATH, joined for a message; empty when all are.
inline QString missing(std::initializer_list<const char *> names)
{
    QStringList out;
    for (const char *n : names)
        if (QStandardPaths::findExecutable(QLatin1String(n)).isEmpty())
            out << QLatin1String(n);
    return out.join(QStringLiteral(", "));
}
}  // namespace tools

// Fails the test (and returns from it, or from SetUp) unless every named program is installed;
// scripts/install-deps.sh installs them all.
#define REQUIRE_TOOLS(...)                                                                                   \
    do {                                                                                                     \
        const QString missingTools_ = tools::missing({__VA_ARGS__});                                         \
        ASSERT_TRUE(missingTools_.isEmpty()) << "not installed: " << missingTools_.toStdString()             \
                                             << " (scripts/install-deps.sh installs it)";                    \
    } while (false)
