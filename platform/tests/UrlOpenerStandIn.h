#pragma once
// A recording stand-in for xdg-open, first on PATH while it lives: it writes the arguments it was
// started with, one per line, so a test sees exactly what the URL opener handed over.
#include <sys/stat.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

class UrlOpenerStandIn {
public:
    explicit UrlOpenerStandIn(const std::string& folder) : m_record(folder + "/args.txt") {
        ::mkdir(folder.c_str(), 0755);
        std::remove(m_record.c_str());
        {
            // Written aside and moved in, so a reader never sees half the arguments.
            std::ofstream script(folder + "/xdg-open");
            script << "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\" >> '" << m_record << ".tmp'; done\n"
                   << "mv '" << m_record << ".tmp' '" << m_record << "'\n";
        }
        ::chmod((folder + "/xdg-open").c_str(), 0755);
        const char* path = std::getenv("PATH");
        m_hadPath = path != nullptr;
        m_savedPath = path ? path : "";
        ::setenv("PATH", (folder + ":/usr/bin:/bin").c_str(), 1);
    }
    ~UrlOpenerStandIn() {
        if (m_hadPath)
            ::setenv("PATH", m_savedPath.c_str(), 1);
        else
            ::unsetenv("PATH");
    }
    UrlOpenerStandIn(const UrlOpenerStandIn&) = delete;
    UrlOpenerStandIn& operator=(const UrlOpenerStandIn&) = delete;

    // The recorded arguments once the stand-in has run; "" when it has not run within `seconds`, which
    // leave room for a loaded machine.
    std::string arguments(double seconds = 60) const {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        for (;;) {
            std::ifstream in(m_record);
            std::stringstream text;
            text << in.rdbuf();
            if (!text.str().empty() || std::chrono::steady_clock::now() > deadline) return text.str();
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    }

private:
    std::string m_record;
    std::string m_savedPath;
    bool m_hadPath = false;
};
