// Every audio test process renders into its own wave file through OpenAL Soft's wave back end,
// so parallel test runs never share an output and no sound card is needed.
#include "AudioTestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>

int main(int argc, char** argv) {
    audiotest::renderIntoWaveFile();
    testing::InitGoogleTest(&argc, argv);
    int result = RUN_ALL_TESTS();
    std::error_code ignored;
    std::filesystem::remove_all(audiotest::scratchDir(), ignored);
    return result;
}
