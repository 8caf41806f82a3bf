#pragma once
// Every row of every table of a store file as text, to show that a refused request stored
// nothing.

#include <filesystem>
#include <string>

namespace lumidell::testkit {

std::string DumpStoreTables(const std::filesystem::path& file);

}  // namespace lumidell::testkit
