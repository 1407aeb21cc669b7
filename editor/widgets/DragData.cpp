/*
 * Answers every format request with an invalid QVariant, because the entry travels in the members.
 */
#include "editor/widgets/DragData.h"

namespace KYZUVideoEngine::Cutbench {

QVariant DragData::retrieveData(const QString& /*mimeType*/, QVariant::Type /*type*/) const {
    return {};
}

}  // namespace KYZUVideoEngine::Cutbench
