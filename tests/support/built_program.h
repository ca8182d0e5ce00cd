// Where the build puts the programs the tests run.
#pragma once

#include <string>

namespace test {

// A program the build puts in the folder above the tests' own.
std::string Built_Program(const std::string& name);

}  // namespace test
