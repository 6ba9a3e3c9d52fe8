#pragma once

// Every test target sees this header first (-include). Its folder macros (TEST_SOURCE_DIR,
// TEST_BINARY_DIR, PROJECT_BUILD_DIR and a few per target, see project_test_path in
// cmake/ProjectHelpers.cmake) expand to a call of testPath(): the folders are read when the test runs,
// from <test executable>.paths beside it, so no compiled object depends on where the checkout sits.
namespace project_test {

// The path the build recorded under `name` for this executable; ends the run with a message when
// there is none, since every test that asks for a folder needs it.
const char* testPath(const char* name);

}  // namespace project_test
