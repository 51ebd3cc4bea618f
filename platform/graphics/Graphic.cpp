/*
 * Supplies the fallback error for formats without one of their own.
 */
#include "platform/graphics/Graphic.h"

#include "platform/core/Exceptions.h"

void TGraphic::RaiseDamagedRecord(platform::codecs::RecordDamage) const {
    throw EReadError("Picture record is damaged");
}
