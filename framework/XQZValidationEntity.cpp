/*
 * Gives the abstract validator its QObject base, so an owner deletes it.
 */
#include "framework/XQZValidationEntity.h"

TXQZValidationEntity::TXQZValidationEntity(QObject *AOwner)
    : QObject(AOwner)
{
}

TXQZValidationEntity::~TXQZValidationEntity() = default;
