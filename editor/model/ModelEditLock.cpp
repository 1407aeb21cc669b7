/*
 * Takes the engine lock only when the model does not report it as held, so edits can nest;
 * unlock() then leaves the outer scope's lock alone.
 */
#include "editor/model/ModelEditLock.h"

#include "editor/model/ProjectModel.h"

namespace KYZUVideoEngine::Cutbench {

ModelEditLock::ModelEditLock() {
    ProjectModel& model = *ProjectModel::instance();
    if (!model.holdsEditManagerLock()) mLock.emplace(model);
}

KYEdit::KYZUEditManager* ModelEditLock::editManager() const {
    // Without a lock of its own, also after unlock(), it asks the model directly.
    return mLock ? mLock->editManager() : ProjectModel::instance()->editManager();
}

void ModelEditLock::unlock() {
    mLock.reset();
}

}  // namespace KYZUVideoEngine::Cutbench
