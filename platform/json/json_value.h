#pragma once
// The outside JSON library's document type, for code that walks a parsed text itself (the
// configuration tables, the server's bodies, the packer). Everyone above platform/json includes
// this header, never the library's own (scripts/check-layers.sh holds that rule).

#include <nlohmann/json.hpp>
