#pragma once
// Exceptions of the component set. Every failure is an exception carrying a
// human-readable message; named classes let callers tell kinds apart.

#include "framework/XQZExport.h"
#include <QString>
#include <QByteArray>
#include <exception>

class XQZ_EXPORT Exception : public std::exception
{
public:
    explicit Exception(const QString &AMessage);
    ~Exception() override;

    const QString &Message() const { return FMessage; }
    const char *what() const noexcept override { return FUtf8.constData(); }

private:
    QString FMessage;
    QByteArray FUtf8; // kept so that what() can hand out a stable pointer
};

// A violated internal assumption (a malformed package, a control inserted
// twice). The message names the unit and the line: "Assertion failure (UNIT, line N)".
class XQZ_EXPORT EAssertionFailed : public Exception
{
public:
    EAssertionFailed(const char *AUnit, int ALine);
    EAssertionFailed(const QString &AMessage, const char *AUnit, int ALine);
};

// Raises EAssertionFailed naming the given unit when the condition is false.
#define XQZ_ASSERT(ACondition, AUnit) \
    do { if (!(ACondition)) throw EAssertionFailed((AUnit), __LINE__); } while (false)
