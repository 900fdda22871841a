/*
 * Makes a uniquely named directory under /tmp, writes scripts and reads files inside it, and
 * deletes the whole tree on destruction.
 */
#include "stub_folder.h"

#include <stdlib.h>
#include <sys/stat.h>

#include <fstream>
#include <sstream>
#include <stdexcept>

namespace dipcalc::e2e {

StubFolder::StubFolder() {
    char name[] = "/tmp/dipcalc-e2e-XXXXXX";
    if (mkdtemp(name) == nullptr) throw std::runtime_error("mkdtemp failed");
    path_ = name;
}

StubFolder::~StubFolder() { std::filesystem::remove_all(path_); }

void StubFolder::add_program(const std::string& name, const std::string& script) const {
    const std::filesystem::path program = file(name);
    // The unnamed stream closes at the end of this statement, so the script is fully written
    // before it becomes executable.
    std::ofstream(program) << "#!/bin/sh\n" << script << "\n";
    chmod(program.c_str(), 0755);
}

std::string StubFolder::read(const std::string& name) const {
    std::ifstream in(file(name), std::ios::binary);
    std::ostringstream content;
    content << in.rdbuf();
    return content.str();
}

}  // namespace dipcalc::e2e
