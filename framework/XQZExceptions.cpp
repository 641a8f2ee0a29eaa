/*
 * Exception stores its message and a UTF-8 copy of it; EAssertionFailed formats the unit and line
 * into that message, after an optional leading text.
 */
#include "framework/XQZExceptions.h"

Exception::Exception(const QString &AMessage)
    : FMessage(AMessage), FUtf8(AMessage.toUtf8())
{
}

Exception::~Exception() = default;

EAssertionFailed::EAssertionFailed(const char *AUnit, int ALine)
    : Exception(QStringLiteral("Assertion failure (%1, line %2)").arg(QLatin1String(AUnit)).arg(ALine))
{
}

EAssertionFailed::EAssertionFailed(const QString &AMessage, const char *AUnit, int ALine)
    : Exception(QStringLiteral("%1 (%2, line %3)").arg(AMessage, QLatin1String(AUnit)).arg(ALine))
{
}
