/*
 * Generates one stub per GL entry point from the KY_OPENGL_ENTRY_POINTS list, and swaps the stubs
 * into the engine's table for the lifetime of an object. The same list drives the stubs, the saved
 * copies, the swap and the restore, so the four stay in step when an entry is added.
 */
#include "tests/support/FailingGLTable.h"

#include <type_traits>

#include "Render/GL/OpenGLSuite.h"

namespace kytest {
namespace {

using KYVideoEngine::Core::OpenGLSuite;

// The stubs are plain functions with no object to refer to, so they find the recorder here.
FailingGLTable* gActive = nullptr;

// The value a refused call answers: nothing, zero or null.
template <class T>
T nothing() {
    if constexpr (std::is_void_v<T>) {
        return;
    } else {
        return T{};
    }
}

// The parameters are there only for the signatures.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-parameter"
#define KY_FAILING_ENTRY(ret, name, params)  \
    ret GLAPIENTRY failing_##name params {   \
        if (gActive) gActive->record(#name); \
        return nothing<ret>();               \
    }
KY_OPENGL_ENTRY_POINTS(KY_FAILING_ENTRY)
#undef KY_FAILING_ENTRY
#pragma GCC diagnostic pop

}  // namespace

struct FailingGLTable::Saved {
#define KY_SAVED_ENTRY(ret, name, params) decltype(OpenGLSuite::name) name = nullptr;
    KY_OPENGL_ENTRY_POINTS(KY_SAVED_ENTRY)
#undef KY_SAVED_ENTRY
};

// Each entry is saved before it is overwritten, as the destructor has no other source for the old
// pointers.
FailingGLTable::FailingGLTable() : mSaved(std::make_unique<Saved>()) {
    OpenGLSuite* table = KYVideoEngine::Core::openGLSuite();
    gActive = this;
    if (!table) return;
#define KY_SWAP_ENTRY(ret, name, params) \
    mSaved->name = table->name;          \
    table->name = &failing_##name;
    KY_OPENGL_ENTRY_POINTS(KY_SWAP_ENTRY)
#undef KY_SWAP_ENTRY
}

FailingGLTable::~FailingGLTable() {
    gActive = nullptr;
    OpenGLSuite* table = KYVideoEngine::Core::openGLSuite();
    if (!table) return;
#define KY_RESTORE_ENTRY(ret, name, params) table->name = mSaved->name;
    KY_OPENGL_ENTRY_POINTS(KY_RESTORE_ENTRY)
#undef KY_RESTORE_ENTRY
}

}  // namespace kytest
