/*
 * Gives the delegate's destructor its single out-of-line definition, with default behaviour.
 */
#include "Render/Edit/KYZUVideoSequenceDelegate.h"

namespace KYEdit {

KYZUVideoSequenceDelegate::~KYZUVideoSequenceDelegate() = default;

}  // namespace KYEdit
