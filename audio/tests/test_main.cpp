// Every audio test process renders into its own wave file through OpenAL Soft's wave back end,
// so parallel test runs never share an output and no sound card is needed.
#include "AudioTestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

int main(int argc, char** argv) {
    std::filesystem::create_directories(audiotest::scratchDir());
    std::string conf = audiotest::scratchFile("alsoft.conf");
    {
        std::ofstream out(conf);
        out << "drivers=wave\nfrequency=22050\n[wave]\nfile=" << audiotest::waveOutputPath() << "\n";
    }
    setenv("ALSOFT_CONF", conf.c_str(), 1);
    testing::InitGoogleTest(&argc, argv);
    int result = RUN_ALL_TESTS();
    std::error_code ignored;
    std::filesystem::remove_all(audiotest::scratchDir(), ignored);
    return result;
}
