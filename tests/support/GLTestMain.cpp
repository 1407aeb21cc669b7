// Linked only into GL test binaries: registers the environment that makes
// their context before the first test runs.
#include "tests/support/GLTestEnvironment.h"

namespace {

[[maybe_unused]] ::testing::Environment* const gEnvironment =
    ::testing::AddGlobalTestEnvironment(new kytest::GLTestEnvironment);

}  // namespace
